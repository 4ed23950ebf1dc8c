#pragma once

#include "platform/core/math.h"

// The options a level sets on each creature spawner, listed once: the level file's keys, the
// level reader, the spawner component, its visited fields and the copy between them all follow
// this list. X(type, name, default); a level file spells each key as the name.
#define PRIMEVAL_SPAWNER_OPTIONS(X)              \
  X(bool, canAttack, false)                      \
  X(bool, instantAttack, false)                  \
  X(bool, alterWalkSpeed, false)                 \
  X(float, spWalkValue, 0)                       \
  X(bool, alterRunSpeed, false)                  \
  X(float, speedValue, 0)                        \
  X(bool, iEscape, false)                        \
  X(bool, iIdle, false)                          \
  X(bool, dontKill, false)                       \
  X(bool, alterSize, false)                      \
  X(eng::Vec3, sizeValues, (eng::Vec3{1, 1, 1})) \
  X(bool, keepDistToJeep, false)

// Declares each option as a member with its default.
#define PRIMEVAL_SPAWNER_OPTION_MEMBER(type, name, init) type name = init;
