/*
 * Runs the spin wheel and pays its prizes. Spin raises a flag that OnUpdate turns into a starting
 * speed, while the CheckWinner routine samples the rotation until it stops changing, settles the
 * wheel on the nearest element and hands that element's name to giveReward. The prizes, their
 * once-only keys and their texts come from one table. numOfDraws is granted from outside and used
 * up here; the controls follow it only when SpinAvailabality runs, as it does on enable.
 */
#include "rewards/sw_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "rewards/prize_commit.h"
#include "rewards/reward_prizes.h"
#include "services/analytics.h"
#include "state/progress_store.h"

namespace {

// The six elements: what each pays once.
struct ElementPrize {
  const char* name;
  keys::IntKey key;
  rewards::Prize prize;
  bool adventure;  // opens the Adventure mode
  const char* text;
};
// Row order matters, since the row index also picks the mark in Checks. The inner braces are
// coins, rifle, unlockRifle and skin: {0, 4, true, -1} pays no coins, unlocks rifle 4 and puts it
// in use, with no skin. "None" is -1 because 0 is a real rifle, as in the second row.
const ElementPrize kElements[] = {
    {"1", keys::First_Ele, {1000, -1, false, -1}, false, "1000 CASH"},
    {"2", keys::Second_Ele, {0, 0, false, 1}, false, "解锁 M24 经典款皮肤!"},
    {"3", keys::Third_Ele, {2000, -1, false, -1}, false, "2000 CASH"},
    {"4", keys::Fourth_Ele, {}, true, "ADVENTURE MODE UNLOCKED!"},
    {"5", keys::Fifth_Ele, {3000, -1, false, -1}, false, "3000 CASH"},
    {"6", keys::Sixth_Ele, {0, 4, true, -1}, false, "解锁 M1-10 狙击枪!"},
};

}  // namespace

ENG_STATIC_FIELDS(SWManager) { v.Visit("numOfDraws", SWManager::numOfDraws); }

SWManager::SWManager() {
  Expose("Spin", [this] { Spin(); });
  Expose("closeSubSpinPanel", [this] { closeSubSpinPanel(); });
  Expose("SpinAvailabality", [this] { SpinAvailabality(); });
  Expose("giveReward", [this](const std::string& a) { giveReward(a); });
  Expose("updateCoinText", &SWManager::updateCoinText);
}

void SWManager::VisitFields(eng::FieldVisitor& v) {
  v.Visit("impulse", impulse);
  v.Visit("friction", friction);
  v.Visit("activate", activate);
  v.Visit("speed", speed);
  v.Visit("rotationSpeed", rotationSpeed);
  v.Visit("winner", winner);
  v.Visit("timer", timer);
  v.Visit("SpinButton", SpinButton);
  v.Visit("SendMessageGO", SendMessageGO);
  v.Visit("spinCam", spinCam);
  v.Visit("coinss", coinss);
  v.Visit("Checks", Checks);
  v.Visit("spinsubPanel", spinsubPanel);
  v.Visit("rewardTakenPanel", rewardTakenPanel);
  v.Visit("spinsubtxt", spinsubtxt);
  v.Visit("rewardsound", rewardsound);
  v.Visit("saveDataBase", saveDataBase);
  v.Visit("weaponCustomizeHandler", weaponCustomizeHandler);
  v.Visit("menuHandlerRef", menuHandlerRef);
  v.Visit("rewardNotAvailable", rewardNotAvailable);
  v.Visit("animatorsRefs", animatorsRefs);
  v.Visit("backBtn", backBtn);
}

void SWManager::OnEnable() {
  eng::CatchAll([&] { SpinAvailabality(); });
}

void SWManager::OnStart() {
  eng::CatchAll([&] { ChecksManagement(); });
}

void SWManager::SetControls(bool on) {
  for (auto& b : SpinButton) b->interactable = on;
  for (auto& a : animatorsRefs) a->SetEnabled(on);
}

void SWManager::SpinAvailabality() {
  bool available = CheckIFAvailabel();
  SetControls(available);
  rewardNotAvailable->SetActive(!available);
}

void SWManager::ChecksManagement() {
  for (std::size_t k = 0; k < std::size(kElements) && k < Checks.size(); ++k)
    Checks[k]->SetActive(store::Get(kElements[k].key) == 1);
}

void SWManager::Spin() {
  eng::CatchAll([&] {
    activate = true;
    StartRoutine(CheckWinner());
    SetControls(false);
    // Stays off until CheckWinner has paid the prize, so this button cannot leave the wheel in
    // mid-spin.
    backBtn->interactable = false;
    services::Show_AnalyticsEvent("Free_Spin");
  });
}

void SWManager::OnUpdate() {
  if (activate) {
    speed = {0, impulse, 0};
    activate = false;
  }
  timer = float(engine().time().deltaTime) * friction;
  // With friction 0.5 and a frame of 0.02 s, timer is 0.01 and the speed keeps 99%. The clamp
  // stops a very long frame from making the speed negative and turning the wheel backwards.
  speed *= 1 - std::clamp(timer, 0.0f, 1.0f);
  // Per frame, not per second: where the wheel stops follows from the frames it ran.
  if (speed.y != 0) transform().Rotate(SpinAxis(), speed.y * rotationSpeed, eng::Space::World);
}

eng::Vec3 SWManager::SpinAxis() const { return spinCam ? spinCam->transform().forward() : eng::kForward; }

// Both directions are flattened onto the plane across the spin axis, so a difference in depth does
// not count. The arc cosine gives only the size of the angle, 0 to 180 degrees; the sign is found
// at the end by trying both ways.
float SWManager::TurnToMarker(const eng::GameObject& element, const eng::GameObject& marker) const {
  eng::Vec3 axis = glm::normalize(SpinAxis());
  eng::Vec3 centre = transform().position();
  auto flat = [&](eng::Vec3 v) { return v - axis * glm::dot(v, axis); };
  eng::Vec3 from = flat(element.transform().position() - centre);
  eng::Vec3 to = flat(marker.transform().position() - centre);
  // A point on the axis itself has no direction to normalize, so the wheel is left where it is.
  if (glm::length(from) < 1e-6f || glm::length(to) < 1e-6f) return 0;
  // Rounding can push the dot product just past 1, where acos would give NaN.
  float degrees =
      glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(from), glm::normalize(to)), -1.0f, 1.0f)));
  // The engine's handedness decides which way is positive: take the way that brings it closer.
  eng::Vec3 turned = eng::AngleAxis(degrees, axis) * from;
  return glm::length(turned - to) <= glm::length(eng::AngleAxis(-degrees, axis) * from - to) ? degrees
                                                                                             : -degrees;
}

// The speed shrinks by a share each frame and does not drop straight to zero, so raw samples could
// go on differing long after the wheel looks still. Rounded, 0.12341 and 0.12349 both become
// 0.1235 and count as stopped.
float SWManager::SampleRotation() const {
  // nearbyint rounds halves to even in the default rounding mode.
  return float(std::nearbyint(double(transform().rotation().z) * 2000.0) / 2000.0);
}

eng::Routine SWManager::CheckWinner() {
  float reference = SampleRotation();
  for (;;) {
    // The wait also gives OnUpdate time to start the wheel; a sample taken at once would equal the
    // reference and end the spin before it began.
    co_await eng::WaitSeconds(0.4);
    float sample = SampleRotation();
    if (sample == reference) break;
    reference = sample;
  }
  if (eng::GameObject* bar = engine().Find(kSWWinBar)) {
    winner = FindClosestElement(bar);
    // A stop on the line between two prizes would leave the player guessing which one won:
    // the wheel eases on until the winner sits square under the marker.
    if (winner) {
      float turn = TurnToMarker(*winner, *bar);
      constexpr int kSettleFrames = 18;
      for (int k = 0; k < kSettleFrames; ++k) {
        // A turn of 36 degrees goes in 18 steps of 2, one a frame. The winner was fixed
        // beforehand, so this movement cannot change the prize.
        transform().Rotate(SpinAxis(), turn / float(kSettleFrames), eng::Space::World);
        co_await eng::NextFrame();
      }
    }
  } else {
    eng::Log::Error("SW: No winning bar found. Rename a canvas element as SWWinBar.");
  }
  if (SendMessageGO) SendMessageGO->SendMessage("Results", std::any(winner->name));
  giveReward(winner->name);
  backBtn->interactable = true;
  rewardsound->Play();
}

eng::GameObject* SWManager::FindClosestElement(eng::GameObject* win) const {
  eng::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  eng::Vec3 at = eng::Need(win, "win marker").transform().position();
  for (eng::GameObject* e : engine().FindGameObjectsWithTag(kSWElementTag)) {
    eng::Vec3 d = e->transform().position() - at;
    // Only the order of distances matters, so the square root is left out. On a tie the element
    // found first stays.
    float distance = d.x * d.x + d.y * d.y + d.z * d.z;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = e;
    }
  }
  return best;
}

void SWManager::giveReward(const std::string& rewardName) {
  auto it = std::find_if(std::begin(kElements), std::end(kElements),
                         [&](const ElementPrize& p) { return rewardName == p.name; });
  if (it == std::end(kElements)) return;
  // For a prize already won nothing is paid, and returning here leaves numOfDraws and the day's
  // keys as they were.
  if (store::Get(it->key) == 1) {
    rewardTakenPanel->SetActive(true);
    return;
  }
  std::size_t k = std::size_t(it - std::begin(kElements));
  eng::Ref<eng::GameObject> check = eng::At(Checks, long(k));
  // Everything this prize touches must be there before anything is paid.
  eng::Need(spinsubtxt.get(), "spinsubtxt");
  eng::Need(spinsubPanel.get(), "spinsubPanel");
  if (it->prize.NeedsInventory()) eng::Need(saveDataBase.get(), "saveDataBase");

  rewards::PayPrize(it->prize, sniperGunsData);
  if (it->prize.coins) updateCoinText();
  if (it->adventure) {
    store::Set(keys::Spin_Adventure, 1);
    // Caught on its own, so a menu that fails to refresh does not stop the prize from being
    // recorded below.
    eng::CatchAll([&] {
      menuHandlerRef->CheckNewModeAvailable_Adventure();
      menuHandlerRef->Check_Adventure_Mode();
    });
  }
  spinsubtxt->text = it->text;
  check->SetActive(true);
  store::Set(it->key, 1);
  spinsubPanel->SetActive(true);
  numOfDraws -= 1;
  // The day's spin is used up with the prize, not only when its panel closes: a run that ends
  // with the panel open (killed, or the wheel left by its back control) must not spin again.
  store::Set(keys::SpinAvailable, 0);
  store::Set(keys::DaySpinTaken, 1);
  // The prize, its key, the spin and the inventory reach disk as one.
  if (it->prize.NeedsInventory())
    rewards::CommitPrize(*saveDataBase);
  else
    store::Flush();
  // Comes after the commit, so the skin screen shows a prize that has already been saved.
  if (it->prize.NeedsInventory()) rewards::ShowSkinsWon(weaponCustomizeHandler.get());
}

void SWManager::updateCoinText() {
  std::string coins = std::to_string(store::Get(keys::Coins));
  for (auto& t : coinss)
    if (t) t->text = coins;
}

void SWManager::closeSubSpinPanel() {
  eng::CatchAll([&] {
    menuHandlerRef->SetSpinRemaining(0);
    // Zero rather than one less: closing the panel gives up any draws still left, where giveReward
    // took off just one.
    numOfDraws = 0;
    store::Set(keys::SpinAvailable, 0);
    store::Set(keys::DaySpinTaken, 1);
    menuHandlerRef->SpinNotiCheck();
    spinsubPanel->SetActive(false);
  });
}
