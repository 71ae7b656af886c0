// Scenes, templates, handles and single instances.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Declare.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/World.h"
#include "support/TempContent.h"

namespace {

std::vector<std::string> gOrder;

class Boss : public fc::Component {
 public:
  static fc::Ref<Boss> instance;
  int hp = 10;
  fc::Ref<fc::Object> target;
  std::vector<fc::TemplateRef> minions;
  static void Declare(fc::TypeBuilder& t) {
    t.Field("hp", &Boss::hp).Field("target", &Boss::target).Field("minions", &Boss::minions);
  }
  void Created() override {
    fc::ClaimSingleInstance(instance, this);
    gOrder.push_back(GetObject().Name() + ":Created(hp=" + std::to_string(hp) + ")");
  }
  void Enabled() override { gOrder.push_back(GetObject().Name() + ":Enabled"); }
};
fc::Ref<Boss> Boss::instance;
FC_COMPONENT(Boss)

struct SceneTest : ::testing::Test {
  SceneTest() {
    content.Write("scenes/build.json", R"({"scenes": ["Boot", "Menu", "Play"]})");
    content.Write("scenes/Boot.json", R"({"objects": []})");
    content.Write("scenes/Menu.json", R"({"objects": [{"name": "M", "components": [{"type": "Boss"}]}]})");
    content.Write("scenes/Play.json", R"({"objects": [
      {"name": "First", "components": [{"type": "Boss", "hp": 3, "target": "Second/Eye"}]},
      {"name": "Second", "children": [{"name": "Eye", "tag": "Enemy"}],
       "components": [{"type": "Boss", "hp": 4, "minions": ["Enemy/Imp"]}]}
    ]})");
    content.Write(
        "templates/Enemy/Imp.json",
        R"({"object": {"name": "Imp", "tag": "Enemy", "components": [{"type": "Boss", "hp": 7, "target": "Claw"}],
                       "children": [{"name": "Claw"}]}})");
    content.Write("templates/Quests/Q.json",
                  R"({"object": {"name": "Q", "children": [{"template": "Enemy/Imp", "name": "BigImp",
                       "components": [{"type": "Boss", "hp": 70}]}]}})");
    gOrder.clear();
    Boss::instance.Reset();
  }
  fctest::TempContent content;
  fc::World world{{content.Root(), 1, true}};
};

TEST_F(SceneTest, SceneLoadCreatesInFileOrderWithReferencesResolved) {
  ASSERT_EQ(world.LoadSceneNow("Play"), "");
  EXPECT_EQ(gOrder, (std::vector<std::string>{"First:Created(hp=3)", "First:Enabled", "Second:Created(hp=4)",
                                              "Second:Enabled"}));
  Boss* first = world.ActiveScene().FindRoot("First")->GetComponent<Boss>();
  ASSERT_TRUE(first->target);
  EXPECT_EQ(first->target->Name(), "Eye");
  EXPECT_EQ(Boss::instance.Get(), first) << "the first live object claims the single instance";
  EXPECT_EQ(world.ActiveScene().BuildIndex(), 2);
}

TEST_F(SceneTest, HandlesToAnUnloadedSceneReadAsGoneAndTheNextSceneClaims) {
  ASSERT_EQ(world.LoadSceneNow("Play"), "");
  fc::Ref<fc::Object> eye = world.FindWithTag("Enemy");
  fc::Ref<Boss> oldBoss = Boss::instance;
  ASSERT_TRUE(eye);
  ASSERT_TRUE(world.LoadScene(1));
  EXPECT_TRUE(eye) << "the scene change waits for the end of the frame";
  world.RunFrame(0.016f);
  EXPECT_FALSE(eye);
  EXPECT_FALSE(oldBoss);
  EXPECT_EQ(world.ActiveScene().Name(), "Menu");
  ASSERT_TRUE(Boss::instance);
  EXPECT_EQ(Boss::instance->GetObject().Name(), "M");
}

TEST_F(SceneTest, SecondLiveObjectDoesNotReplaceTheSingleInstance) {
  auto* a = world.CreateObject("A")->AddComponent<Boss>();
  auto* b = world.CreateObject("B")->AddComponent<Boss>();
  EXPECT_EQ(Boss::instance.Get(), a);
  world.Remove(&a->GetObject());
  world.RunFrame(0.0f);
  EXPECT_FALSE(Boss::instance) << "the field is never cleared, but reads as gone";
  auto* c = world.CreateObject("C")->AddComponent<Boss>();
  EXPECT_EQ(Boss::instance.Get(), c);
  (void)b;
}

TEST_F(SceneTest, TemplatesNestAndOverride) {
  const fc::Template* q = world.LoadTemplate("Quests/Q");
  ASSERT_NE(q, nullptr);
  fc::Object* o = world.Instantiate(*q, fc::Vec3(1, 2, 3), fc::EulerDegrees(0, 90, 0));
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->Position(), fc::Vec3(1, 2, 3));
  fc::Object* big = o->Find("BigImp");
  ASSERT_NE(big, nullptr);
  Boss* boss = big->GetComponent<Boss>();
  EXPECT_EQ(boss->hp, 70);
  ASSERT_TRUE(boss->target);
  EXPECT_EQ(boss->target->Name(), "Claw");
  EXPECT_EQ(big->Tag(), "Enemy");
  EXPECT_EQ(gOrder.front(), "BigImp:Created(hp=70)");
  EXPECT_EQ(world.LoadTemplate("Quests/Missing"), nullptr);
}

TEST_F(SceneTest, PrototypeIsReadableButNeverActive) {
  const fc::Template* imp = world.LoadTemplate("Enemy/Imp");
  ASSERT_NE(imp, nullptr);
  ASSERT_NE(imp->Prototype(), nullptr);
  EXPECT_EQ(imp->Prototype()->GetComponent<Boss>()->hp, 7);
  EXPECT_FALSE(imp->Prototype()->ActiveInHierarchy());
  EXPECT_TRUE(gOrder.empty());
}

TEST_F(SceneTest, ObjectsKeptAcrossScenesSurvive) {
  ASSERT_EQ(world.LoadSceneNow("Menu"), "");
  fc::Object* keeper = world.CreateObject("Keeper");
  world.KeepAcrossScenes(keeper);
  fc::Ref<fc::Object> k(keeper);
  ASSERT_EQ(world.LoadSceneNow("Play"), "");
  EXPECT_TRUE(k);
  EXPECT_EQ(world.Find("Keeper"), keeper);
}

// The world keeps each tag's answer between changes: after every kind of
// change the searches must give what walking the scenes gives now.
std::vector<fc::Object*> WalkForTag(fc::World& world, const std::string& tag) {
  std::vector<fc::Object*> out;
  std::function<void(fc::Object&)> walk = [&](fc::Object& o) {
    if (!o.ActiveInHierarchy() || o.IsBeingRemoved()) return;
    if (o.Tag() == tag) out.push_back(&o);
    for (fc::Object* c : o.Children()) walk(*c);
  };
  for (fc::Scene* s : {&world.ActiveScene(), &world.PersistentScene()})
    for (fc::Object* r : s->Roots()) walk(*r);
  return out;
}

TEST_F(SceneTest, TagSearchesFollowEveryChangeOfTheHierarchy) {
  ASSERT_EQ(world.LoadSceneNow("Play"), "");
  fc::Object* second = world.ActiveScene().FindRoot("Second");
  fc::Object* pack = world.CreateObject("Pack");
  fc::Object* wolf = world.CreateObject("Wolf", pack);
  wolf->SetTag("Enemy");
  const fc::Template* imp = world.LoadTemplate("Enemy/Imp");
  ASSERT_NE(imp, nullptr);
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"as loaded", [] {}},
      {"a tag set", [&] { second->SetTag("Enemy"); }},
      {"a tag taken away", [&] { wolf->SetTag("Friend"); }},
      {"the tag given back", [&] { wolf->SetTag("Enemy"); }},
      {"a parent switched off", [&] { pack->SetActive(false); }},
      {"and on again", [&] { pack->SetActive(true); }},
      {"an object made from a template", [&] { world.Instantiate(*imp, fc::Vec3(0), fc::IdentityQuat()); }},
      {"one moved under another", [&] { wolf->SetParent(second); }},
      {"one moved to the front", [&] { wolf->SetParent(nullptr); }},
      {"one kept across scenes",
       [&] {
         fc::Object* kept = world.CreateObject("Kept");
         kept->SetTag("Enemy");
         world.KeepAcrossScenes(kept);
       }},
      {"one being removed", [&] { world.Remove(second); }},
      {"the frame's removals", [&] { world.RunFrame(0.0f); }},
      {"a new scene", [&] { ASSERT_EQ(world.LoadSceneNow("Play"), ""); }},
  };
  for (const auto& [what, change] : changes) {
    change();
    const std::vector<fc::Object*> walked = WalkForTag(world, "Enemy");
    EXPECT_EQ(world.FindObjectsWithTag("Enemy"), walked) << "after " << what;
    EXPECT_EQ(world.FindWithTag("Enemy"), walked.empty() ? nullptr : walked.front()) << "after " << what;
    EXPECT_EQ(world.FindObjectsWithTag("Enemy"), walked) << "asked again after " << what;
  }
  EXPECT_EQ(world.FindObjectsWithTag("Enemy").size(), 2u) << "the new scene's eye and the kept one";
}

// A world reads its content anew: a file changed since another world read it
// (the same length, the same name) gives the new settings, and a broken one
// its error.
TEST_F(SceneTest, AFileChangedSinceAnotherWorldReadItIsReadAnew) {
  const std::string play = R"({"objects": [{"name": "First", "components": [{"type": "Boss", "hp": 7}]}]})";
  auto hpInANewWorld = [&](const std::string& text) {
    content.Write("scenes/Play.json", text);
    fc::World next{{content.Root(), 1, true}};
    const std::string error = next.LoadSceneNow("Play");
    return error.empty() ? std::to_string(next.ActiveScene().FindRoot("First")->GetComponent<Boss>()->hp) : error;
  };
  EXPECT_EQ(hpInANewWorld(play), "7");
  std::string changed = play;
  changed[changed.find('7')] = '8';
  EXPECT_EQ(hpInANewWorld(changed), "8");
  EXPECT_EQ(hpInANewWorld(play), "7");
  std::string broken = play;
  broken[broken.find('7')] = '}';
  EXPECT_NE(hpInANewWorld(broken).find("Play.json: line 1"), std::string::npos);
}

// GetComponent keeps each pair of types' answer: it must stay what a cast
// gives, through a base class, a second base (another place in the object)
// and a type the component is not, asked again and again.
class Creature : public fc::Component {
 public:
  static void Declare(fc::TypeBuilder&) {}
};
class Hurtable {
 public:
  virtual ~Hurtable() = default;
  int wounds = 0;
};
class Wolf : public Creature, public Hurtable {
 public:
  static void Declare(fc::TypeBuilder&) {}
};
FC_COMPONENT(Creature)
FC_COMPONENT(Wolf)

TEST_F(SceneTest, ComponentsAreFoundByEveryTypeTheyAre) {
  fc::Object* den = world.CreateObject("Den");
  Boss* boss = den->AddComponent<Boss>();
  Wolf* wolf = den->AddComponent<Wolf>();
  fc::Object* nest = world.CreateObject("Nest");
  Creature* chick = nest->AddComponent<Creature>();
  for (int asked = 0; asked < 3; ++asked) {
    EXPECT_EQ(den->GetComponent<Creature>(), static_cast<Creature*>(wolf));
    EXPECT_EQ(den->GetComponent<Hurtable>(), static_cast<Hurtable*>(wolf)) << "the second base, inside the wolf";
    EXPECT_NE(static_cast<void*>(den->GetComponent<Hurtable>()), static_cast<void*>(wolf));
    EXPECT_EQ(den->GetComponent<Wolf>(), wolf);
    EXPECT_EQ(den->GetComponent<Boss>(), boss);
    EXPECT_EQ(den->GetComponent<fc::Component>(), static_cast<fc::Component*>(boss));
    EXPECT_EQ(den->GetComponents<fc::Component>().size(), 2u);
    EXPECT_EQ(nest->GetComponent<Creature>(), chick);
    EXPECT_EQ(nest->GetComponent<Wolf>(), nullptr) << "a creature that is no wolf";
    EXPECT_EQ(nest->GetComponent<Hurtable>(), nullptr);
    EXPECT_EQ(nest->GetComponent<Boss>(), nullptr);
  }
  den->GetComponent<Hurtable>()->wounds = 2;
  EXPECT_EQ(wolf->wounds, 2);
}

}  // namespace

namespace {
class PlaceProbe : public fc::Component {
 public:
  static void Declare(fc::TypeBuilder&) {}
  fc::Vec3 seenAtCreate{-1};
  void Created() override { seenAtCreate = GetObject().LocalPosition(); }
};
FC_COMPONENT(PlaceProbe)

TEST(InstantiateTest, TheTransformIsFinalBeforeCreated) {
  fctest::TempContent content;
  content.Write("templates/Ui/Badge.json",
                R"({"object": {"name": "Badge", "position": [5, 6, 7], "components": [{"type": "PlaceProbe"}]}})");
  fc::World world{{content.Root(), 1, true}};
  fc::Object* parent = world.CreateObject("Parent");
  parent->SetPosition({100, 0, 0});
  const fc::Template* t = world.LoadTemplate("Ui/Badge");
  fc::Object* kept = world.Instantiate(*t, parent);
  EXPECT_EQ(kept->GetComponent<PlaceProbe>()->seenAtCreate, fc::Vec3(5, 6, 7)) << "local placement kept under parent";
  fc::Object* placed = world.Instantiate(*t, fc::Vec3(1, 1, 1), fc::IdentityQuat(), parent);
  EXPECT_EQ(placed->Position(), fc::Vec3(1, 1, 1));
  EXPECT_EQ(placed->GetComponent<PlaceProbe>()->seenAtCreate, fc::Vec3(-99, 1, 1));
}
}  // namespace
