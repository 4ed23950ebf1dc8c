// Routines: started by components, resumed each frame at their waits, stopped with their owner.
#include <algorithm>
#include <utility>

#include "engine_internal.h"
#include "platform/core/log.h"

namespace eng {

// Takes the coroutine handle out of r; an empty routine yields a default id.
RoutineId Engine::StartRoutine(Component* owner, Routine r) {
  Routine::Handle h = r.Release();
  if (!h) return {};
  auto slot = std::make_unique<RoutineSlot>();
  slot->owner = owner;
  slot->life = owner->Life();
  slot->handle = h;
  slot->id = nextRoutineId_++;
  RoutineId id{slot->id};
  // The slot is heap-allocated, so this reference survives routines_ growing when the first step
  // starts further routines.
  RoutineSlot& ref = *slot;
  routines_.push_back(std::move(slot));
  // The first step runs at once, up to the first wait.
  ResumeOne(ref);
  return id;
}

// Runs one step, up to the next wait or the end, and returns true once the routine has finished.
// While running is set, ResumeRoutines skips the slot and CollectRoutines keeps its coroutine
// frame.
bool Engine::ResumeOne(RoutineSlot& slot) {
  slot.running = true;
  slot.handle.resume();
  slot.running = false;
  auto& promise = slot.handle.promise();
  if (slot.handle.done()) {
    slot.finished = true;
    if (promise.error) {
      try {
        std::rethrow_exception(promise.error);
      } catch (...) {
        // The step may have destroyed its own component, so the owner is passed on only while it
        // is alive.
        LogFailure(slot.life->alive ? slot.owner : nullptr, "routine");
      }
    }
    return true;
  }
  AfterSuspend(slot);
  return false;
}

// Turns the wait just requested into what ResumeRoutines tests later: waiting 0.5 game seconds at
// time 2.0 sets wakeAt to 2.5.
void Engine::AfterSuspend(RoutineSlot& slot) {
  auto& promise = slot.handle.promise();
  slot.suspendedFrame = time_.frameCount;
  switch (promise.wait) {
    case WaitKind::GameSeconds:
      slot.wakeAt = time_.time + promise.duration;
      break;
    case WaitKind::RealSeconds:
      slot.wakeAt = time_.unscaledTime + promise.duration;
      break;
    case WaitKind::Routine: {
      Routine* child = promise.pendingChild;
      promise.pendingChild = nullptr;
      // The child runs its first step right here, under the same owner. Id 0 stands for no child,
      // which RoutineAlive reports as ended, so the outer routine resumes on a later frame.
      promise.child = child ? StartRoutine(slot.owner, std::move(*child)).value : 0;
      break;
    }
    default:
      break;
  }
}

void Engine::StopSlot(RoutineSlot& slot) {
  // Only marks the slot; the coroutine frame stays until CollectRoutines, since a routine may be
  // stopped from inside its own step.
  slot.stopped = true;
  // A nested routine is a step of the one awaiting it: stopping the outer ends it too.
  if (slot.finished || !slot.handle) return;
  auto& p = slot.handle.promise();
  if (p.wait != WaitKind::Routine || p.child == 0) return;
  std::uint64_t child = std::exchange(p.child, 0);
  for (auto& s : routines_)
    if (s->id == child && !s->stopped && !s->finished) StopSlot(*s);
}

void Engine::StopRoutine(Component* owner, RoutineId id) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& s = *routines_[i];
    // The owner must match too, so a component cannot stop another's routine by its id.
    if (s.id == id.value && s.owner == owner) StopSlot(s);
  }
}

void Engine::StopAllRoutines(Component* owner) {
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& s = *routines_[i];
    if (s.owner == owner) StopSlot(s);
  }
}

std::size_t Engine::RunningRoutineCount() const {
  std::size_t n = 0;
  for (auto& s : routines_)
    if (!s->stopped && !s->finished) ++n;
  return n;
}

// Called for both timed and end-of-frame waits. Routines started during the pass lie beyond n and
// are not visited in it.
void Engine::ResumeRoutines(bool endOfFrame) {
  std::size_t n = routines_.size();
  for (std::size_t i = 0; i < n; ++i) {
    RoutineSlot& s = *routines_[i];
    if (s.stopped || s.finished || s.running) continue;
    if (!s.life->alive) {
      StopSlot(s);
      continue;
    }
    auto& p = s.handle.promise();
    bool ready = false;
    // End-of-frame waits skip the frame check below, so they can resume in the frame that began
    // them; other waits need a later frame.
    if (endOfFrame) {
      ready = p.wait == WaitKind::EndOfFrame;
    } else if (time_.frameCount > s.suspendedFrame) {
      switch (p.wait) {
        case WaitKind::GameSeconds:
          ready = time_.time + kTimeEpsilon >= s.wakeAt;
          break;
        case WaitKind::RealSeconds:
          ready = time_.unscaledTime + kTimeEpsilon >= s.wakeAt;
          break;
        case WaitKind::NextFrame:
          ready = true;
          break;
        case WaitKind::Until: {
          bool ok = false;
          try {
            ok = p.until && p.until();
          } catch (...) {
            LogFailure(s.owner, "routine");
            // A condition that throws ends its routine, otherwise it would throw and be logged
            // again each frame.
            StopSlot(s);
          }
          ready = ok;
          break;
        }
        case WaitKind::Routine:
          // A stopped child releases the outer routine just as a finished one does.
          ready = !RoutineAlive(p.child);
          break;
        default:
          ready = false;
          break;
      }
    }
    if (ready) ResumeOne(*routines_[i]);
  }
  CollectRoutines();
}

bool Engine::RoutineAlive(std::uint64_t id) const {
  if (id == 0) return false;
  for (auto& s : routines_)
    if (s->id == id) return !s->stopped && !s->finished;
  return false;
}

void Engine::CollectRoutines() {
  auto it = std::remove_if(routines_.begin(), routines_.end(), [](const std::unique_ptr<RoutineSlot>& s) {
    if ((s->stopped || s->finished) && !s->running) {
      // The slot has no destructor to free the coroutine frame, so it is destroyed here before the
      // slot is erased.
      s->handle.destroy();
      return true;
    }
    return false;
  });
  routines_.erase(it, routines_.end());
}

}  // namespace eng
