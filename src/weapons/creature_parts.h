#pragma once
// What a creature's health needs of the creature's other parts, which live in the creatures
// module above this one: the health canvas's BillBoard and the minimap's MapMarker implement
// these. The walker is reached through CreatureWalker (gameplay/creature_control.h).

class HealthBarBoard {
 public:
  virtual ~HealthBarBoard() = default;
  // Shown and hidden together with the health canvas.
  virtual void SetBoardEnabled(bool on) = 0;
};

class CreatureMarker {
 public:
  virtual ~CreatureMarker() = default;
  // Off: the radar draws no blip for the creature.
  virtual void Set_isActive(bool on) = 0;
};
