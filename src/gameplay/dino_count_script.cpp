/*
 * Tracks a level's objective from the shared kill counter dinoCount, which OnStart clears and a
 * creature's death raises. OnUpdate shows the counter and decides whether the goal is met, while
 * OnLateUpdate uses the same counter to bring in waves or hidden creatures. A win goes out as a
 * delayed call of CallLevelComplete, with once latched so that the per-frame check books it a
 * single time. DailyMission switches from the plain kill target to the daily variants, including a
 * race against a rival whose score a routine raises.
 */
#include "gameplay/dino_count_script.h"

#include <string>

#include "gameplay/game_manager_script.h"
#include "gameplay/timer.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/log.h"
#include "platform/navigation/nav_agent.h"
#include "state/progress_store.h"

// Listed apart from VisitFields because the counter is static: one value serves every tracker and
// belongs to no instance.
ENG_STATIC_FIELDS(DinoCountScript) { v.Visit("dinoCount", DinoCountScript::dinoCount); }

using eng::CatchAll;

DinoCountScript::DinoCountScript() {
  // OnUpdate schedules this method through Invoke by the same string, so the two must change
  // together.
  Expose("CallLevelComplete", [this] { CallLevelComplete(); });
}

void DinoCountScript::OnStart() {
  CatchAll([&] {
    once = false;
    // The static counter outlives a scene, so it must be cleared before OnUpdate compares it with
    // this level's target.
    dinoCount = 0;
    if (jeepLoopPath) jeepAiRef->Set_dontStop(true);
    if (alterJeepSpeed) {
      eng::GameObject* jeep = eng::Need(eng::ComponentOf(jeepAiRef.get()), "jeep's JeepAi").gameObject();
      eng::Need(jeep->GetComponent<eng::NavMeshAgent>(), "jeep's navigation agent").speed = speedValue;
    }
    if (store::Get(keys::SafariEscapeMode, 0) == 1)
      if (auto* p = gameObject()->GetComponent<JeepSeatTurn>()) playertoRotateAgainRef = p;
    // Everything below is daily-mission set-up; a plain level leaves here and so needs no Timer in
    // its scene.
    if (!DailyMission) return;
    AIKilledDinos = 0;
    n = 0;
    Timer& t = eng::Need(engine().FindObjectOfType<Timer>(), "countdown");
    // The x of timer holds minutes and the y seconds: {2, 30} starts the countdown at 2:30.
    t.minutes = timer.x;
    t.seconds = timer.y;
    minute = t.minutes;
    second = t.seconds;
    if (FriendAI) {
      TargetedText->SetActive(false);
      AIKilledDinosObject->SetActive(true);
      AIKilledDinosText->text = std::to_string(AIKilledDinos);
      StartRoutine(IncreaseNumber(float(DummyTime)));
    } else {
      TotalDinos->text = "/ " + std::to_string(thiscount);
    }
  });
}

void DinoCountScript::OnUpdate() {
  CatchAll([&] {
    text->text = std::to_string(dinoCount);
    if (!DailyMission) {
      // The counts go on matching during the delay before CallLevelComplete, so without once each
      // frame would book another call.
      if (thiscount == dinoCount && !once) {
        Invoke("CallLevelComplete", 2);
        once = true;
      }
      return;
    }
    if (TargetBase && NumberOfTargets == dinoCount && !once) {
      Invoke("CallLevelComplete", 2);
      once = true;
    }
    if (FriendAI) {
      Timer& t = eng::Need(engine().FindObjectOfType<Timer>(), "countdown");
      minute = t.minutes;
      second = t.seconds;
      // The race is settled with up to one second still on the clock, before the countdown reaches
      // zero.
      if (second <= 1 && minute <= 0) {
        if (AIKilledDinos < dinoCount && !once) {
          t.Once = false;  // the countdown must not report a loss now
          once = true;
          eng::Log::Debug("Com");
          Invoke("CallLevelComplete", 2);
        } else if (dinoCount < AIKilledDinos && !once) {
          // No loss is reported from here. Latching once keeps a late kill from turning the lost
          // race into a win.
          once = true;
          eng::Log::Debug("fail");
        }
      }
    }
  });
}

void DinoCountScript::OnLateUpdate() {
  CatchAll([&] {
    if (isMultiMission) ReleaseWaves();
  });
  CatchAll([&] {
    if (DailyMission) ReleaseHidden();
  });
}

// Gives the jeep its next stop before letting it drive on, so it never sets off towards the old
// one.
void DinoCountScript::MoveJeep(int haltPoint) {
  jeepAiRef->Set_stoppingPoint(haltPoint);
  jeepAiRef->Set_continueAgain(true);
}

void DinoCountScript::ReleaseWaves() {
  // The else-if lets one call advance a single stage. With thresholds 3 and 6, the third kill
  // wakes firstWave and the sixth secondWave.
  if (interMission == InterMission::First && dinosUntil1stWave == dinoCount) {
    for (auto& o : firstWave) o->SetActive(true);
    if (isSafari) {
      if (playertoRotateAgainRef) playertoRotateAgainRef->Set_Now(true);
      if (!jeepLoopPath) {
        if (firstWaveCollider) firstWaveCollider->SetActive(true);
        if (!firstWaveIsJeepStatic) MoveJeep(haltPoint1stWave);
      }
    }
    // With butSingleWave the second threshold is never looked at.
    interMission = butSingleWave ? InterMission::Finished : InterMission::Second;
  } else if (interMission == InterMission::Second && dinosUntil2ndWave == dinoCount) {
    for (auto& o : secondWave) o->SetActive(true);
    if (isSafari && !jeepLoopPath) {
      if (firstWaveCollider) firstWaveCollider->SetActive(false);
      if (SecondWaveCollider) SecondWaveCollider->SetActive(true);
      if (!secondWaveIsJeepStatic) MoveJeep(haltPoint2ndWave);
    }
    interMission = InterMission::Finished;
  }
}

void DinoCountScript::ReleaseHidden() {
  // Releases one creature per call and moves the threshold up with it. From SpawnDinosAfterKills
  // 2, the third kill raises it to 3 and wakes entry 0; two kills in one frame are caught up over
  // two calls.
  if (SpawnDinosAfterKills < dinoCount) {
    ++SpawnDinosAfterKills;
    eng::At(DinosInHierarchy, n)->SetActive(true);
    ++n;
  }
}

// The rival keeps scoring until the scene ends: one routine that waits again after each point.
eng::Routine DinoCountScript::IncreaseNumber(float t) {
  // DummyTime is read again after each point, so a changed value applies from the next wait. At 5
  // the rival scores at 5, 10 and 15 seconds.
  for (;; t = float(DummyTime)) {
    co_await eng::WaitSeconds{t};
    ++AIKilledDinos;
    AIKilledDinosText->text = std::to_string(AIKilledDinos);
  }
}

void DinoCountScript::CallLevelComplete() {
  CatchAll([&] { GameManagerScript::Instance->LevelCompleteFunc(); });
}

void DinoCountScript::VisitFields(eng::FieldVisitor& v) {
  v.Visit("thiscount", thiscount);
  v.Visit("once", once);
  v.Visit("text", text);
  v.Visit("isMultiMission", isMultiMission);
  v.Visit("butSingleWave", butSingleWave);
  v.Visit("firstWave", firstWave);
  v.Visit("secondWave", secondWave);
  v.Visit("dinosUntil1stWave", dinosUntil1stWave);
  v.Visit("dinosUntil2ndWave", dinosUntil2ndWave);
  v.Visit("interMission", interMission);
  v.Visit("isSafari", isSafari);
  v.Visit("haltPoint1stWave", haltPoint1stWave);
  v.Visit("haltPoint2ndWave", haltPoint2ndWave);
  v.Visit("firstWaveIsJeepStatic", firstWaveIsJeepStatic);
  v.Visit("secondWaveIsJeepStatic", secondWaveIsJeepStatic);
  v.Visit("firstWaveCollider", firstWaveCollider);
  v.Visit("SecondWaveCollider", SecondWaveCollider);
  v.Visit("jeepAiRef", jeepAiRef);
  v.Visit("jeepLoopPath", jeepLoopPath);
  v.Visit("alterJeepSpeed", alterJeepSpeed);
  v.Visit("speedValue", speedValue);
  v.Visit("playertoRotateAgainRef", playertoRotateAgainRef);
  v.Visit("DailyMission", DailyMission);
  v.Visit("TargetedText", TargetedText);
  // The Vec2 travels through a Vec3 under the name timer. Copying it back afterwards keeps a value
  // the visitor wrote; z is dropped.
  eng::Vec3 t3{timer.x, timer.y, 0};
  v.Visit("timer", t3);
  timer = {t3.x, t3.y};
  v.Visit("TargetBase", TargetBase);
  v.Visit("NumberOfTargets", NumberOfTargets);
  v.Visit("FriendAI", FriendAI);
  v.Visit("DummyTime", DummyTime);
  v.Visit("AIKilledDinosObject", AIKilledDinosObject);
  v.Visit("AIKilledDinosText", AIKilledDinosText);
  v.Visit("SpawnDinosAfterKills", SpawnDinosAfterKills);
  v.Visit("TotalDinos", TotalDinos);
  v.Visit("minute", minute);
  v.Visit("second", second);
  v.Visit("n", n);
  v.Visit("AIKilledDinos", AIKilledDinos);
  v.Visit("DinosInHierarchy", DinosInHierarchy);
}
