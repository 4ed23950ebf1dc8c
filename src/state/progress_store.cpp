/*
 * Forwards each typed key to the matching preference call by its name; the overload chosen by the
 * key's type keeps integers, floats and strings apart.
 */
#include "state/progress_store.h"

#include "platform/storage/prefs.h"

namespace store {

int Get(keys::IntKey k, int fallback) { return eng::Prefs::GetInt(k.name, fallback); }
void Set(keys::IntKey k, int value) { eng::Prefs::SetInt(k.name, value); }
float Get(keys::FloatKey k, float fallback) { return eng::Prefs::GetFloat(k.name, fallback); }
void Set(keys::FloatKey k, float value) { eng::Prefs::SetFloat(k.name, value); }
std::string Get(keys::StringKey k, const std::string& fallback) {
  return eng::Prefs::GetString(k.name, fallback);
}
void Set(keys::StringKey k, const std::string& value) { eng::Prefs::SetString(k.name, value); }
bool Has(std::string_view key) { return eng::Prefs::HasKey(std::string(key)); }

// A key never written counts as 0, so adding 50 stores and returns 50. Nothing clamps the sum: -30
// on 20 stores -10.
int Add(keys::IntKey k, int delta) {
  int v = Get(k, 0) + delta;
  Set(k, v);
  return v;
}

void Flush() { eng::Prefs::Save(); }

}  // namespace store
