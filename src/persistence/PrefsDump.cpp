#include "persistence/PrefsDump.h"

#include "persistence/CPlayerPrefs.h"
#include "persistence/DataManager.h"

namespace tarvex {
namespace {

using Kind = DataManager::ValueKind;
using Json = nlohmann::ordered_json;

std::optional<Json> Decode(Kind kind, const std::string& key, const std::string& raw) {
  if (kind == Kind::PlainDouble) {
    if (auto value = CPlayerPrefs::ParseDouble(raw)) return Json(*value);
    return std::nullopt;
  }
  auto text = CPlayerPrefs::Decrypt(key, raw);
  if (!text) return std::nullopt;
  if (kind == Kind::EncryptedString) return Json(*text);
  auto value = CPlayerPrefs::ParseInt(*text);
  if (!value) return std::nullopt;
  if (kind == Kind::EncryptedBool) return Json(*value == 1);
  return Json(*value);
}

}  // namespace

nlohmann::ordered_json PrefsDump::Dump(const engine::PrefsStore& store) {
  Json out = Json::object();
  for (const std::string& key : store.Keys()) {
    auto value = store.Get(key);
    if (!value) continue;
    Json entry = Json::object();
    std::string raw;
    if (const int* i = std::get_if<int>(&*value)) {
      entry["type"] = "int";
      entry["raw"] = *i;
    } else if (const float* f = std::get_if<float>(&*value)) {
      entry["type"] = "float";
      entry["raw"] = *f;
    } else {
      raw = std::get<std::string>(*value);
      entry["type"] = "string";
      entry["raw"] = raw;
    }
    const DataManager::KeyInfo* info = DataManager::FindKey(key);
    if (info && info->ThroughCPlayerPrefs()) {
      auto decoded = entry["type"] == "string" ? Decode(info->kind, key, raw) : std::nullopt;
      if (decoded) {
        entry["decoded"] = *decoded;
      } else {
        entry["decoded"] = nullptr;
        entry["error"] = "cannot be decoded";
      }
    }
    out[key] = std::move(entry);
  }
  return out;
}

}  // namespace tarvex
