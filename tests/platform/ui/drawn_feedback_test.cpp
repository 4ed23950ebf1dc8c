// What the screen adds over the layout: controls answering the pointer and the controller,
// and panels easing in, while hit tests keep reading the layout as it is.
#include "ui_fixture.h"

namespace ui_test {
namespace {

using eng::GameObject;
using eng::UiDrawItem;

struct DrawnFeedbackTest : UiTest {
  std::vector<UiDrawItem> Shown() {
    return eng::CollectUiDrawList(engine, Vec2(float(input.screenWidth()), float(input.screenHeight())),
                                  eng::UiListUse::Display);
  }
  static const UiDrawItem& Find(const std::vector<UiDrawItem>& items, const std::string& name) {
    for (auto& i : items)
      if (i.graphic->gameObject()->name == name) return i;
    throw std::runtime_error("not drawn: " + name);
  }
  static float Width(const UiDrawItem& i) { return i.corners[2].x - i.corners[1].x; }
  static Vec2 Centre(const UiDrawItem& i) { return Vec2(i.corners[0] + i.corners[2]) * 0.5f; }
};

TEST_F(DrawnFeedbackTest, ButtonLightensUnderThePointerSinksWhenHeldAndHitsStayInPlace) {
  int clicks = 0;
  auto* b = MakeButton("Play", canvas, {400, 300}, {200, 100}, &clicks);
  b->gameObject()->GetComponent<eng::Image>()->color = {0.2f, 0.3f, 0.2f, 1};
  Panel("Caption", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 40});
  const float plain = Find(Shown(), "Play").color.r;

  events.PointerMove({400, 300});
  auto hover = Shown();
  EXPECT_GT(Find(hover, "Play").color.r, plain + 0.1f);
  EXPECT_EQ(Find(hover, "Caption").color, eng::colors::kWhite);  // only the button's own graphic
  EXPECT_FLOAT_EQ(Width(Find(hover, "Play")), 200);

  // Pressed near its edge: drawn smaller about its centre, caption with it, and darker...
  events.PointerDown({495, 300});
  auto held = Shown();
  EXPECT_LT(Find(held, "Play").color.r, plain);
  EXPECT_NEAR(Width(Find(held, "Play")), 188, 0.5f);
  EXPECT_NEAR(Width(Find(held, "Caption")), 94, 0.5f);
  EXPECT_NEAR(Centre(Find(held, "Play")).x, 400, 0.01f);
  EXPECT_NEAR(Centre(Find(held, "Caption")).x, 400, 0.01f);
  // ...while the pointer's hits read the full size, so the press holds and clicks.
  EXPECT_FLOAT_EQ(Width(Find(events.DrawList(), "Play")), 200);
  events.PointerMove({496, 300});
  EXPECT_TRUE(b->IsHeldDown());
  events.PointerUp({496, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(Width(Find(Shown(), "Play")), 200);

  b->interactable = false;  // a disabled button keeps its own tint, no feedback
  EXPECT_EQ(Find(Shown(), "Play").color, Find(events.DrawList(), "Play").color);
}

TEST_F(DrawnFeedbackTest, ControllerFocusDrawsTheControlLargerOnlyWhileTheControllerDrivesIt) {
  auto* a = MakeButton("A", canvas, {400, 300}, {200, 100});
  MakeButton("B", canvas, {400, 600}, {200, 100});
  a->Select();  // chosen by a click: no focus look
  EXPECT_FLOAT_EQ(Width(Find(Shown(), "A")), 200);
  events.Navigate(eng::EventSystem::NavDirection::Down);
  GameObject* focused = events.currentSelectedGameObject();
  ASSERT_NE(focused, nullptr);
  auto shown = Shown();
  EXPECT_NEAR(Width(Find(shown, focused->name)), 210, 0.5f);
  events.PointerDown({50, 50});  // the pointer takes over
  EXPECT_FLOAT_EQ(Width(Find(Shown(), focused->name)), 200);
}

TEST_F(DrawnFeedbackTest, PanelEasesInEachTimeItIsShownAndTakesClicksFromItsFirstFrame) {
  int clicks = 0;
  auto* panel = Panel("Popup", canvas, {0, 0}, {0, 0}, {1920, 1080});
  auto* appear = panel->AddComponent<eng::Appear>();
  appear->from = {0, -40};
  MakeButton("Ok", panel, {960, 300}, {200, 100}, &clicks);
  panel->SetActive(false);
  Frame();

  for (int shown = 0; shown < 2; ++shown) {
    panel->SetActive(true);
    auto first = Shown();
    EXPECT_NEAR(Find(first, "Ok").color.a, 0, 1e-3f);
    EXPECT_NEAR(Centre(Find(first, "Ok")).y, 260, 0.5f);  // starts below its place
    Tap({960, 300});
    EXPECT_EQ(clicks, shown + 1);

    Frame();
    auto early = Shown();
    EXPECT_GT(Find(early, "Ok").color.a, 0.2f);
    EXPECT_LT(Find(early, "Ok").color.a, 1);
    EXPECT_GT(Centre(Find(early, "Ok")).y, 260);
    for (int i = 0; i < 9; ++i) Frame();  // 0.15 s and a little
    auto settled = Shown();
    EXPECT_FLOAT_EQ(Find(settled, "Ok").color.a, 1);
    EXPECT_NEAR(Centre(Find(settled, "Ok")).y, 300, 0.01f);
    panel->SetActive(false);
    Frame();
  }
}

}  // namespace
}  // namespace ui_test
