// World transforms down a hierarchy: an object's world position, rotation and
// matrix follow every change of its own or an ancestor's transform, and of
// its parent, however often they were read before.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/World.h"

namespace {

// The world matrix worked out from the local transforms, up the chain.
glm::mat4 Expected(const fc::Object& o) {
  // Scale applies first, then rotation, then translation, as glm multiplies column vectors from
  // the right. Nothing is kept between calls, so the result cannot be stale.
  glm::mat4 m = glm::translate(glm::mat4(1.0f), o.LocalPosition()) * glm::mat4_cast(o.LocalRotation()) *
                glm::scale(glm::mat4(1.0f), o.LocalScale());
  return o.Parent() ? Expected(*o.Parent()) * m : m;
}

// glm indexes the column first, so column 3 holds the translation.
void ExpectNear(const glm::mat4& a, const glm::mat4& b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_NEAR(a[c][r], b[c][r], 1e-4f) << "column " << c << " row " << r;
}

// The world comes first because the objects are made through it and belong to it. The parent's
// quarter turn makes the child's offset point along another axis, so a matrix product in the wrong
// order shows up.
struct Family {
  fc::World world{{"", 1, true}};
  fc::Object* grand = world.CreateObject("Grand");
  fc::Object* parent = world.CreateObject("Parent", grand);
  fc::Object* child = world.CreateObject("Child", parent);
  fc::Object* other = world.CreateObject("Other");
  Family() {
    grand->SetLocalPosition({1, 2, 3});
    parent->SetLocalPosition({0, 1, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    child->SetLocalPosition({2, 0, 0});
    other->SetLocalPosition({-5, 0, 4});
    other->SetLocalEulerAngles({30, 0, 0});
  }
};

TEST(Transform, AChildFollowsEveryChangeAboveItAfterBeingRead) {
  struct Change {
    const char* name;
    std::function<void(Family&)> apply;
  };
  // Each change gets the family as an argument, since every case runs on a new one.
  const Change changes[] = {
      {"the grandparent moves",
       [](Family& f) {
         f.grand->SetLocalPosition({4, 0, -2});
       }},
      {"the grandparent turns",
       [](Family& f) {
         f.grand->SetLocalEulerAngles({0, 0, 45});
       }},
      {"the grandparent grows",
       [](Family& f) {
         f.grand->SetLocalScale({2, 2, 2});
       }},
      {"the parent is placed in the world",
       [](Family& f) {
         f.parent->SetPosition({9, 9, 9});
       }},
      {"the parent is turned in the world",
       [](Family& f) {
         f.parent->SetRotation(fc::EulerDegrees({10, 20, 30}));
       }},
      {"the parent turns on the spot",
       [](Family& f) {
         f.parent->Rotate({0, 45, 0});
       }},
      {"the parent changes parent, keeping its place", [](Family& f) { f.parent->SetParent(f.other, true); }},
      {"the parent changes parent, keeping its local place", [](Family& f) { f.parent->SetParent(f.other, false); }},
      {"the parent becomes a root", [](Family& f) { f.parent->SetParent(nullptr, false); }},
      {"the child changes parent", [](Family& f) { f.child->SetParent(f.other, false); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.name);
    // A new family per case keeps one change from hiding or adding to another.
    Family f;
    // Read everything first, so that whatever is kept from it is stale after the change.
    for (fc::Object* o : {f.grand, f.parent, f.child, f.other}) {
      (void)o->Position();
      (void)o->Rotation();
      (void)o->LocalToWorld();
    }
    change.apply(f);
    // The changed object and those around it are all compared, so a change must reach down the
    // chain without disturbing what lies above.
    for (fc::Object* o : {f.grand, f.parent, f.child}) {
      SCOPED_TRACE(o->Name());
      const glm::mat4 expected = Expected(*o);
      ExpectNear(o->LocalToWorld(), expected);
      const fc::Vec3 p = o->Position();
      EXPECT_NEAR(p.x, expected[3].x, 1e-4f);
      EXPECT_NEAR(p.y, expected[3].y, 1e-4f);
      EXPECT_NEAR(p.z, expected[3].z, 1e-4f);
      // A rotation is checked by where it points the three axes. The matrix columns are normalised
      // first because they also carry scale: with the grandparent grown to 2 they have length 2.
      const glm::mat4 turned = glm::mat4_cast(o->Rotation());
      for (int axis = 0; axis < 3; ++axis) {
        const fc::Vec3 want = glm::normalize(fc::Vec3(expected[axis]));
        const fc::Vec3 got(turned[axis]);
        EXPECT_NEAR(glm::dot(want, got), 1.0f, 1e-4f) << "axis " << axis;
      }
    }
  }
}

TEST(Transform, SetPositionAndRotationInTheWorldLandWhereAsked) {
  Family f;
  (void)f.child->Position();
  // Turning the grandparent after the child was read makes the setters below convert through the
  // new ancestor transforms; with old ones the child would land elsewhere.
  f.grand->SetLocalEulerAngles({0, 60, 0});
  f.child->SetPosition({3, 4, 5});
  // Set after the position: turning an object about its own origin must leave that position as
  // asked.
  f.child->SetRotation(fc::EulerDegrees({0, 15, 0}));
  const fc::Vec3 p = f.child->Position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, 4.0f, 1e-4f);
  EXPECT_NEAR(p.z, 5.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, so the sign of the dot product is
  // dropped.
  EXPECT_NEAR(std::abs(glm::dot(f.child->Rotation(), fc::EulerDegrees({0, 15, 0}))), 1.0f, 1e-5f);
}

}  // namespace
