#include "engine/navigation/NavMeshCache.h"

#include <DetourNavMesh.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <mutex>
#include <utility>

#include "engine/navigation/NavMeshGeometry.h"
#include "engine/navigation/NavMeshSettings.h"

namespace fc {

namespace {

// Bumped whenever the build (or this file's layout) would give other tiles
// for the same geometry and settings.
constexpr std::uint64_t kFormatVersion = 1;
constexpr char kMagic[8] = {'F', 'C', 'N', 'A', 'V', 'C', 'H', '1'};
// Meshes held in memory: a quest retried or a campaign's next few.
constexpr std::size_t kMemoryMeshes = 8;
// A file claiming more than this is not one of ours.
constexpr std::uint32_t kMaxTiles = 1u << 16;
constexpr std::uint32_t kMaxTileBytes = 64u << 20;

// A 64-bit hash over whole words, two lanes with different seeds for the key.
struct Hasher {
  std::uint64_t h;
  explicit Hasher(std::uint64_t seed) : h(seed) {}
  static std::uint64_t Mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xbf58476d1ce4e5b9ull;
    x ^= x >> 27;
    x *= 0x94d049bb133111ebull;
    x ^= x >> 31;
    return x;
  }
  void Word(std::uint64_t w) { h = Mix(h ^ (w + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2))); }
  void Bytes(const void* data, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    Word(size);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      Word(w);
    }
    std::uint64_t tail = 0;
    if (size > i) std::memcpy(&tail, p + i, size - i);
    Word(tail);
  }
  void Float(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Word(bits);
  }
};

void HashInputs(Hasher& h, const NavMeshGeometry& g, const NavMeshSettings& s) {
  h.Word(kFormatVersion);
  h.Word(static_cast<std::uint64_t>(DT_NAVMESH_VERSION));
  for (float f :
       {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope, s.regionMinSize,
        s.regionMergeSize, s.edgeMaxLength, s.edgeMaxError, s.detailSampleDistance, s.detailSampleMaxError})
    h.Float(f);
  h.Word(static_cast<std::uint64_t>(s.tileSize));
  h.Word(static_cast<std::uint64_t>(s.partition));
  h.Bytes(g.Vertices().data(), g.Vertices().size() * sizeof(float));
  h.Bytes(g.Indices().data(), g.Indices().size() * sizeof(int));
  h.Bytes(g.Surfaces().data(), g.Surfaces().size() * sizeof(NavMeshGeometry::Surface));
}

std::uint64_t Checksum(const std::vector<unsigned char>& bytes, std::size_t from) {
  Hasher h(0x5ca1ab1eull);
  h.Bytes(bytes.data() + from, bytes.size() - from);
  return h.h;
}

template <typename T>
void Put(std::vector<unsigned char>& out, T v) {
  const auto* p = reinterpret_cast<const unsigned char*>(&v);
  out.insert(out.end(), p, p + sizeof(T));
}

struct Reader {
  const std::vector<unsigned char>& bytes;
  std::size_t at = 0;
  template <typename T>
  bool Get(T& v) {
    if (bytes.size() - at < sizeof(T)) return false;
    std::memcpy(&v, bytes.data() + at, sizeof(T));
    at += sizeof(T);
    return true;
  }
};

struct State {
  std::mutex mutex;
  bool enabled = true;
  std::filesystem::path directory;
  std::deque<std::pair<NavMeshCache::Key, std::shared_ptr<const NavMeshCache::Tiles>>> memory;
  NavMeshCache::Counts counts;
};

State& Shared() {
  static State state;
  return state;
}

std::filesystem::path FileOf(const std::filesystem::path& dir, const NavMeshCache::Key& key) {
  return dir / (key.Hex() + ".navcache");
}

// Layout: magic, key (two words), tile count, each tile (index, polygons,
// size, bytes), then a checksum of everything after the magic.
std::vector<unsigned char> Encode(const NavMeshCache::Key& key, const NavMeshCache::Tiles& tiles) {
  std::vector<unsigned char> out(kMagic, kMagic + sizeof(kMagic));
  Put(out, key.a);
  Put(out, key.b);
  Put(out, static_cast<std::uint32_t>(tiles.size()));
  for (const NavMeshTileBytes& t : tiles) {
    Put(out, static_cast<std::uint32_t>(t.index));
    Put(out, static_cast<std::uint32_t>(t.polygons));
    Put(out, static_cast<std::uint32_t>(t.data.size()));
    out.insert(out.end(), t.data.begin(), t.data.end());
  }
  Put(out, Checksum(out, sizeof(kMagic)));
  return out;
}

std::shared_ptr<const NavMeshCache::Tiles> Decode(const NavMeshCache::Key& key,
                                                  const std::vector<unsigned char>& bytes) {
  if (bytes.size() < sizeof(kMagic) + 8 || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) return nullptr;
  std::uint64_t stored = 0;
  std::memcpy(&stored, bytes.data() + bytes.size() - 8, 8);
  std::vector<unsigned char> body(bytes.begin(), bytes.end() - 8);
  if (Checksum(body, sizeof(kMagic)) != stored) return nullptr;
  Reader r{body, sizeof(kMagic)};
  NavMeshCache::Key k;
  std::uint32_t count = 0;
  if (!r.Get(k.a) || !r.Get(k.b) || !(k == key) || !r.Get(count) || count > kMaxTiles) return nullptr;
  auto tiles = std::make_shared<NavMeshCache::Tiles>(count);
  for (NavMeshTileBytes& t : *tiles) {
    std::uint32_t index = 0, polygons = 0, size = 0;
    if (!r.Get(index) || !r.Get(polygons) || !r.Get(size) || size > kMaxTileBytes || body.size() - r.at < size)
      return nullptr;
    t.index = static_cast<int>(index);
    t.polygons = static_cast<int>(polygons);
    t.data.assign(body.begin() + static_cast<std::ptrdiff_t>(r.at),
                  body.begin() + static_cast<std::ptrdiff_t>(r.at + size));
    r.at += size;
  }
  if (r.at != body.size()) return nullptr;
  return tiles;
}

void Remember(State& s, const NavMeshCache::Key& key, std::shared_ptr<const NavMeshCache::Tiles> tiles) {
  for (auto& entry : s.memory)
    if (entry.first == key) return;
  s.memory.emplace_back(key, std::move(tiles));
  while (s.memory.size() > kMemoryMeshes) s.memory.pop_front();
}

}  // namespace

std::string NavMeshCache::Key::Hex() const {
  char text[33];
  std::snprintf(text, sizeof(text), "%016llx%016llx", static_cast<unsigned long long>(a),
                static_cast<unsigned long long>(b));
  return text;
}

NavMeshCache::Key NavMeshCache::KeyOf(const NavMeshGeometry& geometry, const NavMeshSettings& settings) {
  Hasher first(0x6a09e667f3bcc908ull), second(0xbb67ae8584caa73bull);
  HashInputs(first, geometry, settings);
  HashInputs(second, geometry, settings);
  return {first.h, second.h};
}

std::shared_ptr<const NavMeshCache::Tiles> NavMeshCache::Find(const Key& key) {
  State& s = Shared();
  std::filesystem::path dir;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.enabled) return nullptr;
    for (auto& entry : s.memory)
      if (entry.first == key) {
        ++s.counts.memory;
        return entry.second;
      }
    dir = s.directory;
  }
  if (dir.empty()) return nullptr;
  std::ifstream in(FileOf(dir, key), std::ios::binary);
  if (!in) return nullptr;
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::shared_ptr<const Tiles> tiles = Decode(key, bytes);
  if (!tiles) return nullptr;
  std::lock_guard<std::mutex> lock(s.mutex);
  ++s.counts.disk;
  Remember(s, key, tiles);
  return tiles;
}

void NavMeshCache::Store(const Key& key, std::shared_ptr<const Tiles> tiles) {
  State& s = Shared();
  std::filesystem::path dir;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.enabled) return;
    ++s.counts.built;
    Remember(s, key, tiles);
    dir = s.directory;
  }
  if (dir.empty()) return;
  // Written aside and renamed into place, so a reader (another game at the
  // same time) sees the whole file or none.
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::filesystem::path file = FileOf(dir, key);
  std::filesystem::path partial = file;
  partial += ".part" + std::to_string(static_cast<long long>(::getpid()));
  {
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    const std::vector<unsigned char> bytes = Encode(key, *tiles);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
      out.close();
      std::filesystem::remove(partial, ec);
      return;
    }
  }
  std::filesystem::rename(partial, file, ec);
  if (ec) std::filesystem::remove(partial, ec);
}

void NavMeshCache::SetDirectory(std::filesystem::path directory) {
  State& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.directory = std::move(directory);
}

std::filesystem::path NavMeshCache::DefaultDirectory() {
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg && *xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "fernclaw" / "navigation";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".cache" / "fernclaw" / "navigation";
  return {};
}

void NavMeshCache::SetEnabled(bool enabled) {
  State& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.enabled = enabled;
}

void NavMeshCache::ForgetMemory() {
  State& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.memory.clear();
}

NavMeshCache::Counts NavMeshCache::Counted() {
  State& s = Shared();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.counts;
}

}  // namespace fc
