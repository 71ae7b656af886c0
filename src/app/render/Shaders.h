#pragma once
// The GLSL sources of the renderer (GLSL 3.30 core).
namespace fc::app::shaders {

// Lit, instanced geometry. Modes: 0 lit, 1 water, 2 unlit (shadows, particles,
// markers), 3 lit without highlights (trees, rocks), 4 the ground (lit, with
// detail noise: dry patches of grass and bare earth on slopes).
inline const char* kLitVertex = R"(#version 330 core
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
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColour;
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 w = model * vec4(aPos, 1.0);
  if (uMode == 1) {
    w.y += 0.05 * sin(w.x * 0.7 + uTime * 1.3) + 0.04 * sin(w.z * 0.9 + uTime * 1.7);
  }
  vWorld = w.xyz;
  mat3 m = mat3(model);
  vec3 s2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(s2, vec3(1e-8)));
  vColour = aColour * iColour;
  gl_Position = uViewProj * w;
}
)";

inline const char* kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColour;
uniform int uMode;
uniform vec3 uLightDir;      // towards the sun or moon
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform vec3 uCameraPos;
uniform float uTime;
uniform vec2 uWaterOffset;
uniform int uGroundDetail;  // octaves of the ground's detail noise
// The light's depth picture (quality levels with shadows; 0 off).
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform mat4 uShadowMatrix;  // world to the picture's texture space
uniform vec3 uShadowCentre;
uniform float uShadowRadius;
uniform float uShadowTexel;  // metres per texel
out vec4 fragColour;

// 1 in the light, 0 in a caster's shadow; fading out at the picture's reach.
float sunLight(vec3 n) {
  if (uShadows == 0) return 1.0;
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

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), f.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

void main() {
  vec3 n = normalize(vNormal);
  vec3 toEye = uCameraPos - vWorld;
  float dist = length(toEye);
  vec3 v = toEye / max(dist, 1e-4);
  vec4 base = vColour;
  // Lit models below full alpha are see-through: a 4x4 ordered screen-door
  // dither keeps them in the one depth-tested pass.
  if ((uMode == 0 || uMode >= 3) && base.a < 0.99) {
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
    float fres = pow(1.0 - max(dot(wn, v), 0.0), 3.0);
    vec3 deep = base.rgb * (uSkyAmbient * 0.8 + uLightColour * 0.35);
    vec3 sky = mix(uFogColour, uSkyAmbient * 1.4, 0.4);
    colour = mix(deep, sky, clamp(0.25 + fres * 0.75, 0.0, 1.0));
    vec3 h = normalize(uLightDir + v);
    colour += uLightColour * pow(max(dot(wn, h), 0.0), 90.0) * 1.2;
    float sparkle = step(0.985, hash(floor(p * 9.0) + floor(uTime * 3.0)));
    colour += uLightColour * sparkle * 0.25;
    base.a = mix(base.a, 1.0, fres * 0.5);
  } else {
    float diffuse = max(dot(n, uLightDir), 0.0);
    float sun = diffuse > 0.0 ? sunLight(n) : 1.0;
    diffuse *= sun;
    float hemi = 0.5 + 0.5 * n.y;
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, hemi);
    vec3 albedo = base.rgb;
    if (uMode == 4 && uGroundDetail > 0) {
      // Grass (the greenest ground) dries in broad patches and wears to earth
      // on slopes; every ground gets a fine grain. Sand and rock keep their
      // colour from the mesh.
      vec2 p = vWorld.xz;
      float grain = 0.0, amp = 0.5, freq = 0.5;
      for (int i = 0; i < 4; ++i) {
        if (i >= uGroundDetail) break;
        grain += amp * noise(p * freq);
        amp *= 0.5;
        freq *= 2.7;
      }
      float grass = clamp((albedo.g - max(albedo.r, albedo.b)) * 5.0, 0.0, 1.0);
      float patches = noise(p * 0.05 + 7.3);
      albedo = mix(albedo, albedo * vec3(1.18, 1.05, 0.62), grass * smoothstep(0.5, 0.8, patches) * 0.7);
      float bare = smoothstep(0.18, 0.42, (1.0 - n.y) + (grain - 0.45) * 0.35);
      albedo = mix(albedo, vec3(0.45, 0.35, 0.24) * (0.8 + 0.4 * grain), grass * bare);
      albedo *= 0.84 + 0.32 * grain;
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
  float fog = 1.0 - exp(-pow(dist * uFogDensity, 2.0));
  colour = mix(colour, uFogColour, clamp(fog, 0.0, 1.0));
  fragColour = vec4(colour, base.a);
}
)";

// The sky: a full-screen triangle behind everything, a gradient from the
// horizon to the zenith with the sun (or the moon and stars at night).
inline const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

inline const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uLightDir;
uniform vec3 uLightColour;
uniform float uNight;
uniform float uStars;
out vec4 fragColour;
float hash(vec3 p) { return fract(sin(dot(p, vec3(127.1, 311.7, 74.7))) * 43758.5453); }
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
  float y = dir.y;
  vec3 colour;
  if (y >= 0.0) colour = mix(uHorizon, uZenith, pow(y, 0.55));
  else colour = mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
  float sd = max(dot(dir, uLightDir), 0.0);
  if (uNight < 0.5) {
    colour += uLightColour * (pow(sd, 600.0) * 3.0 + pow(sd, 12.0) * 0.25);
  } else {
    colour += vec3(0.9, 0.92, 1.0) * smoothstep(0.9993, 0.9996, sd);
    colour += uLightColour * pow(sd, 20.0) * 0.15;
    if (uStars > 0.5 && y > 0.0) {
      vec3 cell = floor(dir * 520.0);
      float s = hash(cell);
      colour += vec3(step(0.9975, s) * (0.35 + 0.65 * hash(cell + 3.1))) * smoothstep(0.0, 0.25, y);
    }
  }
  fragColour = vec4(colour, 1.0);
}
)";

// The light's depth picture: only where casters stand, no colour.
inline const char* kShadowVertex = R"(#version 330 core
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

inline const char* kShadowFragment = R"(#version 330 core
void main() {}
)";

}  // namespace fc::app::shaders
