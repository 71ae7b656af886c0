#include "engine/render/GroundLook.h"

#include <cstdio>

#include "engine/core/Declare.h"

namespace fc {

void GroundLook::Declare(TypeBuilder& t) {
  t.Field("grass", &GroundLook::grass, AtLeast(0.0f))
      .Field("lush", &GroundLook::lush, AtLeast(0.0f))
      .Field("dry", &GroundLook::dry, AtLeast(0.0f))
      .Field("earth", &GroundLook::earth, AtLeast(0.0f))
      .Field("sand", &GroundLook::sand, AtLeast(0.0f))
      .Field("rock", &GroundLook::rock, AtLeast(0.0f))
      .Field("leaves", &GroundLook::leaves, AtLeast(0.0f))
      .Field("flower", &GroundLook::flower, AtLeast(0.0f))
      .Field("wood", &GroundLook::wood, AtLeast(0.0f))
      .Field("grassDensity", &GroundLook::grassDensity, AtLeast(0.0f))
      .Field("flowers", &GroundLook::flowers, AtLeast(0.0f))
      .Field("ferns", &GroundLook::ferns, AtLeast(0.0f))
      .Field("shrubs", &GroundLook::shrubs, AtLeast(0.0f))
      .Field("stones", &GroundLook::stones, AtLeast(0.0f))
      .Field("logs", &GroundLook::logs, AtLeast(0.0f))
      .Field("cliffRocks", &GroundLook::cliffRocks, AtLeast(0))
      .Field("cliffRadius", &GroundLook::cliffRadius, AtLeast(0.0f))
      .Field("clearing", &GroundLook::clearing, AtLeast(0.0f))
      .Field("paths", &GroundLook::paths)
      .Field("pathWidth", &GroundLook::pathWidth, Positive());
}

namespace {

// "\"ferns\" must be at most 100, got 1e+06"; "" when v keeps to it.
std::string AboveMaximum(const char* name, double v, double max) {
  if (v <= max) return "";
  char text[160];
  std::snprintf(text, sizeof text, "\"%s\" must be at most %g, got %g", name, max, v);
  return text;
}

}  // namespace

std::string GroundLook::CheckSettings() const {
  if (paths.size() % 4 != 0)
    return "\"paths\" holds " + std::to_string(paths.size()) +
           " numbers; each worn path is a segment of 4 (x0, z0, x1, z1)";
  const std::pair<const char*, const Vec4*> colours[] = {{"grass", &grass},   {"lush", &lush},     {"dry", &dry},
                                                         {"earth", &earth},   {"sand", &sand},     {"rock", &rock},
                                                         {"leaves", &leaves}, {"flower", &flower}, {"wood", &wood}};
  for (const auto& [name, colour] : colours)
    for (int i = 0; i < 4; ++i)
      if (std::string e = AboveMaximum(name, (*colour)[i], 1.0); !e.empty())
        return e + " (a colour's channels run from 0 to 1)";
  // Tufts per square metre, pieces per 100 square metres, boulders in all.
  struct Limit {
    const char* name;
    double value, max;
  };
  const Limit limits[] = {{"grassDensity", grassDensity, 16.0},
                          {"flowers", flowers, 1.0},
                          {"ferns", ferns, 100.0},
                          {"shrubs", shrubs, 100.0},
                          {"stones", stones, 100.0},
                          {"logs", logs, 100.0},
                          {"cliffRocks", static_cast<double>(cliffRocks), 1000.0}};
  for (const Limit& l : limits)
    if (std::string e = AboveMaximum(l.name, l.value, l.max); !e.empty()) return e;
  return "";
}

FC_COMPONENT(GroundLook)

}  // namespace fc
