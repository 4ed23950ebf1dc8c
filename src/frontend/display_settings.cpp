/*
 * Keeps the engine's text display in step with the stored language and text size. DisplaySettings
 * compares the store with what it last applied on every update, so whoever changes a setting only
 * has to write it. Apply then sets the scale and loads the language's two tables, exact texts and
 * phrases. CheckTranslations uses the same loader and the same text display to find written
 * Chinese that a language would leave on screen.
 */
#include "frontend/display_settings.h"

#include <algorithm>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/storage/files.h"
#include "state/prefs_keys.h"
#include "state/progress_store.h"

namespace display {
namespace {

// Must equal the first code in kLanguages: CheckTranslations skips the written language by this
// constant, Apply by that first entry.
constexpr const char* kWritten = "zh";  // the language the game's texts are written in
constexpr const char* kLangFolder = "lang";

bool Known(const std::string& code) {
  return std::any_of(std::begin(kLanguages), std::end(kLanguages),
                     [&](const Language& l) { return code == l.code; });
}

// Counts without overlap by resuming after each pair, so "{}{}" gives 2.
std::size_t Holes(std::string_view s) {
  std::size_t n = 0;
  for (std::size_t at = s.find("{}"); at != std::string_view::npos; at = s.find("{}", at + 2)) ++n;
  return n;
}

// A missing table is an empty one, so a language file may leave out either; a table of the wrong
// type is an error.
eng::TextDisplay::Table ReadTable(const eng::ContentValue& root, std::string_view key) {
  eng::TextDisplay::Table table;
  auto member = root.Find(key);
  if (!member) return table;
  if (!member->IsObject()) member->Fail("must be an object of texts");
  for (const std::string& source : member->Names()) {
    eng::ContentValue shown = member->Need(source);
    if (!shown.IsString()) shown.Fail("must be a text");
    // A translation may drop a placeholder but not add one, as there would be no value to fill it:
    // a source with one {} accepts none or one, and two fail.
    if (Holes(shown.Text()) > Holes(source))
      shown.Fail("has more {} than its source, which has " + std::to_string(Holes(source)));
    table.emplace_back(source, shown.Text());
  }
  return table;
}

// Every text of a content value that holds Chinese.
void WrittenTexts(const eng::ContentValue& v, std::vector<std::string>& out) {
  // Walks arrays and objects to their texts. Member names are not collected, only their values.
  if (v.IsString()) {
    if (HasChinese(v.Text())) out.push_back(v.Text());
  } else if (v.IsArray()) {
    for (const auto& item : v.Items()) WrittenTexts(item, out);
  } else if (v.IsObject()) {
    for (const std::string& name : v.Names()) WrittenTexts(v.Need(name), out);
  }
}

}  // namespace

bool HasChinese(std::string_view text) {
  // CJK ideographs (U+3400..U+9FFF), CJK punctuation (U+3000..U+303F) and full-width forms
  // (U+FF00..U+FFEF): all three-byte UTF-8 sequences.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    auto b0 = static_cast<unsigned char>(text[i]);
    // Only a lead byte of the form 1110xxxx starts a three-byte sequence. Continuation bytes fail
    // this test, so moving on one byte at a time can't match in the middle of a character.
    if ((b0 & 0xF0) != 0xE0) continue;
    // Joins 4, 6 and 6 payload bits: E4 B8 AD gives 0x4000 + 0xE00 + 0x2D = U+4E2D, an ideograph.
    unsigned cp = (b0 & 0x0Fu) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3Fu) << 6 |
                  (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
    if ((cp >= 0x3400 && cp <= 0x9FFF) || (cp >= 0x3000 && cp <= 0x303F) || (cp >= 0xFF00 && cp <= 0xFFEF))
      return true;
  }
  return false;
}

bool IsLanguage(const std::string& code) { return Known(code); }

std::string ChosenLanguage() {
  std::string code = store::Get(keys::Language);
  if (Known(code)) return code;
  code = eng::Device::SystemLanguage() == kWritten ? kWritten : "en";
  // Also replaces a stored code that is no longer in kLanguages.
  store::Set(keys::Language, code);
  return code;
}

void SetLanguage(const std::string& code) {
  if (Known(code)) store::Set(keys::Language, code);
}

// With two languages, "en" at index 1 gives (1 + 1) % 2 = 0, so "zh". An unknown code gives the
// first language.
std::string NextLanguage(const std::string& code) {
  const std::size_t n = std::size(kLanguages);
  for (std::size_t i = 0; i < n; ++i)
    if (code == kLanguages[i].code) return kLanguages[(i + 1) % n].code;
  return kLanguages[0].code;
}

const char* LanguageName(const std::string& code) {
  for (const Language& l : kLanguages)
    if (code == l.code) return l.name;
  return kLanguages[0].name;
}

int TextSizePercent() {
  int p = store::Get(keys::TextSize, 100);
  // A stored size that isn't offered, such as 120, counts as 100; the store itself is not
  // corrected.
  return std::count(std::begin(kTextSizes), std::end(kTextSizes), p) ? p : 100;
}

Translations LoadTranslations(const std::filesystem::path& folder, const std::string& code) {
  std::string name = std::string(kLangFolder) + "/" + code + ".json";
  auto bytes = eng::ReadFileBytes(folder / name);
  if (!bytes) throw eng::ContentError(name, 0, "", "cannot be read");
  eng::ContentDoc doc(*bytes, name);
  eng::ContentValue root = doc.Root();
  // Other members are refused, so a misspelt table name is reported instead of being read as a
  // missing table.
  root.Keys({"language", "texts", "phrases"});
  root.Need("language").NonEmptyText();
  return {ReadTable(root, "texts"), ReadTable(root, "phrases")};
}

std::vector<eng::ContentError> CheckTranslations(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  std::vector<eng::ContentError> errors;
  // What the content files write, file by file (the translation files aside).
  std::vector<std::pair<std::string, std::string>> written;  // text, file
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  // Directory order is unspecified; sorting keeps the errors, and the file named for a repeated
  // text, the same from run to run.
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    std::string name = fs::relative(file, folder, ec).generic_string();
    if (name.rfind(std::string(kLangFolder) + "/", 0) == 0) continue;
    auto bytes = eng::ReadFileBytes(file);
    if (!bytes) continue;  // the file's own check names it
    try {
      eng::ContentDoc doc(*bytes, name);
      std::vector<std::string> texts;
      WrittenTexts(doc.Root(), texts);
      for (auto& t : texts) written.emplace_back(std::move(t), name);
    } catch (const eng::ContentError&) {
      // A broken file is its own check's to report.
    }
  }
  for (const Language& l : kLanguages) {
    if (std::string(l.code) == kWritten) continue;
    std::string name = std::string(kLangFolder) + "/" + l.code + ".json";
    try {
      Translations t = LoadTranslations(folder, l.code);
      eng::TextDisplay shown;
      // Tests with the display the game uses, so a text covered by phrases alone passes too.
      shown.SetTranslations(t.texts, t.phrases);
      std::set<std::string> reported;
      // A text is reported once per language, under the first file that holds it. The set is
      // touched only for texts that still show Chinese.
      for (const auto& [text, file] : written)
        if (HasChinese(shown.Translated(text)) && reported.insert(text).second)
          errors.emplace_back(name, 0, "texts", "no translation of \"" + text + "\" (" + file + ")");
    } catch (const eng::ContentError& e) {
      // A broken translation file becomes one error, and the next language is still checked.
      errors.push_back(e);
    }
  }
  return errors;
}

}  // namespace display

void DisplaySettings::VisitFields(eng::FieldVisitor& v) {
  v.Visit("language", language);
  v.Visit("textSize", textSize);
}

void DisplaySettings::OnCreate() { Apply(display::ChosenLanguage(), display::TextSizePercent()); }

void DisplaySettings::OnUpdate() {
  std::string code = store::Get(keys::Language);
  int size = display::TextSizePercent();
  // An unknown stored code does not count as a change; it could never equal the applied language
  // and would cause a reload on every update.
  if ((code != language && display::IsLanguage(code)) || size != textSize)
    Apply(display::ChosenLanguage(), size);
}

void DisplaySettings::Apply(const std::string& code, int size) {
  eng::CatchAll([&] {
    // Recorded before loading, so a translation file that fails is not tried again on every
    // update.
    language = code;
    textSize = size;
    auto& texts = engine().Service<eng::TextDisplay>();
    texts.scale = float(size) / 100.f;
    // Cleared before the early return and the load, so neither the written language nor a failed
    // load keeps the previous language's texts.
    texts.ClearTranslations();
    if (code == display::kLanguages[0].code) return;
    try {
      auto t = display::LoadTranslations(eng::ContentFolder(), code);
      texts.SetTranslations(t.texts, t.phrases);
    } catch (const eng::ContentError& e) {
      // The game stays readable in the language it is written in.
      eng::Log::Error(std::string("translations: ") + e.what());
    }
  });
}
