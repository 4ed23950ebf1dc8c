#pragma once
// Canvases: the roots of UI trees. Disabling a canvas hides its whole subtree and takes it out
// of hit tests; the renderer draws canvases by sorting order, then in hierarchy order.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace eng {

enum class RenderMode {
  ScreenSpaceOverlay,  // over everything, in screen pixels
  WorldSpace,          // a rectangle in the world (floating health bars)
};

class Canvas : public Component {
  ENG_COMPONENT(Canvas)
 public:
  Canvas();
  ~Canvas() override;

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  int sortingOrder = 0;          // higher draws later (on top)
  bool overrideSorting = false;  // a nested canvas with its own sorting order
  // Canvas scaler (root screen-space canvases only).
  Vec2 referenceResolution{1920, 1080};
  float matchWidthOrHeight = 0.5f;  // 0 = match width, 1 = match height
  // Expand: the whole reference rectangle always fits (the smaller of the two scales), so a
  // layout made for 16:9 never crowds on 4:3 or 20:9 screens; or the weighted match above.
  enum class ScreenMatchMode { MatchWidthOrHeight, Expand };
  ScreenMatchMode screenMatchMode = ScreenMatchMode::Expand;

  void VisitFields(FieldVisitor& v) override;
  void OnCreate() override;

  // Pixels per canvas unit at that screen size (1 for world space).
  float ScaleFactor(int screenW, int screenH) const;
  float scaleFactor() const;
  // No canvas above it.
  bool isRootCanvas() const;
  Canvas* rootCanvas();
  // The sorting order it draws with: its own if root or overriding, else its parent canvas's.
  int EffectiveSortingOrder() const;
  // Enabled, on an active object, and every canvas above it enabled too.
  bool IsVisible() const;

  // Every Canvas in existence (any engine, attached or not), oldest first: the layout pass
  // starts from these instead of walking every object of the scene.
  static const std::vector<Canvas*>& All();
};

// Fades and locks a subtree: alpha multiplies the colour of every graphic below; a group that
// is not interactable makes the selectables below it non-interactable; one that does not block
// raycasts lets clicks through.
class CanvasGroup : public Component {
  ENG_COMPONENT(CanvasGroup)
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  void VisitFields(FieldVisitor& v) override;

  // Combined over the enabled groups of this object and above.
  static float AlphaAt(const GameObject* obj);
  static bool InteractableAt(const GameObject* obj);
  static bool BlocksRaycastsAt(const GameObject* obj);
};

}  // namespace eng
