/*
 * Checks the analytics log file, which takes one JSON object per line, and the parser of the
 * analytics settings. Each test works in a temporary folder of its own, and a log listener
 * collects every line above Info level, so tests can count warnings as well as results.
 */
#include "services/analytics/EventLogFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "services/analytics/AnalyticsSettings.h"

namespace tarvex {
namespace {

using Corvane::Manage::AnalyticsSettings;
using Corvane::Manage::EventLogFile;

class EventLogFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, which is why the string is mutable and is
    // read back afterwards as the folder's name.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-log-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    engine::Log::SetQuiet(true);
    // The listener captures this fixture, so TearDown has to put the previous one back before the
    // fixture is gone.
    previous_ = engine::Log::SetListener([this](engine::LogLevel level, const std::string& line) {
      if (level != engine::LogLevel::Info) warnings_.push_back(line);
    });
  }
  void TearDown() override {
    engine::Log::SetListener(previous_);
    std::error_code ec;
    // With an error code the removal does not throw, so a failed clean-up cannot fail the test.
    std::filesystem::remove_all(dir_, ec);
  }

  std::filesystem::path dir_;
  std::vector<std::string> warnings_;
  engine::Log::Listener previous_;
};

TEST_F(EventLogFileTest, EachEventIsOneJsonLineWithNameParametersAndTime) {
  EventLogFile file(dir_ / "analytics.jsonl");
  ASSERT_TRUE(file.Append("analytics", "FullAdsByLevel", {{"group1", "7"}}));
  ASSERT_TRUE(file.Append("attribution", "k3vbpa", {}));
  std::ifstream in(dir_ / "analytics.jsonl");
  std::vector<nlohmann::json> lines;
  // parse throws on an incomplete object, so an event spread over two lines would fail here.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["event"], "FullAdsByLevel");
  EXPECT_EQ(lines[0]["service"], "analytics");
  EXPECT_EQ(lines[0]["parameters"]["group1"], "7");
  EXPECT_TRUE(lines[0]["time"].is_string());
  EXPECT_EQ(lines[1]["service"], "attribution");
  EXPECT_TRUE(lines[1]["parameters"].empty());
}

TEST_F(EventLogFileTest, AFullDiskOrAMissingFolderCostsTheRecordOnlyAndIsLoggedOnce) {
  std::ofstream(dir_ / "plain") << "a file where a folder should be";
  // /dev/full opens normally but refuses every write for lack of space; the second path runs
  // through a plain file, so its folder cannot be created.
  const std::filesystem::path targets[] = {"/dev/full", dir_ / "plain" / "analytics.jsonl"};
  for (const auto& target : targets) {
    SCOPED_TRACE(target.string());
    warnings_.clear();
    EventLogFile file(target);
    EXPECT_FALSE(file.Append("analytics", "PageGame", {}));
    EXPECT_FALSE(file.Append("analytics", "PageGame", {}));
    // Two failed appends give one warning. Every target has its own EventLogFile, so the count
    // starts afresh.
    EXPECT_EQ(warnings_.size(), 1u);
  }
}

TEST_F(EventLogFileTest, TokensOfTheWrongFormAreLeftOutWithALogLine) {
  AnalyticsSettings ok = AnalyticsSettings::Parse(
      R"({"analytics":{"attributionToken":"t4wdnv8lcye6",
          "milestoneTokens":{"levelcomplete15":"k3vbpa","levelcomplete30":"M8QTWE"}}})");
  EXPECT_EQ(ok.attributionToken, "t4wdnv8lcye6");
  // The upper-case token is dropped with one warning, while the valid tokens beside it are kept.
  EXPECT_EQ(ok.milestoneTokens,
            (std::map<std::string, std::string>{{"levelcomplete15", "k3vbpa"}}));
  EXPECT_EQ(warnings_.size(), 1u);
  for (const char* bad :
       {R"({"analytics":{"attributionToken":"short"}})", R"({"analytics":7})", "{}", "not json"}) {
    SCOPED_TRACE(bad);
    warnings_.clear();
    AnalyticsSettings s = AnalyticsSettings::Parse(bad);
    EXPECT_TRUE(s.attributionToken.empty());
    EXPECT_TRUE(s.milestoneTokens.empty());
    EXPECT_FALSE(warnings_.empty());
  }
}

}  // namespace
}  // namespace tarvex
