/*
 * Lays the pages out once at start, remembers for each the container position that brings it into
 * view, and from then on only moves the container between those positions. Buttons and the end of
 * a drag choose a target through LerpToPage; OnUpdate then glides there frame by frame and clears
 * _lerp on arrival. The icon row follows the page nearest to the container's actual position,
 * during drags as well as glides.
 */
#include "frontend/scroll_snap_rect2.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/ui/selectable.h"

ScrollSnapRect2::ScrollSnapRect2() {
  ExposeOperation("SetPagePositions", &ScrollSnapRect2::SetPagePositions);
  ExposeOperation("SetPage", &ScrollSnapRect2::SetPage);
  ExposeOperation("LerpToPage", &ScrollSnapRect2::LerpToPage);
  ExposeOperation("NextScreen", &ScrollSnapRect2::NextScreen);
  ExposeOperation("PreviousScreen", &ScrollSnapRect2::PreviousScreen);
  ExposeOperation("InitPageSelection", &ScrollSnapRect2::InitPageSelection);
  ExposeOperation("SetPageSelection", &ScrollSnapRect2::SetPageSelection);
}

void ScrollSnapRect2::VisitFields(eng::FieldVisitor& v) {
  v.Visit("startingPage", startingPage);
  v.Visit("fastSwipeThresholdTime", fastSwipeThresholdTime);
  v.Visit("fastSwipeThresholdDistance", fastSwipeThresholdDistance);
  v.Visit("decelerationRate", decelerationRate);
  v.Visit("prevButton", prevButton);
  v.Visit("nextButton", nextButton);
  v.Visit("unselectedPage", unselectedPage);
  v.Visit("selectedPage", selectedPage);
  v.Visit("pageSelectionIcons", pageSelectionIcons);
  v.Visit("_fastSwipeThresholdMaxLimit", _fastSwipeThresholdMaxLimit);
  v.Visit("_horizontal", _horizontal);
  v.Visit("_pageCount", _pageCount);
  v.Visit("_currentPage", _currentPage);
  v.Visit("_lerp", _lerp);
  v.Visit("_dragging", _dragging);
  v.Visit("_showPageSelection", _showPageSelection);
  v.Visit("_previousPageSelectionIndex", _previousPageSelectionIndex);
}

// Swipes are timed on the unscaled clock, so a slowed time scale cannot make a long drag count as
// a flick.
float ScrollSnapRect2::RealTime() const { return float(engine().time().unscaledTime); }

eng::Vec2 ScrollSnapRect2::Position() const { return _container->anchoredPosition; }

void ScrollSnapRect2::OnStart() {
  eng::CatchAll([&] {
    _scrollRectComponent = gameObject()->GetComponent<eng::ScrollRect>();
    _scrollRectRect = gameObject()->GetComponent<eng::RectTransform>();
    _container = _scrollRectComponent->content;
    _pageCount = _container->transform().childCount();
    if (_scrollRectComponent->horizontal == _scrollRectComponent->vertical) {
      eng::Log::Warning("Confusing setting of horizontal/vertical direction. Default set to horizontal.");
      _horizontal = true;
    } else {
      _horizontal = _scrollRectComponent->horizontal;
    }
    _lerp = false;
    // The order matters: SetPage looks up the positions computed here, and SetPageSelection needs
    // the icon images that InitPageSelection gathers.
    SetPagePositions();
    SetPage(startingPage);
    InitPageSelection();
    // The icon of the page shown: a starting page past the end was clamped by SetPage.
    SetPageSelection(_currentPage);
    if (nextButton)
      if (auto* b = nextButton->GetComponent<eng::Button>()) b->onClick.AddListener([this] { NextScreen(); });
    if (prevButton)
      if (auto* b = prevButton->GetComponent<eng::Button>())
        b->onClick.AddListener([this] { PreviousScreen(); });
  });
}

void ScrollSnapRect2::SetPagePositions() {
  eng::CatchAll([&] {
    eng::Rect own = _scrollRectRect->rect();
    int width = 0, height = 0, offsetX = 0, offsetY = 0, size = 0;
    if (_horizontal) {
      size = int(own.width);
      offsetX = size / 2;
      width = size * _pageCount;
    } else {
      size = int(own.height);
      offsetY = size / 2;
      height = size * _pageCount;
    }
    // A drag as long as a whole page or longer no longer counts as a flick.
    _fastSwipeThresholdMaxLimit = size;
    _container->sizeDelta = {float(width), float(height)};
    // This is half the total size, not a page's position, so a page has to be set afterwards.
    _container->anchoredPosition = {float(width / 2), float(height / 2)};
    _pagePositions.clear();
    for (int k = 0; k < _pageCount; ++k) {
      auto* child = _container->transform().GetChild(k).gameObject();
      auto& rt = eng::RectOf(child);
      // Pages are centred around the container's middle. Three pages 800 wide give a width of 2400
      // and an offset of 400, so they sit at x = -800, 0 and 800. Stacked pages run from the top
      // down, hence the minus on y.
      eng::Vec2 p = _horizontal ? eng::Vec2(float(k * size - width / 2 + offsetX), 0)
                                : eng::Vec2(0, -float(k * size - height / 2 + offsetY));
      rt.anchoredPosition = p;
      // The container moves opposite to the page it reveals: the page at x = -800 is shown with
      // the container at 800.
      _pagePositions.push_back(-p);
    }
  });
}

// The page index held to the pages there are; an empty view has none to go to.
int ScrollSnapRect2::ClampPage(int page) const {
  // Clamp needs its lower bound not above its upper one, which 0 and -1 would break. SetPage and
  // LerpToPage call this first, so a throw leaves their state unchanged.
  if (_pageCount < 1) throw eng::IndexOutOfRange("the view has no pages");
  return std::clamp(page, 0, _pageCount - 1);
}

void ScrollSnapRect2::SetPage(int page) {
  eng::CatchAll([&] {
    page = ClampPage(page);
    _container->anchoredPosition = eng::At(_pagePositions, page);
    _currentPage = page;
  });
}

void ScrollSnapRect2::LerpToPage(int page) {
  eng::CatchAll([&] {
    page = ClampPage(page);
    _lerpTo = eng::At(_pagePositions, page);
    _lerp = true;
    // The target becomes the current page before the glide ends, so two quick presses of next from
    // page 0 lead to page 2.
    _currentPage = page;
  });
}

void ScrollSnapRect2::NextScreen() { LerpToPage(_currentPage + 1); }
void ScrollSnapRect2::PreviousScreen() { LerpToPage(_currentPage - 1); }

// Compares squared distances, which order the same as real ones without a root. On a tie the lower
// index wins, and without any positions the current page is returned.
int ScrollSnapRect2::GetNearestPage() const {
  int nearest = _currentPage;
  float best = std::numeric_limits<float>::max();
  if (!_container) return nearest;
  eng::Vec2 pos = Position();
  for (int k = 0; k < int(_pagePositions.size()); ++k) {
    eng::Vec2 d = pos - _pagePositions[std::size_t(k)];
    float sq = d.x * d.x + d.y * d.y;
    if (sq < best) {
      best = sq;
      nearest = k;
    }
  }
  return nearest;
}

void ScrollSnapRect2::OnUpdate() {
  if (!_lerp) return;
  eng::CatchAll([&] {
    // The share of the remaining distance covered this frame: a rate of 10 at 0.02 seconds gives
    // 0.2. The cap at 1 keeps a long frame from overshooting the target.
    float t = std::clamp(std::min(decelerationRate * float(engine().time().deltaTime), 1.0f), 0.0f, 1.0f);
    eng::Vec2 pos = Position();
    pos += (_lerpTo - pos) * t;
    _container->anchoredPosition = pos;
    eng::Vec2 d = _lerpTo - pos;
    // Each step covers only a share of the rest, so the glide is ended by hand within half a unit
    // (0.25 is the square). Leftover scroll velocity is cleared so that it cannot carry the
    // content off the page.
    if (d.x * d.x + d.y * d.y < 0.25f) {
      _container->anchoredPosition = _lerpTo;
      _lerp = false;
      _scrollRectComponent->velocity = {0, 0};
    }
    if (_showPageSelection) SetPageSelection(GetNearestPage());
  });
}

void ScrollSnapRect2::InitPageSelection() {
  eng::CatchAll([&] {
    _showPageSelection = !unselectedPage.empty() && !selectedPage.empty();
    if (!_showPageSelection) return;
    // Icons are found by page index, so their count has to match the page count exactly.
    if (!pageSelectionIcons || pageSelectionIcons->transform().childCount() != _pageCount) {
      eng::Log::Warning("Different count of pages and selection icons - will not show page selection");
      _showPageSelection = false;
      return;
    }
    // No icon is marked yet, so the first SetPageSelection has no old one to reset.
    _previousPageSelectionIndex = -1;
    _pageSelectionImages.clear();
    for (int i = 0; i < _pageCount; ++i) {
      auto* image = pageSelectionIcons->transform().GetChild(i).gameObject()->GetComponent<eng::Image>();
      if (!image)
        eng::Log::Warning("Page selection icon at position " + std::to_string(i) +
                          " is missing Image component");
      _pageSelectionImages.push_back(image);
    }
  });
}

void ScrollSnapRect2::SetPageSelection(int page) {
  eng::CatchAll([&] {
    // Drags and glides call this repeatedly; work is done only when the page changes.
    if (page == _previousPageSelectionIndex) return;
    if (_previousPageSelectionIndex >= 0) {
      eng::Image& old = *eng::At(_pageSelectionImages, _previousPageSelectionIndex);
      old.sprite = unselectedPage;
      old.SetNativeSize();
    }
    eng::Image& now = *eng::At(_pageSelectionImages, page);
    now.sprite = selectedPage;
    now.SetNativeSize();
    _previousPageSelectionIndex = page;
  });
}

// Stops a running glide so that it does not pull against the pointer. Clearing _dragging makes the
// first OnDrag record the start time and position.
void ScrollSnapRect2::OnBeginDrag(eng::PointerEventData&) {
  _lerp = false;
  _dragging = false;
}

void ScrollSnapRect2::OnDrag(eng::PointerEventData&) {
  eng::CatchAll([&] {
    if (!_dragging) {
      _dragging = true;
      _timeStamp = RealTime();
      _startPosition = Position();
    } else if (_showPageSelection) {
      SetPageSelection(GetNearestPage());
    }
  });
}

void ScrollSnapRect2::OnEndDrag(eng::PointerEventData&) {
  eng::CatchAll([&] {
    eng::Vec2 pos = Position();
    // Positive means towards the next page on both axes: the container's x falls as the page index
    // rises, while its y grows.
    float d = _horizontal ? _startPosition.x - pos.x : pos.y - _startPosition.y;
    // With the default thresholds and 800-wide pages, moving from x = 0 to -150 in 0.2 seconds
    // gives d = 150 and turns to the next page. The same move in 0.5 seconds settles on the
    // nearest page instead.
    bool fast = RealTime() - _timeStamp < fastSwipeThresholdTime &&
                std::abs(d) > float(fastSwipeThresholdDistance) &&
                std::abs(d) < float(_fastSwipeThresholdMaxLimit);
    if (fast) {
      if (d > 0)
        NextScreen();
      else
        PreviousScreen();
    } else {
      LerpToPage(GetNearestPage());
    }
    _dragging = false;
  });
}
