/*
 * Turns a saved or test quest number into a running quest: creation registers with the world's
 * session, begins it, instantiates the quest template and then places the dinosaur at that quest's
 * start. From then on the session holds the state, and the methods here translate scene events
 * into session calls, HUD changes, time scale, ads and analytics. Setup stops at a failed step
 * that later ones depend on, leaving the reason in setupError_. The ads and analytics services are
 * optional, so their pointers are tested before use.
 */
#include "game/quest/QuestController.h"
#include "game/core/GameServices.h"

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/store/SettingsStore.h"
#include "game/ads/AdsManager.h"
#include "game/ads/AnalyticsLog.h"
#include "game/core/QuestRules.h"
#include "game/core/SavedState.h"
#include "game/player/GameplayCamera.h"
#include "game/quest/Quest.h"
#include "game/quest/QuestHud.h"

namespace fc::game {

void QuestController::Declare(fc::TypeBuilder& t) {
  t.Field("players", &QuestController::players)
      .Field("isTestLevel", &QuestController::isTestLevel)
      .Field("testId", &QuestController::testId)
      .Field("isTestPlayer", &QuestController::isTestPlayer)
      .Field("testPlayer", &QuestController::testPlayer)
      .Method("Init", &QuestController::Init)
      .Method("LoadQuest", &QuestController::LoadQuest)
      .Method("EnableEnemies", &QuestController::EnableEnemies)
      .Method("QuestComplete", &QuestController::QuestComplete)
      .Method("QuestFail", &QuestController::QuestFail)
      .Method("QuestPause", &QuestController::QuestPause)
      .Method("QuestResume", &QuestController::QuestResume)
      .Method("Home", &QuestController::Home)
      .Method("Next", &QuestController::Next)
      .Method("Eat", &QuestController::Eat);
}
FC_COMPONENT(QuestController)

QuestController* QuestController::In(fc::World& world) {
  // The cast gives nullptr both when the session has no controller and when its controller is of
  // another type.
  return dynamic_cast<QuestController*>(fc::game::QuestSession::Of(world).Controller());
}

fc::game::QuestSession& QuestController::Session() const { return fc::game::QuestSession::Of(GetWorld()); }

void QuestController::Created() {
  fc::game::QuestSession& session = Session();
  // Registration comes before Init, since the quest created during Init reports its kind and
  // roster to this same session.
  session.SetController(*this);
  session.Watch(*this);
  hud_ = GetWorld().FindObjectOfType<QuestHud>();
  Init();
}

void QuestController::GetQuestId() { questId = isTestLevel ? testId : SavedState::QuestId(); }

void QuestController::Init() {
  GetQuestId();
  std::string error;
  // On failure nothing is instantiated: currentQuest and currentPlayer stay unset, and no level
  // start is sent.
  if (!Session().Begin(error)) {
    setupError_ = error;
    fc::Log::Error(setupError_);
    return;
  }
  LoadQuest();
  // LoadPlayer dereferences currentQuest without a test of its own, so this check must stay.
  if (currentQuest) LoadPlayer();
  if (GameServices::Of(GetWorld()).analytics)
    GameServices::Of(GetWorld()).analytics->LevelStartEvent(SavedState::QuestId());
}

void QuestController::LoadQuest() {
  // A quest's landscape is 128 m across, its trunks and boulders from half a
  // metre wide: 0.4 m cells still see them, and the navigation mesh builds in
  // about two thirds of the time 0.3 m cells take, at every quest load.
  if (auto* navigation = GetWorld().System<fc::NavigationSystem>()) {
    // Starts from the current settings so that only the cell size changes. At 0.4 m, a 128 m side
    // takes 320 cells.
    fc::NavMeshSettings settings = navigation->BuildSettings();
    settings.cellSize = kQuestNavCellSize;
    navigation->SetBuildSettings(settings);
  }
  // Quest number 7 gives "Quests/Quest7".
  const std::string path = "Quests/Quest" + std::to_string(questId);
  fc::World& world = GetWorld();
  const fc::Template* tmpl = world.LoadTemplate(path);
  // Placed at the origin without rotation, so the template's own coordinates serve as world
  // coordinates.
  fc::Object* made = tmpl ? world.Instantiate(*tmpl, fc::Vec3(0.0f), fc::IdentityQuat()) : nullptr;
  if (made) currentQuest = made->GetComponent<Quest>();
  if (!made) {
    // The reason comes from the stage that failed: the content's error when the template did not
    // load, the world's when it loaded but could not be instantiated.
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

void QuestController::LoadPlayer() {
  const int n = isTestPlayer ? testPlayer : SavedState::SelectedDino();
  // The range tests must come before the index. With three templates listed, numbers 0 to 2 pass,
  // and an unset slot is still refused.
  if (n < 0 || n >= static_cast<int>(players.size()) || !players[n].IsSet()) {
    setupError_ = "no dinosaur template for dinosaur " + std::to_string(n) + " (the scene lists " +
                  std::to_string(players.size()) + ")";
    fc::Log::Error(setupError_);
    return;
  }
  // A quest with no start point puts the dinosaur at the origin, unrotated.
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
  // Published only after placement succeeds, so the session and the camera are never handed a null
  // dinosaur from here.
  currentPlayer = dino;
  Session().SetPlayer(dino);
  if (auto* follow = GetWorld().FindObjectOfType<GameplayCamera>()) follow->target = dino;
}

void QuestController::Start() {
  if (GameServices::Of(GetWorld()).ads)
    GameServices::Of(GetWorld()).ads->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
}

void QuestController::EnableEnemies() {
  // Enemies become active here and not at load; the end of the lessons arrives here too, through
  // LessonsEnded.
  if (currentQuest) currentQuest->ActivateEnemies();
  if (hud_) hud_->EnableControls(true);
  if (GameServices::Of(GetWorld()).ads)
    GameServices::Of(GetWorld()).ads->ShowSimpleOrMedRecBanner(AdSize::Banner, AdPosition::TopRight);
}

void QuestController::QuestComplete() { Session().Win(); }

void QuestController::QuestFail() { Session().Lose(); }

// Reports the quest number handed in by the session instead of reading the saved one, which
// settling a win can advance.
void QuestController::QuestEnding(bool won, int quest) {
  if (GameServices::Of(GetWorld()).ads) GameServices::Of(GetWorld()).ads->HideSimpleOrMedRecBanner(AdSize::Banner);
  if (GameServices::Of(GetWorld()).analytics) {
    if (won) GameServices::Of(GetWorld()).analytics->LevelUpEvent(quest);
    else GameServices::Of(GetWorld()).analytics->LevelFailEvent(quest);
  }
}

void QuestController::QuestPause() {
  if (GameServices::Of(GetWorld()).ads) {
    GameServices::Of(GetWorld()).ads->ShowInterstitial();
    GameServices::Of(GetWorld()).ads->ShowSimpleOrMedRecBanner(AdSize::MediumRectangle, AdPosition::BottomLeft);
  }
  // Scaled game time stands still from here until QuestResume or Next sets the scale back to 1, or
  // the menu does after Home.
  GetWorld().time.timeScale = 0.0f;
  if (hud_) hud_->OnQuestPause();
}

void QuestController::QuestResume() {
  if (GameServices::Of(GetWorld()).ads)
    GameServices::Of(GetWorld()).ads->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  GetWorld().time.timeScale = 1.0f;
  if (hud_) hud_->OnQuestResume();
}

// Leaving an ended quest's panel is the quest's break for an interstitial:
// the player has read the result. It opens over the next scene, which stands
// still under it until it closes.
void QuestController::ShowEndOfQuestInterstitial() {
  // Leaving from the pause panel in mid-quest shows nothing here, as QuestPause has already asked
  // for an interstitial.
  if (QuestEnded() && GameServices::Of(GetWorld()).ads) GameServices::Of(GetWorld()).ads->ShowInterstitial();
}

void QuestController::Home() {
  if (GameServices::Of(GetWorld()).ads)
    GameServices::Of(GetWorld()).ads->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  ShowEndOfQuestInterstitial();
  // The menu sets the time scale back to 1 itself.
  GetWorld().LoadScene(1);
}

void QuestController::Next() {
  if (GameServices::Of(GetWorld()).ads)
    GameServices::Of(GetWorld()).ads->HideSimpleOrMedRecBanner(AdSize::MediumRectangle);
  ShowEndOfQuestInterstitial();
  // The scale is world state, so it is restored before the reload to keep the next quest from
  // starting frozen.
  GetWorld().time.timeScale = 1.0f;
  // Reloads the same scene; its new controller reads the quest number again, so the saved number
  // decides which quest follows.
  GetWorld().LoadScene(GetWorld().ActiveScene().Name());
}

}  // namespace fc::game
