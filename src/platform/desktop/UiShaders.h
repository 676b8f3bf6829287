#pragma once
// GLSL for the UI: every quad is one shape drawn by a signed distance function (so shapes stay
// crisp at any size and have soft anti-aliased edges), or a tinted texture (text).
#include <string>

namespace platform::desktop::ui_shaders {

// The opening both shape programs share: their inputs, the box distance, and whether a point
// of the quad (uv, 0 to 1) lies inside the quad's fill amount (horizontal, vertical or radial,
// from any edge).
inline const std::string kShapeCommon = R"(
in vec2 vUv;
flat in vec4 vColor;
flat in vec4 vShape;
flat in vec4 vFill;
out vec4 fragColor;

const float PI = 3.14159265;

float sdBox(vec2 p, vec2 b) { vec2 d = abs(p) - b; return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0); }

bool filled(vec2 uv) {
    vec4 fill = vFill;
    int method = int(fill.x);
    float f = fill.y;
    if (method < 0 || f >= 1.0) return true;
    if (f <= 0.0) return false;
    int origin = int(fill.z);
    if (method == 0) return origin == 1 ? uv.x >= 1.0 - f : uv.x <= f;
    if (method == 1) return origin == 1 ? uv.y >= 1.0 - f : uv.y <= f;
    vec2 d = uv - vec2(0.5);
    float start = origin == 0 ? -PI / 2.0 : (origin == 1 ? 0.0 : (origin == 2 ? PI / 2.0 : PI));
    float a = atan(d.y, d.x) - start;
    if (fill.w > 0.5) a = -a;
    a = mod(a, 2.0 * PI);
    return a <= f * 2.0 * PI;
}
)";

// The UI is drawn from one vertex buffer per frame: every quad carries its own colour, shape
// and fill in its vertices, so that a run of shapes is one draw.
inline constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPos;    // window pixels, y down
layout(location = 1) in vec2 aUv;     // 0..1 across the rectangle, y up
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;  // shape, width and height in pixels, corner radius
layout(location = 4) in vec4 aFill;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
flat out vec4 vShape;
flat out vec4 vFill;
void main() {
    vUv = aUv;
    vColor = aColor;
    vShape = aShape;
    vFill = aFill;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Text: a tinted texture of white glyphs, nothing more.
inline constexpr const char* kTextVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
flat out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

inline constexpr const char* kTextFragment = R"(
in vec2 vUv;
flat in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTex;
void main() {
    // Text textures are white; painted sprites carry their own shading in rgb.
    vec4 t = texture(uTex, vec2(vUv.x, 1.0 - vUv.y));
    if (t.a <= 0.0) discard;
    fragColor = vec4(vColor.rgb * t.rgb, vColor.a * t.a);
}
)";

// Plain and rounded rectangles, which are most of the UI, with nothing else in the program: a
// software rasteriser pays for every instruction of a shader on every pixel it covers.
inline const std::string kPanelFragment = kShapeCommon + R"(
void main() {
    if (!filled(vUv)) discard;
    vec2 size = vShape.yz;
    vec2 p = (vUv - 0.5) * size;
    float s = min(size.x, size.y) * 0.5;
    float r = vShape.x < 0.5 ? 0.0 : min(vShape.w, s);
    float d = sdBox(p, size * 0.5 - vec2(r)) - r;  // pixels
    float shade = vShape.x < 0.5 ? 1.0 : 1.0 + 0.10 * vUv.y - 0.05;  // rounded ones get a soft top light
    float alpha = clamp(0.5 - d, 0.0, 1.0);
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb * shade, vColor.a * alpha);
}
)";

// Shapes (vShape.x): 0 rect, 1 rounded, 2 circle, 3 ring, 4 knob, 5 star, 7 arrow,
// 8 triangle, 11 tick, 12 cross, 13 lock, 14 heart, 15 speaker, 16 vibration.
// vFill: x method (-1 none, 0 horizontal, 1 vertical, 2 radial), y amount, z origin, w clockwise.
inline const std::string kFragment = kShapeCommon + R"(
float sdRoundBox(vec2 p, vec2 b, float r) { return sdBox(p, b - vec2(r)) - r; }
float sdCircle(vec2 p, float r) { return length(p) - r; }
float sdSegment(vec2 p, vec2 a, vec2 b) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h);
}
float sdTriangle(vec2 p, vec2 p0, vec2 p1, vec2 p2) {
    vec2 e0 = p1 - p0, e1 = p2 - p1, e2 = p0 - p2;
    vec2 v0 = p - p0, v1 = p - p1, v2 = p - p2;
    vec2 pq0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 pq1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 pq2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}
float sdStar5(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot(p - vec2(0.25, 0.75), p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot(p - vec2(0.0, 1.0), p - vec2(0.0, 1.0)),
                    dot(p - 0.5 * max(p.x + p.y, 0.0), p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
}

void main() {
    if (!filled(vUv)) discard;
    int kind = int(vShape.x + 0.5);
    vec2 size = vShape.yz;      // on-screen size of the rectangle in pixels
    float radius = vShape.w;    // corner radius of rounded rectangles, pixels
    vec4 color = vColor;
    vec2 p = (vUv - 0.5) * size;            // pixels from the centre, y up
    float s = min(size.x, size.y) * 0.5;   // half the shorter side
    vec2 q = p / s;                          // the shape's square, -1..1
    float px = 1.0 / s;                      // one pixel in q units
    float d;
    vec3 shade = vec3(1.0);
    if (kind == 0) {
        d = sdBox(p, size * 0.5) * px;
    } else if (kind == 1) {
        d = sdRoundBox(p, size * 0.5, min(radius, s)) * px;
        shade *= 1.0 + 0.10 * vUv.y - 0.05;  // a soft top light
    } else if (kind == 2) {
        d = sdCircle(q, 1.0);
    } else if (kind == 3) {
        d = abs(length(q) - 0.88) - 0.1;
    } else if (kind == 4) {
        d = sdCircle(q, 1.0);
        shade *= 1.0 + 0.25 * dot(q, vec2(-0.45, 0.55)) - 0.2 * smoothstep(0.8, 1.0, length(q));
    } else if (kind == 5) {
        d = sdStar5(q + vec2(0.0, 0.08), 1.0, 0.45);
    } else if (kind == 7) {
        d = min(sdTriangle(q, vec2(-0.8, 0.05), vec2(0.8, 0.05), vec2(0.0, 0.95)), sdBox(q - vec2(0.0, -0.45), vec2(0.28, 0.5)));
    } else if (kind == 8) {
        d = sdTriangle(q, vec2(-0.95, -0.8), vec2(0.95, -0.8), vec2(0.0, 0.9));
    } else if (kind == 11) {
        d = min(sdSegment(q, vec2(-0.65, 0.0), vec2(-0.2, -0.5)), sdSegment(q, vec2(-0.2, -0.5), vec2(0.7, 0.55))) - 0.16;
    } else if (kind == 12) {
        d = min(sdSegment(q, vec2(-0.6, -0.6), vec2(0.6, 0.6)), sdSegment(q, vec2(-0.6, 0.6), vec2(0.6, -0.6))) - 0.16;
    } else if (kind == 13) {
        float shackle = abs(sdCircle(q - vec2(0.0, 0.25), 0.42)) - 0.12;
        shackle = max(shackle, -(q.y - 0.2));
        shackle = min(shackle, max(abs(abs(q.x) - 0.42) - 0.12, max(q.y - 0.25, -q.y - 0.1)));
        float body = sdRoundBox(q - vec2(0.0, -0.45), vec2(0.7, 0.5), 0.12);
        d = min(shackle, body);
        d = max(d, -sdCircle(q - vec2(0.0, -0.4), 0.11));
    } else if (kind == 15) {
        // A loudspeaker: the box, its cone, and two sound waves to its right.
        d = sdBox(q - vec2(-0.62, 0.0), vec2(0.18, 0.26));
        d = min(d, sdTriangle(q, vec2(-0.5, -0.26), vec2(-0.5, 0.26), vec2(0.0, 0.66)));
        d = min(d, sdTriangle(q, vec2(-0.5, -0.26), vec2(0.0, 0.66), vec2(0.0, -0.66)));
        vec2 w = q - vec2(0.0, 0.0);
        float arcs = min(abs(length(w) - 0.42), abs(length(w) - 0.72)) - 0.07;
        arcs = max(arcs, -(w.x - abs(w.y) * 0.9 - 0.05));
        d = min(d, arcs);
    } else if (kind == 16) {
        // A phone outline with shake marks on both sides.
        d = max(sdRoundBox(q, vec2(0.36, 0.72), 0.1), -sdRoundBox(q, vec2(0.24, 0.58), 0.04));
        d = min(d, sdSegment(vec2(abs(q.x), q.y), vec2(0.58, -0.36), vec2(0.58, 0.36)) - 0.07);
        d = min(d, sdSegment(vec2(abs(q.x), q.y), vec2(0.8, -0.2), vec2(0.8, 0.2)) - 0.07);
    } else {
        d = sdHeart(q * 1.05 + vec2(0.0, 0.55));
    }
    float alpha = clamp(0.5 - d / px, 0.0, 1.0);
    if (alpha <= 0.0) discard;
    fragColor = vec4(color.rgb * shade, color.a * alpha);
}
)";

}  // namespace platform::desktop::ui_shaders
