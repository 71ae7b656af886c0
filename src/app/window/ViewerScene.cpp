#include "app/window/ViewerScene.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/content/Content.h"
#include "engine/core/Declare.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/effects/DinoLook.h"
#include "game/effects/ViewerCamera.h"

using namespace fc::game;

namespace fc::app {

namespace {

constexpr const char* kViewerScene = "Viewer";

// Copies the look of the dinosaur template `dino` onto the stage's model.
// The stage's model: the viewer camera's target (it takes the shown kind's
// name), or the object named "Model" before the camera is there.
Object* StageModel(World& world) {
  if (auto* cam = world.FindObjectOfType<ViewerCamera>(); cam && cam->target.Get()) return cam->target.Get();
  return world.Find("Model");
}

// `found`, when given, gets the template's path.
std::string ShowDino(World& world, const std::string& dino, std::string* found = nullptr) {
  Object* model = StageModel(world);
  DinoLook* look = model ? model->GetComponent<DinoLook>() : nullptr;
  if (!look) return "the Viewer scene has no \"Model\" with a DinoLook";
  std::string tried;
  for (const std::string& path : std::vector<std::string>{dino, "Dinos/" + dino, "Enemy/" + dino}) {
    tried += (tried.empty() ? "" : ", ") + path;
    if (!world.GetContent().TemplateExists(path)) continue;
    const Template* t = world.LoadTemplate(path);
    Object* proto = t ? t->Prototype() : nullptr;
    DinoLook* source = proto ? proto->GetComponentInChildren<DinoLook>(true) : nullptr;
    if (!source) return "the template \"" + path + "\" has no DinoLook to show";
    look->bodyColour = source->bodyColour;
    look->bellyColour = source->bellyColour;
    look->accentColour = source->accentColour;
    look->eyeColour = source->eyeColour;
    look->bodyLength = source->bodyLength;
    look->bodyWidth = source->bodyWidth;
    look->hipHeight = source->hipHeight;
    look->neckLength = source->neckLength;
    look->headSize = source->headSize;
    look->tailLength = source->tailLength;
    look->legs = source->legs;
    look->plates = source->plates;
    look->horns = source->horns;
    look->walkSpeed = source->walkSpeed;
    look->pattern = source->pattern;
    look->crest = source->crest;
    look->tailSpikes = source->tailSpikes;
    look->snout = source->snout;
    model->SetName(proto->Name());
    if (found) *found = path;
    // Frame the kind by its length: the stage's camera is set for a dinosaur
    // about 4.5 m from snout to tail; a small one is seen from nearer (not so
    // near that the camera dips into the stage).
    float length = source->bodyLength + source->tailLength + source->neckLength + source->headSize;
    float factor = std::max(0.55f, length * model->LocalScale().x / 4.5f);
    if (auto* cam = world.FindObjectOfType<ViewerCamera>()) cam->Frame(7.0f * factor, 2.2f * factor);
    return "";
  }
  return "no dinosaur template \"" + dino + "\" (tried " + tried + ")";
}

// Every dinosaur template the viewer can show, playable ones first:
// "Dinos/<Kind>", then "Enemy/<Kind>", each in name order.
std::vector<std::string> ViewerKinds(World& world) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  const fs::path templates = fs::path(world.GetContent().Root()) / "templates";
  for (const char* folder : {"Dinos", "Enemy"}) {
    std::vector<std::string> kinds;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(templates / folder, ec))
      if (entry.path().extension() == ".json")
        kinds.push_back(std::string(folder) + "/" + entry.path().stem().string());
    std::sort(kinds.begin(), kinds.end());
    out.insert(out.end(), kinds.begin(), kinds.end());
  }
  return out;
}

std::string& ViewerChoiceOf(World& world);

// What the viewer's model can play, each with the animation state that
// plays it: an action stays on, or comes again after a pause when its clip
// does not loop (a flinch, a death).
struct ViewerAction {
  const char* label;
  const char* state;
  float every;  // seconds between plays of a clip that does not loop (0: it loops)
};
constexpr ViewerAction kViewerActions[] = {
    {"Idle", "Idle", 0.0f},       {"Walk", "Walk", 0.0f}, {"Run", "Run", 0.0f}, {"Bite", "Attack", 0.0f},
    {"Fire", "FireAttack", 0.0f}, {"Eat", "Eat", 0.0f},   {"Hit", "Hit", 1.2f}, {"Death", "Death", 3.0f},
};
constexpr int kViewerActionCount = static_cast<int>(std::size(kViewerActions));

// The shown name of a dinosaur template: its kind, and whose it is ("Rex
// (player)", "Rex (enemy)", "Rex (grown boss)").
std::string ShownName(const std::string& path) {
  std::string kind = path.substr(path.rfind('/') + 1);
  if (path.rfind("Dinos/", 0) == 0) return kind + " (player)";
  const std::string grown = "Grown";
  if (path.rfind("Enemy/", 0) == 0 && kind.size() > grown.size() &&
      kind.compare(kind.size() - grown.size(), grown.size(), grown) == 0)
    return kind.substr(0, kind.size() - grown.size()) + " (grown boss)";
  if (path.rfind("Enemy/", 0) == 0) return kind + " (enemy)";
  return kind;
}

// The viewer's switches, on the stage's model: "<" and ">" under the stage
// (and the left and right arrow keys) step through every dinosaur, the name
// between them says which one stands there; the button above plays the next
// action (the up arrow; the down arrow goes back). They are the game's own
// controls (the template "UI/ViewerSwitch"), so a finger, the mouse, the keys
// and a UI script all press them alike.
class ViewerPicker : public Component {
 public:
  static void Declare(TypeBuilder&) {}

 protected:
  void Start() override {
    const Template* t = GetWorld().LoadTemplate("UI/ViewerSwitch");
    Object* ui = t ? GetWorld().Instantiate(*t) : nullptr;
    if (!ui) return;
    auto wire = [&](const char* name, std::function<void()> fn) {
      Object* o = ui->Find(name);
      if (auto* b = o ? o->GetComponent<Button>() : nullptr) b->onClick.AddListener(std::move(fn));
    };
    wire("Previous", [this] { Step(-1); });
    wire("Next", [this] { Step(1); });
    wire("Action", [this] { Play(action_ + 1); });
    name_ = ui->Find("Name/Label") ? ui->Find("Name/Label")->GetComponent<Text>() : nullptr;
    actionLabel_ = ui->Find("Action/Label") ? ui->Find("Action/Label")->GetComponent<Text>() : nullptr;
    Play(0);
    if (name_) name_->SetText(Current());
  }
  void Update() override {
    // Down, on the keys or a controller's D-pad, plays the action before.
    const KeySet down = KeySet().set(KeyIndex(Key::DownArrow)).set(KeyIndex(Key::PadDown));
    if (auto* input = GetWorld().System<InputSystem>(); input && input->State().AnyWentDown(down)) Play(action_ - 1);
    // A clip that does not loop comes again after its pause.
    const ViewerAction& a = kViewerActions[action_];
    if (a.every > 0.0f && (since_ += GetTime().deltaTime) >= a.every) Play(action_);
    if (name_) name_->SetText(Current());
  }

 private:
  std::string Current() {
    std::string& chosen = ViewerChoiceOf(GetWorld());
    if (!chosen.empty()) return ShownName(chosen);
    Object* model = StageModel(GetWorld());
    return model ? model->Name() : "";
  }
  void Step(int by) {
    if (kinds_.empty()) kinds_ = ViewerKinds(GetWorld());
    if (kinds_.empty()) return;
    std::string& chosen = ViewerChoiceOf(GetWorld());
    auto it = std::find(kinds_.begin(), kinds_.end(), chosen);
    int n = static_cast<int>(kinds_.size());
    int at = it == kinds_.end() ? (by > 0 ? -1 : 0) : static_cast<int>(it - kinds_.begin());
    at = ((at + by) % n + n) % n;
    if (ShowDino(GetWorld(), kinds_[at]).empty()) chosen = kinds_[at];
    if (name_) name_->SetText(Current());
  }
  void Play(int index) {
    action_ = ((index % kViewerActionCount) + kViewerActionCount) % kViewerActionCount;
    since_ = 0.0f;
    if (auto* anim = GetObject().GetComponent<Animator>(); anim && anim->HasController())
      anim->Play(kViewerActions[action_].state);
    if (actionLabel_) actionLabel_->SetText(kViewerActions[action_].label);
  }
  std::vector<std::string> kinds_;
  Text* name_ = nullptr;
  Text* actionLabel_ = nullptr;
  int action_ = 0;
  float since_ = 0.0f;
};
FC_COMPONENT(ViewerPicker)

// The dinosaur chosen for the viewer, put back on the stage whenever the
// Viewer scene is loaded again: its camera's Reset reloads the scene from its
// file, which would otherwise bring back the stage's default model.
class ViewerChoice : public WorldSystem {
 public:
  std::string dino;     // empty: the scene's own model
  bool viewer = false;  // the run is the viewer's (--viewer): its stage gets the dinosaur switch
  void SceneLoaded(Scene& scene) override {
    if (scene.Name() != kViewerScene || !viewer) return;
    if (!dino.empty()) ShowDino(GetWorld(), dino);
    if (Object* model = StageModel(GetWorld()); model && !model->GetComponent<ViewerPicker>())
      model->AddComponent<ViewerPicker>();
  }
};
FC_WORLD_SYSTEM(ViewerChoice, kPriorityUi + 55)  // after the environment, before the screen

std::string& ViewerChoiceOf(World& world) {
  static std::string none;
  ViewerChoice* choice = world.System<ViewerChoice>();
  return choice ? choice->dino : none;
}

}  // namespace

std::string StartViewerScene(World& world, const std::string& dino) {
  ViewerChoice* choice = world.System<ViewerChoice>();
  if (choice) choice->dino.clear(), choice->viewer = true;
  if (std::string error = world.LoadSceneNow(kViewerScene); !error.empty()) return error;
  // Without a choice the first playable dinosaur stands there, in the player's colours.
  std::string shown = dino;
  if (shown.empty())
    if (std::vector<std::string> kinds = ViewerKinds(world); !kinds.empty()) shown = kinds.front();
  if (shown.empty()) return "";
  if (std::string error = ShowDino(world, shown, &shown); !error.empty()) return error;
  if (choice) choice->dino = shown;
  return "";
}

}  // namespace fc::app
