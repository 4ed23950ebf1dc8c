/*
 * Pins down the byte layout of an inventory record and the refusal of damaged ones. Expected files
 * are put together from a 17-byte header, a 5-byte string start, a length prefix, the text and one
 * closing byte, so the length begins at offset 22. Encoding is compared with those bytes, decoding
 * has to return the text or a reason, and ApplyFile has to fill a WeaponsData or leave it
 * untouched.
 */
#include "arsenal/inventory_file.h"

#include <gtest/gtest.h>

#include <string>

#include "arsenal/weapons_data.h"

namespace {

using inventory_file::DecodeStringRecord;
using inventory_file::EncodeStringRecord;

// Appends byte by byte, so zero bytes are kept; a string built from a plain literal would stop at
// the first one.
std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int v : b) s.push_back(char(v));
  return s;
}

const std::string kHeader = Bytes(
    {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
const std::string kStringStart = Bytes({0x06, 0x01, 0x00, 0x00, 0x00});

// Two skins, so the nested list is written with more than one entry.
WeaponsData OneGun() {
  WeaponsData d;
  d.weaponData.push_back(
      {"M24", true, false, 0, {{"Standard", true, false, 0}, {"Tiger", false, true, 2000}}});
  return d;
}

TEST(InventoryRecord, LayoutOfAShortText) {
  std::string text = R"({"a":1})";
  std::string file = EncodeStringRecord(text);
  EXPECT_EQ(file, kHeader + kStringStart + Bytes({7}) + text + Bytes({0x0B}));
}

TEST(InventoryRecord, LengthsUseSevenBitGroups) {
  struct Case {
    std::size_t length;
    std::string prefix;
  };
  // Seven bits go into each byte, lowest group first, with the top bit set on all but the last.
  // 300 is 2 * 128 + 44, so it becomes 44 + 0x80 = 0xAC and then 0x02. The pairs 127/128 and
  // 16383/16384 sit on either side of a change in prefix size.
  const Case cases[] = {
      {0, Bytes({0x00})},
      {127, Bytes({0x7F})},
      {128, Bytes({0x80, 0x01})},
      {300, Bytes({0xAC, 0x02})},
      {16383, Bytes({0xFF, 0x7F})},
      {16384, Bytes({0x80, 0x80, 0x01})},
      {20000, Bytes({0xA0, 0x9C, 0x01})},
  };
  for (auto& c : cases) {
    std::string text(c.length, 'x');
    std::string file = EncodeStringRecord(text);
    // Has to stop the test on failure, because substr below throws when the file is shorter than
    // its offset.
    ASSERT_EQ(file.size(), 17 + 5 + c.prefix.size() + c.length + 1) << c.length;
    EXPECT_EQ(file.substr(22, c.prefix.size()), c.prefix) << c.length;
    EXPECT_EQ(DecodeStringRecord(file, nullptr), text) << c.length;
  }
  // The largest 31-bit length: four groups of seven bits leave three, hence the final 0x07. Only
  // the encoder is tried, since a text of this length would take 2 GB.
  EXPECT_EQ(inventory_file::EncodeLength(0x7FFFFFFF), Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}));
}

TEST(InventoryRecord, AssetTextsLongerThanOneAndTwoLengthBytes) {
  // Real inventories: enough guns that the JSON passes 127 and then 16383 bytes.
  for (std::size_t guns : {std::size_t(2), std::size_t(200)}) {
    WeaponsData d = OneGun();
    while (d.weaponData.size() < guns) d.weaponData.push_back(d.weaponData[0]);
    std::string text = asset_json::Dump(d.ToJson());
    std::string file = inventory_file::EncodeAsset(d);
    std::size_t lengthBytes = text.size() > 16383 ? 3 : 2;
    // Checks the test's own data: if the JSON became shorter than these limits, the sizes would no
    // longer reach the two- and three-byte prefixes that this test is about.
    ASSERT_GT(text.size(), guns == 2 ? 127u : 16383u);
    EXPECT_EQ(file.size(), 22 + lengthBytes + text.size() + 1);
    EXPECT_EQ(file.substr(0, 17), kHeader);
    EXPECT_EQ(file.substr(17, 5), kStringStart);
    EXPECT_EQ(file.substr(22 + lengthBytes, text.size()), text);
    EXPECT_EQ(file.back(), '\x0B');

    WeaponsData back;
    std::string error;
    ASSERT_TRUE(inventory_file::ApplyFile(file, back, &error)) << error;
    EXPECT_TRUE(back.SameValues(d));
  }
}

TEST(InventoryRecord, Utf8NamesRoundTrip) {
  WeaponsData d = OneGun();
  // Mixes multi-byte characters with a quote and a backslash, which JSON has to escape, and a
  // slash, which it may leave as it is.
  d.weaponData[0].skins[1].name = "霸王龙 \"quoted\" \\ /";
  d.reward_Achieved = true;
  WeaponsData back;
  ASSERT_TRUE(inventory_file::ApplyFile(inventory_file::EncodeAsset(d), back, nullptr));
  EXPECT_TRUE(back.SameValues(d));
}

TEST(InventoryRecord, EveryTruncationIsRejected) {
  std::string file = inventory_file::EncodeAsset(OneGun());
  // Stops one short of the full size, so the intact file is left out. The first pass is empty
  // input and the last one lacks just the closing byte.
  for (std::size_t n = 0; n < file.size(); ++n) {
    std::string error;
    EXPECT_FALSE(DecodeStringRecord(std::string_view(file).substr(0, n), &error)) << n;
    EXPECT_FALSE(error.empty()) << n;
  }
}

TEST(InventoryRecord, MalformedRecordsAreRejectedWithAReason) {
  const std::string text = R"({"weaponData":[]})";
  const std::string good = EncodeStringRecord(text);
  // Overwrites bytes in place, so the file keeps its size and differs from the good record only at
  // `at`. Offset 17 is the kind of record, 18 the start of the object number and 22 the length.
  auto patched = [&](std::size_t at, std::string bytes) {
    std::string f = good;
    f.replace(at, bytes.size(), bytes);
    return f;
  };
  struct Case {
    const char* what;
    std::string file;
    const char* reason;  // part of the message
  };
  // Each case should get past the earlier checks and fail at its own. The 0x7F at offset 22 claims
  // 127 bytes where the text has 17. A fifth length byte of 0x07 still fits 31 bits and fails for
  // running past the end, while 0x0F sets a 32nd bit and is out of range.
  const Case cases[] = {
      {"not a header", patched(0, Bytes({0x01})), "serialisation header"},
      {"other version", patched(9, Bytes({0x02})), "version"},
      {"class record instead of a string", patched(17, Bytes({0x05})), "not a string"},
      {"binary array instead of a string", patched(17, Bytes({0x07})), "not a string"},
      {"string of another object", patched(18, Bytes({0x02})), "root object"},
      {"length past the end", patched(22, Bytes({0x7F})), "past the end"},
      {"huge length", kHeader + kStringStart + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x07}) + text + Bytes({0x0B}),
       "past the end"},
      {"length over 31 bits", kHeader + kStringStart + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0x0F}) + text,
       "out of range"},
      {"six length bytes", kHeader + kStringStart + Bytes({0x80, 0x80, 0x80, 0x80, 0x80, 0x01}),
       "five bytes"},
      {"no end record", good.substr(0, good.size() - 1) + Bytes({0x0C}), "end-of-message"},
      {"bytes after the end", good + "x", "after the end"},
      {"header only", kHeader, "no record follows"},
  };
  for (auto& c : cases) {
    std::string error;
    EXPECT_FALSE(DecodeStringRecord(c.file, &error)) << c.what;
    // Matching the reason shows that the record was refused for the intended fault and not by some
    // other check.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(InventoryRecord, ApplyIsAllOrNothing) {
  const WeaponsData shipped = OneGun();
  // The four inputs are well-formed records whose text fails in different ways: a broken literal
  // after a complete gun, a string where the price belongs, a byte pair that is not valid UTF-8
  // because 0x28 cannot follow 0xC3, and valid JSON that is not an object.
  const std::string badJson = EncodeStringRecord(R"({"weaponData":[{"name":"X"}],"reward_Achieved":tru})");
  const std::string badValue = EncodeStringRecord(R"({"weaponData":[{"name":"X","price":"free"}]})");
  const std::string badUtf8 = EncodeStringRecord("{\"weaponData\":[{\"name\":\"\xC3\x28\"}]}");
  const std::string notObject = EncodeStringRecord("42");
  for (const std::string* file : {&badJson, &badValue, &badUtf8, &notObject}) {
    WeaponsData d = shipped;
    std::string error;
    EXPECT_FALSE(inventory_file::ApplyFile(*file, d, &error));
    EXPECT_FALSE(error.empty());
    // The first two inputs hold a readable name before the fault, so values applied during parsing
    // would show up here as a changed inventory.
    EXPECT_TRUE(d.SameValues(shipped)) << error;
  }
  std::string error;
  WeaponsData d = shipped;
  inventory_file::ApplyFile(badValue, d, &error);
  // The message has to give the path of the bad value, including the index of the gun.
  EXPECT_NE(error.find("weaponData[0].price"), std::string::npos) << error;
}

}  // namespace
