/*
 * Turns a quality level into a full set of renderer settings. The level is clamped first, then its
 * case overwrites the defaults from the struct. A field that a case leaves out keeps its default,
 * so changing a default in the header also changes the levels that don't set it.
 */
#include "app/render/RenderQuality.h"

#include <algorithm>

#include "engine/render/Screen.h"

namespace fc::app {

RenderQuality RenderQuality::ForLevel(int level) {
  RenderQuality q;
  q.level = std::clamp(level, 0, Screen::kMaxQuality);
  switch (q.level) {
    case 0:
      // A fresh install's level: it must still look like the game (the night
      // sky keeps its stars), only nearer, plainer and cheaper.
      q.drawDistance = 100.0f, q.fogDensity = 0.012f, q.propShadows = false, q.stars = true;
      q.particleScale = 0.35f, q.terrainStep = 2, q.samples = 0;
      q.creatureGrid = 32, q.groundDetail = 1, q.bakedGround = true, q.vertexFog = true, q.vertexLight = true;
      q.quickStrata = true, q.detailDistance = 18.0f;
      // Thinning over the last third of 18 m starts at 12 m.
      q.grassDensity = 0.35f, q.grassDistance = 18.0f;
      break;
    case 1:
      // shadowMap stays 0 here, so this level has blob shadows only.
      q.drawDistance = 130.0f, q.fogDensity = 0.009f, q.propShadows = true, q.stars = true;
      q.particleScale = 0.7f, q.terrainStep = 1, q.samples = 0;
      q.creatureGrid = 44, q.groundDetail = 2, q.detailDistance = 25.0f;
      q.grassDensity = 0.6f, q.grassDistance = 26.0f;
      break;
    case 2:
      q.drawDistance = 200.0f, q.fogDensity = 0.006f, q.propShadows = true, q.stars = true;
      q.particleScale = 1.0f, q.terrainStep = 1, q.samples = 0;
      q.creatureGrid = 52, q.groundDetail = 3, q.detailDistance = 28.0f;
      q.shadowMap = 1024, q.shadowReach = 30.0f;
      q.grassDensity = 0.85f, q.grassDistance = 34.0f;
      break;
    default:
      q.drawDistance = 320.0f, q.fogDensity = 0.0042f, q.propShadows = true, q.stars = true;
      q.particleScale = 1.0f, q.terrainStep = 1, q.samples = 4;
      q.creatureGrid = 56, q.groundDetail = 4, q.detailDistance = 30.0f;
      // Map size and reach grow together: 1024 / 30 and 1536 / 45 are both about 34 texels per
      // metre of reach.
      q.shadowMap = 1536, q.shadowReach = 45.0f;
      q.grassDensity = 1.0f, q.grassDistance = 42.0f;
      break;
  }
  return q;
}

}  // namespace fc::app
