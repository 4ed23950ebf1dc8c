#pragma once
// Turns a scroll view into a pager: its content holds pages of the view's size side by side
// (or stacked), and after a drag or a previous/next press the content glides to a page. A
// quick short flick turns one page; a slow drag settles on the nearest page. An optional row
// of icons shows the current page.
#include <limits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"

class ScrollSnapRect2 : public eng::Component,
                        public eng::IBeginDragHandler,
                        public eng::IDragHandler,
                        public eng::IEndDragHandler {
  ENG_COMPONENT(ScrollSnapRect2)
 public:
  ScrollSnapRect2();

  int startingPage = 0;
  float fastSwipeThresholdTime = 0.3f;   // real seconds
  int fastSwipeThresholdDistance = 100;  // UI units
  float decelerationRate = 10;           // per second
  eng::Ref<eng::GameObject> prevButton, nextButton;
  std::string unselectedPage, selectedPage;  // sprites
  eng::Ref<eng::GameObject> pageSelectionIcons;

  int _fastSwipeThresholdMaxLimit = 0;
  eng::Ref<eng::ScrollRect> _scrollRectComponent;
  eng::Ref<eng::RectTransform> _scrollRectRect;
  eng::Ref<eng::RectTransform> _container;
  bool _horizontal = true;
  int _pageCount = 0;
  int _currentPage = 0;
  bool _lerp = false;
  eng::Vec2 _lerpTo{0, 0};
  std::vector<eng::Vec2> _pagePositions;
  bool _dragging = false;
  float _timeStamp = 0;
  eng::Vec2 _startPosition{0, 0};
  bool _showPageSelection = false;
  int _previousPageSelectionIndex = -1;
  std::vector<eng::Ref<eng::Image>> _pageSelectionImages;

  void OnStart() override;
  void OnUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  void SetPagePositions();
  void SetPage(int page);
  void LerpToPage(int page);
  void NextScreen();
  void PreviousScreen();
  int GetNearestPage() const;
  void InitPageSelection();
  void SetPageSelection(int page);

  void OnBeginDrag(eng::PointerEventData& e) override;
  void OnDrag(eng::PointerEventData& e) override;
  void OnEndDrag(eng::PointerEventData& e) override;

 private:
  eng::Vec2 Position() const;
  int ClampPage(int page) const;
  float RealTime() const;
};
