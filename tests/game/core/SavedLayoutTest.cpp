// The one list of saved keys: every key spelled once, no two keys able to be
// the same string, and every addition to a saved integer held at the 32-bit
// limits.

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "game/core/SavedState.h"

using namespace fc::game;

namespace {

struct Listed {
  std::string text;  // key, prefix or suffix
  bool isInt;
};

std::vector<Listed> ListedKeys() {
  return {
#define FC_SAVED_INT(Name, key, missing, meaning) {key, true},
#define FC_SAVED_FLOAT(Name, key, missing, meaning) {key, false},
#define FC_SAVED_STRING(Name, key, missing, meaning) {key, false},
#define FC_SAVED_SELECTED(Name, prefix, missing, meaning) {prefix, true},
#define FC_SAVED_PER_DINO(Name, prefix, missing, meaning) {prefix, true},
#define FC_SAVED_PER_NAME(Name, suffix, missing, meaning) {suffix, true},
#include "game/core/SavedKeys.def"
  };
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// grep finds each saved key once in src/: in the list. Code that reaches the
// settings store spells no key of its own.
TEST(SavedLayout, EveryKeyIsSpelledOnceInTheList) {
  const std::filesystem::path src = std::filesystem::path(FERNCLAW_SOURCE_CONTENT_DIR).parent_path() / "src";
  std::string list;
  std::vector<std::pair<std::string, std::string>> storeUsers;  // path, text
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    if (entry.path().filename() == "SavedKeys.def") list = text.str();
    else if (text.str().find("Prefs") != std::string::npos)
      storeUsers.emplace_back(entry.path().lexically_relative(src).string(), text.str());
  }
  ASSERT_FALSE(list.empty()) << "src/game/core/SavedKeys.def not found under " << src;
  ASSERT_GT(storeUsers.size(), 3u);
  for (const Listed& k : ListedKeys()) {
    const std::string quoted = "\"" + k.text + "\"";
    EXPECT_EQ(Count(list, quoted), 1u) << quoted << " in SavedKeys.def";
    for (const auto& [path, text] : storeUsers)
      EXPECT_EQ(Count(text, quoted), 0u) << quoted << " spelled again in " << path;
  }
}

TEST(SavedLayout, CollisionCheckFindsKeysThatCanMeet) {
  using K = fc::KeyForm;
  struct Case {
    std::vector<K> forms;
    bool collide;
  };
  const Case cases[] = {
      {{{"QuestId", K::Fixed}, {"QuestId", K::Fixed}}, true},
      {{{"QuestId", K::Fixed}, {"QuestIds", K::Fixed}}, false},
      {{{"Car7", K::Fixed}, {"Car", K::Prefix}}, true},  // "Car" + 7
      {{{"Carrot", K::Fixed}, {"Car", K::Prefix}}, false},
      {{{"Car", K::Fixed}, {"Car", K::Prefix}}, false},   // a number has digits
      {{{"Car", K::Prefix}, {"Car1", K::Prefix}}, true},  // "Car" + 12 = "Car1" + 2
      {{{"Car", K::Prefix}, {"CarVideos_watched", K::Prefix}}, false},
      {{{"Health", K::Prefix}, {"Health", K::Prefix}}, true},
      {{{"RaptorKilled", K::Fixed}, {"Killed", K::Suffix}}, true},
      {{{"KillCount_Global", K::Fixed}, {"Killed", K::Suffix}}, false},
      {{{"Car", K::Prefix}, {"Killed", K::Suffix}}, false},
      {{{"Car", K::Prefix}, {"_7", K::Suffix}}, true},
      {{{"Killed", K::Suffix}, {"edKilled", K::Suffix}}, true},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    size_t a = 9, b = 9;
    EXPECT_EQ(fc::KeysCanCollide(cases[i].forms.data(), cases[i].forms.size(), &a, &b), cases[i].collide)
        << "case " << i;
    if (cases[i].collide) {
      EXPECT_EQ(a * 10 + b, 1u) << "case " << i;
    }
  }
}

TEST(SavedLayout, SaturatingAddHoldsAtTheLimits) {
  struct Case {
    int32_t value;
    int64_t delta;
    int32_t sum;
  };
  const Case cases[] = {
      {2147483000, 1127, INT_MAX},
      {INT_MAX, 1, INT_MAX},
      {5, -7, -2},
      {INT_MIN, -1, INT_MIN},
      {-2147483000, -1000, INT_MIN},
      {0, INT64_MAX, INT_MAX},
      {INT_MAX, INT64_MIN, INT_MIN},
      {100, -100, 0},
      {INT_MAX, -1, INT_MAX - 1},
  };
  for (const Case& c : cases) EXPECT_EQ(fc::SaturatingAdd(c.value, c.delta), c.sum) << c.value << " + " << c.delta;
}

class SavedAdds : public ::testing::Test {
 protected:
  void SetUp() override { fc::Prefs::Use(&store); }
  void TearDown() override { fc::Prefs::Use(nullptr); }
  fc::MemorySettingsStore store;
};

// Every Add of the list: near the top it stops at INT_MAX, near the bottom at
// INT_MIN, and it starts from the key's missing value.
TEST_F(SavedAdds, EveryIntAddSaturatesAndStartsFromTheMissingValue) {
  struct Add {
    std::string key;  // the key the add writes (dinosaur 3 selected; name "Raptor")
    int missing;
    std::function<void(int64_t)> add;
  };
  const std::vector<Add> adds = {
#define FC_SAVED_INT(Name, key, missing, meaning) {key, missing, [](int64_t d) { SavedState::Add##Name(d); }},
#define FC_SAVED_SELECTED(Name, prefix, missing, meaning) \
  {std::string(prefix) + "3", missing, [](int64_t d) { SavedState::Add##Name(d); }},
#define FC_SAVED_PER_DINO(Name, prefix, missing, meaning) \
  {std::string(prefix) + "3", missing, [](int64_t d) { SavedState::Add##Name(3, d); }},
#define FC_SAVED_PER_NAME(Name, suffix, missing, meaning) \
  {std::string("Raptor") + suffix, missing, [](int64_t d) { SavedState::Add##Name("Raptor", d); }},
#include "game/core/SavedKeys.def"
  };
  ASSERT_GT(adds.size(), 25u);
  for (const Add& a : adds) {
    SCOPED_TRACE(a.key);
    store.DeleteAll();
    SavedState::SetSelectedDino(3);
    if (a.key == "PlayerID") continue;  // moving the selection moves the other keys
    a.add(7);
    EXPECT_EQ(store.GetInt(a.key, -1), a.missing + 7);
    store.SetInt(a.key, INT_MAX - 5);
    a.add(1199);
    EXPECT_EQ(store.GetInt(a.key, -1), INT_MAX);
    a.add(1);
    EXPECT_EQ(store.GetInt(a.key, -1), INT_MAX);
    store.SetInt(a.key, INT_MIN + 5);
    a.add(-100);
    EXPECT_EQ(store.GetInt(a.key, -1), INT_MIN);
  }
}

}  // namespace
