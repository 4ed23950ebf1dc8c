/*
 * Turns the text of a content file into typed, range-checked values, and the mistakes it finds
 * into ContentErrors. ReadContentFile loads the bytes, ContentDoc parses them and owns the JSON
 * tree, and Root begins a walk in which Find, Need and Items yield further ContentValues. Each
 * value holds pointers to the document and one JSON node, plus the path that led there. Failed
 * checks on values end in ContentDoc::Fail, which adds the file name and the level set at that
 * moment, so SetLevel has to come before the reads it describes.
 */
#include "platform/content/content_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/content/asset_json.h"

namespace eng {

namespace {

// Six significant digits, for messages only: 0.25 stays "0.25", 1234567 becomes "1.23457e+06".
std::string Short(double f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", f);
  return buf;
}

// A limit of 1e30 or more in size counts as no limit, which covers the default float ranges of
// about 3.4e38. Bounds(0, true, 10) gives "above 0 and at most 10"; with the default float maximum
// only "above 0" is left.
std::string Bounds(double min, bool above, double max) {
  constexpr double kNone = 1e30;
  std::string lo = min > -kNone ? std::string(above ? "above " : "at least ") + Short(min) : "";
  std::string hi = max < kNone ? "at most " + Short(max) : "";
  if (!lo.empty() && !hi.empty()) return lo + " and " + hi;
  return lo.empty() ? hi : lo;
}

}  // namespace

// The base class is built first, so the message reads the strings before they are moved into the
// members. File "a.json", level 2, field "x" and reason "is missing" give "a.json: level 2: x: is
// missing".
ContentError::ContentError(std::string f, int l, std::string fld, std::string why)
    : std::runtime_error(f + (l > 0 ? ": level " + std::to_string(l) : std::string()) +
                         (fld.empty() ? std::string() : ": " + fld) + ": " + why),
      file(std::move(f)),
      level(l),
      field(std::move(fld)),
      problem(std::move(why)) {}

namespace {

[[noreturn]] void TooLarge(const std::string& name, std::uintmax_t size) {
  throw ContentError(name, 0, "",
                     "is " + std::to_string(size) + " bytes, more than a content file may be (at most " +
                         std::to_string(kMaxContentFileBytes) + ")");
}

}  // namespace

std::string ReadContentFile(const std::filesystem::path& path, const std::string& name) {
  std::error_code ec;
  // The error_code overloads do not throw on a file system failure, so a missing path or a folder
  // ends as a ContentError too.
  if (!std::filesystem::is_regular_file(path, ec)) throw ContentError(name, 0, "", "cannot be read");
  std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw ContentError(name, 0, "", "cannot be read: " + ec.message());
  if (size > kMaxContentFileBytes) TooLarge(name, size);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(name, 0, "", "cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw ContentError(name, 0, "", "cannot be read");
  std::string bytes = text.str();
  if (bytes.size() > kMaxContentFileBytes) TooLarge(name, bytes.size());  // it grew while we read it
  return bytes;
}

ContentDoc::ContentDoc(std::string_view text, std::string file) : file_(std::move(file)) {
  // Text handed over from elsewhere gets the same bound as a file read here.
  if (text.size() > kMaxContentFileBytes) TooLarge(file_, text.size());
  try {
    // A syntax error is rethrown with level 0 and no field, since no value has been reached yet.
    json_ = std::make_unique<nlohmann::ordered_json>(asset_json::Parse(text, /*allowComments=*/true));
  } catch (const asset_json::SyntaxError& e) {
    throw ContentError(file_, 0, "", std::string("not valid JSON: ") + e.what());
  }
}

ContentDoc::~ContentDoc() = default;

ContentValue ContentDoc::Root() const { return ContentValue(*this, *json_, ""); }

void ContentDoc::Fail(const std::string& field, const std::string& problem) const {
  throw ContentError(file_, level_, field, problem);
}

ContentValue::ContentValue(const ContentDoc& doc, const nlohmann::ordered_json& json, std::string path)
    : doc_(&doc), json_(&json), path_(std::move(path)) {}

void ContentValue::Fail(const std::string& problem) const { doc_->Fail(path_, problem); }

std::string ContentValue::PathOf(std::string_view key) const { return asset_json::Member(path_, key); }

void ContentValue::Expected(const char* what) const {
  Fail(std::string("must be ") + what + " (is " + asset_json::KindName(Json()) + ")");
}

bool ContentValue::IsObject() const { return Json().is_object(); }
bool ContentValue::IsArray() const { return Json().is_array(); }
bool ContentValue::IsString() const { return Json().is_string(); }
bool ContentValue::IsNumber() const { return Json().is_number(); }
// Goes by how the number is written: 3 is whole, 3.0 is not, because the parser stores it as
// floating point. Unsigned values count as whole too.
bool ContentValue::IsWhole() const { return Json().is_number_integer(); }
bool ContentValue::IsBool() const { return Json().is_boolean(); }

// Stops at the first unknown key in file order and reports the path of that key, not of the
// object.
void ContentValue::Keys(std::initializer_list<std::string_view> allowed) const {
  if (!IsObject()) Expected("an object");
  for (auto it = Json().begin(); it != Json().end(); ++it)
    if (std::find(allowed.begin(), allowed.end(), std::string_view(it.key())) == allowed.end())
      doc_->Fail(PathOf(it.key()), "unknown key");
}

bool ContentValue::Has(std::string_view key) const { return Find(key).has_value(); }

// Only an absent key gives nullopt. A key set to null is found, and the typed read that follows
// rejects it.
std::optional<ContentValue> ContentValue::Find(std::string_view key) const {
  if (!IsObject()) Expected("an object");
  auto it = Json().find(std::string(key));
  if (it == Json().end()) return std::nullopt;
  return ContentValue(*doc_, *it, PathOf(key));
}

// The error names the absent member: Need("x") on "a[2]" reports "a[2].x".
ContentValue ContentValue::Need(std::string_view key) const {
  auto v = Find(key);
  if (!v) doc_->Fail(PathOf(key), "is missing");
  return *v;
}

std::vector<std::string> ContentValue::Names() const {
  if (!IsObject()) Expected("an object");
  std::vector<std::string> out;
  for (auto it = Json().begin(); it != Json().end(); ++it) out.push_back(it.key());
  return out;
}

// Paths count from 0, so the third item of "route" is "route[2]" in messages.
std::vector<ContentValue> ContentValue::Items() const {
  Size();  // checks the length
  std::vector<ContentValue> out;
  out.reserve(Json().size());
  for (std::size_t i = 0; i < Json().size(); ++i)
    out.emplace_back(*doc_, Json()[i], asset_json::Element(path_, i));
  return out;
}

// The list test comes first because the JSON library also gives a size for objects and plain
// values.
std::size_t ContentValue::Size() const {
  if (!IsArray()) Expected("a list");
  if (Json().size() > kMaxContentListItems)
    Fail("has " + std::to_string(Json().size()) + " items, more than a list may have (at most " +
         std::to_string(kMaxContentListItems) + ")");
  return Json().size();
}

bool ContentValue::Bool() const {
  if (!IsBool()) Expected("true or false");
  return Json().get<bool>();
}

// Without the cap at 2^62 the cast to signed would wrap: 18446744073709551615 would become -1 and
// pass a range that admits -1.
int ContentValue::Whole(int min, int max) const {
  if (!IsWhole()) Expected("a whole number");
  // Unsigned values past the signed range read as the largest signed one, which no range admits.
  long long i = Json().is_number_unsigned()
                    ? (long long)std::min<unsigned long long>(Json().get<unsigned long long>(), 1ULL << 62)
                    : Json().get<long long>();
  // Prints the JSON value rather than i, so the message shows the file's number even when i was
  // capped. Past this check i fits an int and the cast below loses nothing.
  if (i < min || i > max) Fail("must be " + Bounds(min, false, max) + " (is " + Json().dump() + ")");
  return int(i);
}

// Compares as double before narrowing, so 1e39 fails against the float maximum instead of becoming
// infinity. The finite test is needed because NaN would pass both comparisons.
float ContentValue::Number(float min, float max) const {
  if (!IsNumber()) Expected("a number");
  double d = Json().get<double>();
  if (!std::isfinite(d) || d < min || d > max)
    Fail("must be " + Bounds(min, false, max) + " (is " + Short(d) + ")");
  return float(d);
}

// Differs from Number only at the lower end: with min 0, a value of 0 fails and 0.001 passes.
float ContentValue::NumberAbove(float min, float max) const {
  if (!IsNumber()) Expected("a number");
  double d = Json().get<double>();
  if (!std::isfinite(d) || d <= min || d > max)
    Fail("must be " + Bounds(min, true, max) + " (is " + Short(d) + ")");
  return float(d);
}

std::string ContentValue::Text() const {
  if (!IsString()) Expected("text");
  return Json().get<std::string>();
}

std::string ContentValue::NonEmptyText() const {
  std::string s = Text();
  if (s.empty()) Fail("must not be empty");
  return s;
}

// The order of the tests matters: indexing a constant JSON list past its end is undefined, so the
// kind and length are settled before the elements are looked at.
Vec2 ContentValue::Pair() const {
  if (!IsArray() || Json().size() != 2 || !Json()[0].is_number() || !Json()[1].is_number())
    Fail("must be two numbers [a, b]");
  return {Json()[0].get<float>(), Json()[1].get<float>()};
}

Vec3 ContentValue::Triple() const {
  if (!IsArray() || Json().size() != 3 ||
      !std::all_of(Json().begin(), Json().end(), [](auto& e) { return e.is_number(); }))
    Fail("must be three numbers [x, y, z]");
  return {Json()[0].get<float>(), Json()[1].get<float>(), Json()[2].get<float>()};
}

// In this and the overloads below the fallback stands in for an absent key only; a present value
// of the wrong kind still fails.
bool ContentValue::Bool(std::string_view key, bool fallback) const {
  auto v = Find(key);
  return v ? v->Bool() : fallback;
}

// The range applies to the file's value, not to the fallback: Whole("n", 0, 1, 5) returns 0 when
// "n" is absent but fails when the file says 0.
int ContentValue::Whole(std::string_view key, int fallback, int min, int max) const {
  auto v = Find(key);
  return v ? v->Whole(min, max) : fallback;
}

float ContentValue::Number(std::string_view key, float fallback, float min, float max) const {
  auto v = Find(key);
  return v ? v->Number(min, max) : fallback;
}

float ContentValue::NumberAbove(std::string_view key, float fallback, float min, float max) const {
  auto v = Find(key);
  return v ? v->NumberAbove(min, max) : fallback;
}

std::string ContentValue::Text(std::string_view key, const std::string& fallback) const {
  auto v = Find(key);
  return v ? v->Text() : fallback;
}

Vec3 ContentValue::Triple(std::string_view key, Vec3 fallback) const {
  auto v = Find(key);
  return v ? v->Triple() : fallback;
}

}  // namespace eng
