/*
 * Checks how locale text is split into country and language, which environment variable supplies
 * it, and the build, screen and URL functions. The parsing test passes text straight in, while the
 * fixture's tests go through the process environment and therefore clear the locale variables
 * first and restore them afterwards.
 */
#include "engine/base/Device.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "support/FreshGame.h"

namespace tarvex::engine {
namespace {

TEST(DeviceTest, LocaleParsing) {
  struct Case {
    const char* locale;
    const char* country;
    const char* language;
    const char* name;
  };
  // Encoding and modifier are cut off, either separator works and the country is upper-cased.
  // Chinese is told apart by country or script, with plain "zh" left general. An unlisted language
  // such as tlh keeps its code but is named Unknown.
  const Case cases[] = {
      {"fr_FR.UTF-8", "FR", "fr", "French"},
      {"en_US", "US", "en", "English"},
      {"de_AT.ISO-8859-1@euro", "AT", "de", "German"},
      {"pt-br", "BR", "pt", "Portuguese"},
      {"zh_CN.UTF-8", "CN", "zh", "ChineseSimplified"},
      {"zh_TW.UTF-8", "TW", "zh", "ChineseTraditional"},
      {"zh-Hant-HK", "HK", "zh", "ChineseTraditional"},
      {"zh", "", "zh", "Chinese"},
      {"hi_IN", "IN", "hi", "Hindi"},
      {"nb_NO.UTF-8", "NO", "nb", "Norwegian"},
      {"th", "", "th", "Thai"},
      {"tlh_XX", "XX", "tlh", "Unknown"},
      {"C", "", "", "Unknown"},
      {"C.UTF-8", "", "", "Unknown"},
      {"POSIX", "", "", "Unknown"},
      {"", "", "", "Unknown"},
      {"1234", "", "", "Unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Device::CountryFromLocale(c.locale), c.country) << c.locale;
    EXPECT_EQ(Device::LanguageFromLocale(c.locale), c.language) << c.locale;
    EXPECT_EQ(Device::LanguageNameFromLocale(c.locale), c.name) << c.locale;
  }
}

class DeviceEnvTest : public ::testing::Test {
 protected:
  tarvex::testing::FreshGame game_;
  void SetUp() override {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* v = std::getenv(name);
      saved_.emplace_back(name, v ? std::optional<std::string>(v) : std::nullopt);
      // Cleared so that the locale of the machine running the tests cannot decide the result.
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DeviceEnvTest, LocaleComesFromTheFirstSetVariable) {
  EXPECT_EQ(Device::Country(), "");
  setenv("LANG", "ja_JP.UTF-8", 1);
  EXPECT_EQ(Device::Country(), "JP");
  // LANG is still ja_JP here, so getting Korean shows that LC_MESSAGES outranks it.
  setenv("LC_MESSAGES", "ko_KR.UTF-8", 1);
  EXPECT_EQ(Device::LanguageName(), "Korean");
  setenv("LC_ALL", "", 1);  // empty counts as unset
  EXPECT_EQ(Device::Language(), "ko");
  // Once it has a value, LC_ALL outranks both others.
  setenv("LC_ALL", "es_MX", 1);
  EXPECT_EQ(Device::Country(), "MX");
  EXPECT_EQ(Device::LanguageName(), "Spanish");
}

TEST_F(DeviceEnvTest, BuildFactsAndScreen) {
  EXPECT_EQ(Device::VersionCode(), TARVEX_VERSION_CODE);
  EXPECT_GT(Device::VersionCode(), 0);
  EXPECT_EQ(Device::PackageName(), "com.tarvex.ball");
  Device::SetScreenSize(720, 1280);
  EXPECT_EQ(Device::ScreenWidth(), 720);
  EXPECT_EQ(Device::ScreenHeight(), 1280);
}

TEST_F(DeviceEnvTest, HeadlessOpenUrlRecordsWithoutOpening) {
  Log::SetQuiet(true);
  // Has to come before the first OpenUrl, so that the URLs are recorded and not opened.
  Device::SetHeadless(true);
  // Full of characters that a shell would interpret; the recorded text must still match it
  // exactly.
  const std::string tricky = "https://example.com/a?b=1&c=$(touch /tmp/x); echo hi";
  EXPECT_TRUE(Device::OpenUrl(tricky));
  EXPECT_TRUE(Device::OpenUrl("market://details?id=com.tarvex.ball"));
  // An empty URL is refused and leaves no record, so the list below has just two entries.
  EXPECT_FALSE(Device::OpenUrl(""));
  EXPECT_EQ(Device::OpenedUrls(),
            (std::vector<std::string>{tricky, "market://details?id=com.tarvex.ball"}));
}

}  // namespace
}  // namespace tarvex::engine
