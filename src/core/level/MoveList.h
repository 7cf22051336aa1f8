#pragma once
// The one move format shared by solve, sim and verify: a list of AMove records, as a level
// record's "moves" holds them and as `tarvex solve` prints them under "solution".
#include <optional>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/level/AMove.h"

namespace tarvex {

class MoveList {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The moves of a level record ({"moves":[...]}), of solve's output ({"solution":[...]}) or a
  // bare list of moves; nullopt for any other JSON (a script of steps, say). Throws Error for a
  // list that is there but holds something that is not a move.
  static std::optional<std::vector<AMove>> Read(const nlohmann::json& value);
};

}  // namespace tarvex
