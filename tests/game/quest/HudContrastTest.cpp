// Every text of the gameplay scene's HUD and panels reads at a contrast of at
// least 4.5:1 (relative luminance, (L1 + 0.05) / (L2 + 0.05)) against what is
// drawn behind it.
//
// Each of the HUD's parts (the in-play controls, each panel, each counter and
// fade) is shown alone with everything it can show switched on, and laid out;
// behind a text lies each image drawn before it whose rectangle meets the
// text's, blended in draw order: the image's colour times its generated
// sprite's colour, as the UI drawer tints it. An image that covers only part
// of the text's rectangle, or a filled bar, may or may not be behind a given
// letter, so the text must read against the blend with it and without it.
// Fades and labels that their clips bring in are judged at the highest alpha
// their clips give them.
//
// Under a translucent image, or under none, the 3D view shows through: it may
// be anything from a night sky to a sunlit rock, so the text is judged over
// both a black and a white world. Over the bare world a text has nothing but
// the dark drop shadow the drawer puts under every word (black at 150/255), so
// there it is judged against that shadow laid over a white world.
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/store/MemorySettingsStore.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/core/SavedState.h"

using namespace fc::game;

namespace {

using Rgb = glm::vec3;

float Linear(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float Luminance(Rgb c) { return 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b); }
float Contrast(Rgb a, Rgb b) {
  float la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}
Rgb Over(Rgb under, glm::vec4 top) { return glm::mix(under, Rgb(top), std::clamp(top.a, 0.0f, 1.0f)); }

std::string Hex(Rgb c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02X%02X%02X", static_cast<int>(std::lround(c.r * 255)),
                static_cast<int>(std::lround(c.g * 255)), static_cast<int>(std::lround(c.b * 255)));
  return s;
}

// The highest value a clip of the object's animator gives `property` on the
// object itself (path "") or on a child (its name), or -1 when none does.
float ClipPeak(const std::string& controller, const std::string& path, const std::string& property) {
  std::ifstream in(std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/animation/" + controller + ".json");
  nlohmann::json clip = nlohmann::json::parse(in, nullptr, false);
  float peak = -1.0f;
  if (!clip.is_object()) return peak;
  for (const auto& state : clip.value("states", nlohmann::json::array()))
    for (const auto& curve : state.value("curves", nlohmann::json::array()))
      if (curve.value("path", "") == path && curve.value("property", "") == property)
        for (const auto& key : curve["keys"])
          if (key["value"].is_number()) peak = std::max(peak, key["value"].get<float>());
  return peak;
}

bool Meets(const fc::UiRect& a, const fc::UiRect& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}
bool Covers(const fc::UiRect& outer, const fc::UiRect& inner) {
  return outer.min.x <= inner.min.x + 0.5f && outer.min.y <= inner.min.y + 0.5f && outer.max.x >= inner.max.x - 0.5f &&
         outer.max.y >= inner.max.y - 0.5f;
}

class HudContrast : public ::testing::Test {
 protected:
  void SetUp() override {
    fc::Prefs::Use(&store);
    SavedState::SetQuestId(0);
    SavedState::SetSelectedDino(1);
    SavedState::SetTutorialLevel(1);
    ASSERT_EQ(world.LoadSceneNow("Gameplay"), "");
    world.RunFrame(0.02f);
    hud = world.ActiveScene().Find("HUD");
    ASSERT_NE(hud, nullptr);
  }
  void TearDown() override { fc::Prefs::Use(nullptr); }

  static void ShowAll(fc::Object* o) {
    o->SetActive(true);
    for (fc::Object* c : o->Children()) ShowAll(c);
  }

  // The animator's controller above or on `o`, and o's path below it.
  static std::string Controller(fc::Object* o, fc::Object*& animated) {
    for (fc::Object* p = o; p; p = p->Parent())
      if (auto* a = p->GetComponent<fc::Animator>()) {
        animated = p;
        return a->controller.name;
      }
    return "";
  }

  glm::vec4 ImageColour(const fc::UiDrawItem& item) {
    glm::vec4 c = item.image->color;
    if (const fc::Sprite* s = item.image->GetSprite()) c *= s->image.empty() ? s->color : PictureAverage(s->image);
    c.a = Peak(item.object, "Image.alpha", c.a) * item.alpha;
    return c;
  }

  // A picture's average colour, its pixels weighted by their alpha (the
  // drawer multiplies the picture by the image's colour).
  glm::vec4 PictureAverage(const std::string& file) {
    auto it = pictures.find(file);
    if (it != pictures.end()) return it->second;
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load((std::string(FERNCLAW_SOURCE_CONTENT_DIR) + "/" + file).c_str(), &w, &h, &n, 4);
    EXPECT_NE(px, nullptr) << file;
    glm::dvec3 sum(0.0);
    double alpha = 0.0;
    for (int i = 0; px && i < w * h; ++i) {
      double a = px[i * 4 + 3] / 255.0;
      sum += a * glm::dvec3(px[i * 4], px[i * 4 + 1], px[i * 4 + 2]) / 255.0;
      alpha += a;
    }
    if (px) stbi_image_free(px);
    glm::vec4 avg =
        alpha > 0 ? glm::vec4(glm::vec3(sum / alpha), static_cast<float>(alpha / (w * h))) : glm::vec4(0.0f);
    return pictures[file] = avg;
  }

  // An alpha its clip raises it to, if any.
  float Peak(fc::Object* o, const std::string& property, float alpha) {
    fc::Object* animated = nullptr;
    std::string controller = Controller(o, animated);
    if (controller.empty()) return alpha;
    float peak = ClipPeak(controller, o == animated ? "" : o->Name(), property);
    return peak >= 0.0f ? peak : alpha;
  }

  // The band of the text's rectangle its lines take (the drawer's line
  // height is 1.15 font sizes), set by its alignment; the full width.
  static fc::UiRect GlyphBand(const fc::UiDrawItem& item) {
    fc::UiRect box = item.bounds;
    float lines = 1.0f + static_cast<float>(std::count(item.text->GetText().begin(), item.text->GetText().end(), '\n'));
    float h = std::min(box.max.y - box.min.y, item.text->fontSize * item.scale * 1.15f * lines);
    int row = static_cast<int>(item.text->alignment) / 3;
    float top = row == 0 ? box.min.y : row == 1 ? (box.min.y + box.max.y - h) * 0.5f : box.max.y - h;
    return {{box.min.x, top}, {box.max.x, top + h}};
  }

  // Each failing text of the part, with its colours.
  std::vector<std::string> Failures(fc::Object* part) {
    for (fc::Object* other : hud->Children()) other->SetActive(other == part);
    // Clips stay where the data leaves them (their alphas are taken at their
    // peaks below), so no banner is caught at the size it zooms in from.
    std::vector<fc::Animator*> clips;
    part->GetComponentsInChildren<fc::Animator>(clips, true);
    for (fc::Animator* a : clips) a->SetEnabled(false);
    ShowAll(part);
    world.RunFrame(0.0f);
    std::vector<std::string> out;
    const auto& items = world.System<fc::UiSystem>()->DrawList();
    for (size_t i = 0; i < items.size(); ++i) {
      const fc::UiDrawItem& item = items[i];
      if (!item.text || item.worldSpace) continue;
      bool under = false;
      for (fc::Object* p = item.object; p; p = p->Parent()) under |= p == part;
      if (!under) continue;
      // The backdrops a letter may have: start from the world, blend each image drawn before.
      struct Backdrop {
        Rgb colour;
        bool bare;  // nothing opaque yet: the 3D view shows through
      };
      std::vector<Backdrop> backs{{Rgb(0.0f), true}, {Rgb(1.0f), true}};
      const fc::UiRect glyphs = GlyphBand(item);
      for (size_t j = 0; j <= i; ++j) {
        const fc::UiDrawItem& b = items[j];
        if (!b.image || b.worldSpace || !Meets(b.bounds, glyphs)) continue;
        glm::vec4 c = ImageColour(b);
        if (c.a < 0.01f) continue;
        bool whole = Covers(b.bounds, glyphs) && b.image->imageType == fc::ImageType::Simple;
        std::vector<Backdrop> next;
        for (const Backdrop& k : backs) {
          next.push_back({Over(k.colour, c), k.bare && c.a < 0.99f});
          if (!whole) next.push_back(k);
        }
        backs = next;
      }
      std::string path = item.object->Name();
      for (fc::Object* p = item.object->Parent(); p && p != hud; p = p->Parent()) path = p->Name() + "/" + path;
      for (const auto& run : item.text->Runs()) {
        glm::vec4 tc = item.text->RunColor(run);
        tc.a = item.alpha * Peak(item.object, "Text.alpha", tc.a);
        for (const Backdrop& k : backs) {
          Rgb under = k.colour;
          // Over the bare world a word reads by its shadow.
          if (k.bare) under = Over(under, {0.0f, 0.0f, 0.0f, 150.0f / 255.0f});
          Rgb text = Over(under, tc);
          float ratio = Contrast(text, under);
          if (ratio < 4.5f) {
            std::ostringstream s;
            s << path << " \"" << item.text->ShownText() << "\": " << Hex(Rgb(tc)) << " on " << Hex(under) << " is "
              << ratio << ":1";
            out.push_back(s.str());
            break;
          }
        }
      }
    }
    return out;
  }

  fc::MemorySettingsStore store;
  fc::World world{{FERNCLAW_SOURCE_CONTENT_DIR, 1, true}};
  fc::Object* hud = nullptr;
  std::map<std::string, glm::vec4> pictures;
};

TEST_F(HudContrast, EveryTextOfTheHudAndItsPanelsReadsAgainstWhatLiesBehindIt) {
  std::vector<fc::Object*> parts(hud->Children().begin(), hud->Children().end());
  int texts = 0;
  for (fc::Object* part : parts) {
    std::vector<fc::Text*> ts;
    part->GetComponentsInChildren<fc::Text>(ts, true);
    texts += static_cast<int>(ts.size());
  }
  EXPECT_GE(texts, 30);
  // The refusal's message is written when it shows.
  if (fc::Object* m = world.ActiveScene().Find("HUD/Fail/Refusal/Message"))
    m->GetComponent<fc::Text>()->SetText("Not Enough Coins");
  for (fc::Object* part : parts)
    for (const std::string& f : Failures(part)) ADD_FAILURE() << f;
}

// The measure itself, on the pairs the rule is known by.
TEST(ContrastRatio, MatchesTheKnownPairs) {
  EXPECT_NEAR(Contrast(Rgb(1.0f), Rgb(0.0f)), 21.0f, 0.01f);
  EXPECT_NEAR(Contrast(Rgb(1.0f), Rgb(1.0f)), 1.0f, 0.001f);
  EXPECT_NEAR(Contrast(Rgb(118 / 255.0f), Rgb(1.0f)), 4.54f, 0.01f);  // #767676: the lightest grey that passes on white
}

}  // namespace
