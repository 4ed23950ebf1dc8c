/*
 * Reads simulation settings from JSON and prints them back, driven by one table that ties each key
 * to a struct member, a kind and a range. A whole file and a single typed value take the same
 * path: copy the current values, apply the parsed document to the copy, and assign it back only
 * when no ContentError was thrown.
 */
#include "platform/sdk/sim_settings.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "platform/content/content_reader.h"
#include "platform/core/log.h"
#include "platform/storage/files.h"

namespace eng {

namespace {

enum class Kind { Number, Flag, Whole };
// Just one of the three member pointers is set, the one `kind` names; Apply and Get follow it
// without a null check.
struct Field {
  const char* name;
  Kind kind;
  double SdkSimSettings::*number = nullptr;
  bool SdkSimSettings::*flag = nullptr;
  int SdkSimSettings::*whole = nullptr;
  double min = 0, max = 600;
};

Field Num(const char* n, double SdkSimSettings::*m, double max) {
  return {n, Kind::Number, m, nullptr, nullptr, 0, max};
}
Field Flag(const char* n, bool SdkSimSettings::*m) { return {n, Kind::Flag, nullptr, m}; }
Field Whole(const char* n, int SdkSimSettings::*m, double min, double max) {
  return {n, Kind::Whole, nullptr, nullptr, m, min, max};
}

// The checked reader reads floats; the text a person wrote is what they meant (0.3, not
// 0.30000001).
double Tidy(float v) {
  char text[32];
  // 0.3f widened to double is 0.30000001192...; seven significant digits print it as "0.3", which
  // parses to the double nearest 0.3.
  std::snprintf(text, sizeof text, "%.7g", v);
  return std::strtod(text, nullptr);
}

const std::vector<Field>& Fields() {
  using S = SdkSimSettings;
  // Built on the first call and kept for the whole run, so the pointers FieldNamed returns stay
  // valid.
  static const std::vector<Field> fields = {
      Num("fillRate", &S::fillRate, 1),
      Num("loadLatencyMin", &S::loadLatencyMin, 60),
      Num("loadLatencyMax", &S::loadLatencyMax, 60),
      Num("startLatency", &S::startLatency, 60),
      Flag("startFails", &S::startFails),
      Flag("queueLoadsBeforeStart", &S::queueLoadsBeforeStart),
      Num("videoSeconds", &S::videoSeconds, 600),
      Num("skippableAfter", &S::skippableAfter, 600),
      Num("rewardedSeconds", &S::rewardedSeconds, 600),
      Num("rewardedSkippableAfter", &S::rewardedSkippableAfter, 600),
      Num("appOpenSeconds", &S::appOpenSeconds, 600),
      Num("expirySeconds", &S::expirySeconds, 86400),
      Num("showFailRate", &S::showFailRate, 1),
      Flag("paidEvents", &S::paidEvents),
      Whole("seed", &S::seed, 0, 2147483647.0),
      Num("checkSeconds", &S::checkSeconds, 600),
      Flag("walledGarden", &S::walledGarden),
      Flag("fetchFails", &S::fetchFails),
      Whole("eventWindow", &S::eventWindow, 1, 1000000),
  };
  return fields;
}

const Field* FieldNamed(const std::string& key) {
  for (const Field& f : Fields())
    if (key == f.name) return &f;
  return nullptr;
}

// The fields present in `root`, checked, over `s`.
void Apply(const ContentValue& root, SdkSimSettings& s) {
  for (const std::string& name : root.Names())
    if (!FieldNamed(name)) root.Need(name).Fail("is not a setting of the simulated SDKs");
  for (const Field& f : Fields()) {
    auto v = root.Find(f.name);
    // An absent field keeps the value already in `s`, so a document may name just the settings it
    // changes.
    if (!v) continue;
    switch (f.kind) {
      case Kind::Number:
        s.*f.number = Tidy(v->Number(float(f.min), float(f.max)));
        break;
      case Kind::Flag:
        s.*f.flag = v->Bool();
        break;
      case Kind::Whole:
        s.*f.whole = v->Whole(int(f.min), int(std::min(f.max, 2147483647.0)));
        break;
    }
  }
  // Media lengths must be positive.
  for (const char* n : {"videoSeconds", "rewardedSeconds", "appOpenSeconds"})
    if (auto v = root.Find(n)) v->NumberAbove(0, 600);
  // Checked after the whole table, since either bound may come from the document or from the
  // current values. With the defaults 0.3 and 1.2, setting loadLatencyMin alone to 2 is refused;
  // loadLatencyMax has to be raised first.
  if (s.loadLatencyMax < s.loadLatencyMin)
    root.Need(root.Has("loadLatencyMax") ? "loadLatencyMax" : "loadLatencyMin")
        .Fail("loadLatencyMax is below loadLatencyMin");
}

}  // namespace

SdkSimConfig::SdkSimConfig(Engine&) {
  std::error_code ec;
  auto file = DataFolder() / "ad_network.json";
  // With `ec` passed, a failed lookup counts as no file instead of throwing out of the
  // constructor.
  if (std::filesystem::exists(file, ec)) Load(file.string());
}

std::vector<std::string> SdkSimConfig::Keys() {
  std::vector<std::string> out;
  for (const Field& f : Fields()) out.push_back(f.name);
  return out;
}

bool SdkSimConfig::Load(const std::string& file) {
  auto bytes = ReadFileBytes(file);
  if (!bytes) {
    Log::Error("ad network settings " + file + ": cannot be read; defaults used");
    return false;
  }
  // Apply writes field by field and can stop halfway, so it works on a copy.
  SdkSimSettings s = values;
  try {
    ContentDoc doc(*bytes, file);
    Apply(doc.Root(), s);
  } catch (const ContentError& e) {
    Log::Error(std::string("ad network settings ") + e.what() + "; defaults used");
    return false;
  }
  values = s;
  return true;
}

std::string SdkSimConfig::Set(const std::string& key, const std::string& text) {
  if (!FieldNamed(key)) return "unknown setting " + key;
  SdkSimSettings s = values;
  try {
    // `text` goes in as raw JSON: "seed" and "7" become {"seed": 7}. The key needs no escaping
    // because it has already matched a table name.
    ContentDoc doc("{\"" + key + "\": " + text + "}", "ads set");
    Apply(doc.Root(), s);
  } catch (const ContentError& e) {
    return e.what();
  }
  values = s;
  return "";
}

std::string SdkSimConfig::Get(const std::string& key) const {
  const Field* f = FieldNamed(key);
  if (!f) return "";
  std::ostringstream out;
  switch (f->kind) {
    case Kind::Number:
      // The stream's default of six significant digits applies: 1234.567 reads back as 1234.57.
      out << values.*f->number;
      break;
    case Kind::Flag:
      out << (values.*f->flag ? "true" : "false");
      break;
    case Kind::Whole:
      out << values.*f->whole;
      break;
  }
  return out.str();
}

}  // namespace eng
