#pragma once
// World: one running engine. It owns the scenes and their objects, time, the
// scheduler, the random source, the content, and one of each world system.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldSystem.h"

namespace fc {

class Object;
class Template;
struct TemplateRef;

struct WorldOptions {
  std::string contentDir;  // empty: DefaultContentDir()
  uint32_t seed = 1;
  bool headless = true;  // no window: silent audio, no rendering
};

class World {
 public:
  explicit World(WorldOptions options = {});
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  const WorldOptions& Options() const { return options_; }
  Time time;
  Random& GetRandom() { return random_; }
  Scheduler& GetScheduler() { return scheduler_; }
  Content& GetContent() { return content_; }

  // Runs one frame of realSeconds (real time since the last frame):
  //  1. Input: every system's BeginFrame polls this frame's input.
  //  2. Physics steps: the frame time is capped at time.maximumDeltaTime,
  //     scaled by time.timeScale and added to an accumulator; while it holds a
  //     whole time.fixedDeltaTime, run pending Starts, then every physics-step
  //     pass (FixedUpdate), then the systems' FixedStep (navigation, the
  //     physics world's step, the buffered trigger dispatch). At most
  //     time.maxFixedStepsPerFrame steps run; the excess time is dropped.
  //  3. "Once before the first frame" (Start) for components enabled since.
  //  4. The frame pass (Update).
  //  5. Delayed calls and timed routines that are due (game time).
  //  6. Animation: the systems' Animate.
  //  7. The after-update pass (LateUpdate; cameras place themselves here).
  //  8. Deferred removals (Disabled, then Removed, then handles read gone),
  //     then a pending scene change.
  //  9. The systems' EndFrame, then the settings store retries saves another
  //     program's lock held back (without waiting); the window frontend
  //     renders after this returns.
  // Nothing changes the object list while a pass walks it: removals wait for
  // step 8, and components enabled during a pass join the passes after Start.
  void RunFrame(float realSeconds);
  // Runs "once before the first frame" now, outside any frame, for every
  // component enabled since the last one: for a run's long-lived services
  // set up before its first scene. No time passes, no input is read.
  void RunPendingStarts() { RunStarts(); }

  // ---- objects ----
  // A new, active, empty object in the active scene (or under parent).
  Object* CreateObject(std::string name, Object* parent = nullptr);
  // Removes the object and its children at the end of this frame.
  void Remove(Object* object);
  // Removes one component at the end of this frame.
  void Remove(Component* component);
  // Moves a root object into the scene that survives scene changes.
  void KeepAcrossScenes(Object* root);

  // ---- templates ----
  // Creates an instance of a template at a world position and rotation, under
  // parent (nullptr: a root of the active scene). Its components get Created
  // and Enabled inside this call. nullptr (and LastError) when the template is
  // missing or broken; nothing is half-made.
  Object* Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
  // Keeps the template root's own local position and rotation under parent.
  Object* Instantiate(const Template& tmpl, Object* parent = nullptr);
  Object* Instantiate(const TemplateRef& ref, const Vec3& position, const Quat& rotation, Object* parent = nullptr);
  // Loads the template at a resource path ("Quests/Quest7"); nullptr when missing or broken.
  const Template* LoadTemplate(const std::string& resourcePath) { return content_.LoadTemplate(resourcePath); }
  const std::string& LastError() const { return lastError_; }

  // ---- scenes ----
  Scene& ActiveScene() { return *active_; }
  Scene& PersistentScene() { return *persistent_; }
  // Asks for a scene change at the end of this frame; false when unknown.
  bool LoadScene(int buildIndex);
  bool LoadScene(const std::string& name);
  // Loads a scene now (start-up and tests), replacing the active one. On a bad
  // scene file nothing changes and the error is returned; "" on success.
  std::string LoadSceneNow(const std::string& name);
  std::string LoadSceneNow(int buildIndex);
  // Reads and builds a scene file as data (nothing is created or enabled, the
  // active scene stays): "" when it would load, else the one-line error.
  std::string CheckScene(const std::string& name);
  bool SceneChangePending() const { return !pendingScene_.empty(); }

  // ---- search (active objects, in hierarchy order: scenes, then roots, depth first) ----
  // A tag's answer is kept until the hierarchy next changes (HierarchyChanged):
  // the game asks for its enemies every frame, and they seldom change.
  Object* FindWithTag(std::string_view tag) const;
  std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
  Object* Find(std::string_view name) const;  // first active object of that name
  template <class T>
  T* FindObjectOfType() const {
    for (Scene* s : {active_.get(), persistent_.get()})
      for (Object* r : s->Roots())
        if (T* t = r->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (Scene* s : {active_.get(), persistent_.get()})
      for (Object* r : s->Roots()) r->GetComponentsInChildren<T>(out);
    return out;
  }

  // ---- systems ----
  // The first system that is an S (null: none). The set of systems is fixed
  // when the world is made, so each type's answer is looked for once and kept:
  // components ask for their systems every frame.
  template <class S>
  S* System() const {
    static const size_t slot = NextSystemSlot();
    if (slot >= systemBySlot_.size()) systemBySlot_.resize(slot + 1);
    KeptSystem& kept = systemBySlot_[slot];
    if (!kept.found) {
      kept.found = true;
      for (const auto& s : systems_)
        if (auto* t = dynamic_cast<S*>(s.get())) {
          kept.system = t;
          break;
        }
    }
    return static_cast<S*>(kept.system);
  }

  // ---- application ----
  // The application lost (true) or regained (false) focus: every running component hears it.
  void SetApplicationPaused(bool paused);

  // ---- engine internals used by Object and Component ----
  void ComponentStartedRunning(Component& c);
  void ComponentStoppedRunning(Component& c, bool objectDeactivated);
  RoutineHandle StartRoutine(Component& owner, Routine routine);
  size_t PassSize(Pass pass) const;
  // Something the searches walk changed: an object's tag, whether it is active
  // in the hierarchy or being removed, a scene's roots or an object's children
  // (their set or order), or an object went. Kept answers are forgotten.
  void HierarchyChanged() { ++hierarchyVersion_; }

 private:
  Object* InstantiateAt(const Template& tmpl, Object* parent, const Vec3* position, const Quat* rotation);
  void RunStarts();
  void RunPass(Pass pass);
  void FlushRemovals();
  void CompactPasses();
  void ApplyPendingScene();
  void UnloadActiveScene();
  void DestroyTree(Object& o);
  std::string BuildScene(const std::string& name, int buildIndex, std::unique_ptr<Scene>& out);

  WorldOptions options_;
  Random random_;
  Scheduler scheduler_;
  Content content_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> persistent_;
  std::vector<std::unique_ptr<WorldSystem>> systems_;
  // System<S>'s answers, by a number each type S draws once per process.
  struct KeptSystem {
    void* system = nullptr;  // the S*, as System<S> found it
    bool found = false;
  };
  static size_t NextSystemSlot();
  mutable std::vector<KeptSystem> systemBySlot_;
  std::vector<Component*> passes_[kPassCount];
  std::vector<Component*> startQueue_;
  bool passesDirty_ = false;
  std::vector<Ref<Object>> removeQueue_;
  std::vector<Ref<Component>> removeComponentQueue_;
  std::string pendingScene_;
  int pendingIndex_ = -1;
  double accumulator_ = 0.0;
  std::string lastError_;
  // FindObjectsWithTag's answers, each as of a hierarchy version.
  struct TagSearch {
    std::string tag;
    uint64_t version = 0;
    std::vector<Object*> found;
  };
  const std::vector<Object*>& ObjectsWithTag(std::string_view tag) const;
  uint64_t hierarchyVersion_ = 1;
  mutable std::vector<TagSearch> tagSearches_;
};

}  // namespace fc
