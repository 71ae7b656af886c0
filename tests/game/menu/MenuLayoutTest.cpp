// Every screen of the menu laid out on the screens the game meets (a small
// phone, HD, full HD, a tall phone, a tablet): each screen's controls lie whole
// on the screen and no two shown together overlap. A control is a direct child
// of the screen with everything drawn under it as a picture (a button, a
// tile, an icon; a label's box is wider than its words, so labels only have
// to lie on the screen). A screen's background panel is the screen itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/DailyTask.h"
#include "game/menu/MenuPanels.h"
#include "game/menu/MenuScreen.h"
#include "game/menu/MenuSession.h"
#include "game/menu/ParkRoster.h"
#include "game/menu/RewardPanel.h"

using namespace fc::game;

namespace {

struct Box {
  std::string name;
  fc::Vec2 min{1e9f}, max{-1e9f};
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

class MenuLayout : public ::testing::TestWithParam<fc::Vec2> {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    ASSERT_EQ(world.LoadSceneNow("Menu"), "");
    screen = GetParam();
    world.System<fc::UiSystem>()->SetScreenSize(screen);
    if (auto* s = world.System<fc::Screen>()) s->SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    world.RunFrame(0.02f);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }

  fc::Object* Find(const std::string& path) { return world.ActiveScene().Find(path); }

  // Runs the frames an opening screen's motion takes to settle.
  void Settle() {
    for (int i = 0; i < 40; ++i) world.RunFrame(0.02f);
  }

  // The drawn rectangle of each shown control among `parent`'s children
  // (`parent` itself, drawn as the screen's background, is left out).
  std::vector<Box> ControlsUnder(fc::Object* parent, bool pictures = true) {
    std::map<fc::Object*, Box> boxes;
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList()) {
      if (item.worldSpace || (pictures && !item.image)) continue;
      fc::Object* o = item.object;
      while (o && o->Parent() != parent) o = o->Parent();
      if (!o) continue;
      Box& b = boxes[o];
      b.name = o->Name();
      b.Add(item.bounds.min, item.bounds.max);
    }
    std::vector<Box> out;
    for (auto& [o, b] : boxes) out.push_back(b);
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

  // The screen's own panel on screen, its controls apart, on screen and
  // inside it. `card` names the child drawn as the panel when the screen's
  // own object is not (a dimmed backdrop with a card on it).
  // `skip` names children meant to run under the others (the map's lines
  // between its markers).
  void CheckScreen(const std::string& path, const std::string& card = "", const std::vector<std::string>& skip = {}) {
    fc::Object* panel = Find(path);
    ASSERT_NE(panel, nullptr) << path;
    Box whole{path};
    bool drawn = false;
    std::vector<Box> parts;
    for (Box& b : ControlsUnder(panel)) {
      if (b.name == card) {
        whole = b;
        drawn = true;
      } else if (std::find(skip.begin(), skip.end(), b.name) == skip.end()) {
        parts.push_back(b);
      }
    }
    if (card.empty())
      for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
        if (item.object == panel) {
          whole.Add(item.bounds.min, item.bounds.max);
          drawn = true;
        }
    ASSERT_FALSE(parts.empty()) << path << " shows nothing";
    ExpectApartAndOnScreen(parts, path);
    for (const Box& b : ControlsUnder(panel, false))
      EXPECT_TRUE(b.min.x >= -0.5f && b.min.y >= -0.5f && b.max.x <= screen.x + 0.5f && b.max.y <= screen.y + 0.5f)
          << path << ": " << b.name << " runs off the screen";
    if (!drawn) return;  // a screen without a panel of its own: the screen is its edge
    ExpectApartAndOnScreen({whole}, path + " (its panel)");
    for (const Box& b : parts)
      EXPECT_TRUE(b.min.x >= whole.min.x - 0.5f && b.max.x <= whole.max.x + 0.5f && b.min.y >= whole.min.y - 0.5f &&
                  b.max.y <= whole.max.y + 0.5f)
          << b.name << " hangs off " << path;
  }

  void OpenScreen(const std::string& path) {
    fc::Object* o = Find(path);
    ASSERT_NE(o, nullptr) << path;
    ASSERT_NE(o->GetComponent<MenuScreen>(), nullptr) << path;
    o->GetComponent<MenuScreen>()->Open();
    Settle();
  }
  void CloseScreen(const std::string& path) {
    Find(path)->GetComponent<MenuScreen>()->Close();
    Settle();
  }

  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  fc::Vec2 screen;
};

TEST_P(MenuLayout, TheHubKeepsItsButtonsApart) {
  Settle();
  CheckScreen("Menu/Main");
}

TEST_P(MenuLayout, EveryScreenOfTheHubFitsAndKeepsItsPartsApart) {
  for (const char* path : {"Menu/Profile", "Menu/Map", "Menu/Settings", "Menu/Calendar"}) {
    OpenScreen(path);
    CheckScreen(path, "", {"Lines"});
    CloseScreen(path);
  }
}

TEST_P(MenuLayout, TheTaskBoardFits) {
  fc::game::MenuSession::Of(world).taskBoard->OpenTasks();
  Settle();
  CheckScreen("Menu/Tasks");
}

TEST_P(MenuLayout, TheParkAndItsAlbumFit) {
  fc::game::MenuSession::Of(world).taskBoard->OpenPark();
  Settle();
  CheckScreen("Park");
  CheckScreen("Park/Side");
  CheckScreen("Park/Roster");
  OpenScreen("Menu/Album");
  CheckScreen("Menu/Album");
}

TEST_P(MenuLayout, TheRewardCardFits) {
  fc::game::MenuSession::Of(world).rewardPanel->ShowConfirmReward(200, nullptr);
  Settle();
  CheckScreen("Overlay/Reward", "Card");
}

// The album card's lines each fit on one line of their label: a wrapped second
// line would run into the row below. The game's bold font advances about half
// its size a character (0.51 measured over the card's texts); 0.53 leaves
// room for the widest letters.
TEST_P(MenuLayout, EveryAlbumLineFitsItsRow) {
  fc::game::MenuSession::Of(world).taskBoard->OpenPark();
  Settle();
  for (int i = 0; i < static_cast<int>(fc::game::MenuSession::Of(world).roster->playerBtn.size()); ++i) {
    fc::game::MenuSession::Of(world).roster->ShowPlayer(i);
    fc::game::MenuSession::Of(world).roster->ShowAlbum();
    for (const char* row : {"Period", "When", "Where", "Length", "Height", "Weight", "Diet", "Posture"}) {
      fc::Object* o = Find(std::string("Menu/Album/") + row);
      ASSERT_NE(o, nullptr) << row;
      const auto* text = o->GetComponent<fc::Text>();
      const float width = o->GetComponent<fc::RectTransform>()->CanvasRect().Size().x;
      EXPECT_LE(0.53f * text->fontSize * static_cast<float>(text->ShownText().size()), width)
          << "dinosaur " << i << ", " << row << ": \"" << text->ShownText() << "\" wraps";
    }
  }
}

// Every task of every slot fits its row: a wrapped second line would run into
// the progress under it (the same measure as the album's lines).
TEST_P(MenuLayout, EveryTaskTextFitsItsRow) {
  fc::game::MenuSession::Of(world).taskBoard->OpenTasks();
  Settle();
  for (int i = 0; i < 3; ++i) {
    const std::string slot = "Menu/Tasks/Slot" + std::to_string(i);
    fc::Object* o = Find(slot + "/Text");
    ASSERT_NE(o, nullptr) << slot;
    const auto* text = o->GetComponent<fc::Text>();
    const float width = o->GetComponent<fc::RectTransform>()->CanvasRect().Size().x;
    for (const DailyTask::Tasks& t : Find(slot)->GetComponent<DailyTask>()->tasks) {
      const std::string shown = DailyTask::TaskText(t);
      EXPECT_LE(0.53f * text->fontSize * static_cast<float>(shown.size()), width)
          << slot << ": \"" << shown << "\" wraps";
    }
  }
}

// A screen that opens over another hides it: nothing of the hub shows through
// the board or the hub's screens, nor the board through the reward card.
TEST_P(MenuLayout, ScreensThatCoverAnotherAreOpaque) {
  auto expectOpaque = [&](const std::string& path) {
    fc::Object* panel = Find(path);
    ASSERT_NE(panel, nullptr) << path;
    bool drawn = false;
    for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
      if (item.object == panel && item.image) {
        drawn = true;
        const fc::Sprite* sprite = item.image->GetSprite();
        const float alpha = item.alpha * item.image->color.a * (sprite ? sprite->color.a : 1.0f);
        EXPECT_GE(alpha, 0.999f) << path << " lets the screen under it show through";
      }
    EXPECT_TRUE(drawn) << path << " is not drawn";
  };
  fc::game::MenuSession::Of(world).taskBoard->OpenTasks();
  Settle();
  expectOpaque("Menu/Tasks");
  fc::game::MenuSession::Of(world).rewardPanel->ShowConfirmReward(200, nullptr);
  Settle();
  expectOpaque("Overlay/Reward/Card");
  fc::game::MenuSession::Of(world).rewardPanel->ConfirmReward();
  fc::game::MenuSession::Of(world).taskBoard->CloseTasks();
  Settle();
  for (const char* path : {"Menu/Profile", "Menu/Map", "Menu/Settings", "Menu/Calendar"}) {
    OpenScreen(path);
    expectOpaque(path);
    CloseScreen(path);
  }
}

// A refused purchase says why in a notice over the park's lower controls: what
// it covers does not show through its words.
TEST_P(MenuLayout, TheNoticeHidesWhatItCovers) {
  fc::game::MenuSession::Of(world).taskBoard->OpenPark();
  Settle();
  fc::game::MenuSession::Of(world).roster->ShowPlayer(1);
  fc::game::MenuSession::Of(world).roster->BuyWithCoins();  // a fresh save has no coins
  world.RunFrame(0.02f);
  fc::Object* notice = Find("Overlay/Notice");
  ASSERT_TRUE(notice && notice->ActiveInHierarchy());
  for (const fc::UiDrawItem& item : world.System<fc::UiSystem>()->DrawList())
    if (item.object == notice) {
      ASSERT_NE(item.image, nullptr);
      const fc::Sprite* sprite = item.image->GetSprite();
      const float alpha = item.alpha * item.image->color.a * (sprite ? sprite->color.a : 1.0f);
      EXPECT_GE(alpha, 0.9f) << "the notice's background lets the controls under it show through";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuLayout,
                         ::testing::Values(fc::Vec2(800, 480), fc::Vec2(1280, 720), fc::Vec2(1920, 1080),
                                           fc::Vec2(2400, 1080), fc::Vec2(1170, 540), fc::Vec2(2048, 1536),
                                           fc::Vec2(1024, 768)),
                         [](const auto& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
