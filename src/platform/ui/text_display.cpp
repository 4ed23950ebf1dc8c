/*
 * Turns written text into the text that is drawn, using lookup tables and a cache of computed
 * results. Shown tries the exact table, then both caches, and only then Translate, which goes from
 * the strictest rule to the loosest: whole text, lines and phrases, and last the share of a
 * half-typed source. The caches hold results derived from the tables, so replacing the tables must
 * empty them too. Trim limits their growth by ageing one cache into the other.
 */
#include "platform/ui/text_display.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

constexpr std::string_view kHole = "{}";
constexpr std::size_t kMadeBound = 4096;

// Returns at least one piece, and keeps empty ones: "{}" gives two empty pieces. `at` must not be
// empty, or `from` would never advance.
std::vector<std::string> Split(std::string_view s, std::string_view at) {
  std::vector<std::string> pieces;
  for (std::size_t from = 0;;) {
    std::size_t cut = s.find(at, from);
    pieces.emplace_back(s.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
    if (cut == std::string_view::npos) return pieces;
    from = cut + at.size();
  }
}

// Code points of UTF-8 text, counted by their lead bytes.
std::size_t CodePoints(std::string_view s) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so every other byte starts a code point.
  return std::size_t(std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// The first `n` code points of `s`.
std::string_view FirstCodePoints(std::string_view s, std::size_t n) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i)
    if ((s[i] & 0xC0) != 0x80 && seen++ == n) return s.substr(0, i);
  return s;
}

}  // namespace

void TextDisplay::SetTranslations(const Table& texts, const Table& phrases) {
  ClearTranslations();
  for (const auto& [source, shown] : texts) {
    if (source.find(kHole) == std::string::npos)
      exact_[source] = shown;
    else
      patterns_.push_back({Split(source, kHole), shown});
  }
  // An empty source would be found at every position, and the loop in Phrased would not end.
  for (const auto& p : phrases)
    if (!p.first.empty()) phrases_.push_back(p);
  // Longer phrases go first, so a short one cannot break up a longer one that contains it.
  std::stable_sort(phrases_.begin(), phrases_.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
}

void TextDisplay::ClearTranslations() {
  exact_.clear();
  patterns_.clear();
  phrases_.clear();
  made_.clear();
  older_.clear();
}

// Captures are views into `text`, and a failed match may leave some behind. "Level {} of {}"
// against "Level 3 of 12" finds " of " at 7, captures "3", then takes "12" up to the empty last
// piece.
bool TextDisplay::Match(const Pattern& p, std::string_view text, std::vector<std::string_view>& captures) {
  const auto& pieces = p.pieces;
  if (text.substr(0, pieces.front().size()) != pieces.front()) return false;
  std::size_t at = pieces.front().size();
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    const std::string& piece = pieces[k];
    const bool last = k + 1 == pieces.size();
    // Every hole takes at least one character; the last piece ends the text.
    std::size_t found = std::string_view::npos;
    if (!last)
      found = text.find(piece, at + 1);
    else if (text.size() >= at + 1 + piece.size() && text.substr(text.size() - piece.size()) == piece)
      found = text.size() - piece.size();
    if (found == std::string_view::npos) return false;
    captures.push_back(text.substr(at, found - at));
    at = found + piece.size();
  }
  return at == text.size();
}

std::optional<std::string> TextDisplay::Whole(std::string_view text) const {
  if (auto it = exact_.find(text); it != exact_.end()) return it->second;
  std::vector<std::string_view> captures;
  // The first pattern that matches wins, so table order matters.
  for (const Pattern& p : patterns_) {
    captures.clear();
    if (!Match(p, text, captures)) continue;
    std::string out;
    std::vector<std::string> shown = Split(p.shown, kHole);
    for (std::size_t k = 0; k < shown.size(); ++k) {
      // A hole shows what it caught, itself translated where it is a known text.
      if (k > 0 && k - 1 < captures.size()) {
        auto inner = exact_.find(captures[k - 1]);
        out += inner != exact_.end() ? inner->second : Phrased(captures[k - 1]);
      }
      out += shown[k];
    }
    return out;
  }
  return std::nullopt;
}

std::string TextDisplay::Phrased(std::string_view text) const {
  std::string out(text);
  // The search resumes after the inserted translation, so a phrase contained in its own
  // translation is not replaced again.
  for (const auto& [source, shown] : phrases_)
    for (std::size_t at = out.find(source); at != std::string::npos; at = out.find(source, at + shown.size()))
      out.replace(at, source.size(), shown);
  return out;
}

std::optional<std::string> TextDisplay::Translate(std::string_view text) const {
  if (auto whole = Whole(text)) return whole;
  std::string out;
  if (text.find('\n') != std::string_view::npos) {
    bool first = true;
    for (const std::string& line : Split(text, "\n")) {
      auto shown = Whole(line);
      if (shown && shown->empty() && !line.empty()) continue;  // a line said again in the other language
      if (!first) out += '\n';
      out += shown ? *shown : Phrased(line);
      // Cleared only once a line is written, so a dropped first line leaves no blank line.
      first = false;
    }
  } else {
    out = Phrased(text);
  }
  if (out != text) return out;
  return Typed(text);
}

std::optional<std::string> TextDisplay::Typed(std::string_view text) const {
  // What is typed is text in the written language; a plain ASCII label that happens to start a
  // source ("WATCH" of "WATCH  观看") is a label of its own.
  if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) return std::nullopt;
  // Keys are sorted, so if any source starts with `text`, the first key not below it does.
  auto it = exact_.lower_bound(text);
  if (it == exact_.end() || it->first.compare(0, text.size(), text) != 0) return std::nullopt;
  double share = double(CodePoints(text)) / double(std::max<std::size_t>(1, CodePoints(it->first)));
  // With 2 of 4 code points typed and a translation of 9, this gives ceil(4.5) = 5.
  auto n = std::size_t(std::ceil(share * double(CodePoints(it->second))));
  return std::string(FirstCodePoints(it->second, n));
}

const std::string& TextDisplay::Shown(const std::string& text) {
  if (text.empty() || !Translating()) return text;
  if (auto it = exact_.find(text); it != exact_.end()) return it->second;
  if (auto it = made_.find(text); it != made_.end()) return it->second;
  if (auto it = older_.find(text); it != older_.end()) return it->second;
  // Texts with no translation are kept as themselves, so they are looked up once too.
  auto shown = Translate(text);
  return made_.emplace(text, shown ? std::move(*shown) : text).first->second;
}

std::string TextDisplay::Translated(std::string_view text) const {
  auto shown = Translate(text);
  return shown ? *shown : std::string(text);
}

void TextDisplay::Trim() {
  if (made_.size() < kMadeBound) return;
  // Moving the map keeps its entries in place, so references into it survive; the entries
  // previously in `older_` are destroyed.
  older_ = std::move(made_);
  made_.clear();
}

int TextDisplay::ShownSize(int size) const {
  // Size 14 at scale 1.25 is 17.5, rounded to 18.
  return scale == 1 ? size : std::max(1, int(std::lround(float(size) * scale)));
}

}  // namespace eng
