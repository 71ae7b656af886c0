#pragma once
// JsonValue: a read-only view of one value of a content file, as the readers
// of declared settings see it (see Declare.h). It keeps the JSON library out
// of the headers every component includes: engine code that parses a file
// uses the library itself, and a parsed value converts to a JsonValue where a
// setting is read from it. The view does not own the value: it lives only as
// long as the parsed file.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace fc {

// The parsed form of a content file, for engine code that includes the library.
using Json = nlohmann::json;

class JsonValue {
 public:
  JsonValue(const Json& value) : value_(&value) {}  // NOLINT: implicit, where a parsed value is read

  bool IsNull() const;
  bool IsBool() const;
  bool IsInteger() const;  // a whole number
  bool IsString() const;
  bool IsArray() const;

  // The value as that kind; call only after the matching Is...().
  bool AsBool() const;
  std::string AsString() const;

  // The number of items of a list (or members of an object).
  std::size_t Size() const;
  // Item i of a list, i < Size().
  JsonValue operator[](std::size_t i) const;

  // What kind of value this is, for messages: "string", "number", "array", ...
  const char* KindName() const;

  // The library's value (engine code that includes the library).
  const Json& Raw() const { return *value_; }

 private:
  const Json* value_;
};

}  // namespace fc
