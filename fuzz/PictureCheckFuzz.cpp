// Pictures: the check and the dash cutting that stand before the rasteriser must themselves take
// any text (the cutting sees only what passed the check, as when a picture is loaded).
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sdl/PictureCheck.h"
#include "engine/sdl/SvgDashes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string svg(reinterpret_cast<const char*>(data), size);
  if (!tarvex::engine::PictureCheck::Problem(svg)) tarvex::engine::SvgDashes::Cut(svg);
  return 0;
}
