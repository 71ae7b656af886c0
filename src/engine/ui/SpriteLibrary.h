#pragma once
// SpriteLibrary: the sprites of one content directory, read from every
// content/sprites/*.json file:
//   {"sprites": [{"name": "Coin", "size": [96, 96], "image": "images/coin.png",
//                 "rect": [0, 0, 96, 96], "color": "#FFD040"}]}
// "name" and a positive "size" are required; names are unique across files.
// The files are read once, on first use, in name order. A broken file makes
// the whole library fail with one message naming the file and the place in it;
// nothing of it is half-read, and every load that names a sprite reports it.
// Sprites live as long as the process, so `const Sprite*` settings stay valid.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace fc {

class SpriteLibrary {
 public:
  // The library of a content directory (one per directory, per process).
  static SpriteLibrary& ForContent(const std::string& contentRoot);

  explicit SpriteLibrary(std::string contentRoot) : root_(std::move(contentRoot)) {}

  // Reads the sprite files if not done yet; false (and Error()) when broken.
  bool Load();
  const std::string& Error() const { return error_; }

  // The sprite of that name, or nullptr.
  const Sprite* Find(std::string_view name);
  // Adds a sprite made in code (tests, generated icons). False when the name is
  // taken or the size is not positive.
  bool Add(Sprite sprite);
  size_t Count() const { return sprites_.size(); }

 private:
  bool ReadFile(const std::string& path, std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& into);

  std::string root_;
  bool loaded_ = false;
  std::string error_;
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace fc
