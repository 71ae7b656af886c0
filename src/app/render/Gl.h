#pragma once
// The GL the renderer draws with, chosen when the game is built: OpenGL 3.3
// core for the window on a desktop, OpenGL ES 3.0 (WebGL2) for the browser
// (FERNCLAW_GLES). Neither needs a loader: the GL library exports the entry
// points, so the prototypes are enough.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#if FERNCLAW_GLES
#include <GLES3/gl3.h>
#else
#include <GL/glcorearb.h>
#endif

namespace fc::app {

// Every shader source is written once, without a version line; this goes
// before it. GLSL ES has no default precision for floats in fragment shaders
// nor for shadow samplers, so the web's preamble sets them (high, as the
// desktop's are).
#if FERNCLAW_GLES
inline constexpr const char* kGlslVersion = "#version 300 es";
inline constexpr const char* kGlslPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
#else
inline constexpr const char* kGlslVersion = "#version 330 core";
inline constexpr const char* kGlslPreamble = "#version 330 core\n";
#endif

// Lines instead of filled triangles (the debug camera's wireframe view).
// WebGL2 has no polygon mode, so the web build always fills: the view is a
// desktop debugging aid.
inline void SetWireframe(bool on) {
#if FERNCLAW_GLES
  (void)on;
#else
  glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL);
#endif
}

}  // namespace fc::app
