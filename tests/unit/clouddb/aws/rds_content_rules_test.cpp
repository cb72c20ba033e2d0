// Expanding a backup set's content rules into RDS instances and Aurora clusters.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../core/RdsTestWorld.h"
#include "clouddb/aws/CAmazonRDSInfo.h"

namespace {

using rdstest::kRdsInstanceId;

// One account, two regions; names chosen for the pattern rules.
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
        {"identifier": "prod-a", "region": "us-east-1", "engine": "postgres"},
        {"identifier": "Prod1", "region": "us-east-1", "engine": "mysql"},
        {"identifier": "db.1", "region": "us-east-1", "engine": "mysql"},
        {"identifier": "dbx1", "region": "us-east-1", "engine": "mysql"},
        {"identifier": "a+b", "region": "eu-west-1", "engine": "postgres"},
        {"identifier": "aab", "region": "eu-west-1", "engine": "postgres"},
        {"identifier": "prod-eu", "region": "eu-west-1", "engine": "postgres"}
      ]
    }
  }]
})";

std::string content(const std::string& rules) { return "<CloudDBEntity entityType=\"17\">" + rules + "</CloudDBEntity>"; }

class RdsContentRules : public ::testing::Test {
 protected:
  RdsContentRules() : world_(rdstest::platformJson(), HostEnvironment::kNoJobId, kFixture) {}

  CLmError expand(const std::string& rules, std::vector<std::string> regions = {}, bool preview = true,
                  bool verify = false) {
    CAmazonRDSInfo provider;
    return provider.ExpandRdsContent(preview, regions, content(rules), out_, kRdsInstanceId, verify);
  }

  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const App::RDSDBInstance& record : out_) result.push_back(record.name());
    return result;
  }

  std::size_t lookups() const { return world_.callsOf("RefreshDBInstanceInfoList").size(); }

  rdstest::RdsTestWorld world_;
  std::vector<App::RDSDBInstance> out_;
};

TEST_F(RdsContentRules, UnconstrainedAllRuleEndsTheWalk) {
  ASSERT_TRUE(expand(R"(<children entityType="17"/><children name="eu-west-1" entityType="4"/>)").IsSuccess());
  EXPECT_EQ(lookups(), 1u);
  EXPECT_EQ(out_.size(), 8u);  // seven instances and the Aurora cluster once
}

TEST_F(RdsContentRules, RegionRuleThenAllRuleGivesDuplicates) {
  ASSERT_TRUE(expand(R"(<children name="eu-west-1" entityType="4"/><children entityType="17"/>)").IsSuccess());
  EXPECT_EQ(lookups(), 2u);
  const std::vector<std::string> selected = names();
  EXPECT_EQ(std::count(selected.begin(), selected.end(), "a+b"), 2);
}

TEST_F(RdsContentRules, ConstraintRefusesOtherRegionWithOneDebugLine) {
  ASSERT_TRUE(expand(R"(<children name="eu-west-1" entityType="4"/>)", {"us-east-1"}).IsSuccess());
  EXPECT_EQ(lookups(), 0u);
  EXPECT_TRUE(out_.empty());
  EXPECT_EQ(world_.capture().countLines("region 'eu-west-1' is ignored due to a regions constraint"), 1u);
}

TEST_F(RdsContentRules, SpecificOutsideConstraintRaisesEventOnlyInBackup) {
  const std::string rule = R"(<children name="a+b" region="eu-west-1" entityType="50"/>)";
  ASSERT_TRUE(expand(rule, {"us-east-1"}, /*preview=*/true).IsSuccess());
  EXPECT_TRUE(world_.capture().events().empty());

  ASSERT_TRUE(expand(rule, {"us-east-1"}, /*preview=*/false).IsSuccess());
  const std::vector<JobEvent> events = world_.capture().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].code, 0x4800006Au);
  ASSERT_EQ(events[0].arguments.size(), 1u);
  EXPECT_EQ(events[0].arguments[0].kind, 11);
  EXPECT_EQ(events[0].arguments[0].text, "a+b[eu-west-1] will not be backed up due to an AWS regions constraint");
  EXPECT_TRUE(out_.empty());
}

TEST_F(RdsContentRules, NegatedPatternIsCaseSensitive) {
  ASSERT_TRUE(expand(R"(<children name="prod*" region="us-east-1" entityType="51" negated="1"/>)").IsSuccess());
  const std::vector<std::string> selected = names();
  EXPECT_NE(std::find(selected.begin(), selected.end(), "Prod1"), selected.end());
  EXPECT_EQ(std::find(selected.begin(), selected.end(), "prod-a"), selected.end());
}

TEST_F(RdsContentRules, DotAndPlusAreLiteralAndTheWholeNameMustMatch) {
  ASSERT_TRUE(expand(R"(<children name="db.1" entityType="51"/><children name="a+b" entityType="51"/>)"
                     R"(<children name="prod" entityType="51"/>)")
                  .IsSuccess());
  EXPECT_EQ(names(), (std::vector<std::string>{"db.1", "a+b"}));
}

TEST_F(RdsContentRules, ConstraintNarrowsTheConnectionsRegions) {
  ASSERT_TRUE(expand(R"(<children name="prod-*" entityType="51"/>)", {"eu-west-1", "ap-south-1"}).IsSuccess());
  EXPECT_EQ(names(), (std::vector<std::string>{"prod-eu"}));
  EXPECT_TRUE(world_.capture().hasLine("region endpoint [eu-west-1]"));
}

TEST_F(RdsContentRules, ConstraintDisjointFromTheInstancesRegionsSelectsNothing) {
  // The instance serves us-east-1 and eu-west-1 only; an empty end point must not widen it.
  ASSERT_TRUE(expand(R"(<children entityType="17"/>)", {"ap-south-1"}).IsSuccess());
  EXPECT_TRUE(out_.empty());
  EXPECT_EQ(lookups(), 0u);
  EXPECT_TRUE(world_.capture().hasLine("region endpoint []"));

  // The rules are still walked: a named database the constraint leaves out tells the backup job
  // it will not be protected, and nothing reaches the cloud.
  ASSERT_TRUE(expand(R"(<children name="a+b" region="eu-west-1" entityType="50"/><children name="*" entityType="51"/>)",
                     {"ap-south-1"}, /*preview=*/false)
                  .IsSuccess());
  EXPECT_TRUE(out_.empty());
  EXPECT_EQ(lookups(), 0u);
  ASSERT_EQ(world_.capture().events().size(), 1u);
  EXPECT_EQ(world_.capture().events()[0].code, 0x4800006Au);
  EXPECT_TRUE(expand("<children", {"ap-south-1"}).IsFailure());
}

TEST_F(RdsContentRules, VerifiedSpecificsShareOneLookupPerRegion) {
  ASSERT_TRUE(expand(R"(<children name="prod-a" region="us-east-1" entityType="50"/>)"
                     R"(<children name="dbx1" region="us-east-1" entityType="50"/>)"
                     R"(<children name="aab" region="eu-west-1" entityType="50"/>)",
                     {}, true, /*verify=*/true)
                  .IsSuccess());
  EXPECT_EQ(lookups(), 2u);
  EXPECT_EQ(names(), (std::vector<std::string>{"prod-a", "dbx1", "aab"}));
  EXPECT_EQ(out_[0].engine(), "postgres");  // the full record, not the skeleton
}

TEST_F(RdsContentRules, IdenticalLookupsReachTheCloudOncePerExpansion) {
  // Rules asking the same question (region, tag key, tag value) share one answer. Until identical
  // lookups were merged these six rules made six instance and six cluster listings.
  ASSERT_TRUE(expand(R"(<children name="us-east-1" entityType="4"/>)"
                     R"(<children name="prod*" region="us-east-1" entityType="51"/>)"
                     R"(<children name="dbx1" region="us-east-1" entityType="50"/>)"
                     R"(<children name="*b" entityType="51"/>)"
                     R"(<children name="aab" region="eu-west-1" entityType="50"/>)"
                     R"(<children name="us-east-1" entityType="4"/>)",
                     {}, true, /*verify=*/true)
                  .IsSuccess());
  EXPECT_EQ(lookups(), 3u);  // us-east-1, every region, eu-west-1
  EXPECT_EQ(world_.callsOf("RefreshRDSClusterInfoList").size(), 3u);
  const std::vector<std::string> usEast1 = {"shop", "prod-a", "Prod1", "db.1", "dbx1"};
  std::vector<std::string> expected = usEast1;
  expected.insert(expected.end(), {"prod-a", "dbx1", "a+b", "aab", "aab"});
  expected.insert(expected.end(), usEast1.begin(), usEast1.end());
  EXPECT_EQ(names(), expected);
}

TEST_F(RdsContentRules, VerifiedClusterEntryNamingAPlainInstanceIsNotFound) {
  ASSERT_TRUE(expand(R"(<children name="prod-a" region="us-east-1" entityType="48"/>)"
                     R"(<children name="shop" region="us-east-1" entityType="48"/>)",
                     {}, false, /*verify=*/true)
                  .IsSuccess());
  EXPECT_EQ(names(), (std::vector<std::string>{"shop"}));
  EXPECT_TRUE(world_.capture().hasLine("[prod-a][us-east-1] will not be backed up since instance is not found"));
  const std::vector<JobEvent> events = world_.capture().events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, JobEvent::Kind::Critical);
  EXPECT_EQ(events[0].error.systemCode(), 1168);
}

TEST_F(RdsContentRules, UnverifiedClusterEntryIsASkeletonWithAuroraEngine) {
  ASSERT_TRUE(expand(R"(<children name="anything" region="us-east-1" entityType="48"/>)").IsSuccess());
  ASSERT_EQ(out_.size(), 1u);
  EXPECT_EQ(out_[0].engine(), "aurora");
  EXPECT_EQ(lookups(), 0u);
}

TEST_F(RdsContentRules, MalformedContentFailsWithItsMessage) {
  std::vector<std::string> regions;
  CAmazonRDSInfo provider;
  const std::string empty = "<CloudDBEntity entityType=\"17\"/>";
  CLmError result = provider.ExpandRdsContent(true, regions, empty, out_, kRdsInstanceId, false);
  EXPECT_EQ(result.code(), -774);
  EXPECT_EQ(result.message(), "Child list is missing for RDS XML '" + empty + "'");

  result = provider.ExpandRdsContent(true, regions, "<CloudDBEntity", out_, kRdsInstanceId, false);
  EXPECT_EQ(result.message(), "Failed to unserialize dynamic content for XML '<CloudDBEntity'");

  EXPECT_EQ(expand(R"(<children name="x" entityType="46"/>)").message(),
            "Unexpected first level type 46 for RDS XML '" + content(R"(<children name="x" entityType="46"/>)") + "'");
}

TEST_F(RdsContentRules, InvalidPatternFailsCleanlyWithoutACloudCall) {
  const CLmError result = expand(R"(<children name="db[1" entityType="51"/>)");
  EXPECT_TRUE(result.IsFailure());
  EXPECT_EQ(result.systemCode(), 774);
  EXPECT_NE(result.message().find("db[1"), std::string::npos);
  EXPECT_EQ(lookups(), 0u);
}

TEST_F(RdsContentRules, TagRuleLooksUpPerAllowedRegion) {
  ASSERT_TRUE(expand(R"(<children name="env" tagValue="prod" entityType="34"/>)", {"us-east-1", "eu-west-1"}).IsSuccess());
  EXPECT_EQ(lookups(), 2u);
  EXPECT_TRUE(world_.capture().hasLine("RDS Instances with tag : 'env' and value 'prod' will be discovered."));
}

}  // namespace
