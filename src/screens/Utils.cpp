/*
 * Picks one of two background tracks and plays it through the live Music node. The last choice and
 * its time are held in the current game context, so all callers of SetMusic share them.
 */
#include "screens/Utils.h"

#include "engine/base/GameContext.h"
#include "engine/base/Random.h"
#include "engine/runtime/App.h"
#include "screens/Music.h"

namespace tarvex::Zentrik {
namespace {
struct State {
  int lastMusicIndex = 0;  // 0: none chosen in this run yet
  float lastMusicTime = 0;
};
State& S() { return engine::GameContext::Current().Get<State>(); }
}  // namespace

void Utils::SetMusic() {
  engine::App* app = engine::App::Instance();
  float now = app ? app->Time() : 0;
  State& s = S();
  int index;
  if (s.lastMusicIndex == 0) {
    index = engine::Random::Range(1, 3);
  } else if (now - s.lastMusicTime > kTrackChangeSeconds) {
    // Swaps the two tracks: 3 - 1 = 2 and 3 - 2 = 1.
    index = 3 - s.lastMusicIndex;
  } else {
    // Leaves lastMusicTime alone, so the 30 s run from the last choice, not the last call: after a
    // choice at 100 s, a call at 120 s does nothing and one at 131 s swaps.
    return;
  }
  s.lastMusicIndex = index;
  s.lastMusicTime = now;
  if (Music* music = Music::Instance()) music->Play(static_cast<Music::Type>(index));
}

int Utils::lastMusicIndex() { return S().lastMusicIndex; }
float Utils::lastMusicTime() { return S().lastMusicTime; }

}  // namespace tarvex::Zentrik
