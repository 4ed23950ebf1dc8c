#pragma once
// How the game's texts reach the player's eyes. The game writes every text in the language it
// was written in, and a Text's `text` never changes for a reader; a chosen translation and a
// size factor apply only where texts are drawn and measured.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/system.h"

namespace eng {

class TextDisplay : public System {
 public:
  using Table = std::vector<std::pair<std::string, std::string>>;

  // `texts`: a whole text (or a whole line of one) -> its translation. "{}" in a source matches
  // any run of characters, which takes the place of the matching "{}" of the translation, in
  // order; a line translated to "" is left out. `phrases`: replaced wherever they stand in a
  // text that has no translation of its own (labels the game joins into longer texts).
  void SetTranslations(const Table& texts, const Table& phrases = {});
  void ClearTranslations();
  bool Translating() const { return !exact_.empty() || !patterns_.empty() || !phrases_.empty(); }

  // The text as drawn: its translation, else the text itself. A text being typed letter by
  // letter (a start of a whole source) shows the same share of its translation.
  // The reference stays good until the second Trim() after.
  const std::string& Shown(const std::string& text);
  // The same, made afresh (for checks of the tables).
  std::string Translated(std::string_view text) const;
  // Lets go of translations remembered two trims ago, past a bound (once per draw list).
  void Trim();

  // Drawn font sizes are the written ones times this (the player's text size).
  float scale = 1;
  int ShownSize(int size) const;

 private:
  struct Pattern {
    std::vector<std::string> pieces;  // the source split at each "{}"
    std::string shown;
  };
  static bool Match(const Pattern& p, std::string_view text, std::vector<std::string_view>& captures);
  // A whole text or line by the exact and pattern tables; nothing when neither has it.
  std::optional<std::string> Whole(std::string_view text) const;
  std::string Phrased(std::string_view text) const;
  std::optional<std::string> Translate(std::string_view text) const;
  std::optional<std::string> Typed(std::string_view text) const;

  std::map<std::string, std::string, std::less<>> exact_;
  std::vector<Pattern> patterns_;
  Table phrases_;  // longest first
  // Translations made from patterns, lines, phrases or a typed start, so each frame draws
  // without making them again; emptied past a bound (counters change every frame).
  std::unordered_map<std::string, std::string> made_, older_;
};

}  // namespace eng
