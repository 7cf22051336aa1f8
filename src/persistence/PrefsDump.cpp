/*
 * Walks the store's keys and builds one JSON entry for each value found, with its type and raw
 * form. The key catalogue decides whether an entry also gets a decoded form, and a decoding
 * failure is recorded in that entry while the walk goes on. Text is made valid UTF-8 on its way
 * into the result, but decoding works on the untouched bytes.
 */
#include "persistence/PrefsDump.h"

#include <fmt/format.h>

#include "persistence/CPlayerPrefs.h"
#include "persistence/DataManager.h"

namespace tarvex {
namespace {

using Kind = DataManager::ValueKind;
using Json = nlohmann::ordered_json;

// Handles just the kinds that go through CPlayerPrefs; the caller filters out the rest. An empty
// result means that decrypting or parsing failed.
std::optional<Json> Decode(Kind kind, const std::string& key, const std::string& raw) {
  // Doubles are parsed directly from the raw text, so they must branch off before Decrypt.
  if (kind == Kind::PlainDouble) {
    if (auto value = CPlayerPrefs::ParseDouble(raw)) return Json(*value);
    return std::nullopt;
  }
  auto text = CPlayerPrefs::Decrypt(key, raw);
  if (!text) return std::nullopt;
  if (kind == Kind::EncryptedString) return Json(*text);
  auto value = CPlayerPrefs::ParseInt(*text);
  if (!value) return std::nullopt;
  // Only 1 counts as true; a decrypted 0 or 2 both give false.
  if (kind == Kind::EncryptedBool) return Json(*value == 1);
  return Json(*value);
}

// Bytes that are not UTF-8 are written as \xHH, so one odd value never stops the dump.
std::string Printable(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the sequence length: 0xC3 >> 5 is 6, so two bytes. A stray
    // continuation byte matches no case and gets 0.
    std::size_t length = c < 0x80           ? 1
                         : (c >> 5) == 0x6  ? 2
                         : (c >> 4) == 0xE  ? 3
                         : (c >> 3) == 0x1E ? 4
                                            : 0;
    // The length is checked against the text's end first, so the loop below cannot read past it.
    bool whole = length > 0 && i + length <= text.size();
    for (std::size_t k = 1; whole && k < length; ++k) {
      whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    }
    if (whole && length > 1) {
      // Overlong forms and surrogates are not UTF-8 either.
      const auto next = static_cast<unsigned char>(text[i + 1]);
      // Rejects what the bit patterns alone let through, including code points above U+10FFFF (F4
      // followed by 90 or more).
      whole =
          !(c == 0xC0 || c == 0xC1 || (c == 0xE0 && next < 0xA0) || (c == 0xED && next >= 0xA0) ||
            (c == 0xF0 && next < 0x90) || c > 0xF4 || (c == 0xF4 && next >= 0x90));
    }
    if (whole) {
      out.append(text, i, length);
      i += length;
    } else {
      // Only one byte is consumed, so scanning resumes right after it: C3 41 becomes \xC3 followed
      // by A.
      out += fmt::format("\\x{:02X}", c);
      ++i;
    }
  }
  return out;
}

}  // namespace

nlohmann::ordered_json PrefsDump::Dump(const engine::PrefsStore& store) {
  // Starting as an object makes an empty store give {} and lets the append below reach the
  // underlying container.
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
      entry["raw"] = Printable(raw);
    }
    const DataManager::KeyInfo* info = DataManager::FindKey(key);
    if (info && info->ThroughCPlayerPrefs()) {
      // A number stored under a key of these kinds is reported as undecodable without an attempt,
      // as they are kept as text.
      auto decoded = entry["type"] == "string" ? Decode(info->kind, key, raw) : std::nullopt;
      if (decoded) {
        entry["decoded"] =
            decoded->is_string() ? Json(Printable(decoded->get<std::string>())) : *decoded;
      } else {
        entry["decoded"] = nullptr;
        entry["error"] = "cannot be decoded";
      }
    }
    // Keys come sorted and unique, so each is appended rather than looked up among the others.
    out.get_ref<Json::object_t&>().Container::emplace_back(Printable(key), std::move(entry));
  }
  return out;
}

}  // namespace tarvex
