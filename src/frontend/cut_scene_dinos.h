#pragma once
// Places one creature model of a chosen kind into a cut scene, at this object's pose, as a
// sibling of this object.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class Cut_Scene_Dinos : public eng::Component {
  ENG_COMPONENT(Cut_Scene_Dinos)
 public:
  // The cut scene's own kind numbering (not the spawner's).
  enum class DinoType {
    Brachiosaurus = 0,
    Stegosaurus = 1,
    Triceratops = 2,
    Spinosaurus = 3,
    Ankylosaurus = 4,
    Tyrannosaurus_Rex = 5,
    Dimetederon = 6,
    Pteranodon = 7,
    Compsognathus = 8,
    Velociraptor = 9,
    Dilophosaurus = 10,
    Parasaurolophus = 11,
    BrownBear = 12,
    Buffalo = 13,
    StagBuck = 14,
    Lion = 15,
    Tiger = 16,
    Wolf = 17
  };
  static constexpr int kKindCount = 18;
  static const char* KindName(DinoType t);
  // -1 for an unknown name.
  static int KindValue(const std::string& name);

  std::vector<eng::Template> Dinos;  // creature templates, indexed by kind
  eng::Ref<eng::GameObject> dino;    // the placed creature
  bool alterSize = false;
  eng::Vec3 sizeValues{1, 1, 1};
  DinoType dinoType = DinoType::Brachiosaurus;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;
};
