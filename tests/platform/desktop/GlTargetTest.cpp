// Which OpenGL the window asks for: SLIME_GL picks desktop GL or ES, an explicit choice wins,
// and a value it does not know is said out loud and falls back to desktop GL.
#ifdef SLIME_HAS_DESKTOP

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/desktop/GlTarget.h"

namespace {

using platform::desktop::GlApi;
namespace gl_target = platform::desktop::gl_target;

// Sets SLIME_GL for one scope and puts the caller's value back after.
class ScopedGlVariable {
public:
    explicit ScopedGlVariable(const char* value) {
        if (const char* old = std::getenv("SLIME_GL")) old_ = old;
        if (value)
            setenv("SLIME_GL", value, 1);
        else
            unsetenv("SLIME_GL");
    }
    ~ScopedGlVariable() {
        if (old_)
            setenv("SLIME_GL", old_->c_str(), 1);
        else
            unsetenv("SLIME_GL");
    }
    ScopedGlVariable(const ScopedGlVariable&) = delete;
    ScopedGlVariable& operator=(const ScopedGlVariable&) = delete;

private:
    std::optional<std::string> old_;
};

TEST(GlTarget, TheEnvironmentPicksTheApiAndAnUnknownValueIsReported) {
    struct Case {
        const char* value;
        GlApi want;
        bool problem;
    };
    for (const Case& c :
         {Case{nullptr, GlApi::kDesktop, false}, Case{"", GlApi::kDesktop, false}, Case{"gl", GlApi::kDesktop, false},
          Case{"es", GlApi::kEs, false}, Case{"ES", GlApi::kDesktop, true}, Case{"gles3", GlApi::kDesktop, true},
          Case{"es ", GlApi::kDesktop, true}}) {
        ScopedGlVariable scoped(c.value);
        std::string problem;
        EXPECT_EQ(gl_target::Resolve(GlApi::kAuto, &problem), c.want) << (c.value ? c.value : "(unset)");
        EXPECT_EQ(!problem.empty(), c.problem) << (c.value ? c.value : "(unset)") << ": " << problem;
        if (c.problem) {
            EXPECT_NE(problem.find(c.value), std::string::npos) << problem;
        }
        // A window that names its API gets it, whatever the environment says.
        EXPECT_EQ(gl_target::Resolve(GlApi::kEs), GlApi::kEs);
        EXPECT_EQ(gl_target::Resolve(GlApi::kDesktop), GlApi::kDesktop);
    }
}

}  // namespace

#endif  // SLIME_HAS_DESKTOP
