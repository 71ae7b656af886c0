#pragma once
// Scheduler: delayed calls by method name and timed routines, both in game
// time. World::RunFrame runs what is due in its delayed-call step.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace fc {

class Component;

class Scheduler {
 public:
  ~Scheduler();

  // ---- delayed calls (by declared method name) ----
  // repeatSeconds > 0 repeats the call at that interval until cancelled.
  void Invoke(Component& target, std::string_view method, double dueGameTime, float repeatSeconds = 0.0f);
  void Cancel(const Component& target, std::string_view method);
  void CancelAll(const Component& target);
  bool IsPending(const Component& target, std::string_view method) const;
  bool IsPending(const Component& target) const;

  // ---- routines ----
  RoutineHandle Start(Component& owner, Routine routine, double gameTime, double realTime);
  void Stop(RoutineHandle handle);
  void StopAll(const Component& owner);
  bool IsRunning(RoutineHandle handle) const;

  // Runs the delayed calls due at gameTime (in order of due time, then of
  // scheduling) and resumes the routines whose wait is over. Calls scheduled
  // while this runs are due at the earliest in the next frame.
  void RunDue(double gameTime, double realTime);
  size_t PendingCalls() const { return calls_.size(); }
  size_t RunningRoutines() const { return routines_.size(); }

 private:
  struct Call {
    Ref<Component> target;
    std::string method;
    double due;
    float repeat;
    uint64_t seq;
  };
  struct RunningRoutine {
    uint64_t id;
    Ref<Component> owner;
    Routine::Handle handle;
    double due;  // for timed waits
    bool real;   // due is in real time
    bool started;
  };
  // Resumes r once; returns false when it has finished.
  bool Step(RunningRoutine& r, double gameTime, double realTime);

  std::vector<Call> calls_;
  std::vector<RunningRoutine> routines_;
  uint64_t nextSeq_ = 1;
  uint64_t nextRoutine_ = 1;
};

}  // namespace fc
