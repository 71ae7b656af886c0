#pragma once
// WaterFlow: scrolls its water surface's texture (the window's water shows
// the scroll, TextureScroll). Only one runs in a scene:
// before its first frame each one removes the objects of every other. The
// offset is (t * ySpeed, t * xSpeed) with t the game time since start: the
// horizontal offset follows ySpeed and the vertical one xSpeed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/TextureScroll.h"

namespace fc {
class TypeBuilder;
}

namespace fc::game {

class WaterFlow : public fc::TextureScroll {
 public:
  // The surface's own copy of its material, as far as the flow changes it.
  struct Material {
    fc::Vec2 mainTextureOffset{0.0f};
  };

  float xSpeed = 0.5f;
  float ySpeed = 0.5f;

  const Material& Mat() const { return mat; }

  static void Declare(fc::TypeBuilder& t);

 protected:
  void Created() override;
  void Start() override;
  void Update() override;

 private:
  Material mat;
};

}  // namespace fc::game
