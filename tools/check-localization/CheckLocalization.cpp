// Checks the text tables against the keys the game uses.
//
//   check-localization --src DIR --tables DIR     report every problem, exit 1 if there is any
//   check-localization --src DIR --keys           print the keys, one JSON string a line
//
// A key is an English text given as a string literal to a call that takes a key (GetText,
// LocalizationKey, LocalizationText::Bind, ... see kCalls), or listed in LocalizationKeys, anywhere
// under --src. Every table (*.json under --tables) must be one JSON object of strings holding
// exactly those keys, each translation keeping the placeholders of its key ({0}, {1}, ... and
// the "xx" of the achievement texts); English.json maps every key to itself.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The calls that take a key, and which argument it is.
struct KeyCall {
  const char* name;
  int argument;
};
const KeyCall kCalls[] = {{"GetText", 0},
                          {"LocalizationKey", 0},
                          {"LocalizationKeys", 0},
                          {"SetKey", 0},
                          {"SetTitle", 0},
                          {"SetWorldName", 0},
                          {"Bind", 1},
                          {"SetLocalizedMessage", 0}};

struct Use {
  std::string file;
  int line;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Reads one C++ string literal starting at text[at] == '"'; returns false when it is not closed.
bool ReadLiteral(const std::string& text, std::size_t& at, std::string& out) {
  ++at;
  while (at < text.size() && text[at] != '"') {
    char c = text[at++];
    if (c != '\\') {
      out += c;
      continue;
    }
    if (at >= text.size()) return false;
    char e = text[at++];
    switch (e) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'u':
      case 'U': {
        std::size_t digits = e == 'u' ? 4 : 8;
        if (at + digits > text.size()) return false;
        AppendUtf8(out, static_cast<unsigned>(std::stoul(text.substr(at, digits), nullptr, 16)));
        at += digits;
        break;
      }
      default:
        out += e;
    }
  }
  if (at >= text.size()) return false;
  ++at;
  return true;
}

void SkipSpace(const std::string& text, std::size_t& at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Reads the literal starting at text[at] (adjacent literals join as in C++).
bool ReadKey(const std::string& text, std::size_t& at, std::string& key) {
  if (at >= text.size() || text[at] != '"') return false;
  while (at < text.size() && text[at] == '"') {
    if (!ReadLiteral(text, at, key)) return false;
    SkipSpace(text, at);
  }
  return true;
}

// Skips one argument (brackets and literals included) up to the comma after it.
bool SkipArgument(const std::string& text, std::size_t& at) {
  int depth = 0;
  while (at < text.size()) {
    char c = text[at];
    if (c == '"') {
      std::string ignored;
      if (!ReadLiteral(text, at, ignored)) return false;
      continue;
    }
    if (c == '(' || c == '{' || c == '[') ++depth;
    if (c == ')' || c == '}' || c == ']') {
      if (depth == 0) return false;
      --depth;
    }
    ++at;
    if (c == ',' && depth == 0) return true;
  }
  return false;
}

// Every literal key of one source file: the key argument of a call when it is a literal (and
// nothing more), or every member of the braced list given to LocalizationKeys.
void CollectKeys(const fs::path& path, const std::string& shown,
                 std::map<std::string, std::vector<Use>>& keys) {
  std::string text = ReadFile(path);
  for (const KeyCall& call : kCalls) {
    std::string name = call.name;
    const bool list = name == "LocalizationKeys";
    for (std::size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
      if ((at > 0 && IsWordChar(text[at - 1])) ||
          (at + name.size() < text.size() && IsWordChar(text[at + name.size()])))
        continue;
      std::size_t p = at + name.size();
      SkipSpace(text, p);
      if (p >= text.size() || text[p] != '(') continue;
      ++p;
      SkipSpace(text, p);
      bool skipped = true;
      for (int k = 0; k < call.argument && skipped; ++k) {
        skipped = SkipArgument(text, p);
        SkipSpace(text, p);
      }
      if (!skipped) continue;
      if (list) {
        if (p >= text.size() || text[p] != '{') continue;
        ++p;
        SkipSpace(text, p);
      }
      const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + at, '\n'));
      while (true) {
        std::string key;
        if (!ReadKey(text, p, key)) break;
        // A literal that only starts an expression ("a" + b) is not a key.
        if (p >= text.size() || (text[p] != ',' && text[p] != ')' && text[p] != '}')) break;
        keys[key].push_back({shown, line});
        if (!list || p >= text.size() || text[p] != ',') break;
        ++p;
        SkipSpace(text, p);
      }
    }
  }
}

std::map<std::string, std::vector<Use>> KeysUnder(const fs::path& src) {
  std::map<std::string, std::vector<Use>> keys;
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const auto& f : files) CollectKeys(f, fs::relative(f, src.parent_path()).string(), keys);
  return keys;
}

// The placeholders of a text, sorted, so that a reordered translation still matches.
std::vector<std::string> Placeholders(const std::string& text) {
  static const std::regex pattern(R"(\{[0-9]+\}|xx)");
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it)
    found.push_back(it->str());
  std::sort(found.begin(), found.end());
  return found;
}

std::string Join(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& i : items) out += (out.empty() ? "" : " ") + i;
  return out.empty() ? "none" : out;
}

int CheckTable(const fs::path& path, const std::map<std::string, std::vector<Use>>& keys) {
  const std::string name = path.filename().string();
  const bool english = path.stem() == "English";
  int problems = 0;
  auto report = [&](const std::string& what) {
    std::cout << name << ": " << what << "\n";
    ++problems;
  };
  nlohmann::json table;
  try {
    table = nlohmann::json::parse(ReadFile(path));
  } catch (const nlohmann::json::exception& e) {
    report(std::string("not JSON: ") + e.what());
    return problems;
  }
  if (!table.is_object()) {
    report("not a JSON object");
    return problems;
  }
  for (const auto& [key, value] : table.items()) {
    nlohmann::json quoted = key;
    if (!keys.count(key)) report("key the game does not use: " + quoted.dump());
    if (!value.is_string()) {
      report("value of " + quoted.dump() + " is not a string");
      continue;
    }
    const std::string text = value.get<std::string>();
    if (english && text != key)
      report("English text of " + quoted.dump() + " differs from its key");
    if (Placeholders(text) != Placeholders(key))
      report("placeholders of " + quoted.dump() + ": key has " + Join(Placeholders(key)) +
             ", translation has " + Join(Placeholders(text)));
  }
  for (const auto& [key, uses] : keys) {
    if (table.contains(key)) continue;
    nlohmann::json quoted = key;
    report("missing key " + quoted.dump() + " (used in " + uses.front().file + ":" +
           std::to_string(uses.front().line) + ")");
  }
  return problems;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path src;
  fs::path tables;
  bool printKeys = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--src" && i + 1 < argc) {
      src = argv[++i];
    } else if (arg == "--tables" && i + 1 < argc) {
      tables = argv[++i];
    } else if (arg == "--keys") {
      printKeys = true;
    } else {
      std::cerr << "usage: check-localization --src DIR (--tables DIR | --keys)\n";
      return 2;
    }
  }
  if (src.empty() || !fs::is_directory(src) || (!printKeys && !fs::is_directory(tables))) {
    std::cerr << "check-localization: --src and --tables must name directories\n";
    return 2;
  }
  const auto keys = KeysUnder(fs::absolute(src));
  if (printKeys) {
    for (const auto& [key, uses] : keys) std::cout << nlohmann::json(key).dump() << "\n";
    return 0;
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(tables))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  if (std::none_of(files.begin(), files.end(),
                   [](const fs::path& f) { return f.stem() == "English"; })) {
    std::cout << "English.json: missing\n";
    return 1;
  }
  int problems = 0;
  for (const auto& f : files) problems += CheckTable(f, keys);
  std::cout << keys.size() << " keys, " << files.size() << " tables, " << problems << " problems\n";
  return problems == 0 ? 0 : 1;
}
