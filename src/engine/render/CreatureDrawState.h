#pragma once
// CreatureDrawState: what the window needs to draw a creature that only the
// creature's own rules know. The renderer poses a creature from its Animator
// and from how its object moves; the hurt flinch comes from here. The game's
// component that owns a creature is one (it derives from this) and writes it
// every frame in its after-update pass, after the delayed calls and the
// animation, so the window sees the frame's last word; a creature without
// one shows no flinch.
#include "engine/core/Component.h"

namespace fc {

class CreatureDrawState : public Component {
 public:
  // The creature's health as the window shows it: a drop from one drawn
  // frame to the next plays the short hurt flinch; a drop from below 0 (no
  // health shown yet) does not.
  float shownHealth = -1.0f;
};

}  // namespace fc
