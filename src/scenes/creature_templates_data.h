#pragma once
// The numbers behind the creature and jeep templates, as designers write them in
// content/creatures/ (creatures.json, roaming.json, jeep.json; comments allowed). A mistake
// throws content::ContentError naming the file and the field.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace creature_data {

struct Zones {
  float head = 2.5f;  // damage multipliers of the hit zones
  float body = 1;
  float legs = 0.6f;
};

struct AgentRecord {
  float radius = 0.5f;
  float height = 2;
  float acceleration = 8;
  float angularSpeed = 120;
};

struct CreatureRecord {
  std::string kind;  // model kind and CharacterDamage.kind
  bool flyer = false;
  bool wildAnimal = false;  // its clips live on its first child
  float hitPoints = 100;
  float walkSpeed = 1, runSpeed = 3;
  float walkAnimationSpeed = 1, runAnimationSpeed = 1, dieAnimationSpeed = 1, biteAnimationSpeed = 1;
  float flyAnimationSpeed = 1;
  int runTime = 5;
  float minDist = 3, MinBiteDist = 3, MinAttackDist = 30;
  float bodyStayTime = 10;
  float scale = 1;
  Zones zones;
  AgentRecord agent;
  std::string biteSound, dieSound;  // sound bank names, "" for none
};

struct ClipLengths {
  float walk = 1, run = 0.6f, idle = 2, bite = 0.8f, die = 1.6f, fly = 1.4f;
};

struct CreatureBook {
  ClipLengths clips;
  std::array<CreatureRecord, 17> spawnable;  // in the spawner's DinoType order
  CreatureRecord flyer;                      // the Pteranodon
};

struct RoamingKind {
  std::string kind;
  int count = 0;
};
struct RoamingRecord {
  std::vector<RoamingKind> animals;
  int waypoints = 8;
  float innerRadius = 50, outerRadius = 100;
  float walkSpeed = 1.5f, minDist = 3;
};
// Per environment kind, in environment::Kind order (Day, Snow, Desert, Night, Savannah).
using RoamingBook = std::array<RoamingRecord, 5>;

struct JeepRecord {
  float speed = 6, acceleration = 5, angularSpeed = 90, radius = 1.4f;
  eng::Vec3 seat{0, 2.1f, -0.6f};
  float backYaw = 180;
  float seatTurnSpeed = 1;
};

CreatureBook ParseCreatures(const std::string& text, const std::string& name);
RoamingBook ParseRoaming(const std::string& text, const std::string& name);
JeepRecord ParseJeep(const std::string& text, const std::string& name);

// The files of ContentFolder()/creatures, read once and kept (ReloadCreatureData forgets them).
const CreatureBook& Creatures();
const RoamingBook& Roaming();
const JeepRecord& Jeep();
void ReloadCreatureData();

// The numbers of a kind (the 17 spawnable kinds and "Pteranodon"); nullptr when unknown.
const CreatureRecord* Find(const CreatureBook& book, const std::string& kind);

}  // namespace creature_data
