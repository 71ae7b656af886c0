#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace fc {

FC_COMPONENT(Slider)

float Slider::Hold(float v) const {
  float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers_) {
    float a = std::ceil(lo), b = std::floor(hi);
    if (a <= b) v = std::clamp(std::round(v), a, b);  // else no whole number fits: keep the held value
  }
  return v;
}

void Slider::Set(float v, bool notify) {
  if (std::isnan(v)) return;  // a broken input never reaches the listeners
  float held = Hold(v);
  if (held == value_) return;
  value_ = held;
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMaxValue(float v) {
  maxValue_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool v) {
  wholeNumbers_ = v;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  if (maxValue_ == minValue_) return 0.0f;
  return Clamp01((value_ - minValue_) / (maxValue_ - minValue_));
}

void Slider::SetNormalizedValue(float t) {
  if (std::isnan(t)) return;
  SetValue(minValue_ + (maxValue_ - minValue_) * Clamp01(t));
}

}  // namespace fc
