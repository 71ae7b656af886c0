// A replay that wins quest 0. The replay is made here (a disabled test, run
// by hand with --gtest_also_run_disabled_tests) by a small pilot that presses
// only keys and the stick, exactly as the window would, so the recorded input
// plays the same frames back: from the start scene through the menu's Play,
// the briefing's Start, to both enemies bitten dead. It is played back with
// no window by HeadlessReplay.TheWindowsWinningReplayWinsWithNoWindow (and
// frame by frame by the determinism test); the window's own replay path is
// WindowScreenshot.ReplayedTapsGoThroughTheMenuAndStartTheQuest's.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedState.h"
#include "game/enemy/EnemyController.h"
#include "game/quest/QuestController.h"

using namespace fc::game;

namespace {

const std::string kReplay = FERNCLAW_SOURCE_CONTENT_DIR "/../tests/app/replays/WinQuest0.replay";

// Presses Return in the menu and on whatever key button answers to it (Start), then
// walks to the nearest living enemy and bites it.
class Pilot : public fc::InputSource {
 public:
  explicit Pilot(fc::World& world) : world_(world) {}
  void Sample(fc::InputSample& out) override {
    out = fc::InputSample{};
    ++frame_;
    // The menu's Play answers a first Return (it has no key button of its own).
    if (world_.ActiveScene().Name() == "Menu" && frame_ % 20 == 10) {
      out.tapped.set(fc::KeyIndex(fc::Key::Return));
      return;
    }
    for (fc::KeyButton* k : world_.FindObjectsOfType<fc::KeyButton>()) {
      fc::Button* b = k->GetObject().GetComponent<fc::Button>();
      if (k->GetKey() == fc::Key::Return && b && b->CanAct() && frame_ % 20 == 10) {
        out.tapped.set(fc::KeyIndex(fc::Key::Return));
        return;
      }
    }
    fc::Object* player = world_.FindWithTag("Player");
    fc::Object* cam = world_.FindWithTag("MainCamera");
    if (!player || !cam) return;
    fc::Object* target = nullptr;
    float best = 1e9f;
    for (fc::Object* e : world_.FindObjectsWithTag("Enemy")) {
      auto* ai = e->GetComponent<EnemyController>();
      if (!ai || ai->IsDead() || ai->DeathPending()) continue;
      float d = glm::length(glm::vec2(e->Position().x - player->Position().x, e->Position().z - player->Position().z));
      if (d < best) best = d, target = e;
    }
    if (!target) return;
    fc::Vec3 want = target->Position() - player->Position();
    want.y = 0;
    fc::Vec3 fwd = cam->Forward(), right = cam->Right();
    fwd.y = right.y = 0;
    fwd = glm::normalize(fwd), right = glm::normalize(right);
    fc::Vec2 stick(glm::dot(want, right), glm::dot(want, fwd));
    float m = std::max(std::abs(stick.x), std::abs(stick.y));
    if (m > 0) stick /= m;
    float push = best < 2.5f ? 0.25f : 1.0f;
    out.Axis(fc::InputAxis::Horizontal) = stick.x * push;
    out.Axis(fc::InputAxis::Vertical) = stick.y * push;
    out.stickPressed = true;
    if (best < 3.5f) out.held.set(fc::KeyIndex(fc::Key::L));
  }

 private:
  fc::World& world_;
  long frame_ = 0;
};

}  // namespace

TEST(WinReplay, DISABLED_WriteTheReplay) {
  fc::MemorySettingsStore store;
  fc::Prefs::Use(&store);
  SavedState::SetTutorialLevel(1);  // past the first quest's tutorial, which has its own tests
  {
    // As the window starts a replay: seed 1, a window's world, 1280 x 720.
    fc::World world({FERNCLAW_SOURCE_CONTENT_DIR, 1, false});
    auto* input = world.System<fc::InputSystem>();
    input->AddSource(std::make_shared<Pilot>(world));
    input->StartRecording();
    ASSERT_EQ(world.LoadSceneNow(0), "");
    bool won = false;
    for (int f = 0; f < 60 * 600 && !won; ++f) {
      world.System<fc::UiSystem>()->SetScreenSize({1280, 720});
      world.System<fc::Screen>()->SetSize(1280, 720);
      world.RunFrame(1.0f / 60.0f);
      QuestController* gm = QuestController::In(world);
      won = gm && gm->GetOutcome() == QuestController::Outcome::Won;
      ASSERT_FALSE(gm && gm->GetOutcome() == QuestController::Outcome::Lost) << "the pilot lost at frame " << f;
    }
    ASSERT_TRUE(won) << "the pilot ended in scene " << world.ActiveScene().Name();
    input->WriteRecording(kReplay);
  }
  fc::Prefs::Use(nullptr);
}
