#include "engine/ui/UiSystem.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace fc {

FC_WORLD_SYSTEM(UiSystem, kPriorityUi)

namespace {

template <class T>
T* Running(const Object& o) {
  T* c = o.GetComponent<T>();
  return c && c->IsActiveAndEnabled() ? c : nullptr;
}

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

// Inside a convex quad of either winding (mirrored objects turn it round).
bool InQuad(const Vec3 (&c)[4], Vec2 p) {
  float area = Cross(Vec2(c[2] - c[0]), Vec2(c[3] - c[1]));
  if (area == 0.0f) return false;
  bool neg = false, pos = false;
  for (int i = 0; i < 4; ++i) {
    float s = Cross(Vec2(c[(i + 1) % 4] - c[i]), p - Vec2(c[i]));
    if (s < 0) neg = true;
    if (s > 0) pos = true;
  }
  return !(neg && pos);
}

bool CatchesTaps(const UiDrawItem& it) {
  if (!it.blocksTaps) return false;
  return (it.image && it.image->raycastTarget) || (it.text && it.text->raycastTarget) || it.button || it.slider ||
         it.inputField;
}

}  // namespace

void UiSystem::SetScreenSize(Vec2 pixels) {
  if (!(pixels.x >= 1.0f && pixels.y >= 1.0f) || pixels == screenSize_) return;
  std::vector<Object*> roots;
  for (const auto* list : {&canvases_, &laidOut_})
    for (const auto& ref : *list)
      if (Canvas* c = ref.Get(); c && c->IsRoot() && c->renderMode == CanvasRenderMode::ScreenSpaceOverlay &&
                                 std::find(roots.begin(), roots.end(), &c->GetObject()) == roots.end())
        roots.push_back(&c->GetObject());
  UiLayout::KeepAnchoredPositions(roots, [&] { screenSize_ = pixels; });
}

void UiSystem::RegisterCanvas(Canvas* canvas) {
  std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
  for (const auto& r : canvases_)
    if (r.Get() == canvas) return;
  canvases_.emplace_back(canvas);
}

void UiSystem::TrackCanvas(Canvas* canvas) {
  std::erase_if(laidOut_, [](const Ref<Canvas>& r) { return !r; });
  for (const auto& r : laidOut_)
    if (r.Get() == canvas) return;
  laidOut_.emplace_back(canvas);
}

std::vector<Canvas*> UiSystem::Canvases() const {
  std::vector<Canvas*> out;
  for (const auto& r : canvases_)
    if (Canvas* c = r.Get(); c && c->IsActiveAndEnabled() && c->IsRoot()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    bool aw = a->renderMode == CanvasRenderMode::WorldSpace, bw = b->renderMode == CanvasRenderMode::WorldSpace;
    if (aw != bw) return aw;
    return a->sortOrder < b->sortOrder;
  });
  return out;
}

const std::vector<UiDrawItem>& UiSystem::DrawList() {
  Build();
  return items_;
}

void UiSystem::Build() {
  items_.clear();
  for (Canvas* canvas : Canvases()) {
    Object& o = canvas->GetObject();
    walkWorld_ = canvas->renderMode == CanvasRenderMode::WorldSpace;
    glm::mat4 m;
    UiRect rect = UiLayout::LocalRect(o);
    if (walkWorld_) {
      walkScale_ = 1.0f;
      m = o.LocalToWorld();
    } else {
      // Canvas units (y up, origin lower-left) to window pixels (y down).
      walkScale_ = canvas->ScaleFactor();
      Vec2 size = canvas->Size();
      m = glm::translate(glm::mat4(1.0f), Vec3(0.0f, screenSize_.y, 0.0f)) *
          glm::scale(glm::mat4(1.0f), Vec3(walkScale_, -walkScale_, 1.0f)) *
          glm::translate(glm::mat4(1.0f), Vec3(size * 0.5f, 0.0f));
    }
    Visit(o, m, rect, *canvas, 0, 1.0f, true);
  }
}

void UiSystem::Visit(Object& o, const glm::mat4& m, const UiRect& rect, Canvas& root, int depth, float alpha,
                     bool blocks) {
  if (!o.ActiveInHierarchy()) return;
  if (depth > 0)
    if (Canvas* nested = o.GetComponent<Canvas>(); nested && !nested->IsActiveAndEnabled()) return;
  if (CanvasGroup* group = Running<CanvasGroup>(o)) {
    alpha *= Clamp01(group->alpha);
    blocks = blocks && group->blocksRaycasts;
  }
  UiDrawItem it;
  it.image = Running<Image>(o);
  it.text = Running<Text>(o);
  it.button = Running<Button>(o);
  it.slider = Running<Slider>(o);
  it.inputField = Running<InputField>(o);
  if (it.image || it.text || it.button || it.slider || it.inputField) {
    it.object = &o;
    it.canvas = &root;
    it.worldSpace = walkWorld_;
    it.depth = depth;
    it.scale = walkScale_;
    it.alpha = alpha;
    it.blocksTaps = blocks;
    const Vec2 local[4] = {rect.min, Vec2(rect.min.x, rect.max.y), rect.max, Vec2(rect.max.x, rect.min.y)};
    it.bounds = UiRect{Vec2(1e30f), Vec2(-1e30f)};
    for (int i = 0; i < 4; ++i) {
      it.corners[i] = Vec3(m * glm::vec4(local[i], 0.0f, 1.0f));
      it.bounds.min = glm::min(it.bounds.min, Vec2(it.corners[i]));
      it.bounds.max = glm::max(it.bounds.max, Vec2(it.corners[i]));
    }
    items_.push_back(it);
  }
  for (Object* child : o.Children())
    Visit(*child, m * UiLayout::LocalMatrix(*child), UiLayout::RectIn(*child, rect), root, depth + 1, alpha, blocks);
}

UiHit UiSystem::HitTest(Vec2 pixel) {
  Build();
  UiHit hit;
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    if (it->worldSpace || !CatchesTaps(*it) || !InQuad(it->corners, pixel)) continue;
    hit.object = it->object;
    const Object* stop = it->canvas->GetObject().Parent();
    for (const Object* o = it->object; o && o != stop; o = o->Parent()) {
      if ((hit.button = Running<Button>(*o))) break;
      if ((hit.slider = Running<Slider>(*o))) break;
      if ((hit.inputField = Running<InputField>(*o))) break;
    }
    break;
  }
  return hit;
}

bool UiSystem::PointOn(const Object& object, Vec2 uv, Vec2& pixel) {
  Build();
  for (const UiDrawItem& it : items_) {
    if (it.object != &object || it.worldSpace) continue;
    // corners: lower-left, upper-left, upper-right, lower-right.
    Vec2 c0(it.corners[0]), c1(it.corners[1]), c3(it.corners[3]);
    pixel = c0 + (c3 - c0) * uv.x + (c1 - c0) * uv.y;
    return true;
  }
  return false;
}

bool UiSystem::PointWithin(const Object& object, Vec2 pixel, Vec2& uv) {
  Build();
  for (const UiDrawItem& it : items_) {
    if (it.object != &object || it.worldSpace) continue;
    Vec2 c0(it.corners[0]), a(Vec2(it.corners[3]) - c0), b(Vec2(it.corners[1]) - c0), d = pixel - c0;
    float det = a.x * b.y - a.y * b.x;
    if (det == 0.0f) return false;
    uv = {(d.x * b.y - d.y * b.x) / det, (a.x * d.y - a.y * d.x) / det};
    return true;
  }
  return false;
}

void UiSystem::BeginFrame() {
  auto* input = GetWorld().System<InputSystem>();
  if (!input || input->State().UiEvents().empty()) return;
  // Copied: a press may change the screen, or the scene.
  const std::vector<UiPointerEvent> events = input->State().UiEvents();
  for (const UiPointerEvent& e : events) {
    Object* o = GetWorld().ActiveScene().Find(e.path);
    if (!o) o = GetWorld().PersistentScene().Find(e.path);
    Vec2 pixel;
    if (!o || !PointOn(*o, Vec2(e.u, e.v), pixel)) {
      Log::Warning("replay: no control shown at \"" + e.path + "\" for a finger; skipped");
      if (e.kind == UiPointerEvent::Kind::Up) {
        pressed_.Reset();
        dragging_.Reset();
      }
      continue;
    }
    switch (e.kind) {
      case UiPointerEvent::Kind::Down: PointerDown(pixel); break;
      case UiPointerEvent::Kind::Move: PointerMove(pixel); break;
      case UiPointerEvent::Kind::Up: PointerUp(pixel); break;
    }
  }
}

void UiSystem::PointerDown(Vec2 pixel) {
  UiHit h = HitTest(pixel);
  Focus(h.inputField && h.inputField->CanAct() ? h.inputField : nullptr);
  pressed_.Reset();
  dragging_.Reset();
  if (h.button && h.button->PointerDown()) pressed_ = h.button;
  if (h.slider && h.slider->CanAct()) {
    dragging_ = h.slider;
    DragSlider(*h.slider, pixel);
  }
}

void UiSystem::PointerMove(Vec2 pixel) {
  if (Slider* s = dragging_.Get(); s && s->CanAct()) DragSlider(*s, pixel);
}

bool UiSystem::PointerUp(Vec2 pixel) {
  Button* b = pressed_.Get();
  pressed_.Reset();
  dragging_.Reset();
  if (!b) return false;
  b->PointerUp();
  // The release may have changed the screen: look again.
  return HitTest(pixel).button == b && b->Click();
}

bool UiSystem::Tap(Vec2 pixel) {
  PointerDown(pixel);
  return PointerUp(pixel);
}

void UiSystem::DragSlider(Slider& slider, Vec2 pixel) {
  Build();
  for (const auto& it : items_) {
    if (it.object != &slider.GetObject()) continue;
    bool vertical =
        slider.direction == SliderDirection::BottomToTop || slider.direction == SliderDirection::TopToBottom;
    Vec2 a = Vec2(it.corners[0]), b = Vec2(vertical ? it.corners[1] : it.corners[3]);
    Vec2 axis = b - a;
    float len2 = glm::dot(axis, axis);
    if (len2 <= 0.0f) return;
    float t = Clamp01(glm::dot(pixel - a, axis) / len2);
    if (slider.direction == SliderDirection::RightToLeft || slider.direction == SliderDirection::TopToBottom)
      t = 1.0f - t;
    slider.SetNormalizedValue(t);
    return;
  }
}

void UiSystem::Focus(InputField* field) {
  InputField* old = focused_.Get();
  if (old == field) return;
  focused_ = field;
  if (old) old->EndEdit();
}

InputField* UiSystem::Focused() const {
  InputField* f = focused_.Get();
  return f && f->CanAct() ? f : nullptr;
}

void UiSystem::TypeText(std::string_view utf8) {
  if (InputField* f = Focused()) f->Type(utf8);
}

void UiSystem::Backspace() {
  if (InputField* f = Focused()) f->Backspace();
}

void UiSystem::Submit() {
  InputField* f = Focused();
  focused_.Reset();
  if (f) f->EndEdit();
}

}  // namespace fc
