#pragma once
// A scroll view: dragging moves its content inside the viewport; after a drag the content
// keeps gliding (inertia) and slows by decelerationRate per second of real time.
//
// Normalised positions: horizontal 0 shows the content's left end, 1 its right end; vertical 0
// shows the bottom end, 1 the top. Setting them is clamped to 0..1 unless the movement is
// Unrestricted.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/events.h"
#include "platform/ui/rect_transform.h"

namespace eng {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
  ENG_COMPONENT(ScrollRect)
 public:
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // unset: its own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds to spring back when pulled past an end
  bool inertia = true;
  float decelerationRate = 0.135f;  // fraction of the speed kept after one second
  float scrollSensitivity = 1;      // canvas units per wheel notch x 20
  Vec2 velocity{0, 0};              // canvas units per second
  UiEvent<Vec2> onValueChanged;     // normalised position after each move

  void VisitFields(FieldVisitor& v) override;
  void OnLateUpdate() override;
  void OnDisable() override;

  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  Vec2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  void SetNormalizedPosition(Vec2 v) {
    SetHorizontalNormalizedPosition(v.x);
    SetVerticalNormalizedPosition(v.y);
  }
  // Stops the glide.
  void StopMovement() { velocity = {0, 0}; }
  bool dragging() const { return dragging_; }

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 private:
  struct Bounds {
    Vec2 min{0, 0}, max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
  };
  RectTransform* View() const;
  Bounds ViewBounds() const;     // viewport rect in viewport space
  Bounds ContentBounds() const;  // content rect in viewport space
  // Offset that brings the content back inside when it moves by delta (viewport space).
  Vec2 CalculateOffset(Vec2 delta) const;
  // Moves the content so its anchored position becomes p (content-parent space).
  void SetContentAnchoredPosition(Vec2 p);
  // Viewport-space displacement to content-parent-space displacement.
  Vec2 ViewToContentParent(Vec2 d) const;
  void SetNormalized(int axis, float v);
  float Normalized(int axis) const;
  Vec2 screenSize() const;

  bool dragging_ = false;
  Vec2 pointerStartLocal_{0, 0};  // viewport space
  Vec2 contentStartPosition_{0, 0};
  Vec2 prevPosition_{0, 0};
  bool hasPrev_ = false;
  Vec2 elasticVelocity_{0, 0};
};

}  // namespace eng
