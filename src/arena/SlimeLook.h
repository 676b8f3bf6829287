#pragma once
// How a slime's body looks this frame: it reads the slime's animator (the mouth opening while
// it swallows, the stride while it runs, the wobble after a gulp) and hands the renderer the
// body's deformation and the face drawn on it: eyes that blink and look about, and a mouth.
// The eyes take the skin's style, and the skin's pattern is drawn over the body with them.
//
// It also draws what the slime is swallowing going into it: each thing parented under the
// mouth is drawn squeezed into the open mouth and then sunk into the body, where the body
// hides it, whatever the thing's own shrinking does. And it keeps the crown's size on screen
// in bounds, so that a big leader's crown never hides what lies ahead. Both are drawing only:
// no object moves for them.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "core/ContentTypes.h"
#include "core/Tunables.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

// How a swallow and the crown are drawn: the content's tunables, as they stand.
using SwallowLook = SlimeLookTunables;

class SlimeLook : public platform::Behaviour {
    PLATFORM_CLASS(SlimeLook)
public:
    // Extra squash, 0 none, positive flattens and widens (a landing or a gulp).
    float squash = 0;
    // 0 closed, 1 wide open, on top of what the animator's "OpenMouth" asks for.
    float mouthOpen = 0;
    // Where the pupils look, each axis -1 to 1 (x right, y up).
    platform::Vec2 eyeLook{0, 0};
    // Whether the face is drawn on the body.
    bool showFace = true;
    // Things being swallowed are parented under this object (the slime's mouth).
    platform::Ref<platform::SceneObject> swallowAnchor;
    // The crown worn by this body, when it has one.
    platform::Ref<platform::Renderer> crown;
    SwallowLook swallowLook;
    // The skin's own look on the body: the style of its eyes (accent colours the visor's glow
    // and the star eyes' sparkle) and the pattern drawn over it, in the body's space.
    EyeStyle eyeStyle = EyeStyle::Round;
    platform::Color accent = platform::Color::White();
    std::vector<platform::RenderPart> pattern;

    // The face of an eye style: blink 1 open to about 0.15 shut, pupil offset in body units,
    // mouth 0 closed to 1 wide open. Appended to parts, in the body's space.
    static void AddFace(std::vector<platform::RenderPart>& parts, EyeStyle style, const platform::Color& accent,
                        float blink, platform::Vec2 pupil, float open);
    // The parts that draw a pattern of the given colour on the body.
    static std::vector<platform::RenderPart> PatternParts(BodyPattern pattern, const platform::Color& color);

    // How open the mouth is t seconds into a swallow, 0 to 1.
    static float MouthAt(const SwallowLook& look, float t);
    // Where a thing t seconds into a swallow is drawn: the world transform that follows its
    // own, for a thing whose bounding sphere is (centre, radius), swallowed by a body drawn
    // with the given model matrix.
    static platform::Mat4 SwallowDraw(const SwallowLook& look, float t, const platform::Vec3& centre, float radius,
                                      const platform::Mat4& body);

    void OnStart() override;
    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct Swallowed {
        platform::Ref<platform::SceneObject> thing;
        std::vector<platform::Ref<platform::Renderer>> renderers;
        double since = 0;
    };

    void placeFace(platform::Renderer& body, float mouth, float phase);
    // Draws what is being swallowed; returns how open the mouth must be for it.
    float drawSwallowed();
    void capCrown();

    platform::Ref<platform::Animator> animator_;
    platform::Ref<platform::SkinnedMeshRenderer> body_;
    std::vector<Swallowed> swallowed_;
    // What the face on the body was last built from, and how many parts it made.
    struct FaceKey {
        float blink, pupilX, pupilY, open;
    };
    FaceKey faceKey_{};
    std::size_t faceParts_ = 0;
    int openMouth_ = 0, run_ = 0;
};

}  // namespace game
