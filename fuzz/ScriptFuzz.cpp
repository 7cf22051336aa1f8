// Scripts of `tarvex sim` and scripted play: any JSON is refused with the step named, or runs.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "core/BoardSim.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  nlohmann::json script;
  try {
    script = nlohmann::json::parse(data, data + size);
  } catch (const std::exception&) {
    return 0;
  }
  try {
    tarvex::BoardSim::ValidateScript(script);
  } catch (const tarvex::BoardSim::InputError&) {
  }
  return 0;
}
