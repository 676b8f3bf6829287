#pragma once
// The one place that knows which OpenGL the front-end draws with. The same renderers and the
// same shader sources run on OpenGL 3.3 core (desktop) and on OpenGL ES 3.0, which is what a
// browser's WebGL2 and a phone offer; everything that differs between the two lives here.
//
// Shader sources carry no `#version` line: BuildProgram puts ShaderPrefix() before each.
#include "platform/desktop/Gl.h"

#include <string>
#include <string_view>

namespace platform::desktop {

enum class GlApi {
    kAuto,     // the build's own: ES in a browser; elsewhere desktop unless SLIME_GL says otherwise
    kDesktop,  // OpenGL 3.3 core profile
    kEs,       // OpenGL ES 3.0 (and WebGL2)
};

namespace gl_target {

// What a window should ask for: `requested` itself unless it is kAuto; then the environment
// variable SLIME_GL ("gl" or "es") on desktop builds. A value it does not know is reported
// in problem (when given) and the desktop profile is used.
GlApi Resolve(GlApi requested, std::string* problem = nullptr);
// Reads a SLIME_GL value; false for anything but "gl", "es" or empty (kAuto).
bool Parse(std::string_view text, GlApi* api);
const char* Name(GlApi api);

// The API of the context the window made; set once by the window, before anything draws.
void SetCurrent(GlApi api);
GlApi Current();
inline bool IsEs() { return Current() == GlApi::kEs; }

// The lines every shader source gets in front of it on the current API.
const char* ShaderPrefix();
const char* ShaderPrefix(GlApi api);
// Whether the current context is the API asked for at the version needed; if not, what it is
// ("OpenGL ES 2.0") in offered.
bool ContextIs(GlApi api, std::string* offered);
// Whether glReleaseShaderCompiler may be called (it came to desktop GL with 4.1).
bool CanReleaseShaderCompiler();

// glClearDepth is desktop only; ES has the float form.
void ClearDepth(float depth);

// Coverage (one byte a pixel) sampled as white with that alpha. Desktop keeps one byte a
// pixel and swizzles; WebGL2 has no swizzle, so ES stores luminance 255 beside the alpha.
void UploadCoverage(int width, int height, const void* pixels);

// A texture the size of the window's picture that glCopyTexSubImage2D fills from it. Desktop
// asks for the window's own byte order, so the copy is a plain copy; ES only takes RGBA
// orders and copies no component the window may lack, so it keeps RGB.
void AllocateWindowCopy(int width, int height);

}  // namespace gl_target
}  // namespace platform::desktop
