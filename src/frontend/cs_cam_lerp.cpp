/*
 * Eases a camera from node to node and fires the scene's events as it goes. OnUpdate moves towards
 * path[nodeNo] until it is close, then NodeReached advances the index, starts a pause or switches
 * things on. nowWait and stop both hold the movement: Delay lifts the first, while the second is
 * set at the end of the path.
 */
#include "frontend/cs_cam_lerp.h"

#include <algorithm>

#include "frontend/type_writer_effect.h"
#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "state/progress_store.h"

CSCamLerp::CSCamLerp() {
  Expose("ForcedSkipped", [this] { ForcedSkipped(); });
  Expose("StartObjective", [this] { StartObjective(); });
}

void CSCamLerp::OnStart() {
  skipUntilNode = dinoInstNode - 1;
  levelNo = store::Get(keys::LevelSafariEscape, 1);
}

void CSCamLerp::OnUpdate() {
  if (stop || nowWait) return;
  eng::Transform& cam = transform();
  eng::Transform& node = eng::Need(eng::At(path, nodeNo).get(), "path node").transform();
  const float dt = float(engine().time().deltaTime);
  if (glm::distance(cam.position(), node.position()) > kReachDistance) {
    const float v = forcedSkip ? skipSpeed : eng::At(speedValue, nodeNo);
    // Covers a share of the remaining distance: speed 2 at a frame of 0.02 s moves 4 percent of
    // it. The steps shrink towards the node, hence the test against kReachDistance, and the clamp
    // keeps a long frame from overshooting.
    cam.SetPosition(glm::mix(cam.position(), node.position(), std::clamp(v * dt, 0.0f, 1.0f)));
    cam.SetRotation(glm::slerp(cam.rotation(), node.rotation(), dt * 0.5f));
    return;
  }
  NodeReached();
}

void CSCamLerp::NodeReached() {
  if (nodeNo >= int(path.size()) - 1) {
    stop = true;
    return;
  }
  // The checks below see the new index, so they act on arrival at the node before: with
  // dinoInstNode 6 the creatures appear on reaching node 5.
  ++nodeNo;
  // A flight past its last stop node pauses no more (the list is not read past its end).
  if (stopNodeNo < int(stopingNodes.size()) && stopingNodes[std::size_t(stopNodeNo)] == nodeNo) {
    ++stopNodeNo;
    nowWait = true;
    StartRoutine(Delay());
  }
  if (nodeNo == dinoInstNode) {
    eng::Need(eng::At(levelDinos, levelNo - 1).get(), "levelDinos").SetActive(true);
  } else if (nodeNo == dinoInstNode + 1) {
    forcedSkip = false;
  } else if (nodeNo == dinoInstNode + 2) {
    eng::Need(dummyMotionRef.get(), "dummyMotionRef").SetEnabled(true);
    StartObjective();
  }
}

eng::Routine CSCamLerp::Delay() {
  co_await eng::WaitSeconds{kStopSeconds};
  nowWait = false;
}

void CSCamLerp::StartObjective() {
  auto& briefing = eng::Need(typeWriterRef.get(), "typeWriterRef");
  if (briefing.dontStartDesc) briefing.Skip();
}

void CSCamLerp::ForcedSkipped() {
  forcedSkip = true;
  // With dinoInstNode 6 the camera rushes to node 5, still reveals the creatures there, and
  // returns to the nodes' own speeds once node 6 is reached.
  nodeNo = skipUntilNode;
}

void CSCamLerp::VisitFields(eng::FieldVisitor& v) {
  v.Visit("speedValue", speedValue);
  v.Visit("path", path);
  v.Visit("stopingNodes", stopingNodes);
  v.Visit("nowWait", nowWait);
  v.Visit("stop", stop);
  v.Visit("nodeNo", nodeNo);
  v.Visit("stopNodeNo", stopNodeNo);
  v.Visit("dinoInstNode", dinoInstNode);
  v.Visit("levelDinos", levelDinos);
  v.Visit("dummyMotionRef", dummyMotionRef);
  v.Visit("typeWriterRef", typeWriterRef);
  v.Visit("skipSpeed", skipSpeed);
  v.Visit("forcedSkip", forcedSkip);
  v.Visit("skipUntilNode", skipUntilNode);
  v.Visit("levelNo", levelNo);
}
