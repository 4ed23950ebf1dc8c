/*
 * Turns an asset's JSON text into a small binary message holding one string, and back. EncodeAsset
 * dumps the asset and wraps the text with EncodeStringRecord; ApplyFile unwraps it with
 * DecodeStringRecord, parses it and hands it to the asset. Decoding walks the bytes once through
 * Reader, in the order the encoder wrote them, and gives up at the first mismatch with a reason in
 * error.
 */
#include "arsenal/inventory_file.h"

#include <cstdint>
#include <limits>

namespace inventory_file {
namespace {

constexpr std::uint8_t kHeaderRecord = 0x00;
constexpr std::uint8_t kStringRecord = 0x06;
constexpr std::uint8_t kEndRecord = 0x0B;
constexpr std::int32_t kRootId = 1;
constexpr std::int32_t kHeaderId = -1;
constexpr std::int32_t kMajorVersion = 1;
constexpr std::int32_t kMinorVersion = 0;

// Lowest byte first whatever the machine's own order: 1 becomes 01 00 00 00 and -1 becomes FF FF
// FF FF.
void PutInt32(std::string& out, std::int32_t v) {
  auto u = std::uint32_t(v);
  for (int i = 0; i < 4; ++i) out.push_back(char((u >> (8 * i)) & 0xFF));
}

// Reads forward through the bytes; every read checks what is left first.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - pos_; }
  std::size_t pos() const { return pos_; }

  bool Byte(std::uint8_t& v) {
    if (left() < 1) return false;
    v = std::uint8_t(bytes_[pos_++]);
    return true;
  }
  bool Int32(std::int32_t& v) {
    if (left() < 4) return false;
    std::uint32_t u = 0;
    // The inner cast to an unsigned byte matters: a plain char of 0xFF may be -1 and would set
    // every higher bit.
    for (int i = 0; i < 4; ++i) u |= std::uint32_t(std::uint8_t(bytes_[pos_ + std::size_t(i)])) << (8 * i);
    pos_ += 4;
    v = std::int32_t(u);
    return true;
  }
  // At most five bytes, and the value must fit a non-negative 32-bit length.
  bool Length(std::uint32_t& n, std::string* error) {
    std::uint64_t value = 0;
    // Seven bits per byte, low group first, with the top bit meaning that more follow. AC 02 gives
    // 0x2C + (2 << 7) = 300. Five groups can carry 35 bits, hence the 64-bit sum and the range
    // test.
    for (int i = 0; i < 5; ++i) {
      std::uint8_t b;
      if (!Byte(b)) {
        *error = "file ends inside the string length";
        return false;
      }
      value |= std::uint64_t(b & 0x7F) << (7 * i);
      if (!(b & 0x80)) {
        if (value > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
          *error = "string length " + std::to_string(value) + " is out of range";
          return false;
        }
        n = std::uint32_t(value);
        return true;
      }
    }
    *error = "string length runs past five bytes";
    return false;
  }
  // The view points into the input bytes and nothing is checked here; the caller compares n with
  // left() first.
  std::string_view Take(std::size_t n) {
    auto s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

std::string EncodeLength(std::uint32_t n) {
  std::string out;
  // A do loop, so that length 0 still writes one zero byte. For 300 the first pass writes AC and
  // leaves 2, the second writes 02.
  do {
    std::uint8_t b = n & 0x7F;
    n >>= 7;
    if (n) b |= 0x80;
    out.push_back(char(b));
  } while (n);
  return out;
}

std::string EncodeStringRecord(std::string_view text) {
  std::string out;
  // 28 covers everything but the text: 17 header bytes, 5 for record type and id, at most 5 for
  // the length and 1 for the end record.
  out.reserve(text.size() + 28);
  out.push_back(char(kHeaderRecord));
  PutInt32(out, kRootId);
  PutInt32(out, kHeaderId);
  PutInt32(out, kMajorVersion);
  PutInt32(out, kMinorVersion);
  out.push_back(char(kStringRecord));
  PutInt32(out, kRootId);
  out += EncodeLength(std::uint32_t(text.size()));
  out.append(text);
  out.push_back(char(kEndRecord));
  return out;
}

std::optional<std::string> DecodeStringRecord(std::string_view bytes, std::string* error) {
  std::string scratch;
  // From here on error is never null, so every refusal can write its reason.
  if (!error) error = &scratch;
  auto bad = [&](std::string why) -> std::optional<std::string> {
    *error = std::move(why);
    return std::nullopt;
  };
  auto num = [](auto v) { return std::to_string(v); };
  auto hex = [](std::uint8_t b) {
    const char* digits = "0123456789ABCDEF";
    return std::string("0x") + digits[b >> 4] + digits[b & 15];
  };

  Reader r(bytes);
  std::uint8_t type = 0;
  std::int32_t rootId, headerId, major, minor, objectId;
  if (bytes.empty()) return bad("file is empty");
  if (!r.Byte(type) || type != kHeaderRecord)
    return bad("does not start with a serialisation header (first byte " + hex(type) + ")");
  if (!r.Int32(rootId) || !r.Int32(headerId) || !r.Int32(major) || !r.Int32(minor))
    return bad("file ends inside the serialisation header");
  if (major != kMajorVersion || minor != kMinorVersion)
    return bad("unsupported format version " + num(major) + "." + num(minor));
  if (!r.Byte(type)) return bad("file ends after the header, no record follows");
  if (type != kStringRecord) return bad("the record is not a string (record type " + hex(type) + ")");
  if (!r.Int32(objectId)) return bad("file ends inside the string record");
  // The id is compared with the one in this file's own header, so a root id other than 1 is
  // accepted.
  if (objectId != rootId)
    return bad("string object " + num(objectId) + " is not the root object " + num(rootId));
  std::uint32_t length = 0;
  if (!r.Length(length, error)) return std::nullopt;
  // Checked before anything is allocated, so a huge declared length costs nothing.
  if (length > r.left())
    return bad("string length " + num(length) + " runs past the end of the file (" + num(r.left()) +
               " bytes left)");
  std::string text(r.Take(length));
  if (!r.Byte(type)) return bad("file ends without the end-of-message record");
  if (type != kEndRecord)
    return bad("expected the end-of-message record after the string, found record type " + hex(type));
  if (r.left() != 0) return bad(num(r.left()) + " unexpected bytes after the end of the message");
  return text;
}

std::string EncodeAsset(const DataAsset& asset) {
  return EncodeStringRecord(asset_json::Dump(asset.ToJson()));
}

bool ApplyFile(std::string_view bytes, DataAsset& asset, std::string* error) {
  std::string scratch;
  if (!error) error = &scratch;
  auto text = DecodeStringRecord(bytes, error);
  if (!text) return false;
  try {
    // Parsing finishes before the asset is touched, and ApplyJson changes nothing when it throws a
    // FieldError, so those failures leave the asset as it was.
    asset.ApplyJson(asset_json::Parse(*text));
  } catch (const asset_json::SyntaxError& e) {
    return Fail(error, std::string("text is not valid JSON: ") + e.what());
  } catch (const asset_json::FieldError& e) {
    return Fail(error, e.what());
  } catch (const std::exception& e) {
    return Fail(error, e.what());
  }
  return true;
}

}  // namespace inventory_file
