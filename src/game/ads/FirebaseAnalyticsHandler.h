#pragma once
// The analytics hooks quest play calls. Placeholder until the ads issue: every
// hook does nothing but note itself in the log.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class TypeBuilder;
}

class FirebaseAnalyticsHandler : public fc::Component {
 public:
  static fc::Ref<FirebaseAnalyticsHandler> ins;

  void LevelStartEvent(int levelID);
  void LevelUpEvent(int levelID);
  void LevelFailEvent(int levelID);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
};
