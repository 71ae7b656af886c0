#include "engine/ui/SpriteLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"
#include "engine/core/World.h"

namespace fc {

SpriteLibrary& SpriteLibrary::ForContent(const std::string& contentRoot) {
  static std::map<std::string, std::unique_ptr<SpriteLibrary>> libraries;
  auto& lib = libraries[contentRoot];
  if (!lib) lib = std::make_unique<SpriteLibrary>(contentRoot);
  return *lib;
}

bool SpriteLibrary::Load() {
  if (loaded_) return error_.empty();
  loaded_ = true;
  namespace fs = std::filesystem;
  fs::path dir = fs::path(root_) / "sprites";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return true;  // no sprite files: only sprites added in code
  std::vector<fs::path> files;
  for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (it->path().extension() != ".json") continue;
    // A sprite file that is there but cannot be read fails the load, naming it.
    std::string why;
    switch (ContentFileStatus(it->path(), &why)) {
      case ContentFileState::Regular: files.push_back(it->path()); break;
      case ContentFileState::Missing: break;  // a dangling link: no file
      case ContentFileState::Unreadable: error_ = why; return false;
    }
  }
  if (ec) {
    error_ = dir.string() + ": cannot be read: " + ec.message();
    return false;
  }
  std::sort(files.begin(), files.end());
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> staged;
  for (const auto& f : files)
    if (!ReadFile(f.string(), staged)) return false;
  for (auto& [name, s] : staged) sprites_.emplace(name, std::move(s));
  return true;
}

bool SpriteLibrary::ReadFile(const std::string& path,
                             std::map<std::string, std::unique_ptr<Sprite>, std::less<>>& into) {
  std::optional<std::string> text = ReadContentFile(path, error_);
  if (!text) return false;
  auto parsed = ParseContentJson(*text, path, error_);
  if (!parsed) return false;
  const Json& j = *parsed;
  LoadContext ctx(path);
  if (!j.is_object() || !j.contains("sprites") || !j["sprites"].is_array()) {
    ctx.Fail("expected {\"sprites\": [ ... ]}");
    error_ = ctx.Error();
    return false;
  }
  const Json& list = j["sprites"];
  for (size_t i = 0; i < list.size(); ++i) {
    LoadContext::Scope s(ctx, "sprites[" + std::to_string(i) + "]");
    auto sprite = std::make_unique<Sprite>();
    if (!ReadFieldSet(RecordBuilder<Sprite>::Fields(), "sprite", sprite.get(), list[i], ctx)) break;
    if (sprite->name.empty()) {
      ctx.Fail("a sprite needs a \"name\"");
      break;
    }
    if (!(sprite->size.x > 0.0f && sprite->size.y > 0.0f)) {
      ctx.Fail("sprite \"" + sprite->name + "\" needs a positive \"size\": [width, height]");
      break;
    }
    if (into.count(sprite->name)) {
      ctx.Fail("sprite \"" + sprite->name + "\" is defined twice");
      break;
    }
    std::string name = sprite->name;
    into.emplace(std::move(name), std::move(sprite));
  }
  if (ctx.Failed()) {
    error_ = ctx.Error();
    return false;
  }
  return true;
}

const Sprite* SpriteLibrary::Find(std::string_view name) {
  if (!Load()) return nullptr;
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

bool SpriteLibrary::Add(Sprite sprite) {
  if (sprite.name.empty() || !(sprite.size.x > 0.0f && sprite.size.y > 0.0f)) return false;
  if (!Load() || sprites_.count(sprite.name)) return false;
  std::string name = sprite.name;
  sprites_.emplace(std::move(name), std::make_unique<Sprite>(std::move(sprite)));
  return true;
}

bool ReadSpriteName(JsonValue value, const Sprite*& out, LoadContext& ctx) {
  const Json& j = value.Raw();
  out = nullptr;
  if (j.is_null()) return true;
  if (!j.is_string()) return ctx.Fail(std::string("expected a sprite name, got ") + j.type_name());
  World* world = ctx.world;
  if (!world) return ctx.Fail("sprites can only be read while a world is loading");
  SpriteLibrary& lib = SpriteLibrary::ForContent(world->GetContent().Root());
  if (!lib.Load()) return ctx.Fail("the sprite list is broken: " + lib.Error());
  out = lib.Find(j.get<std::string>());
  if (!out)
    return ctx.Fail("no sprite \"" + j.get<std::string>() + "\" (sprites are listed in content/sprites/*.json)");
  return true;
}

}  // namespace fc
