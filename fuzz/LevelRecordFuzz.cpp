// Level records as a player's or designer's file may hold them: read, checked, written again.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/level/DataSerialize.h"
#include "core/level/Level.h"
#include "core/level/LevelCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (bool names : {false, true}) {
    try {
      auto level = tarvex::DataSerialize::Deserialize<tarvex::Level>(text, names);
      if (!tarvex::LevelCheck::Problem(level)) {
        tarvex::DataSerialize::Serialize(level, names);
      }
    } catch (const std::exception&) {
      // Refused with a reason is the right answer to bad input.
    }
  }
  return 0;
}
