#pragma once
// The engine's JSON form of data assets, and checked reading of JSON values. Kept free of the
// engine so that the inventory-file reader can be fuzzed on its own.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace asset_json {

// Keeps keys in insertion order, so objects print in field order.
using Json = nlohmann::ordered_json;

// A value of the wrong shape. field() is the path of the offending value ("weaponData[2].price").
class FieldError : public std::runtime_error {
 public:
  FieldError(std::string field, const std::string& problem);
  const std::string& field() const { return field_; }
  const std::string& problem() const { return problem_; }

 private:
  std::string field_;
  std::string problem_;
};

// Text that is not JSON; what() says where ("line 3 column 14: ...").
class SyntaxError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A float as the engine's JSON prints it: the shortest text that reads back as the same float.
// Storing the float itself would print its widened double (0.1f as 0.10000000149011612).
double ShortFloat(float f);

// One compact line, no white space, keys in insertion order, UTF-8 raw. Invalid UTF-8 in a string is
// replaced rather than thrown, so saving never fails on a bad name.
std::string Dump(const Json& j);

// Strict JSON (comments allowed when asked). Throws SyntaxError.
Json Parse(std::string_view text, bool allowComments = false);

// "string", "integer", "object", ... for messages.
const char* KindName(const Json& j);

// Path helpers for messages: Member("a", "b") is "a.b", Element("a", 2) is "a[2]".
std::string Member(const std::string& path, std::string_view key);
std::string Element(const std::string& path, std::size_t index);

// Checked reads: each throws FieldError naming `path` when the value has another shape.
bool ReadBool(const Json& j, const std::string& path);
std::int32_t ReadInt32(const Json& j, const std::string& path);
std::string ReadString(const Json& j, const std::string& path);
const Json& ReadArray(const Json& j, const std::string& path);
const Json& ReadObject(const Json& j, const std::string& path);

}  // namespace asset_json
