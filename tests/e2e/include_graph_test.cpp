// The modules' includes follow their declared DEPS: a module includes only its own headers and
// those of the modules it depends on (directly or through them), and it uses every module it
// names in its DEPS. The build enforces the first; this test names the offender when a DEPS entry drifts.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Module {
  std::string dir;                 // "src/platform/core"
  std::vector<std::string> deps;   // our modules only
  std::set<std::string> named;     // deps named one by one (not through a list such as PF_ALL)
  std::set<std::string> includes;  // modules whose headers its files include
};

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

std::map<std::string, Module> ReadModules(const fs::path& root) {
  std::string cmake = ReadAll(root / "CMakeLists.txt");
  std::map<std::string, std::vector<std::string>> vars;
  std::regex setVar(R"(set\((\w+)\s+([^)]*)\))");
  for (std::sregex_iterator it(cmake.begin(), cmake.end(), setVar), end; it != end; ++it)
    vars[(*it)[1]] = Words((*it)[2]);
  std::map<std::string, Module> modules;
  std::regex declare(R"(primeval_module\((\w+)\s+(\S+)\s+DEPS\s+([^)]*)\))");
  for (std::sregex_iterator it(cmake.begin(), cmake.end(), declare), end; it != end; ++it) {
    Module m;
    m.dir = (*it)[2];
    for (const std::string& w : Words((*it)[3])) {
      if (w.rfind("${", 0) == 0) {
        for (const std::string& v : vars[w.substr(2, w.size() - 3)]) m.deps.push_back(v);
      } else {
        m.deps.push_back(w);
        m.named.insert(w);
      }
    }
    modules[(*it)[1]] = m;
  }
  auto theirs = [&](const std::string& d) { return !modules.count(d); };  // third-party targets
  for (auto& [name, m] : modules) {
    std::erase_if(m.deps, theirs);
    std::erase_if(m.named, theirs);
  }
  return modules;
}

// The module whose folder holds a source path ("src/platform/core/engine.h"); the deepest wins.
std::string OwnerOf(const std::map<std::string, Module>& modules, const std::string& path) {
  std::string best;
  std::size_t bestLength = 0;
  for (const auto& [name, m] : modules)
    if (path.rfind(m.dir + "/", 0) == 0 && m.dir.size() > bestLength) {
      best = name;
      bestLength = m.dir.size();
    }
  return best;
}

std::set<std::string> Reach(const std::map<std::string, Module>& modules, const std::string& from) {
  std::set<std::string> seen{from};
  std::vector<std::string> todo{from};
  while (!todo.empty()) {
    std::string m = todo.back();
    todo.pop_back();
    for (const std::string& d : modules.at(m).deps)
      if (seen.insert(d).second) todo.push_back(d);
  }
  return seen;
}

TEST(IncludeGraph, ModulesIncludeWhatTheyDeclareAndDeclareWhatTheyInclude) {
  fs::path root = PRIMEVAL_SOURCE_DIR;
  auto modules = ReadModules(root);
  ASSERT_GT(modules.size(), 20u);
  std::regex include(R"re(#include "([^"]+)")re");
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    std::string ext = entry.path().extension();
    if (ext != ".h" && ext != ".cpp") continue;
    std::string rel = fs::relative(entry.path(), root).generic_string();
    std::string owner = OwnerOf(modules, rel);
    if (owner.empty()) continue;
    std::string text = ReadAll(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
      std::string target = "src/" + std::string((*it)[1]);
      if (!fs::exists(root / target)) continue;  // a header of the file's own folder
      std::string used = OwnerOf(modules, target);
      if (used.empty() || used == owner) continue;
      modules[owner].includes.insert(used);
      EXPECT_TRUE(Reach(modules, owner).count(used)) << rel << " includes " << (*it)[1] << " of " << used
                                                     << ", which " << owner << " does not depend on";
    }
  }
  // A list (PF_ALL: the whole engine layer) is a module's choice of everything below it; a dep
  // named on its own must be used.
  for (const auto& [name, m] : modules)
    for (const std::string& d : m.named)
      EXPECT_TRUE(m.includes.count(d))
          << name << " declares " << d << " in its DEPS but includes none of its headers";
}

}  // namespace
