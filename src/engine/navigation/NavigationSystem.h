#pragma once
// NavigationSystem: the navigation of the active scene. It builds the
// navigation mesh from the scene's NavMeshSource objects (when the scene has
// loaded, and again at the next physics step after sources come, go or change),
// runs one crowd for all NavMeshAgent components and steps it in every physics
// step, before the physics world, writing the agents' positions to their objects.
#include <memory>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/navigation/NavMeshSettings.h"

namespace fc {

class NavCrowd;
class NavMesh;
class NavMeshAgent;
class NavMeshSource;

class NavigationSystem : public WorldSystem {
 public:
  NavigationSystem();
  ~NavigationSystem() override;

  // How meshes are built from now on; marks the mesh for a rebuild.
  void SetBuildSettings(const NavMeshSettings& settings);
  const NavMeshSettings& BuildSettings() const { return settings_; }

  // Builds the mesh now if sources changed since the last build. Agents are
  // placed anew on the new mesh and keep their destinations.
  void RebuildIfNeeded();
  // The current mesh (nullptr before any source was built). For queries such
  // as NearestPoint and FindPath.
  const NavMesh* Mesh() const { return mesh_.get(); }
  NavCrowd* Crowd() const { return crowd_.get(); }
  int AgentCount() const { return static_cast<int>(agents_.size()); }

  // ---- used by the components ----
  void AddSource(NavMeshSource& source);
  void RemoveSource(NavMeshSource& source);
  void MarkDirty() { dirty_ = true; }
  void AddAgent(NavMeshAgent& agent);
  void RemoveAgent(NavMeshAgent& agent);
  // Puts the agent on the mesh if it is not yet; false when it cannot be.
  bool Place(NavMeshAgent& agent);

  void FixedStep(float dt) override;
  void SceneLoaded(Scene& scene) override;

 private:
  void Rebuild();
  void Unplace(NavMeshAgent& agent);
  void SyncIn(NavMeshAgent& agent);
  void SyncOut(NavMeshAgent& agent);

  NavMeshSettings settings_;
  std::unique_ptr<NavMesh> mesh_;
  std::unique_ptr<NavCrowd> crowd_;
  std::vector<NavMeshSource*> sources_;
  std::vector<NavMeshAgent*> agents_;
  bool dirty_ = false;
};

}  // namespace fc
