/*
 * Collects content mistakes into one list instead of stopping at the first broken file.
 * CheckContent runs the parsers file by file and turns a ContentError they throw into an entry;
 * the level loader is handed the same list, and the translation check returns one that is
 * appended. StartupContentErrors keeps the result for the folder in use, and BrokenFiles reduces a
 * list to its file names.
 */
#include "scenes/content_check.h"

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>

#include "arsenal/shipped_inventory.h"
#include "frontend/display_settings.h"
#include "platform/storage/files.h"
#include "scenes/creature_templates_data.h"
#include "scenes/gun_templates.h"
#include "scenes/level_content.h"

namespace content {

namespace {

// Reads one file with `parse`; a mistake, or a file that cannot be read, is added to `errors`.
template <class Parse>
void CheckFile(const std::filesystem::path& folder, const std::string& name,
               std::vector<eng::ContentError>& errors, Parse parse) {
  // The first ContentError ends the parse, so a file read here adds at most one entry. Other
  // exception types pass through to the caller.
  try {
    auto bytes = eng::ReadFileBytes(folder / name);
    if (!bytes) throw eng::ContentError(name, 0, "", "cannot be read");
    parse(*bytes, name);
  } catch (const eng::ContentError& e) {
    errors.push_back(e);
  }
}

}  // namespace

std::vector<eng::ContentError> CheckContent(const std::filesystem::path& folder) {
  std::vector<eng::ContentError> errors;
  // Stays 0 when timers.json fails, and the preset test below is then skipped, so that one broken
  // timers file does not raise an error for each level using it. With 3 presets, 0 to 2 pass and 3
  // is reported; a negative number turns into a huge size_t and is reported too.
  std::size_t presets = 0;
  CheckFile(folder, "timers.json", errors, [&](const std::string& text, const std::string& name) {
    presets = ParseTimers(text, name).size();
  });
  LevelSet levels;
  try {
    levels = LoadLevels(folder / "levels", &errors);
  } catch (const eng::ContentError& e) {
    errors.push_back(e);
  }
  // A preset past the end of the presets list would stop the level's set-up.
  if (presets > 0)
    for (auto& mode : levels.modes)
      for (auto& slot : mode)
        if (slot &&
            (slot->countdown.kind == Countdown::Preset ||
             slot->countdown.kind == Countdown::MinutesWithPresetSeconds) &&
            std::size_t(slot->countdown.preset) >= presets)
          errors.emplace_back(slot->file, slot->level, "countdown",
                              "timers.json has no preset " + std::to_string(slot->countdown.preset));
  CheckFile(folder, "creatures/creatures.json", errors, creature_data::ParseCreatures);
  CheckFile(folder, "creatures/roaming.json", errors, creature_data::ParseRoaming);
  CheckFile(folder, "creatures/jeep.json", errors, creature_data::ParseJeep);
  try {
    guns::LoadGuns(folder / "guns");
  } catch (const eng::ContentError& e) {
    errors.push_back(e);
  }
  for (const char* file : {kSniperRiflesFile, kOtherGunsFile})
    CheckFile(folder, std::string("arsenal/") + file, errors,
              [](const std::string& text, const std::string& name) { ParseShippedInventory(text, name); });
  for (auto& e : display::CheckTranslations(folder)) errors.push_back(std::move(e));
  return errors;
}

const std::vector<eng::ContentError>& StartupContentErrors() {
  static std::mutex mutex;
  static std::optional<std::filesystem::path> checked;
  static std::vector<eng::ContentError> errors;
  std::lock_guard lock(mutex);
  // Tests and --content switch folders; each is checked once.
  if (!checked || *checked != eng::ContentFolder()) {
    // The list is replaced in place on a folder switch, so a reference returned earlier then shows
    // the new folder's mistakes.
    checked = eng::ContentFolder();
    errors = CheckContent(*checked);
  }
  return errors;
}

std::vector<std::string> BrokenFiles(const std::vector<eng::ContentError>& errors) {
  std::vector<std::string> files;
  for (const auto& e : errors)
    if (std::find(files.begin(), files.end(), e.file) == files.end()) files.push_back(e.file);
  return files;
}

}  // namespace content
