// The content reader: comments allowed, unknown keys refused, typed reads with ranges, and every
// error naming the file, the level, the field's path and the reason.
#include "platform/content/content_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Shared by the typed reads and the error table. The 200 in the second list item is there to break
// a limit of 100.
const char* kDoc = R"({
  // a comment, as designers write them
  "name": "Rex", "count": 3, "speed": 2.5, "on": true,
  "list": [{"x": 1}, {"x": 200}], "at": [1, 2, 3]
})";

TEST(ContentReader, ReadsTypedValuesWithComments) {
  eng::ContentDoc doc(kDoc, "levels/a.json");
  auto root = doc.Root();
  // Lists all the keys of the document; leaving one out would throw, as the "unknown key" row
  // below shows.
  root.Keys({"name", "count", "speed", "on", "list", "at"});
  EXPECT_EQ(root.Need("name").NonEmptyText(), "Rex");
  EXPECT_EQ(root.Need("count").Whole(1, 5), 3);
  EXPECT_FLOAT_EQ(root.Need("speed").NumberAbove(0, 10), 2.5f);
  EXPECT_TRUE(root.Bool("on", false));
  // An optional read of a missing key gives the fallback, where Need would throw.
  EXPECT_EQ(root.Whole("absent", 7), 7);
  EXPECT_EQ(root.Need("at").Triple().z, 3.f);
  EXPECT_EQ(root.Need("list").Items()[1].Path(), "list[1]");
  EXPECT_EQ(root.Names().front(), "name");  // file order
}

// One row of the error table: read must throw, field is the exact path expected, and reason need
// only occur somewhere in the problem text. Since read is a plain function pointer, its lambdas
// cannot capture anything.
struct Bad {
  const char* what;
  void (*read)(const eng::ContentValue&);
  const char* field;
  const char* reason;
};

class ContentReaderErrors : public ::testing::TestWithParam<Bad> {};

TEST_P(ContentReaderErrors, NameFileLevelPathAndReason) {
  const Bad& b = GetParam();
  eng::ContentDoc doc(kDoc, "levels/a.json");
  // Set before the read, because the error must carry the level.
  doc.SetLevel(4);
  try {
    b.read(doc.Root());
    FAIL() << b.what;
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file, "levels/a.json");
    EXPECT_EQ(e.level, 4);
    EXPECT_EQ(e.field, b.field) << e.what();
    EXPECT_NE(e.problem.find(b.reason), std::string::npos) << e.what();
    // The full message is put together from the parts, for example "levels/a.json: level 4:
    // list[1].x: " followed by the problem.
    EXPECT_EQ(std::string(e.what()), "levels/a.json: level 4: " + std::string(b.field) + ": " + e.problem);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContentReaderErrors,
    ::testing::Values(
        Bad{"unknown key",
            [](const eng::ContentValue& v) {
              // This leaves speed, on, list and at unknown; the error names speed, the first of
              // them in file order.
              v.Keys({"name", "count"});
            },
            "speed", "unknown key"},
        Bad{"missing", [](const eng::ContentValue& v) { v.Need("kind"); }, "kind", "missing"},
        Bad{"wrong type", [](const eng::ContentValue& v) { v.Need("name").Whole(); }, "name", "whole number"},
        Bad{"fraction for a whole number", [](const eng::ContentValue& v) { v.Need("speed").Whole(); },
            "speed", "whole number"},
        Bad{"out of range",
            [](const eng::ContentValue& v) { v.Need("list").Items()[1].Need("x").Whole(0, 100); },
            "list[1].x", "at most 100 (is 200)"},
        Bad{"not above", [](const eng::ContentValue& v) { v.Need("speed").NumberAbove(2.5f); }, "speed",
            "above 2.5"},
        Bad{"not a triple", [](const eng::ContentValue& v) { v.Need("list").Triple(); }, "list",
            "three numbers"}));

TEST(ContentReader, SyntaxErrorsGiveLineAndColumn) {
  try {
    eng::ContentDoc doc("{\n  \"a\": 1,,\n}", "guns/g.json");
    FAIL();
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file, "guns/g.json");
    EXPECT_NE(std::string(e.what()).find("not valid JSON: line 2 column"), std::string::npos) << e.what();
  }
}

}  // namespace

namespace {

// Bounds: a file far beyond any level is refused by its size before a byte is read (a sparse
// 1 GiB file costs nothing here), and so is a list far longer than any level needs.
TEST(ContentReader, RefusesFilesAndListsFarBeyondALevel) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(::testing::TempDir()) / "content_bounds";
  fs::create_directories(dir);
  fs::path huge = dir / "campaign.json";
  std::ofstream(huge) << "{}";
  // Grows the two-byte file to 2^30 = 1073741824 bytes, the number the message must quote.
  fs::resize_file(huge, std::uintmax_t(1) << 30);
  try {
    // The first argument is the file to open, the second the name that errors show.
    eng::ReadContentFile(huge, "levels/campaign.json");
    // ADD_FAILURE lets the test go on to the clean-up and the list check, where FAIL would return
    // at once.
    ADD_FAILURE() << "a 1 GiB file was read";
  } catch (const eng::ContentError& e) {
    EXPECT_EQ(e.file, "levels/campaign.json");
    EXPECT_EQ(std::string(e.what()),
              "levels/campaign.json: is 1073741824 bytes, more than a content file may be "
              "(at most " +
                  std::to_string(eng::kMaxContentFileBytes) + ")");
  }
  // Growing the file kept its first two bytes, so cutting it back leaves "{}" and the same path
  // reads normally.
  fs::resize_file(huge, 2);
  EXPECT_EQ(eng::ReadContentFile(huge, "levels/campaign.json"), "{}");
  fs::remove_all(dir);

  // Tries the longest list allowed and one item more, so a limit that is off by one shows up.
  for (std::size_t n : {eng::kMaxContentListItems, eng::kMaxContentListItems + 1}) {
    std::string list = "{\"route\": [0";
    // Starts at 1 because the opening text already holds the first item.
    for (std::size_t i = 1; i < n; ++i) list += ",0";
    list += "]}";
    eng::ContentDoc doc(list, "levels/a.json");
    // Outside the try block: parsing and Need must accept even the overlong list, and only Items
    // refuses it.
    auto route = doc.Root().Need("route");
    if (n <= eng::kMaxContentListItems) {
      EXPECT_EQ(route.Items().size(), n);
      continue;
    }
    try {
      route.Items();
      ADD_FAILURE() << "a list of " << n << " items was read";
    } catch (const eng::ContentError& e) {
      EXPECT_EQ(e.field, "route");
      // The counts are written out here, so a change to kMaxContentListItems needs this text
      // changed too.
      EXPECT_NE(std::string(e.what()).find("has 4097 items, more than a list may have (at most 4096)"),
                std::string::npos)
          << e.what();
    }
  }
}

}  // namespace
