#include "engine/render/ShapeModel.h"

#include "engine/content/Content.h"
#include "engine/content/ContentJson.h"
#include "engine/core/World.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>

namespace fc {

namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& place, const std::string& what) {
  throw std::runtime_error(file + ": " + place + ": " + what);
}

void OnlyKeys(const Json& object, const std::set<std::string>& keys, const std::string& file,
              const std::string& place) {
  for (auto it = object.begin(); it != object.end(); ++it)
    if (!keys.count(it.key())) Fail(file, place, "\"" + it.key() + "\" is not a setting here");
}

float Number(const Json& v, const std::string& file, const std::string& place) {
  if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(file, place, "a number is expected, not " + v.dump());
  return v.get<float>();
}

Vec3 Triple(const Json& v, const std::string& file, const std::string& place) {
  if (!v.is_array() || v.size() != 3) Fail(file, place, "a list of three numbers is expected, not " + v.dump());
  return {Number(v[0], file, place + "[0]"), Number(v[1], file, place + "[1]"), Number(v[2], file, place + "[2]")};
}

// Three lengths in units of the size: numbers (along their own axis) or "0.4x".
std::array<ShapeModel::Measure, 3> Measures(const Json& v, const std::string& file, const std::string& place) {
  if (!v.is_array() || v.size() != 3)
    Fail(file, place, "a list of three lengths (a number, or a number and an axis as \"0.4x\") is expected");
  std::array<ShapeModel::Measure, 3> out{};
  for (int i = 0; i < 3; ++i) {
    const std::string at = place + "[" + std::to_string(i) + "]";
    out[i].axis = i;
    if (v[i].is_string()) {
      const std::string s = v[i].get<std::string>();
      char* end = nullptr;
      const float f = std::strtof(s.c_str(), &end);
      const std::string rest = end ? std::string(end) : std::string();
      if (end == s.c_str() || !std::isfinite(f) || rest.size() != 1 || rest[0] < 'x' || rest[0] > 'z')
        Fail(file, at, "\"" + s + "\" is not a number and an axis (as \"0.4x\")");
      out[i].factor = f;
      out[i].axis = rest[0] - 'x';
    } else {
      out[i].factor = Number(v[i], file, at);
    }
  }
  return out;
}

ShapeModel::Primitive PrimitiveNamed(const Json& v, const std::string& file, const std::string& place) {
  static const std::map<std::string, ShapeModel::Primitive> names = {
      {"box", ShapeModel::Primitive::Box},
      {"sphere", ShapeModel::Primitive::Sphere},
      {"facetedSphere", ShapeModel::Primitive::FacetedSphere},
      {"cylinder", ShapeModel::Primitive::Cylinder},
      {"cone", ShapeModel::Primitive::Cone},
      {"boulder", ShapeModel::Primitive::Boulder},
  };
  if (v.is_string())
    if (auto it = names.find(v.get<std::string>()); it != names.end()) return it->second;
  Fail(file, place, v.dump() + " is not a model (box, sphere, facetedSphere, cylinder, cone, boulder)");
}

ShapeModel ReadLook(const std::string& name, const Json& j, const std::string& file) {
  const std::string place = "looks." + name;
  if (!j.is_object()) Fail(file, place, "an object with \"parts\" is expected");
  OnlyKeys(j, {"parts", "fade", "shadow"}, file, place);
  ShapeModel m;
  m.name = name;
  if (j.contains("shadow")) {
    m.shadowDarkness = Number(j["shadow"], file, place + ".shadow");
    if (m.shadowDarkness < 0.0f || m.shadowDarkness > 1.0f) Fail(file, place + ".shadow", "must be from 0 to 1");
  }
  if (j.contains("fade")) {
    const Json& f = j["fade"];
    const std::string at = place + ".fade";
    if (!f.is_object()) Fail(file, at, "an object is expected");
    OnlyKeys(f, {"lift", "reach", "grow"}, file, at);
    m.fades = true;
    if (f.contains("lift")) m.fadeLift = Number(f["lift"], file, at + ".lift");
    if (f.contains("reach")) m.fadeReach = Triple(f["reach"], file, at + ".reach");
    if (f.contains("grow")) m.fadeGrow = Number(f["grow"], file, at + ".grow");
  }
  auto parts = j.find("parts");
  if (parts == j.end() || !parts->is_array() || parts->empty())
    Fail(file, place + ".parts", "a list of one part or more is expected");
  for (size_t i = 0; i < parts->size(); ++i) {
    const Json& p = (*parts)[i];
    const std::string at = place + ".parts[" + std::to_string(i) + "]";
    if (!p.is_object()) Fail(file, at, "an object with a \"model\" is expected");
    OnlyKeys(p, {"model", "colour", "tint", "mix", "offset", "scale", "turn"}, file, at);
    ShapeModel::Part part;
    if (!p.contains("model")) Fail(file, at, "\"model\" is missing");
    part.primitive = PrimitiveNamed(p["model"], file, at + ".model");
    if (p.contains("colour")) {
      const Json& c = p["colour"];
      if (c != "first" && c != "second") Fail(file, at + ".colour", c.dump() + " is not \"first\" or \"second\"");
      part.secondColour = c == "second";
    }
    if (p.contains("tint")) part.tint = Triple(p["tint"], file, at + ".tint");
    if (p.contains("mix")) {
      const Json& x = p["mix"];
      if (!x.is_object() || !x.contains("towards") || !x.contains("amount"))
        Fail(file, at + ".mix", "an object with \"towards\" and \"amount\" is expected");
      OnlyKeys(x, {"towards", "amount"}, file, at + ".mix");
      part.mixTowards = Triple(x["towards"], file, at + ".mix.towards");
      part.mixAmount = Number(x["amount"], file, at + ".mix.amount");
    }
    if (p.contains("offset")) part.offset = Measures(p["offset"], file, at + ".offset");
    if (p.contains("scale")) part.scale = Measures(p["scale"], file, at + ".scale");
    if (p.contains("turn")) {
      const Json& t = p["turn"];
      if (!t.is_object() || !t.contains("axis") || !t.contains("degrees"))
        Fail(file, at + ".turn", "an object with \"axis\" and \"degrees\" is expected");
      OnlyKeys(t, {"axis", "degrees"}, file, at + ".turn");
      part.turnAxis = Triple(t["axis"], file, at + ".turn.axis");
      if (glm::length(part.turnAxis) < 1e-6f) Fail(file, at + ".turn.axis", "the axis has no direction");
      part.turnDegrees = Number(t["degrees"], file, at + ".turn.degrees");
    }
    m.parts.push_back(std::move(part));
  }
  return m;
}

}  // namespace

const ShapeModel& ShapeModel::PlainBox() {
  static const ShapeModel box = [] {
    ShapeModel m;
    m.name = "Box";
    m.parts.push_back(Part{});
    return m;
  }();
  return box;
}

ShapeModelCatalogue ShapeModelCatalogue::FromText(const std::string& text, const std::string& file) {
  std::string error;
  std::optional<Json> parsed = ParseContentJson(text, file, error);
  if (!parsed) throw std::runtime_error(error);
  const Json& root = *parsed;
  if (!root.is_object()) Fail(file, "the file", "an object with \"looks\" is expected");
  OnlyKeys(root, {"looks"}, file, "the file");
  auto looks = root.find("looks");
  if (looks == root.end() || !looks->is_object()) Fail(file, "looks", "an object of looks by name is expected");
  ShapeModelCatalogue c;
  for (auto it = looks->begin(); it != looks->end(); ++it)
    c.looks_.push_back(std::make_shared<const ShapeModel>(ReadLook(it.key(), it.value(), file)));
  return c;
}

ShapeModelCatalogue ShapeModelCatalogue::FromFile(const std::string& path) {
  std::string error;
  std::optional<std::string> text = ReadContentFile(path, error);
  if (!text) throw std::runtime_error(error);
  return FromText(*text, path);
}

std::shared_ptr<const ShapeModel> ShapeModelCatalogue::Find(const std::string& name) const {
  for (const auto& look : looks_)
    if (look->name == name) return look;
  return nullptr;
}

std::string ShapeModelCatalogue::Names() const {
  std::string out;
  for (const auto& look : looks_) out += (out.empty() ? "" : ", ") + look->name;
  return out;
}

std::shared_ptr<const ShapeModel> ResolveShapeModel(World* world, const std::string& name, std::string& error) {
  if (!world) {
    error = "no world to load look \"" + name + "\" in";
    return nullptr;
  }
  // Every world of a run reads the same file: it is read once per file and
  // modification time, and a broken one gives its message to every scene that
  // names a look.
  const std::filesystem::path file = std::filesystem::path(world->GetContent().Root()) / "looks.json";
  std::error_code ec;
  const auto stamp = std::filesystem::last_write_time(file, ec).time_since_epoch().count();
  const std::string key = file.string() + "@" + std::to_string(stamp);
  struct Read {
    std::shared_ptr<const ShapeModelCatalogue> catalogue;
    std::string error;
  };
  static std::mutex mutex;
  static std::map<std::string, Read> read;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = read.find(key);
  if (it == read.end()) {
    Read r;
    try {
      r.catalogue = std::make_shared<const ShapeModelCatalogue>(ShapeModelCatalogue::FromFile(file.string()));
    } catch (const std::exception& e) {
      r.error = e.what();
    }
    it = read.emplace(key, std::move(r)).first;
  }
  if (!it->second.catalogue) {
    error = it->second.error;
    return nullptr;
  }
  if (auto look = it->second.catalogue->Find(name)) return look;
  error = "no look named \"" + name + "\" in " + file.string() + " (" + it->second.catalogue->Names() + ")";
  return nullptr;
}

}  // namespace fc
