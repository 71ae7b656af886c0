#include "engine/core/World.h"

#include <algorithm>
#include <atomic>

#include <nlohmann/json.hpp>

#include "engine/content/TemplateRef.h"
#include "engine/core/AfterFirstScene.h"
#include "engine/core/FrameHeartbeat.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ObjectLoader.h"
#include "engine/store/Prefs.h"

namespace fc {

World::World(WorldOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      content_(options_.contentDir.empty() ? DefaultContentDir() : options_.contentDir) {
  active_ = std::make_unique<Scene>(*this, "Untitled", -1);
  persistent_ = std::make_unique<Scene>(*this, "KeptAcrossScenes", -1);
  content_.SetPrototypeBuilder([this](const Template& tmpl) -> std::shared_ptr<Object> {
    ObjectLoader loader(*this);
    std::string error;
    std::unique_ptr<Object> prototype = loader.BuildTemplate(tmpl, error);
    if (!prototype) Log::Error(error);
    return prototype;
  });
  for (const auto& f : WorldSystemRegistry::All()) {
    auto s = f.create();
    s->world_ = this;
    systems_.push_back(std::move(s));
  }
}

size_t World::NextSystemSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

World::~World() {
  // Objects go first (their components may still reach systems), quietly: no
  // callbacks run while the world is torn down.
  for (int p = 0; p < kPassCount; ++p) passes_[p].clear();
  startQueue_.clear();
  active_.reset();
  persistent_.reset();
  systemBySlot_.clear();
  systems_.clear();
}

// ---- the frame --------------------------------------------------------------------

void World::RunFrame(float realSeconds) {
  FrameHeartbeat::TakePendingStall();
  if (realSeconds < 0.0f) realSeconds = 0.0f;
  time.unscaledDeltaTime = realSeconds;
  time.unscaledTime += realSeconds;
  float capped = std::min(realSeconds, time.maximumDeltaTime);
  float frameDelta = capped * std::max(time.timeScale, 0.0f);
  time.deltaTime = frameDelta;
  time.smoothDeltaTime = time.frameCount == 0 ? frameDelta : time.smoothDeltaTime * 0.8f + frameDelta * 0.2f;
  time.time += frameDelta;
  ++time.frameCount;

  // 1. Input.
  for (auto& s : systems_) s->BeginFrame();

  // 2. Physics steps.
  accumulator_ += frameDelta;
  int steps = 0;
  const double step = time.fixedDeltaTime;
  while (step > 0.0 && accumulator_ + 1e-9 >= step) {
    if (steps >= time.maxFixedStepsPerFrame) {
      accumulator_ = 0.0;  // drop the excess: a stall must not spiral
      break;
    }
    accumulator_ -= step;
    ++steps;
    RunStarts();
    time.inFixedStep = true;
    time.deltaTime = time.fixedDeltaTime;
    time.fixedTime += step;
    RunPass(kPassFixedUpdate);
    for (auto& s : systems_) s->FixedStep(time.fixedDeltaTime);
    time.inFixedStep = false;
    time.deltaTime = frameDelta;
  }

  // 3. Once before the first frame.
  RunStarts();
  // 4. Frame pass.
  RunPass(kPassUpdate);
  // 5. Delayed calls and routines.
  scheduler_.RunDue(time.time, time.unscaledTime);
  // 6. Animation.
  for (auto& s : systems_) s->Animate(time.deltaTime);
  // 7. After-update pass.
  RunPass(kPassLateUpdate);
  // 8. Removals, then a pending scene change.
  FlushRemovals();
  ++active_->framesRun_;  // this frame ran in the scene active until now
  ApplyPendingScene();
  CompactPasses();
  // 9. End of frame; saves another program's lock held back are tried again
  // (never waiting).
  for (auto& s : systems_) s->EndFrame();
  Prefs::Current().RetryHeldBack();
  FrameHeartbeat::Record(time.frameCount, active_->Name());
}

void World::RunStarts() {
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Component* c = startQueue_[i];
    if (!c) continue;
    startQueue_[i] = nullptr;
    c->startSlot_ = -1;
    c->startQueued_ = false;
    if (!c->running_ || c->started_) continue;
    c->started_ = true;
    ComponentAccess::Start(*c);
    if (c->running_) {
      for (int p = 0; p < kPassCount; ++p)
        if ((c->passes_ & (1u << p)) && c->passSlot_[p] < 0) {
          c->passSlot_[p] = static_cast<int32_t>(passes_[p].size());
          passes_[p].push_back(c);
        }
    }
  }
  startQueue_.clear();
}

void World::RunPass(Pass pass) {
  auto& list = passes_[PassIndex(pass)];
  const size_t n = list.size();  // components added during the pass wait for the next one
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    switch (pass) {
      case kPassUpdate: ComponentAccess::Update(*c); break;
      case kPassLateUpdate: ComponentAccess::LateUpdate(*c); break;
      case kPassFixedUpdate: ComponentAccess::FixedUpdate(*c); break;
      case kPassNone: break;
    }
  }
}

size_t World::PassSize(Pass pass) const {
  if (pass != kPassUpdate && pass != kPassLateUpdate && pass != kPassFixedUpdate) return 0;
  size_t n = 0;
  for (Component* c : passes_[PassIndex(pass)]) n += c != nullptr;
  return n;
}

void World::CompactPasses() {
  if (!passesDirty_) return;
  passesDirty_ = false;
  for (int p = 0; p < kPassCount; ++p) {
    auto& list = passes_[p];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r)
      if (list[r]) {
        list[w] = list[r];
        list[w]->passSlot_[p] = static_cast<int32_t>(w);
        ++w;
      }
    list.resize(w);
  }
}

void World::ComponentStartedRunning(Component& c) {
  c.running_ = true;
  if (!c.started_) {
    if (!c.startQueued_) {
      c.startQueued_ = true;
      c.startSlot_ = static_cast<int32_t>(startQueue_.size());
      startQueue_.push_back(&c);
    }
  } else {
    for (int p = 0; p < kPassCount; ++p)
      if ((c.passes_ & (1u << p)) && c.passSlot_[p] < 0) {
        c.passSlot_[p] = static_cast<int32_t>(passes_[p].size());
        passes_[p].push_back(&c);
      }
  }
  ComponentAccess::Enabled(c);
}

void World::ComponentStoppedRunning(Component& c, bool objectDeactivated) {
  c.running_ = false;
  for (int p = 0; p < kPassCount; ++p)
    if (c.passSlot_[p] >= 0) {
      passes_[p][c.passSlot_[p]] = nullptr;
      c.passSlot_[p] = -1;
      passesDirty_ = true;
    }
  if (c.startQueued_) {
    if (c.startSlot_ >= 0 && c.startSlot_ < static_cast<int32_t>(startQueue_.size()))
      startQueue_[c.startSlot_] = nullptr;
    c.startQueued_ = false;
    c.startSlot_ = -1;
  }
  if (objectDeactivated) scheduler_.StopAll(c);
  ComponentAccess::Disabled(c);
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
  if (!owner.GetObject().ActiveInHierarchy() || owner.removing_) {
    Log::Warning("a routine cannot start on \"" + owner.GetObject().Name() + "\": the object is inactive");
    return {};
  }
  return scheduler_.Start(owner, std::move(routine), time.time, time.unscaledTime);
}

// ---- objects ----------------------------------------------------------------------

Object* World::CreateObject(std::string name, Object* parent) {
  std::unique_ptr<Object> o(new Object(*this, std::move(name)));
  Object* raw = o.get();
  if (parent) {
    parent->AddChild(std::move(o));
    raw->scene_ = parent->scene_;
    raw->RefreshActive(parent->ActiveInHierarchy());
  } else {
    active_->AddRoot(std::move(o));
    raw->RefreshActive(true);
  }
  return raw;
}

void World::Remove(Object* object) {
  if (!object || object->removing_) return;
  std::vector<Object*> stack{object};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->removing_ = true;
    for (Object* c : o->Children()) stack.push_back(c);
  }
  HierarchyChanged();
  removeQueue_.emplace_back(object);
}

void World::Remove(Component* component) {
  if (!component || component->removing_) return;
  component->removing_ = true;
  removeComponentQueue_.emplace_back(component);
}

void World::KeepAcrossScenes(Object* root) {
  if (!root || root->Parent() || root->scene_ == persistent_.get()) return;
  if (auto self = root->scene_->DetachRoot(root)) {
    persistent_->AddRoot(std::move(self));
    std::vector<Object*> stack{root};
    while (!stack.empty()) {
      Object* o = stack.back();
      stack.pop_back();
      o->scene_ = persistent_.get();
      for (Object* c : o->Children()) stack.push_back(c);
    }
  }
}

void World::DestroyTree(Object& root) {
  // Disabled for everything still running, then Removed, depth first.
  std::vector<Object*> order;
  std::vector<Object*> stack{&root};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    o->removing_ = true;
    for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(*it);
  }
  HierarchyChanged();
  for (Object* o : order) {
    o->activeInHierarchy_ = false;
    HierarchyChanged();
    for (auto& c : o->components_)
      if (c->running_) ComponentStoppedRunning(*c, true);
  }
  for (Object* o : order)
    for (auto& c : o->components_) {
      scheduler_.CancelAll(*c);
      scheduler_.StopAll(*c);
      if (c->created_) {
        c->created_ = false;
        ComponentAccess::Removed(*c);
      }
    }
  std::unique_ptr<Object> owned;
  if (root.parent_) owned = root.parent_->DetachChild(&root);
  else if (root.scene_) owned = root.scene_->DetachRoot(&root);
  // owned goes out of scope here: the tree is freed and its handles read gone.
}

void World::FlushRemovals() {
  // Removed callbacks may remove more; run until nothing is left.
  while (!removeQueue_.empty() || !removeComponentQueue_.empty()) {
    auto components = std::move(removeComponentQueue_);
    removeComponentQueue_.clear();
    for (auto& ref : components) {
      Component* c = ref.Get();
      if (!c) continue;
      if (c->running_) ComponentStoppedRunning(*c, true);
      scheduler_.CancelAll(*c);
      scheduler_.StopAll(*c);
      if (c->created_) {
        c->created_ = false;
        ComponentAccess::Removed(*c);
      }
      Object& o = c->GetObject();
      std::erase_if(o.components_, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    auto objects = std::move(removeQueue_);
    removeQueue_.clear();
    for (auto& ref : objects)
      if (Object* o = ref.Get()) DestroyTree(*o);
  }
}

// ---- templates --------------------------------------------------------------------

Object* World::Instantiate(const Template& tmpl, const Vec3& position, const Quat& rotation, Object* parent) {
  return InstantiateAt(tmpl, parent, &position, &rotation);
}

Object* World::Instantiate(const Template& tmpl, Object* parent) {
  return InstantiateAt(tmpl, parent, nullptr, nullptr);
}

Object* World::InstantiateAt(const Template& tmpl, Object* parent, const Vec3* position, const Quat* rotation) {
  ObjectLoader loader(*this);
  std::string error;
  auto root = loader.BuildTemplate(tmpl, error);
  if (!root) {
    lastError_ = error;
    Log::Error(error);
    return nullptr;
  }
  ObjectLoader::Unstage(*root);
  Object* raw = root.get();
  Scene* scene = parent ? parent->scene_ : active_.get();
  if (parent) parent->AddChild(std::move(root));
  else scene->AddRoot(std::move(root));
  std::vector<Object*> stack{raw};
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->scene_ = scene;
    for (Object* c : o->Children()) stack.push_back(c);
  }
  // Placed before any component hears of it: Created sees the final transform.
  // Without a position the template's own local placement is kept under parent.
  if (position) raw->SetPosition(*position);
  if (rotation) raw->SetRotation(*rotation);
  raw->RefreshActive(parent ? parent->ActiveInHierarchy() : true);
  return raw;
}

Object* World::Instantiate(const TemplateRef& ref, const Vec3& position, const Quat& rotation, Object* parent) {
  const Template* t = content_.LoadTemplate(ref.path);
  if (!t) {
    lastError_ = content_.LastError();
    Log::Error(lastError_);
    return nullptr;
  }
  return Instantiate(*t, position, rotation, parent);
}

// ---- scenes -----------------------------------------------------------------------

bool World::LoadScene(int buildIndex) {
  const auto& list = content_.SceneList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return false;
  }
  pendingScene_ = list[buildIndex];
  pendingIndex_ = buildIndex;
  return true;
}

bool World::LoadScene(const std::string& name) {
  if (!content_.Exists("scenes/" + name + ".json")) {
    Log::Error("no scene named \"" + name + "\"");
    return false;
  }
  pendingScene_ = name;
  pendingIndex_ = content_.BuildIndexOf(name);
  return true;
}

void World::ApplyPendingScene() {
  if (pendingScene_.empty()) return;
  std::string name = std::move(pendingScene_);
  pendingScene_.clear();
  std::string error = LoadSceneNow(name);
  if (!error.empty()) Log::Error(error);
}

std::string World::LoadSceneNow(int buildIndex) {
  const auto& list = content_.SceneList();
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size()))
    return "no scene with build index " + std::to_string(buildIndex) + " in scenes/build.json";
  return LoadSceneNow(list[buildIndex]);
}

std::string World::BuildScene(const std::string& name, int buildIndex, std::unique_ptr<Scene>& out) {
  std::string error;
  auto json = content_.ReadJson("scenes/" + name + ".json", error);
  if (!json) return error;
  LoadContext ctx(content_.Root() + "/scenes/" + name + ".json");
  ctx.world = this;
  ctx.templateProblem = [this](const std::string& p) { return content_.TemplateProblem(p); };
  if (!json->is_object() || !json->contains("objects") || !(*json)["objects"].is_array()) {
    ctx.Fail("a scene needs \"objects\": a list of object descriptions");
    return ctx.Error();
  }
  auto scene = std::make_unique<Scene>(*this, name, buildIndex);
  ObjectLoader loader(*this);
  const auto& objs = (*json)["objects"];
  for (size_t i = 0; i < objs.size(); ++i) {
    LoadContext::Scope s(ctx, "objects[" + std::to_string(i) + "]");
    auto o = loader.Build(objs[i], ctx);
    if (!o) return ctx.Error();
    scene->AddRoot(std::move(o));
  }
  for (auto& f : ctx.Fixups()) {
    Object* target = scene->Find(f.path);
    if (!target) return ctx.File() + ": " + f.where + ": no object at path \"" + f.path + "\" in this scene";
    if (std::string e = f.apply(*target); !e.empty()) return ctx.File() + ": " + f.where + ": " + e;
  }
  if (std::string e = ctx.RunChecks(); !e.empty()) return e;
  out = std::move(scene);
  return "";
}

std::string World::CheckScene(const std::string& name) {
  std::unique_ptr<Scene> scene;
  return BuildScene(name, content_.BuildIndexOf(name), scene);
}

std::string World::LoadSceneNow(const std::string& name) {
  std::unique_ptr<Scene> scene;
  std::string error = BuildScene(name, content_.BuildIndexOf(name), scene);
  if (!error.empty()) return error;
  UnloadActiveScene();
  active_ = std::move(scene);
  HierarchyChanged();
  std::vector<Object*> stack(active_->Roots().rbegin(), active_->Roots().rend());
  while (!stack.empty()) {
    Object* o = stack.back();
    stack.pop_back();
    o->staged_ = false;
    o->scene_ = active_.get();
    for (auto it = o->Children().rbegin(); it != o->Children().rend(); ++it) stack.push_back(*it);
  }
  // Created and Enabled in file order: roots in order, each depth first.
  std::vector<Ref<Object>> roots(active_->Roots().begin(), active_->Roots().end());
  for (auto& r : roots)
    if (Object* o = r.Get()) o->RefreshActive(true);
  for (auto& s : systems_) s->SceneLoaded(*active_);
  FrameHeartbeat::SceneLoaded(active_->Name());
  AfterFirstScene::SceneLoaded();
  return "";
}

void World::UnloadActiveScene() {
  for (auto& s : systems_) s->SceneUnloading(*active_);
  std::vector<Ref<Object>> roots(active_->Roots().begin(), active_->Roots().end());
  for (auto& r : roots)
    if (Object* o = r.Get()) DestroyTree(*o);
  FlushRemovals();
  CompactPasses();
}

// ---- search -----------------------------------------------------------------------

namespace {
// Visits active objects depth first until visit returns false; false when stopped.
template <class Fn>
bool Walk(Object& o, Fn& visit) {
  if (!o.ActiveInHierarchy() || o.IsBeingRemoved()) return true;
  if (!visit(o)) return false;
  for (Object* c : o.Children())
    if (!Walk(*c, visit)) return false;
  return true;
}

// Walks the active scene, then the kept-across-scenes one, roots in order.
template <class Fn>
void WalkScenes(Scene& active, Scene& kept, Fn& visit) {
  for (Scene* s : {&active, &kept})
    for (Object* r : s->Roots())
      if (!Walk(*r, visit)) return;
}

template <class Pred>
Object* FindFirst(Scene& active, Scene& kept, Pred matches) {
  Object* found = nullptr;
  auto visit = [&](Object& o) {
    if (matches(o)) found = &o;
    return found == nullptr;
  };
  WalkScenes(active, kept, visit);
  return found;
}
}  // namespace

Object* World::FindWithTag(std::string_view tag) const {
  const std::vector<Object*>& found = ObjectsWithTag(tag);
  return found.empty() ? nullptr : found.front();
}

Object* World::Find(std::string_view name) const {
  return FindFirst(*active_, *persistent_, [&](const Object& o) { return o.Name() == name; });
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const { return ObjectsWithTag(tag); }

const std::vector<Object*>& World::ObjectsWithTag(std::string_view tag) const {
  TagSearch* search = nullptr;
  for (TagSearch& s : tagSearches_)
    if (s.tag == tag) search = &s;
  if (!search) {
    search = &tagSearches_.emplace_back();
    search->tag = tag;
    search->version = 0;
  }
  if (search->version != hierarchyVersion_) {
    search->version = hierarchyVersion_;
    search->found.clear();
    auto visit = [&](Object& o) {
      if (o.Tag() == tag) search->found.push_back(&o);
      return true;
    };
    WalkScenes(*active_, *persistent_, visit);
  }
  return search->found;
}

void World::SetApplicationPaused(bool paused) {
  std::vector<Ref<Component>> running;
  for (Scene* s : {active_.get(), persistent_.get()}) {
    std::vector<Component*> all;
    for (Object* r : s->Roots()) r->GetComponentsInChildren<Component>(all);
    for (Component* c : all)
      if (c->IsActiveAndEnabled()) running.emplace_back(c);
  }
  for (auto& r : running)
    if (Component* c = r.Get()) ComponentAccess::ApplicationPause(*c, paused);
}

}  // namespace fc
