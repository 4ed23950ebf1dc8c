#pragma once
// Scenes by name and build index. A scene is a builder function that creates its objects.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

using SceneBuilder = std::function<void(Engine&)>;

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  SceneBuilder build;
};

class SceneRegistry {
 public:
  // Registers at the next build index, or at `index` (replacing what was there).
  int Add(std::string name, SceneBuilder build, int index = -1);
  const SceneInfo* Find(const std::string& name) const;
  const SceneInfo* At(int index) const;
  int Count() const { return int(scenes_.size()); }
  const std::vector<SceneInfo>& All() const { return scenes_; }

 private:
  std::vector<SceneInfo> scenes_;
};

// Progress of an asynchronous load. The scene activates once progress has reached 0.9 and
// allowSceneActivation is true; isDone and progress 1 follow on the frame it took effect.
struct AsyncLoad {
  float progress = 0;
  bool isDone = false;
  bool allowSceneActivation = true;
  std::string scene;
};

}  // namespace eng
