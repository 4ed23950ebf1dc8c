#pragma once
// Checked reading of the game's content files: strict JSON with comments allowed, every key of an
// object checked against the keys the reader knows, typed reads with ranges. Every mistake throws
// ContentError naming the file, the level it is in (if any), the path of the field and the reason.
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace eng {

// A broken content file. what() reads "file: level N: field: reason" (parts left out when empty).
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, int level, std::string field, std::string problem);
  std::string file;
  int level;  // 0 when the mistake is outside a level
  std::string field;
  std::string problem;
};

class ContentValue;

// Bounds far beyond what any level needs (the largest shipped file is some 30 KB, the longest
// list some 30 items), so that a damaged or hostile file is refused before it costs time or
// memory.
inline constexpr std::uintmax_t kMaxContentFileBytes = 4u << 20;
inline constexpr std::size_t kMaxContentListItems = 4096;

// A content file's text. Throws ContentError naming `name` when it cannot be read, is not a
// file, or is larger than kMaxContentFileBytes (checked before anything is read).
std::string ReadContentFile(const std::filesystem::path& path, const std::string& name);

// One parsed content file. Values read from it refer to it: keep it alive while reading.
class ContentDoc {
 public:
  // Throws ContentError "not valid JSON: line L column C: ..." for text that is not JSON.
  ContentDoc(std::string_view text, std::string file);
  ~ContentDoc();
  ContentDoc(const ContentDoc&) = delete;
  ContentDoc& operator=(const ContentDoc&) = delete;

  ContentValue Root() const;
  const std::string& File() const { return file_; }
  // The level later errors name (0: none).
  void SetLevel(int level) const { level_ = level; }
  int Level() const { return level_; }
  [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;

 private:
  std::unique_ptr<nlohmann::ordered_json> json_;
  std::string file_;
  mutable int level_ = 0;
};

// One value of a content file and the path that names it in messages ("creatures[2].route").
class ContentValue {
 public:
  ContentValue(const ContentDoc& doc, const nlohmann::ordered_json& json, std::string path);

  const std::string& Path() const { return path_; }
  const ContentDoc& Doc() const { return *doc_; }
  // Throws for this value: "file: level: path: problem".
  [[noreturn]] void Fail(const std::string& problem) const;
  // The path of a member of this object, for messages about it.
  std::string PathOf(std::string_view key) const;
  // The same value named from `path` on: a level's fields are named from the level, which the
  // error names apart.
  ContentValue Named(std::string path) const { return ContentValue(*doc_, *json_, std::move(path)); }

  bool IsObject() const;
  bool IsArray() const;
  bool IsString() const;
  bool IsNumber() const;
  bool IsWhole() const;
  bool IsBool() const;

  // Objects. Keys() fails on any key outside `allowed` (a misspelt field is an error, not ignored).
  void Keys(std::initializer_list<std::string_view> allowed) const;
  bool Has(std::string_view key) const;
  std::optional<ContentValue> Find(std::string_view key) const;
  ContentValue Need(std::string_view key) const;  // fails "is required" when absent
  std::vector<std::string> Names() const;         // member names in file order

  // Lists (fails unless a list, or when longer than kMaxContentListItems).
  std::vector<ContentValue> Items() const;
  std::size_t Size() const;

  // Typed reads of this value; ranges are inclusive.
  bool Bool() const;
  int Whole(int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const;
  float Number(float min = -std::numeric_limits<float>::max(),
               float max = std::numeric_limits<float>::max()) const;
  float NumberAbove(float min, float max = std::numeric_limits<float>::max()) const;  // min excluded
  std::string Text() const;
  std::string NonEmptyText() const;
  Vec2 Pair() const;    // [a, b]
  Vec3 Triple() const;  // [x, y, z]

  // Optional members: the fallback when absent, otherwise the checked value.
  bool Bool(std::string_view key, bool fallback) const;
  int Whole(std::string_view key, int fallback, int min = std::numeric_limits<int>::min(),
            int max = std::numeric_limits<int>::max()) const;
  float Number(std::string_view key, float fallback, float min = -std::numeric_limits<float>::max(),
               float max = std::numeric_limits<float>::max()) const;
  float NumberAbove(std::string_view key, float fallback, float min,
                    float max = std::numeric_limits<float>::max()) const;
  std::string Text(std::string_view key, const std::string& fallback) const;
  Vec3 Triple(std::string_view key, Vec3 fallback) const;

 private:
  const nlohmann::ordered_json& Json() const { return *json_; }
  [[noreturn]] void Expected(const char* what) const;
  const ContentDoc* doc_;
  const nlohmann::ordered_json* json_;
  std::string path_;
};

}  // namespace eng
