// CAmazonRDSInfo's session: credentials from the instance, the virtual server or the client,
// the job the bridge is told about, the proxy a connection goes through, MakeConnection and the
// region list.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../core/RdsTestWorld.h"
#include "clouddb/aws/CAmazonRDSInfo.h"

namespace {

using rdstest::platformJson;
using rdstest::RdsTestWorld;

constexpr char kProxyGlobals[] = R"({"httpProxy.enabled": 1, "httpProxy.site": "proxy.corp",
    "httpProxy.port": "3128", "httpProxy.useAuthentication": 1, "httpProxy.user": "alice",
    "httpProxy.password": "{{seal:s3cret}}"})";

// The test account behind a network that only a proxy with authentication gets through.
std::string proxiedFixture() {
  return std::string(R"({"network": {"directAccess": false,
      "proxies": [{"address": "proxy.corp:3128", "user": "alice", "password": "s3cret"}]},)") +
         (rdstest::kCloudFixture + 1);
}

std::unique_ptr<CAmazonRDSInfo> providerFor(std::uint64_t instanceId) {
  auto provider = std::make_unique<CAmazonRDSInfo>();
  provider->setInstanceId(instanceId);
  return provider;
}

TEST(AmazonRdsInit, NoJobMarkerReachesTheBridgeAsZero) {
  RdsTestWorld world(platformJson(), HostEnvironment::kNoJobId);
  auto provider = providerFor(rdstest::kRdsInstanceId);
  ASSERT_EQ(provider->FetchCredentials(), 1);
  ASSERT_EQ(provider->Connect(), 1);
  const std::vector<RecordedCall> initialized = world.callsOf("initialize");
  ASSERT_EQ(initialized.size(), 1u);
  EXPECT_EQ(initialized.front().arguments,
            (std::vector<std::string>{"Instance001", "clouddb-host", "0"}));
  EXPECT_TRUE(world.capture().hasLine("Init", "AmazonInfo Focus:[Instance001] App:[clouddb-host] JobId:[-123456]"));
  EXPECT_TRUE(world.capture().hasLine(
      "Init", "AmazonInfo Focus: Job ID is -123456 setting it to Zero before calling SetAmazonFcous"));
}

TEST(AmazonRdsInit, RunningJobIsPassedOnAndEveryConnectReinitialises) {
  RdsTestWorld world(platformJson(), 4321);
  auto provider = providerFor(rdstest::kRdsInstanceId);
  provider->FetchCredentials();
  ASSERT_EQ(provider->Connect(), 1);
  ASSERT_EQ(provider->Connect(), 1);
  const std::vector<RecordedCall> initialized = world.callsOf("initialize");
  ASSERT_EQ(initialized.size(), 2u);
  EXPECT_EQ(initialized.back().arguments.back(), "4321");
  EXPECT_EQ(world.capture().countLines("AmazonInfo Focus: Job ID is -123456 setting it to Zero before calling "
                                       "SetAmazonFcous"),
            0u);
}

TEST(AmazonRdsCredentials, InstanceKeysAndRegionsReachTheBridge) {
  RdsTestWorld world;
  auto provider = providerFor(rdstest::kRdsInstanceId);
  ASSERT_EQ(provider->FetchCredentials(), 1);
  EXPECT_EQ(provider->regionEndpoint(), "us-east-1,eu-west-1");
  EXPECT_TRUE(world.capture().hasLine("FetchCredentials", "End <<< url [us-east-1,eu-west-1]"));
  ASSERT_EQ(provider->Connect(), 1);
  const std::vector<RecordedCall> connects = world.callsOf("Connect");
  ASSERT_EQ(connects.size(), 1u);
  EXPECT_EQ(connects.front().arguments,
            (std::vector<std::string>{"us-east-1,eu-west-1", rdstest::kAccessKeyId, "***NOT SHOWN***", "1"}));
  EXPECT_FALSE(connects.front().failed);
  EXPECT_TRUE(world.capture().hasLine("Connect", "Connecting to Url=[us-east-1,eu-west-1], user name[AKIAH7RDSTESTACCOUNT]"));
  EXPECT_TRUE(world.capture().hasLine("Connect", "Connection Successful"));
  // The proxy lookup ran as part of the fetch and found no proxy.
  ASSERT_EQ(provider->proxyCredentials().size(), 1u);
  EXPECT_EQ(provider->proxyCredentials().front().host, ":");
}

TEST(AmazonRdsCredentials, WrongSecretFailsTheConnectWithTheCloudsReason) {
  RdsTestWorld world(platformJson("{}", "not/the/secret"));
  auto provider = providerFor(rdstest::kRdsInstanceId);
  ASSERT_EQ(provider->FetchCredentials(), 1);
  EXPECT_EQ(provider->Connect(), 0);
  EXPECT_TRUE(world.capture().hasLine("Connect", "CAmazonRDSInfo::Connect::Connect failed"));
  EXPECT_FALSE(world.capture().hasLine("Connect", "Connection Successful"));
  EXPECT_FALSE(provider->lastError().empty());
  EXPECT_EQ(provider->lastError(), provider->GetLastErrorString());
  for (const LogLine& line : world.capture().lines()) {
    EXPECT_EQ(line.text.find("not/the/secret"), std::string::npos) << line.text;
  }
}

TEST(AmazonRdsCredentials, VirtualServerKeysAreUsedWhenNoInstanceIsNamed) {
  RdsTestWorld world;
  CAmazonRDSInfo provider;
  provider.setVirtualServerInstanceId(rdstest::kVirtualServerId);
  ASSERT_EQ(provider.FetchCredentials(), 1);
  EXPECT_EQ(provider.regionEndpoint(), "eu-west-1");
  ASSERT_EQ(provider.Connect(), 1);
  std::vector<RDSInfoStructs::SDBInstanceInfo> records;
  ASSERT_EQ(provider.GetDBInstanceInfoList(0, 0, records), 1);
  ASSERT_FALSE(records.empty());
  for (const auto& record : records) EXPECT_EQ(record.region, "eu-west-1");
}

TEST(AmazonRdsCredentials, NoInstanceAtAllIsRefusedWithoutACloudCall) {
  RdsTestWorld world;
  CAmazonRDSInfo provider;
  EXPECT_EQ(provider.FetchCredentials(), 0);
  EXPECT_TRUE(world.capture().hasLine("FetchCredentials", "Instance id is not set unable to fetch cloud credentials"));
  EXPECT_TRUE(world.simulator().calls().empty());
}

TEST(AmazonRdsCredentials, ClientKeysTakePrecedenceOverTheInstances) {
  RdsTestWorld world(platformJson("{}", rdstest::kSecretAccessKey, rdstest::clientKeysJson()));
  auto provider = providerFor(rdstest::kRdsInstanceId);
  provider->FetchCredentials();
  ASSERT_EQ(provider->FetchClientCredentials(rdstest::kClientId), 1);
  ASSERT_EQ(provider->Connect(), 1);
  EXPECT_EQ(world.callsOf("Connect").back().arguments[1], rdstest::kClientAccessKeyId);
  std::vector<RDSInfoStructs::SDBInstanceInfo> records;
  ASSERT_EQ(provider->GetDBInstanceInfoList(0, 0, records), 1);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records.front().instanceIdentifier, "client-db");
}

TEST(AmazonRdsCredentials, ClientIdZeroKeepsTheInstancesKeys) {
  RdsTestWorld world(platformJson("{}", rdstest::kSecretAccessKey, rdstest::clientKeysJson()));
  auto provider = providerFor(rdstest::kRdsInstanceId);
  provider->FetchCredentials();
  ASSERT_EQ(provider->FetchClientCredentials(0), 1);
  ASSERT_EQ(provider->Connect(), 1);
  EXPECT_EQ(world.callsOf("Connect").back().arguments[1], rdstest::kAccessKeyId);
}

TEST(AmazonRdsCredentials, VirtualServerSecretSurvivesAClientFetchWithoutClient) {
  RdsTestWorld world;
  CAmazonRDSInfo provider;
  provider.setVirtualServerInstanceId(rdstest::kVirtualServerId);
  provider.FetchCredentials();
  // The virtual server hands its secret out in clear; fetching "no client" must not spoil it.
  provider.FetchClientCredentials(0);
  EXPECT_EQ(provider.Connect(), 1);
}

TEST(AmazonRdsProxy, ConfiguredProxyCarriesTheConnection) {
  RdsTestWorld world(platformJson(kProxyGlobals), HostEnvironment::kNoJobId, proxiedFixture());
  auto provider = providerFor(rdstest::kRdsInstanceId);
  ASSERT_EQ(provider->FetchCredentials(), 1);
  ASSERT_EQ(provider->Connect(), 1);
  const std::vector<RecordedCall> proxies = world.callsOf("SetWebProxy");
  ASSERT_EQ(proxies.size(), 1u);
  EXPECT_EQ(proxies.front().arguments, (std::vector<std::string>{"proxy.corp:3128", "alice", "***NOT SHOWN***", "0"}));
  EXPECT_EQ(world.callsOf("Connect").front().proxy, "proxy.corp:3128");
  EXPECT_TRUE(world.capture().hasLine("Web proxy is enabled, host [proxy.corp:3128] , user [alice]"));
  std::vector<RDSInfoStructs::SDBInstanceInfo> records;
  EXPECT_EQ(provider->GetDBInstanceInfoList(0, 0, records), 1);
}

TEST(AmazonRdsProxy, WithoutTheProxyTheClosedNetworkRefusesTheConnect) {
  RdsTestWorld world(platformJson(), HostEnvironment::kNoJobId, proxiedFixture());
  auto provider = providerFor(rdstest::kRdsInstanceId);
  provider->FetchCredentials();
  EXPECT_EQ(provider->Connect(), 0);
  EXPECT_TRUE(world.callsOf("SetWebProxy").empty());
}

TEST(AmazonRdsProxy, OnlyTheFirstRealHttpProxyEntryIsUsed) {
  RdsTestWorld world(platformJson(), HostEnvironment::kNoJobId, proxiedFixture());
  CAmazonRDSInfo provider;
  const std::vector<SHostCredentials> proxies = {
      {"", "other.corp:80", "bob", "pw", 1},   // another kind of host credential
      {"", ":", "", "", 3},                    // "no proxy"
      {"", "x", "", "", 3},                    // too short to name a site and port
      {"", "", "", "", 3},
      {"", "proxy.corp:3128", "alice", "s3cret", 3},
      {"", "second.corp:8080", "carol", "pw", 3},
  };
  EXPECT_TRUE(provider.Connect("us-east-1", rdstest::kAccessKeyId, rdstest::kSecretAccessKey, proxies));
  const std::vector<RecordedCall> set = world.callsOf("SetWebProxy");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set.front().arguments.front(), "proxy.corp:3128");
}

TEST(AmazonRdsProxy, EntriesThatNameNoProxySetNone) {
  RdsTestWorld world;
  CAmazonRDSInfo provider;
  const std::vector<SHostCredentials> proxies = {{"", "other.corp:80", "bob", "pw", 1}, {"", ":", "", "", 3}};
  EXPECT_TRUE(provider.Connect("us-east-1", rdstest::kAccessKeyId, rdstest::kSecretAccessKey, proxies));
  EXPECT_TRUE(world.callsOf("SetWebProxy").empty());
  EXPECT_EQ(world.callsOf("Connect").front().proxy, "");
}

TEST(AmazonRdsProxy, ARefusedProxyStopsTheConnect) {
  RdsTestWorld world;
  CAmazonRDSInfo provider;
  EXPECT_FALSE(provider.Connect("us-east-1", rdstest::kAccessKeyId, rdstest::kSecretAccessKey,
                                {{"", "proxy.corp:", "alice", "s3cret", 3}}));
  EXPECT_TRUE(world.callsOf("Connect").empty());
  EXPECT_FALSE(provider.lastError().empty());
  EXPECT_TRUE(world.capture().hasLine("Connect", "CAmazonRDSInfo::Connect::Connect failed"));
  EXPECT_TRUE(world.capture().hasLine(
      "Connect", "The cloud client refused the HTTP proxy [proxy.corp:]: [" + provider.lastError() +
                     "]; no connection is made"));
}

TEST(AmazonRdsProxy, ThreeArgumentConnectNeverSetsAProxy) {
  RdsTestWorld world;
  CAmazonRDSInfo provider;
  EXPECT_FALSE(provider.Connect("us-east-1", rdstest::kAccessKeyId, "wrong"));
  EXPECT_TRUE(world.callsOf("SetWebProxy").empty());
  EXPECT_TRUE(world.capture().hasLine("Connect", "CAmazonSDKCppBridge::Connect failed"));
}

TEST(AmazonRdsMakeConnection, ConnectsForTheSubclientsInstance) {
  RdsTestWorld world;
  CAmazonRDSInfo provider;
  const CLmError connected = provider.MakeConnection(rdstest::kSubclientId);
  EXPECT_TRUE(connected.IsSuccess()) << connected.AsString();
  EXPECT_EQ(provider.instanceId(), rdstest::kRdsInstanceId);
  EXPECT_EQ(world.callsOf("Connect").size(), 1u);
}

TEST(AmazonRdsMakeConnection, UnknownOrOwnerlessSubclientIsNotFound) {
  RdsTestWorld world;
  for (const unsigned long appId : {999ul, rdstest::kOrphanSubclientId}) {
    CAmazonRDSInfo provider;
    const CLmError error = provider.MakeConnection(appId);
    EXPECT_EQ(error.code(), -774);
    EXPECT_EQ(error.kind(), CLmError::Kind::ErrNo);
    EXPECT_EQ(error.message(), "Instance not found for app id " + std::to_string(appId));
  }
  EXPECT_TRUE(world.callsOf("Connect").empty());
}

TEST(AmazonRdsMakeConnection, FailedConnectNamesTheInstance) {
  RdsTestWorld world(platformJson("{}", "not/the/secret"));
  CAmazonRDSInfo provider;
  const CLmError error = provider.MakeConnection(rdstest::kSubclientId);
  EXPECT_EQ(error.code(), -774);
  EXPECT_EQ(error.message(), "AWS Connect failed for instance 1001");
}

TEST(AmazonRdsRegions, ListsTheConnectionsRegionsAndReportsARefusal) {
  RdsTestWorld world;
  auto provider = providerFor(rdstest::kRdsInstanceId);
  provider->FetchCredentials();
  ASSERT_EQ(provider->Connect(), 1);
  std::vector<VMInfoStructs::SDataCenterInfo> regions;
  ASSERT_EQ(provider->GetRegionList(regions, 0, 0), 1);
  ASSERT_EQ(regions.size(), 2u);
  EXPECT_EQ(regions[0].name, "us-east-1");
  EXPECT_EQ(regions[1].name, "eu-west-1");

  // The listing fails whether the cloud refuses the refresh or the hand-over of what it kept.
  for (const char* failing : {"RefreshDCInfoList", "GetDCInfoList"}) {
    world.capture().clear();
    ASSERT_TRUE(world.simulator().failNext(CloudBridgeKind::Amazon, failing, 1, "Throttling: Rate exceeded"));
    std::vector<VMInfoStructs::SDataCenterInfo> none;
    EXPECT_EQ(provider->GetRegionList(none, 0, 0), 0) << failing;
    EXPECT_TRUE(none.empty()) << failing;
    EXPECT_TRUE(world.capture().hasLine("GetRegionList",
                                        "Failed to refresh region list list . Error [Throttling: Rate exceeded]"))
        << failing;
  }
}

TEST(AmazonRdsLifecycle, CreateDisconnectAndDelete) {
  RdsTestWorld world;
  CAmazonRDSInfo* provider = CAmazonRDSInfo::CreateObject();
  ASSERT_NE(provider, nullptr);
  EXPECT_TRUE(world.capture().hasLine("CreateObject", "Start >>>"));
  EXPECT_TRUE(world.capture().hasLine("CAmazonRDSInfo", "Start >>>"));
  EXPECT_TRUE(provider->Disconnect());
  EXPECT_EQ(world.callsOf("Disconnect").size(), 1u);
  CAmazonRDSInfo::DeleteObject(provider);
  EXPECT_TRUE(world.capture().hasLine("DeleteObject", "End <<<"));
  world.capture().clear();
  CAmazonRDSInfo::DeleteObject(nullptr);
  EXPECT_TRUE(world.capture().hasLine("DeleteObject", "Start >>>"));
  EXPECT_FALSE(world.capture().hasLine("DeleteObject", "End <<<"));
}

}  // namespace
