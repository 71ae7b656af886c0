#include "engine/store/Prefs.h"

#include <gtest/gtest.h>

#include "engine/store/MemorySettingsStore.h"

namespace {

TEST(Prefs, ServesTheBoundStoreWithoutCaching) {
  fc::MemorySettingsStore a, b;
  fc::Prefs::Use(&a);
  EXPECT_EQ(fc::Prefs::GetInt("GameCoins", 7), 7);
  EXPECT_TRUE(fc::Prefs::SetInt("GameCoins", 30));
  EXPECT_EQ(a.GetInt("GameCoins", 0), 30);
  // A write that bypasses the facade is seen by the next read.
  a.SetInt("GameCoins", 60);
  EXPECT_EQ(fc::Prefs::GetInt("GameCoins", 0), 60);
  fc::Prefs::SetFloat("sfxVolume", 0.75f);
  fc::Prefs::SetString("ProfileName", "Rex");
  EXPECT_EQ(fc::Prefs::GetFloat("sfxVolume", 0.5f), 0.75f);
  EXPECT_EQ(fc::Prefs::GetString("ProfileName", "Player"), "Rex");
  EXPECT_EQ(fc::Prefs::Type("ProfileName"), fc::SettingType::String);

  fc::Prefs::Use(&b);
  EXPECT_FALSE(fc::Prefs::HasKey("GameCoins"));
  EXPECT_EQ(&fc::Prefs::Current(), &b);
  fc::Prefs::Use(nullptr);
}

TEST(Prefs, WithNoStoreBoundAnInMemoryStoreServes) {
  fc::Prefs::Use(nullptr);
  EXPECT_EQ(fc::Prefs::GetString("ProfileName", "Player"), "Player");
  EXPECT_TRUE(fc::Prefs::SetInt("QuestId", 3));
  EXPECT_EQ(fc::Prefs::GetInt("QuestId", 0), 3);
  fc::Prefs::Current().DeleteAll();
}

}  // namespace
