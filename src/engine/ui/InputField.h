#pragma once
// InputField: a one-line text the player types (the profile's name). Its text
// holds at most characterLimit characters (0: no limit), counted as Unicode
// characters, not bytes, and never cut inside one. Line breaks, other control
// characters and broken UTF-8 are dropped on the way in, whether the text is
// typed or set by code.
//
// onValueChanged fires with the new text whenever it changes; onEndEdit fires
// when editing ends (the frontend's Enter, or a tap elsewhere).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Declare.h"
#include "engine/ui/Event.h"

namespace fc {

class InputField : public Component {
 public:
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;
  bool interactable = true;
  std::string placeholder;  // shown, dimmed, while the text is empty
  // Texts a controller's A offers in turn (it has no letters to type).
  std::vector<std::string> suggestions;

  const std::string& GetText() const { return text_; }
  void SetText(std::string_view text) { Set(text, true); }

  int CharacterLimit() const { return characterLimit_; }
  // A new limit shortens the current text if needed.
  void SetCharacterLimit(int limit);

  // Typing: appends what fits; removes the last character; ends editing.
  void Type(std::string_view utf8);
  void Backspace();
  void EndEdit();

  bool CanAct() const { return interactable && IsActiveAndEnabled(); }

  // The text cleaned and held to a limit (pure; used by SetText).
  static std::string Clean(std::string_view utf8, int characterLimit);
  static int CharacterCount(std::string_view utf8);

  static void Declare(TypeBuilder& t) {
    t.Field("onValueChanged", &InputField::onValueChanged)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Field("interactable", &InputField::interactable)
        .Field("placeholder", &InputField::placeholder)
        .Field("suggestions", &InputField::suggestions)
        .Field("characterLimit", &InputField::characterLimit_)
        .Field("text", &InputField::text_);
  }

 protected:
  void Created() override;

 private:
  void Set(std::string_view text, bool notify);

  std::string text_;
  int characterLimit_ = 0;
};

}  // namespace fc
