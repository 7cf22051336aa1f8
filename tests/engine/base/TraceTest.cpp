/*
 * Checks when a trace span becomes a log line: the threshold is in milliseconds, a negative one
 * turns tracing off and zero lets every span through. A span is reported as its scope closes, so
 * each one sits in its own braces before the lines are checked. The fixture's listener gathers
 * those lines.
 */
#include "engine/base/Trace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "support/FreshGame.h"

namespace tarvex::engine {
namespace {

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetQuiet(true);
    previous_ =
        Log::SetListener([this](LogLevel, const std::string& line) { lines_.push_back(line); });
  }
  // The listener captures the fixture, so the earlier one is put back before the fixture goes.
  void TearDown() override { Log::SetListener(previous_); }
  tarvex::testing::FreshGame game_;
  std::vector<std::string> lines_;
  Log::Listener previous_;
};

TEST_F(TraceTest, SpansAreLoggedOnlyWhenTracingAndLongEnough) {
  Trace::SetThreshold(-1);
  { Trace::Span span("off"); }
  EXPECT_TRUE(lines_.empty());

  Trace::SetThreshold(0);
  { Trace::Span span("frame", 12); }
  { Trace::Span span(std::string("picture a.svg#64")); }
  ASSERT_EQ(lines_.size(), 2u);
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  EXPECT_EQ(lines_[0].rfind("trace: frame 12 ", 0), 0u) << lines_[0];
  EXPECT_EQ(lines_[1].rfind("trace: picture a.svg#64 ", 0), 0u) << lines_[1];
  EXPECT_NE(lines_[1].find(" ms"), std::string::npos);

  Trace::SetThreshold(60'000);  // a minute: nothing here takes that long
  { Trace::Span span("short"); }
  EXPECT_EQ(lines_.size(), 2u);
}

}  // namespace
}  // namespace tarvex::engine
