#include "app/window/UiDrawer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <vector>

#include <imgui.h>
#include <stb_image.h>

#include "app/render/Gl.h"
#include "app/render/SceneRenderer.h"
#include "app/window/PointerRouter.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/KeyButton.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "platform/hudnav/HudNavigationElement.h"
#include "platform/hudnav/HudNavigationLayout.h"
#include "platform/hudnav/HudNavigationSystem.h"

namespace fc::app {

namespace {
constexpr float kPi = 3.14159265358979f;

ImU32 Col(glm::vec4 c) {
  c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
  return IM_COL32(static_cast<int>(c.r * 255), static_cast<int>(c.g * 255), static_cast<int>(c.b * 255),
                  static_cast<int>(c.a * 255));
}
glm::vec4 Shade(glm::vec4 c, float k) { return {glm::clamp(glm::vec3(c) * k, 0.0f, 1.0f), c.a}; }

bool AxisAligned(const Vec3 (&c)[4]) { return std::abs(c[0].x - c[1].x) < 0.5f && std::abs(c[1].y - c[2].y) < 0.5f; }

// Rich text laid out in lines: words keep their run's colour; lines break at
// spaces to fit the width, and at newlines.
struct Word {
  std::string text;
  glm::vec4 colour;
  float width;
  bool newline;
};

void DrawRichText(ImDrawList* list, ImFont* font, float size, const UiRect& box, const Text& text, float alpha) {
  std::vector<Word> words;
  float space = font->CalcTextSizeA(size, FLT_MAX, 0, " ").x;
  for (const auto& run : text.Runs()) {
    glm::vec4 c = text.RunColor(run);
    c.a *= alpha;
    const std::string& s = run.text;
    size_t i = 0;
    while (i < s.size()) {
      if (s[i] == '\n') {
        words.push_back({"", c, 0, true});
        ++i;
        continue;
      }
      size_t j = i;
      while (j < s.size() && s[j] != ' ' && s[j] != '\n') ++j;
      std::string w = s.substr(i, j - i);
      if (!w.empty()) words.push_back({w, c, font->CalcTextSizeA(size, FLT_MAX, 0, w.c_str()).x, false});
      if (j < s.size() && s[j] == ' ') {
        if (!words.empty()) words.back().text += ' ', words.back().width += space;
        ++j;
      }
      i = j;
    }
  }
  struct Line {
    std::vector<const Word*> words;
    float width = 0;
  };
  std::vector<Line> lines(1);
  float maxWidth = std::max(box.Size().x, size);
  for (const Word& w : words) {
    if (w.newline) {
      lines.emplace_back();
      continue;
    }
    if (!lines.back().words.empty() && lines.back().width + w.width > maxWidth + 1.0f) lines.emplace_back();
    lines.back().words.push_back(&w);
    lines.back().width += w.width;
  }
  float lineHeight = size * 1.15f;
  float total = lineHeight * lines.size();
  int a = static_cast<int>(text.alignment);
  int col = a % 3, row = a / 3;
  float y = row == 0 ? box.min.y : row == 1 ? box.Center().y - total * 0.5f : box.max.y - total;
  for (const Line& line : lines) {
    float w = line.width;
    if (!line.words.empty() && !line.words.back()->text.empty() && line.words.back()->text.back() == ' ') w -= space;
    float x = col == 0 ? box.min.x : col == 1 ? box.Center().x - w * 0.5f : box.max.x - w;
    for (const Word* word : line.words) {
      ImU32 shadow = IM_COL32(0, 0, 0, static_cast<int>(std::clamp(word->colour.a, 0.0f, 1.0f) * 150));
      float off = std::max(1.0f, size * 0.06f);
      list->AddText(font, size, ImVec2(x + off, y + off), shadow, word->text.c_str());
      list->AddText(font, size, ImVec2(x, y), Col(word->colour), word->text.c_str());
      x += word->width;
    }
    y += lineHeight;
  }
}

// A plate for a sprite without artwork: rounded, lit from above, with a rim.
void DrawPlate(ImDrawList* list, ImVec2 a, ImVec2 b, glm::vec4 colour, float rounding, float scale) {
  if (colour.a <= 0.003f) return;
  list->AddRectFilled(a, b, Col(colour), rounding);
  float h = b.y - a.y;
  if (h > 6.0f && h < 260.0f * scale && colour.a > 0.3f) {
    // A soft highlight over the top half.
    ImVec2 hb(b.x, a.y + h * 0.5f);
    list->AddRectFilled(ImVec2(a.x + 1, a.y + 1), ImVec2(hb.x - 1, hb.y), Col({1, 1, 1, 0.10f * colour.a}), rounding,
                        ImDrawFlags_RoundCornersTop);
    list->AddRect(a, b, Col({Shade(colour, 0.55f).r, Shade(colour, 0.55f).g, Shade(colour, 0.55f).b, colour.a * 0.9f}),
                  rounding, 0, std::max(1.0f, h * 0.03f));
  }
}
}  // namespace

UiDrawer::~UiDrawer() {
  for (auto& [name, t] : textures_)
    if (t.id) glDeleteTextures(1, &t.id);
}

unsigned UiDrawer::Texture(const Sprite& sprite, glm::vec2& imageSize) {
  auto it = textures_.find(sprite.image);
  if (it == textures_.end()) {
    Tex t;
    int w = 0, h = 0, n = 0;
    std::string path = contentRoot_ + "/" + sprite.image;
    if (unsigned char* px = stbi_load(path.c_str(), &w, &h, &n, 4)) {
      glGenTextures(1, &t.id);
      glBindTexture(GL_TEXTURE_2D, t.id);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
      glGenerateMipmap(GL_TEXTURE_2D);
      stbi_image_free(px);
      t.size = {static_cast<float>(w), static_cast<float>(h)};
    }
    it = textures_.emplace(sprite.image, t).first;
  }
  imageSize = it->second.size;
  return it->second.id;
}

namespace {

// An item's rectangle in window pixels: its corners (lower-left, upper-left,
// upper-right, lower-right), their bounding box, and the pixels per canvas
// unit its fonts scale by.
struct ItemQuad {
  glm::vec2 c[4];
  ImVec2 a, b;  // the bounding box's top-left and bottom-right
  float scale;
  bool aligned;  // not rotated: drawn as a rectangle
};

// False when the item is off screen or too small to see.
bool QuadOf(const UiDrawItem& item, const SceneRenderer& view, ItemQuad& q) {
  q.scale = item.scale;
  if (item.worldSpace) {
    // World-space canvases (health bars) go through the 3D view.
    for (int i = 0; i < 4; ++i)
      if (!view.WorldToScreen(item.corners[i], q.c[i])) return false;
    // Font sizes follow the projected height of the rectangle.
    float worldHeight = glm::length(item.corners[1] - item.corners[0]);
    float pixelHeight = glm::length(q.c[1] - q.c[0]);
    float units = item.bounds.Size().y;
    q.scale = units > 0 && worldHeight > 0 ? pixelHeight / units : 0.0f;
  } else {
    for (int i = 0; i < 4; ++i) q.c[i] = {item.corners[i].x, item.corners[i].y};
  }
  glm::vec2 lo = glm::min(glm::min(q.c[0], q.c[1]), glm::min(q.c[2], q.c[3]));
  glm::vec2 hi = glm::max(glm::max(q.c[0], q.c[1]), glm::max(q.c[2], q.c[3]));
  if (hi.x - lo.x < 0.5f || hi.y - lo.y < 0.5f) return false;
  q.a = ImVec2(lo.x, lo.y);
  q.b = ImVec2(hi.x, hi.y);
  q.aligned = item.worldSpace || AxisAligned(item.corners);
  return true;
}

// How bright a button's plate is: darker while held (by a finger, the mouse
// or its key), lighter under the pointer. The pointer is over the button that
// the UI system's hit test found there (`hovered`): the one a tap would press.
float ButtonLight(const UiDrawItem& item, const Button* hovered, bool pointerDown) {
  if (!item.button || !item.button->CanAct()) return 1.0f;
  const bool inside = item.button == hovered;
  KeyButton* kb = item.object->GetComponent<KeyButton>();
  const bool held = (kb && kb->Held()) || (inside && pointerDown);
  if (held) return 0.78f;
  return inside ? 1.12f : 1.0f;
}

// The part of a filled image's rectangle that shows (horizontal and vertical
// fills clip it); true for a radial fill, drawn as a pie instead.
bool FilledPart(const Image& img, ImVec2 a, ImVec2 b, ImVec2& fa, ImVec2& fb) {
  fa = a, fb = b;
  if (img.imageType != ImageType::Filled) return false;
  const float fill = img.FillAmount();
  if (img.fillMethod == FillMethod::Horizontal) {
    float w = (b.x - a.x) * fill;
    if (img.fillOrigin == 1) fa.x = b.x - w;
    else fb.x = a.x + w;
    return false;
  }
  if (img.fillMethod == FillMethod::Vertical) {
    float h = (b.y - a.y) * fill;
    if (img.fillOrigin == 1) fb.y = a.y + h;  // from the top
    else fa.y = b.y - h;
    return false;
  }
  return true;
}

// An image: its picture (texture id and size, 0 for a generated sprite), a
// pie for a radial fill, a rounded plate for generated sprites and buttons,
// otherwise a flat rectangle or quad; tinted and lit, and cut to its fill.
void DrawImage(const UiDrawItem& item, const Image& img, const ItemQuad& q, float light, unsigned tex,
               glm::vec2 texSize, ImDrawList* list) {
  const ImVec2 a = q.a, b = q.b;
  const glm::vec2* c = q.c;
  glm::vec4 colour = img.color;
  const Sprite* sprite = img.GetSprite();
  if (sprite && sprite->image.empty()) colour *= sprite->color;
  colour = Shade(colour, light);
  colour.a *= item.alpha;
  ImVec2 fa, fb;
  const bool radial = FilledPart(img, a, b, fa, fb);
  const float fill = img.FillAmount();
  if (fill <= 0.0f && img.imageType == ImageType::Filled) return;  // nothing to show
  if (sprite && !sprite->image.empty()) {
    if (!tex || texSize.x <= 0) return;
    glm::vec4 r = sprite->rect;
    if (r.z <= 0 || r.w <= 0) r = {0, 0, texSize.x, texSize.y};
    glm::vec2 uv0(r.x / texSize.x, r.y / texSize.y), uv1((r.x + r.z) / texSize.x, (r.y + r.w) / texSize.y);
    auto id = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(tex));
    list->PushClipRect(fa, fb, true);
    if (q.aligned) {
      list->AddImage(id, a, b, ImVec2(uv0.x, uv0.y), ImVec2(uv1.x, uv1.y), Col(colour));
    } else {
      list->AddImageQuad(id, ImVec2(c[1].x, c[1].y), ImVec2(c[2].x, c[2].y), ImVec2(c[3].x, c[3].y),
                         ImVec2(c[0].x, c[0].y), ImVec2(uv0.x, uv0.y), ImVec2(uv1.x, uv0.y), ImVec2(uv1.x, uv1.y),
                         ImVec2(uv0.x, uv1.y), Col(colour));
    }
    list->PopClipRect();
  } else if (radial) {
    ImVec2 centre((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f);
    float radius = std::min(b.x - a.x, b.y - a.y) * 0.5f;
    float start = -kPi * 0.5f + kPi * 0.5f * static_cast<float>(2 - img.fillOrigin);  // 0 bottom .. 3 left
    float sweep = 2.0f * kPi * fill * (img.fillClockwise ? 1.0f : -1.0f);
    list->PathLineTo(centre);
    list->PathArcTo(centre, radius, start, start + sweep, 40);
    list->PathFillConvex(Col(colour));
  } else if (q.aligned) {
    float rounding = std::min(std::min(b.x - a.x, b.y - a.y) * 0.22f, 26.0f * q.scale);
    bool round = sprite != nullptr || item.button != nullptr;
    if (round) {
      // A fill keeps the whole plate's rounded shape, clipped.
      list->PushClipRect(fa, fb, true);
      DrawPlate(list, a, b, colour, rounding, q.scale);
      list->PopClipRect();
    } else {
      list->AddRectFilled(fa, fb, Col(colour));
    }
  } else {
    list->AddQuadFilled(ImVec2(c[0].x, c[0].y), ImVec2(c[1].x, c[1].y), ImVec2(c[2].x, c[2].y), ImVec2(c[3].x, c[3].y),
                        Col(colour));
  }
}

// A slider: its track, the filled part up to the value, and the knob.
void DrawSlider(const Slider& s, const ItemQuad& q, ImDrawList* list) {
  const ImVec2 a = q.a, b = q.b;
  float t = s.NormalizedValue();
  float midY = (a.y + b.y) * 0.5f, h = std::max(4.0f, (b.y - a.y) * 0.25f);
  list->AddRectFilled(ImVec2(a.x, midY - h * 0.5f), ImVec2(b.x, midY + h * 0.5f), IM_COL32(20, 20, 25, 170), h);
  list->AddRectFilled(ImVec2(a.x, midY - h * 0.5f), ImVec2(a.x + (b.x - a.x) * t, midY + h * 0.5f),
                      IM_COL32(255, 190, 60, 255), h);
  list->AddCircleFilled(ImVec2(a.x + (b.x - a.x) * t, midY), h * 1.6f, IM_COL32(255, 255, 255, 255));
}

// An input field: a white box with its text (or the placeholder, greyed), and
// a blinking caret while it is being edited.
void DrawInputField(const InputField& f, const ItemQuad& q, bool focused, float time, ImFont* font, ImDrawList* list) {
  const ImVec2 a = q.a, b = q.b;
  list->AddRectFilled(a, b, IM_COL32(255, 255, 255, 230), 6.0f);
  list->AddRect(a, b, IM_COL32(60, 60, 70, 255), 6.0f, 0, 2.0f);
  float size = (b.y - a.y) * 0.55f;
  bool empty = f.GetText().empty();
  std::string shown = empty ? f.placeholder : f.GetText();
  if (static_cast<int>(time * 2.0f) % 2 == 0 && focused) shown += "|";
  list->AddText(font, size, ImVec2(a.x + size * 0.4f, (a.y + b.y - size) * 0.5f),
                empty ? IM_COL32(30, 30, 35, 120) : IM_COL32(30, 30, 35, 255), shown.c_str());
}

}  // namespace

// One item of the draw list: its image (or a button's plate), then a slider,
// an input field and a label over it, in that order.
void UiDrawer::DrawItem(const UiDrawItem& item, ImDrawList* list, const SceneRenderer& view, const Button* hovered,
                        bool pointerDown, float time) {
  if (item.worldSpace && item.bounds.Size().x * item.bounds.Size().y < 1e-6f) {
    DrawWorldMarker(item, list, view);
    return;
  }
  ItemQuad q;
  if (!QuadOf(item, view, q)) return;
  const float light = ButtonLight(item, hovered, pointerDown);

  // The stick draws itself (DrawStick), over where its plate would be.
  const bool isStick = item.object->GetComponent<OnScreenJoystick>() != nullptr;
  if (Image* img = isStick ? nullptr : item.image) {
    unsigned tex = 0;
    glm::vec2 texSize(0.0f);
    if (const Sprite* sprite = img->GetSprite(); sprite && !sprite->image.empty()) tex = Texture(*sprite, texSize);
    DrawImage(item, *img, q, light, tex, texSize, list);
  } else if (item.button) {
    DrawPlate(list, q.a, q.b, Shade({0.95f, 0.6f, 0.15f, 0.95f * item.alpha}, light), (q.b.y - q.a.y) * 0.25f, q.scale);
  }
  // The keyboard's and controller's focus: a bright frame round the control.
  if (navFocus_ && (navFocus_ == item.button || navFocus_ == item.inputField || navFocus_ == item.slider)) {
    float rounding = std::min(std::min(q.b.x - q.a.x, q.b.y - q.a.y) * 0.22f, 26.0f * q.scale);
    float pad = 5.0f * q.scale;
    list->AddRect(ImVec2(q.a.x - pad, q.a.y - pad), ImVec2(q.b.x + pad, q.b.y + pad), IM_COL32(255, 224, 90, 255),
                  rounding + pad, 0, std::max(2.0f, 6.0f * q.scale));
  }
  if (Slider* s = item.slider) DrawSlider(*s, q, list);
  if (InputField* f = item.inputField) DrawInputField(*f, q, focused_ == f, time, bold_, list);
  if (Text* t = item.text) {
    float size = t->fontSize * q.scale;
    if (size >= 3.0f && t->color.a * item.alpha > 0.003f) {
      UiRect box{{q.a.x, q.a.y}, {q.b.x, q.b.y}};
      DrawRichText(list, bold_ ? bold_ : ImGui::GetFont(), size, box, *t, item.alpha);
    }
  }
}

// Window pixels per canvas unit of the HUD: the radar and the compass scale
// with the controls laid out around them.
float UiDrawer::HudScale(World& world, glm::vec2 screen) {
  if (auto* ui = world.System<UiSystem>())
    for (Canvas* c : ui->Canvases())
      if (c->renderMode != CanvasRenderMode::WorldSpace) return c->ScaleFactor();
  return screen.y / 1080.0f;
}

void UiDrawer::DrawNavigation(World& world, ImDrawList* list, glm::vec2 screen, float scale) {
  auto* nav = world.System<HudNavigationSystem>();
  if (!nav || !nav->Player()) return;
  auto markers = nav->Markers();
  // Radar: a disc at the top right, under the coins and the pause button, with
  // the player at its centre looking up and the markers within radar range around it.
  const float r = HudNavigationLayout::RadarRadius(scale);
  const Vec2 rc = HudNavigationLayout::RadarCentre(screen, scale);
  ImVec2 centre(rc.x, rc.y);
  list->AddCircleFilled(centre, r, IM_COL32(12, 30, 18, 150), 64);
  list->AddCircle(centre, r, IM_COL32(220, 255, 220, 170), 64, 2.0f * scale);
  list->AddCircle(centre, r * 0.5f, IM_COL32(220, 255, 220, 60), 48, 1.0f * scale);
  list->AddLine(ImVec2(centre.x - r, centre.y), ImVec2(centre.x + r, centre.y), IM_COL32(220, 255, 220, 40));
  list->AddLine(ImVec2(centre.x, centre.y - r), ImVec2(centre.x, centre.y + r), IM_COL32(220, 255, 220, 40));
  // The player at the centre, looking up.
  list->AddTriangleFilled(ImVec2(centre.x, centre.y - 9 * scale), ImVec2(centre.x - 6 * scale, centre.y + 6 * scale),
                          ImVec2(centre.x + 6 * scale, centre.y + 6 * scale), IM_COL32(255, 255, 255, 255));
  for (const auto& m : markers) {
    if (!m.element->radar.show || !m.inRadarRange) continue;
    float t = m.groundDistance / std::max(1.0f, nav->radarRange);
    float ang = glm::radians(m.bearing);
    ImVec2 p(centre.x + std::sin(ang) * t * r, centre.y - std::cos(ang) * t * r);
    bool food = m.object && m.object->CompareTag("Food");
    ImU32 colour =
        food ? IM_COL32(120, 255, 90, 255)
             : (m.object && m.object->CompareTag("Coin") ? IM_COL32(255, 210, 60, 255) : IM_COL32(255, 70, 50, 255));
    list->AddCircleFilled(p, 5.0f * scale, colour, 16);
    list->AddCircle(p, 5.0f * scale, IM_COL32(0, 0, 0, 160), 16, 1.0f);
  }
  // Compass bar along the top centre: the player's heading with N/E/S/W and the markers.
  float heading = nav->ViewHeading();
  Vec2 cmin, cmax;
  HudNavigationLayout::CompassBox(screen, scale, cmin, cmax);
  float barW = cmax.x - cmin.x, barH = cmax.y - cmin.y;
  ImVec2 a(cmin.x, cmin.y), b(cmax.x, cmax.y);
  list->AddRectFilled(a, b, IM_COL32(10, 14, 12, 130), barH * 0.5f);
  list->PushClipRect(a, b, true);
  float pxPerDeg = barW / 160.0f;
  const char* names[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  for (int k = 0; k < 8; ++k) {
    float d = std::fmod(k * 45.0f - heading + 540.0f, 360.0f) - 180.0f;
    float x = (a.x + b.x) * 0.5f + d * pxPerDeg;
    float size = (k % 2 ? 15.0f : 20.0f) * scale;
    ImVec2 ts = bold_->CalcTextSizeA(size, FLT_MAX, 0, names[k]);
    list->AddText(bold_, size, ImVec2(x - ts.x * 0.5f, (a.y + b.y - ts.y) * 0.5f),
                  k == 0 ? IM_COL32(255, 90, 70, 255) : IM_COL32(255, 255, 255, 230), names[k]);
  }
  for (int k = 0; k < 36; ++k) {
    float d = std::fmod(k * 10.0f - heading + 540.0f, 360.0f) - 180.0f;
    float x = (a.x + b.x) * 0.5f + d * pxPerDeg;
    if (k % 9 == 0) continue;
    list->AddLine(ImVec2(x, b.y - barH * 0.25f), ImVec2(x, b.y - 2), IM_COL32(255, 255, 255, 90), 1.0f);
  }
  for (const auto& m : markers) {
    if (!m.element->compassBar.show) continue;
    float d = std::fmod(m.heading - heading + 540.0f, 360.0f) - 180.0f;
    float x = (a.x + b.x) * 0.5f + d * pxPerDeg;
    bool food = m.object && m.object->CompareTag("Food");
    ImU32 colour = food ? IM_COL32(120, 255, 90, 255) : IM_COL32(255, 70, 50, 255);
    list->AddTriangleFilled(ImVec2(x, a.y + 3), ImVec2(x - 6 * scale, a.y + 3 + 9 * scale),
                            ImVec2(x + 6 * scale, a.y + 3 + 9 * scale), colour);
  }
  list->PopClipRect();
  list->AddLine(ImVec2((a.x + b.x) * 0.5f, a.y - 2), ImVec2((a.x + b.x) * 0.5f, b.y + 2), IM_COL32(255, 220, 120, 255),
                2.0f * scale);
}

void UiDrawer::DrawWorldMarker(const UiDrawItem& item, ImDrawList* list, const SceneRenderer& view) {
  // A world-space canvas without a size of its own (an enemy's health bar, a
  // damage popup): a bar or a label floating at its object, sized by distance.
  glm::vec3 at = item.object->Position();
  glm::vec2 p, q;
  if (!view.WorldToScreen(at, p) || !view.WorldToScreen(at + view.CameraRight(), q)) return;
  float perMetre = glm::length(q - p);
  if (perMetre < 2.0f) return;  // too far to read
  if (Image* img = item.image) {
    float w = std::clamp(perMetre * 1.3f, 24.0f, 220.0f), h = std::max(4.0f, w * 0.11f);
    ImVec2 a(p.x - w * 0.5f, p.y - h * 0.5f), b(p.x + w * 0.5f, p.y + h * 0.5f);
    float fill = img->imageType == ImageType::Filled ? img->FillAmount() : 1.0f;
    list->AddRectFilled(ImVec2(a.x - 2, a.y - 2), ImVec2(b.x + 2, b.y + 2), IM_COL32(0, 0, 0, 160), h * 0.5f);
    if (fill > 0.0f) list->AddRectFilled(a, ImVec2(a.x + (b.x - a.x) * fill, b.y), Col(img->color), h * 0.5f);
  }
  if (Text* t = item.text; t && t->color.a > 0.003f) {
    float size = std::clamp(perMetre * 0.55f, 12.0f, 64.0f);
    std::string shown = t->ShownText();
    ImVec2 ts = bold_->CalcTextSizeA(size, FLT_MAX, 0, shown.c_str());
    UiRect box{{p.x - ts.x * 0.5f, p.y - ts.y * 0.5f}, {p.x + ts.x * 0.5f, p.y + ts.y * 0.5f}};
    DrawRichText(list, bold_, size, box, *t, 1.0f);
  }
}

void UiDrawer::DrawStick(World& world, ImDrawList* list) {
  glm::vec2 c;
  float radius;
  if (!PointerRouter::StickCircle(world, c, radius)) return;
  OnScreenJoystick* stick = OnScreenJoystick::Instance();
  ImVec2 centre(c.x, c.y);
  glm::vec2 d = stick->Direction();
  bool pressed = stick->Pressed();
  list->AddCircleFilled(centre, radius, IM_COL32(20, 25, 20, pressed ? 110 : 80), 48);
  list->AddCircle(centre, radius, IM_COL32(255, 255, 255, 140), 48, std::max(2.0f, radius * 0.04f));
  for (int k = 0; k < 4; ++k) {  // direction ticks
    float ang = k * kPi * 0.5f;
    ImVec2 p(centre.x + std::cos(ang) * radius * 0.8f, centre.y + std::sin(ang) * radius * 0.8f);
    list->AddCircleFilled(p, radius * 0.05f, IM_COL32(255, 255, 255, 120));
  }
  ImVec2 knob(centre.x + d.x * radius * 0.55f, centre.y - d.y * radius * 0.55f);
  list->AddCircleFilled(knob, radius * 0.42f, IM_COL32(255, 255, 255, pressed ? 230 : 170), 40);
  list->AddCircle(knob, radius * 0.42f, IM_COL32(40, 60, 40, 200), 40, 2.0f);
}

void UiDrawer::Draw(World& world, UiSystem& ui, const SceneRenderer& view, ImDrawList* list, glm::vec2 pointer,
                    bool pointerDown, float time) {
  focused_ = ui.Focused();
  navFocus_ = nullptr;
  if (FocusNavigator* nav = FocusNavigator::Of(world))
    navFocus_ = nav->FocusedButton()  ? static_cast<const void*>(nav->FocusedButton())
                : nav->FocusedField() ? static_cast<const void*>(nav->FocusedField())
                                      : static_cast<const void*>(nav->FocusedSlider());
  // The button under the pointer, by the hit test taps go through (before the
  // draw list: a hit test rebuilds it).
  const Button* hovered = ui.HitTest(pointer).button;
  const auto& items = ui.DrawList();
  // World-space canvases (health bars) come first in the list: under the HUD.
  for (const UiDrawItem& item : items)
    if (item.worldSpace) DrawItem(item, list, view, hovered, pointerDown, time);
  glm::vec2 screen = ui.ScreenSize();
  DrawNavigation(world, list, screen, HudScale(world, screen));
  for (const UiDrawItem& item : items)
    if (!item.worldSpace) DrawItem(item, list, view, hovered, pointerDown, time);
  DrawStick(world, list);
}

}  // namespace fc::app
