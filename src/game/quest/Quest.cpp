#include "game/quest/Quest.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Declare.h"
#include "engine/core/World.h"
#include "engine/physics/TerrainCollider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/QuestSession.h"
#include "game/enemy/EnemyController.h"
#include "game/quest/QuestHud.h"

namespace fc::game {

void Quest::Declare(fc::TypeBuilder& t) {
  t.Field("playerPosition", &Quest::playerPosition)
      .Field("enemiesTransform", &Quest::enemiesTransform)
      .Field("isBossLevel", &Quest::isBossLevel)
      .Field("isBonusLevel", &Quest::isBonusLevel)
      .Field("bonusLevelTotalCoins", &Quest::bonusLevelTotalCoins);
}
FC_COMPONENT(Quest)

namespace {
int CountTagged(const fc::Object& o, const std::string& tag) {
  int n = o.CompareTag(tag) ? 1 : 0;
  for (const fc::Object* c : o.Children()) n += CountTagged(*c, tag);
  return n;
}

void CollectTagged(const fc::Object& o, const std::string& tag, std::vector<const fc::Object*>& out) {
  if (o.CompareTag(tag)) out.push_back(&o);
  for (const fc::Object* c : o.Children()) CollectTagged(*c, tag, out);
}

// Where a quest's landscape lies: its ground's square, and the band of
// heights round it that something standing on it can be at.
struct LandscapeBounds {
  float minX, maxX, minZ, maxZ, minY, maxY;
  bool Holds(const fc::Vec3& p) const {
    // NaN fails every comparison, so it is never held.
    return p.x >= minX && p.x <= maxX && p.z >= minZ && p.z <= maxZ && p.y >= minY && p.y <= maxY;
  }
};

// Something placed more than this above or below the ground's highest or
// lowest point does not stand on it (an enemy could never reach the
// navigation mesh, and the quest could never be won).
constexpr float kStandingBand = 50.0f;

std::optional<LandscapeBounds> BoundsOf(const fc::Object& quest) {
  const auto* ground = quest.GetComponentInChildren<fc::TerrainCollider>(true);
  if (!ground || ground->columns < 2 || ground->rows < 2) return std::nullopt;
  const fc::Vec3 corner = ground->GetObject().Position();
  LandscapeBounds b{corner.x,
                    corner.x + static_cast<float>(ground->columns - 1) * ground->cellSize,
                    corner.z,
                    corner.z + static_cast<float>(ground->rows - 1) * ground->cellSize,
                    -std::numeric_limits<float>::max(),
                    std::numeric_limits<float>::max()};
  if (!ground->heights.empty()) {
    auto [lo, hi] = std::minmax_element(ground->heights.begin(), ground->heights.end());
    b.minY = corner.y + *lo - kStandingBand;
    b.maxY = corner.y + *hi + kStandingBand;
  }
  return b;
}

std::string Place(const fc::Vec3& p) {
  char buf[160];
  std::snprintf(buf, sizeof buf, "(%g, %g, %g)", p.x, p.y, p.z);
  return buf;
}

// The first of the objects a quest needs (the player's start, its enemies,
// its coins) that does not stand on its landscape, as the reason; "" if all do.
std::string OffTheLandscape(const Quest& q) {
  const std::optional<LandscapeBounds> bounds = BoundsOf(q.GetObject());
  if (!bounds) return "";  // a quest without a landscape of its own: nothing to stand on to check
  char area[160];
  std::snprintf(area, sizeof area, "x %g to %g, z %g to %g, height %g to %g", bounds->minX, bounds->maxX, bounds->minZ,
                bounds->maxZ, bounds->minY, bounds->maxY);
  auto off = [&](const fc::Object& o, const std::string& what) {
    return what + " \"" + o.Name() + "\" at " + Place(o.Position()) + " does not stand on the quest's landscape (" +
           area + ")";
  };
  if (const fc::Object* start = q.playerPosition.Get(); start && !bounds->Holds(start->Position()))
    return off(*start, "the player's start");
  if (q.enemiesTransform)
    for (const fc::Object* enemy : q.enemiesTransform->Children())
      if (!bounds->Holds(enemy->Position())) return off(*enemy, "enemy");
  std::vector<const fc::Object*> coins;
  CollectTagged(q.GetObject(), "Coin", coins);
  for (const fc::Object* coin : coins)
    if (!bounds->Holds(coin->Position())) return off(*coin, "coin");
  return "";
}
}  // namespace

std::string Quest::CheckSettings() const {
  if (std::string off = OffTheLandscape(*this); !off.empty()) return off;
  const int count = enemiesTransform ? static_cast<int>(enemiesTransform->Children().size()) : 0;
  if (count > kMaxEnemies)
    return "\"enemiesTransform\" holds " + std::to_string(count) + " enemies; a quest holds at most " +
           std::to_string(kMaxEnemies);
  if (isBonusLevel) {
    if (bonusLevelTotalCoins <= 0)
      return "\"bonusLevelTotalCoins\" is " + std::to_string(bonusLevelTotalCoins) +
             ": a bonus quest needs a coin total more than 0";
    const int coins = CountTagged(GetObject(), "Coin");
    constexpr int kBonusCoinValue = fc::game::QuestSession::kBonusCoinValue;
    if (static_cast<long long>(coins) * kBonusCoinValue < bonusLevelTotalCoins)
      return "\"bonusLevelTotalCoins\" " + std::to_string(bonusLevelTotalCoins) + " cannot be reached: the quest's " +
             std::to_string(coins) + " coins count " + std::to_string(coins * kBonusCoinValue);
    return "";
  }
  if (count == 0)
    return std::string("\"enemiesTransform\" ") + (enemiesTransform ? "holds no enemies" : "is not set") + ": " +
           (isBossLevel ? "a boss" : "an ordinary") + " quest needs at least one enemy";
  return "";
}

namespace {

fc::Object* ChildOf(const fc::Ref<fc::Object>& container, int i) { return container ? container->Child(i) : nullptr; }

// A panel's row of portraits has a place for every kind a quest may have, left
// to right from the row's own place; it shows this quest's kinds only, so it
// is moved to stand centred under the panel's middle. A row drawn mirrored
// (scale -1: each portrait lies to the left of its place) moves one portrait
// to the right, so it stays inside its panel too.
void CentreRow(const fc::Ref<fc::Object>& row, int shown, bool mirrored) {
  if (!row || shown <= 0 || shown > row->ChildCount()) return;
  auto* rowRect = row->GetComponent<fc::RectTransform>();
  auto* first = row->Child(0)->GetComponent<fc::RectTransform>();
  auto* last = row->Child(shown - 1)->GetComponent<fc::RectTransform>();
  if (!rowRect || !first || !last) return;
  const float width = last->SizeDelta().x;
  const float span = last->AnchoredPosition().x + width - first->AnchoredPosition().x;
  fc::Vec2 at = rowRect->AnchoredPosition();
  at.x = -span / 2.0f - first->AnchoredPosition().x + (mirrored ? width : 0.0f);
  rowRect->SetAnchoredPosition(at);
}

// The briefing is laid out without the boss quest's line under its title;
// when the line shows, the panel grows by the line's height round its middle,
// its title on its top edge rising and the rows on its foot (the portraits,
// Start) going down, so the line stands between them with nothing lost.
void MakeRoomForLine(const fc::Ref<fc::Object>& panel, const fc::Ref<fc::Object>& line) {
  if (!panel || !line || !line->ActiveSelf()) return;
  auto* panelRect = panel->GetComponent<fc::RectTransform>();
  auto* lineRect = line->GetComponent<fc::RectTransform>();
  if (!panelRect || !lineRect) return;
  panelRect->SetSizeDelta(panelRect->SizeDelta() + fc::Vec2(0.0f, lineRect->SizeDelta().y));
}

void SetLabel(fc::Object* o, const std::string& text) {
  if (!o) return;
  if (auto* label = o->GetComponent<fc::Text>()) label->SetText(text);
}

void SetPicture(fc::Object* o, const fc::Sprite* sprite) {
  if (!o) return;
  if (auto* image = o->GetComponent<fc::Image>()) image->SetSprite(sprite);
}

// The kind's picture: the enemySprite of its template's EnemyController.
const fc::Sprite* KindSprite(const fc::Template* tmpl) {
  fc::Object* proto = tmpl ? tmpl->Prototype() : nullptr;
  auto* ai = proto ? proto->GetComponentInChildren<EnemyController>(true) : nullptr;
  return ai ? ai->enemySprite : nullptr;
}

}  // namespace

void Quest::Created() {
  fc::game::QuestSession& session = fc::game::QuestSession::Of(GetWorld());
  session.SetKind(isBossLevel, isBonusLevel, bonusLevelTotalCoins);
  session.Watch(*this);
  QuestHud* hud = GetWorld().FindObjectOfType<QuestHud>();
  if (isBonusLevel) {
    if (hud) hud->ShowForBonusLevel();
    return;
  }
  InstructionSetting();
}

void Quest::InstructionSetting() {
  QuestHud* found = GetWorld().FindObjectOfType<QuestHud>();
  if (!found) return;
  QuestHud& hud = *found;
  hud.SetInstructions();
  MakeRoomForLine(hud.instructionPanel, hud.instructionBossText);
  std::vector<std::string> names;
  if (enemiesTransform) {
    for (fc::Object* child : enemiesTransform->Children()) {
      names.push_back(child->Name());
      enemiesGo.emplace_back(child);
    }
  }
  fc::game::QuestSession& session = fc::game::QuestSession::Of(GetWorld());
  session.SetRoster(names);
  const std::vector<std::string>& kinds = session.Kinds();
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int count = session.KindCounts()[i];
    fc::Object* avatar = ChildOf(hud.enemyAvatarsContainer, static_cast<int>(i));
    SetLabel(avatar ? avatar->Child(0) : nullptr, kinds[i] + "\n(" + std::to_string(count) + "x)");
  }
  fc::World& world = GetWorld();
  for (size_t i = 0; i < kinds.size(); ++i) {
    const std::string path = "Enemy/" + kinds[i];
    const fc::Template* tmpl = world.GetContent().TemplateExists(path) ? world.LoadTemplate(path) : nullptr;
    uniqueEnemiesGo.push_back(tmpl);
    if (!tmpl) continue;  // its avatars stay hidden
    const fc::Sprite* sprite = KindSprite(tmpl);
    if (fc::Object* avatar = ChildOf(hud.enemyAvatarsContainer, static_cast<int>(i))) {
      avatar->SetActive(true);
      SetPicture(avatar, sprite);
    }
    if (fc::Object* tally = ChildOf(hud.avatarContainerForGame, static_cast<int>(i))) {
      tally->SetActive(true);
      tally->SetLocalScale(fc::Vec3(1.0f));
      SetPicture(tally->Child(0), sprite);
      SetLabel(tally->Child(1), "0/" + std::to_string(session.KindCounts()[i]));
    }
  }
  CentreRow(hud.enemyAvatarsContainer, static_cast<int>(uniqueEnemiesGo.size()), false);
}

void Quest::ActivateEnemies() {
  for (const fc::Ref<fc::Object>& enemy : enemiesGo) {
    if (!enemy) continue;
    if (auto* ai = enemy->GetComponent<EnemyController>()) ai->isActive = true;
  }
}

void Quest::ResultShown(bool won) {
  if (won) EnemiesOnComplete();
  else EnemiesOnFail();
}

void Quest::EnemiesOnComplete() {
  QuestHud* found = GetWorld().FindObjectOfType<QuestHud>();
  if (!found) return;
  QuestHud& hud = *found;
  for (size_t i = 0; i < uniqueEnemiesGo.size(); ++i) {
    if (!uniqueEnemiesGo[i]) continue;
    fc::Object* avatar = ChildOf(hud.avatarContainerForComplete, static_cast<int>(i));
    if (!avatar) continue;
    avatar->SetActive(true);
    SetPicture(avatar, KindSprite(uniqueEnemiesGo[i]));
  }
  CentreRow(hud.avatarContainerForComplete, static_cast<int>(uniqueEnemiesGo.size()), false);
}

void Quest::EnemiesOnFail() {
  QuestHud* found = GetWorld().FindObjectOfType<QuestHud>();
  if (!found) return;
  QuestHud& hud = *found;
  const fc::game::QuestSession& session = fc::game::QuestSession::Of(GetWorld());
  for (size_t i = 0; i < uniqueEnemiesGo.size(); ++i) {
    if (!uniqueEnemiesGo[i]) continue;
    fc::Object* avatar = ChildOf(hud.avatarContainerForFail, static_cast<int>(i));
    if (!avatar) continue;
    avatar->SetActive(true);
    // The failure avatars are drawn mirrored on both screen axes.
    avatar->SetLocalScale(fc::Vec3(-1.0f));
    SetPicture(avatar, KindSprite(uniqueEnemiesGo[i]));
    const bool wipedOut = i < session.KindKills().size() && session.KindKills()[i] == session.KindCounts()[i];
    SetPicture(avatar->Child(0), wipedOut ? hud.yes : hud.no);
  }
  CentreRow(hud.avatarContainerForFail, static_cast<int>(uniqueEnemiesGo.size()), true);
}

}  // namespace fc::game
