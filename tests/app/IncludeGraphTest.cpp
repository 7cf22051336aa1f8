// The folders of src/ depend one way: no chain of includes leads from one back to itself, not
// even between two folders of one library. (The build's include check holds the libraries to
// their layers.)
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tarvex {
namespace {

namespace fs = std::filesystem;
using Graph = std::map<std::string, std::set<std::string>>;

// Folder -> the folders its files include from, by the project's "folder/File.h" includes.
Graph FolderGraph(const fs::path& src) {
  Graph graph;
  const std::regex include(R"re(^\s*#\s*include\s+"([^"]+)/[^/"]+")re");
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    const std::string from = fs::relative(entry.path().parent_path(), src).generic_string();
    graph[from];
    std::ifstream in(entry.path());
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
      if (std::regex_search(line, m, include) && fs::is_directory(src / m[1].str()) &&
          m[1].str() != from) {
        graph[from].insert(m[1].str());
      }
    }
  }
  return graph;
}

// A cycle as "a -> b -> a", or empty.
std::string FindCycle(const Graph& graph) {
  std::map<std::string, int> state;  // 1 on the path, 2 done
  std::vector<std::string> path;
  std::string found;
  std::function<bool(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    auto it = graph.find(node);
    if (it != graph.end()) {
      for (const std::string& next : it->second) {
        if (state[next] == 1) {
          auto start = std::find(path.begin(), path.end(), next);
          for (auto p = start; p != path.end(); ++p) found += *p + " -> ";
          found += next;
          return true;
        }
        if (state[next] == 0 && visit(next)) return true;
      }
    }
    path.pop_back();
    state[node] = 2;
    return false;
  };
  for (const auto& [node, edges] : graph) {
    if (state[node] == 0 && visit(node)) return found;
  }
  return {};
}

TEST(IncludeGraph, NoCycleBetweenTheFoldersOfSrc) {
  const Graph graph = FolderGraph(fs::path(TARVEX_SOURCE_DIR) / "src");
  ASSERT_GT(graph.size(), 10u);
  EXPECT_EQ(FindCycle(graph), "");
}

TEST(IncludeGraph, ACycleIsFound) {
  EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}}), "a -> b -> c -> a");
  EXPECT_EQ(FindCycle({{"a", {"b"}}, {"b", {}}, {"c", {"a", "b"}}}), "");
}

}  // namespace
}  // namespace tarvex
