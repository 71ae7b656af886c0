#include "game/menu/ProfileManager.h"

#include <algorithm>

#include "engine/core/Declare.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalData.h"
#include "game/menu/Labels.h"
#include "game/menu/Menu_UI_Manager.h"

namespace {
constexpr int kQuestsPerLevel = 5;
}  // namespace

void ProfileManager::Declare(fc::TypeBuilder& t) {
  t.Field("progressBar", &ProfileManager::progressBar)
      .Field("playerLevelTxt", &ProfileManager::playerLevelTxt)
      .Field("profileImg", &ProfileManager::profileImg)
      .Field("avatarsSprites", &ProfileManager::avatarsSprites)
      .Field("highlighter", &ProfileManager::highlighter)
      .Field("nameTxt", &ProfileManager::nameTxt)
      .Field("inputFeild", &ProfileManager::inputFeild)
      .Field("progressTxt", &ProfileManager::progressTxt)
      .Field("winsTxt", &ProfileManager::winsTxt)
      .Field("winStreakTxt", &ProfileManager::winStreakTxt)
      .Field("killsTxt", &ProfileManager::killsTxt)
      .Field("upgradesTxt", &ProfileManager::upgradesTxt)
      .Method("SetAvatar", &ProfileManager::SetAvatar)
      .Method("ApplyName", &ProfileManager::ApplyName)
      .Method("ExplainEmptyName", &ProfileManager::ExplainEmptyName)
      .Method("ShowProgress", &ProfileManager::ShowProgress);
}
FC_COMPONENT(ProfileManager)

int ProfileManager::ProfileID() { return GlobalData::ProfileID(); }
void ProfileManager::SetProfileID(int v) { GlobalData::SetProfileID(v); }
std::string ProfileManager::ProfileName() { return GlobalData::ProfileName(); }
void ProfileManager::SetProfileName(const std::string& v) { GlobalData::SetProfileName(v); }

int ProfileManager::Level(int questId) { return questId / kQuestsPerLevel; }

// Within a level the bar climbs a fifth per quest won: 0, 0.2, ... 0.8, and
// the next win starts the next level at 0.
float ProfileManager::BarFill(int questId) { return static_cast<float>(questId % kQuestsPerLevel) / kQuestsPerLevel; }

std::string ProfileManager::ProgressText(int questId) {
  return std::to_string(questId % kQuestsPerLevel * (100 / kQuestsPerLevel)) + "/100";
}

void ProfileManager::Start() {
  ApplyName();
  // An avatar number the buttons cannot have given (an edited or older save)
  // reads as avatar 0.
  const int saved = ProfileID();
  SetAvatar(saved >= 0 && saved < static_cast<int>(avatarsSprites.size()) ? saved : 0);
  ShowProgress();
}

void ProfileManager::ShowProgress() {
  SetLevelProgress();
  SetStats();
}

std::string ProfileManager::TrimmedName(const std::string& typed) {
  const char* blanks = " \t\n\r\f\v";
  const size_t first = typed.find_first_not_of(blanks);
  if (first == std::string::npos) return "";
  return typed.substr(first, typed.find_last_not_of(blanks) - first + 1);
}

void ProfileManager::ApplyName() {
  if (inputFeild) {
    const std::string name = TrimmedName(inputFeild->GetText());
    if (!name.empty()) SetProfileName(name);
  }
  const std::string shown = ProfileName();
  for (const auto& label : nameTxt) {
    if (!label) continue;
    label->richText = false;
    label->SetText(shown);
  }
}

void ProfileManager::ExplainEmptyName() {
  if (!inputFeild || !TrimmedName(inputFeild->GetText()).empty()) return;
  if (Menu_UI_Manager* hub = Menu_UI_Manager::ins.Get()) hub->ShowNotice("Type a new name in the field first");
}

void ProfileManager::SetAvatar(int avatarID) {
  if (avatarID < 0 || avatarID >= static_cast<int>(avatarsSprites.size()) || !avatarsSprites[avatarID]) return;
  fc::Button& b = *avatarsSprites[avatarID];
  auto* own = b.GetObject().GetComponent<fc::Image>();
  for (const auto& image : profileImg) {
    if (!image) continue;
    image->SetSprite(own ? own->GetSprite() : nullptr);
    if (highlighter) {
      highlighter->GetObject().SetParent(&b.GetObject(), false);
      highlighter->GetObject().SetLocalScale(fc::Vec3(1.0f));
    }
    image->SetNativeSize();
  }
  if (highlighter) highlighter->SetAnchoredPosition(fc::Vec2(0.0f, 0.0f));
  SetProfileID(avatarID);
}

// The profile counts every quest ever won: the saved quest number goes back to
// 15 after the last quest, and a player's level and wins never drop with it.
// The quest number stands in where the all-time count lags behind it (an
// older save).
static int QuestsWon() { return std::max(GlobalData::QuestId(), GlobalData::QuestId_Global()); }

void ProfileManager::SetLevelProgress() {
  const int q = QuestsWon();
  const std::string level = std::to_string(Level(q));
  for (size_t i = 0; i < playerLevelTxt.size(); ++i) {
    menu::SetText(playerLevelTxt[i], level);
    if (i < progressBar.size() && progressBar[i]) progressBar[i]->SetFillAmount(BarFill(q));
  }
  menu::SetText(progressTxt, ProgressText(q));
}

void ProfileManager::SetStats() {
  menu::SetText(winsTxt, std::to_string(QuestsWon()));
  menu::SetText(winStreakTxt, std::to_string(GlobalData::WinStreak_Global()));
  menu::SetText(killsTxt, std::to_string(GlobalData::KillCount_Global()));
  menu::SetText(upgradesTxt, std::to_string(GlobalData::TotalUpgrades()));
}
