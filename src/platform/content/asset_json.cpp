/*
 * Wraps nlohmann's JSON library so that failures carry a position or a field path. Parse turns the
 * library's exceptions into SyntaxError, and the Read functions check a value's type before
 * converting it, throwing FieldError through Expected or directly. Member and Element build the
 * paths that callers pass down as they descend.
 */
#include "platform/content/asset_json.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace asset_json {

// The base class is initialised before the members, so the message is built from field before it
// is moved away.
FieldError::FieldError(std::string field, const std::string& problem)
    : std::runtime_error((field.empty() ? std::string("top level") : field) + ": " + problem),
      field_(std::move(field)),
      problem_(problem) {}

// Goes through text: 0.1f prints as "0.1", which reads back as the double nearest 0.1. Infinities
// and NaN are returned as they are.
double ShortFloat(float f) {
  if (!std::isfinite(f)) return double(f);
  char buf[64];
  // to_chars writes no terminator, and strtod needs one, hence the zero stored at res.ptr.
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  *res.ptr = '\0';
  return std::strtod(buf, nullptr);
}

std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

Json Parse(std::string_view text, bool allowComments) {
  try {
    return Json::parse(text.begin(), text.end(), nullptr, true, allowComments);
  } catch (const Json::parse_error& e) {
    // Turn the byte offset into the line and column an editor shows.
    std::size_t end = std::min<std::size_t>(e.byte, text.size());
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i + 1 < end; ++i) {
      if (text[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    std::string what = e.what();
    // nlohmann's text starts with "[json.exception.parse_error.101] parse error at ...: "; keep the reason.
    if (auto pos = what.rfind(": "); pos != std::string::npos) what = what.substr(pos + 2);
    throw SyntaxError("line " + std::to_string(line) + " column " + std::to_string(column) + ": " + what);
  } catch (const Json::out_of_range& e) {
    // A number past a double ("1e400") fails apart from the syntax errors, and without a position.
    std::string what = e.what();
    if (auto pos = what.find("] "); pos != std::string::npos) what = what.substr(pos + 2);
    // The message quotes the number as written, which can be very long.
    if (what.size() > 80) what = what.substr(0, 80) + "...";
    throw SyntaxError(what);
  }
}

const char* KindName(const Json& j) {
  switch (j.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::object:
      return "an object";
    case Json::value_t::array:
      return "a list";
    case Json::value_t::string:
      return "a string";
    case Json::value_t::boolean:
      return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
      return "an integer";
    case Json::value_t::number_float:
      return "a number with a fraction";
    case Json::value_t::binary:
      return "binary data";
    case Json::value_t::discarded:
      return "nothing";
  }
  return "something else";
}

std::string Member(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string Element(const std::string& path, std::size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

namespace {
// Being noreturn lets ReadInt32 end on this call without a return statement.
[[noreturn]] void Expected(const Json& j, const std::string& path, const char* what) {
  throw FieldError(path, std::string("expected ") + what + ", found " + KindName(j));
}
}  // namespace

bool ReadBool(const Json& j, const std::string& path) {
  if (!j.is_boolean()) Expected(j, path, "true or false");
  return j.get<bool>();
}

std::int32_t ReadInt32(const Json& j, const std::string& path) {
  constexpr auto lo = std::numeric_limits<std::int32_t>::min();
  constexpr auto hi = std::numeric_limits<std::int32_t>::max();
  // Unsigned goes first because is_number_integer is true for unsigned values too; reading a huge
  // one as int64 would turn it negative. 3000000000 ends here as too large.
  if (j.is_number_unsigned()) {
    auto v = j.get<std::uint64_t>();
    if (v > std::uint64_t(hi)) throw FieldError(path, "number " + std::to_string(v) + " is too large");
    return std::int32_t(v);
  }
  if (j.is_number_integer()) {
    auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) throw FieldError(path, "number " + std::to_string(v) + " does not fit 32 bits");
    return std::int32_t(v);
  }
  // A float is accepted when it has no fraction and fits: 3.0 and 3e2 pass, 2.5 does not. The
  // range is checked before the cast, which is undefined for values outside int32.
  if (j.is_number_float()) {
    double v = j.get<double>();
    if (std::isfinite(v) && v == std::floor(v) && v >= lo && v <= hi) return std::int32_t(v);
    throw FieldError(path, "expected a whole number, found " + j.dump());
  }
  Expected(j, path, "a whole number");
}

std::string ReadString(const Json& j, const std::string& path) {
  if (!j.is_string()) Expected(j, path, "a string");
  return j.get<std::string>();
}

// Returns the argument itself, not a copy, so the reference lasts only as long as j does.
// ReadObject does the same.
const Json& ReadArray(const Json& j, const std::string& path) {
  if (!j.is_array()) Expected(j, path, "a list");
  return j;
}

const Json& ReadObject(const Json& j, const std::string& path) {
  if (!j.is_object()) Expected(j, path, "an object");
  return j;
}

}  // namespace asset_json
