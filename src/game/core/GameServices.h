#pragma once
// GameServices: the services every scene's components may call on, one set
// per world (a world system; components reach it through their world,
// GameServices::Of). The ad manager and the analytics log start with the
// first scene and are kept across scenes; the sound player and the store
// selector are the scene's own. Each claims its place as it is created, by
// the one rule of single instances (engine/core/SingleInstance.h): the place
// is taken when it is empty or holds a component that is gone, and a second
// live one does not replace the first. A place reads as empty until its
// service exists, so a caller checks it.
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace fc {
class World;
}  // namespace fc

namespace fc::game {

class AdsManager;
class AnalyticsLog;
class SoundPlayer;
class StoreSelector;

class GameServices final : public fc::WorldSystem {
 public:
  static GameServices& Of(fc::World& world);

  fc::Ref<AdsManager> ads;
  fc::Ref<AnalyticsLog> analytics;
  fc::Ref<SoundPlayer> sound;
  fc::Ref<StoreSelector> store;
};

}  // namespace fc::game
