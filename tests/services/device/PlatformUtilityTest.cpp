/*
 * Pins down what PlatformUtility and SystemLanguageExtension answer, including which answers are
 * asked of the device once and then remembered. Most tests install a fake device: its fields are
 * the answers, and its counters show how often a query really ran. The usual sequence is to set
 * the fields, zero the counter, install the queries again and call the same getter twice. The
 * desktop test leaves the fake out and steers the answers through LC_ALL.
 */
#include "services/device/PlatformUtility.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "services/device/SystemLanguageExtension.h"
#include "support/FreshGame.h"

namespace tarvex {
namespace {

// A device whose answers are fixed by the test and whose queries are counted.
struct FakeDevice {
  // The fields are read when a query runs, not when it is installed, so changing one later alters
  // the next answer without another Install().
  std::string country;
  SystemLanguageEx engineLanguage = SystemLanguageEx::Unknown;
  std::optional<std::string> displayLanguage;
  int versionCode = 27;
  engine::Vec2 screen{1080, 1920};
  int countryCalls = 0, languageCalls = 0, versionCalls = 0, screenCalls = 0;

  // The lambdas capture this, so the device has to stay in place while its queries can still be
  // called. Tests also call it again between cases, because they rely on SetQueries dropping the
  // answers remembered so far.
  void Install() {
    PlatformUtility::Queries q;
    q.countryIso = [this] {
      ++countryCalls;
      return country;
    };
    q.engineLanguage = [this] {
      ++languageCalls;
      return engineLanguage;
    };
    q.displayLanguage = [this] { return displayLanguage; };
    q.versionCode = [this] {
      ++versionCalls;
      return versionCode;
    };
    q.screenSize = [this] {
      ++screenCalls;
      return screen;
    };
    PlatformUtility::SetQueries(std::move(q));
  }
};

class PlatformUtilityTest : public ::testing::Test {
 protected:
  void SetUp() override { device.Install(); }
  // Built together with the fixture and thus before SetUp(), so a fresh game context is already
  // current when the queries are installed.
  testing::FreshGame game_;
  FakeDevice device;
};

TEST_F(PlatformUtilityTest, CountryIsUpperCasedOrUnknownAndAskedOnce) {
  struct Case {
    const char* network;
    const char* expected;
  };
  for (const Case& c : {Case{"fr", "FR"}, Case{"FR", "FR"}, Case{"", "UNKNOWN"}}) {
    SCOPED_TRACE(c.network);
    device.country = c.network;
    // Zeroed for each case, so the expected 1 counts only the two calls below; a total carried
    // over from earlier cases would fail.
    device.countryCalls = 0;
    device.Install();
    EXPECT_EQ(PlatformUtility::CountryCode(), c.expected);
    EXPECT_EQ(PlatformUtility::CountryCode(), c.expected);
    EXPECT_EQ(device.countryCalls, 1);
  }
}

TEST_F(PlatformUtilityTest, LanguageFromTheEngineOrTheLocaleName) {
  struct Case {
    SystemLanguageEx engine;
    std::optional<std::string> display;
    SystemLanguageEx expected;
  };
  // The engine's answer wins when it has one: German stays German although the display name says
  // French. The name is consulted only after Unknown.
  const Case cases[] = {
      {SystemLanguageEx::German, "French", SystemLanguageEx::German},
      {SystemLanguageEx::Unknown, "French", SystemLanguageEx::French},
      {SystemLanguageEx::Unknown, "Hindi", SystemLanguageEx::Hindi},
      {SystemLanguageEx::Unknown, "french", SystemLanguageEx::Unknown},  // names are exact
      {SystemLanguageEx::Unknown, "Klingon", SystemLanguageEx::Unknown},
      {SystemLanguageEx::Unknown, std::nullopt, SystemLanguageEx::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.display.value_or("<none>"));
    device.engineLanguage = c.engine;
    device.displayLanguage = c.display;
    device.languageCalls = 0;
    device.Install();
    EXPECT_EQ(PlatformUtility::SystemLanguage(), c.expected);
    // The result is dropped on purpose; the call only shows that the counter stays at 1. This
    // covers the cases ending in Unknown too, so a failed lookup must be remembered like a
    // successful one.
    PlatformUtility::SystemLanguage();
    EXPECT_EQ(device.languageCalls, 1);
  }
}

TEST(SystemLanguageExtensionTest, ParseAndNameAgreeWithTheNumbering) {
  SystemLanguageEx lang;
  EXPECT_TRUE(SystemLanguageExtension::TryParse("Hindi", lang));
  EXPECT_EQ(static_cast<int>(lang), -1);
  EXPECT_TRUE(SystemLanguageExtension::TryParse("English", lang));
  EXPECT_EQ(static_cast<int>(lang), 10);
  EXPECT_TRUE(SystemLanguageExtension::TryParse("Thai", lang));
  EXPECT_EQ(static_cast<int>(lang), 36);
  EXPECT_TRUE(SystemLanguageExtension::TryParse("ChineseTraditional", lang));
  EXPECT_EQ(static_cast<int>(lang), 41);
  EXPECT_FALSE(SystemLanguageExtension::TryParse(std::nullopt, lang));
  // A failed parse still writes its output: lang held 41 from the line before and now holds 42.
  EXPECT_EQ(static_cast<int>(lang), 42);
  // The round trip also proves that the names are distinct, since two numbers sharing one name
  // could not both parse back to themselves.
  for (int v = -1; v <= 42; ++v) {
    auto language = static_cast<SystemLanguageEx>(v);
    SystemLanguageEx back;
    ASSERT_TRUE(SystemLanguageExtension::TryParse(
        std::string(SystemLanguageExtension::Name(language)), back));
    EXPECT_EQ(back, language) << v;
  }
  EXPECT_EQ(SystemLanguageExtension::Name(static_cast<SystemLanguageEx>(99)), "Unknown");
}

TEST_F(PlatformUtilityTest, VersionCodeIsQueriedOnce) {
  EXPECT_EQ(PlatformUtility::VersionCode(), 27);
  EXPECT_EQ(PlatformUtility::VersionCode(), 27);
  EXPECT_EQ(device.versionCalls, 1);
}

TEST_F(PlatformUtilityTest, CanvasFollowsTheScreenProportions) {
  struct Case {
    float w, h, canvasW, canvasH;
  };
  // The narrower side of the comparison with 9:16 picks the fixed edge. 1080x2340 has a ratio of
  // 0.46, below 0.5625, so the width is 1080 and the height 1080 * 2340 / 1080 = 2340. 1536x2048
  // has 0.75, so the height is 1920 and the width 1920 * 0.75 = 1440.
  const Case cases[] = {
      {1080, 2340, 1080, 2340},  // taller than 16:9: 1080 wide
      {1536, 2048, 1440, 1920},  // tablet: 1920 high
      {1080, 1920, 1080, 1920},  // exactly 16:9 takes the second branch
      {720, 1280, 1080, 1920},  {1920, 1080, 3413.3333f, 1920},  // landscape
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
    device.screen = {c.w, c.h};
    device.screenCalls = 0;
    device.Install();
    engine::Vec2 canvas = PlatformUtility::CanvasSize();
    EXPECT_NEAR(canvas.x, c.canvasW, 0.01f);
    EXPECT_NEAR(canvas.y, c.canvasH, 0.01f);
    PlatformUtility::CanvasSize();
    EXPECT_EQ(device.screenCalls, 1);
  }
}

TEST_F(PlatformUtilityTest, CanvasIsNotCachedBeforeTheScreenIsKnown) {
  device.screen = {0, 0};
  device.Install();
  engine::Vec2 canvas = PlatformUtility::CanvasSize();
  EXPECT_FLOAT_EQ(canvas.x, 1080);
  EXPECT_FLOAT_EQ(canvas.y, 1920);
  // Install() is left out here, since it would drop a remembered size and hide the very thing
  // tested: 2340 can only appear if the fallback 1080x1920 was not kept.
  device.screen = {1080, 2340};
  EXPECT_NEAR(PlatformUtility::CanvasSize().y, 2340, 0.01f);
}

// Months count from 1; 0 and 13 are the nearest numbers outside the range and give an empty
// string.
TEST_F(PlatformUtilityTest, MonthNames) {
  EXPECT_EQ(PlatformUtility::GetMonthName(2, true), "February");
  EXPECT_EQ(PlatformUtility::GetMonthName(2, false), "Feb");
  EXPECT_EQ(PlatformUtility::GetMonthName(1, true), "January");
  EXPECT_EQ(PlatformUtility::GetMonthName(9, false), "Sep");
  EXPECT_EQ(PlatformUtility::GetMonthName(12, true), "December");
  EXPECT_EQ(PlatformUtility::GetMonthName(0, true), "");
  EXPECT_EQ(PlatformUtility::GetMonthName(13, false), "");
}

// The desktop answers come from the locale.
TEST(PlatformUtilityDesktopTest, CountryAndLanguageFromTheLocale) {
  const char* saved = std::getenv("LC_ALL");
  // Copied before the first setenv, which may invalidate the pointer from getenv. Afterwards the
  // pointer serves only to tell an unset variable from an empty one.
  std::string savedValue = saved ? saved : "";
  struct Case {
    const char* locale;
    const char* country;
    SystemLanguageEx language;
  };
  const Case cases[] = {
      {"fr_FR.UTF-8", "FR", SystemLanguageEx::French},
      {"pt_BR.UTF-8", "BR", SystemLanguageEx::Portuguese},
      {"C", "UNKNOWN", SystemLanguageEx::Unknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    setenv("LC_ALL", c.locale, 1);
    // A new context for each locale, made after LC_ALL is set, so the answers of the previous
    // locale are not reused.
    testing::FreshGame game;
    EXPECT_EQ(PlatformUtility::CountryCode(), c.country);
    EXPECT_EQ(PlatformUtility::SystemLanguage(), c.language);
  }
  EXPECT_EQ(PlatformUtility::VersionCode(), TARVEX_VERSION_CODE);
  if (saved) {
    setenv("LC_ALL", savedValue.c_str(), 1);
  } else {
    unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace tarvex
