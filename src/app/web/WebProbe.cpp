// What the browser tests read from the running game, so that they can touch the screen where a
// player would: the screen's elements, where the recorded solution of the open level puts each
// finger, and the saves (and one change to them, unsaved). (What happens is written to
// /tmp/events.jsonl, as `play --events`.) Positions are canvas units from the lower-left corner;
// the canvas fills the page.
#include <emscripten.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Board.h"
#include "core/Tile.h"
#include "engine/base/PrefsStore.h"
#include "engine/runtime/App.h"
#include "engine/ui/ScreenQuery.h"
#include "persistence/PrefsDump.h"
#include "scene/MainController.h"

namespace {

const char* Answer(const nlohmann::json& value) {
  static std::string text;
  text = value.dump();
  return text.c_str();
}

}  // namespace

// {"canvas":[w,h],"nodes":[...]} as scripted play's dumpTree writes it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvex_web_screen() {
  using tarvex::engine::App;
  App* app = App::Instance();
  if (!app) return Answer(nullptr);
  tarvex::engine::ScreenQuery query(app->Root(), {&app->SceneRoot(), &app->PersistentRoot()});
  return Answer(query.Dump());
}

// The saves, decoded, as `tarvex prefs dump` prints them.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvex_web_prefs() {
  using tarvex::engine::PrefsStore;
  if (!PrefsStore::HasDefault()) return Answer(nullptr);
  return Answer(tarvex::PrefsDump::Dump(PrefsStore::Default()));
}

// How far the saves are: {"commit": the store's last commit, "saved": the last one IndexedDB
// holds}.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvex_web_saved() {
  using tarvex::engine::PrefsStore;
  if (!PrefsStore::HasDefault()) return Answer(nullptr);
  const PrefsStore& store = PrefsStore::Default();
  return Answer({{"commit", store.LastCommit()}, {"saved", store.SavedCommit()}});
}

// A change the game has not saved yet, as one made just before the player leaves.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvex_web_change_pref(const char* key, int value) {
  using tarvex::engine::PrefsStore;
  if (PrefsStore::HasDefault()) PrefsStore::Default().SetInt(key, value);
}

// Move `index` of the open level's recorded solution: {"slide":[x,y],"to":[x,y]} for a tile to
// drag, {"tap":[x,y]} for one to tap, {"ball":true} while the ball rolls, {"done":true} past the
// last move, {"board":false} off the game screen or before its tiles are laid out.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvex_web_solution_move(int index) {
  using tarvex::MainController;
  if (!MainController::instance || !MainController::instance->board()) {
    return Answer({{"board", false}});
  }
  const tarvex::Board& board = *MainController::instance->board();
  const auto& moves = board.level().moves;
  if (!moves || index < 0 || index >= static_cast<int>(moves->size())) {
    return Answer({{"done", true}});
  }
  const tarvex::AMove& m = (*moves)[index];
  if (m.moveBall) return Answer({{"ball", true}});
  tarvex::Tile* tile = board.GetTile(m.fromPosition);
  if (!tile) return Answer({{"board", false}});
  const tarvex::engine::Vec2 from = tile->WorldPosition();
  if (m.fromPosition == m.toPosition) return Answer({{"tap", {from.x, from.y}}});
  const float edge = tile->LocalToWorld({tile->width(), 0}).x - tile->LocalToWorld({0, 0}).x;
  auto sign = [](float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); };
  const tarvex::engine::Vec2 to{from.x + sign(m.toPosition.x - m.fromPosition.x) * edge,
                                from.y + sign(m.toPosition.y - m.fromPosition.y) * edge};
  return Answer({{"slide", {from.x, from.y}}, {"to", {to.x, to.y}}});
}
