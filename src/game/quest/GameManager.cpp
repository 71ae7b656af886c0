#include "game/quest/GameManager.h"

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsManager_new.h"
#include "game/ads/FirebaseAnalyticsHandler.h"
#include "game/core/GlobalData.h"
#include "game/core/QuestRules.h"
#include "game/core/Wallet.h"
#include "game/player/SmoothFollow.h"
#include "game/quest/Quest.h"
#include "game/quest/UIManager.h"

fc::Ref<GameManager> GameManager::instace;

void GameManager::Declare(fc::TypeBuilder& t) {
  t.Field("players", &GameManager::players)
      .Field("meat", &GameManager::meat)
      .Field("isTestLevel", &GameManager::isTestLevel)
      .Field("testId", &GameManager::testId)
      .Field("isTestPlayer", &GameManager::isTestPlayer)
      .Field("testPlayer", &GameManager::testPlayer)
      .Method("Init", &GameManager::Init)
      .Method("LoadQuest", &GameManager::LoadQuest)
      .Method("EnableEnemies", &GameManager::EnableEnemies)
      .Method("QuestComplete", &GameManager::QuestComplete)
      .Method("QuestFail", &GameManager::QuestFail)
      .Method("QuestPause", &GameManager::QuestPause)
      .Method("QuestResume", &GameManager::QuestResume)
      .Method("Home", &GameManager::Home)
      .Method("Next", &GameManager::Next)
      .Method("Eat", &GameManager::Eat);
}
FC_COMPONENT(GameManager)

void GameManager::Created() {
  fc::ClaimSingleInstance(instace, this);
  Init();
}

void GameManager::GetQuestId() { questId = isTestLevel ? testId : GlobalData::QuestId(); }

void GameManager::Init() {
  GetQuestId();
  std::string error;
  rulesObject_ = fc::game::QuestRules::Load(GetWorld(), error);
  rules_ = rulesObject_ ? rulesObject_->GetComponent<fc::game::QuestRules>() : nullptr;
  if (!rules_) {
    setupError_ = error;
    fc::Log::Error(setupError_);
    return;
  }
  LoadQuest();
  if (currentQuest) LoadPlayer();
  if (FirebaseAnalyticsHandler::ins) FirebaseAnalyticsHandler::ins->LevelStartEvent(GlobalData::QuestId());
}

void GameManager::LoadQuest() {
  // A quest's landscape is 128 m across, its trunks and boulders from half a
  // metre wide: 0.4 m cells still see them, and the navigation mesh builds in
  // about two thirds of the time 0.3 m cells take, at every quest load.
  if (auto* navigation = GetWorld().System<fc::NavigationSystem>()) {
    fc::NavMeshSettings settings = navigation->BuildSettings();
    settings.cellSize = kQuestNavCellSize;
    navigation->SetBuildSettings(settings);
  }
  const std::string path = "Quests/Quest" + std::to_string(questId);
  fc::World& world = GetWorld();
  const fc::Template* tmpl = world.LoadTemplate(path);
  fc::Object* made = tmpl ? world.Instantiate(*tmpl, fc::Vec3(0.0f), fc::IdentityQuat()) : nullptr;
  if (!made) {
    setupError_ = "cannot load quest " + std::to_string(questId) + " (template \"" + path +
                  "\"): " + (tmpl ? world.LastError() : world.GetContent().LastError());
    fc::Log::Error(setupError_);
    return;
  }
  if (!currentQuest) {
    setupError_ = "template \"" + path + "\" has no Quest at its root";
    fc::Log::Error(setupError_);
  }
}

void GameManager::LoadPlayer() {
  const int n = isTestPlayer ? testPlayer : GlobalData::PlayerID();
  if (n < 0 || n >= static_cast<int>(players.size()) || !players[n].IsSet()) {
    setupError_ = "no dinosaur template for dinosaur " + std::to_string(n) + " (the scene lists " +
                  std::to_string(players.size()) + ")";
    fc::Log::Error(setupError_);
    return;
  }
  fc::Object* start = currentQuest->playerPosition.Get();
  const fc::Vec3 position = start ? start->Position() : fc::Vec3(0.0f);
  const fc::Quat rotation = start ? start->Rotation() : fc::IdentityQuat();
  fc::Object* dino = GetWorld().Instantiate(players[n], position, rotation);
  if (!dino) {
    setupError_ = "cannot place dinosaur " + std::to_string(n) + " (template \"" + players[n].path +
                  "\"): " + GetWorld().LastError();
    fc::Log::Error(setupError_);
    return;
  }
  currentPlayer = dino;
  SmoothFollow::instance->target = dino;
}

void GameManager::Start() {
  if (AdsManager_new::ins) AdsManager_new::ins->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
}

void GameManager::EnableEnemies() {
  if (currentQuest) currentQuest->ActivateEnemeies();
  UIManager::instance->EnableControls(true);
  if (AdsManager_new::ins) AdsManager_new::ins->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
}

void GameManager::QuestComplete() {
  if (QuestEnded() || !rules_) return;  // a quest pays out and advances once
  // The advance, the streaks and the payout are saved together or not at all.
  fc::SaveScope save("won quest");
  outcome_ = Outcome::Won;
  if (AdsManager_new::ins) AdsManager_new::ins->HideSimpleOrMedRecBanner(AdSize::Banner);
  if (FirebaseAnalyticsHandler::ins) FirebaseAnalyticsHandler::ins->LevelUpEvent(GlobalData::QuestId());
  GlobalData::SetQuestId(rules_->NextQuest(GlobalData::QuestId()));
  GlobalData::AddQuestId_Global(1);
  fc::game::Wallet::CountWin();
  const fc::game::PayoutRule& pay = rules_->payout;
  silverCoins += pay.winSilver;
  xp += pay.winXp;
  fc::Random& random = GetWorld().GetRandom();
  const int gold = gameCoins + random.Range(pay.gold.from, pay.gold.below);
  const int silver = silverCoins + random.Range(pay.silver.from, pay.silver.below);
  paidGold_ = gold;
  paidSilver_ = silver;
  paidXp_ = xp;
  fc::game::Wallet::PayQuest(gold, xp);
  UIManager::instance->SetTextsOnQuestComplete(gold, silver, xp);
  UIManager::instance->PreQuestComplete();
}

void GameManager::QuestFail() {
  if (QuestEnded()) return;  // a hit after death, or a second starvation, changes nothing
  fc::SaveScope save("lost quest");
  outcome_ = Outcome::Lost;
  if (AdsManager_new::ins) AdsManager_new::ins->HideSimpleOrMedRecBanner(AdSize::Banner);
  if (FirebaseAnalyticsHandler::ins) FirebaseAnalyticsHandler::ins->LevelFailEvent(GlobalData::QuestId());
  fc::game::Wallet::EndStreak();
  UIManager::instance->PreQuestFail();
}

void GameManager::QuestPause() {
  if (AdsManager_new::ins) {
    AdsManager_new::ins->ShowInterstitial();
    AdsManager_new::ins->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  }
  GetWorld().time.timeScale = 0.0f;
  UIManager::instance->OnQuestPause();
}

void GameManager::QuestResume() {
  if (AdsManager_new::ins) AdsManager_new::ins->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  GetWorld().time.timeScale = 1.0f;
  UIManager::instance->OnQuestResume();
}

// Leaving an ended quest's panel is the quest's break for an interstitial:
// the player has read the result. It opens over the next scene, which stands
// still under it until it closes.
void GameManager::ShowEndOfQuestInterstitial() {
  if (QuestEnded() && AdsManager_new::ins) AdsManager_new::ins->ShowInterstitial();
}

void GameManager::Home() {
  if (AdsManager_new::ins) AdsManager_new::ins->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  ShowEndOfQuestInterstitial();
  // The menu sets the time scale back to 1 itself.
  GetWorld().LoadScene(1);
}

void GameManager::Next() {
  if (AdsManager_new::ins) AdsManager_new::ins->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  ShowEndOfQuestInterstitial();
  GetWorld().time.timeScale = 1.0f;
  GetWorld().LoadScene(GetWorld().ActiveScene().Name());
}
