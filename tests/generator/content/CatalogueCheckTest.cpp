// Mode features a shipped level must really have, checked on small hand-made levels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generator/content/CatalogueCheck.h"
#include "generator/content/TextLevel.h"

namespace tarvex::LevelGenerate {
namespace {

using testing::Slide;
using testing::TextLevel;
using testing::Turn;
using Mode = Level::LevelMode;

// One hand-made level with the moves that solve it, and the single problem the feature check
// should report.
struct Case {
  const char* name;
  Mode mode;
  // Rows are written from the top down while y counts from the bottom, so the last row is y = 0.
  std::vector<std::string> rows;
  std::vector<AMove> moves;
  const char* problem;  // part of the one problem expected, or empty for none
};

// In the first case the tile runs up and down, and needs its one turn to fit the bottom row. In
// the second it already runs left and right: four quarter turns bring it back to where it was, so
// the slide alone would solve the level and the turns are reported as needless.
TEST(CatalogueCheck, ModeFeatures) {
  const std::vector<Case> cases = {
      {"a turn that is needed",
       Mode::Rotation,
       {".  .    .   .", ".  .    .   .", ".  NUDr .   .", "SR .    NLR GL"},
       {Turn(1, 1), Slide(1, 1, 1, 0)},
       ""},
      {"a turn that could be skipped",
       Mode::Rotation,
       {".  .    .   .", ".  .    .   .", ".  NLRr .   .", "SR .    NLR GL"},
       {Turn(1, 1), Turn(1, 1), Turn(1, 1), Turn(1, 1), Slide(1, 1, 1, 0)},
       "without turning"},
      {"no turn at all",
       Mode::Rotation,
       {".  .    .   .", ".  .    .   .", ".  NLRr .   .", "SR .    NLR GL"},
       {Slide(1, 1, 1, 0)},
       "turns no tile"},
      {"three stars on the track",
       Mode::Star,
       {".    .    .    .", ".    .    NLR* .", "NDR* NLR* .    GL", "SU   .    .    ."},
       {Slide(2, 2, 2, 1)},
       ""},
      {"a star off the track",
       Mode::Star,
       {"NLR* .    .    .", ".    .    NLR  .", "NDR* NLR* .    GL", "SU   .    .    ."},
       {Slide(2, 2, 2, 1)},
       "three stars"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CatalogueEntry entry;
    entry.mode = c.mode;
    // Must match the four rows and columns of the boards above.
    entry.size = 4;
    Level level = TextLevel(c.rows, c.mode);
    const std::vector<AMove>& moves = c.moves;
    const SolutionReplay::Result replay = SolutionReplay::Play(level, moves);
    // The feature check works from the replay, so a case whose moves do not solve its level stops
    // here, before its result can mislead.
    ASSERT_EQ(replay.error, "");
    const std::vector<std::string> problems = CatalogueCheck::Features(entry, level, replay);
    if (std::string(c.problem).empty()) {
      EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    } else {
      // Exactly one problem is wanted, so a level that trips a second rule fails too. As an ASSERT
      // it also guards the index below.
      ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
      EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
  }
}

}  // namespace
}  // namespace tarvex::LevelGenerate
