/*
 * Drives the UI event system with made-up pointer, window mouse and named-object calls, and checks
 * what gets clicked, selected, dragged, clipped or passed on to the game. A test builds objects
 * under the fixture's canvas, sends calls through events, then reads click counters, the
 * selection, button states or the log of a small drag-recording component. Pointer positions are
 * screen pixels with y up from the bottom left, while the window mouse calls count y down from the
 * top. A press, its moves and its release must be sent in that order, because the object found at
 * the press matters until the release. Pointer results are read at once; a frame is run only where
 * a destroyed object has to go or the game's input has to advance.
 */
#include <string>
#include <vector>

#include "ui_fixture.h"

namespace ui_test {
namespace {

using eng::GameObject;
using eng::PointerEventData;
using eng::RectOf;

// Two buttons overlapping around (500, 500); `top` is created later, so it draws on top.
struct OverlapTest : UiTest {
  int bottomClicks = 0, topClicks = 0;
  // Positions are centres, so this one spans x 400 to 600 and the next 450 to 650. The tests rely
  // on that: x 520 lies in both, x 420 in the bottom one alone.
  eng::Button* bottom = MakeButton("Bottom", canvas, {500, 500}, {200, 200}, &bottomClicks);
  eng::Button* top = MakeButton("Top", canvas, {550, 500}, {200, 200}, &topClicks);
};

TEST_F(OverlapTest, ClickGoesToTheTopmostButtonOnly) {
  Tap({520, 500});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(bottomClicks, 0);
  EXPECT_EQ(events.currentSelectedGameObject(), top->gameObject());
  Tap({420, 500});  // only the bottom one is there
  EXPECT_EQ(bottomClicks, 1);
  EXPECT_EQ(events.currentSelectedGameObject(), bottom->gameObject());
  Tap({1500, 900});  // nothing: the selection clears
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

TEST_F(OverlapTest, InactiveOrHiddenButtonsAreNotHit) {
  top->gameObject()->SetActive(false);
  Tap({520, 500});
  EXPECT_EQ(bottomClicks, 1);
  top->gameObject()->SetActive(true);
  top->SetEnabled(false);
  // The image goes off along with the button, because an image with no button still stops the
  // pointer, as the backdrop panel does in a later test.
  top->gameObject()->GetComponent<eng::Image>()->SetEnabled(false);
  Tap({520, 500});
  EXPECT_EQ(bottomClicks, 2);
  EXPECT_EQ(topClicks, 0);
  // Only the canvas component is switched off; the bottom button stays active and enabled, so the
  // unchanged count comes from the canvas alone.
  canvas->GetComponent<eng::Canvas>()->SetEnabled(false);
  Tap({520, 500});
  EXPECT_EQ(bottomClicks, 2) << "a disabled canvas hides its buttons from the pointer";
  EXPECT_EQ(events.RaycastTop({520, 500}), nullptr);
}

TEST_F(OverlapTest, NonInteractableButtonOnTopTakesTheHitButDoesNothing) {
  top->interactable = false;
  Tap({520, 500});
  EXPECT_EQ(topClicks, 0);
  EXPECT_EQ(bottomClicks, 0);
  // The locked button neither lets the tap through to the one below nor becomes selected.
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
  EXPECT_EQ(top->currentSelectionState(), eng::SelectionState::Disabled);
  top->interactable = true;
  auto* group = canvas->AddComponent<eng::CanvasGroup>();
  group->interactable = false;
  Tap({520, 500});
  EXPECT_EQ(topClicks, 0) << "a canvas group can lock every control below it";
  group->interactable = true;
  // The group is made interactable again first, so the empty hit comes from this flag alone. It
  // covers the whole canvas, so the bottom button is not found either.
  group->blocksRaycasts = false;
  EXPECT_EQ(events.RaycastTop({520, 500}), nullptr);
}

TEST_F(OverlapTest, HigherSortingOrderCanvasWinsOverHierarchyOrder) {
  auto* popup = MakeCanvas("Popup", 5);  // created later, so above at equal orders
  int popupClicks = 0;
  MakeButton("PopupBtn", popup, {500, 500}, {100, 100}, &popupClicks);
  // 10 beats the popup's 5 although the popup is newer; below, 20 beats 10. The popup button spans
  // x 450 to 550, so the same tap point lies in all three buttons.
  canvas->GetComponent<eng::Canvas>()->sortingOrder = 10;
  Tap({520, 500});
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(popupClicks, 0);
  popup->GetComponent<eng::Canvas>()->sortingOrder = 20;
  Tap({520, 500});
  EXPECT_EQ(popupClicks, 1);
  // Hits come front to back: canvas order decides first, then the later sibling within a canvas.
  // Exactly three means the canvases themselves are not hits.
  auto hits = events.RaycastAll({520, 500});
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]->name, "PopupBtn");
  EXPECT_EQ(hits[1]->name, "Top");
  EXPECT_EQ(hits[2]->name, "Bottom");
}

TEST_F(OverlapTest, LabelsOnTopDoNotSwallowClicksButPanelsDo) {
  auto* label = engine.CreateObject("Coins", canvas);
  // The label spans x 400 to 700 and y 400 to 600, so it covers the tap point, and being created
  // last it draws over both buttons.
  RectOf(label).Place({0, 0}, {400, 400}, {300, 200});
  label->AddComponent<eng::Text>()->text = "下次免费奖励: 1:05:09";
  Tap({520, 500});
  EXPECT_EQ(topClicks, 1);
  Panel("Backdrop", canvas, {0, 0}, {0, 0}, {1920, 1080});
  Tap({520, 500});
  EXPECT_EQ(topClicks, 1) << "a background panel over the buttons stops the click";
}

TEST_F(OverlapTest, PressMustStartAndEndOnTheSameButton) {
  events.PointerDown({520, 500});
  events.PointerUp({420, 500});  // released over the bottom one
  EXPECT_EQ(topClicks, 0);
  EXPECT_EQ(bottomClicks, 0);
}

TEST_F(OverlapTest, ButtonTintFollowsHoverAndPress) {
  auto* img = top->gameObject()->GetComponent<eng::Image>();
  events.PointerMove({520, 500});
  EXPECT_EQ(top->currentSelectionState(), eng::SelectionState::Highlighted);
  EXPECT_EQ(img->EffectiveColor(), top->colors.highlightedColor);
  events.PointerDown({520, 500});
  EXPECT_EQ(top->currentSelectionState(), eng::SelectionState::Pressed);
  events.PointerUp({520, 500});
  // The release counted as a click and selected the button, so once the pointer is outside it the
  // state is Selected, not Normal.
  events.PointerMove({1500, 900});
  EXPECT_EQ(top->currentSelectionState(), eng::SelectionState::Selected);
  // No frame runs between this change and the colour check, so the tint must follow the flag at
  // once.
  top->interactable = false;
  EXPECT_EQ(img->EffectiveColor(), top->colors.disabledColor);
}

TEST_F(OverlapTest, DriverClickChecksTheButtonThenSelectsThenRunsListeners) {
  GameObject* selectedDuringClick = nullptr;
  // Reading the selection from inside a listener is what proves the order: had selecting come
  // after the listeners, this would still be null.
  top->onClick.AddListener([&] { selectedDuringClick = events.currentSelectedGameObject(); });
  events.Click(top->gameObject());
  EXPECT_EQ(topClicks, 1);
  EXPECT_EQ(selectedDuringClick, top->gameObject());

  // Each obstacle is undone before the next is set, so each throw has one cause. The count of 1 at
  // the end shows that no refused click reached a listener.
  top->interactable = false;
  EXPECT_THROW(events.Click(top->gameObject()), eng::UiError);
  top->interactable = true;
  top->gameObject()->SetActive(false);
  EXPECT_THROW(events.Click(top->gameObject()), eng::UiError);
  top->gameObject()->SetActive(true);
  top->SetEnabled(false);
  EXPECT_THROW(events.Click(top->gameObject()), eng::UiError);
  EXPECT_THROW(events.Click(canvas), eng::UiError) << "nothing there takes clicks";
  EXPECT_THROW(events.Click(nullptr), eng::UiError);
  EXPECT_EQ(topClicks, 1);
  // As a finger would, a click stops at what covers the button's centre (here the top button
  // over the bottom one, then a popup) and at a hidden canvas.
  top->SetEnabled(true);
  // The bottom button's centre (500, 500) lies under the top one, so the click is refused even
  // though its strip from x 400 to 450 is uncovered.
  EXPECT_THROW(events.Click(bottom->gameObject()), eng::UiError);
  events.Click(top->gameObject());
  EXPECT_EQ(topClicks, 2);
  auto* cover = Panel("Cover", canvas, {0, 0}, {0, 0}, {1920, 1080});
  EXPECT_THROW(events.Click(top->gameObject()), eng::UiError);
  // The cover is taken away first, so that only the disabled canvas can cause the next throw.
  cover->SetActive(false);
  canvas->GetComponent<eng::Canvas>()->SetEnabled(false);
  EXPECT_THROW(events.Click(top->gameObject()), eng::UiError);
  EXPECT_EQ(topClicks, 2);
  EXPECT_EQ(bottomClicks, 0);
}

TEST_F(UiTest, ListenersRunInOrderAndAFailingOneDoesNotStopTheRest) {
  std::vector<int> order;
  auto* b = MakeButton("B", canvas, {100, 100}, {50, 50});
  b->onClick.AddListener([&] { order.push_back(1); });
  b->onClick.AddListener([&] { throw std::runtime_error("boom"); });
  auto id = b->onClick.AddListener([&] { order.push_back(3); });
  b->onClick.AddListener([&] { b->onClick.RemoveAllListeners(); });  // takes effect next time
  // The log is emptied so that the one line expected below can only come from the throwing
  // listener; it must name the event, the object's path and the error text.
  eng::Log::Clear();
  events.Click(b->gameObject());
  EXPECT_EQ(order, (std::vector<int>{1, 3}));
  auto lines = eng::Log::Last(0);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].text.find("Button.onClick on 'Canvas/B'"), std::string::npos) << lines[0].text;
  EXPECT_NE(lines[0].text.find("boom"), std::string::npos);
  EXPECT_EQ(b->onClick.listenerCount(), 0u);
  b->onClick.AddListener([&] { order.push_back(4); });
  // The id belonged to the listener that pushed 3, already gone with the rest. The second click
  // adds just 4, so the old listeners are out and the new one survived the stale id.
  b->onClick.RemoveListener(id);  // an old id removes nothing else
  events.Click(b->gameObject());
  EXPECT_EQ(order, (std::vector<int>{1, 3, 4}));
}

// Records the drag events it hears.
class DragProbe : public eng::Component,
                  public eng::IBeginDragHandler,
                  public eng::IDragHandler,
                  public eng::IEndDragHandler {
  ENG_COMPONENT(DragProbe)
 public:
  std::vector<std::string> log;
  // Overwritten by each drag event, so it holds the latest step and not the distance from the
  // press.
  Vec2 lastDelta{0, 0};
  void OnBeginDrag(PointerEventData& e) override { log.push_back("begin"); }
  void OnDrag(PointerEventData& e) override {
    log.push_back("drag");
    lastDelta = e.delta;
  }
  void OnEndDrag(PointerEventData& e) override { log.push_back("end"); }
};

TEST_F(UiTest, DragEventsReachTheNearestParentThatHandlesThemAndCancelTheClick) {
  auto* list = Panel("List", canvas, {0, 0}, {0, 0}, {1000, 500});
  auto* probe = list->AddComponent<DragProbe>();
  auto* probe2 = list->AddComponent<DragProbe>();  // every handler on that object hears it
  int clicks = 0;
  MakeButton("Level1", list, {200, 200}, {100, 100}, &clicks);

  events.PointerDown({200, 200});
  events.PointerMove({205, 200});  // under the 10 px threshold: no drag yet
  EXPECT_TRUE(probe->log.empty());
  // 30 px from the press passes the threshold, and this single move sends both begin and the first
  // drag. The next move adds the second drag, which makes four entries with the end.
  events.PointerMove({230, 200});
  events.PointerMove({240, 210});  // still over the button
  events.PointerUp({240, 210});
  EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag", "drag", "end"}));
  EXPECT_EQ(probe2->log, probe->log);
  // The step from (230, 200) to (240, 210); measured from the press it would be (40, 10).
  EXPECT_EQ(probe->lastDelta, Vec2(10, 10));
  EXPECT_EQ(clicks, 0) << "a drag is not a click";

  probe->log.clear();
  // A fresh press without movement clicks again, so the cancelled click does not carry over from
  // the drag before it.
  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(probe->log.empty());
}

TEST_F(UiTest, ObjectsGoneDuringAPressGetNothingMore) {
  auto* list = Panel("List", canvas, {0, 0}, {0, 0}, {1000, 500});
  auto* probe = list->AddComponent<DragProbe>();
  events.PointerDown({200, 200});
  events.PointerMove({250, 200});
  list->SetActive(false);
  events.PointerMove({300, 200});
  events.PointerUp({300, 200});
  // Neither the later move nor the release is heard, not even as an end. The log is read here
  // because the probe goes away with the list below.
  EXPECT_EQ(probe->log, (std::vector<std::string>{"begin", "drag"}));
  list->SetActive(true);
  events.PointerDown({200, 200});
  engine.Destroy(list);
  // Lets the destruction finish while the press is still held; the rest of the test passes simply
  // by not crashing, and probe must not be used any more.
  Frame();
  events.PointerMove({300, 200});  // must not touch the destroyed object
  events.PointerUp({300, 200});
  SUCCEED();
}

TEST_F(UiTest, EventTriggerReportsPressAndReleaseOfAHeldArrow) {
  auto* arrow = Panel("ScrollDown", canvas, {0, 0}, {0, 0}, {100, 100});
  auto* trig = arrow->AddComponent<eng::EventTrigger>();
  bool held = false;
  trig->onPointerDown.AddListener([&](PointerEventData&) { held = true; });
  trig->onPointerUp.AddListener([&](PointerEventData&) { held = false; });
  events.PointerDown({50, 50});
  EXPECT_TRUE(held);
  events.PointerUp({500, 500});  // released elsewhere: the press still ends
  EXPECT_FALSE(held);
  // Presses by object instead of by position; like a click by object, it throws when the object is
  // inactive.
  events.PressDown(arrow);
  EXPECT_TRUE(held);
  events.PressUp(arrow);
  EXPECT_FALSE(held);
  arrow->SetActive(false);
  EXPECT_THROW(events.PressDown(arrow), eng::UiError);
}

TEST_F(UiTest, MaskClipsHitsAndDrawing) {
  auto* view = Panel("Viewport", canvas, {0, 0}, {100, 100}, {400, 200});
  view->AddComponent<eng::Mask>()->showMaskGraphic = false;
  int clicks = 0;
  MakeButton("Inside", view, {100, 100}, {50, 50}, &clicks);
  // The viewport spans x 100 to 500, so this button's centre at x 700 is outside it. Both buttons
  // share one counter, which must stay at 1 after the second tap.
  MakeButton("Outside", view, {600, 100}, {50, 50}, &clicks);  // at x 700 on screen: clipped
  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
  Tap({700, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events.RaycastTop({700, 200}), nullptr);
  auto items = events.DrawList();
  ASSERT_EQ(items.size(), 2u) << "the mask's own graphic is hidden";
  // The clipped button is still listed for drawing; its item carries the viewport's rectangle as
  // the clip. The size check above must stay fatal, since this indexes the list.
  EXPECT_TRUE(items[1].clipped);
  ExpectRect(items[1].clip, 100, 100, 400, 200);
}

TEST_F(UiTest, WindowMouseGoesToUiFirstThenToTheGame) {
  int clicks = 0;
  MakeButton("Pause", canvas, {100, 980}, {100, 100}, &clicks);  // top-left corner
  // Window coordinates: origin top-left, y down.
  events.OnWindowMouseButton(eng::MouseButton::Left, true, {100, 100});
  events.OnWindowMouseButton(eng::MouseButton::Left, false, {100, 100});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input.GetButtonDown("Fire1"));
  // Window y 100 becomes 1080 - 100 = 980. The position is updated even though the UI took the
  // press.
  EXPECT_EQ(input.mousePosition(), Vec2(100, 980));

  events.OnWindowMouseButton(eng::MouseButton::Left, true, {1000, 500});
  // A frame between press and release lets the game see the button go down in one frame and up in
  // the next.
  Frame();
  EXPECT_TRUE(input.GetButtonDown("Fire1"));
  events.OnWindowMouseMotion({1010, 500}, {10, 0});  // dragging outside the UI looks around
  events.OnWindowMouseButton(eng::MouseButton::Left, false, {1010, 500});
  Frame();
  EXPECT_TRUE(input.GetButtonUp("Fire1"));
  // 10 px of motion gives 0.5, or 0.05 a pixel.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 0.5f);

  // With the cursor locked every press and motion is the game's, even over a button.
  input.SetCursorLockState(eng::CursorLockMode::Locked);
  events.OnWindowMouseButton(eng::MouseButton::Left, true, {100, 100});
  events.OnWindowMouseMotion({100, 100}, {0, -5});
  Frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(input.GetButton("Fire1"));
  // Moving 5 px up the window is -5 there but positive on the axis: 5 * 0.05 = 0.25.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), 0.25f);
}

TEST_F(UiTest, SelectAndDeselectHandlersHearSelectionChanges) {
  auto* a = MakeButton("A", canvas, {100, 100}, {50, 50});
  auto* b = MakeButton("B", canvas, {300, 100}, {50, 50});
  events.SetSelectedGameObject(a->gameObject());
  EXPECT_EQ(a->currentSelectionState(), eng::SelectionState::Selected);
  events.SetSelectedGameObject(b->gameObject());
  // Only one object is selected at a time, so choosing B returns A to Normal without a separate
  // call.
  EXPECT_EQ(a->currentSelectionState(), eng::SelectionState::Normal);
  EXPECT_EQ(b->currentSelectionState(), eng::SelectionState::Selected);
  events.SceneUnloading();  // a scene change forgets the selection
  EXPECT_EQ(events.currentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace ui_test
