#pragma once

#include "engine/navigation/NavAgentParams.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

class dtCrowd;

namespace fc {

class NavMesh;

// The one obstacle-avoidance setting every crowd steers with: adaptive
// sampling, 7 directions on 2 rings refined 3 times, which keeps dinosaurs
// apart without visible jitter. The benchmarks' raw Detour baselines apply the
// same setting, so they always measure what the game runs.
struct CrowdAvoidance {
  float velBias;
  int adaptiveDivs;
  int adaptiveRings;
  int adaptiveDepth;
};
inline constexpr CrowdAvoidance kCrowdAvoidance{0.5f, 7, 2, 3};

// Sets a Detour crowd's avoidance (its slot 0, the one agents use) to kCrowdAvoidance.
void ApplyCrowdAvoidance(dtCrowd& crowd);

// Calls taking an agent id expect a live one (IsAgent); the ones that change an
// agent ignore any other id.
//
// Agents steered together over one NavMesh with DetourCrowd: path following,
// avoidance of each other, arrival at a stopping distance and turning of the
// facing at a limited angular speed. Agent ids are small integers, stable for the
// agent's life; a removed agent's id may be given to a later one.
//
// The crowd refers to the mesh: rebuild the crowd when the mesh is rebuilt.
class NavCrowd {
 public:
  static constexpr int kNoAgent = -1;
  // Agents closer than this to their goal have arrived whatever their stopping
  // distance (the crowd's braking only approaches the goal asymptotically).
  static constexpr float kArriveDistance = 0.1f;

  explicit NavCrowd(const NavMesh& mesh, int capacity = 64, float maxAgentRadius = 2.0f);
  ~NavCrowd();
  NavCrowd(const NavCrowd&) = delete;
  NavCrowd& operator=(const NavCrowd&) = delete;

  // Places an agent at the mesh point nearest `position` (searching the mesh's
  // default extents, widened by the agent's size). kNoAgent when there is no mesh
  // there. The crowd grows as needed.
  int AddAgent(glm::vec3 position, const NavAgentParams& params, float facingDegrees = 0.0f);
  void RemoveAgent(int id);
  bool IsAgent(int id) const;
  int AgentCount() const { return agentCount_; }
  int Capacity() const { return static_cast<int>(agents_.size()); }

  const NavAgentParams& Params(int id) const { return agents_[id].params; }
  void SetParams(int id, const NavAgentParams& params);

  // Steers the agent to the mesh point nearest `destination` within the
  // destination search box; if that point cannot be reached the agent goes as
  // near as the mesh allows. Asking again for the same point does nothing, so a
  // caller may repeat it every frame. False (and the old goal kept) when no mesh
  // lies near the destination.
  bool SetDestination(int id, glm::vec3 destination);
  // Forgets the destination; the agent brakes.
  void ResetPath(int id);
  // A stopped agent brakes but keeps its destination and resumes when released.
  void SetStopped(int id, bool stopped);
  bool IsStopped(int id) const { return agents_[id].stopped; }
  // Moves the agent to the mesh point nearest `position` at once, at rest, and
  // keeps its destination. False when there is no mesh there (the agent stays).
  bool Warp(int id, glm::vec3 position);

  // Slides the agent over the mesh towards `position` (stopping at borders),
  // keeping its path and velocity: for small pushes from outside, such as a
  // physics contact. Returns where it ended up.
  glm::vec3 MoveTo(int id, glm::vec3 position);

  // Advances every agent by dt seconds.
  void Update(float dt);

  // Where the agent stands: its place on the mesh, lowered or raised onto the
  // exact ground the mesh was built from (NavMesh::GroundHeight).
  glm::vec3 Position(int id) const { return agents_[id].position; }
  glm::vec3 Velocity(int id) const;
  // Yaw of the facing in degrees: 0 looks along +Z, 90 along +X.
  float Facing(int id) const { return agents_[id].facing; }
  void SetFacing(int id, float yawDegrees) { agents_[id].facing = yawDegrees; }

  bool HasDestination(int id) const { return agents_[id].hasDestination; }
  // The point the agent steers to: the requested destination moved onto the mesh.
  glm::vec3 SteeringTarget(int id) const { return agents_[id].target; }
  // The destination as asked for.
  glm::vec3 Destination(int id) const { return agents_[id].requested; }
  // True once the agent has come within its stopping distance of its goal.
  bool HasArrived(int id) const { return agents_[id].arrived; }
  // True while the path to a new destination is still being searched.
  bool PathPending(int id) const;
  // True when the goal cannot be reached and the agent heads for the nearest point instead.
  bool PathPartial(int id) const;
  // Distance left along the path (0 without a destination). Beyond the few
  // corners the crowd looks ahead, the rest is counted as a straight line.
  float RemainingDistance(int id) const { return agents_[id].remaining; }

  const NavMesh& Mesh() const { return mesh_; }

 private:
  struct Agent {
    NavAgentParams params;
    glm::vec3 position{0.0f};
    int groundHint = -1;  // the ground triangle it stood on last
    glm::vec3 requested{0.0f};
    glm::vec3 target{0.0f};
    std::uint64_t targetPoly = 0;
    float facing = 0.0f;
    float remaining = 0.0f;
    bool active = false;
    bool hasDestination = false;
    bool arrived = false;
    bool stopped = false;
    bool partial = false;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };

  void CreateCrowd(int capacity);
  void Grow();
  void RequestMove(int id);
  void Brake(int id);
  glm::vec3 PlacementExtents(const NavAgentParams& params) const;
  glm::vec3 OnGround(const float* meshPosition, int& groundHint) const;
  std::uint64_t ClearOfBorder(std::uint64_t poly, glm::vec3& point, float radius) const;

  const NavMesh& mesh_;
  float maxAgentRadius_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<Agent> agents_;
  int highWater_ = 0;  // one past the highest id in use
  int agentCount_ = 0;
  glm::vec3 destinationExtents_{10.0f, 10.0f, 10.0f};
};

}  // namespace fc
