// RDS previews and backup-set expansions: duplicates removed, node types, backup-set lookup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../core/RdsTestWorld.h"
#include "clouddb/aws/CAmazonRDSInfo.h"
#include "clouddb/aws/ContentResults.h"

namespace {

constexpr char kFixture[] = R"({
  "accounts": [{
    "cloud": "aws",
    "accountId": "444455556666",
    "credentials": {"accessKeyId": "AKIAH7RDSTESTACCOUNT", "secretAccessKey": "h7/rds/secret/access/key"},
    "regions": [{"name": "us-east-1"}, {"name": "eu-west-1"}],
    "rds": {
      "clusters": [{"identifier": "shop", "region": "us-east-1", "engine": "aurora-mysql"}],
      "instances": [
        {"identifier": "shop-1", "region": "us-east-1", "engine": "aurora-mysql", "clusterIdentifier": "shop"},
        {"identifier": "shop", "region": "us-east-1", "engine": "mysql"},
        {"identifier": "billing", "region": "eu-west-1", "engine": "postgres"}
      ]
    }
  }]
})";

constexpr char kRegionThenAll[] =
    R"(<CloudDBEntity entityType="17"><children name="us-east-1" entityType="4"/><children entityType="17"/></CloudDBEntity>)";

std::string withContent(std::string json) {
  const std::string plain = R"({"id": 601, "name": "default"})";
  const std::string content = R"({"id": 601, "name": "default", "dynamicContent": [")" +
                              std::string(R"(<CloudDBEntity entityType=\"17\"><children name=\"us-east-1\" entityType=\"4\"/><children entityType=\"17\"/></CloudDBEntity>)") +
                              R"("]})";
  json.replace(json.find(plain), plain.size(), content);
  return json;
}

struct Node {
  std::string name;
  std::int64_t type;
  bool operator==(const Node&) const = default;
};

std::vector<Node> nodesOf(const App::CloudDBEntity& root) {
  std::vector<Node> nodes;
  for (const App::CloudDBEntity& child : root.children()) nodes.push_back({child.name(), child.entityType()});
  return nodes;
}

TEST(RdsPreview, ShowsEachDatabaseOnceWithItsNodeType) {
  rdstest::RdsTestWorld world(rdstest::platformJson(), HostEnvironment::kNoJobId, kFixture);
  CAmazonRDSInfo provider;
  std::vector<std::string> regions;
  App::CloudDBEntity root;
  ASSERT_TRUE(provider.PreviewRdsContent(rdstest::kRdsInstanceId, regions, kRegionThenAll, root).IsSuccess());
  // The cluster and the instance named "shop" differ by engine and stay two.
  EXPECT_EQ(nodesOf(root), (std::vector<Node>{{"shop", 48}, {"shop", 50}, {"billing", 50}}));
  EXPECT_EQ(world.capture().events().size(), 0u);
}

TEST(RdsPreview, NamedEntryFoundAgainByAnotherRuleIsShownOnce) {
  rdstest::RdsTestWorld world(rdstest::platformJson(), HostEnvironment::kNoJobId, kFixture);
  CAmazonRDSInfo provider;
  std::vector<std::string> regions;
  App::CloudDBEntity root;
  // Named entries are not looked up in a preview: their records carry no engine of the cloud's.
  const std::string content = R"(<CloudDBEntity entityType="17"><children name="shop" region="us-east-1" entityType="48"/>)"
                              R"(<children name="billing" region="eu-west-1" entityType="50"/>)"
                              R"(<children entityType="17"/></CloudDBEntity>)";
  ASSERT_TRUE(provider.PreviewRdsContent(rdstest::kRdsInstanceId, regions, content, root).IsSuccess());
  EXPECT_EQ(nodesOf(root), (std::vector<Node>{{"shop", 48}, {"billing", 50}, {"shop", 50}}));
}

TEST(RdsPreview, FailureLeavesTheEntityUnchanged) {
  rdstest::RdsTestWorld world(rdstest::platformJson(), HostEnvironment::kNoJobId, kFixture);
  CAmazonRDSInfo provider;
  std::vector<std::string> regions;
  App::CloudDBEntity root;
  const CLmError result = provider.PreviewRdsContent(rdstest::kRdsInstanceId, regions, "<CloudDBEntity/>", root);
  EXPECT_TRUE(result.IsFailure());
  EXPECT_GE(result.stack().size(), 2u);  // the expansion's location, then the preview's
  EXPECT_FALSE(root.isSet(App::CloudDBEntity::kChildren));
}

TEST(RdsBackupSet, ExpandsTheSubclientsContentWithoutDuplicates) {
  rdstest::RdsTestWorld world(withContent(rdstest::platformJson()), HostEnvironment::kNoJobId, kFixture);
  CAmazonRDSInfo provider;
  std::vector<std::string> regions;
  std::vector<App::RDSDBInstance> out;
  ASSERT_TRUE(provider.ExpandRdsSubclientContent(rdstest::kSubclientId, regions, out, true).IsSuccess());
  std::vector<std::string> names;
  for (const App::RDSDBInstance& record : out) names.push_back(record.name());
  EXPECT_EQ(names, (std::vector<std::string>{"shop", "shop", "billing"}));
}

TEST(RdsBackupSet, DuplicatesAreTheSameRegionNameAndEngineWhateverTheyHold) {
  const auto record = [](std::string region, std::string name, std::string engine) {
    App::RDSDBInstance instance;
    instance.setRegion(std::move(region));
    instance.setName(std::move(name));
    instance.setEngine(std::move(engine));
    return instance;
  };
  // Texts with tabs must not run into each other, and short texts (kept inside the record)
  // must still be compared after earlier records were moved out.
  std::vector<App::RDSDBInstance> found = {record("a\tb", "c", "mysql"), record("a", "b\tc", "mysql"),
                                           record("a", "b", "c\tmysql"), record("a", "b\tc", "mysql"),
                                           record("a\tb", "c", "mysql"), record("a", "b", "c\tmysql")};
  std::vector<App::RDSDBInstance> out;
  clouddb::aws::appendUnique(found, out);
  std::vector<std::string> kept;
  for (const App::RDSDBInstance& instance : out) kept.push_back(instance.region() + "|" + instance.name());
  EXPECT_EQ(kept, (std::vector<std::string>{"a\tb|c", "a|b\tc", "a|b"}));
}

TEST(RdsBackupSet, ReportsMissingContentAndMissingInstance) {
  rdstest::RdsTestWorld world(rdstest::platformJson(), HostEnvironment::kNoJobId, kFixture);
  CAmazonRDSInfo provider;
  std::vector<std::string> regions;
  std::vector<App::RDSDBInstance> out;
  CLmError result = provider.ExpandRdsSubclientContent(rdstest::kSubclientId, regions, out, true);
  EXPECT_EQ(result.message(), "No dynamic content found for appId 601");
  EXPECT_EQ(result.code(), -774);

  result = provider.ExpandRdsSubclientContent(rdstest::kOrphanSubclientId, regions, out, true);
  EXPECT_EQ(result.message(), "Instance not found for app id 602");
  result = provider.ExpandRdsSubclientContent(99999, regions, out, true);
  EXPECT_EQ(result.message(), "Instance not found for app id 99999");
  EXPECT_TRUE(out.empty());
}

}  // namespace
