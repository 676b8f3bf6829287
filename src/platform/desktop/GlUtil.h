#pragma once
// Small helpers over OpenGL 3.3 core and OpenGL ES 3.0 (GlTarget.h holds what differs): shader programs and their uniforms, buffers that are
// refilled every frame, and error reporting.
#include "platform/desktop/Gl.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"

namespace platform::desktop {

// Compiles and links a program the caller owns; 0 (with the driver's log in error) on failure.
// The sources have no version line: the current target's prefix goes before each.
GLuint BuildProgram(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error);
// Fills a texture with RGBA pixels (rowPixels: the row pitch in pixels), smoothly filtered and
// clamped at its edges.
void UploadRgbaTexture(GLuint texture, int width, int height, int rowPixels, const void* pixels);
// Fills a texture with RGBA pixels (tightly packed) and a full chain of smaller levels made
// here, trilinearly filtered and clamped at its edges. Building the levels on the CPU keeps the
// driver from compiling a pipeline of its own for them the first time a picture is shown.
void UploadMipmappedRgbaTexture(GLuint texture, int width, int height, const std::uint8_t* pixels);
// The next smaller level of an RGBA picture: half the size in each direction (never under 1),
// each pixel the mean of the 2 x 2 block above it (edge pixels repeat on odd sizes).
std::vector<std::uint8_t> HalveRgba(const std::uint8_t* pixels, int width, int height);
// A one-channel texture of coverage, sampled as white with that alpha (text).
void UploadCoverageTexture(GLuint texture, int width, int height, const void* pixels);

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Compiles and links; on failure returns false and fills error with the driver's log.
    bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const { glUseProgram(id_); }
    GLuint id() const { return id_; }

    GLint Location(const char* uniform);
    void Set(const char* uniform, float v) { glUniform1f(Location(uniform), v); }
    void Set(const char* uniform, int v) { glUniform1i(Location(uniform), v); }
    void Set(const char* uniform, const Vec2& v) { glUniform2f(Location(uniform), v.x, v.y); }
    void Set(const char* uniform, const Vec3& v) { glUniform3f(Location(uniform), v.x, v.y, v.z); }
    void Set(const char* uniform, const Vec4& v) { glUniform4f(Location(uniform), v.x, v.y, v.z, v.w); }
    void Set(const char* uniform, const Color& c) { glUniform3f(Location(uniform), c.r, c.g, c.b); }
    void Set(const char* uniform, const Mat4& m) { glUniformMatrix4fv(Location(uniform), 1, GL_FALSE, &m[0][0]); }
    void SetArray(const char* uniform, const Vec3* values, int count) {
        glUniform3fv(Location(uniform), count, &values[0][0]);
    }

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// A vertex buffer refilled each frame; grows as needed and orphans its old storage so the
// driver never waits for the previous frame's draw.
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Create();
    // Binds the buffer to GL_ARRAY_BUFFER and uploads bytes.
    void Upload(const void* data, std::size_t bytes);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::size_t capacity_ = 0;
};

// Logs any pending OpenGL errors with a label; returns true when there were none.
bool CheckGlErrors(std::string_view where);

}  // namespace platform::desktop
