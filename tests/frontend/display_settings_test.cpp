// The reading settings: the first start reads the desktop's language, the settings page changes
// language and text size and what the screen draws follows; the English file covers every
// written text of the content and the code, and a missing or broken entry is named.
#include "frontend/display_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "frontend/menu_fixture.h"
#include "platform/device/device.h"
#include "platform/storage/files.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text_display.h"
#include "state/accessibility.h"

namespace {

namespace fs = std::filesystem;

class ReadingSettings : public MenuFixture {
 protected:
  ReadingSettings() { store::Set(keys::OnBoarded, 1); }
  // What the screen draws for the text of object `name`.
  std::string Drawn(eng::GameObject* obj) {
    for (const auto& item : E().Service<eng::EventSystem>().DrawList())
      if (item.text && item.text->gameObject() == obj) return *item.shownText;
    ADD_FAILURE() << obj->name << " is not drawn";
    return "";
  }
  // The settings dialog's title.
  std::string SettingsTitle() {
    for (auto* o : E().FindAllNamed("title"))
      if (auto* dialog = o->transform().parent(); dialog && dialog->gameObject()->name == "dialog")
        if (auto* menu = dialog->parent(); menu && menu->gameObject()->name == "settingMenu") return Drawn(o);
    ADD_FAILURE() << "no settings title";
    return "";
  }
};

TEST_F(ReadingSettings, FirstStartTakesTheDesktopLanguageAndThePageChangesIt) {
  struct Case {
    const char* desktop;
    const char* chosen;
    const char* title;
  } cases[] = {{"zh", "zh", "SETTINGS  设置"}, {"", "en", "SETTINGS"}, {"de", "en", "SETTINGS"}};
  for (const Case& c : cases) {
    store::Set(keys::Language, std::string());
    eng::Device::State().systemLanguage = c.desktop;
    E().Service<eng::TextDisplay>().ClearTranslations();
    for (auto* d : E().FindObjectsOfType<DisplaySettings>(true)) E().Destroy(d->gameObject());
    Frames(1);
    Load();
    EXPECT_EQ(store::Get(keys::Language), c.chosen) << c.desktop;
    Click("btnSettings");
    Frames(1);
    EXPECT_EQ(SettingsTitle(), c.title) << c.desktop;
  }

  // English now: the page turns it back to Chinese, and the text size up.
  Click("btnDisplay");
  Frames(1);
  EXPECT_EQ(TextOf("language"), "English");
  Click("btnlanguage");
  Frames(1);
  EXPECT_EQ(store::Get(keys::Language), "zh");
  EXPECT_EQ(TextOf("language"), "中文");
  EXPECT_FALSE(E().Service<eng::TextDisplay>().Translating());
  Click("btntextSize");
  Frames(1);
  EXPECT_EQ(store::Get(keys::TextSize, 0), 115);
  EXPECT_FLOAT_EQ(E().Service<eng::TextDisplay>().scale, 1.15f);
  for (const char* sw : {"btncaptions", "btncolourBlind"}) Click(sw);
  EXPECT_TRUE(accessibility::CaptionsOn());
  EXPECT_TRUE(accessibility::ColourBlind());
  EXPECT_EQ(TextOf("captions"), "ON 开");
  // A driver's `pref set` is followed too.
  store::Set(keys::Language, std::string("en"));
  Frames(1);
  EXPECT_TRUE(E().Service<eng::TextDisplay>().Translating());
}

TEST(Translations, ShippedEnglishCoversEveryWrittenText) {
  auto errors = display::CheckTranslations(eng::ContentFolder());
  for (const auto& e : errors) ADD_FAILURE() << e.what();
}

// A copy of the shipped content with `edit` made to its English file.
class BrokenTranslations : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() / ("primeval-lang-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::copy(eng::ContentFolder(), dir, fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(dir); }
  void Replace(const std::string& from, const std::string& to) {
    std::string text = *eng::ReadFileBytes(dir / "lang/en.json");
    ASSERT_NE(text.find(from), std::string::npos) << from;
    text.replace(text.find(from), from.size(), to);
    ASSERT_TRUE(eng::WriteFileAtomic(dir / "lang/en.json", text));
  }
  std::string Errors() {
    std::string all;
    for (const auto& e : display::CheckTranslations(dir)) all += std::string(e.what()) + "\n";
    return all;
  }
  fs::path dir;
};

TEST_F(BrokenTranslations, AMissingOrBrokenEntryIsNamed) {
  Replace("\"猎杀一只霸王龙。\"", "\"猎杀一只霸王龙\"");
  std::string errors = Errors();
  EXPECT_NE(errors.find("lang/en.json"), std::string::npos) << errors;
  EXPECT_NE(errors.find("猎杀一只霸王龙。"), std::string::npos) << errors;
  EXPECT_NE(errors.find("levels/campaign.json"), std::string::npos) << errors;

  Replace("\"Next free reward: {}\"", "\"Next free reward: {} {}\"");
  EXPECT_NE(Errors().find("has more {} than its source"), std::string::npos) << Errors();
  Replace("\"texts\": {", "\"textz\": {");
  EXPECT_NE(Errors().find("textz"), std::string::npos) << Errors();
}

// Every text the code writes in Chinese reads in English: by itself, or as a piece of a text
// the translation file names (labels joined into longer texts).
TEST(Translations, EveryChineseTextOfTheCodeHasEnglish) {
  auto english = display::LoadTranslations(eng::ContentFolder(), "en");
  eng::TextDisplay shown;
  shown.SetTranslations(english.texts, english.phrases);
  auto named = [&](const std::string& piece) {
    for (const auto* table : {&english.texts, &english.phrases})
      for (const auto& [source, _] : *table)
        if (source.find(piece) != std::string::npos) return true;
    return false;
  };
  const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  // CJK ideographs (U+3400..U+9FFF); punctuation tables alone are not texts.
  auto ideograph = [](const std::string& s) {
    for (std::size_t i = 0; i + 2 < s.size(); ++i) {
      auto b = [&](std::size_t k) { return unsigned(static_cast<unsigned char>(s[i + k])); };
      unsigned cp = (b(0) & 0x0Fu) << 12 | (b(1) & 0x3Fu) << 6 | (b(2) & 0x3Fu);
      if ((b(0) & 0xF0) == 0xE0 && cp >= 0x3400 && cp <= 0x9FFF) return true;
    }
    return false;
  };
  const std::regex printf("%[0-9]*l*[dsu]");
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(fs::path(PRIMEVAL_SOURCE_DIR) / "src")) {
    auto ext = entry.path().extension();
    if (ext != ".cpp" && ext != ".h") continue;
    std::ifstream in(entry.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      if (line.find_first_not_of(' ') != std::string::npos &&
          line.substr(line.find_first_not_of(' '), 2) == "//")
        continue;
      for (std::sregex_iterator it(line.begin(), line.end(), literal), end; it != end; ++it) {
        std::string text = (*it)[1];
        if (!ideograph(text)) continue;
        text = std::regex_replace(std::regex_replace(text, std::regex(R"(\\n)"), "\n"), printf, "{}");
        ++checked;
        EXPECT_TRUE(!display::HasChinese(shown.Translated(text)) || named(text))
            << entry.path().string() << ":" << n << ": no English for \"" << text << "\"";
      }
    }
  }
  EXPECT_GT(checked, 100);  // the scan found the texts
}

}  // namespace
