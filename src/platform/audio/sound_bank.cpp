/*
 * Keeps a map from name to maker and cached clip, plus a separate list of names, because the map
 * sorts its keys and would lose the registration order.
 */
#include "platform/audio/sound_bank.h"

#include <map>
#include <utility>

#include "platform/core/errors.h"

namespace eng {
namespace {

struct Entry {
  SoundBank::Maker make;
  AudioClipPtr clip;
};

std::vector<std::string>& NameList() {
  static std::vector<std::string> names;
  return names;
}

std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

}  // namespace

void SoundBank::Register(const std::string& name, Maker make) {
  auto [it, added] = Entries().try_emplace(name);
  if (added) NameList().push_back(name);
  // Replacing a maker also drops the cached clip, so the next Find builds a new one. Clips already
  // handed out live on with their holders, and the name keeps its place in the list.
  it->second = Entry{std::move(make), nullptr};
}

AudioClipPtr SoundBank::Find(const std::string& name) {
  auto it = Entries().find(name);
  if (it == Entries().end()) return nullptr;
  Entry& e = it->second;
  if (!e.clip) e.clip = std::make_shared<const AudioClip>(name, kRate, 1, e.make());
  return e.clip;
}

AudioClipPtr SoundBank::Get(const std::string& name) {
  if (auto c = Find(name)) return c;
  throw MissingReference("no sound \"" + name + "\" in the sound bank");
}

const std::vector<std::string>& SoundBank::Names() { return NameList(); }

}  // namespace eng
