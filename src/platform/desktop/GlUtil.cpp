/*
 * Builds shader programs, fills textures and streams vertex data, all on the current OpenGL
 * context. BuildProgram runs both stages through Compile and links them; ShaderProgram owns such a
 * program and remembers its uniform locations. The texture helpers leave their texture bound to
 * GL_TEXTURE_2D and the unpack alignment at 4, and those that take no row pitch rely on the unpack
 * row length being 0. A StreamBuffer needs Create before its first Upload.
 */
#include "platform/desktop/GlUtil.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/desktop/GlTarget.h"

namespace platform::desktop {

namespace {

// Returns a shader the caller has to delete, or 0 after deleting the failed one itself and copying
// the driver's log to error.
GLuint Compile(GLenum type, const char* source, std::string* error) {
    GLuint shader = glCreateShader(type);
    // The version line (and on ES the precisions) first, then the shared source.
    const char* parts[2] = {gl_target::ShaderPrefix(), source};
    // With null lengths both strings are read up to their terminators and joined, which keeps the
    // version line first, where GLSL requires it.
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The length counts the terminator and is 0 when the driver has no log; the single zeroed
        // byte then reads as an empty string.
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, text.data());
        if (error) *error = text.data();
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Deleting needs the GL context, so the object must go before the context does.
ShaderProgram::~ShaderProgram() {
    if (id_) glDeleteProgram(id_);
}

GLuint BuildProgram(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error) {
    std::string detail;
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, &detail);
    if (!vs) {
        if (error) *error = fmt::format("shader '{}' (vertex): {}", name, detail);
        return 0;
    }
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &detail);
    if (!fs) {
        // The vertex shader has compiled by now and would leak if only the fragment failure were
        // reported.
        glDeleteShader(vs);
        if (error) *error = fmt::format("shader '{}' (fragment): {}", name, detail);
        return 0;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Detached, the shader objects (source and compiled form) go now rather than with the
    // program: a linked program needs neither.
    glDetachShader(id, vs);
    glDetachShader(id, fs);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(id, length, nullptr, text.data());
        if (error) *error = fmt::format("shader '{}' (link): {}", name, text.data());
        glDeleteProgram(id);
        return 0;
    }
    return id;
}

void UploadRgbaTexture(GLuint texture, int width, int height, int rowPixels, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Lets rows carry padding: with width 100 and rowPixels 104, GL skips 4 pixels after each row.
    // It goes back to 0 after the upload because the setting is global and would skew later
    // tightly packed uploads.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rowPixels);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Sides are halved rounding down, so a width of 5 gives 2 columns, made from source columns 0 to
// 3. The clamp in the lambda matters when a side is 1: there the second sample would lie outside
// the picture, so the same pixel is read twice.
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* pixels, int width, int height) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    auto at = [&](int x, int y, int c) {
        x = std::min(x, width - 1);
        y = std::min(y, height - 1);
        return static_cast<unsigned>(
            pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                   static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                // Each row's pair first, then the two rows, each mean rounded half up: the levels
                // the GL's own mipmap generation gave, so pictures look as they always did.
                const unsigned top = (at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + 1) / 2;
                const unsigned bottom = (at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c) + 1) / 2;
                // The order of rounding shows in the result: a top pair of 10 and 11 gives 11, a
                // bottom pair of 20 and 20 gives 20, and together they give 16, while a single
                // mean of the four (15.25) would round to 15. Four values of 255 give 255, so the
                // cast back to a byte loses nothing.
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((top + bottom + 1) / 2);
            }
    return out;
}

void UploadMipmappedRgbaTexture(GLuint texture, int width, int height, const std::uint8_t* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> level;
    const std::uint8_t* above = pixels;
    // Runs down to 1 x 1, as in 8 x 2, 4 x 1, 2 x 1, 1 x 1. With a mipmapped filter a chain that
    // stops early leaves the texture incomplete, and it would not sample properly.
    for (int lod = 1; width > 1 || height > 1; ++lod) {
        // The source may be the storage of level itself. That works because the new picture is
        // finished before the assignment replaces the old one; above is then pointed at the new
        // storage.
        level = HalveRgba(above, width, height);
        width = std::max(width / 2, 1);
        height = std::max(height / 2, 1);
        glTexImage2D(GL_TEXTURE_2D, lod, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        above = level.data();
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void UploadCoverageTexture(GLuint texture, int width, int height, const void* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    // Coverage rows have no padding: a row of 5 one-byte pixels is 5 bytes long, while an
    // alignment of 4 would make GL step 8 bytes to the next row and shear the text.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl_target::UploadCoverage(width, height, pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool ShaderProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                          std::string* error) {
    if (id_) glDeleteProgram(id_);
    id_ = BuildProgram(name, vertexSource, fragmentSource, error);
    return id_ != 0;
}

// Looks a name up in the driver once and then answers from the map. A name the program does not
// use gives -1, which is remembered too, and GL ignores values set at -1. The Set overloads write
// to the program in use, so Use comes first.
GLint ShaderProgram::Location(const char* uniform) {
    auto it = locations_.find(uniform);
    if (it != locations_.end()) return it->second;
    const GLint location = glGetUniformLocation(id_, uniform);
    locations_.emplace(uniform, location);
    return location;
}

StreamBuffer::~StreamBuffer() {
    if (id_) glDeleteBuffers(1, &id_);
}

// Further calls keep the buffer that exists.
void StreamBuffer::Create() {
    if (!id_) glGenBuffers(1, &id_);
}

void StreamBuffer::Upload(const void* data, std::size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, id_);
    if (bytes > capacity_) {
        // At least doubles, so slowly growing data seldom changes the size: from a capacity of
        // 1000, a request for 1200 gives 2000 and one for 5000 gives 5000.
        capacity_ = std::max<std::size_t>(bytes, capacity_ * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);  // orphan
    }
    // Zero bytes still leaves the buffer bound with fresh storage, and data is not read.
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data);
}

bool CheckGlErrors(std::string_view where) {
    bool clean = true;
    // GL can hold several error flags and hands out one per call, so this reads until none is
    // left. Errors from earlier, unchecked calls turn up here too: the label says where they were
    // noticed, not where they arose.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        log::Line(fmt::format("OpenGL error 0x{:x} at {}", static_cast<unsigned>(e), where));
        clean = false;
    }
    return clean;
}

}  // namespace platform::desktop
