// The HUD and every panel of the gameplay scene, laid out on the screens the
// game meets (a small phone, HD, full HD, a tall phone, a tablet): no two
// controls shown together overlap, and each lies whole on the screen. A
// control is a direct child of the HUD, of its on-screen controls or of a
// panel, with everything under it (a label on its button is meant to sit
// there); the radar and the compass bar, which the navigation package draws,
// count as controls too.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedState.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestController.h"
#include "game/quest/QuestHud.h"
#include "game/quest/TutorialLessons.h"
#include "platform/ads/AdNetwork.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/MobileAds.h"
#include "platform/hudnav/HudNavigationLayout.h"

using namespace fc::game;

namespace {

struct Box {
  std::string name;
  fc::Vec2 min{1e9f}, max{-1e9f};
  bool Empty() const { return min.x > max.x; }
  void Add(fc::Vec2 a, fc::Vec2 b) {
    min = glm::min(min, a);
    max = glm::max(max, b);
  }
};

bool Overlap(const Box& a, const Box& b) {
  const float slack = 1.0f;  // pixels: touching edges are fine
  return a.min.x + slack < b.max.x && b.min.x + slack < a.max.x && a.min.y + slack < b.max.y &&
         b.min.y + slack < a.max.y;
}

class HudLayout : public ::testing::TestWithParam<fc::Vec2> {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    SavedState::SetQuestId(0);
    SavedState::SetSelectedDino(1);  // a dinosaur with every attack button
    SavedState::SetWinStreak(3);
    SavedState::SetTutorialLevel(1);  // the quest's own briefing; the tutorial's layout is checked below
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    screen = GetParam();
    world.System<fc::UiSystem>()->SetScreenSize(screen);
    if (auto* s = world.System<fc::Screen>()) s->SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    world.RunFrame(0.02f);
    hud = world.FindObjectOfType<QuestHud>();
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }

  fc::Object* Find(const std::string& path) { return world.ActiveScene().Find(path); }

  // The drawn rectangle of each shown control among `parent`'s children.
  std::vector<Box> ControlsUnder(fc::Object* parent, const std::vector<std::string>& skip = {}) {
    std::map<fc::Object*, Box> boxes;
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList()) {
      if (item.worldSpace) continue;
      fc::Object* o = item.object;
      while (o && o->Parent() != parent) o = o->Parent();
      if (!o) continue;
      Box& b = boxes[o];
      b.name = o->Name();
      b.Add(item.bounds.min, item.bounds.max);
    }
    std::vector<Box> out;
    for (auto& [o, b] : boxes)
      if (std::find(skip.begin(), skip.end(), b.name) == skip.end()) out.push_back(b);
    return out;
  }

  void ExpectApartAndOnScreen(const std::vector<Box>& boxes, const std::string& where) {
    SCOPED_TRACE(where);
    for (size_t i = 0; i < boxes.size(); ++i) {
      const Box& a = boxes[i];
      EXPECT_TRUE(a.min.x >= -0.5f && a.min.y >= -0.5f && a.max.x <= screen.x + 0.5f && a.max.y <= screen.y + 0.5f)
          << a.name << " runs off the screen: (" << a.min.x << ", " << a.min.y << ") to (" << a.max.x << ", " << a.max.y
          << ")";
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(Overlap(a, boxes[j])) << a.name << " overlaps " << boxes[j].name;
    }
  }

  // The panel's parts apart from each other, inside the panel and on screen.
  void CheckPanel(const std::string& path) {
    fc::Object* panel = Find(path);
    ASSERT_NE(panel, nullptr) << path;
    panel->SetActive(true);
    // The parts a panel shows at most: three kinds of enemy, with their marks,
    // their row centred on them as a quest of three kinds centres it.
    if (fc::Object* avatars = panel->Find("Avatars"); avatars && avatars->ChildCount() >= 3) {
      for (int i = 0; i < 3; ++i) {
        avatars->Child(i)->SetActive(true);
        for (fc::Object* part : avatars->Child(i)->Children()) part->SetActive(true);
      }
      auto* row = avatars->GetComponent<fc::RectTransform>();
      auto* first = avatars->Child(0)->GetComponent<fc::RectTransform>();
      auto* last = avatars->Child(2)->GetComponent<fc::RectTransform>();
      ASSERT_TRUE(row && first && last);
      const float span = last->AnchoredPosition().x + last->SizeDelta().x - first->AnchoredPosition().x;
      row->SetAnchoredPosition({-span / 2.0f - first->AnchoredPosition().x, row->AnchoredPosition().y});
    }
    if (fc::Object* refusal = panel->Find("Refusal")) refusal->SetActive(true);
    world.RunFrame(0.0f);
    std::vector<Box> parts = ControlsUnder(panel);
    ExpectApartAndOnScreen(parts, path);
    Box whole;
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
      if (item.object == panel) whole.Add(item.bounds.min, item.bounds.max);
    for (const Box& b : parts)
      EXPECT_TRUE(b.min.x >= whole.min.x - 0.5f && b.max.x <= whole.max.x + 0.5f && b.min.y >= whole.min.y - 0.5f &&
                  b.max.y <= whole.max.y + 0.5f)
          << b.name << " hangs off " << path;
    panel->SetActive(false);
  }

  float HudScale() {
    for (fc::Canvas* c : world.System<fc::UiSystem>()->Canvases())
      if (c->renderMode != fc::CanvasRenderMode::WorldSpace) return c->ScaleFactor();
    return 1.0f;
  }

  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  fc::Vec2 screen;
  QuestHud* hud = nullptr;
};

TEST_P(HudLayout, TheHudInPlayKeepsItsControlsApart) {
  ASSERT_TRUE(world.ActiveScene().Find("HUD/Instruction/Start")->GetComponent<fc::Button>()->Click());
  // Everything the HUD can show at once: the meal and drink buttons too.
  hud->foodButton->SetActive(true);
  hud->waterButton->SetActive(true);
  world.RunFrame(0.02f);
  ASSERT_TRUE(hud->mainControls->ActiveSelf());
  ASSERT_TRUE(hud->winStreak->ActiveSelf());
  std::vector<Box> controls = ControlsUnder(hud->mainControls.Get());
  for (const Box& b : ControlsUnder(Find("HUD"), {"Controls", "Damage", "FadeComplete", "FadeFail"}))
    controls.push_back(b);
  Box radar{"radar"}, compass{"compass bar"};
  fc::HudNavigationLayout::RadarBox(screen, HudScale(), radar.min, radar.max);
  fc::HudNavigationLayout::CompassBox(screen, HudScale(), compass.min, compass.max);
  controls.push_back(radar);
  controls.push_back(compass);
  EXPECT_GE(controls.size(), 20u);
  ExpectApartAndOnScreen(controls, "in play");

  // A bonus quest's counter takes the tally's place.
  hud->bonusBg->SetActive(true);
  hud->avatarContainerForGame->SetActive(false);
  world.RunFrame(0.0f);
  std::vector<Box> bonus = ControlsUnder(Find("HUD"), {"Controls", "Damage", "FadeComplete", "FadeFail"});
  bonus.push_back(compass);
  bonus.push_back(radar);
  ExpectApartAndOnScreen(bonus, "bonus counter");
}

TEST_P(HudLayout, EveryPanelFitsAndKeepsItsPartsApart) {
  hud->instructionPanel->SetActive(false);
  for (const char* path :
       {"HUD/Instruction", "HUD/BonusInstruction", "HUD/Complete", "HUD/Fail", "HUD/Pause", "HUD/RateUs"})
    CheckPanel(path);
}

// The briefing, completion and failure panels show the quest's kinds in a
// row centred under the panel's middle and inside it, the failure panel's
// mirrored portraits too (they once hung off its left edge).
TEST_P(HudLayout, TheQuestsPortraitsStandCentredInsideTheirPanels) {
  Quest* quest = QuestController::In(world)->currentQuest.Get();
  ASSERT_NE(quest, nullptr);
  hud->instructionPanel->SetActive(false);
  struct Case {
    const char* panel;
    void (Quest::*show)();
  } cases[] = {
      {"HUD/Instruction", nullptr}, {"HUD/Complete", &Quest::EnemiesOnComplete}, {"HUD/Fail", &Quest::EnemiesOnFail}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel);
    fc::Object* panel = Find(c.panel);
    ASSERT_NE(panel, nullptr);
    panel->SetActive(true);
    if (c.show) (quest->*c.show)();
    world.RunFrame(0.0f);
    Box whole, row;
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
      if (item.object == panel) whole.Add(item.bounds.min, item.bounds.max);
    std::vector<Box> portraits = ControlsUnder(panel->Find("Avatars"));
    ASSERT_FALSE(portraits.empty());
    for (const Box& b : portraits) {
      row.Add(b.min, b.max);
      EXPECT_TRUE(b.min.x >= whole.min.x - 0.5f && b.max.x <= whole.max.x + 0.5f && b.min.y >= whole.min.y - 0.5f &&
                  b.max.y <= whole.max.y + 0.5f)
          << b.name << " hangs off the panel: (" << b.min.x << ", " << b.min.y << ") to (" << b.max.x << ", " << b.max.y
          << ")";
    }
    EXPECT_NEAR((row.min.x + row.max.x) / 2.0f, (whole.min.x + whole.max.x) / 2.0f, 1.0f) << "the row is not centred";
    panel->SetActive(false);
  }
}

// The briefings and end panels read as made with care: each is sized to what
// it shows, with no empty band. Its parts stand in rows (the parts whose
// heights overlap), and on every screen
//  - every part lies inside the panel, apart from the others;
//  - the space above the first row and below the last is a margin, neither
//    cramped nor a band (the panel is no taller than its rows and margins);
//  - no two rows stand further apart than an eighth of the panel's height;
//  - each portrait is a large picture, square.
// The briefing of one kind, of three, a boss quest's with its line under the
// title (the panel grows by it) and the bonus quest's; the completion and
// failure panels of three kinds, the failure panel with its refusal too.
TEST_P(HudLayout, TheQuestPanelsAreSizedToWhatTheyShowWithoutEmptyBands) {
  constexpr float kMinMargin = 24.0f, kMaxMargin = 64.0f;  // HUD units
  constexpr float kMaxGapShare = 1.0f / 8.0f;
  constexpr float kMinPortrait = 180.0f;  // HUD units
  enum class Show { Briefing, Complete, Fail, FailRefused };
  struct Case {
    const char* what;
    int quest;
    const char* panel;
    Show show;
    int portraits;
  } cases[] = {
      {"the briefing of one kind", 0, "HUD/Instruction", Show::Briefing, 1},
      {"the briefing of three kinds", 8, "HUD/Instruction", Show::Briefing, 3},
      {"a boss quest's briefing", 36, "HUD/Instruction", Show::Briefing, 3},
      {"the bonus quest's briefing", 3, "HUD/BonusInstruction", Show::Briefing, 0},
      {"the completion panel", 8, "HUD/Complete", Show::Complete, 3},
      {"the failure panel", 8, "HUD/Fail", Show::Fail, 3},
      {"the failure panel with its refusal", 8, "HUD/Fail", Show::FailRefused, 3},
  };
  int loaded = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.quest != loaded) {
      SavedState::SetQuestId(c.quest);
      ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
      world.RunFrame(0.02f);
      loaded = c.quest;
    }
    hud = world.FindObjectOfType<QuestHud>();
    QuestController* controller = QuestController::In(world);
    ASSERT_TRUE(hud && controller && controller->currentQuest);
    Quest* quest = controller->currentQuest.Get();
    fc::Object* panel = Find(c.panel);
    ASSERT_NE(panel, nullptr);
    if (c.show != Show::Briefing) {
      hud->instructionPanel->SetActive(false);
      panel->SetActive(true);
      if (c.show == Show::Complete) quest->EnemiesOnComplete();
      if (c.show != Show::Complete) quest->EnemiesOnFail();
      if (fc::Object* refusal = panel->Find("Refusal")) refusal->SetActive(c.show == Show::FailRefused);
    }
    ASSERT_TRUE(panel->ActiveInHierarchy());
    world.RunFrame(0.0f);
    const float unit = HudScale();
    Box whole;
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
      if (item.object == panel) whole.Add(item.bounds.min, item.bounds.max);
    ASSERT_FALSE(whole.Empty());
    const float height = whole.max.y - whole.min.y;

    std::vector<Box> parts = ControlsUnder(panel);
    ExpectApartAndOnScreen(parts, c.panel);
    std::sort(parts.begin(), parts.end(), [](const Box& a, const Box& b) { return a.min.y < b.min.y; });
    std::vector<Box> rows;  // top to bottom (window pixels run down)
    for (const Box& b : parts) {
      EXPECT_TRUE(b.min.x >= whole.min.x - 0.5f && b.max.x <= whole.max.x + 0.5f && b.min.y >= whole.min.y - 0.5f &&
                  b.max.y <= whole.max.y + 0.5f)
          << b.name << " hangs off the panel";
      if (rows.empty() || b.min.y >= rows.back().max.y - 1.0f) rows.push_back(b);
      else rows.back().Add(b.min, b.max), rows.back().name += " " + b.name;
    }
    ASSERT_GE(rows.size(), 3u) << "a title, what the panel shows, its buttons";
    const float top = (rows.front().min.y - whole.min.y) / unit, bottom = (whole.max.y - rows.back().max.y) / unit;
    EXPECT_TRUE(top >= kMinMargin && top <= kMaxMargin) << "the margin over " << rows.front().name << ": " << top;
    EXPECT_TRUE(bottom >= kMinMargin && bottom <= kMaxMargin)
        << "the margin under " << rows.back().name << ": " << bottom;
    for (size_t i = 1; i < rows.size(); ++i)
      EXPECT_LE(rows[i].min.y - rows[i - 1].max.y, kMaxGapShare * height)
          << "an empty band between " << rows[i - 1].name << " and " << rows[i].name;

    std::vector<Box> portraits;
    if (fc::Object* row = panel->Find("Avatars"))
      for (fc::Object* kind : row->Children()) {
        if (!kind->ActiveSelf()) continue;
        Box b{kind->Name()};
        for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
          if (item.object == kind) b.Add(item.bounds.min, item.bounds.max);
        portraits.push_back(b);
      }
    EXPECT_EQ(static_cast<int>(portraits.size()), c.portraits);
    for (const Box& b : portraits) {
      const fc::Vec2 side = (b.max - b.min) / unit;
      EXPECT_TRUE(side.x >= kMinPortrait && side.y >= kMinPortrait && std::abs(side.x - side.y) < 1.0f)
          << b.name << " is " << side.x << " by " << side.y << " HUD units";
    }
    panel->SetActive(false);
  }
}

// The medium rectangle the end and pause panels ask for, drawn by the ad
// overlay in its corner, covers none of their buttons and texts.
TEST_P(HudLayout, TheMediumRectangleCoversNoButtonOrTextOfTheEndAndPausePanels) {
  fc::ads::AdNetwork& net = world.System<fc::ads::MobileAds>()->Network();
  auto view =
      net.CreateBannerView("ca-app-pub-3940256099942544/6300978111", AdSize::MediumRectangle, AdPosition::BottomLeft);
  view->LoadAd({});
  view->Show();
  for (int i = 0; i < 40; ++i) world.RunFrame(0.02f);  // the load's latency
  fc::Object* slot = world.PersistentScene().Find("AdOverlay/Banner1");
  ASSERT_TRUE(slot && slot->ActiveInHierarchy());
  hud->instructionPanel->SetActive(false);
  for (const char* path : {"HUD/Complete", "HUD/Fail", "HUD/Pause"}) {
    fc::Object* panel = Find(path);
    ASSERT_NE(panel, nullptr) << path;
    panel->SetActive(true);
    if (fc::Object* avatars = panel->Find("Avatars"))
      for (int i = 0; i < 3 && i < avatars->ChildCount(); ++i) {
        avatars->Child(i)->SetActive(true);
        for (fc::Object* part : avatars->Child(i)->Children()) part->SetActive(true);
      }
    if (fc::Object* refusal = panel->Find("Refusal")) refusal->SetActive(true);
    world.RunFrame(0.0f);
    Box ad{"the medium rectangle"};
    std::map<fc::Object*, Box> parts;  // each button and each text outside a button
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList()) {
      bool underPanel = false, underAd = false;
      fc::Object* button = nullptr;
      for (fc::Object* p = item.object; p; p = p->Parent()) {
        if (!button && p->GetComponent<fc::Button>()) button = p;
        underPanel |= p == panel;
        underAd |= p == slot;
      }
      if (underAd) ad.Add(item.bounds.min, item.bounds.max);
      if (!underPanel || item.worldSpace) continue;
      fc::Object* part = button ? button : item.object->GetComponent<fc::Text>() ? item.object : nullptr;
      if (!part) continue;
      Box& b = parts[part];
      b.name = part->Name();
      b.Add(item.bounds.min, item.bounds.max);
    }
    ASSERT_FALSE(ad.Empty());
    EXPECT_GE(parts.size(), 3u) << path;
    for (const auto& [o, b] : parts) EXPECT_FALSE(Overlap(ad, b)) << path << ": the medium rectangle covers " << b.name;
    panel->SetActive(false);
  }
}

// The first quest's tutorial on the same screens: its window and each step's
// hint lie whole on the screen, clear of every control the HUD shows with
// them, and each step's ring sits round the control it teaches.
TEST_P(HudLayout, TheTutorialKeepsClearOfTheControlsAndRingsTheOneItTeaches) {
  SavedState::SetTutorialLevel(0);
  ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
  world.RunFrame(0.02f);
  hud = world.FindObjectOfType<QuestHud>();
  ASSERT_NE(hud, nullptr);
  auto* tutorial = Find("Tutorial")->GetComponent<TutorialLessons>();
  ASSERT_NE(tutorial, nullptr);
  // The meal and drink buttons may show at any moment: near water, say.
  hud->foodButton->SetActive(true);
  hud->waterButton->SetActive(true);
  auto shown = [&] {
    std::vector<Box> boxes = ControlsUnder(hud->mainControls.Get());
    for (const Box& b : ControlsUnder(Find("HUD"), {"Controls", "Damage", "FadeComplete", "FadeFail"}))
      boxes.push_back(b);
    Box radar{"radar"}, compass{"compass bar"};
    fc::HudNavigationLayout::RadarBox(screen, HudScale(), radar.min, radar.max);
    fc::HudNavigationLayout::CompassBox(screen, HudScale(), compass.min, compass.max);
    boxes.push_back(radar);
    boxes.push_back(compass);
    return boxes;
  };
  // The drawn rectangle of an object with everything under it.
  auto drawn = [&](fc::Object* o) {
    Box b{o->Name()};
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
      for (fc::Object* p = item.object; p; p = p->Parent())
        if (p == o) {
          b.Add(item.bounds.min, item.bounds.max);
          break;
        }
    return b;
  };
  auto checkWindow = [&](const std::string& where) {
    fc::Object* window = tutorial->tutorialGO.Get();
    ASSERT_TRUE(window->ActiveInHierarchy()) << where;
    std::vector<Box> boxes = shown();
    boxes.push_back(drawn(window));
    ExpectApartAndOnScreen(boxes, where + ": the window");
    const Box whole = drawn(window);
    std::vector<Box> parts = ControlsUnder(window);
    ExpectApartAndOnScreen(parts, where + ": the window's parts");
    for (const Box& b : parts)
      EXPECT_TRUE(b.min.x >= whole.min.x - 0.5f && b.max.x <= whole.max.x + 0.5f && b.min.y >= whole.min.y - 0.5f &&
                  b.max.y <= whole.max.y + 0.5f)
          << where << ": " << b.name << " hangs off the window";
  };

  world.RunFrame(0.5f);  // the window's slide is over
  checkWindow("the welcome");
  ASSERT_TRUE(Find("Tutorial/Window/Continue")->GetComponent<fc::Button>()->Click());
  int rings = 0;
  for (size_t i = 0; i < tutorial->tutorialStep.size(); ++i) {
    const TutorialLessons::Step& step = tutorial->tutorialStep[i];
    const std::string where = "step " + std::to_string(i);
    world.RunFrame(0.5f);  // the window's slide is over
    checkWindow(where);
    if (!step.tryIt) {
      tutorial->NextStep();  // the continue button's call
      continue;
    }
    ASSERT_TRUE(Find("Tutorial/Window/TryIt")->GetComponent<fc::Button>()->Click()) << where;
    world.RunFrame(0.0f);
    fc::Object* overlay = step.onboarding.Get();
    ASSERT_TRUE(overlay && overlay->ActiveInHierarchy()) << where;
    std::vector<Box> boxes = shown();
    boxes.push_back(drawn(overlay->Find("Hint")));
    ExpectApartAndOnScreen(boxes, where + ": the hint");
    if (fc::Object* control = step.interact.Get()) {
      // Measured at its own size, between two beats of its pulse.
      if (auto* pulse = control->GetComponent<fc::Animator>()) pulse->SetEnabled(false);
      control->SetLocalScale(fc::Vec3(1.0f));
      world.RunFrame(0.0f);
      const Box c = drawn(control);
      const Box ring = drawn(overlay->Find("Ring"));
      const fc::Vec2 off = (ring.min + ring.max - c.min - c.max) * 0.5f;
      EXPECT_LT(glm::length(off), 1.5f) << where << ": the ring is off " << control->Name() << "'s centre by (" << off.x
                                        << ", " << off.y << ")";
      EXPECT_TRUE(ring.min.x <= c.min.x && ring.min.y <= c.min.y && ring.max.x >= c.max.x && ring.max.y >= c.max.y)
          << where << ": the ring does not go round " << control->Name();
      ++rings;
    }
    tutorial->NextStep();  // the step's action, done
  }
  EXPECT_GE(rings, 3) << "the stick, Run and Bite";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudLayout,
                         ::testing::Values(fc::Vec2(800, 480), fc::Vec2(1280, 720), fc::Vec2(1920, 1080),
                                           fc::Vec2(2400, 1080), fc::Vec2(2048, 1536)),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
