#pragma once
// LoadingScreen: the loading screen that stands between scenes. Each time it becomes
// active it shows the game's version and a random tip and asks for the
// medium-rectangle banner; then, every frame after all updates, it fills its
// bar by fillSpeed x (the physics step / 100), so the bar gains the same share
// each frame. From half way it shows the next tip, from 80 % the one after;
// at 90 % it hides the banners and loads SceneToLoad.
//
// The ad manager is optional: without it the banner calls are skipped.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Image;
class Text;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class LoadingScreen : public fc::Component {
 public:
  fc::Ref<fc::Image> loadingSlider;  // the bar: its fill amount is the progress
  fc::Ref<fc::Text> versionTxt, instructText;
  std::string SceneToLoad;
  float fillSpeed = 1.0f;
  std::vector<std::string> instructions;  // the tips; three at least
  // Tips about fire, shown only while the selected dinosaur (the saved
  // PlayerID) is one of `fireBreathers`, the roster indices that breathe fire.
  std::vector<std::string> fireTips;
  std::vector<int> fireBreathers;

  // The tips this screen draws from: every plain tip, and the fire tips for a
  // dinosaur that breathes fire.
  const std::vector<std::string>& TipsShown() const { return shown_; }

  // The tip label's text for a tip: " <#FFA313>Tip: <#FFFFFF>" and the tip.
  static std::string TipText(const std::string& tip);
  int FirstTip() const { return insNumber_; }
  bool Filling() const { return filling_; }
  bool SceneLoading() const { return isSceneLoading_; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Enabled() override;
  void LateUpdate() override;

 private:
  std::vector<std::string> shown_;
  void ShowTip(int index);

  bool filling_ = true;
  bool isSceneLoading_ = false;
  int insNumber_ = 0;
};

}  // namespace fc::game
