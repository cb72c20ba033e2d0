// KWLibCurl through an HTTP proxy: a local server stands in for the proxy and records the
// request line and the proxy credentials it was sent.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "LocalHttpServer.h"
#include "platform/KWLibCurl.h"

namespace {

using testsupport::HttpReply;
using testsupport::HttpRequest;
using testsupport::LocalHttpServer;

HttpReply proxied(const HttpRequest&) {
  HttpReply reply;
  reply.body = "via proxy";
  return reply;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) {
      old_ = old;
    }
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(HttpProxy, RequestGoesThroughTheProxyWithItsCredentials) {
  LocalHttpServer proxy(proxied);
  KWLibCurl client;
  ASSERT_TRUE(client.KWLibCurlInit("Accept: */*", true, false));
  client.KWLibCurlSetProxy("127.0.0.1:" + std::to_string(proxy.port()), "proxyuser", "s3cret");
  // The origin named here does not exist: only the proxy can have answered.
  ASSERT_TRUE(client.KWLibCurlSendHttpReq(KWLibCurl::HTTP_GET, "http://127.0.0.1:9/origin/path?q=1", nullptr, 0, false,
                                          nullptr))
      << client.GetLastErrorText();
  std::size_t length = 0;
  const char* body = client.GetHttpResponse(length, false);
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(std::string(body, length), "via proxy");

  const auto requests = proxy.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].requestLine, "GET http://127.0.0.1:9/origin/path?q=1 HTTP/1.1");
  // Basic credentials: base64 of "proxyuser:s3cret".
  EXPECT_EQ(requests[0].header("Proxy-Authorization"), "Basic cHJveHl1c2VyOnMzY3JldA==");
}

TEST(HttpProxy, ProxyWithoutUserSendsNoCredentials) {
  LocalHttpServer proxy(proxied);
  KWLibCurl client;
  ASSERT_TRUE(client.KWLibCurlInit("Accept: */*", true, false));
  client.KWLibCurlSetProxy("127.0.0.1:" + std::to_string(proxy.port()), "", "");
  ASSERT_TRUE(client.KWLibCurlSendHttpReq(KWLibCurl::HTTP_GET, "http://127.0.0.1:9/x", nullptr, 0, false, nullptr));
  ASSERT_EQ(proxy.requests().size(), 1u);
  EXPECT_EQ(proxy.requests()[0].header("Proxy-Authorization"), std::nullopt);
}

TEST(HttpProxy, ProxyOfTheProcessEnvironmentIsIgnored) {
  LocalHttpServer proxy(proxied);
  LocalHttpServer origin([](const HttpRequest&) {
    HttpReply reply;
    reply.body = "direct";
    return reply;
  });
  const ScopedEnv httpProxy("http_proxy", "http://127.0.0.1:" + std::to_string(proxy.port()));
  KWLibCurl client;
  ASSERT_TRUE(client.KWLibCurlInit("Accept: */*", true, false));
  ASSERT_TRUE(client.KWLibCurlSendHttpReq(KWLibCurl::HTTP_GET, origin.url("/x"), nullptr, 0, false, nullptr));
  EXPECT_TRUE(proxy.requests().empty());
  EXPECT_EQ(origin.requests().size(), 1u);
}

}  // namespace
