#pragma once
// TextureScroll: how far a surface's texture has moved, in texture units.
// The renderer's water ripples follow the first running one in the world (or
// drift slowly on their own when there is none); the game's flowing water is
// one (it derives from this) and moves it every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace fc {

class TextureScroll : public Component {
 public:
  Vec2 scrollOffset{0.0f};
};

}  // namespace fc
