/*
 * Maps creature kinds to names and back, and at start puts a copy of the chosen kind's template
 * beside this object.
 */
#include "frontend/cut_scene_dinos.h"

#include <array>

#include "platform/core/errors.h"

namespace {
// Must keep the order of DinoType, since the position is the kind's value: "Lion" stands at 15.
constexpr std::array<const char*, Cut_Scene_Dinos::kKindCount> kNames = {
    "Brachiosaurus", "Stegosaurus", "Triceratops",   "Spinosaurus",  "Ankylosaurus",  "Tyrannosaurus_Rex",
    "Dimetederon",   "Pteranodon",  "Compsognathus", "Velociraptor", "Dilophosaurus", "Parasaurolophus",
    "BrownBear",     "Buffalo",     "StagBuck",      "Lion",         "Tiger",         "Wolf"};
}  // namespace

const char* Cut_Scene_Dinos::KindName(DinoType t) { return eng::At(kNames, long(t)); }

// The match is exact, so "lion" gives -1.
int Cut_Scene_Dinos::KindValue(const std::string& name) {
  for (std::size_t i = 0; i < kNames.size(); ++i)
    if (name == kNames[i]) return int(i);
  return -1;
}

void Cut_Scene_Dinos::OnStart() {
  // The kind is used as the index, so Dinos needs the order of DinoType too.
  const eng::Template& t = eng::At(Dinos, long(dinoType));
  dino = engine().Instantiate(t, transform().position(), transform().rotation());
  // Replaces the template's scale, not multiplies it.
  if (alterSize) dino->transform().localScale = sizeValues;
  dino->transform().SetParent(transform().parent());
}

void Cut_Scene_Dinos::VisitFields(eng::FieldVisitor& v) {
  v.Visit("Dinos", Dinos);
  v.Visit("dino", dino);
  v.Visit("alterSize", alterSize);
  v.Visit("sizeValues", sizeValues);
  v.Visit("dinoType", dinoType);
}
