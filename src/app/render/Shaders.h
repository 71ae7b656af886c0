#pragma once
// The GLSL sources of the renderer, written once for GLSL 3.30 core and GLSL
// ES 3.00 (the version and precision lines come from Gl.h: kGlslPreamble).
namespace fc::app::shaders {

// Lit, instanced geometry. Modes: 0 lit, 1 water, 2 unlit (shadows, particles,
// markers), 3 lit without highlights (trees, rocks), 4 the ground (its
// material map: grass, lush and dry grass, paths, sand; earth and rock by
// slope, with detail noise), 5 grass and small plants (swaying in the wind,
// light shining through).
// The ground's soil (its colour before the rock and the light, and its detail
// noise) may come from a picture of it taken once (uGroundBaked 1, the
// cheapest quality level: a texture look-up instead of the material's work
// on every pixel); the program that takes that picture (uGroundBake 1) draws
// the ground seen from above and writes the soil and the noise.
inline const char* kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColour;
uniform mat4 uViewProj;
uniform int uMode;
uniform float uTime;
// 1: the fog at this corner (the cheapest quality level), blended across the
// triangle; 0: the fragment shader works it out on every pixel.
uniform int uVertexFog;
// 1: the light on the ground, the props and the grass worked out at this
// corner (the cheapest quality level), blended across the triangle; 0: the
// fragment shader lights every pixel.
uniform int uVertexLight;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform float uFogDensity;
uniform vec3 uFogColour;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform float uSunGlow;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
out vec2 vLocal;  // the model's own x, z (the water's edge)
out vec4 vFog;    // uVertexFog 1: the fog's colour and how much of it
out vec4 vLight;  // uVertexLight 1: the ambient light (rgb) and how much the sun lights (a)
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vLocal = aPos.xz;
  vec4 w = model * vec4(aPos, 1.0);
  if (uMode == 1) {
    w.y += 0.05 * sin(w.x * 0.7 + uTime * 1.3) + 0.04 * sin(w.z * 0.9 + uTime * 1.7);
  } else if (uMode == 5) {
    // The higher up a blade or frond, the further the wind bends it.
    float bend = aPos.y * aPos.y * length(model[1].xyz);
    float gust = 0.6 + 0.4 * sin(uTime * 0.7 + w.x * 0.05 + w.z * 0.04);
    w.xz += bend * gust * vec2(0.16 * sin(uTime * 1.9 + w.x * 0.37 + w.z * 0.21),
                               0.09 * sin(uTime * 1.4 + w.z * 0.31 - w.x * 0.12));
  }
  vWorld = w.xyz;
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vColour = aColour * iColour;
  vLight = vec4(0.0);
  if (uVertexLight == 1 && uMode >= 3) {
    // As the fragment shader's light below, for the props, the ground and
    // the grass (the creatures keep theirs, with its highlights, on every
    // pixel). The ground's normals turn steeply on the cliffs: its sunlight
    // here is the normal's dot with the light, before the division by the
    // normal's length, which the fragment shader finishes on every pixel.
    vec3 n = normalize(vNormal);
    float diffuse = uMode == 4 ? dot(vNormal, uLightDir) : max(dot(n, uLightDir), 0.0);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    if (uMode == 5) {
      diffuse = 0.35 + 0.65 * diffuse;
      ambient *= 1.05;
    }
    vLight = vec4(ambient, diffuse);
  }
  vFog = vec4(0.0);
  if (uVertexFog == 1) {
    // As the fragment shader's fog below: squared-exponential, its colour
    // brighter towards the sun.
    vec3 toEye = uCameraPos - w.xyz;
    float dist = length(toEye);
    float fd = dist * uFogDensity;
    float s = max(dot(-toEye / max(dist, 1e-4), uLightDir), 0.0);
    vFog = vec4(uFogColour + uLightColour * uSunGlow * (s * s * s * s * s * s), clamp(1.0 - exp(-fd * fd), 0.0, 1.0));
  }
  gl_Position = uViewProj * w;
}
)";

inline const char* kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
in vec2 vLocal;
in vec4 vFog;
in vec4 vLight;
uniform int uMode;
uniform int uVertexFog;    // 1: the fog comes from the corners (vFog)
uniform int uVertexLight;  // 1: the light of the ground, the props and the grass from the corners (vLight)
uniform int uQuickStrata;  // 1: the rock's layers wave by ParabolaSine, not sin
uniform bool uSeeThrough;    // the models drawn may fade (the dither below); false: all solid
uniform vec3 uLightDir;      // towards the sun or moon
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform vec3 uCameraPos;
uniform float uTime;
uniform vec2 uWaterOffset;
// Octaves of the ground's detail noise: a constant of each program (built
// again when the quality changes), so the loop below is unrolled; a software
// renderer would otherwise run a loop whose bound is a uniform on every
// pixel of the ground.
uniform int uGroundDetail;
uniform int uGroundBaked;  // 1: the soil from uGroundSoil, the picture below
uniform int uGroundBake;   // 1: this program takes that picture
uniform sampler2D uGroundSoil;  // the soil's colour (rgb) and its detail noise (a), over uGroundRect
// The light's depth picture (quality levels with shadows; false: off).
uniform bool uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;  // world to the picture's texture space
uniform vec3 uShadowCentre;
uniform float uShadowRadius;
uniform float uShadowTexel;  // metres per texel

// 1 in the light, 0 in a caster's shadow; fading out at the picture's reach.
float sunLight(vec3 n) {
  if (!uShadows) return 1.0;
  float fade = smoothstep(0.7, 1.0, length(vWorld - uShadowCentre) / uShadowRadius);
  if (fade >= 1.0) return 1.0;
  // Looked up a little off the surface, along its normal, so a surface does not shadow itself.
  vec4 s = uShadowMatrix * vec4(vWorld + n * (uShadowTexel * 1.5), 1.0);
  // Four filtered looks round the point: soft edges.
  vec2 o = 0.75 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.25 * (texture(uShadowMap, s.xyz + vec3(-o.x, -o.y, 0.0)) + texture(uShadowMap, s.xyz + vec3(o.x, -o.y, 0.0)) +
                      texture(uShadowMap, s.xyz + vec3(-o.x, o.y, 0.0)) + texture(uShadowMap, s.xyz + vec3(o.x, o.y, 0.0)));
  return mix(lit, 1.0, fade);
}

uniform sampler2D uGroundMap;  // path, sand, dry, lush
uniform vec4 uGroundRect;      // the map's corner (x, z) and 1 / its extent
uniform vec3 uGrass, uLush, uDry, uEarth, uSand, uRock;
uniform sampler2D uHeights;  // the ground's heights under the water
uniform vec4 uHeightRect;    // grid corner (x, z), 1 / cell size, and 1 if there are heights
uniform vec3 uHeightGrid;    // columns, rows, the corner's height
uniform vec3 uSkyZenith;     // the sky the water mirrors
uniform float uSunGlow;      // how much the fog brightens towards the sun (0 at night)
out vec4 fragColour;

// The fog's colour looking along `dir`: the horizon's, brighter towards the
// sun; the sky draws the same at its horizon, so the two meet without a seam.
vec3 FogTowards(vec3 dir) {
  float s = max(dot(dir, uLightDir), 0.0);
  return uFogColour + uLightColour * uSunGlow * (s * s * s * s * s * s);
}

// A hash of arithmetic only (no sine): it is the inner loop of the ground's
// detail noise, shaded for every pixel of the ground.
float hash(vec2 p) {
  vec3 p3 = fract(vec3(p.xyx) * 0.1031);
  p3 += dot(p3, p3.yzx + 33.33);
  return fract((p3.x + p3.y) * p3.z);
}
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

// sin(x) to within 0.001, from two parabolas a period: far fewer steps than
// the full sine, which a software renderer works out on every pixel of the
// ground (the cheapest quality level's rock layers).
float ParabolaSine(float x) {
  float w = fract(x * 0.15915494 + 0.5) * 2.0 - 1.0;  // x within its period, -1..1 from -pi to pi
  float y = 4.0 * w * (1.0 - abs(w));
  return y + 0.225 * (y * abs(y) - y);
}

// The ground's soil at p: grass, damp and dry grass, worn paths and sand from
// the material map, earth where it steepens (slope: 1 - the normal's height);
// `grain` is the detail noise, 0..1 (more octaves at higher quality).
vec3 GroundSoil(vec2 p, float slope, out float grain) {
  vec4 m = texture(uGroundMap, (p - uGroundRect.xy) * uGroundRect.zw);
  grain = 0.5;
  if (uGroundDetail > 0) {
    grain = 0.0;
    float amp = 0.5, freq = 0.5;
    for (int i = 0; i < 4; ++i) {
      if (i >= uGroundDetail) break;
      grain += amp * noise(p * freq);
      amp *= 0.5;
      freq *= 2.7;
    }
    grain /= 1.0 - exp2(-float(min(uGroundDetail, 4)));  // 0..1 whatever the octaves
  }
  vec3 albedo = mix(uGrass, uLush, m.a);
  albedo = mix(albedo, uDry, m.b);
  float bare = smoothstep(0.16, 0.34, slope + (grain - 0.5) * 0.3);
  float path = smoothstep(0.2, 0.7, m.r + (grain - 0.5) * 0.5);
  albedo = mix(albedo, uEarth * (0.82 + 0.36 * grain), max(bare, path));
  albedo = mix(albedo, uSand * (0.9 + 0.2 * grain), smoothstep(0.15, 0.6, m.g));
  return albedo;
}

void main() {
  if (uGroundBake == 1) {
    float grain;
    vec3 soil = GroundSoil(vWorld.xz, 1.0 - normalize(vNormal).y, grain);
    fragColour = vec4(soil, grain);
    return;
  }
  vec3 n = normalize(vNormal);
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  vec4 base = vColour;
  // Lit models below full alpha are see-through: a 4x4 ordered screen-door
  // dither keeps them in the one depth-tested pass.
  if (uSeeThrough && (uMode == 0 || uMode >= 3) && base.a < 0.99) {
    ivec2 q = ivec2(gl_FragCoord.xy) & 3;
    const float bayer[16] = float[16](0.0, 8.0, 2.0, 10.0, 12.0, 4.0, 14.0, 6.0,
                                      3.0, 11.0, 1.0, 9.0, 15.0, 7.0, 13.0, 5.0);
    if (base.a <= (bayer[q.y * 4 + q.x] + 0.5) / 16.0) discard;
    base.a = 1.0;
  }
  vec3 colour;
  if (uMode == 2) {
    colour = base.rgb;
  } else if (uMode == 1) {
    vec2 p = vWorld.xz * 0.35 + uWaterOffset;
    vec3 wn = normalize(vec3(0.18 * sin(p.x * 3.1 + uTime * 1.1) + 0.12 * sin(p.y * 4.3 - uTime * 0.7),
                             1.0,
                             0.18 * cos(p.y * 2.7 + uTime * 0.9) + 0.12 * cos(p.x * 5.1 + uTime * 1.3)));
    float f = 1.0 - max(dot(wn, v), 0.0);
    float fres = f * f * f;
    // How deep it is here: the ground's height under the surface.
    float depth = 2.0;
    if (uHeightRect.w > 0.5) {
      vec2 cell = (vWorld.xz - uHeightRect.xy) * uHeightRect.z + 0.5;
      depth = vWorld.y - (texture(uHeights, cell / uHeightGrid.xy).r + uHeightGrid.z);
    }
    float deepness = smoothstep(0.0, 1.0, depth);
    vec3 lit = uSkyAmbient * 0.8 + uLightColour * 0.45;
    vec3 body = mix(mix(uSand, base.rgb, 0.45) * 0.8 * lit, base.rgb * lit, deepness);
    // The sky mirrored: the horizon's colour at a glance, the zenith's looking down.
    vec3 r = reflect(-v, wn);
    vec3 sky = mix(FogTowards(normalize(vec3(r.x, 0.0, r.z))), uSkyZenith, clamp(r.y * 1.6, 0.0, 1.0));
    colour = mix(body, sky, clamp(0.1 + fres * 0.5, 0.0, 1.0));
    vec3 h = normalize(uLightDir + v);
    colour += uLightColour * pow(max(dot(wn, h), 0.0), 90.0) * 1.2;
    float sparkle = step(0.985, hash(floor(p * 9.0) + floor(uTime * 3.0)));
    colour += uLightColour * sparkle * 0.25;
    // Foam where the water laps the shore, and round the pool's rounded edge.
    vec2 e = max(abs(vLocal) * 2.0 - 0.72, 0.0) / 0.28;
    float edge = length(e);
    float lap = 0.16 + 0.07 * sin(uTime * 1.6 + (vWorld.x + vWorld.z) * 1.3);
    float foam = max(1.0 - smoothstep(0.0, lap, depth), smoothstep(0.55, 0.9, edge));
    foam *= 0.55 + 0.45 * noise(vWorld.xz * 3.0 + vec2(uTime * 0.4, -uTime * 0.3));
    colour = mix(colour, vec3(0.92, 0.95, 0.97) * lit * 1.1, foam * 0.75);
    base.a = mix(0.5, 0.9, deepness);
    base.a = mix(base.a, 1.0, fres * 0.5);
    base.a = max(base.a, foam * 0.85) * (1.0 - smoothstep(0.88, 1.0, edge));
  } else {
    float diffuse = max(dot(n, uLightDir), 0.0);
    float sun = diffuse > 0.0 ? sunLight(n) : 1.0;
    diffuse *= sun;
    float hemi = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, hemi);
    vec3 albedo = base.rgb;
    if (uMode == 4) {
      // The ground's material: its soil (below), rock in layers on the
      // cliffs, and the grain of detail noise over all of it.
      float slope = 1.0 - n.y;
      float grain;
      if (uGroundBaked == 1) {
        vec4 soil = texture(uGroundSoil, (vWorld.xz - uGroundRect.xy) * uGroundRect.zw);
        albedo = soil.rgb;
        grain = soil.a;
      } else {
        albedo = GroundSoil(vWorld.xz, slope, grain);
      }
      // Rock in layers on the steep faces.
      float rock = smoothstep(0.3, 0.46, slope + (grain - 0.5) * 0.25);
      if (rock > 0.0) {
        float wave = vWorld.y * 2.3 + grain * 3.0;
        float strata = 0.85 + 0.15 * (uQuickStrata == 1 ? ParabolaSine(wave) : sin(wave));
        albedo = mix(albedo, uRock * strata * (0.78 + 0.44 * grain), rock);
      }
      albedo *= 0.86 + 0.28 * grain;
    }
    if (uMode == 5) {
      // Thin leaves: lit from both sides, and the light shines through them.
      diffuse = (0.35 + 0.65 * max(dot(n, uLightDir), 0.0)) * sun;
      ambient *= 1.05;
    }
    if (uVertexLight == 1 && uMode >= 3) {
      diffuse = uMode == 4 ? max(vLight.a * inversesqrt(dot(vNormal, vNormal)), 0.0) : vLight.a;
      diffuse *= sunLight(n);
      ambient = vLight.rgb;
    }
    colour = albedo * (ambient + uLightColour * diffuse);
    // A soft rim so the models read against the ground.
    float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0);
    if (uMode == 0) {
      colour += uSkyAmbient * rim * 0.18;
      vec3 h = normalize(uLightDir + v);
      colour += uLightColour * pow(max(dot(n, h), 0.0), 24.0) * 0.12 * sun;
    }
  }
  if (uVertexFog == 1) {
    colour = mix(colour, vFog.rgb, vFog.a);
  } else {
    float fd = dist * uFogDensity;
    float fog = 1.0 - exp(-fd * fd);
    colour = mix(colour, FogTowards(-v), clamp(fog, 0.0, 1.0));
  }
  fragColour = vec4(colour, base.a);
}
)";

// The sky: a full-screen triangle behind everything, a gradient from the
// horizon to the zenith with the sun (or the moon and stars at night).
inline const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline const char* kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform vec3 uFogColour;  // the ground's fog: the sky melts into it at the horizon
uniform float uSunGlow;
uniform bool uNight;
uniform float uStars;
uniform float uTime;
out vec4 fragColour;
float hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = dir.y;
  float sd = max(dot(dir, uLightDir), 0.0);
  // The fog's colour along this direction, as the ground's shader has it.
  float s6 = sd * sd * sd;
  s6 *= s6;
  vec3 fog = uFogColour + uLightColour * uSunGlow * s6;
  vec3 colour;
  if (y >= 0.0) colour = mix(uHorizon, uZenith, pow(y, 0.55));
  else colour = mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
  // A haze band: at the horizon the sky is exactly the fog.
  colour = mix(colour, fog, exp(-abs(y) * 9.0));
  if (!uNight) {
    // The sun, its bright halo and a wide glow.
    colour += uLightColour * (smoothstep(0.9994, 0.9997, sd) * 2.5 + pow(sd, 300.0) * 0.9 + pow(sd, 12.0) * 0.22);
  } else {
    // The moon, a soft ring of light round it, and the stars twinkling.
    colour += vec3(0.9, 0.92, 1.0) * smoothstep(0.9992, 0.9995, sd);
    colour += uLightColour * (pow(sd, 80.0) * 0.25 + pow(sd, 8.0) * 0.08);
    if (uStars > 0.5 && y > 0.0) {
      vec3 cell = floor(dir * 420.0);
      float s = hash(cell);
      float twinkle = 0.65 + 0.35 * sin(uTime * (1.5 + 3.0 * hash(cell + 7.7)) + s * 40.0);
      float star = step(0.9972, s) * (0.3 + 0.7 * hash(cell + 3.1)) * twinkle;
      colour += vec3(0.85, 0.9, 1.0) * star * smoothstep(0.02, 0.3, y);
    }
  }
  fragColour = vec4(colour, 1.0);
}
)";

// The light's depth picture: only where casters stand, no colour.
inline const char* kShadowVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uViewProj;
void main() {
  gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0));
}
)";

inline const char* kShadowFragment = R"(
void main() {}
)";

}  // namespace fc::app::shaders
