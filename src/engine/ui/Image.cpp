#include "engine/ui/Image.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"

namespace fc {

FC_COMPONENT(Image)

void Image::SetFillAmount(float amount) {
  // A NaN (0/0 from a maximum of 0) reads as empty rather than poisoning the bar.
  fillAmount_ = std::isnan(amount) ? 0.0f : Clamp01(amount);
}

void Image::SetNativeSize() {
  RectTransform* rt = GetObject().GetComponent<RectTransform>();
  if (!sprite_ || !rt) return;
  // The image stays where it is (its pivot does not move, even when its
  // anchors were apart); its children keep their anchored positions.
  Vec3 at = GetObject().LocalPosition();
  rt->SetAnchors(rt->AnchorMin(), rt->AnchorMin());
  rt->SetSizeDelta(sprite_->size);
  GetObject().SetLocalPosition(at);
}

}  // namespace fc
