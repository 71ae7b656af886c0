#include "game/ads/FirebaseAnalyticsHandler.h"

#include <string>

#include "engine/core/Declare.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"

fc::Ref<FirebaseAnalyticsHandler> FirebaseAnalyticsHandler::ins;

void FirebaseAnalyticsHandler::Declare(fc::TypeBuilder&) {}
FC_COMPONENT(FirebaseAnalyticsHandler)

void FirebaseAnalyticsHandler::Created() {
  if (fc::ClaimSingleInstance(ins, this) && !GetObject().Parent())
    GetWorld().KeepAcrossScenes(&GetObject());
}

void FirebaseAnalyticsHandler::LevelStartEvent(int levelID) {
  fc::Log::Info("analytics: LevelStartEvent(" + std::to_string(levelID) + ")");
}
void FirebaseAnalyticsHandler::LevelUpEvent(int levelID) {
  fc::Log::Info("analytics: LevelUpEvent(" + std::to_string(levelID) + ")");
}
void FirebaseAnalyticsHandler::LevelFailEvent(int levelID) {
  fc::Log::Info("analytics: LevelFailEvent(" + std::to_string(levelID) + ")");
}
