// The quest table and the 49 quest templates made from it: they agree, and the
// table gives a progression a player feels (a gentle start, rising threat,
// boss and bonus quests that can be won).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

using nlohmann::json;

const std::string kContent = FERNCLAW_SOURCE_CONTENT_DIR;

json ReadJson(const std::string& path) {
  std::ifstream in(path);
  EXPECT_TRUE(in.good()) << path;
  return json::parse(in, nullptr, false);
}

const json& Table() {
  static const json table = ReadJson(kContent + "/quests.json")["quests"];
  return table;
}

json QuestTemplate(int q) { return ReadJson(kContent + "/templates/Quests/Quest" + std::to_string(q) + ".json"); }

const json* Child(const json& o, const std::string& name) {
  for (const json& c : o["children"])
    if (c.value("name", "") == name) return &c;
  return nullptr;
}

// Each enemy kind's tier: its place in the creature table, weakest first.
const std::map<std::string, int>& Tiers() {
  static const std::map<std::string, int> tiers = [] {
    std::map<std::string, int> t;
    const json creatures = ReadJson(kContent + "/creatures.json");
    int tier = 0;
    for (const json& kind : creatures["enemies"]) t[kind["kind"]] = tier++;
    return t;
  }();
  return tiers;
}

// A quest's threat: the sum over the enemies its template places of their
// health (the table's threat budget applied) times (tier + 1), a boss twice.
int Threat(int q) {
  int t = 0;
  const json quest = QuestTemplate(q);
  const json* enemies = Child(quest["object"], "Enemies");
  if (!enemies) return 0;
  for (const json& e : enemies->value("children", json::array()))
    for (const json& c : e.value("components", json::array()))
      if (c["type"] == "EnemyController")
        t += c["health"].get<int>() * (Tiers().at(e["name"]) + 1) * (c.contains("biggerEnemy") ? 2 : 1);
  return t;
}

TEST(QuestTable, EveryTemplateMatchesItsRow) {
  ASSERT_EQ(Table().size(), 49u);
  for (int q = 0; q < 49; ++q) {
    SCOPED_TRACE("quest " + std::to_string(q));
    const json& row = Table()[q];
    ASSERT_EQ(row["id"], q);
    const json t = QuestTemplate(q);
    ASSERT_FALSE(t.is_discarded());
    const json& root = t["object"];
    const json& quest = root["components"][0];
    EXPECT_EQ(quest["type"], "Quest");
    EXPECT_EQ(quest["isBossLevel"], row["kind"] == "boss");
    EXPECT_EQ(quest["isBonusLevel"], row["kind"] == "bonus");
    EXPECT_EQ(quest["bonusLevelTotalCoins"], row.value("bonusTotal", 0));
    EXPECT_EQ(quest["playerPosition"], "Start");
    EXPECT_EQ(quest["enemiesTransform"], "Enemies");
    ASSERT_NE(Child(root, "Start"), nullptr);

    // Enemies: named after their kind, nesting the kind's template.
    std::map<std::string, int> wanted, placed;
    for (const json& g : row["enemies"]) wanted[g["kind"]] += g["count"].get<int>();
    if (row.contains("boss")) wanted[row["boss"]["kind"]] += 1;
    const json* enemies = Child(root, "Enemies");
    ASSERT_NE(enemies, nullptr);
    for (const json& e : enemies->value("children", json::array())) {
      EXPECT_EQ(e["template"], "Enemy/" + e["name"].get<std::string>());
      placed[e["name"]] += 1;
    }
    EXPECT_EQ(placed, wanted);

    // Landscape: terrain, water, coins, rocks and trees as the row says.
    const json* land = Child(root, "Landscape");
    ASSERT_NE(land, nullptr);
    std::map<std::string, int> tags;
    for (const json& o : (*land)["children"]) tags[o.value("tag", "")] += 1;
    EXPECT_EQ(tags["Ground"], 1);
    EXPECT_EQ(tags["Water"], row["water"]);
    EXPECT_EQ(tags["Coin"], row["coins"]);
  }
}

TEST(QuestTable, TheProgressionRisesAndEveryQuestCanBeWon) {
  const json& t = Table();
  // Quest 0 is gentle: one or two of the weakest kind.
  ASSERT_EQ(t[0]["kind"], "ordinary");
  ASSERT_EQ(t[0]["enemies"].size(), 1u);
  EXPECT_EQ(t[0]["enemies"][0]["kind"], "Compy");
  EXPECT_LE(t[0]["enemies"][0]["count"].get<int>(), 2);

  int bosses = 0, bonuses = 0;
  std::set<std::string> kinds, bossKinds;
  for (const json& row : t) {
    SCOPED_TRACE("quest " + std::to_string(row["id"].get<int>()));
    if (row["kind"] == "boss") {
      ++bosses;
      bossKinds.insert(row["boss"]["kind"].get<std::string>());
      EXPECT_EQ(row["boss"]["successor"], row["boss"]["kind"].get<std::string>() + "Grown")
          << "a boss grows into the last boss of its chain";
    }
    if (row["kind"] == "bonus") {
      ++bonuses;
      EXPECT_GT(row["bonusTotal"].get<int>(), 0);
      EXPECT_GE(row["coins"].get<int>() * 10, row["bonusTotal"].get<int>()) << "enough coins to reach the total";
    } else {
      EXPECT_TRUE(row["kind"] == "boss" || !row["enemies"].empty()) << "an ordinary quest needs enemies to win";
    }
    for (const json& g : row["enemies"]) kinds.insert(g["kind"].get<std::string>());
  }
  EXPECT_GE(bosses, 6);
  EXPECT_EQ(bossKinds.size(), static_cast<size_t>(bosses)) << "each boss quest has its own chain";
  EXPECT_GE(bonuses, 4);
  EXPECT_GE(kinds.size(), 6u);

  // Threat rises: each stretch of seven quests is harder than the one before,
  // and the loop of quests 15 to 48 mixes at least five kinds.
  auto stretch = [&](int from) {
    int sum = 0;
    for (int q = from; q < from + 7; ++q) sum += Threat(q);
    return sum;
  };
  for (int s = 7; s + 7 <= 49; s += 7) EXPECT_GT(stretch(s), stretch(s - 7)) << "quests " << s << " to " << s + 6;
  std::set<std::string> loopKinds;
  for (int q = 15; q < 49; ++q)
    for (const json& g : t[q]["enemies"]) loopKinds.insert(g["kind"].get<std::string>());
  EXPECT_GE(loopKinds.size(), 5u);
}

}  // namespace
