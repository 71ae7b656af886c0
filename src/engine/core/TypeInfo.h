#pragma once
// What the engine knows of a component type: its name, how to make one, its
// scene settings (each declared once, with its type; its default is the
// member's initializer) and the
// methods that can be called by name (delayed calls, animation events,
// controls bound in scene data). The loader, its error messages and the
// frontend's inspector all read this one declaration.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "engine/content/JsonValue.h"

namespace fc {

class Component;
class LoadContext;

// The argument a control may pass to a bound method: none, or one value.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

struct FieldInfo {
  std::string name;
  std::string typeName;                                            // for messages: "int", "object path", ...
  std::function<bool(void* owner, JsonValue, LoadContext&)> read;  // false: ctx holds the error
};

struct MethodInfo {
  std::string name;
  int argIndex = 0;  // index into MethodArg of the parameter type (0: none)
  std::function<void(Component&, const MethodArg&)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const MethodInfo* FindMethod(std::string_view methodName) const;
};

// The registry of component types, filled at start-up by FC_COMPONENT.
class TypeRegistry {
 public:
  static const TypeInfo* Find(std::string_view name);
  static const TypeInfo* Find(std::type_index type);
  static TypeInfo& Add(std::string name, std::type_index type);
  static std::vector<const TypeInfo*> All();
};

}  // namespace fc
