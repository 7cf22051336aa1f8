/*
 * Finds the move list in parsed JSON and converts it record by record, telling "no list here"
 * (nullopt) apart from "a broken list" (Error).
 */
#include "core/level/MoveList.h"

#include <string>

#include "core/level/DataSerialize.h"

namespace tarvex {

namespace {

bool LooksLikeMove(const nlohmann::json& v) { return v.is_object() && v.contains("moveBall"); }

}  // namespace

std::optional<std::vector<AMove>> MoveList::Read(const nlohmann::json& value) {
  const nlohmann::json* list = nullptr;
  if (value.is_object()) {
    // Solve's output counts its moves under "moves"; its list is the solution.
    const char* key = value.contains("solution") ? "solution" : "moves";
    if (value.contains(key)) list = &value[key];
    if (!list) return std::nullopt;
    if (!list->is_array()) throw Error("the move list must be a JSON array");
  } else if (value.is_array() && !value.empty() && LooksLikeMove(value.front())) {
    list = &value;
  } else {
    return std::nullopt;
  }
  std::vector<AMove> moves;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const nlohmann::json& m = (*list)[i];
    // The index in the message counts from 0.
    if (!LooksLikeMove(m)) throw Error("move " + std::to_string(i) + ": not a move " + m.dump());
    try {
      moves.push_back(DataSerialize::Deserialize<AMove>(m.dump()));
    } catch (const std::exception& e) {
      // Conversion failures are rethrown as Error, so a caller sees one type with the move's
      // index.
      throw Error("move " + std::to_string(i) + ": " + e.what());
    }
  }
  return moves;
}

}  // namespace tarvex
