#pragma once
// The OpenGL declarations the front-end draws with. On desktop libepoxy resolves the entry
// points of whichever context is current (OpenGL or OpenGL ES); a browser build links the
// WebGL2 functions directly, and its context is always ES 3.0.
#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif
