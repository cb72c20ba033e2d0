#pragma once
// The stage of the relational provider tests: a platform configuration made from JSON text
// (secrets written as "{{seal:TEXT}}" and sealed with the test key), a simulated AWS account
// and a log capture, all installed for the lifetime of one RdsTestWorld.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../TestStage.h"
#include "bridges/simulator/CloudSimulator.h"
#include "platform/HostEnvironment.h"
#include "platform/HostKey.h"
#include "platform/LogWriter.h"
#include "platform/PlatformConfiguration.h"

namespace rdstest {

inline constexpr std::uint64_t kRdsInstanceId = 1001;
inline constexpr std::uint64_t kClientId = 7;
inline constexpr int kVirtualServerId = 3001;
inline constexpr unsigned long kSubclientId = 601;
inline constexpr unsigned long kOrphanSubclientId = 602;  // its backup set has no instance

inline constexpr char kAccessKeyId[] = "AKIAH7RDSTESTACCOUNT";
inline constexpr char kSecretAccessKey[] = "h7/rds/secret/access/key";
inline constexpr char kClientAccessKeyId[] = "AKIAH7CLIENTACCOUNT0";
inline constexpr char kClientSecretAccessKey[] = "h7/client/secret/access/key";

// Two accounts: the instance's and the client's. The first holds Aurora clusters of two engines
// in two regions (one identifier used in both), a Multi-AZ cluster and plain instances.
inline constexpr char kCloudFixture[] = R"({
  "accounts": [{
    "cloud": "aws",
    "accountId": "444455556666",
    "credentials": {"accessKeyId": "AKIAH7RDSTESTACCOUNT", "secretAccessKey": "h7/rds/secret/access/key"},
    "regions": [{"name": "us-east-1"}, {"name": "eu-west-1"}, {"name": "ap-south-1"}],
    "rds": {
      "clusters": [
        {"identifier": "orders", "region": "us-east-1", "engine": "aurora-postgresql"},
        {"identifier": "shop", "region": "us-east-1", "engine": "aurora-mysql", "tags": {"env": "prod"}},
        {"identifier": "multiaz", "region": "us-east-1", "engine": "mysql", "multiAZ": true},
        {"identifier": "orders", "region": "eu-west-1", "engine": "aurora-postgresql"},
        {"identifier": "shop", "region": "eu-west-1", "engine": "aurora"}
      ],
      "instances": [
        {"identifier": "orders-1", "region": "us-east-1", "engine": "aurora-postgresql",
         "clusterIdentifier": "orders", "endpoint": "orders-1.writer.example"},
        {"identifier": "orders-2", "region": "us-east-1", "engine": "aurora-postgresql",
         "clusterIdentifier": "orders", "endpoint": "orders-2.reader.example"},
        {"identifier": "shop-1", "region": "us-east-1", "engine": "aurora-mysql", "clusterIdentifier": "shop",
         "tags": {"env": "prod"}},
        {"identifier": "billing", "region": "us-east-1", "engine": "postgres", "engineVersion": "16.2"},
        {"identifier": "maria", "region": "us-east-1", "engine": "mariadb"},
        {"identifier": "multiaz-1", "region": "us-east-1", "engine": "mysql", "clusterIdentifier": "multiaz"},
        {"identifier": "orders-eu-1", "region": "eu-west-1", "engine": "aurora-postgresql",
         "clusterIdentifier": "orders"},
        {"identifier": "shop-eu-1", "region": "eu-west-1", "engine": "aurora", "clusterIdentifier": "shop"},
        {"identifier": "legacy", "region": "eu-west-1", "engine": "mysql", "tags": {"env": "prod"}}
      ]
    }
  }, {
    "cloud": "aws",
    "accountId": "777788889999",
    "credentials": {"accessKeyId": "AKIAH7CLIENTACCOUNT0", "secretAccessKey": "h7/client/secret/access/key"},
    "regions": [{"name": "us-east-1"}, {"name": "eu-west-1"}],
    "rds": {"instances": [{"identifier": "client-db", "region": "us-east-1", "engine": "postgres"}]}
  }]
})";

// A platform configuration: the RDS instance, the client, a virtual server of the same account
// and two subclients (one whose backup set names no instance), with the given global parameters
// (a JSON object text) and the instance's secret as it is to be sealed.
inline std::string platformJson(const std::string& globalParameters = "{}",
                                const std::string& instanceSecret = kSecretAccessKey,
                                const std::string& clientKeys = "") {
  return std::string(R"({
  "machineName": "rds-agent",
  "clients": [{"id": 7, "name": "rds-agent")") +
         clientKeys + R"(}],
  "instances": [{
    "id": 1001, "kind": "cloudApps", "name": "aws-rds", "instanceType": 4, "clientId": 7,
    "accessKey": "AKIAH7RDSTESTACCOUNT", "secretKey": "{{seal:)" +
         instanceSecret + R"(}}",
    "regionEndPoints": ["us-east-1", "eu-west-1"]
  }],
  "virtualServers": [{
    "id": 3001, "name": "aws-account", "instanceType": 301, "clientId": 7, "host": "eu-west-1",
    "amazonAccessKey": "AKIAH7RDSTESTACCOUNT", "amazonSecretKey": "{{seal:h7/rds/secret/access/key}}"
  }],
  "backupSets": [
    {"id": 501, "name": "rds-default", "instanceId": 1001, "subclients": [{"id": 601, "name": "default"}]},
    {"id": 502, "name": "detached", "subclients": [{"id": 602, "name": "orphan"}]}
  ],
  "globalParameters": )" +
         globalParameters + R"(
})";
}

// The client's own keys, for platformJson's clientKeys.
inline std::string clientKeysJson() {
  return std::string(R"(, "accessKey": ")") + kClientAccessKeyId + R"(", "secretKey": "{{seal:)" +
         kClientSecretAccessKey + R"(}}")";
}

class RdsTestWorld {
 public:
  static HostKey testKey() {
    HostKey::KeyBytes bytes{};
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(0x3C ^ (i * 11));
    return HostKey(bytes);
  }

  explicit RdsTestWorld(const std::string& configurationJson = platformJson(),
                        std::int64_t jobId = HostEnvironment::kNoJobId,
                        std::string_view cloudFixture = kCloudFixture)
      : stage_(testKey(), teststage::configurationOf(sealSecrets(configurationJson)), cloudFixture, jobId) {}

  const HostKey& key() const { return stage_.key(); }
  CloudSimulator& simulator() { return stage_.simulator(); }
  LogCapture& capture() { return stage_.capture(); }
  // The installed environment, for tests that set its clock after construction.
  HostEnvironment& environment() { return stage_.environment(); }

  // The recorded calls of one Amazon bridge operation, oldest first.
  std::vector<RecordedCall> callsOf(const std::string& operation) const {
    std::vector<RecordedCall> matching;
    for (const RecordedCall& call : stage_.simulator().calls()) {
      if (call.bridge == CloudBridgeKind::Amazon && call.operation == operation) matching.push_back(call);
    }
    return matching;
  }

  static std::string seal(std::string_view clear) {
    std::string stored;
    const CLmError sealed = testKey().encrypt(clear, stored);
    EXPECT_TRUE(sealed.IsSuccess()) << sealed.AsString();
    return stored;
  }

 private:
  // Replaces every "{{seal:TEXT}}" with TEXT sealed with the test key.
  static std::string sealSecrets(std::string json) {
    static constexpr std::string_view kOpen = "{{seal:";
    for (std::size_t start = json.find(kOpen); start != std::string::npos; start = json.find(kOpen, start)) {
      const std::size_t end = json.find("}}", start);
      if (end == std::string::npos) break;
      const std::string sealed = seal(json.substr(start + kOpen.size(), end - start - kOpen.size()));
      json.replace(start, end + 2 - start, sealed);
      start += sealed.size();
    }
    return json;
  }

  teststage::TestStage stage_;
};

}  // namespace rdstest
