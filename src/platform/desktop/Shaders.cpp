/*
 * Holds the GLSL sources for the scene's passes and for flat textured quads, as vertex and
 * fragment pairs whose out and in names must match. Two macros paste in shared uniforms and the
 * fogOf function; both define fogOf, so a stage may include only one of them. The attribute
 * locations are a contract with the code that fills the vertex and instance buffers, and the lit,
 * building and soft programs share the same layout for matrix, colour and emission. The strings
 * carry no #version line, so one has to be put in front before compiling.
 */
#include "platform/desktop/Shaders.h"

namespace platform::desktop::shaders {

// Shared lighting: hemisphere ambient plus two directional suns, and distance fog.
#define SCENE_UNIFORMS               \
    "uniform mat4 uViewProj;\n"      \
    "uniform vec3 uCameraPos;\n"     \
    "uniform vec3 uLightDir[2];\n"   \
    "uniform vec3 uLightColor[2];\n" \
    "uniform vec3 uSkyAmb;\n"        \
    "uniform vec3 uGroundAmb;\n"     \
    "uniform float uFogStart;\n"     \
    "uniform float uFogEnd;\n"       \
    "uniform float uTime;\n"         \
    "uniform float uNight;\n"        \
    "float fogOf(vec3 w) { return clamp((distance(w, uCameraPos) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0); }\n"

// Lights each vertex, leaving only fog to the fragment stage. The vertex colour's w chooses the
// paint: 0 multiplies it by the instance colour, 1 keeps the mesh's own colour. Glossiness both
// sharpens and strengthens the highlight, so 0.5 gives an exponent of 44 and 0 gives no highlight;
// the step drops highlights on faces turned away from the light. The matrix fills locations 3 to
// 6, which is why the instance colour sits at 7.
const char* const kLitVertex = SCENE_UNIFORMS R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;  // rgb glow, w glossiness
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(iModel) * aNormal);
    vec3 base = mix(iColor.rgb * aColor.rgb, aColor.rgb, aColor.w);
    vec3 V = normalize(uCameraPos - world.xyz);
    vec3 light = mix(uGroundAmb, uSkyAmb, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    float gloss = iEmission.w;
    for (int i = 0; i < 2; ++i) {
        vec3 L = -uLightDir[i];
        float d = max(dot(n, L), 0.0);
        light += uLightColor[i] * d;
        vec3 H = normalize(L + V);
        specular += uLightColor[i] * (pow(max(dot(n, H), 0.0), 8.0 + gloss * 72.0) * gloss * 0.7 * step(0.001, d));
    }
    // Darker low down on walls and sides, so things sit on the ground; open ground stays lit.
    float ao = mix(mix(0.7, 1.0, clamp(world.y * 0.7, 0.0, 1.0)), 1.0, clamp(n.y * 2.0 - 1.0, 0.0, 1.0));
    vColor = vec4(base * light * ao + specular + iEmission.rgb, iColor.a);
    gl_Position = uViewProj * world;
}
)";

// Fog is worked out per pixel: roads and lawns are single quads hundreds of metres long.
#define FOG_FRAGMENT             \
    "uniform vec3 uCameraPos;\n" \
    "uniform float uFogStart;\n" \
    "uniform float uFogEnd;\n"   \
    "uniform vec3 uFogColor;\n"  \
    "float fogOf(vec3 w) { return clamp((distance(w, uCameraPos) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0); }\n"

// Fog runs from 0 at uFogStart to 1 at uFogEnd: with 50 and 150, a point 100 away is half fogged.
// The end must lie beyond the start, or the division breaks down. Alpha passes through unfogged.
const char* const kLitFragment = FOG_FRAGMENT R"(
in vec4 vColor;
in vec3 vWorld;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vColor.rgb, uFogColor, fogOf(vWorld)), vColor.a);
}
)";

// Takes the building's size from the lengths of the matrix columns, so aPos times that size is in
// metres only for a mesh one unit across. The seed comes from the position: x 10 and z 20 give
// 15.715, of which 0.715 is kept. A building that stays put therefore keeps its window pattern.
const char* const kBuildingVertex = SCENE_UNIFORMS R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
out vec3 vBase;
out vec3 vLight;
out vec3 vMetres;      // position on the building in metres from its base centre
flat out vec3 vSize;   // the building's size in metres
flat out vec3 vFace;   // the face's normal in the building's own axes
flat out float vSeed;
flat out float vAlpha;
out vec3 vWorld;
void main() {
    vec4 world = iModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vAlpha = iColor.a;
    vec3 n = normalize(mat3(iModel) * aNormal);
    vSize = vec3(length(iModel[0].xyz), length(iModel[1].xyz), length(iModel[2].xyz));
    vMetres = aPos * vSize;
    vFace = aNormal;
    vSeed = fract(iModel[3].x * 0.1373 + iModel[3].z * 0.7171);
    vBase = mix(iColor.rgb * aColor.rgb, aColor.rgb, aColor.w) + iEmission.rgb;
    vec3 light = mix(uGroundAmb, uSkyAmb, n.y * 0.5 + 0.5);
    for (int i = 0; i < 2; ++i) light += uLightColor[i] * max(dot(n, -uLightDir[i]), 0.0);
    float ao = mix(mix(0.72, 1.0, clamp(world.y * 0.5, 0.0, 1.0)), 1.0, clamp(n.y * 2.0 - 1.0, 0.0, 1.0));
    vLight = light * ao;
    gl_Position = uViewProj * world;
}
)";

const char* const kBuildingFragment = FOG_FRAGMENT R"(
in vec3 vBase;
in vec3 vLight;
in vec3 vMetres;
flat in vec3 vSize;
flat in vec3 vFace;
flat in float vSeed;
flat in float vAlpha;
in vec3 vWorld;
uniform float uNight;
out vec4 fragColor;
void main() {
    vec3 c = vBase * vLight;
    float glow = 0.0;
    // A see-through building shows its shell only.
    if (abs(vFace.y) < 0.5 && vSize.y > 2.5 && vAlpha > 0.99) {
        bool alongZ = abs(vFace.x) > 0.5;
        float u = alongZ ? vMetres.z : vMetres.x;
        float width = alongZ ? vSize.z : vSize.x;
        float columns = max(1.0, floor(width / 2.4));
        float cu = (u / width + 0.5) * columns;
        float floors = max(1.0, floor((vSize.y - 1.0) / 3.0));
        float cv = (vMetres.y - 0.8) / 3.0;
        vec2 f = fract(vec2(cu, cv));
        vec2 id = floor(vec2(cu, cv)) + vec2(alongZ ? 17.0 : 0.0, 0.0) + vFace.xz * 5.0;
        float inside = step(0.2, f.x) * step(f.x, 0.8) * step(0.22, f.y) * step(f.y, 0.78)
                     * step(0.0, cv) * step(cv, floors);
        float h = fract(sin(dot(id + vSeed * 31.0, vec2(12.9898, 78.233))) * 43758.5453);
        vec3 dayGlass = vec3(0.30, 0.42, 0.56) * vLight + vec3(0.05, 0.07, 0.1);
        vec3 nightGlass = h > 0.42 ? vec3(1.0, 0.8, 0.45) * (0.75 + 0.25 * h) : vec3(0.06, 0.07, 0.12);
        vec3 glass = mix(dayGlass, nightGlass, uNight);
        c = mix(c, glass, inside);
        glow = inside * uNight * step(0.42, h);
    }
    fragColor = vec4(mix(c, uFogColor, fogOf(vWorld) * (1.0 - 0.5 * glow)), vAlpha);
}
)";

// Deforms the body in its own space before the instance matrix is applied, with h running from 0
// at the base to 1 at height 0.8. A squash of 0.1 lowers the body to 0.9 of its height and widens
// the base by 5.5%, but the top by only 2.75%. The phase shifts the clock so that bodies need not
// move in step. Normals are taken from the undeformed mesh.
const char* const kSoftVertex = SCENE_UNIFORMS R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 3) in mat4 iModel;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iEmission;
layout(location = 9) in vec4 iShape;  // squash, phase, wobble, stride
out vec3 vWorld;
out vec3 vNormal;
out float vFog;
flat out vec4 vColor;
flat out vec4 vEmission;
void main() {
    vColor = iColor;
    vEmission = iEmission;
    vec3 p = aPos;
    float t = uTime + iShape.y;
    float h = clamp(p.y / 0.8, 0.0, 1.0);
    // Breathing, a wobble that fades out, and a bounce while moving.
    float squash = iShape.x + 0.025 * sin(t * 3.0) + iShape.z * 0.14 * sin(t * 22.0)
                 + iShape.w * 0.06 * abs(sin(t * 9.0));
    p.y *= 1.0 - squash;
    p.xz *= 1.0 + squash * 0.55 * (1.0 - h * 0.5);
    p.x += iShape.z * 0.05 * sin(t * 17.0) * h;
    p.z -= iShape.w * 0.05 * h * h;  // leans back a little when running
    vec4 world = iModel * vec4(p, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(mat3(iModel) * aNormal);
    vFog = fogOf(world.xyz);
    gl_Position = uViewProj * world;
}
)";

// Lights each pixel, so the interpolated normal has to be brought back to unit length first. The
// wrapped diffuse reaches zero at a dot product of -0.45 and still gives 0.31 at 0, side-on to the
// light. The highlight keeps a base strength of 0.25 even with no gloss, and the rim grows from 0
// facing the camera to 1 at the outline.
const char* const kSoftFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in float vFog;
flat in vec4 vColor;
flat in vec4 vEmission;
uniform vec3 uCameraPos;
uniform vec3 uLightDir[2];
uniform vec3 uLightColor[2];
uniform vec3 uSkyAmb;
uniform vec3 uGroundAmb;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 V = normalize(uCameraPos - vWorld);
    vec3 base = vColor.rgb;
    float gloss = vEmission.w;
    vec3 diffuse = mix(uGroundAmb, uSkyAmb, n.y * 0.5 + 0.5);
    vec3 specular = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        vec3 L = -uLightDir[i];
        // Wrapped diffuse: light bleeds past the terminator as it does through a soft, translucent body.
        diffuse += uLightColor[i] * max((dot(n, L) + 0.45) / 1.45, 0.0);
        vec3 H = normalize(L + V);
        specular += uLightColor[i] * pow(max(dot(n, H), 0.0), 20.0 + gloss * 110.0) * (0.25 + gloss * 1.1);
    }
    float facing = max(dot(n, V), 0.0);
    float rim = pow(1.0 - facing, 3.0);
    vec3 c = base * diffuse * 0.92 + specular + rim * mix(base, vec3(1.0), 0.55) * 0.5 + vEmission.rgb;
    fragColor = vec4(mix(c, uFogColor, vFog), vColor.a);
}
)";

// Only x and z of the mesh are scaled; the height comes from uGroundCenter alone. The world
// position is handed on so that shading does not depend on where the quad is centred.
const char* const kGroundVertex = SCENE_UNIFORMS R"(
layout(location = 0) in vec3 aPos;
uniform vec3 uGroundCenter;
uniform float uGroundSize;
out vec3 vWorld;
void main() {
    vec3 world = uGroundCenter + vec3(aPos.x * uGroundSize, 0.0, aPos.z * uGroundSize);
    vWorld = world;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Each 6 by 6 cell of world space gets one brightness between 0.94 and 1.02 of uGroundLit. Using
// world position keeps the patches in place when the ground quad moves.
const char* const kGroundFragment = FOG_FRAGMENT R"(
in vec3 vWorld;
uniform vec3 uGroundLit;
out vec4 fragColor;
void main() {
    // Large soft patches so the open ground does not read as one flat sheet.
    vec2 cell = floor(vWorld.xz / 6.0);
    float h = fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
    vec3 c = uGroundLit * (0.94 + 0.08 * h);
    fragColor = vec4(mix(c, uFogColor, fogOf(vWorld)), 1.0);
}
)";

// Builds the quad's corners from gl_VertexID, so the buffer holds only per-instance data; the
// corner order suits a four-vertex triangle strip. A blob at (10, 20) with radii 2 and 1 puts
// vertex 3 at (12, 21). Fog weakens the shadow instead of tinting it, so it is gone where fog is
// full.
const char* const kShadowVertex = SCENE_UNIFORMS R"(
layout(location = 0) in vec4 iBlob;      // centre x, centre z, radius x, radius z
layout(location = 1) in vec2 iStrength;  // darkness, height of the ground under it
out vec2 vCorner;
out float vStrength;
void main() {
    vec2 corners[4] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    vec2 c = corners[gl_VertexID];
    vec3 world = vec3(iBlob.x + c.x * iBlob.z, iStrength.y, iBlob.y + c.y * iBlob.w);
    vCorner = c;
    vStrength = iStrength.x * (1.0 - fogOf(world));
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Full strength out to a quarter of the radius, then fading to nothing at the edge, which makes
// the square an ellipse. The result is a dark colour with alpha, so it needs blending on. Pixels
// too faint to show are discarded.
const char* const kShadowFragment = R"(
in vec2 vCorner;
in float vStrength;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    float a = vStrength * (1.0 - smoothstep(0.25, 1.0, d));
    if (a < 0.004) discard;
    fragColor = vec4(0.05, 0.07, 0.12, a);
}
)";

// One oversized triangle, (-1, -1), (3, -1), (-1, 3), covers the whole view without a vertex
// buffer. Its depth is 1, the far plane, so over a depth buffer cleared to 1 a GL_LESS test would
// reject it. The ray is left unnormalised so that it interpolates correctly across the screen.
const char* const kSkyVertex = R"(
uniform vec3 uCamRight;
uniform vec3 uCamUp;
uniform vec3 uCamForward;
uniform vec2 uTanHalf;
out vec3 vDir;
void main() {
    vec2 c = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vDir = uCamForward + uCamRight * c.x * uTanHalf.x + uCamUp * c.y * uTanHalf.y;
    gl_Position = vec4(c, 1.0, 1.0);
}
)";

// Blends horizon into top colour by the ray's height, then adds a tight sun and a wide halo, both
// cut to 30% at full night. Stars come from hashing a grid of ray directions, where about 4 cells
// in 1000 pass the 0.996 threshold; they fade in above the horizon.
const char* const kSkyFragment = R"(
in vec3 vDir;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uNight;
out vec4 fragColor;
void main() {
    vec3 d = normalize(vDir);
    float up = d.y;
    vec3 c = mix(uSkyHorizon, uSkyTop, smoothstep(-0.02, 0.55, up));
    float sun = max(dot(d, -uSunDir), 0.0);
    c += uSunColor * (pow(sun, 300.0) * 1.2 + pow(sun, 12.0) * 0.18) * (1.0 - uNight * 0.7);
    if (uNight > 0.0 && up > 0.05) {
        vec3 cell = floor(d * 180.0);
        float h = fract(sin(dot(cell, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
        c += vec3(0.9, 0.92, 1.0) * step(0.996, h) * uNight * smoothstep(0.05, 0.3, up);
    }
    fragColor = vec4(c, 1.0);
}
)";

// Spreads each particle along two axes shared by the whole draw. The size is a full width, hence
// the half: with unit axes, size 0.4 reaches 0.2 each way from the centre.
const char* const kParticleVertex = R"(
layout(location = 0) in vec4 iPosSize;
layout(location = 1) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec3 uAxisX;
uniform vec3 uAxisY;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vec2 corners[4] = vec2[](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(-1.0, 1.0), vec2(1.0, 1.0));
    vec2 c = corners[gl_VertexID];
    vec3 world = iPosSize.xyz + (uAxisX * c.x + uAxisY * c.y) * (iPosSize.w * 0.5);
    vCorner = c;
    vColor = iColor;
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// Cuts the quad to a disc that is solid to 0.55 of its radius and then fades. The centre is
// brightened by 35%, falling to the plain colour at the rim.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = length(vCorner);
    if (d > 1.0) discard;
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
    vec3 c = vColor.rgb * (1.0 + 0.35 * (1.0 - d));
    fragColor = vec4(c, a);
}
)";

// Positions are already in world space, so no model matrix is applied.
const char* const kTrailVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in float aSide;
uniform mat4 uViewProj;
out vec4 vColor;
out float vSide;
void main() {
    vColor = aColor;
    vSide = aSide;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Softens both edges of the ribbon by the distance of vSide from 0: alpha is full up to 0.55, half
// at 0.775 and gone at 1.
const char* const kTrailFragment = R"(
in vec4 vColor;
in float vSide;
out vec4 fragColor;
void main() {
    float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, abs(vSide)));
    fragColor = vec4(vColor.rgb, a);
}
)";

// Turns pixels into clip space and flips y, since pixel rows run down and clip space runs up. On
// an 800 by 600 screen, (400, 150) becomes (0, 0.5). uScreen must not be zero.
const char* const kTextVertex = R"(
layout(location = 0) in vec2 aPos;  // pixels, origin top-left
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The tint multiplies all four channels, so white at full alpha leaves the picture unchanged and
// alpha 0.5 halves its opacity.
const char* const kTextFragment = R"(
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uTint;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * uTint;
}
)";

}  // namespace platform::desktop::shaders
