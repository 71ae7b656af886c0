#pragma once
// Slider: a value between minValue and maxValue (whole numbers only, if set).
// Setting the value holds it to the range; when the held value differs from
// the old one, onValueChanged fires with it (the settings screen saves the
// music volume from there). SetValueWithoutNotify changes it silently.
#include "engine/core/Component.h"
#include "engine/core/Declare.h"
#include "engine/ui/Event.h"

namespace fc {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Component {
 public:
  Event<float> onValueChanged;
  bool interactable = true;
  SliderDirection direction = SliderDirection::LeftToRight;

  float Value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }

  float MinValue() const { return minValue_; }
  float MaxValue() const { return maxValue_; }
  bool WholeNumbers() const { return wholeNumbers_; }
  // Changing the range or the rounding holds the value to it (and notifies).
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);

  // The value as a share of the range, 0..1.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  bool CanAct() const { return interactable && IsActiveAndEnabled(); }

  static void Declare(TypeBuilder& t) {
    t.Field("onValueChanged", &Slider::onValueChanged)
        .Field("interactable", &Slider::interactable)
        .Field("direction", &Slider::direction)
        .Field("minValue", &Slider::minValue_)
        .Field("maxValue", &Slider::maxValue_)
        .Field("wholeNumbers", &Slider::wholeNumbers_)
        .Field("value", &Slider::value_)
        .Method("SetValue", &Slider::SetValue);
  }

 protected:
  // The data's value is held to the data's range, silently.
  void Created() override { value_ = Hold(value_); }

 private:
  float Hold(float v) const;
  void Set(float v, bool notify);

  float minValue_ = 0.0f;
  float maxValue_ = 1.0f;
  bool wholeNumbers_ = false;
  float value_ = 0.0f;
};

}  // namespace fc

FC_ENUM_NAMES(fc::SliderDirection, {"LeftToRight", fc::SliderDirection::LeftToRight},
              {"RightToLeft", fc::SliderDirection::RightToLeft}, {"BottomToTop", fc::SliderDirection::BottomToTop},
              {"TopToBottom", fc::SliderDirection::TopToBottom})
