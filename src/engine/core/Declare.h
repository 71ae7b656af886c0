#pragma once
// Declaring a component type once: its scene settings and its callable methods.
//
//   class Spinner : public fc::Component {
//    public:
//     float speed = 90.0f;
//     void Stop();
//     static void Declare(fc::TypeBuilder& t) {
//       t.Field("speed", &Spinner::speed).Method("Stop", &Spinner::Stop);
//     }
//   };
//   FC_COMPONENT(Spinner)   // in Spinner.cpp
//
// A setting's default is its member's initializer, written once in the class:
// a new component (or record) starts with it, and a scene that leaves the
// setting out keeps it.
// A derived type calls its base's Declare first. Nested plain records declare
// their fields the same way with a RecordBuilder<R>:
//   struct Prize { int coins = 0; static void Declare(fc::RecordBuilder<Prize>& r) {...} };
// Field types: bool, int, float, std::string, glm vec2/3/4 (a colour may also
// be "#RRGGBB" or "#RRGGBBAA"), glm::quat (Euler degrees), enums with
// FC_ENUM_NAMES, fc::Ref<fc::Object> and fc::Ref<SomeComponent> (a path to an
// object of the same file), fc::TemplateRef (a resource path), records, and
// std::vector of any of these.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/JsonValue.h"
#include "engine/content/LoadContext.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeInfo.h"

namespace fc {

// ---- enum names ---------------------------------------------------------------
template <class E>
struct EnumNames;  // specialise with FC_ENUM_NAMES

#define FC_ENUM_NAMES(E, ...)                                                    \
  template <>                                                                    \
  struct fc::EnumNames<E> {                                                      \
    static const std::vector<std::pair<const char*, E>>& Get() {                 \
      static const std::vector<std::pair<const char*, E>> names = {__VA_ARGS__}; \
      return names;                                                              \
    }                                                                            \
  };

template <class R>
class RecordBuilder;

template <class T>
concept DeclaredRecord = requires(RecordBuilder<T>& b) {
  T::Declare(b);
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// ---- codecs: reading one setting's JSON value -----------------------------------
template <class T>
struct FieldCodec {
  static const char* Name() {
    if constexpr (std::is_enum_v<T>) return "name";
    else return "record";
  }
  static bool Read(JsonValue j, T& out, LoadContext& ctx);
};

// A whole number that fits a 32-bit int, and a number that fits a float
// (finite): anything else is a fault at its place, never a wrapped value.
bool ReadWholeNumber(JsonValue j, int& out, LoadContext& ctx);
bool ReadNumber(JsonValue j, float& out, LoadContext& ctx);

template <>
struct FieldCodec<bool> {
  static const char* Name() { return "true or false"; }
  static bool Read(JsonValue j, bool& out, LoadContext& ctx) {
    if (!j.IsBool()) return ctx.Fail(std::string("expected true or false, got ") + j.KindName());
    out = j.AsBool();
    return true;
  }
};
template <>
struct FieldCodec<int> {
  static const char* Name() { return "a whole number"; }
  static bool Read(JsonValue j, int& out, LoadContext& ctx) { return ReadWholeNumber(j, out, ctx); }
};
template <>
struct FieldCodec<float> {
  static const char* Name() { return "a number"; }
  static bool Read(JsonValue j, float& out, LoadContext& ctx) { return ReadNumber(j, out, ctx); }
};
template <>
struct FieldCodec<std::string> {
  static const char* Name() { return "a text"; }
  static bool Read(JsonValue j, std::string& out, LoadContext& ctx) {
    if (!j.IsString()) return ctx.Fail(std::string("expected a text, got ") + j.KindName());
    out = j.AsString();
    return true;
  }
};

bool ReadFloats(JsonValue j, float* out, int n, LoadContext& ctx, bool allowColour);

template <>
struct FieldCodec<Vec2> {
  static const char* Name() { return "[x, y]"; }
  static bool Read(JsonValue j, Vec2& out, LoadContext& ctx) { return ReadFloats(j, &out.x, 2, ctx, false); }
};
template <>
struct FieldCodec<Vec3> {
  static const char* Name() { return "[x, y, z]"; }
  static bool Read(JsonValue j, Vec3& out, LoadContext& ctx) { return ReadFloats(j, &out.x, 3, ctx, false); }
};
template <>
struct FieldCodec<Vec4> {
  static const char* Name() { return "[r, g, b, a] or \"#RRGGBB\""; }
  static bool Read(JsonValue j, Vec4& out, LoadContext& ctx) { return ReadFloats(j, &out.x, 4, ctx, true); }
};
template <>
struct FieldCodec<Quat> {
  static const char* Name() { return "Euler angles [x, y, z] in degrees"; }
  static bool Read(JsonValue j, Quat& out, LoadContext& ctx) {
    Vec3 e;
    if (!ReadFloats(j, &e.x, 3, ctx, false)) return false;
    out = EulerDegrees(e);
    return true;
  }
};
template <>
struct FieldCodec<TemplateRef> {
  static const char* Name() { return "a template path"; }
  static bool Read(JsonValue j, TemplateRef& out, LoadContext& ctx) {
    if (j.IsNull()) {
      out.path.clear();
      return true;
    }
    if (!j.IsString()) return ctx.Fail(std::string("expected a template path, got ") + j.KindName());
    out.path = j.AsString();
    if (ctx.templateProblem)
      if (std::string problem = ctx.templateProblem(out.path); !problem.empty()) return ctx.Fail(problem);
    return true;
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static const char* Name() {
    if constexpr (std::is_same_v<T, Object>) return "an object path";
    else return "a path to an object with the component";
  }
  static bool Read(JsonValue j, Ref<T>& out, LoadContext& ctx) {
    out.Reset();
    if (j.IsNull()) return true;
    if (!j.IsString()) return ctx.Fail(std::string("expected an object path, got ") + j.KindName());
    Ref<T>* dst = &out;
    ctx.AddFixup(j.AsString(), [dst](Object& o) -> std::string {
      if constexpr (std::is_same_v<T, Object>) {
        *dst = &o;
        return "";
      } else {
        T* c = o.GetComponent<T>();
        if (!c) {
          const TypeInfo* info = TypeRegistry::Find(typeid(T));
          return "object \"" + o.Name() + "\" has no " + (info ? info->name : std::string("such component"));
        }
        *dst = c;
        return "";
      }
    });
    return true;
  }
};

template <class T, class A>
struct FieldCodec<std::vector<T, A>> {
  static const char* Name() { return "a list"; }
  static bool Read(JsonValue j, std::vector<T, A>& out, LoadContext& ctx) {
    if (!j.IsArray()) return ctx.Fail(std::string("expected a list, got ") + j.KindName());
    out.clear();
    out.resize(j.Size());  // sized once: fixups keep pointers to the elements
    for (size_t i = 0; i < j.Size(); ++i) {
      LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
      if (!FieldCodec<T>::Read(j[i], out[i], ctx)) return false;
    }
    return true;
  }
};

// Reads the fields of an object-shaped JSON value into owner; unknown keys fail.
bool ReadFieldSet(const std::vector<FieldInfo>& fields, const char* ownerName, void* owner, JsonValue j,
                  LoadContext& ctx);

// ---- builders -------------------------------------------------------------------
// The smallest value a number setting takes (for a vector: each coordinate;
// for a list of numbers: each item). A file that goes below it fails at the
// setting's place: a radius of 0, a negative speed.
//   t.Field("radius", &SphereCollider::radius, fc::Positive())
struct FieldMin {
  double value = 0.0;
  bool inclusive = true;  // false: the value itself is refused too
};
inline FieldMin Positive() { return {0.0, false}; }
inline FieldMin AtLeast(double v) { return {v, true}; }

// "must be more than 0, got -1"; "" when v keeps to min.
std::string BelowMinimum(double v, const FieldMin& min);

namespace detail {
template <class F>
concept TakesMinimum = std::is_arithmetic_v<F> || requires {
  F::length();
} ||(IsVector<F>::value&& std::is_arithmetic_v<typename F::value_type>);

template <class F>
bool KeepsMin(const F& v, const FieldMin& min, LoadContext& ctx) {
  if constexpr (std::is_arithmetic_v<F>) {
    std::string e = BelowMinimum(static_cast<double>(v), min);
    return e.empty() || ctx.Fail(e);
  } else if constexpr (IsVector<F>::value) {
    for (size_t i = 0; i < v.size(); ++i) {
      LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
      if (!KeepsMin(v[i], min, ctx)) return false;
    }
    return true;
  } else {
    for (int i = 0; i < F::length(); ++i) {
      LoadContext::Scope s(ctx, "[" + std::to_string(i) + "]");
      if (!KeepsMin(v[i], min, ctx)) return false;
    }
    return true;
  }
}

template <class F>
FieldInfo MakeField(const char* name, std::function<F*(void*)> locate, std::optional<FieldMin> min = {}) {
  FieldInfo f;
  f.name = name;
  f.typeName = FieldCodec<F>::Name();
  f.read = [locate, min](void* owner, JsonValue j, LoadContext& ctx) {
    F* target = locate(owner);
    if (!FieldCodec<F>::Read(j, *target, ctx)) return false;
    if constexpr (TakesMinimum<F>) {
      if (min) return KeepsMin(*target, *min, ctx);
    } else {
      (void)min;
    }
    return true;
  };
  return f;
}
}  // namespace detail

class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member) {
    static_assert(std::is_base_of_v<Component, C>);
    std::function<F*(void*)> locate = [member](void* p) {
      return &(static_cast<C*>(static_cast<Component*>(p))->*member);
    };
    info_.fields.push_back(detail::MakeField<F>(name, locate));
    return *this;
  }
  // A number setting with a smallest value (see FieldMin).
  template <class C, class F>
  TypeBuilder& Field(const char* name, F C::*member, FieldMin min) {
    static_assert(std::is_base_of_v<Component, C>);
    static_assert(detail::TakesMinimum<F>, "a minimum applies to numbers, vectors and lists of numbers");
    std::function<F*(void*)> locate = [member](void* p) {
      return &(static_cast<C*>(static_cast<Component*>(p))->*member);
    };
    info_.fields.push_back(detail::MakeField<F>(name, locate, min));
    return *this;
  }

  template <class C>
  TypeBuilder& Method(const char* name, void (C::*m)()) {
    info_.methods.push_back({name, 0, [m](Component& c, const MethodArg&) { (static_cast<C&>(c).*m)(); }});
    return *this;
  }
  template <class C, class A>
  TypeBuilder& Method(const char* name, void (C::*m)(A)) {
    using Arg = std::decay_t<A>;
    MethodArg probe{Arg{}};
    info_.methods.push_back({name, static_cast<int>(probe.index()), [m](Component& c, const MethodArg& a) {
                               if (auto* v = std::get_if<Arg>(&a)) (static_cast<C&>(c).*m)(*v);
                               else (static_cast<C&>(c).*m)(Arg{});
                             }});
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class R>
class RecordBuilder {
 public:
  template <class F>
  RecordBuilder& Field(const char* name, F R::*member) {
    std::function<F*(void*)> locate = [member](void* p) { return &(static_cast<R*>(p)->*member); };
    fields_.push_back(detail::MakeField<F>(name, locate));
    return *this;
  }
  template <class F>
  RecordBuilder& Field(const char* name, F R::*member, FieldMin min) {
    static_assert(detail::TakesMinimum<F>, "a minimum applies to numbers, vectors and lists of numbers");
    std::function<F*(void*)> locate = [member](void* p) { return &(static_cast<R*>(p)->*member); };
    fields_.push_back(detail::MakeField<F>(name, locate, min));
    return *this;
  }
  static const std::vector<FieldInfo>& Fields() {
    static const std::vector<FieldInfo> fields = [] {
      RecordBuilder b;
      R::Declare(b);
      return std::move(b.fields_);
    }();
    return fields;
  }

 private:
  std::vector<FieldInfo> fields_;
};

template <class T>
bool FieldCodec<T>::Read(JsonValue j, T& out, LoadContext& ctx) {
  if constexpr (std::is_enum_v<T>) {
    const auto& names = EnumNames<T>::Get();
    if (j.IsString()) {
      for (const auto& [n, v] : names)
        if (j.AsString() == n) {
          out = v;
          return true;
        }
      std::string all;
      for (const auto& [n, v] : names) all += std::string(all.empty() ? "" : ", ") + n;
      return ctx.Fail("unknown name \"" + j.AsString() + "\" (one of: " + all + ")");
    }
    if (j.IsInteger()) {
      // A number names a value by its position in the enum; only declared ones.
      int v = 0;
      if (!ReadWholeNumber(j, v, ctx)) return false;
      for (const auto& [n, e] : names)
        if (static_cast<int>(e) == v) {
          out = e;
          return true;
        }
      return ctx.Fail("no value " + std::to_string(v) + " among the names");
    }
    return ctx.Fail(std::string("expected a name, got ") + j.KindName());
  } else {
    static_assert(DeclaredRecord<T>, "a field type needs a FieldCodec or a static Declare(RecordBuilder<T>&)");
    out = T{};  // a record given in a file replaces the whole record
    return ReadFieldSet(RecordBuilder<T>::Fields(), "record", &out, j, ctx);
  }
}

namespace detail {
template <class T>
bool RegisterComponent(const char* name) {
  TypeInfo& info = TypeRegistry::Add(name, typeid(T));
  if constexpr (!std::is_abstract_v<T>) info.create = [] { return std::unique_ptr<Component>(new T()); };
  TypeBuilder b(info);
  T::Declare(b);
  return true;
}
}  // namespace detail

}  // namespace fc

// Registers a component type under its class name. Put it in the type's .cpp,
// inside the type's namespace (engine types: inside namespace fc).
#define FC_COMPONENT(T) [[maybe_unused]] static const bool fcRegistered_##T = ::fc::detail::RegisterComponent<T>(#T);
