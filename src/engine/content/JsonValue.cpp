#include "engine/content/JsonValue.h"

#include <nlohmann/json.hpp>

namespace fc {

bool JsonValue::IsNull() const { return value_->is_null(); }
bool JsonValue::IsBool() const { return value_->is_boolean(); }
bool JsonValue::IsInteger() const { return value_->is_number_integer(); }
bool JsonValue::IsString() const { return value_->is_string(); }
bool JsonValue::IsArray() const { return value_->is_array(); }

bool JsonValue::AsBool() const { return value_->get<bool>(); }
std::string JsonValue::AsString() const { return value_->get<std::string>(); }

std::size_t JsonValue::Size() const { return value_->size(); }
JsonValue JsonValue::operator[](std::size_t i) const { return JsonValue((*value_)[i]); }

const char* JsonValue::KindName() const { return value_->type_name(); }

}  // namespace fc
