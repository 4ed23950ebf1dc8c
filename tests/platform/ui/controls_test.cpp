/*
 * Drives the UI controls through pointer events and frames, then checks what they report, draw or
 * feed into the input axes and buttons. A test builds panels on the fixture's canvas, attaches a
 * control, sends events at screen positions and reads the control's state. Effects that pass
 * through input, glide over time or follow a destroyed component are checked after Frame. Sizes
 * are given in canvas units, so at a 960x540 screen one pixel of pointer movement counts as two
 * units.
 */
#include <vector>

#include "ui_fixture.h"

namespace ui_test {
namespace {

using eng::GameObject;
using eng::RectOf;

TEST_F(UiTest, OutlineIsAddedAndRemovedAtRunTime) {
  auto* level = MakeButton("campaignLevels_6", canvas, {300, 300}, {100, 100})->gameObject();
  auto* outline = level->AddComponent<eng::Outline>();
  outline->effectColor = eng::colors::kGreen;
  outline->effectDistance = {5, -5};
  auto items = events.DrawList();
  ASSERT_EQ(items.size(), 1u);
  ASSERT_EQ(items[0].outline, outline);
  EXPECT_EQ(items[0].outline->effectDistance, Vec2(5, -5));
  // A frame runs before the checks, so they cover the state after the removal has been carried
  // out.
  engine.Destroy(outline);
  Frame();
  EXPECT_EQ(level->GetComponent<eng::Outline>(), nullptr);
  EXPECT_EQ(events.DrawList()[0].outline, nullptr);
}

TEST_F(UiTest, DrawListFollowsSortingOrderThenHierarchy) {
  auto* hud = MakeCanvas("HUD", 2);
  Panel("A", canvas, {0, 0}, {0, 0}, {10, 10});
  auto* b = Panel("B", canvas, {0, 0}, {0, 0}, {10, 10});
  Panel("B1", b, {0, 0}, {0, 0}, {10, 10});
  Panel("C", canvas, {0, 0}, {0, 0}, {10, 10});
  Panel("H", hud, {0, 0}, {0, 0}, {10, 10});
  auto* nested = engine.CreateObject("Nested", canvas);
  auto* nc = nested->AddComponent<eng::Canvas>();
  // With overrideSorting the nested canvas leaves its parent's order and sorts by its own number.
  // N is therefore drawn after all of canvas but before the HUD, whose order is 2.
  nc->overrideSorting = true;
  nc->sortingOrder = 1;
  Panel("N", nested, {0, 0}, {0, 0}, {10, 10});
  Panel("Hidden", canvas, {0, 0}, {0, 0}, {10, 10})->GetComponent<eng::Image>()->SetEnabled(false);
  Panel("Back", MakeCanvas("Backdrop", -1), {0, 0}, {0, 0}, {10, 10});  // created last, drawn first
  std::vector<std::string> names;
  for (auto& i : events.DrawList()) names.push_back(i.graphic->gameObject()->name);
  // Within one canvas a parent comes before its children and siblings follow creation order, hence
  // B, B1, C. The panel with the disabled image is missing from the list.
  EXPECT_EQ(names, (std::vector<std::string>{"Back", "A", "B", "B1", "C", "N", "H"}));
}

TEST_F(UiTest, GraphicColourCombinesTintAndGroupAlpha) {
  auto* b = MakeButton("B", canvas, {100, 100}, {50, 50});
  auto* img = b->gameObject()->GetComponent<eng::Image>();
  img->color = {1, 0.5f, 0, 1};
  b->colors.normalColor = {0.5f, 1, 1, 1};
  canvas->AddComponent<eng::CanvasGroup>()->alpha = 0.5f;
  // The channels multiply: red 1 * 0.5, green 0.5 * 1, blue 0 * 1, and alpha 1 * 1 * 0.5 from the
  // group on the parent canvas.
  EXPECT_EQ(img->EffectiveColor(), eng::Color(0.5f, 0.5f, 0, 0.5f));
  EXPECT_EQ(events.DrawList()[0].color, eng::Color(0.5f, 0.5f, 0, 0.5f));
}

// A slider whose track spans x 100..500 on screen, with a fill.
struct SliderTest : UiTest {
  // These initialisers run in the order of declaration and each builds on earlier ones, so the
  // order must stay. They also use canvas, which therefore has to exist once the base is
  // constructed, before SetUp.
  GameObject* obj = Panel("mainSlider", canvas, {0, 0}, {100, 100}, {400, 40});
  eng::Slider* slider = obj->AddComponent<eng::Slider>();
  GameObject* fillArea = engine.CreateObject("Fill Area", obj);
  GameObject* fill = Panel("Fill", fillArea, {0, 0}, {0, 0}, {0, 0});
  std::vector<float> heard;
  void SetUp() override {
    RectOf(fillArea).Stretch();
    RectOf(fill).Stretch();
    slider->fillRect = &RectOf(fill);
    slider->minValue = 20;
    slider->maxValue = 60;
    slider->onValueChanged.AddListener([this](float v) { heard.push_back(v); });
  }
};

TEST_F(SliderTest, ValueChangesNotifyListenersOnlyWhenTheValueMoves) {
  slider->SetValue(30);
  slider->SetValue(30);
  slider->SetValue(100);  // clamped to the range
  slider->SetValueWithoutNotify(40);
  // The repeated 30 is silent, 100 is reported as the clamped 60, and the 40 set without notify is
  // not heard.
  EXPECT_EQ(heard, (std::vector<float>{30, 60}));
  EXPECT_EQ(slider->value(), 40);
  // In the range 20 to 60 the value 40 gives (40 - 20) / (60 - 20) = 0.5, which is also where the
  // right anchor of the fill goes.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
  EXPECT_FLOAT_EQ(RectOf(fill).anchorMax.x, 0.5f) << "the fill follows the value";
  slider->wholeNumbers = true;
  slider->SetValue(41.6f);
  EXPECT_EQ(slider->value(), 42);
}

TEST_F(SliderTest, PointerSetsTheValueWhereItPressesAndDrags) {
  // (400 - 100) / 400 = 0.75 of the track, and 20 + 0.75 * 40 = 50.
  events.PointerDown({400, 120});  // 75 % along the track
  EXPECT_FLOAT_EQ(slider->value(), 50);
  events.PointerMove({200, 120});  // no drag threshold for sliders
  EXPECT_FLOAT_EQ(slider->value(), 30);
  // The pointer is past the right end at 500, so the value stops at 60. The release at the same
  // place adds no further notification.
  events.PointerMove({900, 120});
  events.PointerUp({900, 120});
  EXPECT_FLOAT_EQ(slider->value(), 60);
  EXPECT_EQ(heard, (std::vector<float>{50, 30, 60}));
  slider->interactable = false;
  events.PointerDown({100, 120});
  events.PointerUp({100, 120});
  EXPECT_FLOAT_EQ(slider->value(), 60);
}

TEST_F(UiTest, ToggleFlipsOnClickAndShowsItsCheckMark) {
  auto* o = Panel("Toggle", canvas, {0, 0}, {0, 0}, {100, 100});
  auto* check = Panel("Checkmark", o, {0.5f, 0.5f}, {0, 0}, {50, 50})->GetComponent<eng::Image>();
  auto* t = o->AddComponent<eng::Toggle>();
  t->graphic = check;
  // The starting state is set silently and before the listener is added, so heard holds nothing
  // but the two clicks.
  t->SetIsOnWithoutNotify(false);
  std::vector<bool> heard;
  t->onValueChanged.AddListener([&](bool on) { heard.push_back(on); });
  // The check mark covers the middle of the toggle, where the tap lands. Taking it out of hit
  // testing leaves the toggle's own panel to receive the tap.
  check->raycastTarget = false;
  Tap({50, 50});
  EXPECT_TRUE(t->isOn());
  EXPECT_TRUE(check->enabled());
  events.Click(o);
  EXPECT_FALSE(t->isOn());
  EXPECT_FALSE(check->enabled());
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

// A horizontal list: a 500x200 viewport at (100, 100) holding 2000 units of content.
struct ScrollTest : UiTest {
  GameObject* view = Panel("scrollRectCamapign", canvas, {0, 0}, {100, 100}, {500, 200});
  GameObject* contentObj = engine.CreateObject("Content", view);
  eng::ScrollRect* scroll = view->AddComponent<eng::ScrollRect>();
  void SetUp() override {
    auto& c = RectOf(contentObj);
    // The content is tied to the left edge of the view with its pivot there too, so x = 0 shows
    // the start of the list. Scrolling to the end moves it to 500 - 2000 = -1500.
    c.anchorMin = {0, 0};
    c.anchorMax = {0, 1};
    c.pivot = {0, 0.5f};
    c.sizeDelta = {2000, 0};
    c.anchoredPosition = {0, 0};
    scroll->content = &c;
    scroll->vertical = false;
    scroll->movementType = eng::MovementType::Clamped;
  }
  eng::RectTransform& content() { return RectOf(contentObj); }
};

TEST_F(ScrollTest, NormalisedPositionReadsAndMovesTheContent) {
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(0.5f);
  // 1500 units lie outside the view, so halfway is -0.5 * 1500 = -750.
  EXPECT_NEAR(content().anchoredPosition.x, -750, 1e-3);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-6);
  scroll->SetHorizontalNormalizedPosition(1.5f);  // clamped: the list's right end
  EXPECT_NEAR(content().anchoredPosition.x, -1500, 1e-3);
  // The held-arrow pattern: a fixed step per frame, stopping at the end.
  scroll->SetHorizontalNormalizedPosition(0);
  // 40 steps of 0.03 add up to 1.2, so the last ones push against the end and must not go past 1.
  for (int i = 0; i < 40; ++i)
    scroll->SetHorizontalNormalizedPosition(scroll->horizontalNormalizedPosition() + 0.03f);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-6);
  // Normalised positions hold at any window size.
  input.SetScreenSize(960, 540);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-6);
}

TEST_F(ScrollTest, VerticalListStartsAtTheTopAndIsLoweredTowardsTheEnd) {
  auto& c = content();
  c.anchorMin = {0, 1};
  c.anchorMax = {1, 1};
  c.pivot = {0.5f, 1};
  c.sizeDelta = {0, 1000};
  scroll->horizontal = false;
  scroll->vertical = true;
  // Vertical positions count from the bottom: 1 is the top of the list and 0 its end.
  EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
  for (int i = 0; i < 20; ++i)
    scroll->SetVerticalNormalizedPosition(scroll->verticalNormalizedPosition() - 0.05f);
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-5);
  // 1000 units of content in a view 200 high leave 800 hidden, and the content moves up by that
  // much to show its end.
  EXPECT_NEAR(c.anchoredPosition.y, 800, 1e-2);
}

TEST_F(ScrollTest, ContentShorterThanTheViewRestsAtZero) {
  // Content of 300 in a view of 500 leaves nothing to scroll, so there is no hidden length to
  // measure a position against.
  content().sizeDelta = {300, 0};
  EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DraggingMovesTheContentAndItGlidesAfterwards) {
  scroll->SetHorizontalNormalizedPosition(0.5f);
  input.SetScreenSize(960, 540);  // half size: 1 pixel = 2 canvas units
  events.PointerDown({200, 100});
  events.PointerMove({190, 100});
  Frame();
  events.PointerMove({150, 100});
  Frame();
  EXPECT_TRUE(scroll->dragging());
  // The pointer has gone from 200 to 150, which is 50 pixels or 100 canvas units. The whole way
  // since the press counts, including the first short move of 10 pixels.
  EXPECT_NEAR(content().anchoredPosition.x, -750 - 100, 1e-2);
  events.PointerMove({100, 100});
  Frame();
  events.PointerUp({100, 100});
  // 100 pixels since the press are 200 units, so -750 becomes -950. No frame has run since the
  // release, so inertia has not added anything yet.
  EXPECT_NEAR(content().anchoredPosition.x, -950, 1e-2);
  EXPECT_LT(scroll->velocity.x, 0);
  float before = content().anchoredPosition.x;
  Frame();
  EXPECT_LT(content().anchoredPosition.x, before) << "inertia keeps it moving";
  float speed = std::abs(scroll->velocity.x);
  Frame();
  EXPECT_LT(std::abs(scroll->velocity.x), speed) << "and slows down";
  // Without this the remaining velocity would move the content again in the next frame.
  scroll->StopMovement();
  before = content().anchoredPosition.x;
  Frame();
  EXPECT_EQ(content().anchoredPosition.x, before);
}

TEST_F(ScrollTest, ClampedDragStopsAtTheEndsAndElasticSpringsBack) {
  events.PointerDown({200, 200});
  events.PointerMove({400, 200});  // pulls the left end inwards
  EXPECT_EQ(content().anchoredPosition.x, 0);
  events.PointerUp({400, 200});

  scroll->movementType = eng::MovementType::Elastic;
  events.PointerDown({200, 200});
  events.PointerMove({400, 200});
  // Read while the pointer is still down, because after the release the content starts to spring
  // back.
  float pulled = content().anchoredPosition.x;
  EXPECT_GT(pulled, 0);
  EXPECT_LT(pulled, 200) << "rubber band: less than the pointer moved";
  events.PointerUp({400, 200});
  // The return is spread over frames, so the test allows 120 of them and accepts a rest within
  // half a unit of the edge.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(content().anchoredPosition.x, 0, 0.5);
}

TEST_F(ScrollTest, WheelScrollsTheListUnderThePointer) {
  // The list scrolls horizontally only, yet a vertical wheel step moves it: down on the wheel goes
  // towards the end. The return value tells whether something under the pointer took the event.
  EXPECT_TRUE(events.Scroll({300, 200}, {0, -1}));
  EXPECT_LT(content().anchoredPosition.x, 0);
  EXPECT_FALSE(events.Scroll({1500, 900}, {0, -1}));
}

// ---------------------------------------------------------------- touch controls

TEST_F(UiTest, JoystickDragDrivesTheMoveAxes) {
  auto* stick = Panel("btnJoyStick", canvas, {0, 0}, {100, 100}, {300, 300});  // centre (250, 250)
  auto* knob = Panel("Knob", stick, {0.5f, 0.5f}, {0, 0}, {80, 80});
  auto* j = stick->AddComponent<eng::Joystick>();
  j->radius = 100;
  j->knob = &RectOf(knob);
  // Deflection is measured from the centre of the stick, not from where the finger lands. 50 units
  // above (250, 250) with a radius of 100 give 0.5 at once, without a drag.
  events.PointerDown({250, 300});
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0.5f);
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 0);
  events.PointerMove({400, 250});  // past the radius: full deflection
  Frame();
  EXPECT_FLOAT_EQ(input.GetAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.GetAxis("Vertical"), 0);
  // The pointer is 150 units to the right of the centre, but the knob stops at the radius of 100.
  EXPECT_EQ(RectOf(knob).anchoredPosition, Vec2(100, 0));
  events.PointerUp({400, 250});
  Frame();
  EXPECT_EQ(input.GetAxis("Horizontal"), 0);
  events.PointerDown({250, 350});
  // No PointerUp is sent, so the axis has to be released by the deactivation itself.
  stick->SetActive(false);  // hidden mid-drag: the player stops
  Frame();
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
}

TEST_F(UiTest, TouchButtonsHoldOrTapTheirInputs) {
  auto* fireObj = Panel("btnFire", canvas, {0, 0}, {1600, 100}, {200, 200});
  eng::AddFireButton(fireObj);
  eng::AddScopeButton(Panel("btnZoom", canvas, {0, 0}, {1600, 400}, {200, 200}));
  eng::AddPauseButton(Panel("btnpause", canvas, {0, 0}, {0, 900}, {100, 100}));
  eng::AddRunButton(Panel("btnRun", canvas, {0, 0}, {1300, 100}, {200, 200}));

  // Separate pointer ids let one finger hold a button while another taps.
  events.PointerDown({1700, 200}, 1);  // finger 1 holds fire
  Tap({1700, 500}, 2);                 // finger 2 taps the scope
  Frame();
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  // The tap was pressed and released before this frame ran, and the press must still be seen for
  // one frame. In the next one Fire2 is up again while Fire1 stays held.
  EXPECT_TRUE(input.GetButtonDown("Fire2"));
  Frame();
  EXPECT_TRUE(input.GetButton("Fire1"));
  EXPECT_FALSE(input.GetButton("Fire2"));
  events.PointerUp({1700, 200}, 1);
  Tap({50, 950});
  Frame();
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  EXPECT_TRUE(input.GetKeyDown(eng::Key::P));
  events.PointerDown({1400, 200}, 4);
  // Two frames pass so that the check covers a held key and not just the frame of the press.
  Frame();
  Frame();
  EXPECT_TRUE(input.GetKey(eng::Key::R)) << "run is held while the finger stays";
  events.PointerUp({1400, 200}, 4);
  // Hiding a held control lets go of its button.
  events.PointerDown({1700, 200}, 1);
  Frame();
  fireObj->SetActive(false);
  Frame();
  EXPECT_FALSE(input.GetButton("Fire1"));
}

TEST_F(UiTest, LookAreaDragBecomesMouseAxesForOneFrame) {
  auto* area = Panel("LookArea", canvas, {0, 0}, {960, 0}, {960, 1080});
  area->AddComponent<eng::TouchLookArea>()->sensitivity = 0.1f;
  input.SetScreenSize(960, 540);  // 1 pixel = 2 canvas units
  events.PointerDown({600, 200}, 3);
  events.PointerMove({610, 195}, 3);
  Frame();
  // 10 pixels are 20 canvas units, times the sensitivity of 0.1 gives 2. Downwards, -5 pixels give
  // -10 units and so -1.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 2);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -1);
  Frame();
  // The finger is still down but has not moved since the last frame, so the axis falls back to 0
  // instead of keeping the view turning.
  EXPECT_EQ(input.GetAxis("Mouse X"), 0);
}

}  // namespace
}  // namespace ui_test
