#pragma once
// Judges whatever screen the game shows now, as the player would get it: at a small phone, a
// laptop and a large screen, as written and in English, and at the laptop in large text.
// Every fault is a test failure naming the screen, the size and the elements.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/display_settings.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/glyph_atlas.h"
#include "platform/render/ui_layout_check.h"
#include "platform/storage/files.h"
#include "platform/ui/text_display.h"

class ScreenCheck {
 public:
  struct Size {
    int w, h;
  };
  // Phones and monitors of every common shape: 5:3, 16:9 small and large, 4:3 and 20:9.
  static constexpr Size kSizes[] = {{800, 480}, {1280, 720}, {2560, 1440}, {1024, 768}, {2400, 1080}};
  // These, and any more PRIMEVAL_LAYOUT_SIZES names ("1280x1024,3440x1440"): other shapes of
  // screen to look at by hand.
  static std::vector<Size> Sizes() {
    std::vector<Size> out(std::begin(kSizes), std::end(kSizes));
    if (const char* more = std::getenv("PRIMEVAL_LAYOUT_SIZES"))
      for (std::string_view rest = more; !rest.empty();) {
        const auto comma = rest.find(',');
        const std::string one(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        Size s{};
        if (std::sscanf(one.c_str(), "%dx%d", &s.w, &s.h) == 2 && s.w > 0 && s.h > 0) out.push_back(s);
      }
    return out;
  }
  // A fault the screen is meant to have; says why where it is used.
  using Allowed = std::function<bool(const eng::UiLayoutFault&)>;

  explicit ScreenCheck(eng::Engine& e) : e_(e) {
    auto t = display::LoadTranslations(eng::ContentFolder(), "en");
    english_ = {t.texts, t.phrases};
  }

  // Returns the number of faults found.
  int Expect(const std::string& screen, const Allowed& allowed = {}) {
    EXPECT_TRUE(atlas_.ok());
    auto& display = e_.Service<eng::TextDisplay>();
    auto& input = e_.Service<eng::InputSystem>();
    const int keepW = input.screenWidth(), keepH = input.screenHeight();
    const float keepScale = display.scale;
    int faults = 0;
    struct Pass {
      Size size;
      bool english;
      float scale;
    };
    std::vector<Pass> passes;
    for (Size s : Sizes())
      for (bool en : {false, true}) passes.push_back({s, en, 1.0f});
    passes.push_back({{1280, 720}, false, float(display::kTextSizes[2]) / 100});
    passes.push_back({{1280, 720}, true, float(display::kTextSizes[2]) / 100});
    for (const Pass& p : passes) {
      if (p.english)
        display.SetTranslations(english_.first, english_.second);
      else
        display.ClearTranslations();
      display.scale = p.scale;
      // A frame that takes no time lets what follows the screen's size settle (the 3-D gun's
      // picture area).
      input.SetScreenSize(p.size.w, p.size.h);
      e_.Frame(0);
      const std::string where = screen + " at " + std::to_string(p.size.w) + "x" + std::to_string(p.size.h) +
                                (p.english ? " in English" : "") + (p.scale > 1 ? " in large text" : "");
      for (const eng::UiLayoutFault& f : eng::CheckUiLayout(e_, p.size.w, p.size.h, atlas_)) {
        if (allowed && allowed(f)) continue;
        ++faults;
        ADD_FAILURE() << where << ": " << f.Describe();
      }
    }
    display.ClearTranslations();
    display.scale = keepScale;
    input.SetScreenSize(keepW, keepH);
    return faults;
  }

 private:
  eng::Engine& e_;
  eng::GlyphAtlas atlas_;
  std::pair<eng::TextDisplay::Table, eng::TextDisplay::Table> english_;
};
