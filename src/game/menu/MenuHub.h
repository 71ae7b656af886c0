#pragma once
// MenuHub: the menu scene's hub. It owns the labels and buttons that
// several menu screens share (the coin counters; the park's price, stat and
// upgrade controls, filled by the roster; the album panel, filled by the album
// cards; the quest map) and serves the menu's own buttons: an interstitial,
// the free-coins video, the day or night choice and opening a web address.
//
// At its start it shows the menu banner, sets the time scale back to 1 (a
// quest left while paused must not freeze the menu), shows the coin balance,
// draws the quest map, starts the menu music and marks the first menu start.
//
// The ad manager and the sound player are optional: every call into them is
// skipped when they are absent, so the menu runs without either.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace fc {
class Image;
class Object;
class Text;
class TypeBuilder;
struct Sprite;
template <class R>
class RecordBuilder;
}  // namespace fc

namespace fc::game {

class MenuSession;

class MenuHub : public fc::Component {
 public:
  // One quest's place on the map: its marker, the dotted line that leads from
  // it to the next quest's marker, and the picture of the place.
  struct Map {
    fc::Ref<fc::Image> marker;
    fc::Ref<fc::Image> dottedLine;
    const fc::Sprite* locationSprite = nullptr;
    static void Declare(fc::RecordBuilder<Map>& r);
  };

  // Test switch: each creation adds `coins` to the balance, 2200 to
  // "QuestCoins" and stores 20 as the quest number.
  bool testCoins = false;
  int coins = 0;

  // ---- the park's shared controls (written by the roster entries) ----
  fc::Ref<fc::Object> buyButtons;
  fc::Ref<fc::Object> playButton;
  fc::Ref<fc::Object> upgradeBtn;
  fc::Ref<fc::Object> fullyUpgraded;  // shown in the upgrade button's place at the stat limit
  fc::Ref<fc::Text> priceTxt;
  fc::Ref<fc::Text> adsTxt;
  fc::Ref<fc::Text> playerNameTxt;
  std::vector<fc::Ref<fc::Text>> upgradeFactorTxt;
  fc::Ref<fc::Text> healthTxt, damageTxt, attackSpeedTxt, rangeTxt;
  fc::Ref<fc::Text> upgradePriceTxt;  // the coin price of one upgrade of the entry on display
  std::vector<fc::Ref<fc::Text>> coinsTxt;

  // ---- the quest map ----
  fc::Ref<fc::Text> mapProgressTxt;
  fc::Ref<fc::Image> locationIcon;
  const fc::Sprite* lockMarker = nullptr;
  const fc::Sprite* unlockMarker = nullptr;
  fc::Vec4 completedColor{1.0f};
  std::vector<Map> mapData;

  // ---- the album panel (written by the album cards) ----
  fc::Ref<fc::Image> albumImage;
  fc::Ref<fc::Text> nameTxt, periodTxt, whenTxt, whereTxt, lengthTxt, heightTxt, weightTxt, dietTxt, postureTxt;

  // A short message for a press the game cannot answer otherwise (no video
  // to show): the notice object is shown with the text for a few seconds of
  // real time.
  fc::Ref<fc::Object> notice;
  fc::Ref<fc::Text> noticeTxt;
  float noticeSeconds = 2.5f;

  void UpdateCoinsTxt();
  void ShowUpgrade(const std::string& upgradeFactor);
  void SetDayNight(int index);
  // The quest map: markers up to the saved quest number are unlocked, the
  // current one carries the location icon, the dotted lines between won quests
  // take `completedColor`, and the progress label counts the quests won overall.
  void SetMap();
  void ShowInterstitial();
  void ShowRewardedAd();
  void OpenUrl(const std::string& url);
  void ShowNotice(const std::string& message);
  void HideNotice();

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;

 private:
  MenuSession& Session();

  double noticeUntil_ = 0.0;  // real time the shown notice goes at; 0: none shown
};

}  // namespace fc::game
