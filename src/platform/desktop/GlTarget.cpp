/*
 * Settles whether the front-end draws with desktop OpenGL or OpenGL ES, and gives callers one set
 * of helpers over both. Parse and Resolve turn a request into an API, and SetCurrent keeps it in
 * one file-wide variable, which the shader prefix and, on desktop builds, the depth and texture
 * helpers branch on. On those builds ContextIs and CanReleaseShaderCompiler ask the live context
 * instead, so a context must be current when they run.
 */
#include "platform/desktop/GlTarget.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

namespace platform::desktop::gl_target {

namespace {

#if defined(__EMSCRIPTEN__)
GlApi current = GlApi::kEs;
#else
GlApi current = GlApi::kDesktop;
#endif

// The ES default precisions leave floats unset in fragment shaders and make samplers lowp;
// highp everywhere gives what desktop GL computes, and a uniform shared by both stages has
// the same precision in each, as ES requires.
constexpr const char* kEsPrefix =
    "#version 300 es\n"
    "precision highp float;\n"
    "precision highp int;\n"
    "precision highp sampler2D;\n";
constexpr const char* kDesktopPrefix = "#version 330 core\n";

}  // namespace

// On false, api keeps the value it had, so a caller's default survives an unknown word.
bool Parse(std::string_view text, GlApi* api) {
    if (text.empty())
        *api = GlApi::kAuto;
    else if (text == "gl")
        *api = GlApi::kDesktop;
    else if (text == "es")
        *api = GlApi::kEs;
    else
        return false;
    return true;
}

GlApi Resolve(GlApi requested, std::string* problem) {
    if (requested != GlApi::kAuto) return requested;
#if defined(__EMSCRIPTEN__)
    (void)problem;
    return GlApi::kEs;
#else
    const char* value = std::getenv("SLIME_GL");
    GlApi api = GlApi::kAuto;
    // An unset variable skips Parse and an empty one parses to kAuto, so both end at the desktop
    // profile below with no problem reported.
    if (value && !Parse(value, &api)) {
        if (problem) *problem = fmt::format("SLIME_GL='{}' is neither 'gl' nor 'es'; using desktop OpenGL", value);
        return GlApi::kDesktop;
    }
    return api == GlApi::kAuto ? GlApi::kDesktop : api;
#endif
}

const char* Name(GlApi api) {
    switch (api) {
        case GlApi::kEs: return "OpenGL ES 3.0";
        case GlApi::kDesktop: return "OpenGL 3.3 core";
        case GlApi::kAuto: break;
    }
    return "OpenGL";
}

// Resolve returns kDesktop or kEs here, so kAuto is not stored and IsEs has a plain yes or no to
// give. A bad SLIME_GL goes unreported on this path, as no problem string is passed.
void SetCurrent(GlApi api) { current = api == GlApi::kAuto ? Resolve(api) : api; }
GlApi Current() { return current; }

const char* ShaderPrefix(GlApi api) { return api == GlApi::kEs ? kEsPrefix : kDesktopPrefix; }
const char* ShaderPrefix() { return ShaderPrefix(current); }

bool ContextIs(GlApi api, std::string* offered) {
#if defined(__EMSCRIPTEN__)
    // A browser's WebGL2 context is ES 3.0, and there is no other.
    (void)offered;
    return api == GlApi::kEs;
#else
    const bool es = !epoxy_is_desktop_gl();
    const int version = epoxy_gl_version();
    // Versions are major times ten plus minor. With kEs asked for, an ES 2.0 context matches in
    // kind, but 20 is below 30, so offered becomes "OpenGL ES 2.0".
    if (es == (api == GlApi::kEs) && version >= (es ? 30 : 33)) return true;
    if (offered) *offered = fmt::format("{}{}.{}", es ? "OpenGL ES " : "OpenGL ", version / 10, version % 10);
    return false;
#endif
}

bool CanReleaseShaderCompiler() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    // ES has the call at any version; a desktop context below 4.1 has it only through the
    // extension.
    return !epoxy_is_desktop_gl() || epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_ES2_compatibility");
#endif
}

// The desktop forms below name what a browser's GL headers lack; only desktop builds have them.
void ClearDepth(float depth) {
#if !defined(__EMSCRIPTEN__)
    if (!IsEs()) {
        glClearDepth(depth);
        return;
    }
#endif
    glClearDepthf(depth);
}

void UploadCoverage(int width, int height, const void* pixels) {
#if !defined(__EMSCRIPTEN__)
    if (!IsEs()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // Red, green and blue read as one and alpha reads the stored byte, so coverage 255 samples
        // as opaque white.
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
        return;
    }
#endif
    // Negative sizes count as zero, since casting them to an unsigned type would ask for an
    // enormous buffer.
    const std::size_t count =
        static_cast<std::size_t>(width > 0 ? width : 0) * static_cast<std::size_t>(height > 0 ? height : 0);
    const auto* coverage = static_cast<const std::uint8_t*>(pixels);
    std::vector<std::uint8_t> pairs(count * 2);
    for (std::size_t i = 0; i < count; ++i) {
        pairs[i * 2] = 255;
        // Coverage 128 is stored as the pair 255, 128. Null pixels give fully transparent white.
        pairs[i * 2 + 1] = coverage ? coverage[i] : 0;
    }
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
                 pairs.data());
}

void AllocateWindowCopy(int width, int height) {
#if !defined(__EMSCRIPTEN__)
    if (!IsEs()) {
        // The null pointer reserves storage only; the texels are undefined until a copy fills
        // them.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        return;
    }
#endif
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, width, height, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
}

}  // namespace platform::desktop::gl_target
