// The follow camera in a fight: sideways keys move the dinosaur across the
// screen under a still view, and an enemy that chases the player out of the
// view is brought into it, smoothly, unless the player drags.
#include <gtest/gtest.h>

#include <cmath>

#include "game/player/DinoFixture.h"
#include "game/player/GameplayCamera.h"

using namespace fc::game;

namespace {

using fctest::DinoFixture;

// A camera-drag axis the test sets.
struct Drag : fc::InputSource {
  float value = 0.0f;
  void Sample(fc::InputSample& out) override { out.Axis(fc::InputAxis::CameraDrag) = value; }
};

struct FollowCamera : DinoFixture {
  GameplayCamera* follow = nullptr;
  PlayerController* dino = nullptr;
  void Place() {
    dino = SpawnDino({0, 0, 0});
    camera->SetPosition({0, 5, -10});
    camera->SetEulerAngles({18, 0, 0});
    follow = camera->AddComponent<GameplayCamera>();
    follow->target = &dino->GetObject();
  }
  void Frame(float dt = 1.0f / 60.0f) { world->RunFrame(dt); }
  float Yaw() const { return camera->EulerAngles().y; }
};

// Holding A or D walks the dinosaur across the screen, in a line, while the
// view keeps its heading: it neither swings round nor circles the dinosaur.
TEST_F(FollowCamera, SidewaysKeysMoveTheDinosaurAcrossUnderAStillView) {
  for (float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side > 0 ? "D held" : "A held");
    Reset();
    Place();
    input->Stick(side, 0.0f);
    float path = 0.0f;
    fc::Vec3 last = dino->GetObject().Position();
    for (int i = 0; i < 180; ++i) {  // three seconds
      Frame();
      ASSERT_NEAR(fc::DeltaAngle(0.0f, Yaw()), 0.0f, 0.5f) << "the view swung, frame " << i;
      path += glm::length(dino->GetObject().Position() - last);
      last = dino->GetObject().Position();
    }
    const fc::Vec3 moved = dino->GetObject().Position();
    ASSERT_GT(path, 3.0f);
    EXPECT_GT(moved.x * side, 0.9f * path) << "across the screen, in a straight line";
    EXPECT_LT(std::abs(moved.z), 0.1f * path) << "not round the camera";
    fc::Vec3 gap = camera->Position() - moved;
    gap.y = 0.0f;
    EXPECT_NEAR(glm::length(gap), follow->distance, 1e-3f);
  }
}

// An enemy in sight of the player but out of the view: within about a second
// the view has turned, never faster than its limit and at its distance, until
// it shows the enemy and the dinosaur both; then it holds.
TEST_F(FollowCamera, AChasingEnemyOutOfViewIsFramedWithThePlayer) {
  struct Case {
    const char* where;
    fc::Vec3 at;
  };
  const Case cases[] = {
      {"behind-right, beside the camera", {4, 0, -7}},
      {"behind-left", {-5, 0, -6}},
      {"straight behind the camera", {0, 0, -9}},
      {"hidden behind the dinosaur", {0, 0, 2.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Reset();
    Place();
    EnemyController* enemy = SpawnEnemy(c.at);
    enemy->isActive = true;
    Frame();
    ASSERT_TRUE(enemy->playerInSightRange);
    const fc::Vec3 chest = enemy->GetObject().Position() + fc::Vec3(0, 1, 0);
    ASSERT_FALSE(follow->Shows(chest)) << "the case starts with the enemy unseen";
    float yaw = Yaw();
    int shownAt = -1;
    for (int i = 0; i < 150; ++i) {  // two and a half seconds
      Frame();
      const float turned = std::abs(fc::DeltaAngle(yaw, Yaw()));
      ASSERT_LE(turned, follow->framingTurnRate / 60.0f + 1e-3f) << "a jump, frame " << i;
      yaw = Yaw();
      fc::Vec3 gap = camera->Position() - dino->GetObject().Position();
      gap.y = 0.0f;
      ASSERT_NEAR(glm::length(gap), follow->distance, 1e-3f);
      if (shownAt < 0 && follow->Shows(chest)) shownAt = i;
    }
    ASSERT_GE(shownAt, 0) << "the enemy never came into view";
    EXPECT_LT(shownAt, 90) << "it took longer than a second and a half";
    EXPECT_TRUE(follow->Shows(chest)) << "it stays in view";
    EXPECT_TRUE(follow->Shows(dino->GetObject().Position() + fc::Vec3(0, 1, 0))) << "and so does the player";
    EXPECT_EQ(follow->FramedThreat(), nullptr) << "framed: the view holds";
  }
}

// A drag wins over the framing: the view goes where the player drags and is
// left there a while before the threat turns it again.
TEST_F(FollowCamera, ADragWinsOverTheFraming) {
  Place();
  EnemyController* enemy = SpawnEnemy({4, 0, -7});
  enemy->isActive = true;
  auto drag = std::make_shared<Drag>();
  world->System<fc::InputSystem>()->AddSource(drag);
  for (int i = 0; i < 12; ++i) Frame();
  ASSERT_TRUE(enemy->playerInSightRange);
  ASSERT_NE(follow->FramedThreat(), nullptr) << Yaw();
  const float before = Yaw();
  drag->value = -2.0f;  // to the left, away from the enemy
  for (int i = 0; i < 10; ++i) Frame();
  drag->value = 0.0f;
  const float dragged = Yaw();
  EXPECT_NEAR(fc::DeltaAngle(before, dragged), 10 * GameplayCamera::TurnDegrees(-2.0f), 0.5f);
  for (int i = 0; i < 60; ++i) Frame();  // a second: the player's view
  EXPECT_NEAR(fc::DeltaAngle(dragged, Yaw()), 0.0f, 0.5f);
  for (int i = 0; i < 120; ++i) Frame();  // then the threat is framed again
  EXPECT_TRUE(follow->Shows(enemy->GetObject().Position() + fc::Vec3(0, 1, 0)));
  world->System<fc::InputSystem>()->RemoveSource(drag);
}

}  // namespace
