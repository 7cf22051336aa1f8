// Picture numbers: the check that stands before the rasteriser must itself take any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/sdl/PictureCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tarvex::engine::PictureCheck::Problem(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
