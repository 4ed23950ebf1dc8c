/*
 * Lists the names of the game's art and triggers its registration. The sound lookups register
 * first by themselves; the name functions do not, so code going from a name to a model needs
 * RegisterArt before that.
 */
#include "art/art.h"

#include <mutex>

#include "platform/audio/sound_bank.h"

namespace art {

void RegisterArt() {
  static std::once_flag once;
  // Concurrent callers wait here until the first finishes. A builder must not call RegisterArt,
  // FindSound or GetSound, which would re-enter this same flag.
  std::call_once(once, [] {
    RegisterCreatureModels();
    RegisterPropModels();
    RegisterEnvironments();
    RegisterSounds();
  });
}

const std::vector<std::string>& CreatureKinds() {
  // Spellings match the species rows in creature_models.cpp, "Dimetederon" included; changing one
  // side alone leaves a listed kind unregistered.
  static const std::vector<std::string> kinds = {
      "Brachiosaurus",   "Stegosaurus",  "Triceratops",       "Compsognathus", "Spinosaurus",
      "Velociraptor",    "Ankylosaurus", "Tyrannosaurus_Rex", "Dimetederon",   "Dilophosaurus",
      "Parasaurolophus", "BrownBear",    "Buffalo",           "StagBuck",      "Lion",
      "Tiger",           "Wolf",         "Pteranodon"};
  return kinds;
}

std::string GunKind(int slot) { return "gun:" + std::to_string(slot); }

const char* GunDisplayName(int slot) {
  static const char* names[kGunCount] = {
      "Assault Rifle", "Pump Shotgun",  "Compact SMG",     "Lever Rifle",    "Drum LMG",
      "Crossbow",      "Hunter Sniper", "Tactical Sniper", "Desert Bullpup", "Anti-Materiel",
      "Arctic Sniper", "Golden Sniper", "Safari Double",   "Pulse Rifle"};
  // Slot 13 gives "Pulse Rifle"; -1 and 14 give "?". Raising kGunCount without adding a name would
  // return null here.
  return slot >= 0 && slot < kGunCount ? names[slot] : "?";
}

const std::vector<std::string>& PropKinds() {
  static const std::vector<std::string> kinds = {
      "jeep",   "rock",  "boulder", "pine",     "snow_pine", "tree",    "palm",  "bush", "dead_tree",
      "cactus", "grass", "fern",    "water",    "tower",     "hut",     "fence", "log",  "crate",
      "bullet", "cube",  "sphere",  "cylinder", "cone",      "capsule", "plane", "quad"};
  return kinds;
}

eng::AudioClipPtr FindSound(const std::string& name) {
  RegisterArt();
  return eng::SoundBank::Find(name);
}

eng::AudioClipPtr GetSound(const std::string& name) {
  RegisterArt();
  return eng::SoundBank::Get(name);
}

}  // namespace art
