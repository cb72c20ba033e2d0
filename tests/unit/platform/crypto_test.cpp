// Digest, hex, AES key wrap, HMAC and Base64 helpers, checked against the published test vectors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Base64.h"
#include "platform/Hmac.h"
#include "platform/Kwc.h"
#include "platform/KwcAES.h"
#include "platform/KwcBucket.h"
#include "platform/KwcKeyWrap.h"

namespace {

KwcBucket fromHex(const std::string& hex) {
  KwcBucket bytes;
  const CLmError error = Kwc::hex2bin(hex, bytes);
  EXPECT_TRUE(error.IsSuccess()) << error.AsString() << " for " << hex;
  return bytes;
}

std::string toHex(const unsigned char* data, std::size_t size) {
  static const char* const kDigits = "0123456789abcdef";
  std::string hex;
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[data[i] >> 4];
    hex += kDigits[data[i] & 0x0f];
  }
  return hex;
}

std::string toHex(const KwcBucket& bytes) { return toHex(bytes.data(), bytes.size()); }

KwcAES aesWithKey(const std::string& hexKey) {
  KwcAES aes;
  EXPECT_TRUE(aes.setKey(fromHex(hexKey)).IsSuccess());
  return aes;
}

}  // namespace

TEST(Sha256, DigestOfAbcIsTheKnownValue) {
  EXPECT_EQ(toHex(Kwc::sha256(std::string("abc"))),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(toHex(Kwc::sha256(std::string())), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Kwc::sha256(KwcBucket::fromText("abc")), Kwc::sha256(std::string("abc")));
}

TEST(Hex2Bin, DecodesBothCases) {
  KwcBucket bytes;
  ASSERT_TRUE(Kwc::hex2bin("00ff7Fa0", bytes).IsSuccess());
  EXPECT_EQ(bytes, KwcBucket::fromText(std::string("\x00\xff\x7f\xa0", 4)));
  ASSERT_TRUE(Kwc::hex2bin("", bytes).IsSuccess());
  EXPECT_TRUE(bytes.empty());
}

TEST(Hex2Bin, RefusesOddLengthAndNonHexText) {
  const std::vector<std::string> bad = {"abc", "0g", "zz00", "12 34", "0x12", std::string("12\0" "4", 4), "-1"};
  for (const std::string& text : bad) {
    KwcBucket bytes = KwcBucket::fromText("left over");
    const CLmError error = Kwc::hex2bin(text, bytes);
    EXPECT_TRUE(error.IsFailure()) << text;
    EXPECT_EQ(error.kind(), CLmError::Kind::ErrNo) << text;
    EXPECT_TRUE(bytes.empty()) << text;
  }
}

TEST(KwcAESKey, AcceptsOnlyAesKeyLengths) {
  KwcAES aes;
  for (std::size_t length : {16u, 24u, 32u}) {
    EXPECT_TRUE(aes.setKey(KwcBucket(length)).IsSuccess()) << length;
    EXPECT_EQ(aes.keyBits(), length * 8);
  }
  for (std::size_t length : {0u, 15u, 17u, 31u, 33u, 64u}) {
    EXPECT_TRUE(aes.setKey(KwcBucket(length)).IsFailure()) << length;
    EXPECT_FALSE(aes.hasKey()) << length;
  }
}

TEST(KwcAESKey, KeyCanBeSetFromItsOwnBytes) {
  KwcAES aes = aesWithKey("000102030405060708090A0B0C0D0E0F");
  ASSERT_TRUE(aes.setKey(aes.key()).IsSuccess());
  EXPECT_EQ(toHex(aes.key()), "000102030405060708090a0b0c0d0e0f");
}

struct WrapVector {
  const char* name;
  const char* kek;
  const char* keyData;
  const char* wrapped;
};

// RFC 3394, section 4.
const WrapVector kRfc3394Vectors[] = {
    {"4.1", "000102030405060708090A0B0C0D0E0F", "00112233445566778899AABBCCDDEEFF",
     "1FA68B0A8112B447AEF34BD8FB5A7B829D3E862371D2CFE5"},
    {"4.2", "000102030405060708090A0B0C0D0E0F1011121314151617", "00112233445566778899AABBCCDDEEFF",
     "96778B25AE6CA435F92B5B97C050AED2468AB8A17AD84E5D"},
    {"4.3", "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F", "00112233445566778899AABBCCDDEEFF",
     "64E8C3F9CE0F5BA263E9777905818A2A93C8191E7D6E8AE7"},
    {"4.4", "000102030405060708090A0B0C0D0E0F1011121314151617", "00112233445566778899AABBCCDDEEFF0001020304050607",
     "031D33264E15D33268F24EC260743EDCE1C6C7DDEE725A936BA814915C6762D2"},
    {"4.5", "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
     "00112233445566778899AABBCCDDEEFF0001020304050607",
     "A8F9BC1612C68B3FF6E6F4FBE30E71E4769C8B80A32CB8958CD5D17D6B254DA1"},
    {"4.6", "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
     "00112233445566778899AABBCCDDEEFF000102030405060708090A0B0C0D0E0F",
     "28C9F404C4B810F4CBCCB35CFB87F8263F5786E2D80ED326CBC7F0E71A99F43BFB988B9B7A02DD21"},
};

TEST(KeyWrap, Rfc3394VectorsWrapAndUnwrap) {
  for (const WrapVector& vector : kRfc3394Vectors) {
    const KwcKeyWrap keyWrap(aesWithKey(vector.kek));
    KwcBucket wrapped;
    ASSERT_TRUE(keyWrap.wrap(fromHex(vector.keyData), wrapped).IsSuccess()) << vector.name;
    EXPECT_EQ(wrapped, fromHex(vector.wrapped)) << vector.name;
    KwcBucket plain;
    ASSERT_TRUE(keyWrap.unWrap(fromHex(vector.wrapped), plain).IsSuccess()) << vector.name;
    EXPECT_EQ(plain, fromHex(vector.keyData)) << vector.name;
  }
}

TEST(KeyWrap, RefusesWrongLengths) {
  const KwcKeyWrap keyWrap(aesWithKey("000102030405060708090A0B0C0D0E0F"));
  for (std::size_t length : {0u, 8u, 16u, 23u, 25u, 31u}) {
    KwcBucket plain = KwcBucket::fromText("stale");
    const CLmError error = keyWrap.unWrap(KwcBucket(length), plain);
    EXPECT_TRUE(error.IsFailure()) << length;
    EXPECT_EQ(error.systemCode(), EINVAL) << length;
    EXPECT_TRUE(plain.empty()) << length;
  }
  for (std::size_t length : {0u, 8u, 15u, 17u, 20u}) {
    KwcBucket wrapped;
    EXPECT_EQ(keyWrap.wrap(KwcBucket(length), wrapped).systemCode(), EINVAL) << length;
  }
}

TEST(KeyWrap, RefusesTamperedTextAndWrongKey) {
  const WrapVector& vector = kRfc3394Vectors[0];
  const KwcKeyWrap keyWrap(aesWithKey(vector.kek));
  KwcBucket plain;
  for (std::size_t position : {0u, 7u, 8u, 23u}) {
    KwcBucket tampered = fromHex(vector.wrapped);
    tampered.data()[position] ^= 0x01;
    const CLmError error = keyWrap.unWrap(tampered, plain);
    EXPECT_EQ(error.systemCode(), EBADMSG) << position;
    EXPECT_TRUE(plain.empty()) << position;
  }
  const KwcKeyWrap otherKey(aesWithKey("0F0E0D0C0B0A09080706050403020100"));
  EXPECT_EQ(otherKey.unWrap(fromHex(vector.wrapped), plain).systemCode(), EBADMSG);
}

TEST(KeyWrap, NeedsAKey) {
  const KwcKeyWrap keyWrap{KwcAES{}};
  KwcBucket plain;
  EXPECT_TRUE(keyWrap.unWrap(KwcBucket(24), plain).IsFailure());
  EXPECT_TRUE(keyWrap.wrap(KwcBucket(16), plain).IsFailure());
}

// The stored-credential path: a key derived from a fixed text, a marker character before the
// hexadecimal wrapped key, unwrapped into the clear key material.
TEST(KeyWrap, DerivedKeyRoundTripThroughMarkedHexText) {
  const std::string secret = "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADA\n";  // 5 blocks of 8
  ASSERT_EQ(secret.size(), 40u);
  KwcAES aes;
  ASSERT_TRUE(aes.setKey(Kwc::sha256(std::string("{00000000-1111-2222-3333-444444444444}"))).IsSuccess());
  KwcBucket wrapped;
  ASSERT_TRUE(KwcKeyWrap(aes).wrap(KwcBucket::fromText(secret), wrapped).IsSuccess());
  const std::string stored = "*" + toHex(wrapped);

  KwcBucket decoded;
  ASSERT_TRUE(Kwc::hex2bin(std::string_view(stored).substr(1), decoded).IsSuccess());
  KwcBucket plain;
  ASSERT_TRUE(KwcKeyWrap(aes).unWrap(decoded, plain).IsSuccess());
  EXPECT_EQ(plain.toText(), secret);
}

struct HmacVector {
  const char* name;
  std::string key;
  std::string data;
  const char* mac;  // a prefix when the case is truncated
};

// RFC 4231, section 4.
TEST(HmacSha256, Rfc4231TestCases) {
  const std::vector<HmacVector> vectors = {
      {"1", std::string(20, '\x0b'), "Hi There", "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"2", "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"3", std::string(20, '\xaa'), std::string(50, '\xdd'),
       "773ea91e36800e46854db8ebd09181a72959098b3ef8c122d9635514ced565fe"},
      {"4", fromHex("0102030405060708090a0b0c0d0e0f10111213141516171819").toText(), std::string(50, '\xcd'),
       "82558a389a443c0ea4cc819899f2083a85f0faa3e578f8077a2e3ff46729665b"},
      {"5", std::string(20, '\x0c'), "Test With Truncation", "a3b6167473100ee06e0c796c2955552b"},
      {"6", std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
      {"7", std::string(131, '\xaa'),
       "This is a test using a larger than block-size key and a larger than block-size data. The key needs to be "
       "hashed before being used by the HMAC algorithm.",
       "9b09ffa71b942fcb27635fbcd5b0e944bfdc63644f0713938a7f51535c3a35e2"},
  };
  for (const HmacVector& vector : vectors) {
    unsigned char mac[kHmacSha256Length];
    ASSERT_TRUE(HMAC_SHA256(mac, vector.key.data(), vector.key.size(), vector.data.data(), vector.data.size()))
        << vector.name;
    const std::string expected = vector.mac;
    EXPECT_EQ(toHex(mac, sizeof mac).substr(0, expected.size()), expected) << vector.name;
  }
}

TEST(HmacSha256, EmptyKeyAndDataAreAllowed) {
  unsigned char mac[kHmacSha256Length];
  ASSERT_TRUE(HMAC_SHA256(mac, nullptr, 0, nullptr, 0));
  EXPECT_EQ(toHex(mac, sizeof mac), "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad");
}

TEST(Base64Text, KnownEncodingsRoundTrip) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00\x3f", 4), "//4APw=="}};
  for (const auto& [bytes, text] : cases) {
    EXPECT_EQ(Base64::Encode(bytes), text);
    KwcBucket decoded;
    ASSERT_TRUE(Base64::Decode(text, decoded).IsSuccess()) << text;
    EXPECT_EQ(decoded.toText(), bytes) << text;
  }
}

TEST(Base64Text, SixtyFourByteKeyRoundTrips) {
  KwcBucket key(64);
  for (std::size_t i = 0; i < key.size(); ++i) {
    key.data()[i] = static_cast<std::uint8_t>(i * 37 + 11);
  }
  const std::string text = Base64::Encode(key);
  EXPECT_EQ(text.size(), 88u);
  KwcBucket decoded;
  ASSERT_TRUE(Base64::Decode(text, decoded).IsSuccess());
  EXPECT_EQ(decoded, key);
}

TEST(Base64Text, RefusesInvalidText) {
  const std::vector<std::string> bad = {"Zg",   "Zg=",  "Z===", "Zm9v\n", " Zm9v", "Zm 9v", "Zm9-",
                                        "Zg=a", "=Zm9", "Zm9v====", "Zm9_",   "Zm9v YmFy"};
  for (const std::string& text : bad) {
    KwcBucket decoded = KwcBucket::fromText("stale");
    const CLmError error = Base64::Decode(text, decoded);
    EXPECT_TRUE(error.IsFailure()) << text;
    EXPECT_TRUE(decoded.empty()) << text;
  }
}

TEST(Bucket, CopiesAreDeepAndMovesEmptyTheSource) {
  KwcBucket original = KwcBucket::fromText("secret");
  KwcBucket copy = original;
  copy.data()[0] = 'S';
  EXPECT_EQ(original.toText(), "secret");
  EXPECT_EQ(copy.toText(), "Secret");

  KwcBucket moved = std::move(original);
  EXPECT_EQ(moved.toText(), "secret");
  EXPECT_TRUE(original.empty());  // NOLINT(bugprone-use-after-move): the contract says so

  moved.resize(3);
  EXPECT_EQ(moved, KwcBucket(3));
  moved.clear();
  EXPECT_TRUE(moved.empty());
}
