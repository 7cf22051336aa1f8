// Picture numbers are checked before the rasteriser sees them.
#include "engine/sdl/PictureCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tarvex::engine {
namespace {

std::string Svg(const std::string& inside, const std::string& box = "0 0 100 100") {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" viewBox=")" + box +
         R"("><defs><linearGradient id="g1e99" x1="0" y1="0" x2="1" y2="1">)"
         R"(<stop offset="0" stop-color="#1e3900"/></linearGradient></defs>)" +
         inside + "</svg>";
}

TEST(PictureCheck, EveryShippedPicturePasses) {
  int seen = 0;
  for (const auto& entry :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(TARVEX_CONTENT_DIR))) {
    if (entry.path().extension() != ".svg") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(PictureCheck::Problem(text.str()), std::nullopt) << entry.path();
    ++seen;
  }
  EXPECT_GT(seen, 50);
}

TEST(PictureCheck, OverflowingOrVanishingNumbersAreRefused) {
  struct Case {
    std::string svg;
    std::string field;
  };
  const Case cases[] = {
      {Svg(R"(<linearGradient id="h" x1="1e39" x2="1"/>)"), "x1"},
      {Svg(R"(<path d="M0 0L1e400 5z"/>)"), "d"},
      {Svg(R"svg(<rect x="-3e7" width="10" height="10" fill="url(#g1e99)"/>)svg"), "x"},
      {Svg("", "0 0 1e-30 1e-30"), "viewBox"},
      {Svg("", "0 0 100 0"), "viewBox"},
      // The rasteriser ends a comment, and a tag, at the first `>`, so the paths after one are
      // drawn and checked, even behind a value that only names.
      {Svg(R"(<!-- a > <path d="M0 0L1e400 5z"/> -->)"), "d"},
      {Svg(R"(<rect id='><path d="M0 0L1e400 5z"/>'/>)"), "d"},
      // The rasteriser gives a value to the name before it when no `=` follows that name.
      {Svg(R"(<rect x id="-3e7" width="10" height="10"/>)"), "id"},
      {Svg(R"(<path d class="M0 0L1e400 5z"/>)"), "class"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svg);
    auto problem = PictureCheck::Problem(c.svg);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->rfind(c.field + ":", 0), 0u) << *problem;
  }
  EXPECT_EQ(PictureCheck::Problem(Svg(R"(<path d="M10-5.5e2L3.25.5z" fill="#1e3900"/>)")),
            std::nullopt);
}

}  // namespace
}  // namespace tarvex::engine
