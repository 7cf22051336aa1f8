/*
 * Turns built levels into manifest records and moves those records to and from disk. FromBuilt
 * makes a record, Write sorts the records into plan order and saves them, and Read brings them
 * back. The generator settings travel as JSON text inside a record but are stored as a nested
 * object, and the ordered JSON type keeps their keys in place across a round trip.
 */
#include "generator/content/CatalogueManifest.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/Files.h"
#include "generator/content/CataloguePlan.h"

namespace tarvex::LevelGenerate {

using Json = nlohmann::ordered_json;

namespace {
// Settings are floats; three places keep the manifest readable.
double Rounded(float value) { return static_cast<double>(std::lround(value * 1000.0f)) / 1000.0; }
}  // namespace

std::filesystem::path CatalogueManifest::File(const std::filesystem::path& contentDir) {
  return contentDir / "Catalogue" / "manifest.json";
}

CatalogueManifest::Record CatalogueManifest::FromBuilt(const CatalogueBuilder::Built& b) {
  const CatalogueEntry& e = b.entry;
  // moveCount comes from the build result, not from the entry. Rates pass through Rounded, so 0.1f
  // becomes lround(100) / 1000 and is written as 0.1.
  Json settings = {{"mode", Level::ModeName(e.generatorMode)},
                   {"size", e.size},
                   {"starCount", 3},
                   {"moveCount", b.moveCount},
                   {"emptyRate", Rounded(e.emptyRate)},
                   {"fixRate", Rounded(e.fixRate)},
                   {"nonePathRate", Rounded(e.nonePathRate)},
                   {"rotateCount", e.rotateCount},
                   {"rotateProbability", 1.0},
                   {"parWanted", {e.minPar, e.maxPar}}};
  return {e.ResourcePath(),   b.seed,    b.attempt, settings.dump(),
          b.level.targetMove, b.optimal, b.states};
}

std::vector<CatalogueManifest::Record> CatalogueManifest::Read(
    const std::filesystem::path& contentDir) {
  std::ifstream in(File(contentDir), std::ios::binary);
  // A file that cannot be opened counts as no manifest, so callers get an empty list rather than
  // an exception.
  if (!in) return {};
  std::stringstream text;
  text << in.rdbuf();
  std::vector<Record> records;
  try {
    const Json manifest = Json::parse(text.str());
    for (const Json& r : manifest.at("levels")) {
      records.push_back({r.at("path").get<std::string>(), r.at("seed").get<std::uint64_t>(),
                         r.at("attempt").get<int>(), r.at("settings").dump(),
                         r.at("targetMove").get<int>(), r.at("optimal").get<bool>(),
                         r.at("states").get<std::size_t>()});
    }
  } catch (const Json::exception& e) {
    // Json::exception covers bad syntax, a missing key and a value of the wrong type, so one
    // faulty record rejects the whole file.
    throw std::runtime_error(File(contentDir).string() + " is damaged: " + e.what());
  }
  return records;
}

void CatalogueManifest::Write(const std::filesystem::path& contentDir, std::vector<Record> records,
                              std::uint64_t seed) {
  std::map<std::string, std::size_t> order;
  // The map's size before each insert is the entry's index in the plan, which serves as its rank.
  for (const CatalogueEntry& e : CataloguePlan::Full())
    order.emplace(e.ResourcePath(), order.size());
  auto rank = [&](const Record& r) {
    auto it = order.find(r.path);
    // Paths outside the plan rank behind all planned ones, and the stable sort leaves them in the
    // order they were given.
    return it == order.end() ? order.size() : it->second;
  };
  std::stable_sort(records.begin(), records.end(),
                   [&](const Record& a, const Record& b) { return rank(a) < rank(b); });
  std::ostringstream out;
  out << "{\"seed\":" << seed << ",\"levels\":[";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const Record& r = records[i];
    // Settings are parsed again so that they nest as an object instead of an escaped string. Text
    // that is not JSON throws here, before the file is touched.
    Json line = {{"path", r.path},
                 {"seed", r.seed},
                 {"attempt", r.attempt},
                 {"settings", Json::parse(r.settings)},
                 {"targetMove", r.targetMove},
                 {"optimal", r.optimal},
                 {"states", r.states}};
    out << (i ? ",\n" : "\n") << line.dump();
  }
  out << "\n]}\n";
  // Whole or not at all, so a killed build never leaves a manifest cut short.
  if (!engine::Files::WriteText(File(contentDir), out.str())) {
    throw std::runtime_error("cannot write " + File(contentDir).string());
  }
}

}  // namespace tarvex::LevelGenerate
