#include "engine/core/ObjectLoader.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <map>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Declare.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace fc {

namespace {
constexpr int kMaxTemplateDepth = 16;

const std::set<std::string>& ObjectKeys() {
  static const std::set<std::string> keys = {"name",     "tag",   "layer",      "active",   "position",
                                             "rotation", "scale", "components", "children", "template"};
  return keys;
}
}  // namespace

bool ReadWholeNumber(JsonValue value, int& out, LoadContext& ctx) {
  const Json& j = value.Raw();
  if (!j.is_number_integer()) return ctx.Fail(std::string("expected a whole number, got ") + j.type_name());
  // Unsigned and signed are told apart: 18446744073709551615 is no -1.
  const bool fits = j.is_number_unsigned() ? j.get<uint64_t>() <= static_cast<uint64_t>(INT32_MAX)
                                           : j.get<int64_t>() >= INT32_MIN && j.get<int64_t>() <= INT32_MAX;
  if (!fits) return ctx.Fail("number out of range for a 32-bit integer (" + j.dump() + ")");
  out = static_cast<int>(j.get<int64_t>());
  return true;
}

bool ReadNumber(JsonValue value, float& out, LoadContext& ctx) {
  const Json& j = value.Raw();
  if (!j.is_number()) return ctx.Fail(std::string("expected a number, got ") + j.type_name());
  const double v = j.get<double>();
  if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max())))
    return ctx.Fail("number " + j.dump() + " too large for a number setting");
  out = static_cast<float>(v);
  return true;
}

std::string BelowMinimum(double v, const FieldMin& min) {
  if (min.inclusive ? v >= min.value : v > min.value) return "";
  char buf[96];
  std::snprintf(buf, sizeof buf, "must be %s %g, got %g", min.inclusive ? "at least" : "more than", min.value, v);
  return buf;
}

bool ReadFloats(JsonValue value, float* out, int n, LoadContext& ctx, bool allowColour) {
  const Json& j = value.Raw();
  if (allowColour && j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      for (int i = 0; i < 4; ++i)
        out[i] =
            (i * 2 + 1 < static_cast<int>(s.size())) ? std::stoi(s.substr(i * 2 + 1, 2), nullptr, 16) / 255.0f : 1.0f;
      return true;
    }
    return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
  }
  if (!j.is_array())
    return ctx.Fail(std::string("expected a list of ") + std::to_string(n) + " numbers, got " + j.type_name());
  size_t need = static_cast<size_t>(n);
  bool colourRgb = allowColour && j.size() == 3;
  if (j.size() != need && !colourRgb)
    return ctx.Fail("expected " + std::to_string(n) + " numbers, got " + std::to_string(j.size()));
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Fail("item " + std::to_string(i) + " is not a number");
    LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
    if (!ReadNumber(j[i], out[i], ctx)) return false;
  }
  if (colourRgb) out[3] = 1.0f;
  return true;
}

namespace {
// The settings of `value` into owner's fields, passing over the keys in `skip`
// (a component's "type" and "enabled", which the loader reads itself).
bool ReadFields(const std::vector<FieldInfo>& fields, const char* ownerName, void* owner, const Json& j,
                LoadContext& ctx, std::initializer_list<std::string_view> skip) {
  if (!j.is_object()) return ctx.Fail(std::string("expected an object with the ") + ownerName + "'s settings");
  for (auto it = j.begin(); it != j.end(); ++it) {
    if (std::find(skip.begin(), skip.end(), it.key()) != skip.end()) continue;
    const FieldInfo* field = nullptr;
    for (const auto& f : fields)
      if (f.name == it.key()) field = &f;
    if (!field) {
      std::string known;
      for (const auto& f : fields) known += (known.empty() ? "" : ", ") + f.name;
      return ctx.Fail("unknown setting \"" + it.key() + "\"" + (known.empty() ? "" : " (known: " + known + ")"));
    }
    LoadContext::Scope s(ctx, field->name);
    if (!field->read(owner, it.value(), ctx)) return false;
  }
  return true;
}
}  // namespace

bool ReadFieldSet(const std::vector<FieldInfo>& fields, const char* ownerName, void* owner, JsonValue value,
                  LoadContext& ctx) {
  return ReadFields(fields, ownerName, owner, value.Raw(), ctx, {});
}

bool ObjectLoader::ReadComponent(Object& o, const Json& desc, LoadContext& ctx) {
  if (!desc.is_object() || !desc.contains("type") || !desc["type"].is_string())
    return ctx.Fail("a component needs a \"type\"");
  std::string typeName = desc["type"].get<std::string>();
  const TypeInfo* type = TypeRegistry::Find(typeName);
  if (!type) return ctx.Fail("unknown component type \"" + typeName + "\"");
  LoadContext::Scope s(ctx, "(" + typeName + ")");
  // A component of a type the object already has (from its template) is an override.
  Component* c = nullptr;
  for (const auto& existing : o.Components())
    if (existing->Type() == type) c = existing.get();
  if (!c) {
    if (!type->create) return ctx.Fail("component type \"" + typeName + "\" cannot be placed (it is abstract)");
    c = o.AddComponent(*type);
  }
  if (auto enabled = desc.find("enabled"); enabled != desc.end()) {
    if (!enabled->is_boolean()) return ctx.Fail("\"enabled\" must be true or false");
    c->SetEnabled(enabled->get<bool>());
  }
  // The description's other keys are the component's settings (read in place, not copied).
  return ReadFields(type->fields, "component", static_cast<void*>(c), desc, ctx, {"type", "enabled"});
}

std::unique_ptr<Object> ObjectLoader::Build(const Json& d, LoadContext& ctx, int depth) {
  if (!d.is_object()) {
    ctx.Fail("an object description must be a JSON object");
    return nullptr;
  }
  for (auto it = d.begin(); it != d.end(); ++it)
    if (!ObjectKeys().count(it.key())) {
      ctx.Fail("unknown key \"" + it.key() + "\" in an object description");
      return nullptr;
    }
  std::unique_ptr<Object> o;
  if (d.contains("template")) {
    if (!d["template"].is_string()) {
      ctx.Fail("\"template\" must be a template path");
      return nullptr;
    }
    if (depth >= kMaxTemplateDepth) {
      ctx.Fail("templates nest too deep (a template that contains itself?)");
      return nullptr;
    }
    std::string path = d["template"].get<std::string>();
    const Template* t = world_.GetContent().LoadTemplate(path);
    if (!t) {
      ctx.Fail(world_.GetContent().LastError());
      return nullptr;
    }
    std::string error;
    o = BuildTemplate(*t, error, depth + 1);
    if (!o) {
      ctx.Fail("in template \"" + path + "\": " + error);
      return nullptr;
    }
  } else {
    if (++objectsBuilt_ > kMaxObjects) {
      ctx.Fail("more than " + std::to_string(kMaxObjects) +
               " objects in one load (templates that each place several of the next?)");
      return nullptr;
    }
    o.reset(new Object(world_, "Object"));
    o->staged_ = true;
  }
  auto str = [&](const char* key, std::string& out) {
    if (!d.contains(key)) return true;
    LoadContext::Scope s(ctx, key);
    return FieldCodec<std::string>::Read(d[key], out, ctx);
  };
  std::string name = o->Name(), tag = o->Tag();
  if (!str("name", name) || !str("tag", tag)) return nullptr;
  o->SetName(name);
  o->SetTag(tag);
  LoadContext::Scope named(ctx, "\"" + name + "\"");
  if (d.contains("layer")) {
    LoadContext::Scope s(ctx, "layer");
    int layer = 0;
    if (!FieldCodec<int>::Read(d["layer"], layer, ctx)) return nullptr;
    if (layer < 0 || layer > 31) {
      ctx.Fail("a layer is a number from 0 to 31");
      return nullptr;
    }
    o->SetLayer(layer);
  }
  if (d.contains("active")) {
    LoadContext::Scope s(ctx, "active");
    bool active = true;
    if (!FieldCodec<bool>::Read(d["active"], active, ctx)) return nullptr;
    o->activeSelf_ = active;
  }
  Vec3 v;
  if (d.contains("position")) {
    LoadContext::Scope s(ctx, "position");
    if (!FieldCodec<Vec3>::Read(d["position"], v, ctx)) return nullptr;
    o->SetLocalPosition(v);
  }
  if (d.contains("rotation")) {
    LoadContext::Scope s(ctx, "rotation");
    if (!FieldCodec<Vec3>::Read(d["rotation"], v, ctx)) return nullptr;
    o->SetLocalRotation(EulerDegrees(v));
  }
  if (d.contains("scale")) {
    LoadContext::Scope s(ctx, "scale");
    if (!FieldCodec<Vec3>::Read(d["scale"], v, ctx)) return nullptr;
    o->SetLocalScale(v);
  }
  if (d.contains("components")) {
    if (!d["components"].is_array()) {
      ctx.Fail("\"components\" must be a list");
      return nullptr;
    }
    // Each type once: a second entry would silently be read as an override
    // of the first, and whatever it was meant to add would be lost.
    std::map<std::string, size_t> listed;
    for (size_t i = 0; i < d["components"].size(); ++i) {
      LoadContext::Scope s(ctx, "components[" + std::to_string(i) + "]");
      const Json& desc = d["components"][i];
      if (desc.is_object() && desc.contains("type") && desc["type"].is_string()) {
        auto [first, fresh] = listed.emplace(desc["type"].get<std::string>(), i);
        if (!fresh) {
          ctx.Fail("a second \"" + first->first + "\" on this object (the first is components[" +
                   std::to_string(first->second) + "]); an object takes one component of each type");
          return nullptr;
        }
      }
      if (!ReadComponent(*o, desc, ctx)) return nullptr;
    }
  }
  if (d.contains("children")) {
    if (!d["children"].is_array()) {
      ctx.Fail("\"children\" must be a list");
      return nullptr;
    }
    for (size_t i = 0; i < d["children"].size(); ++i) {
      LoadContext::Scope s(ctx, "children[" + std::to_string(i) + "]");
      auto child = Build(d["children"][i], ctx, depth);
      if (!child) return nullptr;
      child->scene_ = nullptr;
      o->AddChild(std::move(child));
    }
  }
  // Every component of the object, its template's too: this file may have
  // changed what they stand on (the object's scale, a setting).
  for (const auto& c : o->Components()) {
    const Component* component = c.get();
    ctx.AddCheck(c->Type() ? c->Type()->name : std::string("?"), [component] { return component->CheckSettings(); });
  }
  return o;
}

std::unique_ptr<Object> ObjectLoader::BuildTemplate(const Template& t, std::string& error, int depth) {
  LoadContext ctx(t.File());
  ctx.world = &world_;
  ctx.templateProblem = [this](const std::string& p) { return world_.GetContent().TemplateProblem(p); };
  LoadContext::Scope s(ctx, "object");
  auto root = Build(t.Description(), ctx, depth);
  if (!root) {
    error = ctx.Error();
    return nullptr;
  }
  Object* r = root.get();
  for (auto& f : ctx.Fixups()) {
    Object* target = r->Find(f.path == "." ? "" : f.path);
    if (!target) {
      error = t.File() + ": " + f.where + ": no object at path \"" + f.path + "\" in this template";
      return nullptr;
    }
    if (std::string e = f.apply(*target); !e.empty()) {
      error = t.File() + ": " + f.where + ": " + e;
      return nullptr;
    }
  }
  if (std::string e = ctx.RunChecks(); !e.empty()) {
    error = e;
    return nullptr;
  }
  return root;
}

void ObjectLoader::Unstage(Object& root) {
  root.staged_ = false;
  for (Object* c : root.Children()) Unstage(*c);
}

}  // namespace fc
