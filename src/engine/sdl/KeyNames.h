#pragma once
// Key names of the backend's key-code set ("A", "F5", "Space", "Left"), for files that bind keys.
#include <optional>
#include <string>

namespace tarvex::engine {

class KeyNames {
 public:
  // The key code of a key name; none for a name that is not a key.
  static std::optional<int> KeyFromName(const std::string& name);
  static std::string NameOf(int key);
};

}  // namespace tarvex::engine
