/*
 * Keeps scenes in a list where the position is the build index. A slot without a builder is a gap,
 * which both lookups report as nullptr.
 */
#include "platform/core/scene.h"

namespace eng {

int SceneRegistry::Add(std::string name, SceneBuilder build, int index) {
  if (index < 0) index = int(scenes_.size());
  // Index 5 on an empty list leaves slots 0 to 4 as gaps. Growing may move the entries, so
  // pointers from Find or At must not be kept across an Add.
  if (index >= int(scenes_.size())) scenes_.resize(std::size_t(index) + 1);
  scenes_[std::size_t(index)] = SceneInfo{std::move(name), index, std::move(build)};
  return index;
}

const SceneInfo* SceneRegistry::Find(const std::string& name) const {
  for (auto& s : scenes_)
    if (s.build && s.name == name) return &s;
  return nullptr;
}

const SceneInfo* SceneRegistry::At(int index) const {
  if (index < 0 || index >= int(scenes_.size()) || !scenes_[std::size_t(index)].build) return nullptr;
  return &scenes_[std::size_t(index)];
}

}  // namespace eng
