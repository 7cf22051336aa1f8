#pragma once
// A read-only view of a preferences store as JSON: every stored key with its stored type and
// raw value, plus the decoded value for keys that go through CPlayerPrefs.
#include <nlohmann/json.hpp>

#include "engine/base/PrefsStore.h"

namespace tarvex {

class PrefsDump {
 public:
  // {"key": {"type": "int|float|string", "raw": ..., "decoded": ...}, ...} in key order. A
  // value that does not decode gets "decoded": null and an "error" text. Needs the salts.
  static nlohmann::ordered_json Dump(const engine::PrefsStore& store);
};

}  // namespace tarvex
