#pragma once
// The objective tracker on each level root: counts kills against the target, releases the
// follow-up waves and runs the daily-mission variants (fixed number of targets, the rival
// hunter, hidden creatures brought in one per kill).
#include <vector>

#include "gameplay/jeep_control.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"

class DinoCountScript : public eng::Component {
  ENG_COMPONENT(DinoCountScript)
 public:
  enum class InterMission { First = 0, Second = 1, Finished = 2 };

  DinoCountScript();

  int thiscount = 0;
  bool once = false;
  // The kill counter of the level run: reset when a tracker starts and on a loss, raised only
  // by a creature's death.
  static inline int dinoCount = 0;
  eng::Ref<eng::Text> text;
  bool isMultiMission = false;
  bool butSingleWave = false;
  std::vector<eng::Ref<eng::GameObject>> firstWave;
  std::vector<eng::Ref<eng::GameObject>> secondWave;
  int dinosUntil1stWave = 0;
  int dinosUntil2ndWave = 0;
  InterMission interMission = InterMission::First;
  bool isSafari = false;
  int haltPoint1stWave = 0;
  int haltPoint2ndWave = 0;
  bool firstWaveIsJeepStatic = false;
  bool secondWaveIsJeepStatic = false;
  eng::Ref<eng::GameObject> firstWaveCollider;
  eng::Ref<eng::GameObject> SecondWaveCollider;
  eng::Ref<JeepControl> jeepAiRef;  // the jeep's JeepAi
  bool jeepLoopPath = false;
  bool alterJeepSpeed = false;
  float speedValue = 0;
  eng::Ref<JeepSeatTurn> playertoRotateAgainRef;  // playertoRotateAgain of the Safari Escape jeep
  bool DailyMission = false;
  eng::Ref<eng::GameObject> TargetedText;
  eng::Vec2 timer{0, 0};
  bool TargetBase = false;
  int NumberOfTargets = 0;
  bool FriendAI = false;
  int DummyTime = 0;
  eng::Ref<eng::GameObject> AIKilledDinosObject;
  eng::Ref<eng::Text> AIKilledDinosText;
  int SpawnDinosAfterKills = 0;
  eng::Ref<eng::Text> TotalDinos;
  float minute = 0;
  float second = 0;
  int n = 0;
  int AIKilledDinos = 0;
  std::vector<eng::Ref<eng::GameObject>> DinosInHierarchy;

  void OnStart() override;
  void OnUpdate() override;
  void OnLateUpdate() override;
  void VisitFields(eng::FieldVisitor& v) override;

  eng::Routine IncreaseNumber(float t);
  void CallLevelComplete();

 private:
  void ReleaseWaves();
  void ReleaseHidden();
  void MoveJeep(int haltPoint);
};

ENG_RESET_WITH_ENGINE(DinoCountScript, dinoCount, 0);
