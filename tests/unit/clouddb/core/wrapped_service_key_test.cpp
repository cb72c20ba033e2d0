// Wrapped service-account keys: a key wrapped by OpenSSL's own RFC 3394 cipher unwraps, and every
// malformed text is refused before it could reach a cloud client.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/sha.h>

#include <memory>
#include <string>
#include <vector>

#include "clouddb/core/WrappedServiceKey.h"

namespace {

// Wraps plain with EVP_aes_256_wrap under SHA-256(passphrase), an implementation independent of
// the platform's, and renders it as the platform stores it: a marker, then hexadecimal.
std::string wrapWithOpenSsl(const std::string& plain, std::string_view passphrase) {
  unsigned char key[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(passphrase.data()), passphrase.size(), key);
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                      EVP_CIPHER_CTX_free);
  EVP_CIPHER_CTX_set_flags(ctx.get(), EVP_CIPHER_CTX_FLAG_WRAP_ALLOW);
  EXPECT_EQ(EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_wrap(), nullptr, key, nullptr), 1);
  std::vector<unsigned char> out(plain.size() + 16);
  int length = 0;
  EXPECT_EQ(EVP_EncryptUpdate(ctx.get(), out.data(), &length,
                              reinterpret_cast<const unsigned char*>(plain.data()),
                              static_cast<int>(plain.size())),
            1);
  static const char* digits = "0123456789abcdef";
  std::string text = "W";
  for (int i = 0; i < length; ++i) {
    text += digits[out[static_cast<std::size_t>(i)] >> 4];
    text += digits[out[static_cast<std::size_t>(i)] & 0xF];
  }
  return text;
}

TEST(WrappedServiceKey, PassphraseIsABracedGuid) {
  EXPECT_EQ(clouddb::kServiceKeyWrapPassphrase.size(), 38u);
  EXPECT_EQ(clouddb::kServiceKeyWrapPassphrase.front(), '{');
  EXPECT_EQ(clouddb::kServiceKeyWrapPassphrase.back(), '}');
}

TEST(WrappedServiceKey, KeyWrappedByOpenSslUnwraps) {
  const std::string material = "-----BEGIN PRIVATE KEY-----\nMIIEvQIBADA\n";  // 40 bytes, 5 blocks
  std::string unwrapped;
  ASSERT_TRUE(clouddb::unwrapServiceKey(wrapWithOpenSsl(material, clouddb::kServiceKeyWrapPassphrase),
                                        unwrapped)
                  .IsSuccess());
  EXPECT_EQ(unwrapped, material);
}

TEST(WrappedServiceKey, MalformedTextsAreRefusedAndYieldNothing) {
  const std::string good = wrapWithOpenSsl(std::string(24, 'k'), clouddb::kServiceKeyWrapPassphrase);
  std::string tampered = good;
  tampered[5] = tampered[5] == '0' ? '1' : '0';
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"marker only", "W"},
      {"not hexadecimal", "Wzz" + good.substr(3)},
      {"odd length", good + "a"},
      {"too short to unwrap", "W0011223344556677"},
      {"integrity check fails", tampered},
      {"foreign passphrase", wrapWithOpenSsl(std::string(24, 'k'), "{00000000-0000-0000-0000-000000000000}")},
  };
  for (const auto& c : cases) {
    std::string unwrapped = "stale";
    const CLmError error = clouddb::unwrapServiceKey(c.text, unwrapped);
    EXPECT_EQ(error.code(), -774) << c.name;
    EXPECT_TRUE(unwrapped.empty()) << c.name;
  }
}

TEST(WrappedServiceKey, OnlyP12NamesAKeyFile) {
  EXPECT_TRUE(clouddb::namesKeyFile("/keys/account.p12"));
  EXPECT_FALSE(clouddb::namesKeyFile("W00ff"));
  EXPECT_FALSE(clouddb::namesKeyFile(""));
}

}  // namespace
