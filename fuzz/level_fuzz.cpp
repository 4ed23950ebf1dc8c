// Fuzzes the level-file reader: any text must either be read into levels that keep the
// reader's promises, or be refused with a ContentError that names the file, never with any
// other exception and never with a crash or undefined behaviour.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "scenes/level_content.h"

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "level fuzz: %s\n", what.c_str());
  // Aborting is what makes libFuzzer record the input as a failure; a plain return would let the
  // run go on.
  std::abort();
}

constexpr const char* kName = "levels/fuzz.json";

void CheckPoint(const eng::Vec3& p, const char* what) {
  // Finiteness comes first because a NaN compares false with the extent and would slip through the
  // range test below. Height only has to be finite; x and z are also bounded, with the extent
  // itself still allowed.
  if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    Broken(std::string(what) + " is not finite");
  if (std::abs(p.x) > content::kWorldHalfExtent || std::abs(p.z) > content::kWorldHalfExtent)
    Broken(std::string(what) + " lies outside the play area");
}

void CheckCreature(const content::CreatureDef& c) {
  // The two range tests guard the lookup, so a bad type number is reported and never used as an
  // index into kKinds.
  if (c.dinoType < 0 || c.dinoType >= int(content::kKinds.size()) || c.kind != content::kKinds[c.dinoType])
    Broken("creature kind and type disagree: " + c.kind);
  CheckPoint(c.pose.position, "creature position");
  for (const auto& p : c.route) CheckPoint(p, "route point");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Built with an explicit size, so zero bytes in the input reach the parser too.
  std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<content::LevelDef> levels;
  try {
    levels = content::ParseLevelFile(text, kName);
  } catch (const content::ContentError& e) {
    if (e.file != kName) Broken("the error names " + e.file + ", not the file");
    if (std::string(e.what()).find(kName) == std::string::npos) Broken("the message does not name the file");
    return 0;
  } catch (const std::exception& e) {
    // Broken does not return, so the checks below run only on levels that were parsed.
    Broken(std::string("refused with something other than a ContentError: ") + e.what());
  }
  for (const content::LevelDef& l : levels) {
    if (l.level < 1) Broken("a level numbered " + std::to_string(l.level));
    for (const auto& c : l.creatures) CheckCreature(c);
    if (l.daily)
      for (const auto& c : l.daily->hidden) CheckCreature(c);
    if (l.spawn) CheckPoint(l.spawn->position, "spawn");
    for (const auto& f : l.flyers)
      for (const auto& p : f.path) CheckPoint(p, "flyer path point");
  }
  return 0;
}
