#pragma once
// The inventory file: one text string (an asset's JSON form) stored as a single string object in
// the .NET binary record format, so that files stay readable by earlier releases of the game:
//
//   00 | 01 00 00 00 | FF FF FF FF | 01 00 00 00 | 00 00 00 00    serialisation header (17 bytes)
//   06 | 01 00 00 00 | length (7-bit groups, low first) | UTF-8 text   string object
//   0B                                                             end of message
//
// Reading rejects anything else (wrong record, truncation, a length past the end, trailing bytes)
// with a message and never reads outside the buffer.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "arsenal/data_asset.h"

namespace inventory_file {

// Inventories are a few kilobytes; anything past this is not one, and is refused before it is read.
inline constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

// The record bytes for `text`.
std::string EncodeStringRecord(std::string_view text);

// The text of a string record, or nothing with *error saying what is wrong.
std::optional<std::string> DecodeStringRecord(std::string_view bytes, std::string* error);

// An asset's file bytes: its compact JSON text in a string record.
std::string EncodeAsset(const DataAsset& asset);

// Decodes a file and applies its JSON over the asset. All or nothing: on any failure the asset
// keeps every value and *error says why.
bool ApplyFile(std::string_view bytes, DataAsset& asset, std::string* error);

// The 7-bit variable-length integer used for string lengths (1 to 5 bytes).
std::string EncodeLength(std::uint32_t n);

}  // namespace inventory_file
