// `poke` never answers ok for a write that did nothing: every field a scene component lists is
// either written and read back, or refused as read only.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/driver/driver.h"
#include "scenes/scene_walk.h"

namespace {

using Json = nlohmann::ordered_json;

// A new value for every writable field, as text `poke` takes, and the JSON `peek` then shows.
struct Change {
  std::string field, text;
  Json expect;
};

class ChangeEveryField : public eng::FieldVisitor {
 public:
  std::vector<Change> changes;
  void Visit(const char* n, int& v) override {
    int to = v == std::numeric_limits<int>::max() ? v - 1 : v + 1;
    Add(n, std::to_string(to), to);
  }
  void Visit(const char* n, float& v) override { Number(n, double(v)); }
  void Visit(const char* n, double& v) override { Number(n, v); }
  void Visit(const char* n, bool& v) override { Add(n, v ? "false" : "true", !v); }
  void Visit(const char* n, std::string& v) override { Add(n, v + "poked", v + "poked"); }
  void Visit(const char* n, eng::Vec3& v) override {
    Add(n, "0.25,0.5,0.75", Json{0.25, 0.5, 0.75});
    if (v.x == 0.25f && v.y == 0.5f && v.z == 0.75f)
      changes.back() = {n, "0.75,0.5,0.25", Json{0.75, 0.5, 0.25}};
  }
  void VisitObject(const char*, const eng::GameObject*) override {}
  void VisitCount(const char*, std::size_t) override {}
  using FieldVisitor::Visit;

 private:
  void Add(const char* n, std::string text, Json expect) {
    if (seen_.insert(n).second) changes.push_back({n, std::move(text), std::move(expect)});
  }
  // Within 0..1, where many fractions are clamped.
  void Number(const char* n, double v) {
    double to = v == 0.25 ? 0.75 : 0.25;
    Add(n, std::to_string(to), to);
  }
  std::set<std::string> seen_;
};

class Poke : public SceneWalk {};

TEST_F(Poke, EveryFieldOfEverySceneComponentIsWrittenOrRefused) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.scene);
    Walk(c, [&](eng::Component& comp) {
      ChangeEveryField lister;
      comp.VisitFields(lister);
      for (const Change& ch : lister.changes) {
        bool written = false;
        try {
          written = eng::WriteField(comp, ch.field, ch.text);
        } catch (const eng::DriverError& e) {
          std::string why = e.what();
          EXPECT_TRUE(why.find("read only") != std::string::npos ||
                      why.find("did not take") != std::string::npos)
              << comp.TypeName() << "." << ch.field << ": " << why;
          continue;
        }
        ASSERT_TRUE(written) << comp.TypeName() << "." << ch.field;
        EXPECT_EQ(eng::ReadFields(comp)[ch.field], ch.expect)
            << comp.TypeName() << "." << ch.field << " answered ok to " << ch.text << " and reads "
            << eng::ReadFields(comp)[ch.field].dump();
      }
    });
  }
}

}  // namespace
