// Scripted runs of the game: the player's journey as JSON steps, and the events file that tells
// what the run saw.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PlayEvents.h"
#include "app/PlayScript.h"
#include "core/level/DataSerialize.h"
#include "core/support/BoardFixture.h"
#include "engine/base/DateTime.h"
#include "engine/base/Device.h"
#include "engine/base/PrefsStore.h"
#include "engine/sdl/HeadlessBackend.h"
#include "persistence/CPlayerPrefs.h"
#include "persistence/Config.h"
#include "persistence/ConfigController.h"
#include "rules/ChallengeStrategy.h"
#include "rules/ContrastStrategy.h"
#include "rules/CurrencyController.h"
#include "rules/DailyChallengeStrategy.h"
#include "rules/TimeStrategy.h"
#include "scene/MainController.h"
#include "screens/Dialog.h"
#include "screens/DialogController.h"
#include "screens/GameMaster.h"
#include "screens/Utils.h"
#include "support/FreshGame.h"
#include "support/RunCommand.h"
#include "support/TestApp.h"

namespace tarvex {
namespace {

using testing::CommandResult;
using testing::RunCommand;

using nlohmann::json;

// Kept in the file's key order, so a line compares as written.
std::vector<nlohmann::ordered_json> ReadEvents(const std::filesystem::path& file) {
  // A file that does not exist gives an empty list, because getline fails at once. A line that is
  // not complete JSON makes parse throw, which fails the calling test.
  std::vector<nlohmann::ordered_json> events;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) events.push_back(nlohmann::ordered_json::parse(line));
  return events;
}

// The events of the given kinds, in order, as compact text for readable failures.
std::vector<std::string> Only(const std::vector<nlohmann::ordered_json>& events,
                              std::vector<std::string> kinds) {
  // The outer loop runs over the events, so the result follows the file's order and not the order
  // of `kinds`. dump() without an indent adds no spaces, which is why the tests can compare whole
  // lines with raw string literals.
  std::vector<std::string> out;
  for (const auto& e : events) {
    for (const std::string& k : kinds) {
      if (e["event"] == k) out.push_back(e.dump());
    }
  }
  return out;
}

// The node at `path` in a dumpTree file's picture of the screen; null when absent.
const json* FindInDump(const json& dump, const std::string& path) {
  // The walk goes on after a hit, so if two nodes had the same path the last one visited would be
  // returned. The pointer leads into `dump`, so the caller must keep that object alive while using
  // it; a temporary would leave it dangling.
  const json* found = nullptr;
  std::function<void(const json&)> walk = [&](const json& n) {
    if (n["path"] == path) found = &n;
    if (n.contains("children")) {
      for (const json& c : n["children"]) walk(c);
    }
  };
  for (const json& n : dump["nodes"]) walk(n);
  return found;
}

// The first-visit level solved with its own recorded moves.
json SolveSteps(const std::filesystem::path& levelFile) {
  json level = json::parse(std::ifstream(levelFile));
  // Starting from an explicit array keeps the result an array even for a level without moves, so
  // callers can loop over it or append it step by step.
  json steps = json::array();
  for (const json& m : level["moves"]) {
    int fx = m["fromPosition"]["x"].get<int>(), fy = m["fromPosition"]["y"].get<int>();
    int dx = m["toPosition"]["x"].get<int>() - fx, dy = m["toPosition"]["y"].get<int>() - fy;
    // Only the sign of the difference counts, and x is looked at before y. A move from (1,2) to
    // (1,3) has dx 0 and dy 1 and becomes a slide at [1,2] with "Up", since y grows upwards. Each
    // recorded move gives exactly one step, so the size of the result is also the number of moves.
    const char* dir = dx > 0 ? "Right" : dx < 0 ? "Left" : dy > 0 ? "Up" : "Down";
    steps.push_back({{"slide", {fx, fy}}, {"dir", dir}});
  }
  return steps;
}

// A new player's first level opens with "How To Play"; the player reads it and closes it.
const json kCloseHowToPlay = {{"tap", "DialogController/GuideDialog/Panel/ButtonClose"}};
// On a new player's first level: Back closes "How To Play", Back pauses, and Back plays on.
const json kBackThroughHowToPlayAndPause = json::array({{{"wait", 5}},
                                                        {{"back", true}},
                                                        {{"wait", 1}},
                                                        {{"back", true}},
                                                        {{"wait", 4}},
                                                        {{"back", true}},
                                                        {{"wait", 1}}});
// The dialogs of a first level where the player leaves "How To Play", then pauses and goes on.
const std::vector<std::string> kHowToPlayThenPause = {
    R"({"event":"dialog","type":"Guide","open":true})",
    R"({"event":"dialog","type":"Guide","open":false})",
    R"({"event":"dialog","type":"Pause","open":true})",
    R"({"event":"dialog","type":"Pause","open":false})",
};

// Gives each test its own temporary directory for scripts, event files, level files and the game's
// data dir. Runs within one test share that data dir, so a second Play sees the progress the first
// one saved, while separate tests start as new players. Each Play rewrites script.json, and a test
// that runs the game twice names a separate events file for each run.
class ScriptedPlay : public ::testing::Test {
 protected:
  ScriptedPlay() {
    // mkdtemp replaces the trailing X characters in place, so it needs a writable buffer that ends
    // with them. The failure is reported with ADD_FAILURE because the fatal ASSERT macros return
    // from the function, which a constructor does not allow.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "tarvex-script-XXXXXX").string();
    if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temporary directory";
    root_ = pattern;
  }
  ~ScriptedPlay() override {
    // The overload taking an error code reports a failed removal there instead of throwing out of
    // the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // The temporary stream is destroyed at the end of its statement, which flushes and closes the
  // file before the path is handed to another process. A file of the same name is replaced, so a
  // test may write the same name again.
  std::filesystem::path Write(const std::string& name, const std::string& text) const {
    std::ofstream(root_ / name) << text;
    return root_ / name;
  }

  // Runs `steps` headless on the test's data dir; the events land in `events`. No test ad fills
  // unless `ads` asks for one.
  CommandResult Play(const json& steps, const std::string& extra = "",
                     const std::string& events = "events.jsonl",
                     const std::string& ads = "fill=0") const {
    // The steps go through a file because the game runs as a separate process. `extra` comes last
    // on the command line and is pasted in as it stands, so it may hold several options.
    auto script = Write("script.json", steps.dump());
    return RunCommand(std::string(TARVEX_EXE) + " play --headless --script " + script.string() +
                      " --data-dir " + (root_ / "data").string() + " --events " +
                      (root_ / events).string() + " --ads " + ads + " " + extra);
  }

  std::vector<nlohmann::ordered_json> Events(const std::string& name = "events.jsonl") const {
    return ReadEvents(root_ / name);
  }

  // The decoded value of a stored key, from `tarvex prefs dump`.
  json Stored(const std::string& key) const {
    auto r =
        RunCommand(std::string(TARVEX_EXE) + " prefs dump --data-dir " + (root_ / "data").string());
    if (r.exitCode != 0) ADD_FAILURE() << r.output;
    // This run keeps the error output, so the JSON is taken from the first brace on and text
    // printed before it is skipped.
    json all = json::parse(r.output.substr(r.output.find('{')));
    // A key that was never stored gives a JSON null, which lets tests compare with nullptr to say
    // "not written". That is a different result from a stored false.
    if (!all.contains(key)) return nullptr;
    // The decoded form wins where the dump offers one, so the guide flags compare with true
    // whatever their raw form is.
    return all[key].contains("decoded") ? all[key]["decoded"] : all[key]["raw"];
  }

  std::filesystem::path root_;
};

const std::filesystem::path kFirstLevel =
    std::filesystem::path(TARVEX_CONTENT_DIR) / "ContrastResources25/Star/World_0/Level_0.json";

TEST_F(ScriptedPlay, FirstVisitIsGuidedThroughTheFirstLevelAndNextOpensTheFollowing) {
  json steps = json::array({{{"wait", 5}}, kCloseHowToPlay, {{"wait", 0.5}}});
  for (const json& s : SolveSteps(kFirstLevel)) steps.push_back(s);
  steps.push_back({{"wait", 6}});
  steps.push_back({{"tap", "DialogController/WinDialog/Panel/ButtonNext"}});
  steps.push_back({{"wait", 2}});
  auto r = Play(steps);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // Scenes, level outcomes and dialogs are compared as one list, so their order against each other
  // is checked too: the guide closes before the level completes, and the win dialog opens only
  // after the ball reaches the goal. The last scene 9 is the result of tapping Next.
  std::vector<std::string> expected = {
      R"({"event":"scene","index":0})",
      R"({"event":"scene","index":6})",
      R"({"event":"scene","index":9})",
      R"({"event":"dialog","type":"Guide","open":true})",
      R"({"event":"dialog","type":"Guide","open":false})",
      R"({"event":"level","outcome":"complete","mode":"Star","world":0,"level":0,"levelScore":3})",
      R"({"event":"level","outcome":"ballToGoal","mode":"Star","world":0,"level":0,"levelScore":3})",
      R"({"event":"dialog","type":"Win","open":true})",
      R"({"event":"scene","index":9})",
  };
  EXPECT_EQ(Only(Events(), {"scene", "level", "dialog"}), expected);
  EXPECT_EQ(Stored("is_guide_StarTip_shown"), true);
  EXPECT_EQ(Stored("is_guide_StarTip_done"), true);
  EXPECT_EQ(Stored("is_guide_ClassicTip_done"), nullptr) << "only the mode played is done";
}

TEST_F(ScriptedPlay, ABallRunOffTheTrackOpensTheFailedDialog) {
  Level level = testing::MakeLevel(
      {
          ".   .   NLR",
          "SR  .   GL",
          ".   .   .",
      },
      Level::LevelMode::Moving);
  auto file = Write("runoff.json", DataSerialize::Serialize(level));
  // The script only waits, so the ball has to start and fail without any slide from the player.
  auto r = Play(json::array({{{"wait", 12}}}), "--level " + file.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto seen = Only(Events(), {"level", "dialog"});
  // front() and back() are undefined on an empty vector, so this check has to be fatal. Only the
  // first and last entries are compared, which leaves room for other level or dialog events
  // between them.
  ASSERT_FALSE(seen.empty());
  EXPECT_NE(seen.front().find(R"("outcome":"failed")"), std::string::npos) << seen.front();
  EXPECT_EQ(seen.back(), R"({"event":"dialog","type":"Failed","open":true})");
}

TEST_F(ScriptedPlay, ALevelFileRunsInItsOwnModeAndLeavesThePlayersSavesAlone) {
  Level level = testing::MakeLevel(
      {
          ".   .   .   .",
          "SR  .   GL  .",
          ".   NLR .   .",
          ".   .   .   .",
      },
      Level::LevelMode::Challenge);
  auto file = Write("challenge.json", DataSerialize::Serialize(level));
  // No --data-dir is given here, so the game is left to its default place for saves. XDG_DATA_HOME
  // moves that place into the test's directory, where the last check can look for it without
  // touching the home of whoever runs the tests.
  auto xdg = root_ / "xdg";
  // The countdown and the whole of the first level's time, untouched.
  auto r = RunCommand("XDG_DATA_HOME=" + xdg.string() + " " + TARVEX_EXE +
                      " play --headless --window 135x240 --seconds 30 --level " + file.string() +
                      " --events " + (root_ / "events.jsonl").string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto seen = Only(Events(), {"level"});
  // Exactly one outcome is expected in the 30 seconds: a second failure or a restart that also ran
  // out would add another line.
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_NE(seen.front().find(R"("outcome":"failed","mode":"Challenge")"), std::string::npos)
      << seen.front();
  EXPECT_FALSE(std::filesystem::exists(xdg / "tarvexball")) << "the player's saves were touched";
}

TEST_F(ScriptedPlay, ACatalogueRecordShowsItsOwnWorldAndLevel) {
  auto tree = root_ / "tree.json";
  auto level = std::filesystem::path(TARVEX_CONTENT_DIR) / "Classic/World_19/Level_59.json";
  auto r = Play(json::array({{{"wait", 1}}, {{"dumpTree", tree.string()}}}),
                "--level " + level.string());
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The texts are collected by node path. Looking up a path that was not in the dump yields an
  // empty string, so a missing label shows up as a failed comparison below and not as a crash.
  std::map<std::string, std::string> texts;
  std::function<void(const json&)> walk = [&](const json& n) {
    if (n.contains("text")) texts[n["path"]] = n["text"];
    if (n.contains("children")) {
      for (const json& c : n["children"]) walk(c);
    }
  };
  json dump = json::parse(std::ifstream(tree));
  for (const json& n : dump["nodes"]) walk(n);
  const std::string header = "MainController/Game/Board/HeaderArea/GameHeader/";
  EXPECT_EQ(texts[header + "TextWorld"], Config::GetWorldName(Level::LevelMode::Classic, 19));
  // The number in the file name counts from zero and the label from one, so Level_59 is shown as
  // "Level 60". The world index 19 is passed on as it is, for the name is looked up by index.
  EXPECT_EQ(texts[header + "TextLevel"], "Level 60");
}

// The first back closes "How To Play" (the tips take over); then back opens and closes the pause.
TEST_F(ScriptedPlay, BackOnTheGameScreenOpensPauseAndAgainClosesIt) {
  auto r = Play(kBackThroughHowToPlayAndPause);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Only(Events(), {"dialog"}), kHowToPlayThenPause);
}

// A tutorial left before its level is won comes back at the next start, without "How To Play",
// and is finished by winning the level then.
TEST_F(ScriptedPlay, AGuideLeftUnfinishedResumesAtTheNextStartWithoutTheDialog) {
  // Back at five seconds closes the dialog, and the run then quits without a single slide.
  auto r = Play(json::array({{{"wait", 5}}, {{"back", true}}, {{"wait", 1}}, {{"quit", true}}}), "",
                "first.jsonl");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Stored("is_guide_StarTip_shown"), true);
  // Shown and done are separate keys. At this point the dialog has been seen but the level is not
  // won, so the second key has no entry at all.
  EXPECT_EQ(Stored("is_guide_StarTip_done"), nullptr);

  // Home stays on screen now; Play continues on the first level.
  json steps =
      json::array({{{"wait", 7}}, {{"tap", "HomeController/Page/playButton"}}, {{"wait", 2}}});
  for (const json& s : SolveSteps(kFirstLevel)) steps.push_back(s);
  steps.push_back({{"wait", 6}});
  auto again = Play(steps, "", "second.jsonl");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  std::vector<std::string> expected = {
      R"({"event":"level","outcome":"complete","mode":"Star","world":0,"level":0,"levelScore":3})",
      R"({"event":"level","outcome":"ballToGoal","mode":"Star","world":0,"level":0,"levelScore":3})",
      R"({"event":"dialog","type":"Win","open":true})",
  };
  // Dialog events are part of the filter, so "How To Play" opening again would put Guide lines
  // into the list and fail the comparison.
  EXPECT_EQ(Only(Events("second.jsonl"), {"level", "dialog"}), expected);
  EXPECT_EQ(Stored("is_guide_StarTip_done"), true);
}

// A phone kills a background game without warning: the win is on disk while its dialog shows.
TEST_F(ScriptedPlay, AWinSurvivesAKillWhileItsDialogShows) {
  json steps = json::array({{{"wait", 5}}, kCloseHowToPlay, {{"wait", 0.5}}});
  for (const json& s : SolveSteps(kFirstLevel)) steps.push_back(s);
  steps.push_back({{"wait", 3600}});  // the dialog stays open far longer than the test waits
  auto script = Write("script.json", steps.dump());
  auto events = root_ / "events.jsonl";
  std::string data = (root_ / "data").string();
  // The game is started with fork and exec, and not through RunCommand, because the test needs the
  // process id of the game itself while it is still running. All strings are built before the
  // fork, so the child has nothing to do but replace itself.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    execl(TARVEX_EXE, TARVEX_EXE, "play", "--headless", "--window", "135x240", "--script",
          script.c_str(), "--data-dir", data.c_str(), "--events", events.c_str(),
          static_cast<char*>(nullptr));
    // This is reached only when execl fails. _exit ends the child at once, without flushing stdio
    // buffers copied from the parent, and keeps it from going on as a second copy of the test.
    _exit(127);
  }
  bool open = false;
  int status = 0;
  // waitpid with WNOHANG returns 0 while the child runs. Any other result means the game ended by
  // itself or could not be waited for, and the loop stops with `open` still false. The events file
  // is reread from the start every 20 ms, so the test relies on the game putting each event on
  // disk while it plays.
  while (!open && waitpid(pid, &status, WNOHANG) == 0) {
    std::stringstream seen;
    // Until the game has created the file this inserts nothing, so the text stays empty and the
    // loop simply tries again. The stream is new in each round, so a failed insertion does not
    // carry over.
    seen << std::ifstream(events).rdbuf();
    open = seen.str().find(R"({"event":"dialog","type":"Win","open":true})") != std::string::npos;
    if (!open) usleep(20000);
  }
  ASSERT_TRUE(open) << "the game ended before the win dialog opened";
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  // The process must have died from the signal. Had it exited by itself, a save made during an
  // orderly shutdown could explain the values below.
  ASSERT_TRUE(WIFSIGNALED(status));

  auto r = RunCommand(std::string(TARVEX_EXE) + " prefs dump --data-dir " + data, true);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  json prefs = json::parse(r.output);
  // Winning level 0 makes 1 the unlocked level. The script made one slide for each recorded move,
  // so the best move count equals the number of steps that SolveSteps returns.
  EXPECT_EQ(prefs["unlocked_level_Star_0"]["raw"], 1);
  EXPECT_EQ(prefs["num_star_Star_0_0"]["raw"], 3);
  EXPECT_EQ(prefs["best_move_Star_0_0"]["raw"], SolveSteps(kFirstLevel).size());
  EXPECT_EQ(prefs["continue_play_level"]["raw"], 1);
  EXPECT_EQ(prefs["star_unlock_level_count"]["raw"], 1);
  EXPECT_EQ(prefs["star_collect_star_count"]["raw"], 3);
}

TEST_F(ScriptedPlay, TapTextTapsTheOneButtonShowingTheLabel) {
  auto tree = root_ / "tree.json";
  auto r = Play(json::array({{{"wait", 5}},
                             {{"tapText", "OK"}},
                             {{"wait", 0.5}},
                             {{"tap", "MainController/Game/Board/Buttons/Pause"}},
                             {{"wait", 1}},
                             {{"dumpTree", tree.string()}},
                             {{"tapText", "CONTINUE"}},
                             {{"wait", 1}}}));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // Tapping OK and CONTINUE by label has to leave the same trail as leaving the two dialogs with
  // Back, so both tests share one expected list.
  EXPECT_EQ(Only(Events(), {"dialog"}), kHowToPlayThenPause);

  // The dump names the button by the path tap takes, with its label's text and its place.
  json dump = json::parse(std::ifstream(tree));
  const json* button = FindInDump(dump, "DialogController/PauseDialog/Panel/ButtonContinue");
  ASSERT_NE(button, nullptr) << dump.dump(1);
  EXPECT_EQ((*button)["active"], true);
  EXPECT_EQ((*button)["interactable"], true);
  EXPECT_EQ((*button)["children"][0]["text"], "CONTINUE");
  // The first entry is used as the left edge and the third as the width, so their sum is the right
  // edge, which must stay within the canvas width.
  const json& rect = (*button)["rect"];
  EXPECT_GT(rect[2].get<float>(), 0);
  EXPECT_LE(rect[0].get<float>() + rect[2].get<float>(), dump["canvas"][0].get<float>());
}

TEST_F(ScriptedPlay, TapTextExitsWithTwoWhenNoneOrSeveralShowTheLabel) {
  struct Case {
    const char* name;
    json steps;
    std::string message;
  };
  const json pause = {{"tap", "MainController/Game/Board/Buttons/Pause"}};
  // Steps are numbered from zero, counting waits: in the pause cases the two waits and the tap on
  // Pause are steps 0 to 2, so the failing tapText is step 3. When several elements match, the
  // message lists all their paths.
  const Case cases[] = {
      {"two hint buttons say Free", json::array({{{"wait", 5}}, {{"tapText", "Free"}}}),
       R"(script step 1: more than one element shows "Free": MainController/Game/Board/Buttons/Hint, )"
       "MainController/Game/Board/Buttons/GuideHint"},
      {"a title is not touchable",
       json::array({{{"wait", 5}}, pause, {{"wait", 1}}, {{"tapText", "PAUSED"}}}),
       R"(script step 3: nothing to tap shows "PAUSED")"},
      {"the pause dialog covers the hints",
       json::array({{{"wait", 5}}, pause, {{"wait", 1}}, {{"tapText", "Free"}}}),
       R"(script step 3: nothing to tap shows "Free")"},
      {"bad step", json::array({{{"tapText", ""}}}), R"(script step 0: tapText needs)"},
      {"bad dump step", json::array({{{"dumpTree", 3}}}), R"(script step 0: dumpTree needs)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts without saved progress, so what an earlier case left behind cannot change
    // what is on the screen.
    std::filesystem::remove_all(root_ / "data");
    // The first level tried out from its file: straight into free play, without the tutorial
    // that would hold the hint buttons.
    auto r = Play(c.steps, "--level " + kFirstLevel.string());
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(ScriptedPlay, BadScriptsAndLevelsExitWithTwoAndSayWhy) {
  // This is valid JSON with no level in it, so the failure has to come from reading the level and
  // not from parsing the text.
  auto noLevel = Write("bad-level.json", R"({"size":3})");
  // The script is held as text, because some cases are not JSON or not an array and could not be
  // written as a json value.
  struct Case {
    const char* name;
    std::string script;
    std::string extra;
    std::string message;
  };
  const Case cases[] = {
      {"missing node", R"([{"wait":1},{"tap":"HomeController/Page/noSuchButton"}])", "",
       R"(script step 1: no active node "HomeController/Page/noSuchButton")"},
      {"not JSON", "[{", "", "script "},
      {"not an array", R"({"wait":1})", "", "must be a JSON array"},
      {"unknown step", R"([{"jump":true}])", "", "script step 0: unknown step"},
      {"bad slide", R"([{"slide":[1,1],"dir":"Sideways"}])", "", "script step 0: slide needs"},
      {"bad memory step", R"([{"memory":3}])", "", R"(script step 0: memory needs)"},
      {"board step off the game screen", R"([{"slide":[1,1],"dir":"Up"}])", "",
       "script step 0: no game screen"},
      {"bad level file", R"([{"wait":1}])", "--level " + noLevel.string(), "level file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto script = Write("case.json", c.script);
    // Play takes a json value and would always write well-formed text, so the command is put
    // together here. No events file is asked for, as only the exit code and the message matter.
    auto r = RunCommand(std::string(TARVEX_EXE) + " play --headless --script " + script.string() +
                        " --data-dir " + (root_ / "data").string() + " " + c.extra);
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

TEST_F(ScriptedPlay, ProgressSurvivesQuittingAndPlayContinuesThere) {
  json first = json::array({{{"wait", 5}}, kCloseHowToPlay, {{"wait", 0.5}}});
  for (const json& s : SolveSteps(kFirstLevel)) first.push_back(s);
  first.push_back({{"wait", 6}});
  first.push_back({{"quit", true}});
  auto r = Play(first, "", "first.jsonl");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // Home now stays on screen; its Play button opens the level after the one passed, which its own
  // moves then solve.
  json second =
      json::array({{{"wait", 7}}, {{"tap", "HomeController/Page/playButton"}}, {{"wait", 2}}});
  // The moves come from Level_1.json, so the run can only succeed if Play opened that level. Had
  // the game gone back to level 0, the event below would carry the wrong level number.
  for (const json& s : SolveSteps(kFirstLevel.parent_path() / "Level_1.json")) second.push_back(s);
  second.push_back({{"wait", 6}});
  auto again = Play(second, "", "second.jsonl");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  std::vector<std::string> expected = {
      R"({"event":"scene","index":0})",
      R"({"event":"scene","index":6})",
      R"({"event":"scene","index":9})",
      R"({"event":"level","outcome":"complete","mode":"Star","world":0,"level":1,"levelScore":3})",
  };
  auto seen = Only(Events("second.jsonl"), {"scene", "level"});
  // Only the first four events are compared, since more follow once the ball reaches the goal. The
  // size is checked first because resize on a shorter list would fill it up with empty strings.
  ASSERT_GE(seen.size(), expected.size());
  seen.resize(expected.size());
  EXPECT_EQ(seen, expected);
}

// A data dir the game cannot write to still plays, and the player hears why nothing is kept.
TEST_F(ScriptedPlay, AStoreThatCannotBeWrittenPlaysOnAndTellsThePlayerOnce) {
  auto file = root_ / "data" / "prefs.db";
  // Two different causes must look the same to the player: a directory where the store file should
  // be, and a store already held open by another instance.
  for (bool otherCopy : {false, true}) {
    SCOPED_TRACE(otherCopy ? "another copy running" : "a folder in place of the store");
    std::filesystem::remove_all(root_ / "data");
    // Declared inside the loop body, so the other instance stays open during the whole run and the
    // check after it, and is closed at the end of the round.
    std::optional<engine::PrefsStore> running;
    if (otherCopy) {
      running.emplace(file);
      running->SetInt("passed", 17);
      running->Save();
    } else {
      // This creates prefs.db itself as a directory, not just its parent.
      std::filesystem::create_directories(file);
    }
    auto r = Play(json::array({{{"wait", 8}}, {{"back", true}}, {{"wait", 1}}}));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::vector<std::string> expected = {R"({"event":"toast","text":"Progress cannot be saved"})"};
    // The whole list is compared, so a second toast for a later failed save would fail the test.
    EXPECT_EQ(Only(Events(), {"toast"}), expected);
    if (otherCopy) {
      // The read-only access lets the test look at the store while `running` still holds it. The
      // only key must be the one written above, which shows that the game added none of its own.
      EXPECT_EQ(engine::PrefsStore(file, engine::PrefsStore::Access::ReadOnly).Keys(),
                std::vector<std::string>{"passed"});
    } else {
      EXPECT_TRUE(std::filesystem::is_directory(file));
    }
  }
}

// The analytics the service recorded in the data dir: "Name key=value ..." per event.
std::vector<std::string> AnalyticsEvents(const std::filesystem::path& file) {
  // An analytics record with the event StarLevelPassed and the parameter level "1" becomes
  // "StarLevelPassed level=1". Parameters keep the order they have in the file, because ReadEvents
  // parses into ordered JSON, and each value must be a string or get throws.
  std::vector<std::string> out;
  for (const auto& line : ReadEvents(file)) {
    if (line["service"] != "analytics") continue;
    std::string text = line["event"].get<std::string>();
    for (const auto& [key, value] : line["parameters"].items())
      text += " " + key + "=" + value.get<std::string>();
    out.push_back(text);
  }
  return out;
}

// An interstitial is loaded within a second, but neither "How To Play" nor the pause is a break
// in play: no ad shows, and the first one of the install is still due at the first win.
TEST_F(ScriptedPlay, NoInterstitialOverHowToPlayOrThePause) {
  auto r =
      Play(kBackThroughHowToPlayAndPause, "", "events.jsonl", "fill=1,delay=0.5,interstitial=2");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Only(Events(), {"dialog"}), kHowToPlayThenPause);
  // The prefix covers all the events an interstitial reports, those for showing it, for the level
  // and for the install day.
  for (const std::string& event : AnalyticsEvents(root_ / "data" / "analytics.jsonl"))
    EXPECT_FALSE(event.starts_with("FullAds")) << event;
  // No time of a shown ad was stored either, so this run does not count towards the gap between
  // two interstitials.
  EXPECT_EQ(Stored("show_ads_time"), nullptr);
}

TEST_F(ScriptedPlay, InterstitialsOnTheWinDialogAreThirtySecondsApartAndEverythingIsReported) {
  json steps = json::array({{{"wait", 5}}, kCloseHowToPlay, {{"wait", 0.5}}});
  // Appends to `steps` through the reference, so each call adds a full solution at the point the
  // script has reached. The wait at its end gives the ball time to arrive and the win dialog time
  // to open.
  auto solve = [&] {
    for (const json& s : SolveSteps(kFirstLevel)) steps.push_back(s);
    steps.push_back({{"wait", 6}});
  };
  solve();                         // the first win dialog: the first interstitial since install
  steps.push_back({{"wait", 6}});  // the ad closes itself
  steps.push_back({{"tap", "DialogController/WinDialog/Panel/ButtonReplay"}});
  steps.push_back({{"wait", 1}});
  solve();  // about 15 s after the first: too soon
  steps.push_back({{"wait", 16}});
  steps.push_back({{"tap", "DialogController/WinDialog/Panel/ButtonReplay"}});
  steps.push_back({{"wait", 1}});
  solve();  // more than 30 s after the first
  steps.push_back({{"wait", 6}});
  // A small window: the run is long and only its records are read.
  auto r = Play(steps, "--window 135x240", "events.jsonl", "fill=1,delay=2,interstitial=5");
  ASSERT_EQ(r.exitCode, 0) << r.output;

  // One interstitial is reported by these three events in this order.
  const std::vector<std::string> ad = {"FullAdsShow", "FullAdsByLevel group1=2",
                                       "FullAds_InstallDay V1.0.0_daygroup_1=Complete_day_1"};
  // The level is won three times, but its passed and full-star events are expected once, since the
  // two replays bring nothing new.
  std::vector<std::string> expected = {"Themeused Type=0",
                                       "PageLoading",
                                       "PageGame",
                                       "StarLevelPassed level=1",
                                       "StarLevelPassed_Level_Version_2.1 group1=1",
                                       "StarLevelFullStarPassed group1=1"};
  // Two ads for three wins: the second win falls inside the thirty seconds and must add nothing.
  // Both blocks can stand at the end because replays report no other analytics event between them.
  expected.insert(expected.end(), ad.begin(), ad.end());
  expected.insert(expected.end(), ad.begin(), ad.end());
  EXPECT_EQ(AnalyticsEvents(root_ / "data" / "analytics.jsonl"), expected);
  // How To Play first, which is no place for an interstitial.
  std::vector<std::string> dialogs = {R"({"event":"dialog","type":"Guide","open":true})",
                                      R"({"event":"dialog","type":"Guide","open":false})"};
  // Adds three equal lines, one for each win. The replays leave no closing event for the dialog.
  dialogs.insert(dialogs.end(), 3, R"({"event":"dialog","type":"Win","open":true})");
  EXPECT_EQ(Only(Events(), {"dialog"}), dialogs);
}

// With nothing to fill, the gem billboard stays edgewise and takes no press; play goes on.
TEST_F(ScriptedPlay, WithoutAdsNothingWaitsForOneAndNoAdIsReported) {
  json steps = json::array({{{"wait", 5}}, kCloseHowToPlay, {{"wait", 0.5}}});
  for (const json& s : SolveSteps(kFirstLevel)) steps.push_back(s);
  steps.push_back({{"wait", 6}});
  steps.push_back({{"tap", "DialogController/WinDialog/Panel/ButtonNext"}});
  steps.push_back({{"wait", 2}});
  // A tap on a path without an active node ends the run with exit code 2. The exit code 0 below
  // therefore also shows that the billboard is present even though it has nothing to offer.
  steps.push_back({{"tap", "MainController/Game/BoardRewardAd"}});
  steps.push_back({{"wait", 1}});
  auto r = Play(steps, "", "events.jsonl", "fill=0");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The search covers the name and the parameters of each event, so it is wider than the FullAds
  // prefix and would also catch a rewarded ad with "Ads" in its name.
  for (const std::string& e : AnalyticsEvents(root_ / "data" / "analytics.jsonl"))
    EXPECT_EQ(e.find("Ads"), std::string::npos) << e;
  EXPECT_TRUE(Only(Events(), {"toast"}).empty());
  // The game scene is still the last one opened, so the tap on the billboard did not lead away
  // from the board.
  EXPECT_EQ(Only(Events(), {"scene"}).back(), R"({"event":"scene","index":9})");
}

// The skip control is not on the board in the world modes, so the game screen is asked for the
// skip dialog directly and the script answers it.
TEST(ScriptedSkip, ThePaidSkipChargesGemsAndCompletesOrRefusesWithTheToast) {
  const int cost = 20;  // Config/settings.json
  struct Case {
    const char* name;
    int gems;
    std::vector<std::string> expected;
  };
  // With 25 gems the skip costs 20 and leaves 5, and the level completes with a score of 0. With
  // 19 the list ends at the toast: no balance change, no outcome, and the dialog stays open
  // because no closing event is expected.
  const Case cases[] = {
      {"enough gems",
       25,
       {R"({"event":"dialog","type":"SkipLevel","open":true})", R"({"event":"gems","balance":5})",
        R"({"event":"level","outcome":"complete","mode":"Star","world":0,"level":0,"levelScore":0})",
        R"({"event":"level","outcome":"ballToGoal","mode":"Star","world":0,"level":0,"levelScore":0})",
        R"({"event":"dialog","type":"SkipLevel","open":false})",
        R"({"event":"dialog","type":"Win","open":true})"}},
      {"one gem short",
       cost - 1,
       {R"({"event":"dialog","type":"SkipLevel","open":true})",
        R"({"event":"toast","text":"You don't have enough gems"})"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::FreshGame game;
    {
      // This test drives the game inside its own process, since it has to call SkipLevel directly.
      // The inner scope destroys the app before the FreshGame around it.
      testing::TestApp t;
      engine::Device::SetHeadless(true);
      GameMaster::Ensure();
      t.App().Scenes().LoadScene(0);
      t.StepSeconds(5);
      ASSERT_NE(MainController::instance, nullptr);
      // The balances in the table are worked out from `cost`, so a change in the settings stops
      // the test here and does not show up as confusing event lists.
      ASSERT_EQ(ConfigController::Config().skipLevelCost, cost);
      // The first level's "How To Play", read and closed.
      ASSERT_NE(DialogController::instance(), nullptr);
      DialogController::instance()->CloseCurrentDialog();
      t.StepSeconds(0.5f);
      // The balance is set before the recorder exists, so this change does not appear among the
      // gems events.
      CurrencyController::SetBalance(c.gems);
      auto events = t.DataDir() / "events.jsonl";
      {
        // The recorder lives only in this scope. It is destroyed before the events are read, while
        // the app that owns the data dir is still there.
        app::PlayEvents recorder(events, t.App());
        MainController::instance->SkipLevel();
        t.StepSeconds(0.5f);
        app::PlayScript script(json::array(
            {{{"tap", "DialogController/SkipLevelDialog/Panel/ButtonYes"}}, {{"wait", 1.5}}}));
        // The script does not run the frames itself: while it plays, this callback moves the test
        // app on by one frame at a time.
        script.Play(t.App(), t.Backend(), [&] {
          t.StepFrames(1);
          return true;
        });
      }
      EXPECT_EQ(Only(ReadEvents(events), {"gems", "level", "dialog", "toast"}), c.expected);
    }
  }
}

// The calendar, the daily reward and the achievements from the home screen, for a player whose
// first visit is behind them and who has `unlocked` classic levels open.
class MetaJourney : public ScriptedPlay {
 protected:
  // Runs before each test body and leaves a data dir in which the first visit has happened, so the
  // next start stays on the home screen. A fatal failure here makes the framework skip the body.
  void SetUp() override {
    auto first = Play(json::array({{{"wait", 5}}, {{"quit", true}}}), "", "first.jsonl");
    ASSERT_EQ(first.exitCode, 0) << first.output;
  }
  // Changes the saved progress between two runs, as a long-time player's would be.
  void Progress(int unlocked, bool rewardOffered) const {
    // The default store is shared by the whole process, so it is pointed at the game's file only
    // for the length of this method. It may be called only between two runs, while no game holds
    // the file.
    engine::PrefsStore::OpenDefault(root_ / "data" / "prefs.db");
    engine::PrefsStore& store = engine::PrefsStore::Default();
    store.SetInt("unlocked_level_Classic_0", unlocked);
    // A count of 1 marks the first offer as already made. The calendar test asks for this so that
    // no reward dialog lies over the home screen when it taps the calendar button.
    if (rewardOffered) store.SetInt("daily_reward_count", 1);
    store.Save();
    // Lets go of the file again. A store still open here would count as another running copy, and
    // the next game could not save its progress.
    engine::PrefsStore::OpenDefault(std::nullopt);
  }
  // Uses EXPECT because the fatal ASSERT macros cannot be used in a method that returns a value.
  // The error output is dropped, so the whole output can be parsed.
  json Dump() const {
    auto r = RunCommand(
        std::string(TARVEX_EXE) + " prefs dump --data-dir " + (root_ / "data").string(), true);
    EXPECT_EQ(r.exitCode, 0);
    return json::parse(r.output);
  }
  json Tree(const std::string& name) const { return json::parse(std::ifstream(root_ / name)); }
  // Gives the full path that a dumpTree step writes to; Tree reads the same name back after the
  // run.
  std::string TreeStep(const std::string& name) const { return (root_ / name).string(); }

  static constexpr const char* kCalendarButton = "HomeController/Page/DailyChallengeButton/Button";
  static constexpr const char* kCalendar = "DialogController/DailyChallengeDialog/Panel";
};

TEST_F(MetaJourney, TodaysPuzzleFromTheCalendarEarnsItsStar) {
  Progress(12, true);
  const int today = engine::DateTime::Now().Day();
  const std::string cell = std::string(kCalendar) + "/Content/DailyPlane/Cell";
  json steps = json::array({{{"wait", 7}},
                            {{"dumpTree", TreeStep("home.json")}},
                            {{"tap", kCalendarButton}},
                            {{"wait", 1}},
                            {{"dumpTree", TreeStep("calendar.json")}},
                            {{"tapText", "PLAY"}},
                            {{"wait", 5}},
                            // The first daily puzzle's page about its move limit, read.
                            {{"tapText", "OK"}},
                            {{"wait", 0.5}}});
  // The solution is that of the first daily level whatever the date is, and the level event below
  // confirms world 0 and level 0.
  for (const json& s :
       SolveSteps(std::filesystem::path(TARVEX_CONTENT_DIR) / "Daily/World_0/Level_0.json"))
    steps.push_back(s);
  steps.push_back({{"wait", 6}});
  steps.push_back({{"tap", "DialogController/WinDialog/Panel/ButtonHome"}});
  steps.push_back({{"wait", 2}});
  steps.push_back({{"tap", kCalendarButton}});
  steps.push_back({{"wait", 1}});
  steps.push_back({{"dumpTree", TreeStep("again.json")}});
  auto r = Play(steps);
  ASSERT_EQ(r.exitCode, 0) << r.output;

  const json home = Tree("home.json"), opened = Tree("calendar.json"), again = Tree("again.json");
  const json* button = FindInDump(home, std::string(kCalendarButton) + "/Text");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ((*button)["text"], std::to_string(today));
  // Today's cell is the one framed; it has no star yet, and gets one after the win.
  auto todaysStar = [&](const json& tree) -> const json* {
    for (int i = 0; i < 42; ++i) {
      const json* day = FindInDump(tree, cell + std::to_string(i) + "/DailyItem/Content/TextDay");
      if (day && (*day)["text"] == std::to_string(today))
        return FindInDump(tree, cell + std::to_string(i) + "/DailyItem/Content/ImageStar");
    }
    return nullptr;
  };
  const json* before = todaysStar(opened);
  ASSERT_NE(before, nullptr);
  // The star's node is in the tree both before and after the win, so finding it proves nothing.
  // Its alpha tells whether it can be seen.
  EXPECT_EQ((*before)["alpha"], 0);
  const json* after = todaysStar(again);
  ASSERT_NE(after, nullptr);
  EXPECT_EQ((*after)["alpha"], 1);

  std::vector<std::string> levels = Only(Events(), {"level"});
  ASSERT_FALSE(levels.empty());
  EXPECT_EQ(
      levels.front(),
      R"({"event":"level","outcome":"complete","mode":"Daily","world":0,"level":0,"levelScore":3})");
  // The stored value is a string that holds JSON itself, so it is parsed a second time. The days
  // are counted from zero there: on the 15th the entry is number 14.
  json calendar = json::parse(Dump()["daily_challenge_info"]["raw"].get<std::string>());
  const json& day = calendar["monthInfo"]["dayInfos"][today - 1];
  EXPECT_EQ(day["levelScore"], 3);
  EXPECT_EQ(day["startChallenge"], true);
}

TEST_F(MetaJourney, TheFirstDailyRewardAndTheFirstLaunchDayArePaidOnce) {
  // No reward count is set, so the offer opens by itself on the home screen and the script can
  // pick a gift without a step that opens the dialog.
  Progress(5, false);
  auto r = Play(
      json::array({{{"wait", 7}},
                   {{"tap", "DialogController/DailyRewardDialog/Panel/ButtonGifts/ButtonGift0"}},
                   {{"wait", 2.5}},
                   {{"tapText", "COLLECT"}},
                   {{"wait", 1}},
                   {{"tap", "HomeController/Page/AchievementButton/Button"}},
                   {{"wait", 1.5}},
                   {{"tapText", "CLAIM"}},
                   {{"wait", 2}},
                   {{"back", true}},
                   {{"wait", 1.5}}}));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The gems line lies between scene 10 and scene 6, so the claim has to be paid while the
  // achievements are open, before Back returns to the home screen.
  std::vector<std::string> expected = {
      R"({"event":"dialog","type":"DailyReward","open":true})",
      R"({"event":"dialog","type":"DailyReward","open":false})",
      R"({"event":"scene","index":10})",
      R"({"event":"gems","balance":15})",
      R"({"event":"scene","index":6})",
  };
  auto seen = Only(Events(), {"dialog", "scene", "gems"});
  seen.erase(seen.begin(), seen.begin() + 3);  // loading, home and the first balance
  EXPECT_EQ(seen, expected);
  json saved = Dump();
  EXPECT_EQ(saved["hint_item_count"]["raw"], 3) << "one at install and the first offer's two";
  // The record is JSON inside a string again. Both sides are compared as parsed objects, so the
  // order of the keys does not matter. Its target is now 2, which a player still on the first day
  // has not reached.
  EXPECT_EQ(
      json::parse(saved["achievement_info"]["raw"].get<std::string>())["infoMap"]["LaunchDay"],
      json::parse(R"({"target":2,"reward":10})"));

  // The same day again: no second offer, and nothing more to claim.
  auto again = Play(json::array({{{"wait", 7}}, {{"quit", true}}}), "", "again.jsonl");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  // A second offer would open its dialog without any tap, so an empty list is enough to show that
  // none was made.
  EXPECT_TRUE(Only(Events("again.jsonl"), {"dialog"}).empty());
}

}  // namespace
}  // namespace tarvex
