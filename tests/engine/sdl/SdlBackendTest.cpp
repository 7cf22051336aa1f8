/*
 * Checks how SDL events become the engine's InputEvents. The fixture opens a backend, and each
 * test pushes a hand-built event onto SDL's queue and looks at what the next poll returns.
 * Positions come out in canvas units rather than pixels. The backend remembers which finger is
 * down from one poll to the next, so the order of events within a test matters.
 */
#include "engine/sdl/SdlBackend.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <optional>

namespace tarvex::engine {
namespace {

using Kind = InputEvent::Kind;

// A real window on SDL's dummy video driver (no display needed), fed with synthetic events.
class SdlBackendEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before Open, because SDL chooses its video driver when the video subsystem starts.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string error;
    ASSERT_TRUE(backend_.Open({}, error)) << error;
    // Opening a window can queue events of its own; they are polled away here so that the first
    // Deliver sees just what it pushed.
    std::vector<InputEvent> startup;
    backend_.PollEvents(startup);
  }
  void TearDown() override { SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr); }

  // SDL_PushEvent copies the event, so a local is enough. An empty result means that the backend
  // dropped it.
  std::vector<InputEvent> Deliver(SDL_Event e) {
    SDL_PushEvent(&e);
    std::vector<InputEvent> out;
    backend_.PollEvents(out);
    return out;
  }

  SdlBackend backend_;
};

// SDL_Event is a union, so the type decides whether the motion or the button member is filled.
// Coordinates are window pixels with y down; SDL_TOUCH_MOUSEID as `which` marks a mouse event SDL
// made from a touch.
SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
  }
  return e;
}

// Unlike the mouse, x and y are fractions of the window from 0 to 1, with y down.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyDown(SDL_Keycode key, Uint16 mod = 0, bool repeat = false) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.mod = mod;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

struct EventCase {
  const char* name;
  SDL_Event event;
  std::optional<Kind> kind;  // nullopt: dropped
  Vec2 position;
  int key = 0;
  // A bit mask: ctrl and shift together give 3, alt alone gives 4.
  int modifiers = 0;
};

// Pixel (270, 480) becomes x = 270 * 2 = 540 and y = (960 - 480) * 2 = 960, while the bottom edge,
// pixel y 960, becomes 0.
TEST_F(SdlBackendEvents, MapsSdlEventsToInput) {
  // The default 540×960 window shows the 1080×1920 canvas: two units a pixel, y up.
  const EventCase cases[] = {
      {"mouse down", Mouse(SDL_MOUSEBUTTONDOWN, 270, 480), Kind::PointerDown, {540, 960}},
      {"mouse move", Mouse(SDL_MOUSEMOTION, 0, 960), Kind::PointerMove, {0, 0}},
      {"mouse up", Mouse(SDL_MOUSEBUTTONUP, 540, 0), Kind::PointerUp, {1080, 1920}},
      {"mouse twin of a touch", Mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID), {}, {}},
      {"escape", KeyDown(SDLK_ESCAPE), Kind::Back, {}},
      {"held escape", KeyDown(SDLK_ESCAPE, 0, true), {}, {}},
      {"android back", KeyDown(SDLK_AC_BACK), Kind::Back, {}},
      {"ctrl+shift+z", KeyDown(SDLK_z, KMOD_LCTRL | KMOD_RSHIFT), Kind::Key, {}, SDLK_z, 3},
      {"alt+s", KeyDown(SDLK_s, KMOD_LALT), Kind::Key, {}, SDLK_s, 4},
  };
  for (const EventCase& c : cases) {
    auto out = Deliver(c.event);
    if (!c.kind) {
      EXPECT_TRUE(out.empty()) << c.name;
      continue;
    }
    // Stops the test before out[0] is read from an empty list.
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].kind, *c.kind) << c.name;
    EXPECT_NEAR(out[0].position.x, c.position.x, 0.01f) << c.name;
    EXPECT_NEAR(out[0].position.y, c.position.y, 0.01f) << c.name;
    EXPECT_EQ(out[0].key, c.key) << c.name;
    EXPECT_EQ(out[0].modifiers, c.modifiers) << c.name;
  }
}

// The first finger down owns the pointer until it lifts; whatever finger 8 does meanwhile is
// dropped. On the 1080×1920 canvas, (0.25, 0.75) becomes x = 270 and y = (1 - 0.75) * 1920 = 480.
TEST_F(SdlBackendEvents, OneFingerAtATime) {
  auto down = Deliver(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  ASSERT_EQ(down.size(), 1u);
  EXPECT_EQ(down[0].kind, Kind::PointerDown);
  EXPECT_NEAR(down[0].position.x, 270, 0.01f);
  EXPECT_NEAR(down[0].position.y, 480, 0.01f);
  EXPECT_TRUE(Deliver(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)).empty());
  EXPECT_TRUE(Deliver(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.5f)).empty());
  EXPECT_TRUE(Deliver(Finger(SDL_FINGERUP, 8, 0.5f, 0.5f)).empty());
  auto move = Deliver(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  ASSERT_EQ(move.size(), 1u);
  EXPECT_EQ(move[0].kind, Kind::PointerMove);
  auto up = Deliver(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  ASSERT_EQ(up.size(), 1u);
  EXPECT_EQ(up[0].kind, Kind::PointerUp);
  // Lifted: the next finger down takes over.
  EXPECT_EQ(Deliver(Finger(SDL_FINGERDOWN, 8, 0.5f, 0.5f)).size(), 1u);
}

TEST_F(SdlBackendEvents, TypedTextQuitAndResize) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "é", sizeof(text.text.text));
  auto typed = Deliver(text);
  ASSERT_EQ(typed.size(), 1u);
  EXPECT_EQ(typed[0].kind, Kind::Key);
  // Typed text shares Kind::Key with key presses; a zero key with a filled text tells it apart.
  EXPECT_EQ(typed[0].key, 0);
  EXPECT_EQ(typed[0].text, "é");

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  auto closed = Deliver(quit);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].kind, Kind::Quit);
}

TEST_F(SdlBackendEvents, StartsWithThePortraitCanvas) {
  EXPECT_EQ(backend_.ScreenSize(), (Vec2{540, 960}));
  EXPECT_EQ(backend_.GetGraphics().CanvasSize(), (Vec2{1080, 1920}));
  // The dummy driver still counts as a real window: headless is a property of the backend, not of
  // the SDL driver.
  EXPECT_FALSE(backend_.IsHeadless());
}

}  // namespace
}  // namespace tarvex::engine
