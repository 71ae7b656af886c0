#pragma once
// Built navigation meshes kept by what they were built from. A quest's mesh
// depends only on its landscape's triangles and the build settings, so the
// Detour tiles of a build are kept under a hash of both: in memory for the
// run (a quest loaded again builds nothing), and, when a directory is set,
// on disk between runs (the game keeps them in the player's cache folder).
// The tiles kept are the bytes Recast made, so a mesh from the cache is the
// mesh the build gives, polygon references and paths alike.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fc {

class NavMeshGeometry;
struct NavMeshSettings;

// One built tile, as Detour data before a mesh took it.
struct NavMeshTileBytes {
  int index = 0;     // tile number in the build's grid (z * tilesX + x)
  int polygons = 0;  // polygons in the tile
  std::vector<unsigned char> data;
};

class NavMeshCache {
 public:
  struct Key {
    std::uint64_t a = 0, b = 0;
    bool operator==(const Key&) const = default;
    std::string Hex() const;
  };
  using Tiles = std::vector<NavMeshTileBytes>;

  // The hash of the geometry and of every setting that changes the mesh (not
  // the number of build threads), and of the tile format's version.
  static Key KeyOf(const NavMeshGeometry& geometry, const NavMeshSettings& settings);

  // The tiles built for `key`: from memory, else from the directory (a file
  // that is missing, stale, cut short or damaged counts as none). Null when
  // there are none or caching is off.
  static std::shared_ptr<const Tiles> Find(const Key& key);
  // Keeps the tiles in memory (the last few meshes) and writes them to the
  // directory, if one is set (a file that cannot be written is left out).
  static void Store(const Key& key, std::shared_ptr<const Tiles> tiles);

  // Where meshes are kept between runs; empty (the default): memory only.
  static void SetDirectory(std::filesystem::path directory);
  // The game's own cache folder for meshes: $XDG_CACHE_HOME/fernclaw/navigation,
  // or ~/.cache/fernclaw/navigation; empty when neither is known.
  static std::filesystem::path DefaultDirectory();
  // Off: every mesh is built (a benchmark of the build itself).
  static void SetEnabled(bool enabled);
  // Forgets the meshes held in memory.
  static void ForgetMemory();

  // How meshes were had since the start: from memory, from disk, or built
  // (and stored).
  struct Counts {
    int memory = 0, disk = 0, built = 0;
  };
  static Counts Counted();
};

}  // namespace fc
