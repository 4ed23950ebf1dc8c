#pragma once
// The player's reading settings: the language texts are shown in (translations come from
// content/lang/<code>.json; the game's texts are written in Chinese, with English beside many of
// them) and the size they are drawn at, both applied to the engine's text display. Captions and
// the colour-blind palette are in state/accessibility.h.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/content/content_reader.h"
#include "platform/core/component.h"
#include "platform/ui/graphic.h"
#include "platform/ui/text_display.h"

namespace display {

struct Language {
  const char* code;
  const char* name;  // in itself
};
// The written language first: it needs no translation file.
inline constexpr Language kLanguages[] = {{"zh", "中文"}, {"en", "English"}};
inline constexpr int kTextSizes[] = {100, 115, 130};  // percent of the written size

// The stored language; at the first start, the desktop's (Chinese for a Chinese locale, else
// English), stored so that it stays the player's choice.
std::string ChosenLanguage();
void SetLanguage(const std::string& code);
// The name of the language after `code` in kLanguages (wrapping round).
std::string NextLanguage(const std::string& code);
const char* LanguageName(const std::string& code);
bool IsLanguage(const std::string& code);
int TextSizePercent();  // one of kTextSizes

struct Translations {
  eng::TextDisplay::Table texts, phrases;
};
// content/lang/<code>.json of `folder`; throws eng::ContentError naming the file and field.
Translations LoadTranslations(const std::filesystem::path& folder, const std::string& code);
// Every translation file is well formed, and each leaves no written text of the content files
// untranslated (a briefing, a prize).
std::vector<eng::ContentError> CheckTranslations(const std::filesystem::path& folder);
// Whether `text` still holds Chinese characters.
bool HasChinese(std::string_view text);

}  // namespace display

// Lives for the whole run: applies the stored reading settings to the engine's text display at
// the start and whenever they change (the settings page, the driver's `pref set`).
class DisplaySettings : public eng::Component {
  ENG_COMPONENT(DisplaySettings)
 public:
  void OnCreate() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  std::string language;  // applied now
  int textSize = 100;

 private:
  void Apply(const std::string& code, int size);
};
