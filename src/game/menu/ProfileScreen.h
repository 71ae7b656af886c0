#pragma once
// ProfileScreen: the profile screen. It shows the player's chosen avatar and
// name (editable through an input field), a level with a progress bar derived
// from the saved quest number alone (a level per five quests), and the
// statistics: wins, win streak, kills and upgrades bought.
//
// Level and statistics are shown as the save holds them each time the profile
// opens (ShowProgress, bound to the screen's opening), so an upgrade bought
// in the same menu visit counts at once. The avatar and the name are saved the moment they change, and
// every avatar image and name label follows at once.
//
// The name is shown exactly as typed, without the blanks round it: its labels
// never read it as rich text, and the input field holds its length. A name of
// only blanks is refused as an empty field is.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace fc {
class Button;
class Image;
class InputField;
class RectTransform;
class Text;
class TypeBuilder;
}  // namespace fc

namespace fc::game {

class ProfileScreen : public fc::Component {
 public:
  std::vector<fc::Ref<fc::Image>> progressBar;
  std::vector<fc::Ref<fc::Text>> playerLevelTxt;
  std::vector<fc::Ref<fc::Image>> profileImg;
  std::vector<fc::Ref<fc::Button>> avatarsSprites;
  fc::Ref<fc::RectTransform> highlighter;
  std::vector<fc::Ref<fc::Text>> nameTxt;
  fc::Ref<fc::InputField> nameField;
  fc::Ref<fc::Text> progressTxt;
  fc::Ref<fc::Text> winsTxt, winStreakTxt, killsTxt, upgradesTxt;

  // "ProfileID": the avatar's number (0 when missing); "ProfileName": the
  // player's name ("Player" when missing).
  static int ProfileID();
  static void SetProfileID(int v);
  static std::string ProfileName();
  static void SetProfileName(const std::string& v);

  void SetAvatar(int avatarID);
  void ApplyName();
  // The Rename button's answer when the field is empty (or holds only
  // blanks): ApplyName keeps the old name then, and the hub's notice says
  // what to do instead.
  void ExplainEmptyName();
  // The level, its bar and the statistics, read from the save now.
  void ShowProgress();
  // The field's text without the blanks round it.
  static std::string TrimmedName(const std::string& typed);

  // The level of a quest number, and the bar's fill and text within it.
  static int Level(int questId);
  static float BarFill(int questId);
  static std::string ProgressText(int questId);

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Start() override;

 private:
  void SetLevelProgress();
  void SetStats();
};

}  // namespace fc::game
