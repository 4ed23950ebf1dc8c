#include <cmath>

#include "ui_fixture.h"

namespace ui_test {
namespace {

using eng::Canvas;
using eng::RectOf;

struct ScaleCase {
  int w, h;
  float scale;
};

// The game's canvases expand: the whole 1920x1080 layout fits whatever the screen's shape.
TEST(CanvasScaler, ExpandsSoTheReferenceLayoutAlwaysFits) {
  eng::Engine engine;
  auto* c = engine.CreateObject("Canvas")->AddComponent<Canvas>();
  const ScaleCase cases[] = {{1920, 1080, 1},
                             {3840, 2160, 2},
                             {2400, 1080, 1},
                             {1024, 768, 1024 / 1920.0f},
                             {800, 480, 800 / 1920.0f}};
  for (auto& k : cases) EXPECT_NEAR(c->ScaleFactor(k.w, k.h), k.scale, 1e-5) << k.w << "x" << k.h;
}

TEST(CanvasScaler, MatchesWidthAndHeightHalfEach) {
  eng::Engine engine;
  auto* o = engine.CreateObject("Canvas");
  auto* c = o->AddComponent<Canvas>();
  c->screenMatchMode = Canvas::ScreenMatchMode::MatchWidthOrHeight;
  const ScaleCase cases[] = {{1920, 1080, 1},
                             {3840, 2160, 2},
                             {960, 540, 0.5f},
                             {1920, 540, std::sqrt(0.5f)},
                             {2400, 1080, std::sqrt(1.25f)}};
  for (auto& k : cases) EXPECT_NEAR(c->ScaleFactor(k.w, k.h), k.scale, 1e-5) << k.w << "x" << k.h;
  c->matchWidthOrHeight = 1;
  EXPECT_NEAR(c->ScaleFactor(2400, 1080), 1, 1e-6) << "match height";
  c->renderMode = eng::RenderMode::WorldSpace;
  EXPECT_EQ(c->ScaleFactor(3840, 2160), 1);
}

TEST_F(UiTest, BottomRightButtonStaysBottomRightAtEverySize) {
  auto* b = Panel("Fire", canvas, {1, 0}, {-20, 20}, {200, 100});
  RectOf(b).pivot = {1, 0};
  const ScaleCase sizes[] = {
      {1920, 1080, 1}, {960, 540, 0.5f}, {2400, 1080, std::sqrt(1.25f)}, {1280, 1024, 0}};
  for (auto& k : sizes) {
    float s = canvas->GetComponent<Canvas>()->ScaleFactor(k.w, k.h);
    auto r = RectOf(b).ScreenRect(k.w, k.h);
    SCOPED_TRACE(std::to_string(k.w) + "x" + std::to_string(k.h));
    EXPECT_NEAR(r.xMax(), k.w - 20 * s, 0.01);
    EXPECT_NEAR(r.yMin(), 20 * s, 0.01);
    EXPECT_NEAR(r.width, 200 * s, 0.01);
    EXPECT_NEAR(r.height, 100 * s, 0.01);
  }
}

TEST_F(UiTest, StretchedAndNestedRectsFollowTheirParent) {
  auto* panel = Panel("Panel", canvas, {0.5f, 0.5f}, {100, 0}, {800, 400});
  auto* inner = engine.CreateObject("Inner", panel);
  RectOf(inner).Stretch(10, 20, 30, 40);
  auto* corner = engine.CreateObject("Corner", inner);
  RectOf(corner).Place({0, 1}, {5, -5}, {50, 50});  // top-left of Inner

  ExpectRect(RectOf(panel).ScreenRect(1920, 1080), 660, 340, 800, 400);
  ExpectRect(RectOf(inner).ScreenRect(1920, 1080), 670, 360, 760, 340);
  ExpectRect(RectOf(corner).ScreenRect(1920, 1080), 675, 645, 50, 50);
  ExpectRect(RectOf(inner).rect(), -380, -170, 760, 340);
  // Half the window: every pixel figure halves, the layout in canvas units does not.
  ExpectRect(RectOf(corner).ScreenRect(960, 540), 337.5f, 322.5f, 25, 25);
  input.SetScreenSize(960, 540);
  ExpectRect(RectOf(inner).rect(), -380, -170, 760, 340);
}

TEST_F(UiTest, RootCanvasRectIsTheScreenInCanvasUnits) {
  input.SetScreenSize(1920, 540);
  auto* full = engine.CreateObject("Full", canvas);
  RectOf(full).Stretch();
  float s = 0.5f;  // the canvas expands: scaled by the height, it is twice as wide in units
  ExpectRect(RectOf(full).ScreenRect(), 0, 0, 1920, 540, 0.05f);
  EXPECT_NEAR(RectOf(full).rect().width, 1920 / s, 0.05);
}

TEST_F(UiTest, TransformsCarryTheLayoutSoRotationAndScaleApply) {
  // A wheel turned a quarter about its centre; its element sits 100 units to the right.
  auto* wheel = Panel("Wheel", canvas, {0.5f, 0.5f}, {0, 0}, {400, 400});
  auto* element = Panel("1", wheel, {0.5f, 0.5f}, {100, 0}, {50, 50});
  wheel->transform().localRotation = eng::Euler(0, 0, 90);
  Frame();
  eng::Vec3 p = element->transform().position();
  EXPECT_NEAR(p.x, 960, 0.01);
  EXPECT_NEAR(p.y, 640, 0.01);
  ExpectRect(RectOf(element).ScreenRect(1920, 1080), 935, 615, 50, 50);

  // A popup scaled to half about its pivot (its bottom-left corner) keeps that corner.
  auto* popup = Panel("Popup", canvas, {0, 0}, {100, 100}, {200, 200});
  popup->transform().localScale = {0.5f, 0.5f, 1};
  ExpectRect(RectOf(popup).ScreenRect(1920, 1080), 100, 100, 100, 100);
}

TEST_F(UiTest, ScreenPointsMapToLocalSpace) {
  auto* b = Panel("B", canvas, {0, 0}, {300, 200}, {100, 50});
  auto& rt = RectOf(b);
  EXPECT_TRUE(rt.ContainsScreenPoint({360, 220}, 1920, 1080));
  EXPECT_FALSE(rt.ContainsScreenPoint({410, 220}, 1920, 1080));
  Vec2 local = rt.ScreenToLocal({310, 210}, 1920, 1080);
  EXPECT_NEAR(local.x, 10, 1e-3);
  EXPECT_NEAR(local.y, 10, 1e-3);
  // At a quarter-size window the same local point is a quarter as far.
  local = rt.ScreenToLocal({75 + 2.5f, 50 + 2.5f}, 480, 270);
  EXPECT_NEAR(local.x, 10, 1e-3);
}

TEST_F(UiTest, WorldSpaceCanvasLaysOutInWorldUnits) {
  auto* bar = engine.CreateObject("HealthCanvas");
  bar->AddComponent<eng::Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  RectOf(bar).sizeDelta = {2, 0.25f};
  bar->transform().localPosition = {10, 3, 5};
  auto* fill = Panel("Fill", bar, {0, 0.5f}, {0, 0}, {1, 0.25f});
  eng::Vec3 corners[4];
  RectOf(fill).GetWorldCorners(corners, 1920, 1080);
  EXPECT_NEAR(corners[0].x, 9, 1e-4);  // the bar's left end
  EXPECT_NEAR(corners[2].x, 10, 1e-4);
  EXPECT_NEAR(corners[0].z, 5, 1e-4);
  EXPECT_NEAR(corners[2].y, 3.125f, 1e-4);
}

// The layout pass starts from the canvases themselves: every root canvas's tree is laid out
// wherever the canvas sits, inactive parts included, and nothing outside a canvas is touched.
TEST_F(UiTest, LayoutPassReachesEveryCanvasTreeAndOnlyThose) {
  auto* hidden = Panel("Hidden", canvas, {0, 0}, {0, 0}, {400, 400});
  auto* inHidden = Panel("Item", hidden, {1, 1}, {-10, -10}, {20, 20});
  hidden->SetActive(false);
  // A nested canvas is laid out inside its parent's rectangle, not against the screen.
  auto* nested = Panel("Nested", canvas, {1, 0}, {0, 0}, {300, 100});
  RectOf(nested).pivot = {1, 0};
  nested->AddComponent<Canvas>()->overrideSorting = true;
  auto* inNested = Panel("Badge", nested, {0, 1}, {5, 0}, {10, 10});
  // A screen-space canvas below a plain object, and a world-space one on a creature.
  auto* holder = engine.CreateObject("Holder");
  auto* hud = MakeCanvas("Hud", 1);
  hud->transform().SetParent(&holder->transform(), false);
  auto* inHud = Panel("Corner", hud, {0, 1}, {0, 0}, {10, 10});
  auto* creature = engine.CreateObject("Creature");
  creature->transform().localPosition = {7, 0, 7};
  auto* bar = engine.CreateObject("Bar", creature);
  bar->AddComponent<Canvas>()->renderMode = eng::RenderMode::WorldSpace;
  RectOf(bar).sizeDelta = {2, 0.5f};
  auto* fill = Panel("Fill", bar, {0, 0.5f}, {0, 0}, {1, 0.5f});
  // Plain objects, in and out of canvases, keep their own positions.
  auto* plain = engine.CreateObject("Plain", canvas);
  plain->transform().localPosition = {3, 4, 5};
  auto* rock = engine.CreateObject("Rock");
  rock->transform().localPosition = {1, 2, 3};
  auto xy = [](eng::GameObject* o) { return Vec2(o->transform().localPosition); };
  {
    // Another engine's canvas is that engine's business.
    eng::Engine second;
    auto* other = second.CreateObject("OtherCanvas");
    other->AddComponent<Canvas>();
    auto* otherItem = second.CreateObject("OtherItem", other);
    RectOf(otherItem).Place({0, 0}, {0, 0}, {10, 10});
    otherItem->transform().localPosition = {-1, -1, 0};
    eng::ui_layout::SyncTransforms(engine, {1920, 1080});
    EXPECT_EQ(xy(otherItem), Vec2(-1, -1));
  }
  EXPECT_EQ(xy(inHidden), Vec2(390, 390));
  EXPECT_EQ(xy(nested), Vec2(960, -540));
  EXPECT_EQ(xy(inNested), Vec2(-295, 100));
  EXPECT_EQ(xy(inHud), Vec2(-960, 540));
  EXPECT_EQ(hud->transform().position(), eng::Vec3(960, 540, 0));
  EXPECT_EQ(xy(fill), Vec2(-1, 0));
  EXPECT_EQ(bar->transform().localPosition, eng::Vec3(0, 0, 0));
  EXPECT_EQ(plain->transform().localPosition, eng::Vec3(3, 4, 5));
  EXPECT_EQ(rock->transform().localPosition, eng::Vec3(1, 2, 3));

  // Canvases that go (with their object, or on their own) drop out of the pass.
  engine.Destroy(hud);
  engine.Destroy(nested->GetComponent<Canvas>());
  Frame();
  RectOf(inNested).anchoredPosition = {6, 0};
  eng::ui_layout::SyncTransforms(engine, {1920, 1080});
  EXPECT_EQ(xy(inNested), Vec2(-294, 100));
}

// Opens a hidden panel from the frame's update, after moving what is in it.
class PanelOpener : public eng::Component {
  ENG_COMPONENT(PanelOpener)
 public:
  eng::GameObject* panel = nullptr;
  eng::GameObject* item = nullptr;
  void OnUpdate() override {
    if (panel->activeSelf()) return;
    RectOf(item).anchoredPosition = {-30, -30};
    panel->SetActive(true);
  }
};

TEST_F(UiTest, HiddenPanelsAreLaidOutWhenShownBeforeTheyDraw) {
  auto* panel = Panel("Store", canvas, {0, 0}, {0, 0}, {400, 400});
  auto* item = Panel("Buy", panel, {1, 1}, {-10, -10}, {20, 20});
  panel->SetActive(false);
  Frame();
  auto xy = [](eng::GameObject* o) { return Vec2(o->transform().localPosition); };
  // While hidden the frames leave it alone, however often it moves.
  const Vec2 asLeft = xy(item);
  RectOf(item).anchoredPosition = {-20, -20};
  Frame();
  EXPECT_EQ(xy(item), asLeft);
  // Shown between frames: in place by the next one.
  panel->SetActive(true);
  Frame();
  EXPECT_EQ(xy(item), Vec2(380, 380));
  // Moved and shown by the frame's own update: in place when the frame draws.
  panel->SetActive(false);
  auto* opener = engine.CreateObject("Opener")->AddComponent<PanelOpener>();
  opener->panel = panel;
  opener->item = item;
  Frame();
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(xy(item), Vec2(370, 370));
}

TEST_F(UiTest, NativeSizeComesFromTheSpriteRegistry) {
  eng::SpriteSizes::Set("gun_3", {512, 256});
  auto* o = Panel("GunMain", canvas, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto* img = o->GetComponent<eng::Image>();
  img->sprite = "gun_3";
  img->SetNativeSize();
  EXPECT_EQ(RectOf(o).sizeDelta, Vec2(512, 256));
  img->sprite = "unknown";
  img->SetNativeSize();
  EXPECT_EQ(RectOf(o).sizeDelta, Vec2(512, 256));
  eng::SpriteSizes::Clear();
}

}  // namespace
}  // namespace ui_test
