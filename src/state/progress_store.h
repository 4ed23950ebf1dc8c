#pragma once
// Typed reads and writes of the preference keys, through the engine's preference store.
// Components read a key when they need it and write it when it changes; nothing is cached.
#include <string>

#include "state/prefs_keys.h"

namespace store {

int Get(keys::IntKey k, int fallback = 0);
void Set(keys::IntKey k, int value);
// "Volume" is written by nothing in the game; the player's own settings are.
float Get(keys::FloatKey k, float fallback = 0.0f);
void Set(keys::FloatKey k, float value);
std::string Get(keys::StringKey k, const std::string& fallback = "");
void Set(keys::StringKey k, const std::string& value);
bool Has(std::string_view key);
// Flag helpers: a flag is set when it reads 1.
inline bool Flag(keys::IntKey k) { return Get(k, 0) == 1; }
inline void SetFlag(keys::IntKey k, bool on) { Set(k, on ? 1 : 0); }
// Adds `delta` to an integer (read, add, write back), e.g. coins.
int Add(keys::IntKey k, int delta);
// Writes pending values to disk now.
void Flush();

}  // namespace store
