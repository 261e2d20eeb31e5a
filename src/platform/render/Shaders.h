/*
 * Holds the renderer's GLSL programs as string constants, to be compiled when the program runs, so
 * a mistake in one shows up only then. A vertex shader and its fragment shader are tied by
 * matching out and in names and types, while attribute locations tie a vertex shader to the buffer
 * layout that feeds it; change either side together. The 3D pass uses the world, shadow and
 * background pairs, then kFxaaFs reads that picture as a texture. World and UI colours are lit or
 * mixed as linear values and raised to 1/2.2 last; shadow and background colours are written as
 * given, without that curve.
 */
#pragma once
// GLSL 330 core sources of the renderer: world (lit, instanced), contact shadows, background, UI.

namespace platform::shaders {

// A mat4 attribute takes four locations, so aModel fills 3 to 6 and aTint has to start at 7.
// Uniform scale only lengthens vNormal, which kWorldFs normalises again; a sphere squashed along
// one axis would be lit wrongly, because its slanted normals would tilt the wrong way. vWorld
// feeds the highlight, the rim, the footprint shadow and the pit, so those uniforms are in world
// units. kWorldFs uses uLightDir as it comes: it must have length 1 and point towards the light.
// To switch the pit off, uPit.z must be -0.01 or lower, since the test adds 0.01; zero still
// leaves a tiny square.
inline constexpr const char* kWorldVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vColor;
out vec3 vWorld;
void main() {
    vec4 w = aModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // Instances carry rotation and uniform scale (items) or an axis-aligned scale of a cube (the box),
    // for which the model matrix turns normals the right way; no per-vertex inverse.
    vNormal = mat3(aModel) * aNormal;
    vColor = aColor * aTint.rgb;
    gl_Position = uViewProj * w;
}
)";

// Hemisphere ambient + one soft directional light from above; the hole's pit darkens with depth so
// the hole reads as a hole; output encoded to sRGB (inputs are linear).
inline constexpr const char* kWorldFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vColor;
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uEye;
uniform vec4 uPit;  // centre x, centre z, half size (negative: none), depth
uniform vec4 uPitSpot;  // a glowing spot inside the pit: x, z, radius, glow
uniform vec4 uPitSpotColor;  // its colour, and the width of the pit's inner shadow
uniform float uRimLight;  // strength of the light on silhouettes (items: they stand off the floor)
uniform vec4 uFootprint;  // a shadow round a footprint on the ground: centre x, z, half size x, z
uniform vec3 uFootprintShade;  // the ground's height, the shadow's blur and opacity
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, uLightDir), 0.0);
    vec3 sky = vec3(0.46, 0.49, 0.56);
    vec3 ground = vec3(0.26, 0.23, 0.22);
    vec3 ambient = mix(ground, sky, n.y * 0.5 + 0.5);
    vec3 c = vColor * (ambient + vec3(1.0, 0.96, 0.9) * ndl * 0.62);
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(v + uLightDir);
    c += vec3(pow(max(dot(n, h), 0.0), 40.0) * 0.10);
    float rim = 1.0 - max(dot(n, v), 0.0);
    c += vec3(1.0, 0.97, 0.92) * (uRimLight * rim * rim * rim);
    if (uFootprintShade.z > 0.0 && vWorld.y < uFootprintShade.x + 0.01) {
        vec2 q = abs(vWorld.xz - uFootprint.xy) - uFootprint.zw;
        float out_ = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
        float s = 1.0 - smoothstep(0.0, uFootprintShade.y, out_);
        c *= 1.0 - uFootprintShade.z * s * s;
    }
    vec2 d = abs(vWorld.xz - uPit.xy);
    if (d.x < uPit.z + 0.01 && d.y < uPit.z + 0.01) {
        float pit = smoothstep(-0.03, -uPit.w * 0.6, vWorld.y);
        // Below the ground only: darker towards the opening's edges (an inner shadow), and the spot.
        float below = smoothstep(-0.005, -0.05, vWorld.y);
        float edge = uPit.z - max(d.x, d.y);
        float shadow = below * (1.0 - smoothstep(0.0, max(uPitSpotColor.w, 1e-3), edge));
        c *= mix(1.0, 0.10, pit) * (1.0 - 0.6 * shadow);
        float spot = uPitSpot.w * below * (1.0 - smoothstep(uPitSpot.z * 0.25, uPitSpot.z, length(vWorld.xz - uPitSpot.xy)));
        c = mix(c, uPitSpotColor.rgb, spot);
    }
    fragColor = vec4(pow(max(c, vec3(0.0)), vec3(1.0 / 2.2)), 1.0);
}
)";

// There is no model matrix here: aPos must already be in world space, and uViewProj must be the
// one the world pass uses, or the shadows slide away from the things that cast them. aUvAlpha
// packs two values into one attribute, the place within the quad in xy (0 to 1) and the opacity in
// z. As opacity travels with the vertices, shadows of different strength can share one draw call
// without a uniform change between them. Give the corners of a quad the same z, or the shadow
// fades across it.
inline constexpr const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aUvAlpha;
uniform mat4 uViewProj;
out vec3 vUvAlpha;
void main() { vUvAlpha = aUvAlpha; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";

// The distance d is 0 at the quad's centre, 1 at the middle of each side and about 1.41 in the
// corners, so the blot ends inside the quad and a stretched quad gives an ellipse. Squaring a
// makes the outer part fainter: at uv (0.75, 0.5) d is 0.5, a is about 0.63 and its square about
// 0.40, so an opacity of 0.5 ends as 0.20. The draw needs alpha blending. Fragments with alpha 0
// are not discarded, so with depth writes on the clear corners would still fill the depth buffer.
inline constexpr const char* kShadowFs = R"(#version 330 core
in vec3 vUvAlpha;
out vec4 fragColor;
void main() {
    float d = length(vUvAlpha.xy * 2.0 - 1.0);
    float a = 1.0 - smoothstep(0.15, 1.0, d);
    fragColor = vec4(0.20, 0.17, 0.26, vUvAlpha.z * a * a);
}
)";

// Builds one triangle from gl_VertexID alone: vertices 0, 1 and 2 land on (-1, -1), (3, -1) and
// (-1, 3), and clipping leaves exactly the screen. Draw three vertices starting at 0; no buffer is
// read, but the core profile still wants a vertex array bound. The order is counter-clockwise, so
// default back-face culling keeps it. vY runs from 0 to 2 over the triangle, which makes it 0 at
// the bottom of the screen and 1 at the top. A z of 0 is the middle of the depth range, not the
// far end, so with depth writes on it would hide world geometry lying deeper.
inline constexpr const char* kBackgroundVs = R"(#version 330 core
out float vY;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vY = p.y * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Smoothstep flattens the gradient near both ends and steepens it in the middle: a quarter of the
// way up, vY 0.25 gives 0.156 of uTop rather than 0.25, and halfway gives exactly 0.5. The two
// colours are mixed and written without the 1/2.2 curve that kWorldFs applies, so the same numbers
// look darker here than as a lit world colour. Alpha is fixed at 1, so blending does not let an
// earlier picture show through.
inline constexpr const char* kBackgroundFs = R"(#version 330 core
in float vY;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 fragColor;
void main() { fragColor = vec4(mix(uBottom, uTop, smoothstep(0.0, 1.0, vY)), 1.0); }
)";

// FXAA over the finished 3D pass (drawn with kBackgroundVs's full-screen triangle): where the local
// contrast of luma says "edge", blend along the edge's direction; flat areas pass through untouched.
inline constexpr const char* kFxaaFs = R"(#version 330 core
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
void main() {
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 m = texture(uScene, uv).rgb;
    float lNW = luma(texture(uScene, uv + vec2(-1.0, -1.0) * uTexel).rgb);
    float lNE = luma(texture(uScene, uv + vec2(1.0, -1.0) * uTexel).rgb);
    float lSW = luma(texture(uScene, uv + vec2(-1.0, 1.0) * uTexel).rgb);
    float lSE = luma(texture(uScene, uv + vec2(1.0, 1.0) * uTexel).rgb);
    float lM = luma(m);
    float lMin = min(lM, min(min(lNW, lNE), min(lSW, lSE)));
    float lMax = max(lM, max(max(lNW, lNE), max(lSW, lSE)));
    if (lMax - lMin < max(0.0312, lMax * 0.125)) { fragColor = vec4(m, 1.0); return; }
    vec2 dir = vec2(-((lNW + lNE) - (lSW + lSE)), (lNW + lSW) - (lNE + lSE));
    float reduce = max((lNW + lNE + lSW + lSE) * 0.03125, 1.0 / 128.0);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + reduce), vec2(-8.0), vec2(8.0)) * uTexel;
    vec3 a = 0.5 * (texture(uScene, uv - dir / 6.0).rgb + texture(uScene, uv + dir / 6.0).rgb);
    vec3 b = a * 0.5 + 0.25 * (texture(uScene, uv - dir * 0.5).rgb + texture(uScene, uv + dir * 0.5).rgb);
    float lB = luma(b);
    fragColor = vec4((lB < lMin || lB > lMax) ? a : b, 1.0);
}
)";

// aPos is in pixels from the bottom left with y upwards: on an 800 by 600 uScreen, (400, 150)
// becomes (0, -0.5). aUv has two meanings in kUiFs: a place in the atlas for text, or 0 to 1
// across the quad for shapes, where aSize turns it into pixels. Everything except aPos and aUv
// must be equal on a quad's vertices, since interpolation would otherwise blend shape numbers. A
// number without a branch keeps distance 0 and draws a half-transparent rectangle. Outlines grow
// inwards: with width 2, a pixel 1 inside the edge is outline and one 3 inside is fill, so the
// quad needs no margin.
inline constexpr const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aSize;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aParams;
layout(location = 5) in vec4 aExtra;
layout(location = 6) in vec4 aOutline;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vSize;
out vec4 vColor;
out vec4 vParams;
out vec4 vExtra;
out vec4 vOutline;
void main() {
    vUv = aUv; vSize = aSize; vColor = aColor; vParams = aParams; vExtra = aExtra; vOutline = aOutline;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Shapes are signed distances: p in pixels from the centre; icons in q = p / (half the short side).
// Colours arrive linear (as authored) and leave encoded to sRGB.
// params: shape (SpriteShape's number), corner radius (px), fill method, fill amount; extra: mode (0
// shape, 1 text), outline px.
inline constexpr const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec2 vSize;
in vec4 vColor;
in vec4 vParams;
in vec4 vExtra;
in vec4 vOutline;
uniform sampler2D uAtlas;
out vec4 fragColor;

float sdBox(vec2 p, vec2 b, float r) { vec2 q = abs(p) - b + r; return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r; }
float sdSeg(vec2 p, vec2 a, vec2 b, float r) { vec2 pa = p - a, ba = b - a; float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0); return length(pa - ba * h) - r; }
float dot2(vec2 v) { return dot(v, v); }
float sdHeart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return sqrt(dot2(p - vec2(0.25, 0.75))) - sqrt(2.0) / 4.0;
    return sqrt(min(dot2(p - vec2(0.0, 1.0)), dot2(p - 0.5 * max(p.x + p.y, 0.0)))) * sign(p.x - p.y);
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

void main() {
    if (vExtra.x > 0.5) {
        float cov = texture(uAtlas, vUv).r;
        fragColor = vec4(pow(max(vColor.rgb, vec3(0.0)), vec3(1.0 / 2.2)), vColor.a * cov);
        return;
    }
    vec2 p = (vUv - 0.5) * vSize;
    vec2 half_ = vSize * 0.5;
    float m = max(min(half_.x, half_.y), 0.5);
    vec2 q = p / m;
    int shape = int(vParams.x + 0.5);
    float d = 0.0;      // pixels
    float shade = 1.0;  // darkening of inner details
    float glow = 0.0;   // lightening of inner details towards white
    float grey = 0.0;   // inner details in grey instead of the colour (a bulb's metal base)
    float warm = 0.0;   // inner details in gold light (an open chest's treasure)
    float soft = 1.0;   // coverage of a soft shape (a glow fading out)
    if (shape == 0) d = sdBox(p, half_, 0.0);
    else if (shape == 1) d = sdBox(p, half_, min(vParams.y, m));
    else if (shape == 2) d = length(p) - m;
    else if (shape == 3) d = (abs(length(q) - 0.8) - 0.18) * m;
    else if (shape == 4) d = sdHeart(vec2(q.x, q.y + 0.58) * 0.92) * m / 0.92;
    else if (shape == 5) {
        // Embossed coin: a raised rim lit from the top left, a sunk face, a raised mark with its shadow.
        float r = length(q);
        float lit = dot(q / max(r, 0.001), vec2(-0.7071, 0.7071));
        d = (r - 0.96) * m;
        if (r > 0.80) { if (lit > 0.0) glow = 0.38 * lit; else shade = 1.0 + 0.26 * lit; }
        else if (r > 0.70) { if (lit > 0.0) shade = 1.0 - 0.30 * lit; else glow = -0.22 * lit; }
        else if (sdBox(q, vec2(0.12, 0.40), 0.06) < 0.0) glow = 0.18;
        else if (sdBox(q - vec2(0.06, -0.06), vec2(0.12, 0.40), 0.06) < 0.0) shade = 0.70;
        else shade = 0.90;
    } else if (shape == 6) d = sdStar5(vec2(q.x, q.y + 0.06), 0.98, 0.45) * m;
    else if (shape == 7) {
        d = (length(q) - 0.96) * m;
        if (length(q) > 0.74) shade = 0.72;
        if (sdSeg(q, vec2(0.0), vec2(0.0, 0.52), 0.07) < 0.0 || sdSeg(q, vec2(0.0), vec2(0.38, 0.0), 0.07) < 0.0) shade = 0.35;
    } else if (shape == 8 || shape == 11) {
        float finger = sdSeg(q, vec2(-0.1, -0.1), vec2(-0.1, 0.82), 0.17);
        float palm = sdBox(q - vec2(0.12, -0.45), vec2(0.42, 0.42), 0.2);
        float thumb = sdSeg(q, vec2(-0.3, -0.35), vec2(-0.62, 0.02), 0.14);
        d = min(finger, min(palm, thumb)) * m;
    } else if (shape == 9) {
        float body = sdBox(q - vec2(0.0, -0.38), vec2(0.72, 0.55), 0.16);
        float ring = max(abs(length(q - vec2(0.0, 0.22)) - 0.42) - 0.13, -(q.y - 0.15));
        d = min(body, ring) * m;
        if (length(q - vec2(0.0, -0.3)) < 0.13 || sdBox(q - vec2(0.0, -0.5), vec2(0.05, 0.16), 0.02) < 0.0) shade = 0.45;
    } else if (shape == 10) d = min(sdBox(q, vec2(0.9, 0.26), 0.12), sdBox(q, vec2(0.26, 0.9), 0.12)) * m;
    else if (shape == 12) {
        // Closed chest: a domed lid over a darker body, a dark seam, two straps and a light lock plate.
        float lid = sdBox(q - vec2(0.0, 0.30), vec2(0.92, 0.36), 0.30);
        float body = sdBox(q - vec2(0.0, -0.36), vec2(0.92, 0.46), 0.12);
        d = min(lid, body) * m;
        if (q.y < 0.04) shade = 0.74;
        if (abs(q.y - 0.04) < 0.06) shade = 0.42;
        if (abs(abs(q.x) - 0.56) < 0.08) shade = min(shade, 0.56);
        if (sdBox(q - vec2(0.0, -0.06), vec2(0.15, 0.19), 0.05) < 0.0) { shade = 1.0; glow = 0.55; }
        if (sdBox(q - vec2(0.0, -0.10), vec2(0.04, 0.07), 0.02) < 0.0) { shade = 0.3; glow = 0.0; }
    } else if (shape == 15) {
        // Open chest: the lid tipped up behind (its dark inside towards us, wider at the top edge),
        // gold shining out of the body's mouth, the body as the closed one's.
        float t = clamp((q.y - 0.02) / 0.80, 0.0, 1.0);
        float w = mix(0.82, 0.96, t);
        float lid = max(abs(q.x) - w, abs(q.y - 0.42) - 0.40);
        float body = sdBox(q - vec2(0.0, -0.42), vec2(0.92, 0.44), 0.12);
        d = min(lid, body) * m;
        if (lid < 0.0) shade = lid > -0.09 ? 0.9 : 0.42;
        float gold = length((q - vec2(0.0, 0.02)) / vec2(0.70, 0.30));
        if (gold < 1.0) { shade = 1.0; warm = 1.0 - 0.4 * smoothstep(0.4, 1.0, gold); }
        if (body < 0.0) { shade = 0.74; warm = 0.0; }
        if (body < 0.0 && abs(q.y + 0.06) < 0.06) shade = 0.42;
        if (body < 0.0 && abs(abs(q.x) - 0.56) < 0.08) shade = min(shade, 0.56);
        if (sdBox(q - vec2(0.0, -0.26), vec2(0.15, 0.17), 0.05) < 0.0) { shade = 1.0; glow = 0.55; }
    } else if (shape == 14) {
        // Light bulb: a round glass with a shine, a neck, and a grey screw base.
        float glass = length(q - vec2(0.0, 0.22)) - 0.66;
        float neck = sdBox(q - vec2(0.0, -0.42), vec2(0.30, 0.16), 0.06);
        float base = sdBox(q - vec2(0.0, -0.70), vec2(0.27, 0.16), 0.08);
        float tip = length(q - vec2(0.0, -0.88)) - 0.10;
        d = min(min(glass, neck), min(base, tip)) * m;
        if (length(q - vec2(-0.24, 0.44)) < 0.16) glow = 0.8;
        if (sdSeg(q, vec2(-0.14, -0.24), vec2(-0.14, 0.10), 0.035) < 0.0 || sdSeg(q, vec2(0.14, -0.24), vec2(0.14, 0.10), 0.035) < 0.0) shade = 0.62;
        if (q.y < -0.54) { grey = 1.0; shade = abs(q.y + 0.62) < 0.03 || abs(q.y + 0.70) < 0.03 || abs(q.y + 0.78) < 0.03 ? 0.45 : 0.7; }
    } else if (shape == 16) {
        // Video: a rounded screen with a dark play sign in it.
        d = sdBox(q, vec2(0.94, 0.70), 0.22) * m;
        if (max(-(q.x + 0.24), abs(q.y) * 1.65 + q.x - 0.40) < 0.0) shade = 0.3;
    } else if (shape == 17) {
        d = min(sdBox(q - vec2(-0.34, 0.0), vec2(0.19, 0.70), 0.08), sdBox(q - vec2(0.34, 0.0), vec2(0.19, 0.70), 0.08)) * m;
    } else if (shape == 18) {
        // Gear: eight rounded teeth round a wheel with a hole.
        float r = length(q);
        float teeth = smoothstep(-0.25, 0.25, cos(atan(q.y, q.x) * 8.0));
        d = max(r - mix(0.70, 0.96, teeth), 0.30 - r) * m * 0.9;
    } else if (shape == 19) {
        // Shopping bag: a body with a folded top band and a handle arching over it.
        float body = sdBox(q - vec2(0.0, -0.24), vec2(0.78, 0.66), 0.14);
        float handle = max(abs(length(q - vec2(0.0, 0.42)) - 0.34) - 0.09, 0.42 - q.y);
        d = min(body, handle) * m;
        if (body < 0.0 && q.y > 0.22) shade = 0.82;
        if (length(vec2(abs(q.x) - 0.34, q.y - 0.30)) < 0.07) shade = 0.45;
    } else if (shape == 20) {
        // Trophy: a round cup with a straight rim and two handles, a stem and a base; a shine on the cup.
        float cup = max(length(q - vec2(0.0, 0.30)) - 0.58, q.y - 0.86);
        float handles = max(abs(length(vec2(abs(q.x), q.y) - vec2(0.58, 0.50)) - 0.20) - 0.07, 0.40 - abs(q.x));
        float stem = sdBox(q - vec2(0.0, -0.40), vec2(0.11, 0.18), 0.02);
        float base = sdBox(q - vec2(0.0, -0.74), vec2(0.46, 0.15), 0.06);
        d = min(min(cup, handles), min(stem, base)) * m;
        if (base < 0.0 && q.y < -0.78) shade = 0.78;
        if (stem < 0.0) shade = 0.82;
        if (cup < 0.0 && length(q - vec2(-0.26, 0.52)) < 0.12) glow = 0.6;
    } else if (shape == 21) {
        // Broken heart: the heart with a zigzag crack cut through it.
        vec2 h = vec2(q.x, q.y + 0.58) * 0.92;
        float crack = min(sdSeg(q, vec2(0.02, 0.70), vec2(-0.14, 0.24), 0.05),
                          min(sdSeg(q, vec2(-0.14, 0.24), vec2(0.14, -0.08), 0.05),
                              sdSeg(q, vec2(0.14, -0.08), vec2(-0.04, -0.70), 0.05)));
        d = max(sdHeart(h) / 0.92, -crack) * m;
    } else if (shape == 22) {
        // Glow: light fading from the centre to nothing at the edge, brighter along twelve rays.
        float r = length(q);
        float rays = pow(0.5 + 0.5 * cos(atan(q.y, q.x) * 12.0), 6.0) * smoothstep(0.12, 0.45, r);
        d = (r - 1.0) * m;
        soft = clamp(pow(max(1.0 - r, 0.0), 1.6) * (0.55 + 0.75 * rays), 0.0, 1.0);
        glow = pow(max(1.0 - r * 1.8, 0.0), 2.0) * 0.7;
    } else if (shape == 13) {
        d = min(sdSeg(q, vec2(0.32, 0.9), vec2(-0.25, 0.0), 0.17),
                min(sdSeg(q, vec2(-0.25, 0.0), vec2(0.25, 0.0), 0.17), sdSeg(q, vec2(0.25, 0.0), vec2(-0.32, -0.9), 0.17))) * m;
    }
    int fill = int(vParams.z + 0.5);
    float amount = vParams.w;
    if (fill == 1 && vUv.x > amount) discard;
    if (fill == 2 && vUv.y > amount) discard;
    if (fill == 3) {
        float a = atan(p.x, p.y) / 6.28318530718;
        if (a < 0.0) a += 1.0;
        if (a > amount) discard;
    }
    float cov = clamp(0.5 - d, 0.0, 1.0);
    if (cov <= 0.0) discard;
    vec3 rgb = mix(vColor.rgb, vec3(0.55), grey) * shade;
    rgb = mix(rgb, vec3(1.0), glow);
    rgb = mix(rgb, vec3(1.0, 0.72, 0.10), warm);
    float alpha = vColor.a;
    if (vExtra.y > 0.0 && vOutline.a > 0.0) {
        float inner = clamp(0.5 - (d + vExtra.y), 0.0, 1.0);
        rgb = mix(vOutline.rgb, rgb, inner);
        alpha = mix(vOutline.a * vColor.a, alpha, inner);
    }
    fragColor = vec4(pow(max(rgb, vec3(0.0)), vec3(1.0 / 2.2)), alpha * cov * soft);
}
)";

}  // namespace platform::shaders
