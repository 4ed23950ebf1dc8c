#pragma once
// A spawner: creates one creature from its list of templates when the level starts, gives it
// its route and options, and registers it with the level.
#include <vector>

#include "creatures/spawner_options.h"
#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class LevelManager;
class DistanceChecker;

class InstantiateDinos : public eng::Component {
  ENG_COMPONENT(InstantiateDinos)
 public:
  // The spawner's creature kind; the value is the index into Dinos.
  enum class DinoType {
    Brachiosaurus = 0,
    Stegosaurus = 1,
    Triceratops = 2,
    Compsognathus = 3,
    Spinosaurus = 4,
    Velociraptor = 5,
    Ankylosaurus = 6,
    Tyrannosaurus_Rex = 7,
    Dimetederon = 8,
    Dilophosaurus = 9,
    Parasaurolophus = 10,
    BrownBear = 11,
    Buffalo = 12,
    StagBuck = 13,
    Lion = 14,
    Tiger = 15,
    Wolf = 16,
  };
  static constexpr int kDinoTypeCount = 17;

  InstantiateDinos();

  std::vector<eng::Template> Dinos;    // creature templates in DinoType order
  eng::Ref<eng::GameObject> wayPoint;  // its children, in order, are the route
  eng::Ref<eng::GameObject> dino;      // the creature created
  eng::Ref<eng::Image> painTexture;
  eng::Ref<eng::GameObject> Sniper_Player;
  eng::Ref<eng::GameObject> Walker_Player;
  PRIMEVAL_SPAWNER_OPTIONS(PRIMEVAL_SPAWNER_OPTION_MEMBER)
  DinoType dinoType = DinoType::Brachiosaurus;
  eng::Ref<LevelManager> levelManager;
  eng::Ref<DistanceChecker> distCheckRef;
  eng::Ref<eng::GameObject> jeepTrans;

  void OnStart() override;
  void VisitFields(eng::FieldVisitor& v) override;

  // Hands the new creature its route and the spawner's options, before its own components start.
  void Assign_Elements();
};
