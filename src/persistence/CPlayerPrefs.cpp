/*
 * Keeps player values in the prefs store, with integers and strings encrypted unless that is
 * switched off. A value travels as text through UTF-16LE, AES-256-CBC and Base64 on the way in,
 * and through the same steps backwards on the way out. The cipher key depends on the value's own
 * name and on two salts, which must be set or loadable from the settings resource before the first
 * encryption. Derived ciphers are cached in the shared state until the salts change. A stored
 * value that cannot be read is moved to another name, and the caller gets the default.
 */
#include "persistence/CPlayerPrefs.h"

#include <charconv>
#include <map>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <openssl/evp.h>
#include <nlohmann/json.hpp>

#include "engine/base/GameContext.h"
#include "engine/base/Log.h"
#include "engine/base/PrefsStore.h"
#include "engine/base/Resources.h"
#include "engine/base/Tasks.h"
#include "engine/base/Utf8.h"

namespace tarvex {
namespace {

// Part of the stored format: another count derives other ciphers, and values already written would
// no longer decrypt.
constexpr int kPbkdfIterations = 1000;
constexpr const char* kSettingsResource = "Config/settings.json";

struct Derived {
  std::array<unsigned char, 32> key;
  std::array<unsigned char, 16> iv;
};

// An empty salt means that nothing is configured yet; pbkdf2Salt has a meaning only once salt is
// set.
struct State {
  bool useRijndael = true;
  std::optional<int> salt;
  CPlayerPrefs::PbkdfSalt pbkdf2Salt{};
  std::map<std::string, Derived> ciphers;  // by password, for the life of the process
};

State& S() { return engine::GameContext::Current().Get<State>(); }

engine::PrefsStore& Store() { return engine::PrefsStore::Default(); }

// A missing or bad resource leaves the salt empty, so the next call tries again.
void LoadSalts() {
  if (S().salt) return;
  if (auto text = engine::Resources::LoadText(kSettingsResource)) CPlayerPrefs::LoadSettings(*text);
}

void RequireSalts() {
  LoadSalts();
  if (!S().salt) {
    // Writing with made-up salts would leave values no later run could read.
    engine::Log::Error("CPlayerPrefs: no salts configured (resource {})", kSettingsResource);
    throw std::runtime_error("CPlayerPrefs has no salts configured");
  }
}

// Two lower-case digits a byte, so 10 gives "0a"; the result serves as a password, which makes the
// letter case matter.
std::string HexOf(const unsigned char* bytes, std::size_t n) {
  std::string out;
  out.reserve(n * 2);
  for (std::size_t i = 0; i < n; ++i) out += fmt::format("{:02x}", bytes[i]);
  return out;
}

// Key "gold" with salt 12 hashes "gold12" into 32 hex digits. The salt must be set before the
// call, since it is read without a check.
std::string Password(const std::string& key) {
  std::string text = key + std::to_string(*S().salt);
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), md, &length, EVP_md5(), nullptr) != 1) {
    throw std::runtime_error("MD5 failed");
  }
  return HexOf(md, length);
}

Derived Derive(const std::string& password, const CPlayerPrefs::PbkdfSalt& salt) {
  unsigned char bytes[48];
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                        static_cast<int>(salt.size()), kPbkdfIterations, EVP_sha1(), sizeof bytes,
                        bytes) != 1) {
    throw std::runtime_error("PBKDF2 failed");
  }
  // One 48-byte run supplies both parts, the key first and then the IV; this split is part of the
  // stored format too.
  Derived d;
  std::copy(bytes, bytes + 32, d.key.begin());
  std::copy(bytes + 32, bytes + 48, d.iv.begin());
  return d;
}

// Derives on first use and then answers from the cache, as the iterations are slow. The reference
// stays valid while other entries are added, but not after SetSalts clears the map.
const Derived& CipherFor(const std::string& key) {
  RequireSalts();
  std::string password = Password(key);
  auto it = S().ciphers.find(password);
  if (it != S().ciphers.end()) return it->second;
  return S().ciphers.emplace(password, Derive(password, S().pbkdf2Salt)).first->second;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<std::string> RunCipher(const Derived& d, const std::string& input, bool encrypt) {
  CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
  if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, d.key.data(), d.iv.data(),
                                encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding adds at most one 16-byte block, so the output always fits.
  std::string out(input.size() + 32, '\0');
  int n1 = 0;
  int n2 = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // The final step writes after the n1 bytes already produced. When decrypting it also checks the
  // padding, so a cut-off value, or nearly always a wrong key, ends as nullopt.
  if (EVP_CipherUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), o + n1, &n2) != 1) {
    return std::nullopt;
  }
  out.resize(static_cast<std::size_t>(n1 + n2));
  return out;
}

std::string Base64Encode(const std::string& bytes) {
  // Four characters for each started group of three bytes, plus one for the terminator
  // EVP_EncodeBlock writes. For 16 bytes that is 25, cut to 24 below.
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()),
                          static_cast<int>(bytes.size()));
  out.resize(static_cast<std::size_t>(n));
  return out;
}

// Strict: the standard alphabet, padded to a multiple of four, nothing else.
std::optional<std::string> Base64Decode(const std::string& text) {
  // Encrypted values are never empty, because padding adds a block even to empty text.
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    int v[4];
    int pad = 0;
    for (int k = 0; k < 4; ++k) {
      char c = text[i + k];
      // Padding counts only in the last two places of the last group; after one "=" only another
      // may follow.
      if (c == '=' && last && k >= 2) {
        v[k] = 0;
        ++pad;
      } else if (pad > 0 || (v[k] = value(c)) < 0) {
        return std::nullopt;
      }
    }
    // "QQ==" gives 16, 16, 0, 0 and so 0x410000; with two pads only the top byte, "A", is kept.
    unsigned triple = (v[0] << 18) | (v[1] << 12) | (v[2] << 6) | v[3];
    out += static_cast<char>((triple >> 16) & 0xff);
    if (pad < 2) out += static_cast<char>((triple >> 8) & 0xff);
    if (pad < 1) out += static_cast<char>(triple & 0xff);
  }
  return out;
}

// Malformed UTF-8 becomes U+FFFD, as the platform's encoder does.
std::string Utf8ToUtf16Le(const std::string& text) {
  std::string out;
  auto put = [&out](unsigned unit) {
    out += static_cast<char>(unit & 0xff);
    out += static_cast<char>((unit >> 8) & 0xff);
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot start a
    // character.
    const int extra = c < 0x80         ? 0
                      : (c >> 5) == 6  ? 1
                      : (c >> 4) == 14 ? 2
                      : (c >> 3) == 30 ? 3
                                       : -1;
    // Unless a whole sequence proves valid, one byte is consumed as U+FFFD and reading resumes at
    // the next byte.
    unsigned cp = 0xFFFD;
    std::size_t len = 1;
    if (extra == 0) {
      cp = c;
    } else if (extra > 0 && i + static_cast<std::size_t>(extra) < text.size()) {
      // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for one, two or three
      // extra bytes.
      unsigned v = c & (0x3Fu >> extra);
      bool ok = true;
      for (int k = 1; ok && k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(text[i + k]);
        ok = (cc & 0xC0) == 0x80;
        v = (v << 6) | (cc & 0x3F);
      }
      static constexpr unsigned kMin[] = {0, 0x80, 0x800, 0x10000};
      // Refuses overlong forms, values past the Unicode range and surrogates. The bytes C0 80
      // decode to 0, below the two-byte minimum of 0x80.
      if (ok && v >= kMin[extra] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
        len = static_cast<std::size_t>(extra) + 1;
      }
    }
    i += len;
    if (cp >= 0x10000) {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      cp -= 0x10000;
      put(0xD800 + (cp >> 10));
      put(0xDC00 + (cp & 0x3FF));
    } else {
      put(cp);
    }
  }
  return out;
}

std::optional<std::string> Utf16LeToUtf8(const std::string& bytes) {
  // Each unit takes two bytes, so an odd count cannot be UTF-16.
  if (bytes.size() % 2 != 0) return std::nullopt;
  std::string out;
  auto unitAt = [&bytes](std::size_t i) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) |
           (static_cast<unsigned>(static_cast<unsigned char>(bytes[i + 1])) << 8);
  };
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    unsigned cp = unitAt(i);
    // A pair needs four bytes from i on. A high surrogate without its low half becomes U+FFFD and
    // the unit after it is read on its own.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 3 < bytes.size()) {
      unsigned low = unitAt(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      } else {
        cp = 0xFFFD;
      }
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;
    }
    engine::AppendUtf8(out, cp);
  }
  return out;
}

// The stored text of an encrypted value, decoded; nullopt when absent. A value that does not
// decode is moved aside.
std::optional<std::string> ReadEncrypted(const std::string& key) {
  if (!Store().HasKey(key)) return std::nullopt;
  // An entry of another type, such as an integer stored while encryption was off, is moved aside
  // as well.
  if (Store().TypeOf(key) == engine::PrefsStore::ValueType::String) {
    // With no salts configured, Decrypt throws for well-formed Base64, so such a value stays where
    // it is instead of being moved aside.
    if (auto text = CPlayerPrefs::Decrypt(key, Store().GetString(key))) return text;
  }
  CPlayerPrefs::KeepAside(key, "cannot be decrypted");
  return std::nullopt;
}

}  // namespace

void CPlayerPrefs::SetSalts(int salt, const PbkdfSalt& pbkdf2Salt) {
  S().salt = salt;
  S().pbkdf2Salt = pbkdf2Salt;
  // The cache is looked up by password, which does not cover pbkdf2Salt, so old entries would be
  // taken for current ones.
  S().ciphers.clear();
}

bool CPlayerPrefs::LoadSettings(const std::string& settingsJson, std::string* problem) {
  auto fail = [&](const std::string& why) {
    engine::Log::Error("CPlayerPrefs: bad \"cplayerprefs\" settings: {}", why);
    if (problem) *problem = why;
    return false;
  };
  nlohmann::json settings;
  try {
    settings = nlohmann::json::parse(settingsJson);
  } catch (const std::exception& e) {
    return fail(e.what());
  }
  if (!settings.is_object() || !settings.contains("cplayerprefs") ||
      !settings["cplayerprefs"].is_object()) {
    return fail("cplayerprefs: missing");
  }
  const auto& salts = settings["cplayerprefs"];
  // Comparing the two widths refuses numbers outside int: 3000000000 would turn into -1294967296.
  if (!salts.contains("salt") || !salts["salt"].is_number_integer() ||
      salts["salt"].get<std::int64_t>() != salts["salt"].get<int>()) {
    return fail("cplayerprefs.salt: missing or not an integer");
  }
  if (!salts.contains("pbkdf2Salt") || !salts["pbkdf2Salt"].is_string()) {
    return fail("cplayerprefs.pbkdf2Salt: missing or not text");
  }
  const std::string hex = salts["pbkdf2Salt"].get<std::string>();
  PbkdfSalt bytes{};
  if (hex.size() != bytes.size() * 2) return fail("cplayerprefs.pbkdf2Salt: needs 26 digits");
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The end check catches a pair such as "4g", where parsing stops after one digit without an
    // error.
    auto [end, ec] = std::from_chars(hex.data() + 2 * i, hex.data() + 2 * i + 2, bytes[i], 16);
    if (ec != std::errc() || end != hex.data() + 2 * i + 2) {
      return fail("cplayerprefs.pbkdf2Salt: not hexadecimal");
    }
  }
  // Reached only when both salts have been read in full, so bad settings leave the earlier ones in
  // force.
  SetSalts(salts["salt"].get<int>(), bytes);
  return true;
}

bool CPlayerPrefs::HasSalts() { return S().salt.has_value(); }

// Fills the cipher cache ahead of use. Without salts it returns quietly, and the first real use
// reports the problem.
void CPlayerPrefs::PrepareInBackground(const std::vector<std::string>& keys) {
  LoadSalts();
  if (!S().salt) return;
  // The tasks work on copies, so they do not touch the shared state from a worker thread.
  const int salt = *S().salt;
  const PbkdfSalt pbkdf2Salt = S().pbkdf2Salt;
  bool first = true;
  // A task per key, so that the first keys are ready early and several workers share the rest.
  for (const std::string& key : keys) {
    std::string password = Password(key);
    if (S().ciphers.count(password)) continue;
    // Shared by the worker, which fills it, and the completion step, which reads it.
    auto derived = std::make_shared<Derived>();
    engine::Tasks::Run(
        [password, derived, pbkdf2Salt, warm = std::exchange(first, false)] {
          // The first use of each digest and cipher also loads OpenSSL's providers.
          if (warm) {
            CipherCtx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
            if (ctx) EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, nullptr, nullptr, 1);
          }
          *derived = Derive(password, pbkdf2Salt);
        },
        // On the main thread, which alone reads the ciphers; salts changed meanwhile void them.
        [password, derived, salt, pbkdf2Salt] {
          if (S().salt != salt || S().pbkdf2Salt != pbkdf2Salt) return;
          // If CipherFor derived the same password meanwhile, emplace keeps that entry, and
          // references to it stay valid.
          S().ciphers.emplace(password, *derived);
        });
  }
}

// Existing entries are not converted. Doubles ignore the switch.
void CPlayerPrefs::useRijndael(bool use) { S().useRijndael = use; }
bool CPlayerPrefs::UseRijndael() { return S().useRijndael; }

bool CPlayerPrefs::HasKey(const std::string& key) { return Store().HasKey(key); }
void CPlayerPrefs::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void CPlayerPrefs::DeleteAll() { Store().DeleteAll(); }
void CPlayerPrefs::Save() { Store().Save(); }

void CPlayerPrefs::SetInt(const std::string& key, int value) {
  if (!S().useRijndael) {
    Store().SetInt(key, value);
    return;
  }
  // Encrypted integers are stored as decimal text, which GetInt parses again after decrypting.
  Store().SetString(key, Encrypt(key, std::to_string(value)));
}

int CPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  if (!S().useRijndael) return Store().GetInt(key, defaultValue);
  auto text = ReadEncrypted(key);
  if (!text) return defaultValue;
  if (auto value = ParseInt(*text)) return *value;
  // The value decrypted but holds other text, for instance one written by SetString under the same
  // key.
  KeepAside(key, "is not an integer");
  return defaultValue;
}

void CPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  Store().SetString(key, S().useRijndael ? Encrypt(key, value) : value);
}

std::string CPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  if (!S().useRijndael) return Store().GetString(key, defaultValue);
  return ReadEncrypted(key).value_or(defaultValue);
}

void CPlayerPrefs::SetBool(const std::string& key, bool value) { SetInt(key, value ? 1 : 0); }

bool CPlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
  if (!HasKey(key)) return defaultValue;
  // A stored value that had to be moved aside reads as absent.
  int value = GetInt(key, defaultValue ? 1 : 0);
  // Integers other than 1 read as false.
  return value == 1;
}

void CPlayerPrefs::SetDouble(const std::string& key, double value) {
  // Stored as readable text in both modes, so no salts are needed.
  Store().SetString(key, FormatDouble(value));
}

double CPlayerPrefs::GetDouble(const std::string& key, double defaultValue) {
  if (!HasKey(key)) return defaultValue;
  // A number stored under the store's own integer or float type does not count as a double and is
  // moved aside.
  if (Store().TypeOf(key) == engine::PrefsStore::ValueType::String) {
    if (auto value = ParseDouble(Store().GetString(key))) return *value;
  }
  KeepAside(key, "is not a number");
  return defaultValue;
}

// Throws when no salts are configured. The same key, text and salts always give the same result.
std::string CPlayerPrefs::Encrypt(const std::string& key, const std::string& text) {
  auto bytes = RunCipher(CipherFor(key), Utf8ToUtf16Le(text), true);
  if (!bytes) throw std::runtime_error("AES encryption failed");
  return Base64Encode(*bytes);
}

std::optional<std::string> CPlayerPrefs::Decrypt(const std::string& key,
                                                 const std::string& stored) {
  // Decoding comes first, so text that is not Base64 gives nullopt even without salts.
  auto bytes = Base64Decode(stored);
  if (!bytes) return std::nullopt;
  auto plain = RunCipher(CipherFor(key), *bytes, false);
  if (!plain) return std::nullopt;
  return Utf16LeToUtf8(*plain);
}

std::optional<int> CPlayerPrefs::ParseInt(const std::string& text) {
  // Decimal with an optional sign, as the platform's integer parser takes it.
  std::string_view v = text;
  // from_chars accepts a minus sign but no plus.
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  if (v.empty()) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), value);
  // Demands that the whole text is used: "5x", " 5" and the overflowing 2147483648 all give
  // nullopt.
  if (ec != std::errc() || end != v.data() + v.size()) return std::nullopt;
  return value;
}

std::optional<double> CPlayerPrefs::ParseDouble(const std::string& text) {
  if (text.empty()) return std::nullopt;
  double value = 0;
  // Like the formatting in FormatDouble, this ignores the locale, so the decimal point is the same
  // on each system.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::string CPlayerPrefs::FormatDouble(double value) {
  // The shortest text that reads back as the same double.
  return fmt::format("{}", value);
}

// Moves the raw value out of the way so that the key reads as absent, and returns the new name.
std::string CPlayerPrefs::KeepAside(const std::string& key, const std::string& why) {
  std::string target = "corrupt." + key;
  // Takes the first free name, "corrupt.gold", then "corrupt.gold.2" and so on, so values kept
  // earlier are not overwritten.
  for (int n = 2; Store().HasKey(target); ++n) target = fmt::format("corrupt.{}.{}", key, n);
  if (auto raw = Store().Get(key)) {
    // The copy keeps the stored type and the undecoded content.
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, int>) {
            Store().SetInt(target, v);
          } else if constexpr (std::is_same_v<V, float>) {
            Store().SetFloat(target, v);
          } else {
            Store().SetString(target, v);
          }
        },
        *raw);
  }
  // Runs after the copy, since the raw value is read from this key.
  Store().DeleteKey(key);
  engine::Log::Warning("Stored value \"{}\" {}; kept as \"{}\" and read as absent", key, why,
                       target);
  return target;
}

}  // namespace tarvex
