#pragma once
// Small writes the menu's components make into scene objects they reference:
// each one is skipped when the reference is empty, so a screen that leaves a
// label out of its layout loses that label and nothing else.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fc::game {

namespace menu {

inline void SetText(const fc::Ref<fc::Text>& label, const std::string& text) {
  if (label) label->SetText(text);
}

inline void SetActive(const fc::Ref<fc::Object>& o, bool active) {
  if (o) o->SetActive(active);
}

// Sets the image's sprite and resizes it to the sprite's natural size.
inline void ShowSprite(const fc::Ref<fc::Image>& image, const fc::Sprite* sprite) {
  if (!image) return;
  image->SetSprite(sprite);
  image->SetNativeSize();
}

}  // namespace menu

}  // namespace fc::game
