// The floor the game's drawing and start-up figures are measured against: the least an SDL2
// program can do for a frame like the game's. It opens SDL's software renderer (headless on a
// surface, as `tarvex play --headless` does, or in a window), then each frame clears, draws a
// full-screen background and ~200 blended quads at their textures' own size, and presents.
//
//   floor [--frames N] [--size WxH] [--window]
//
// Prints `first_frame_ms` (process start to the first frame presented; the start is
// TARVEX_STARTED_AT, seconds since the epoch, when the launcher sets it), `median_frame_ms` and
// `longest_frame_ms`, one per line.
#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kQuads = 200;
constexpr int kQuadPixels = 64;

double NowSeconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Milliseconds since the launcher's stamp, else since the kernel started the process (in clock
// ticks, so 10 ms steps).
double MillisecondsSinceStart() {
  if (const char* stamp = std::getenv("TARVEX_STARTED_AT")) {
    return (NowSeconds(CLOCK_REALTIME) - std::atof(stamp)) * 1000.0;
  }
  std::ifstream stat("/proc/self/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  for (int i = 0; i < 20 && fields >> field; ++i) {
  }
  const double started = std::stod(field) / static_cast<double>(sysconf(_SC_CLK_TCK));
  return (NowSeconds(CLOCK_BOOTTIME) - started) * 1000.0;
}

// A disc with a soft edge, so every quad really blends.
SDL_Texture* MakeDisc(SDL_Renderer* renderer) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, kQuadPixels, kQuadPixels, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  const float r = kQuadPixels / 2.0f;
  for (int y = 0; y < kQuadPixels; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < kQuadPixels; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r);
      const float alpha = std::clamp(r - d, 0.0f, 1.0f) * 0.85f;
      row[x] = static_cast<Uint32>(alpha * 255) << 24 | 0x00E0A040u;
    }
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

SDL_Texture* MakeBackground(SDL_Renderer* renderer, int width, int height) {
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    const auto shade = static_cast<Uint32>(40 + 120 * y / height);
    for (int x = 0; x < width; ++x) row[x] = 0xFF000000u | shade << 8 | (shade / 2);
  }
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  return texture;
}

int Usage() {
  std::fprintf(stderr, "usage: floor [--frames N] [--size WxH] [--window]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 480;
  int width = 540, height = 960;
  bool windowed = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--frames" && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else if (arg == "--size" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2) return Usage();
    } else if (arg == "--window") {
      windowed = true;
    } else {
      return Usage();
    }
  }
  if (frames < 1 || width < 1 || height < 1) return Usage();

  SDL_Window* window = nullptr;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (windowed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr, "floor: %s\n", SDL_GetError());
      return 1;
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  } else {
    target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
  }
  SDL_Texture* disc = renderer ? MakeDisc(renderer) : nullptr;
  SDL_Texture* background = renderer ? MakeBackground(renderer, width, height) : nullptr;
  if (!disc || !background) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }

  std::vector<double> times;
  double firstFrame = 0;
  const int columns = std::max(1, width / kQuadPixels);
  for (int frame = 0; frame < frames; ++frame) {
    const auto begin = std::chrono::steady_clock::now();
    SDL_Event event;
    while (windowed && SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 20, 24, 32, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, background, nullptr, nullptr);
    for (int q = 0; q < kQuads - 1; ++q) {
      // The quads drift, so no frame is the same as the last.
      const int x = (q % columns) * kQuadPixels + (frame + q) % 7;
      const int y = (q / columns) * kQuadPixels / 3 + (frame * 2 + q) % 11;
      const SDL_Rect place{x, y % height, kQuadPixels, kQuadPixels};
      SDL_RenderCopy(renderer, disc, nullptr, &place);
    }
    SDL_RenderPresent(renderer);
    if (frame == 0) firstFrame = MillisecondsSinceStart();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
            .count());
  }
  const double longest = *std::max_element(times.begin(), times.end());
  std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
  std::printf("first_frame_ms %.2f\nmedian_frame_ms %.3f\nlongest_frame_ms %.3f\n", firstFrame,
              times[times.size() / 2], longest);

  SDL_DestroyTexture(disc);
  SDL_DestroyTexture(background);
  SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  if (target) SDL_FreeSurface(target);
  SDL_Quit();
  return 0;
}
