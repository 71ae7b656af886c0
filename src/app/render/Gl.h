#pragma once
// OpenGL 3.3 core, without a loader: the GL library exports the core entry
// points, so the prototypes are enough.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
