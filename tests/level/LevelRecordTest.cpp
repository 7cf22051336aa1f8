/*
 * Pins down how level records are copied, written as JSON and read back. A Level goes to LevelData
 * and back through two copy functions, and both types share one text form, which is compared as
 * exact strings because stored files depend on it. Reading is checked in two stages: Deserialize
 * refuses text that does not fit the fields, then LevelCheck refuses values that do not fit a
 * board. The last tests cover the small types inside those records: points, cells, sides and
 * arrays of arrays.
 */
#include <limits>
#include <map>
#include <string>
#include <unordered_map>

#include <gtest/gtest.h>

#include "core/level/BoardDefs.h"
#include "core/level/CellPos.h"
#include "core/level/DataSerialize.h"
#include "core/level/Level.h"
#include "core/level/LevelCheck.h"
#include "core/level/LevelData.h"
#include "core/level/Point2.h"
#include "core/level/TileDefs.h"
#include "core/level/Vector3Array.h"

namespace tarvex {
namespace {

using Mode = Level::LevelMode;
using Type = TileDefs::Type;
using Path = TileDefs::Path;

// Gives most fields a telling value so that a copy or a round trip that drops one is noticed. The
// four tiles match size 2, stored from the bottom row up, and the moves hold one tile move and one
// ball step. Tests that change the size or add tiles leave that match behind, which is fine for
// writing but not for LevelCheck.
Level SampleLevel(Mode mode, bool moveBall) {
  Level level;
  level.mode = mode;
  level.size = 2;
  level.targetMove = 3;
  level.moveBall = moveBall;
  level.maps = std::vector<TileP>{
      {Type::Start, std::vector<Path>{Path::Right}, false, false},
      {Type::Normal, std::vector<Path>{Path::Left, Path::Up}, true, true},
      {Type::None, std::vector<Path>{}, false, false},
      {Type::Goal, std::vector<Path>{Path::Down}, false, false},
  };
  level.hintPath = std::vector<CellPos>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
  level.moves = std::vector<AMove>{{false, {1, 0, 0}, {0, 1, 0}}, {true, {}, {}}};
  level.pathType = Level::PathType::BFS;
  return level;
}

TEST(LevelCopyTest, MovingLevelsAlwaysRollTheBall) {
  struct Case {
    Mode mode;
    bool moveBall;
    bool expected;
  } cases[] = {{Mode::Moving, false, true},
               {Mode::Moving, true, true},
               {Mode::Classic, false, false},
               {Mode::Classic, true, true},
               {Mode::Star, false, false}};
  // Each direction of the copy applies the rule by itself, so a Moving level stored with the flag
  // off still comes out rolling. In other modes the flag passes through unchanged.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Level source = SampleLevel(c.mode, c.moveBall);
    LevelData data = LevelData::FromLevel(source);
    EXPECT_EQ(data.moveBall, c.expected);
    LevelData plain = LevelData::FromLevel(source);
    // FromLevel has already corrected the flag, so the raw value is put back before ToLevel runs.
    // For Moving with false, the data says true, is forced to false here, and must come out true
    // again; without this line ToLevel could simply copy and still pass.
    plain.moveBall = c.moveBall;
    Level back;
    LevelData::ToLevel(plain, back);
    EXPECT_EQ(back.moveBall, c.expected);
  }
}

TEST(LevelCopyTest, CopiesAreDeepAndOverwriteEveryField) {
  Level source = SampleLevel(Mode::Star, false);
  // The edits reach into each array, and for the tile into the path list nested inside it, so a
  // copy that shared storage at either depth would show in the source.
  LevelData copy = LevelData::FromLevel(source);
  (*copy.maps)[1].paths->push_back(Path::Right);
  (*copy.moves)[0].toPosition = {5, 5, 0};
  (*copy.hintPath)[0] = {9, 9, 0};
  EXPECT_EQ((*source.maps)[1].paths->size(), 2u);
  EXPECT_EQ((*source.moves)[0].toPosition, CellPos(0, 1, 0));
  EXPECT_EQ((*source.hintPath)[0], CellPos(0, 0, 0));

  // The target starts full and the data is bare. Absent arrays have to clear the old ones:
  // skipping them would leave the previous level's tiles and moves mixed into the new one.
  Level instance = SampleLevel(Mode::Classic, true);
  LevelData bare;  // absent arrays, size 4
  Level& result = LevelData::ToLevel(bare, instance);
  // The result is the very object passed in, so callers may use either name for it.
  EXPECT_EQ(&result, &instance);
  EXPECT_EQ(instance, Level{});
}

// Absent and empty are different states, written as null and [], so a copy that turned one into
// the other would change the stored text.
TEST(LevelCopyTest, AbsentArraysStayAbsentAndEmptyStayEmpty) {
  Level absent;
  LevelData data = LevelData::FromLevel(absent);
  EXPECT_FALSE(data.maps.has_value());
  EXPECT_FALSE(data.hintPath.has_value());
  EXPECT_FALSE(data.moves.has_value());

  Level empty;
  empty.hintPath = std::vector<CellPos>{};
  // A default tile has no path list at all, unlike one with an empty list, and that difference has
  // to survive inside the array too.
  empty.maps = std::vector<TileP>{TileP{}};
  Level back;
  LevelData::ToLevel(LevelData::FromLevel(empty), back);
  ASSERT_TRUE(back.hintPath.has_value());
  EXPECT_TRUE(back.hintPath->empty());
  EXPECT_FALSE((*back.maps)[0].paths.has_value());
  EXPECT_FALSE(back.moves.has_value());
}

TEST(LevelJsonTest, WritesTheCompactFormInDeclarationOrder) {
  Level level;
  level.mode = Mode::Moving;
  level.size = 1;
  level.maps =
      std::vector<TileP>{{Type::Normal, std::vector<Path>{Path::Up, Path::Left}, true, false}};
  level.moves = std::vector<AMove>{{false, {1, 0, 0}, {1, 0, 0}}};
  // The comparison covers member order and number style as well as values: enumerations appear as
  // numbers (Moving 3, Up 0, Left 2), coordinates keep their ".0", and the absent hint path is
  // written as null instead of being left out.
  EXPECT_EQ(
      DataSerialize::Serialize(level, false),
      R"({"mode":3,"size":1,"targetMove":0,"moveBall":false,)"
      R"("maps":[{"type":3,"paths":[0,2],"hasStar":true,"canRotate":false}],)"
      R"("hintPath":null,"moves":[{"moveBall":false,"fromPosition":{"x":1.0,"y":0.0,"z":0.0},)"
      R"("toPosition":{"x":1.0,"y":0.0,"z":0.0}}],"pathType":0})");
  // Naming enumerations changes only how they are written; order and spacing stay the same.
  EXPECT_TRUE(DataSerialize::Serialize(level, true).starts_with(R"({"mode":"Moving","size":1,)"));
}

// Goes through a Json tree, as records were written before they were written straight to text.
template <typename T>
struct ThroughTree {
  // Held by value, so the wrapper stays valid when it is built from a temporary inside a call.
  T value;
};
// The JSON library finds this by argument-dependent lookup, so it has to stay in the same
// namespace as ThroughTree. The assignment builds a full tree with the conversion of T, and
// Serialize then dumps that tree, which gives the reference text.
template <typename T>
void to_json(DataSerialize::Json& j, const ThroughTree<T>& wrapped) {
  j = wrapped.value;
}

// The text written straight from a record is byte for byte the text its Json tree dumps, in both
// enumeration modes: levels and saves written before stay the same files.
TEST(LevelJsonTest, DirectTextIsTheJsonTreesText) {
  const float inf = std::numeric_limits<float>::infinity();
  Level edges = SampleLevel(Mode::Moving, true);
  edges.size = std::numeric_limits<int>::max();
  edges.targetMove = std::numeric_limits<int>::min();
  edges.maps->push_back({Type::Fixed, std::nullopt, true, true});
  // Neither 77 nor 9 belongs to an enumerator, so with names switched on both writers must agree
  // on what to put where no name exists.
  edges.maps->push_back({static_cast<Type>(77), std::vector<Path>{static_cast<Path>(9)}, 0, 1});
  // Each value tests a separate habit of number printing: 0.1f is not exact, -0.0f keeps its sign,
  // and 16777217 does not fit a float and becomes 16777216. Infinities and NaN have no JSON form;
  // the tree dumps them as null, and the direct writer must do the same.
  edges.hintPath = std::vector<CellPos>{{0.1f, -0.0f, 1e-8f},
                                        {3.4e38f, -1.5f, 16777217.0f},
                                        {inf, -inf, std::numeric_limits<float>::quiet_NaN()},
                                        {std::numeric_limits<float>::denorm_min(), 1e7f, 123.456f}};
  edges.moves->push_back({false, {-2.25f, 1e-3f, 0.3f}, {5.0f, 1e21f, 1e-7f}});
  edges.pathType = static_cast<Level::PathType>(-4);
  // This one has its arrays absent and the next has them present but empty, so null and [] are
  // both compared.
  Level bare;
  bare.maps.reset();
  Level empty = bare;
  empty.maps = std::vector<TileP>{};
  empty.hintPath = std::vector<CellPos>{};
  empty.moves = std::vector<AMove>{};
  const std::vector<Level> levels = {SampleLevel(Mode::Classic, false),
                                     SampleLevel(Mode::Rotation, false), edges, bare, empty};
  // Each record is written both as Level and as LevelData, because each type has its own path to
  // text and either could drift from the tree.
  for (bool names : {false, true}) {
    for (const Level& level : levels) {
      EXPECT_EQ(DataSerialize::Serialize(level, names),
                DataSerialize::Serialize(ThroughTree<Level>{level}, names));
      const LevelData data = LevelData::FromLevel(level);
      EXPECT_EQ(DataSerialize::Serialize(data, names),
                DataSerialize::Serialize(ThroughTree<LevelData>{data}, names));
    }
    // Lists of values that are not records: the strings need escapes, one is not UTF-8.
    const std::vector<std::string> texts = {"", "quote \" back \\ slash", "\n\t\x01\x1f",
                                            "caf\xc3\xa9 \xe2\x82\xac", "bad \xff end"};
    EXPECT_EQ(DataSerialize::Serialize(texts, names),
              DataSerialize::Serialize(ThroughTree<std::vector<std::string>>{texts}, names));
    // Doubles need more digits than floats: 1.0 / 3 shows whether the shortest exact form is used,
    // and -5e-324 is the smallest step below zero.
    const std::vector<double> numbers = {0.0, -0.0, 0.1, 1.0 / 3, 1e300, -5e-324, 2.5e15};
    EXPECT_EQ(DataSerialize::Serialize(numbers, names),
              DataSerialize::Serialize(ThroughTree<std::vector<double>>{numbers}, names));
    // The two limits would be damaged by a detour through double, which holds whole numbers
    // exactly only up to 2^53.
    const std::vector<std::int64_t> integers = {0, -1, std::numeric_limits<std::int64_t>::min(),
                                                std::numeric_limits<std::int64_t>::max()};
    EXPECT_EQ(DataSerialize::Serialize(integers, names),
              DataSerialize::Serialize(ThroughTree<std::vector<std::int64_t>>{integers}, names));
  }
}

TEST(LevelJsonTest, RoundTripsInBothEnumModes) {
  Level level = SampleLevel(Mode::Rotation, false);
  std::string text = DataSerialize::Serialize(level, false);
  // Text with numbers can be read in either mode, so files written without names stay readable
  // when names are switched on. The reverse does not hold, as the check on the named text below
  // shows.
  EXPECT_EQ(DataSerialize::Deserialize<Level>(text, false), level);
  EXPECT_EQ(DataSerialize::Deserialize<Level>(text, true), level);
  std::string named = DataSerialize::Serialize(level, true);
  EXPECT_NE(named.find(R"("mode":"Rotation")"), std::string::npos);
  EXPECT_NE(named.find(R"("pathType":"BFS")"), std::string::npos);
  EXPECT_EQ(DataSerialize::Deserialize<Level>(named, true), level);
  // The plain copy has the same text form.
  LevelData data = LevelData::FromLevel(level);
  EXPECT_EQ(DataSerialize::Serialize(data, false), text);
  EXPECT_EQ(DataSerialize::Deserialize<LevelData>(text), data);
  // Names are a stringEnum feature only.
  EXPECT_THROW(DataSerialize::Deserialize<Level>(named, false), nlohmann::json::exception);
  // The mode is restored after a failed conversion.
  EXPECT_FALSE(DataSerialize::StringEnums());
}

TEST(LevelJsonTest, ReadingIsLenientAboutMembers) {
  struct Case {
    const char* text;
    Level expected;
  };
  // Starting from a default Level states the rule under test: a member that is missing from the
  // text leaves its field as it was constructed.
  Level defaults;
  Level sized;
  sized.size = 6;
  sized.hintPath = std::vector<CellPos>{{2, 3, 0}};
  // A null size counts as missing and leaves the default of 4; it is neither an error nor a zero.
  Level nullArrays;
  nullArrays.size = 4;
  const Case cases[] = {
      {"{}", defaults},
      {R"({"size":6,"extra":[1,2],"hintPath":[{"x":2,"y":3,"z":0,"w":7}]})", sized},
      {R"({"hintPath":null,"moves":null,"size":null})", nullArrays},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(DataSerialize::Deserialize<Level>(c.text), c.expected);
  }
  // A vector missing members keeps zeros.
  auto partial = DataSerialize::Deserialize<CellPos>(R"({"y":2})");
  EXPECT_EQ(partial, CellPos(0, 2, 0));
}

TEST(LevelJsonTest, EveryNumberItsFieldCanHoldIsRead) {
  // Negative values are stored on purpose (-1 is an unplayed day's score): the range check
  // must not mistake them for huge ones.
  const std::pair<const char*, int> cases[] = {
      {R"({"targetMove":-1})", -1},
      {R"({"targetMove":2147483647})", 2147483647},
      {R"({"targetMove":-2147483648})", -2147483648},
      {R"({"targetMove":2147483647.9})", 2147483647},
      {R"({"targetMove":-3.9})", -3},
  };
  // Fractions are cut toward zero before the range is judged, so 2147483647.9 is read as the
  // largest int, though as a double it lies above it, and -3.9 becomes -3.
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(DataSerialize::Deserialize<Level>(text).targetMove, expected);
  }
  // The range belongs to the field's type: -1e30 is far outside an int but fits a float.
  EXPECT_EQ(DataSerialize::Deserialize<CellPos>(R"({"x":-1e30})").x, -1e30f);
}

TEST(LevelJsonTest, MalformedTextThrows) {
  // The first two are not JSON, while the rest parse but have the wrong shape, such as an array in
  // place of a record. Callers can catch both kinds through the library's base exception.
  for (const char* text : {"", "{", "[1,2]", R"({"size":"big"})", R"({"maps":[{"type":"x"}]})"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(DataSerialize::Deserialize<Level>(text), nlohmann::json::exception);
  }
}

// Numbers that are not members, and counts no board can hold, are refused naming the field.
TEST(LevelJsonTest, HostileRecordsAreRefusedNamingTheField) {
  struct Case {
    std::string text;
    std::string field;
  };
  // 16000 well-formed cells on a board of 16: each one reads without trouble, so it is the count
  // that LevelCheck must refuse. The comma is left out before the first cell to keep the text
  // valid.
  const std::string hint = [] {
    std::string cells;
    for (int i = 0; i < 16000; ++i) cells += std::string(i ? "," : "") + R"({"x":0,"y":0})";
    return R"({"size":4,"hintPath":[)" + cells + "]}";
  }();
  // Fields given as "at ..." are refused while reading, the others by LevelCheck afterwards. The
  // size 4294967300 is 2^32 + 4: cut to 32 bits it would become 4, a perfectly good size, so the
  // range has to be tested before narrowing. Likewise 2147483648.5 is cut to one more than an int
  // can hold.
  const Case cases[] = {
      {R"({"mode":9})", "at mode: "},
      {R"({"mode":-1})", "at mode: "},
      {R"({"maps":[{"type":0,"paths":[7]}]})", "at maps.paths: "},
      {R"({"maps":[{"type":12}]})", "at maps.type: "},
      {R"({"size":"big"})", "at size: "},
      {R"({"targetMove":-2147483648})", "targetMove: "},
      // Found by the level fuzzer: numbers their field cannot hold, floats and integers alike.
      {R"({"mode":3,"size":4,"targetMove":2.44e91})", "at targetMove: number out of range"},
      {R"({"size":4294967300})", "at size: number out of range"},
      {R"({"size":-1e300})", "at size: number out of range"},
      {R"({"size":2147483648.5})", "at size: number out of range"},
      {R"({"size":2,"hintPath":[{"x":1e300,"y":0}]})", "at hintPath.x: number out of range"},
      {R"({"size":99})", "size: "},
      {R"({"size":2,"maps":[{"type":0}]})", "maps: "},
      {hint, "hintPath: "},
      {R"({"size":2,"hintPath":[{"x":5,"y":0}]})", "hintPath: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 60));
    std::string problem;
    // Both stages end in the same string. A record that passes both leaves it empty, and the
    // search for the field name then fails.
    try {
      auto level = DataSerialize::Deserialize<Level>(c.text);
      problem = LevelCheck::Problem(level).value_or("");
    } catch (const nlohmann::json::exception& e) {
      problem = e.what();
    }
    EXPECT_NE(problem.find(c.field), std::string::npos) << problem;
  }
  // The counterpart to the refusals: mode 5 is a member, and a record without tiles is accepted,
  // whereas one tile on a board of size 2 is not.
  EXPECT_EQ(LevelCheck::Problem(DataSerialize::Deserialize<Level>(R"({"mode":5,"size":2})")),
            std::nullopt);
}

TEST(Point2Test, TextForm) {
  EXPECT_EQ(Point2::ToString({3, 1}), "3,1");
  EXPECT_EQ(Point2::ToString({-1, -20}), "-1,-20");
  EXPECT_EQ(Point2::FromString("-1,2"), (Point2{-1, 2}));
  // Only the first two numbers are read and anything after the second is ignored, so a text with
  // three coordinates still gives a point.
  EXPECT_EQ(Point2::FromString("4,5,6"), (Point2{4, 5}));
  // A missing number, a wrong separator and a fraction are all refused: in "1.5,2" the whole
  // number ends at the dot, where a comma is required.
  for (const char* bad : {"", "3", "3;1", "a,1", "1,", "1.5,2"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(Point2::FromString(bad), std::invalid_argument);
  }
}

TEST(Point2Test, JsonValueAndDictionaryKey) {
  EXPECT_EQ(DataSerialize::Serialize(Point2{3, 1}), R"("3,1")");
  // A point can be a map key because its text form serves as the member name. The entries come out
  // sorted, -1 before 3, whatever order they were listed in.
  std::map<Point2, int> days{{{3, 1}, 7}, {{-1, 2}, 9}};
  std::string text = DataSerialize::Serialize(days);
  EXPECT_EQ(text, R"({"-1,2":9,"3,1":7})");
  EXPECT_EQ((DataSerialize::Deserialize<std::map<Point2, int>>(text)), days);
  // A bad key raises the exception of Point2::FromString and not the JSON library's, so a caller
  // that catches only the latter would miss it.
  EXPECT_THROW((DataSerialize::Deserialize<std::map<Point2, int>>(R"({"31":1})")),
               std::invalid_argument);
}

TEST(JsonTextTest, InvalidUtf8IsReplacedNotFatal) {
  std::map<std::string, std::string> table{{"name", "bad \xFF end"}};
  // The lone byte FF is replaced by EF BF BD, the UTF-8 form of U+FFFD. The library's default is
  // to throw on such text, which would lose the whole save over one bad name.
  EXPECT_EQ(DataSerialize::Serialize(table), "{\"name\":\"bad \xEF\xBF\xBD end\"}");
}

// Enumeration keys are written as names even though names were not asked for, unlike enumeration
// values, which follow the flag.
TEST(JsonMapTest, EnumAndIntKeysAreMemberNames) {
  std::map<Level::LevelMode, std::map<int, int>> table{{Mode::Star, {{65, 130}}},
                                                       {Mode::Classic, {{1, 2}}}};
  std::string text = DataSerialize::Serialize(table);
  EXPECT_EQ(text, R"({"Classic":{"1":2},"Star":{"65":130}})");
  EXPECT_EQ((DataSerialize::Deserialize<std::map<Level::LevelMode, std::map<int, int>>>(text)),
            table);
  // Integer member names are accepted for enumeration keys too.
  auto numeric = DataSerialize::Deserialize<std::map<Level::LevelMode, int>>(R"({"1":5})");
  // The key "1" is the numeric value of Star.
  EXPECT_EQ(numeric.at(Mode::Star), 5);
}

TEST(CellTest, RowMajorFromTheBottom) {
  // The index is y * size + x: (0, 3) on a board of 4 gives 12, and 13 splits back into row 3,
  // column 1.
  EXPECT_EQ(CellPos(2, 0).Index(4), 2);
  EXPECT_EQ(CellPos(0, 3).Index(4), 12);
  EXPECT_EQ(CellPos::FromIndex(13, 4), CellPos(1, 3, 0));
  EXPECT_NE(CellPos(1, 1, 0), CellPos(1, 1, 1));  // z takes part in equality
  // Cells built without z get 0, so the key is found again from three coordinates. Swapping x and
  // y must give another key.
  std::unordered_map<CellPos, int> grid{{{1, 2}, 5}};
  EXPECT_EQ(grid.count(CellPos(1, 2, 0)), 1u);
  EXPECT_EQ(grid.count(CellPos(2, 1, 0)), 0u);
}

TEST(CellTest, SidesOffsetsAndTurns) {
  struct Case {
    Path path;
    CellPos offset;
    Path clockwise;
    Path opposite;
  } cases[] = {{Path::Up, {0, 1}, Path::Right, Path::Down},
               {Path::Right, {1, 0}, Path::Down, Path::Left},
               {Path::Down, {0, -1}, Path::Left, Path::Up},
               {Path::Left, {-1, 0}, Path::Up, Path::Right}};
  // Up is +y, in line with rows counted from the bottom. Offset and PathFromOffset have to undo
  // each other for all four sides, since a step between cells is turned into a side and back.
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.path));
    EXPECT_EQ(TileDefs::Offset(c.path), c.offset);
    EXPECT_EQ(TileDefs::PathFromOffset(c.offset), c.path);
    EXPECT_EQ(TileDefs::TurnClockwise(c.path), c.clockwise);
    EXPECT_EQ(TileDefs::Opposite(c.path), c.opposite);
  }
  // x wins over y, and anything unrecognised is Down.
  EXPECT_EQ(TileDefs::PathFromOffset({1, 1}), Path::Right);
  // Down is also the fallback, so a caller cannot tell a real step down from no step or from a
  // jump: (0, 2) gives Down although it points up.
  EXPECT_EQ(TileDefs::PathFromOffset({0, 0}), Path::Down);
  EXPECT_EQ(TileDefs::PathFromOffset({0, 2}), Path::Down);
}

TEST(Vector3ArrayTest, ArraysOfArrays) {
  // The second element has no array at all and is written as null, so the outer list keeps its
  // length and positions.
  std::vector<Vector3Array> table{{std::vector<CellPos>{{0, 1, 0}}}, {}};
  std::string text = DataSerialize::Serialize(table);
  EXPECT_EQ(text, R"([{"array":[{"x":0.0,"y":1.0,"z":0.0}]},{"array":null}])");
  EXPECT_EQ(DataSerialize::Deserialize<std::vector<Vector3Array>>(text), table);
  EXPECT_EQ(static_cast<int>(BoardDefs::LevelScore::Failure), -1);
}

}  // namespace
}  // namespace tarvex
