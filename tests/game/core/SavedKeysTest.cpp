// The saved-state keys: each property on its exact key, type and default,
// the per-selected-dinosaur keys and the per-name kill counters.

#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/core/SavedState.h"

using namespace fc::game;

namespace {

using fc::SettingType;

class SavedKeys : public ::testing::Test {
 protected:
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  fc::MemorySettingsStore store;
};

struct IntProperty {
  const char* key;
  int missing;
  std::function<int()> get;
  std::function<void(int)> set;
};

#define INT_PROP(key, def, get, set)                      \
  IntProperty {                                           \
    key, def, [] { return get(); }, [](int v) { set(v); } \
  }

TEST_F(SavedKeys, IntPropertiesReadAndWriteTheirKeys) {
  const IntProperty props[] = {
      INT_PROP("QuestId", 0, SavedState::QuestId, SavedState::SetQuestId),
      INT_PROP("QuestOverAllId", 0, SavedState::QuestsCompleted, SavedState::SetQuestsCompleted),
      INT_PROP("PlayerID", 0, SavedState::SelectedDino, SavedState::SetSelectedDino),
      INT_PROP("GameCoins", 0, SavedState::Coins, SavedState::SetCoins),
      INT_PROP("XP", 0, SavedState::Xp, SavedState::SetXp),
      INT_PROP("GameRated", 0, SavedState::GameRated, SavedState::SetGameRated),
      INT_PROP("FirstOpen", 0, SavedState::FirstOpen, SavedState::SetFirstOpen),
      INT_PROP("IsDayTime", 0, SavedState::IsDayTime, SavedState::SetIsDayTime),
      INT_PROP("TutorialLevel", 0, SavedState::TutorialLevel, SavedState::SetTutorialLevel),
      INT_PROP("PlayerUpgrades", 0, SavedState::TotalUpgrades, SavedState::SetTotalUpgrades),
      INT_PROP("Health0", 40, SavedState::Health, SavedState::SetHealth),
      INT_PROP("Damage0", 40, SavedState::Damage, SavedState::SetDamage),
      INT_PROP("AttackSpeed0", 40, SavedState::AttackSpeed, SavedState::SetAttackSpeed),
      INT_PROP("Range0", 40, SavedState::Range, SavedState::SetRange),
      INT_PROP("QuestCoins", 0, SavedState::QuestCoins, SavedState::SetQuestCoins),
      INT_PROP("WinStreak_Global", 0, SavedState::WinStreak, SavedState::SetWinStreak),
      INT_PROP("WinStreak_Local", 0, SavedState::TaskWinStreak, SavedState::SetTaskWinStreak),
      INT_PROP("KillCount_Global", 0, SavedState::KillCount, SavedState::SetKillCount),
      INT_PROP("KillCount_Local", 0, SavedState::TaskKillCount, SavedState::SetTaskKillCount),
      INT_PROP("SoftPurchase", 0, SavedState::TaskDinosBought, SavedState::SetTaskDinosBought),
      INT_PROP("SoftPurchase_Upgrade", 0, SavedState::TaskUpgradesBought, SavedState::SetTaskUpgradesBought),
      INT_PROP("qualityLevel", 0, SavedState::QualityLevel, SavedState::SetQualityLevel),
      INT_PROP("ProfileID", 0, SavedState::ProfileID, SavedState::SetProfileID),
      INT_PROP("currentTask", 0, SavedState::CurrentTask, SavedState::SetCurrentTask),
      INT_PROP("playStore", 0, SavedState::PlayStore, SavedState::SetPlayStore),
  };
  for (const IntProperty& p : props) {
    SCOPED_TRACE(p.key);
    store.DeleteAll();
    EXPECT_EQ(p.get(), p.missing) << "fresh install";
    // Only this one key is written, as an int.
    p.set(p.key == std::string("PlayerID") ? 0 : 123);
    auto all = store.ListAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].key, p.key);
    EXPECT_EQ(all[0].type, SettingType::Int);
    // A value written behind the property's back is what it reads next.
    store.SetInt(p.key, p.key == std::string("PlayerID") ? 0 : -5);
    EXPECT_EQ(p.get(), p.key == std::string("PlayerID") ? 0 : -5);
    // The wrong type under the key reads as missing.
    store.SetString(p.key, "7");
    EXPECT_EQ(p.get(), p.missing);
  }
}

TEST_F(SavedKeys, SettingsAreFloatsAtOneHalfAndNameDefaultsToPlayer) {
  struct FloatProperty {
    const char* key;
    std::function<float()> get;
    std::function<void(float)> set;
  };
  const FloatProperty props[] = {
      {"sfxVolume", SavedState::SfxVolume, SavedState::SetSfxVolume},
      {"musicVolume", SavedState::MusicVolume, SavedState::SetMusicVolume},
      {"sensitivity", SavedState::Sensitivity, SavedState::SetSensitivity},
  };
  for (const FloatProperty& p : props) {
    SCOPED_TRACE(p.key);
    EXPECT_EQ(p.get(), 0.5f);
    p.set(0.8f);
    EXPECT_EQ(store.Type(p.key), SettingType::Float);
    EXPECT_EQ(store.GetFloat(p.key, 0), 0.8f);
    EXPECT_EQ(p.get(), 0.8f);
  }
  EXPECT_EQ(SavedState::ProfileName(), "Player");
  SavedState::SetProfileName("Rexy");
  EXPECT_EQ(store.GetString("ProfileName", ""), "Rexy");
  EXPECT_EQ(SavedState::ProfileName(), "Rexy");
}

TEST_F(SavedKeys, SelectedStatsFollowPlayerIdAtEveryAccess) {
  struct Stat {
    const char* prefix;
    std::function<int()> get;
    std::function<void(int)> set;
  };
  const Stat stats[] = {
      {"Health", SavedState::Health, SavedState::SetHealth},
      {"Damage", SavedState::Damage, SavedState::SetDamage},
      {"AttackSpeed", SavedState::AttackSpeed, SavedState::SetAttackSpeed},
      {"Range", SavedState::Range, SavedState::SetRange},
      // The in-quest upgrade's view: the upgrade keys of the selected dinosaur.
      {"health_pref", [] { return SavedState::UpgradedHealth(SavedState::SelectedDino()); },
       [](int v) { SavedState::SetUpgradedHealth(SavedState::SelectedDino(), v); }},
      {"range_pref", [] { return SavedState::UpgradedRange(SavedState::SelectedDino()); },
       [](int v) { SavedState::SetUpgradedRange(SavedState::SelectedDino(), v); }},
  };
  for (const Stat& s : stats) {
    SCOPED_TRACE(s.prefix);
    store.DeleteAll();
    // PlayerID 2 with no <prefix>2 stored reads 40.
    SavedState::SetSelectedDino(2);
    EXPECT_EQ(s.get(), 40);
    // PlayerID 1 -> 4: the property names <prefix>4; <prefix>1 keeps its value.
    SavedState::SetSelectedDino(1);
    s.set(70);
    EXPECT_EQ(store.GetInt(std::string(s.prefix) + "1", 0), 70);
    SavedState::SetSelectedDino(4);
    EXPECT_EQ(s.get(), 40);
    s.set(90);
    EXPECT_EQ(store.GetInt(std::string(s.prefix) + "4", 0), 90);
    EXPECT_EQ(store.GetInt(std::string(s.prefix) + "1", 0), 70);
    SavedState::SetSelectedDino(1);
    EXPECT_EQ(s.get(), 70);
    // Dinosaur 12's key is the plain decimal, no separator.
    SavedState::SetSelectedDino(12);
    s.set(55);
    EXPECT_TRUE(store.HasKey(std::string(s.prefix) + "12"));
  }
}

TEST_F(SavedKeys, KillByNameAdds) {
  struct Step {
    const char* name;
    int count;
    int expectRaptor;
    int expectTrex;
  };
  const Step steps[] = {
      {"Raptor", 1, 1, 0}, {"Raptor", 1, 2, 0}, {"Trex", 5, 2, 5}, {"Raptor", -2, 0, 5}, {"Raptor", -1, -1, 5},
  };
  for (const Step& s : steps) {
    SavedState::SetKillByName(s.name, s.count);
    EXPECT_EQ(SavedState::GetKillByName("Raptor"), s.expectRaptor);
    EXPECT_EQ(SavedState::GetKillByName("Trex"), s.expectTrex);
  }
  EXPECT_EQ(store.GetInt("RaptorKilled", 0), -1);
  EXPECT_EQ(store.GetInt("TrexKilled", 0), 5);
  EXPECT_EQ(store.ListAll().size(), 2u);
  // A counter near the int limit saturates instead of wrapping around.
  store.SetInt("TrexKilled", INT_MAX - 1);
  SavedState::SetKillByName("Trex", 5);
  EXPECT_EQ(SavedState::GetKillByName("Trex"), INT_MAX);
}

TEST_F(SavedKeys, RosterKeysUseTheEntryNumberAndMinSpecs) {
  // Fresh install: the roster shows minSpecs, the in-quest upgrade of the same
  // selected dinosaur starts from 40.
  SavedState::SetSelectedDino(3);
  EXPECT_EQ(SavedState::UpgradedHealth(3, 60), 60);
  EXPECT_EQ(SavedState::UpgradedHealth(SavedState::SelectedDino()), 40);

  struct RosterKey {
    const char* key;
    std::function<int(int id)> get;
    std::function<void(int id, int v)> set;
  };
  const RosterKey keys[] = {
      {"Car7", [](int id) { return SavedState::Unlocked(id); }, SavedState::SetUnlocked},
      {"CarVideos_watched7", [](int id) { return SavedState::VideosWatched(id); }, SavedState::SetVideosWatched},
      {"health_pref7", [](int id) { return SavedState::UpgradedHealth(id, 45); }, SavedState::SetUpgradedHealth},
      {"damage_pref7", [](int id) { return SavedState::UpgradedDamage(id, 45); }, SavedState::SetUpgradedDamage},
      {"attackSpeed_pref7", [](int id) { return SavedState::UpgradedAttackSpeed(id, 45); },
       SavedState::SetUpgradedAttackSpeed},
      {"range_pref7", [](int id) { return SavedState::UpgradedRange(id, 45); }, SavedState::SetUpgradedRange},
  };
  for (const RosterKey& k : keys) {
    SCOPED_TRACE(k.key);
    store.DeleteAll();
    bool isStat = std::string(k.key).find("_pref") != std::string::npos;
    EXPECT_EQ(k.get(7), isStat ? 45 : 0);
    k.set(7, 1);
    EXPECT_EQ(store.GetInt(k.key, -1), 1);
    EXPECT_EQ(k.get(7), 1);
    EXPECT_EQ(k.get(70), isStat ? 45 : 0) << "another entry's key";
  }

  // Both views share one key once it is written.
  store.DeleteAll();
  SavedState::SetSelectedDino(7);
  SavedState::SetUpgradedDamage(7, 80);
  EXPECT_EQ(SavedState::UpgradedDamage(SavedState::SelectedDino()), 80);
}

}  // namespace
