// The Google bridge's sign-in and its project and Spanner listings over the simulator: keys
// checked as Google checks them, listings scoped to the signed-in account, faults and the call
// record.
#include <gtest/gtest.h>

#include "BridgeTestSupport.h"
#include "bridges/GoogleCloudSDKCppBridge.h"

using namespace bridgetest;
using GoogleCloudSDKCppBridge::CGoogleCloudSDKCppBridge;

namespace {

constexpr const char* kP12Account = "backup@alpha.iam.gserviceaccount.com";
constexpr const char* kMaterialAccount = "backup@beta.iam.gserviceaccount.com";
constexpr const char* kInvalidSignature = "invalid_grant: Invalid JWT Signature.";

// Two accounts: one signing in with a ".p12" file, one with key material. The instance "shared"
// exists in two projects of the first account.
const std::string kGoogleJson = R"({
  "accounts": [
    {"cloud": "google",
     "credentials": {"serviceAccountId": "backup@alpha.iam.gserviceaccount.com", "keyFile": "alpha.p12",
                     "keyPassword": "notasecret"},
     "projects": [{"id": "alpha", "name": "Alpha"}, {"id": "alpha-eu", "name": "Alpha EU"}],
     "spannerInstances": [
       {"name": "shared", "project": "alpha", "databases": ["orders", "stock"], "displayName": "Shared US",
        "config": "regional-us-east1", "nodeCount": 2},
       {"name": "solo", "project": "alpha"},
       {"name": "shared", "project": "alpha-eu", "databases": ["orders-eu"]}
     ]},
    {"cloud": "google",
     "credentials": {"serviceAccountId": "backup@beta.iam.gserviceaccount.com",
                     "keyPassword": "-----BEGIN PRIVATE KEY-----beta"},
     "projects": [{"id": "beta", "name": "Beta"}],
     "spannerInstances": [{"name": "beta-spanner", "project": "beta", "databases": ["b1"]}]}
  ]
})";

Names instanceNames(CGoogleCloudSDKCppBridge& bridge, const std::string& project) {
  std::vector<GoogleCloudSDKWrapper::SSpannerInstanceInfoLib> instances;
  EXPECT_TRUE(bridge.GetSpannerInstancesList(project, instances)) << bridge.GetLastError();
  Names names;
  for (const auto& instance : instances) names.push_back(instance.project + "/" + instance.name);
  return names;
}

}  // namespace

TEST(GoogleBridge, SignInChecksTheServiceAccountAndItsKey) {
  InstalledSimulator simulator(kGoogleJson);
  const struct {
    const char* keyFile;
    const char* serviceAccount;
    const char* key;
    const char* error;  // null: signs in
  } cases[] = {
      {"alpha.p12", kP12Account, "notasecret", nullptr},
      {"", kMaterialAccount, "-----BEGIN PRIVATE KEY-----beta", nullptr},
      {"alpha.p12", kP12Account, "wrong", "Could not read the key file \"alpha.p12\": mac verify failure"},
      {"", kP12Account, "notasecret", kInvalidSignature},
      {"", kMaterialAccount, "-----BEGIN PRIVATE KEY-----gamma", kInvalidSignature},
      {"other.p12", kP12Account, "notasecret", "Could not open the key file \"other.p12\": No such file or directory"},
      {"alpha.p12", "nobody@alpha.iam.gserviceaccount.com", "notasecret",
       "invalid_grant: Invalid grant: account not found"},
      {"alpha.p12", "", "notasecret", "invalid_request: a service account id and a key are required"},
      {"alpha.p12", kP12Account, "", "invalid_request: a service account id and a key are required"},
      {"alpha.p12", kP12Account, "enc:v1:notasecret", "Could not read the key file \"alpha.p12\": mac verify failure"},
  };
  for (const auto& c : cases) {
    CGoogleCloudSDKCppBridge bridge;
    EXPECT_EQ(bridge.Connect(c.keyFile, c.serviceAccount, c.key), c.error == nullptr) << c.serviceAccount << c.key;
    EXPECT_EQ(bridge.GetLastError(), c.error == nullptr ? "" : c.error) << c.serviceAccount << c.key;
  }
  const RecordedCall first = simulator->calls().front();
  EXPECT_EQ(first.operation, "Connect");
  EXPECT_EQ(first.arguments, (Names{"alpha.p12", kP12Account, "***NOT SHOWN***"}));
}

TEST(GoogleBridge, ListingsNeedASignInAndAFailedSignInEndsTheOldOne) {
  InstalledSimulator simulator(kGoogleJson);
  CGoogleCloudSDKCppBridge bridge;
  std::vector<GoogleCloudSDKWrapper::SProjectInfoLib> projects(1);
  EXPECT_FALSE(bridge.ListProjects(projects));
  EXPECT_EQ(bridge.GetLastError(), "The client is not connected; call Connect first.");
  EXPECT_TRUE(projects.empty());

  ASSERT_TRUE(bridge.Connect("alpha.p12", kP12Account, "notasecret"));
  ASSERT_TRUE(bridge.ListProjects(projects));
  EXPECT_FALSE(bridge.Connect("alpha.p12", kP12Account, "wrong"));
  EXPECT_FALSE(bridge.ListProjects(projects));
  ASSERT_TRUE(bridge.Connect("alpha.p12", kP12Account, "notasecret"));
  EXPECT_TRUE(bridge.Disconnect());
  EXPECT_FALSE(bridge.ListProjects(projects));
}

TEST(GoogleBridge, ListsTheSignedInAccountsProjectsInstancesAndDatabases) {
  InstalledSimulator simulator(kGoogleJson);
  CGoogleCloudSDKCppBridge bridge;
  ASSERT_TRUE(bridge.Connect("alpha.p12", kP12Account, "notasecret"));

  std::vector<GoogleCloudSDKWrapper::SProjectInfoLib> projects;
  ASSERT_TRUE(bridge.ListProjects(projects));
  EXPECT_EQ(valuesOf(projects, &GoogleCloudSDKWrapper::SProjectInfoLib::projectId), (Names{"alpha", "alpha-eu"}));
  EXPECT_EQ(projects[1].displayName, "Alpha EU");

  EXPECT_EQ(instanceNames(bridge, ""), (Names{"alpha/shared", "alpha/solo", "alpha-eu/shared"}));
  EXPECT_EQ(instanceNames(bridge, "alpha-eu"), (Names{"alpha-eu/shared"}));
  std::vector<GoogleCloudSDKWrapper::SSpannerInstanceInfoLib> instances;
  ASSERT_TRUE(bridge.GetSpannerInstancesList("alpha", instances));
  EXPECT_EQ(instances[0].displayName, "Shared US");
  EXPECT_EQ(instances[0].config, "regional-us-east1");
  EXPECT_EQ(instances[0].nodeCount, 2);
  EXPECT_EQ(instances[1].displayName, "solo") << "the display name defaults to the name";

  std::vector<GoogleCloudSDKWrapper::SSpannerDatabaseInfoLib> databases;
  ASSERT_TRUE(bridge.GetSpannerDatabasesList("alpha-eu", "shared", databases));
  ASSERT_EQ(databases.size(), 1u);
  EXPECT_EQ(databases[0].name, "orders-eu");
  EXPECT_EQ(databases[0].project, "alpha-eu");
  EXPECT_EQ(databases[0].instance, "shared");
  ASSERT_TRUE(bridge.GetSpannerDatabasesList("alpha", "shared", databases));
  EXPECT_EQ(valuesOf(databases, &GoogleCloudSDKWrapper::SSpannerDatabaseInfoLib::name), (Names{"orders", "stock"}))
      << "a list is replaced, not appended to";
}

TEST(GoogleBridge, UnknownProjectsAndInstancesFailAsGoogleDoes) {
  InstalledSimulator simulator(kGoogleJson);
  CGoogleCloudSDKCppBridge bridge;
  ASSERT_TRUE(bridge.Connect("", kMaterialAccount, "-----BEGIN PRIVATE KEY-----beta"));
  std::vector<GoogleCloudSDKWrapper::SSpannerInstanceInfoLib> instances;
  EXPECT_FALSE(bridge.GetSpannerInstancesList("alpha", instances)) << "another account's project is not ours";
  EXPECT_EQ(bridge.GetLastError(), "NOT_FOUND: Project not found: projects/alpha");
  std::vector<GoogleCloudSDKWrapper::SSpannerDatabaseInfoLib> databases;
  EXPECT_FALSE(bridge.GetSpannerDatabasesList("beta", "nope", databases));
  EXPECT_EQ(bridge.GetLastError(), "NOT_FOUND: Instance not found: projects/beta/instances/nope");
  EXPECT_FALSE(bridge.GetSpannerDatabasesList("beta", "", databases));
  EXPECT_EQ(bridge.GetLastError(), "INVALID_ARGUMENT: a project and an instance must be named");
}

TEST(GoogleBridge, FaultsAndTheNetworkFailCallsAndEveryCallIsRecorded) {
  std::string json = kGoogleJson;
  json.replace(json.find("\"accounts\""), 0, R"("network": {"directAccess": false}, )");
  {
    InstalledSimulator offline(json);
    CGoogleCloudSDKCppBridge bridge;
    EXPECT_FALSE(bridge.Connect("alpha.p12", kP12Account, "notasecret"));
    EXPECT_EQ(bridge.GetLastError(),
              "Failed to connect to oauth2.googleapis.com port 443 after 30000 ms: Timeout was reached");
  }
  InstalledSimulator simulator(kGoogleJson);
  ASSERT_TRUE(simulator->failNext(CloudBridgeKind::Google, "GetSpannerDatabasesList", 1, "UNAVAILABLE: try again"));
  CGoogleCloudSDKCppBridge bridge;
  ASSERT_TRUE(bridge.Connect("alpha.p12", kP12Account, "notasecret"));
  std::vector<GoogleCloudSDKWrapper::SSpannerDatabaseInfoLib> databases(2);
  EXPECT_FALSE(bridge.GetSpannerDatabasesList("alpha", "shared", databases));
  EXPECT_EQ(bridge.GetLastError(), "UNAVAILABLE: try again");
  EXPECT_TRUE(databases.empty());
  EXPECT_TRUE(bridge.GetSpannerDatabasesList("alpha", "shared", databases));

  const auto calls = simulator->calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].arguments, (Names{"alpha", "shared"}));
  EXPECT_EQ(calls[1].connection, calls[0].connection);
  EXPECT_TRUE(calls[1].failed);
  EXPECT_EQ(simulator->countCalls(CloudBridgeKind::Google, "GetSpannerDatabasesList"), 2u);
}

TEST(GoogleBridge, SpannerInstancesMustBelongToAProjectOfTheAccount) {
  std::string json = kGoogleJson;
  json.replace(json.find(R"("project": "beta")"), 17, R"("project": "gamma")");
  std::string error;
  EXPECT_EQ(CloudSimulator::fromJson(json, error), nullptr);
  EXPECT_NE(error.find("spannerInstances[0]: member \"project\" must name one of the account's projects"),
            std::string::npos)
      << error;
}
