#include "gameplay/video_notice.h"

#include "platform/ui/ui.h"
#include "services/ads_manager.h"
#include "services/network.h"

namespace video_notice {

// Goes by real time: a result screen or a paused level keeps game time still.
class NoticeTimer : public eng::Component {
  ENG_COMPONENT(NoticeTimer)
 public:
  double left = 0;
  void OnUpdate() override {
    left -= engine().time().unscaledDeltaTime;
    if (left <= 0) engine().Destroy(gameObject());
  }
};

void Show(eng::Engine& e, float seconds) {
  for (eng::GameObject* old : e.FindAllNamed(kName)) e.Destroy(old);
  auto* canvas = e.CreateObject(kName);
  canvas->AddComponent<eng::RectTransform>();
  canvas->AddComponent<eng::Canvas>()->sortingOrder = 60;  // over popups and result panels
  auto* strip = e.CreateObject("strip");
  strip->AddComponent<eng::RectTransform>();
  strip->transform().SetParent(&canvas->transform(), false);
  eng::RectOf(strip).Place({0.5f, 0}, {0, 330}, {1100, 90});  // above the buttons along the foot
  auto* back = strip->AddComponent<eng::Image>();
  back->color = {0, 0, 0, 0.75f};
  back->sprite = "rounded_panel";
  back->raycastTarget = false;
  auto* label = e.CreateObject("Text");
  label->AddComponent<eng::RectTransform>();
  label->transform().SetParent(&strip->transform(), false);
  eng::RectOf(label).Stretch();
  auto* text = label->AddComponent<eng::Text>();
  text->text = kText;
  text->fontSize = 44;
  text->alignment = eng::TextAnchor::MiddleCenter;
  text->raycastTarget = false;
  canvas->AddComponent<NoticeTimer>()->left = seconds;
}

bool ReadyOrSay(eng::Engine& e, const AdsManager* ads) {
  if (services::InternetReachable() && ads && ads->RewardedVideoReady()) return true;
  Show(e);
  return false;
}

}  // namespace video_notice
