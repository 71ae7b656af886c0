#include "engine/effects/SkyboxLibrary.h"

#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"
#include "engine/content/LoadContext.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace fc {

bool SkyboxLibrary::BuiltIn(const std::string& name, Skybox& out) {
  out = Skybox{};
  out.name = name;
  if (name == "Day") return true;  // the defaults are a clear day
  if (name == "Night") {
    out.top = {0.01f, 0.02f, 0.08f, 1.0f};
    out.horizon = {0.08f, 0.1f, 0.2f, 1.0f};
    out.bottom = {0.03f, 0.03f, 0.05f, 1.0f};
    out.sun = {0.85f, 0.88f, 1.0f, 1.0f};  // the moon
    return true;
  }
  if (name == "Dusk") {
    out.top = {0.2f, 0.2f, 0.45f, 1.0f};
    out.horizon = {0.95f, 0.55f, 0.3f, 1.0f};
    out.bottom = {0.25f, 0.2f, 0.2f, 1.0f};
    out.sun = {1.0f, 0.6f, 0.3f, 1.0f};
    return true;
  }
  if (name == "Overcast") {
    out.top = {0.55f, 0.58f, 0.62f, 1.0f};
    out.horizon = {0.75f, 0.77f, 0.8f, 1.0f};
    out.bottom = {0.4f, 0.4f, 0.4f, 1.0f};
    out.sun = {0.8f, 0.8f, 0.8f, 1.0f};
    return true;
  }
  return false;
}

std::shared_ptr<const Skybox> SkyboxLibrary::Load(const std::string& name, std::string& error) {
  error.clear();
  auto it = skies.find(name);
  if (it != skies.end()) return it->second;
  bool plain = !name.empty() && name.find("..") == std::string::npos && name.front() != '/' &&
               name.find('\\') == std::string::npos;
  std::filesystem::path file = std::filesystem::path(contentDirectory) / "skies" / (name + ".json");
  std::error_code ec;
  Skybox sky;
  if (plain && !contentDirectory.empty() && ContentFileStatus(file) != ContentFileState::Missing) {
    std::optional<std::string> text = ReadContentFile(file, error);
    if (!text) return nullptr;
    auto parsed = ParseContentJson(*text, file.string(), error);
    if (!parsed) return nullptr;
    const Json& j = *parsed;
    if (!j.is_object()) {
      error = file.string() + ": not a JSON object";
      return nullptr;
    }
    sky.name = name;
    LoadContext ctx(file.string());
    for (auto entry = j.begin(); entry != j.end(); ++entry) {
      LoadContext::Scope scope(ctx, entry.key());
      Vec4* target = entry.key() == "top"       ? &sky.top
                     : entry.key() == "horizon" ? &sky.horizon
                     : entry.key() == "bottom"  ? &sky.bottom
                     : entry.key() == "sun"     ? &sky.sun
                                                : nullptr;
      if (!target) ctx.Fail("unknown key (top, horizon, bottom or sun)");
      else ReadFloats(entry.value(), &target->x, 4, ctx, true);
      if (ctx.Failed()) {
        error = ctx.Error();
        return nullptr;
      }
    }
  } else if (!plain || !BuiltIn(name, sky)) {
    error = "no sky named \"" + name + "\" (add content/skies/" + name + ".json or use Day, Night, Dusk or Overcast)";
    return nullptr;
  }
  auto shared = std::make_shared<const Skybox>(std::move(sky));
  skies[name] = shared;
  return shared;
}

}  // namespace fc
