/*
 * Draws each frame of an Engine with OpenGL: a backdrop, instanced 3D meshes with contact shadows,
 * and the UI on top. Init must succeed first, on the thread that owns the GL context; it links the
 * shaders, waits for the font bake and uploads the glyph atlas. Meshes are registered once under a
 * key by BuildMesh. In each frame with a main camera, Draw empties the instance and shadow queues,
 * lets the feed callback refill them through SubmitItem and SubmitBox, then issues the draw calls,
 * so anything submitted before Draw is lost. The 3D pass goes through an offscreen target when one
 * is available, while images, glyphs and particles share one vertex batch drawn straight to the
 * window.
 */
#include "platform/render/Renderer.h"

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <GL/glew.h>
#endif
#include <stb_image_write.h>
#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <future>
#include <iterator>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/input/Camera.h"
#include "platform/object/GameObject.h"
#include "platform/object/Scene.h"
#include "platform/render/Shaders.h"
#include "platform/services/PhaseTimer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ParticleEffect.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiInput.h"

namespace platform {

namespace {

// Uploads this frame's floats into the bound GL_ARRAY_BUFFER, growing it (to twice the need) only when
// it is too small, so steady frames never reallocate.
void UploadDynamic(const std::vector<float>& data, size_t& capacity) {
    const size_t bytes = data.size() * sizeof(float);
    // The capacity is in bytes and must belong to the buffer now bound. With a capacity of 0, 100
    // floats (400 bytes) allocate 800, so up to 200 floats then fit without another allocation.
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
}

// A glyph's index is its code point minus this, so index 0 is the space. AddText relies on that
// when it skips glyph 0.
constexpr int kFirstChar = 32;
constexpr int kCharCount = 224;      // 32..255: ASCII and Latin-1
// AppendInstance writes this layout, SetupMeshVao describes it to GL and DrawWorld divides by it
// to count instances; change all of them together.
constexpr int kInstanceFloats = 20;  // mat4 + tint
// Position, uv and size (2 each), then colour, params, extra and outline colour (4 each): 6 + 16 =
// 22. PushUiVertex and the attribute sizes in Init follow the same order.
constexpr int kUiFloats = 22;
// The soft light on item silhouettes that lifts them off a light floor.
constexpr float kItemRimLight = 0.35f;

// The shaders are written once, for GLSL 3.30 core; each target puts its own first line in front:
// WebGL 2 is GLSL ES 3.00, which also wants default precisions.
#ifdef __EMSCRIPTEN__
constexpr const char* kShaderPrelude =
    "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision mediump sampler2D;\n";
#else
// The newline matters: Compile puts the shader's body straight after this string, and a #version
// directive needs a line to itself.
constexpr const char* kShaderPrelude = "#version 330 core\n";
#endif

// Returns the shader's GL name, or 0 with the driver's log in `error`.
unsigned Compile(GLenum type, const char* source, std::string& error) {
    const GLuint s = glCreateShader(type);
    // The source's own #version line gives way to the prelude.
    const std::string_view text(source);
    // rfind with position 0 only tests the start of the text. For "#version 330 core\n..." the
    // newline is at index 17, so the body starts at 18; a source without the directive is used
    // from index 0.
    const size_t body = text.rfind("#version", 0) == 0 ? text.find('\n') + 1 : 0;
    const char* parts[2] = {kShaderPrelude, source + body};
    // A null length array tells GL that both parts are null-terminated, so they are joined without
    // building a new string.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Returns the linked program, or 0 with `error` set by the first stage that failed.
unsigned Link(const char* vs, const char* fs, std::string& error) {
    const unsigned v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    const unsigned f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) return 0;
    const GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL keeps it until the program that uses it goes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("shader does not link: ") + log;
        return 0;
    }
    return p;
}

// Every program is linked by now: the shader compiler's own state can go. Mesa then frees its GLSL
// built-in function library (6.5 MB of heap, kept from the first compile on), which the renderer's
// later allocations reuse.
void ReleaseCompiler() {
#ifdef __EMSCRIPTEN__
    glReleaseShaderCompiler();
#else
    // GLEW exposes the call as a function pointer, which is null when the driver lacks it.
    if (glReleaseShaderCompiler) glReleaseShaderCompiler();  // OpenGL 4.1, or ARB_ES2_compatibility
#endif
}

// Gives -1 for a name the linked program does not use, and GL silently ignores uniform writes to
// -1. A misspelt name therefore shows up as a missing effect, not as an error.
GLint U(unsigned program, const char* name) {
    return glGetUniformLocation(program, name);
}

// --- mesh building: vertices are position, normal, colour (9 floats)
struct MeshBuilder {
    // Collects loose triangles into `out`, with positions going through `m` and normals through
    // `n`. The shape builders below order each triangle so that (b - a) x (c - a) points out of
    // the solid; a new shape must do the same, because DrawWorld culls by winding.
    std::vector<float>& out;
    Mat4 m;
    glm::mat3 n;
    Vec3 color;
    void V(const Vec3& p, const Vec3& normal) {
        const Vec3 wp = Vec3(m * Vec4(p, 1.0f));
        // Scaling in `n` changes a normal's length, so it is made unit length again.
        const Vec3 wn = glm::normalize(n * normal);
        out.insert(out.end(), {wp.x, wp.y, wp.z, wn.x, wn.y, wn.z, color.x, color.y, color.z});
    }
    void Tri(const Vec3& a, const Vec3& na, const Vec3& b, const Vec3& nb, const Vec3& c, const Vec3& nc) {
        V(a, na);
        V(b, nb);
        V(c, nc);
    }
};

constexpr float kPi = 3.14159265358979f;

// Unit cube centred on the origin: six faces of two triangles, 36 vertices before SetupMeshVao
// shares them.
void BuildBox(MeshBuilder& b) {
    static const Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const Vec3& nrm : normals) {
        // The in-face axis `u` must not be parallel to the normal, or the cross product would be
        // zero: the top and bottom faces take x, the other four take y. Since v = nrm x u, u x v
        // gives the normal back, which makes the order p0, p1, p2 face outwards.
        const Vec3 u = std::abs(nrm.y) > 0.5f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
        const Vec3 v = glm::cross(nrm, u);
        const Vec3 c = nrm * 0.5f;
        const Vec3 p0 = c - u * 0.5f - v * 0.5f, p1 = c + u * 0.5f - v * 0.5f, p2 = c + u * 0.5f + v * 0.5f,
                   p3 = c - u * 0.5f + v * 0.5f;
        b.Tri(p0, nrm, p1, nrm, p2, nrm);
        b.Tri(p0, nrm, p2, nrm, p3, nrm);
    }
}

// Unit sphere (radius 0.5) or, with `stretch`, a capsule: hemispheres of radii (rx, rz) and r (y)
// pushed apart by `half` along y.
void BuildRound(MeshBuilder& b, Vec3 radii, float half, int rings, int segments) {
    auto point = [&](int i, int j, Vec3& p, Vec3& nrm) {
        // `th` runs from the +y pole (i = 0) to the -y pole (i = rings), `ph` once round the y
        // axis.
        const float th = kPi * static_cast<float>(i) / static_cast<float>(rings);
        const float ph = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const Vec3 s(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
        p = s * radii;
        p.y += s.y >= 0.0f ? half : -half;
        // The normal of a stretched sphere is the unit direction divided by the radii, not
        // multiplied: a flat part has steep normals. The lower bound avoids dividing by zero when
        // a radius is 0.
        nrm = glm::normalize(s / glm::max(radii, Vec3(1e-4f)));
    };
    for (int i = 0; i < rings; ++i)
        for (int j = 0; j < segments; ++j) {
            Vec3 a, na, c, nc, d, nd, e, ne;
            point(i, j, a, na);
            point(i + 1, j, c, nc);
            point(i + 1, j + 1, d, nd);
            point(i, j + 1, e, ne);
            // At the top pole a and e are the same point, at the bottom pole c and d are, so one
            // triangle of each such cell would have no area and is left out. 8 rings of 14
            // segments give 14 * (2 * 8 - 2) = 196 triangles.
            if (i > 0) b.Tri(a, na, e, ne, d, nd);
            if (i < rings - 1) b.Tri(a, na, d, nd, c, nc);
        }
    if (half > 0.0f) {  // the capsule's side
        for (int j = 0; j < segments; ++j) {
            const float p0 = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
            const float p1 = 2.0f * kPi * static_cast<float>(j + 1) / static_cast<float>(segments);
            const Vec3 n0(std::cos(p0), 0, std::sin(p0)), n1(std::cos(p1), 0, std::sin(p1));
            // n0 and n1 have y = 0, so radii.y drops out and the wall runs from -half to +half at
            // the horizontal radii.
            const Vec3 a = n0 * radii + Vec3(0, -half, 0), c = n1 * radii + Vec3(0, -half, 0);
            const Vec3 d = n1 * radii + Vec3(0, half, 0), e = n0 * radii + Vec3(0, half, 0);
            b.Tri(a, n0, e, n0, d, n1);
            b.Tri(a, n0, d, n1, c, n1);
        }
    }
}

// Unit cylinder (radius 0.5, y -0.5..0.5) or cone (apex at +0.5).
void BuildCylinder(MeshBuilder& b, bool cone, int segments) {
    // Each segment adds a bottom triangle plus either one side triangle (cone) or a top triangle
    // and two side ones (cylinder): 16 segments make 32 or 64 triangles.
    const float r = 0.5f;
    const Vec3 up(0, 1, 0), down(0, -1, 0);
    for (int j = 0; j < segments; ++j) {
        const float p0 = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(segments);
        const float p1 = 2.0f * kPi * static_cast<float>(j + 1) / static_cast<float>(segments);
        const Vec3 d0(std::cos(p0), 0, std::sin(p0)), d1(std::cos(p1), 0, std::sin(p1));
        const Vec3 b0 = d0 * r + Vec3(0, -0.5f, 0), b1 = d1 * r + Vec3(0, -0.5f, 0);
        b.Tri(Vec3(0, -0.5f, 0), down, b0, down, b1, down);
        if (cone) {
            // A cone's side normal leans up by radius / height, here 0.5 / 1, so the direction
            // (cos, 0.5, sin) is normalised.
            const float slope = r;  // height 1, radius 0.5
            const Vec3 n0 = glm::normalize(d0 + Vec3(0, slope, 0)),
                       n1 = glm::normalize(d1 + Vec3(0, slope, 0));
            // The tip has no normal of its own; each segment uses the mean of its two edge normals
            // there, which keeps the shading even across the segment.
            const Vec3 nm = glm::normalize(n0 + n1);
            b.Tri(b0, n0, Vec3(0, 0.5f, 0), nm, b1, n1);
        } else {
            const Vec3 t0 = d0 * r + Vec3(0, 0.5f, 0), t1 = d1 * r + Vec3(0, 0.5f, 0);
            b.Tri(Vec3(0, 0.5f, 0), up, t1, up, t0, up);
            b.Tri(b0, d0, t0, d0, t1, d1);
            b.Tri(b0, d0, t1, d1, b1, d1);
        }
    }
}

// Lies flat round the y axis. `ring` is the distance from the centre to the middle of the tube, so
// the outer radius is ring + tube; it makes 2 * segments * sides triangles.
void BuildTorus(MeshBuilder& b, float ring, float tube, int segments, int sides) {
    auto point = [&](int i, int j, Vec3& p, Vec3& nrm) {
        const float u = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const float v = 2.0f * kPi * static_cast<float>(j) / static_cast<float>(sides);
        const Vec3 dir(std::cos(u), 0, std::sin(u));
        nrm = dir * std::cos(v) + Vec3(0, std::sin(v), 0);
        // `nrm` is already the unit direction from the tube's middle to its surface, so it serves
        // as both the normal and the offset.
        p = dir * ring + nrm * tube;
    };
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            Vec3 a, na, c, nc, d, nd, e, ne;
            point(i, j, a, na);
            point(i + 1, j, c, nc);
            point(i + 1, j + 1, d, nd);
            point(i, j + 1, e, ne);
            b.Tri(a, na, e, ne, d, nd);
            b.Tri(a, na, d, nd, c, nc);
        }
}

// Shares equal vertices (smooth surfaces repeat each one about six times), so the driver shades
// each once: the vertex stage is most of a frame's cost under software GL. Returns the index count.
int SetupMeshVao(unsigned& vao, unsigned& vbo, unsigned& ebo, unsigned& instanceVbo,
                 const std::vector<float>& triangles) {
    // Two vertices merge only when position, normal and colour all agree. The cube goes from 36
    // vertices to 24, not 8, because each corner needs three different normals.
    struct Key {
        std::array<float, 9> v;
        bool operator==(const Key& o) const { return v == o.v; }
    };
    struct Hash {
        size_t operator()(const Key& k) const {
            uint64_t h = 1469598103934665603ull;  // 64-bit FNV-1a, also where size_t is 32 bits (wasm)
            for (float f : k.v) {
                uint32_t bits = 0;
                // Copies the float's bit pattern; the hash mixes in one 32-bit word per float.
                std::memcpy(&bits, &f, sizeof bits);
                h = (h ^ bits) * 1099511628211ull;
            }
            return static_cast<size_t>(h);
        }
    };
    std::unordered_map<Key, uint32_t, Hash> seen;
    std::vector<float> verts;
    std::vector<uint32_t> indices;
    indices.reserve(triangles.size() / 9);
    for (size_t i = 0; i + 9 <= triangles.size(); i += 9) {
        Key k;
        std::copy_n(&triangles[i], 9, k.v.begin());
        // The offered index is the number of vertices stored so far, which is right only if the
        // key is new. Otherwise emplace leaves the map alone and `it` gives the earlier index.
        auto [it, added] = seen.emplace(k, static_cast<uint32_t>(verts.size() / 9));
        if (added) verts.insert(verts.end(), k.v.begin(), k.v.end());
        indices.push_back(it->second);
    }
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ebo);
    // The index buffer binding is part of the vertex array's state, so it has to be bound while
    // `vao` is, and stays bound until the vertex array is released below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 9 * sizeof(float);
    // Attributes 0, 1 and 2 are position, normal and colour, at byte offsets 0, 12 and 24 of a
    // 36-byte vertex.
    for (GLuint i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i * 3 * sizeof(float))));
    }
    glGenBuffers(1, &instanceVbo);
    // glVertexAttribPointer records whichever array buffer is bound when it is called, so this
    // bind must come before the instance attributes. The buffer gets no storage here;
    // UploadDynamic allocates it at the first draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
    const GLsizei istride = kInstanceFloats * sizeof(float);
    // A mat4 takes four attribute slots, one per column: locations 3 to 6 hold the matrix and 7
    // the tint. The divisor of 1 moves them on once per instance instead of once per vertex.
    for (GLuint i = 0; i < 5; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, istride,
                              reinterpret_cast<void*>(static_cast<uintptr_t>(i * 4 * sizeof(float))));
        glVertexAttribDivisor(3 + i, 1);
    }
    glBindVertexArray(0);
    return static_cast<int>(indices.size());
}

void AppendInstance(std::vector<float>& out, const Mat4& m, const Vec3& tint) {
    // glm stores a matrix as 16 consecutive floats, column by column, which is the order the
    // instance attributes expect.
    const float* f = &m[0][0];
    out.insert(out.end(), f, f + 16);
    out.insert(out.end(), {tint.x, tint.y, tint.z, 1.0f});
}

// Decodes one UTF-8 code point at s[i], advancing i; malformed bytes read as '?'.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    // Needs i < s.size(). At least one byte is consumed each time, so a caller's loop ends even on
    // bad text.
    const auto c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    // The lead byte tells how many bytes follow; a stray continuation byte (0x80 to 0xBF) gives
    // -1. For C3 A9: one extra byte, 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 = 233, which is 'é'.
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    uint32_t cp = c & (0x3Fu >> extra);
    while (extra-- > 0) {
        // The text ends in the middle of a sequence.
        if (i >= s.size()) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3Fu);
    }
    return cp;
}

}  // namespace

Renderer::Renderer() = default;

Renderer::~Renderer() {
    // The GL context may already be gone at exit; the driver frees its objects with it.
}

// Needs a current GL context with its functions loaded. Stops at the first failure with the reason
// in `error`; `timings` may be null.
bool Renderer::Init(std::string& error, PhaseTimer* timings) {
    auto mark = [timings](const char* phase) {
        if (timings) timings->Mark(phase);
    };
    _worldProgram = Link(shaders::kWorldVs, shaders::kWorldFs, error);
    if (!_worldProgram) return false;
    mark("shader: world");
    _shadowProgram = Link(shaders::kShadowVs, shaders::kShadowFs, error);
    if (!_shadowProgram) return false;
    mark("shader: shadow");
    _bgProgram = Link(shaders::kBackgroundVs, shaders::kBackgroundFs, error);
    if (!_bgProgram) return false;
    mark("shader: background");
    _uiProgram = Link(shaders::kUiVs, shaders::kUiFs, error);
    if (!_uiProgram) return false;
    mark("shader: ui");
    // The smoothing pass covers the screen just as the background does, so it shares that vertex
    // shader.
    _fxaaProgram = Link(shaders::kBackgroundVs, shaders::kFxaaFs, error);
    if (!_fxaaProgram) return false;
    mark("shader: fxaa");
    ReleaseCompiler();

    // Holds no attributes, but a core profile refuses to draw without a vertex array bound. The
    // background and the FXAA pass both use it.
    glGenVertexArrays(1, &_bgVao);

    std::vector<float> cube;
    // White, because a box's real colour arrives as its instance tint.
    MeshBuilder b{cube, Mat4(1.0f), glm::mat3(1.0f), Vec3(1.0f)};
    BuildBox(b);
    _cube.indexCount = SetupMeshVao(_cube.vao, _cube.vbo, _cube.ebo, _cube.instanceVbo, cube);

    glGenVertexArrays(1, &_shadowVao);
    glBindVertexArray(_shadowVao);
    glGenBuffers(1, &_shadowVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    glEnableVertexAttribArray(0);
    // Six floats per shadow vertex: the position, then disc coordinates and opacity as one vec3,
    // as SubmitItem writes them.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));

    glGenVertexArrays(1, &_uiVao);
    glBindVertexArray(_uiVao);
    glGenBuffers(1, &_uiVbo);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    // The running offsets come out as 0, 2, 4, 6, 10, 14 and 18 floats, ending at kUiFloats = 22.
    const int sizes[7] = {2, 2, 2, 4, 4, 4, 4};
    int offset = 0;
    for (GLuint i = 0; i < 7; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, kUiFloats * sizeof(float),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(offset * sizeof(float))));
        offset += sizes[i];
    }
    glBindVertexArray(0);
    mark("renderer buffers");
    // Does nothing if the caller started the bake earlier; then only the rest of its time is
    // waited for here.
    StartFontBake();
    // get() blocks until the bake is done and also makes the other thread's writes visible, so
    // _fontError, the glyphs and the atlas levels may be read only after it.
    const bool baked = _fontBake.get();
    mark("font bake: waited for");
    if (!baked) {
        error = _fontError;
        return false;
    }
    UploadAtlas();
    mark("font atlas upload");
    return true;
}

// May be called before Init to overlap the bake with other start-up work. The task writes to this
// object's members through `this`, so the renderer must stay where it is and leave the font data
// alone until Init has waited for it.
void Renderer::StartFontBake() {
    // Baking needs no GL: it runs on its own thread while the window and its context open.
    if (!_fontBake.valid() && !_fonts[0].loaded)
#ifdef __EMSCRIPTEN__
        // The page has no threads: the bake runs when it is waited for.
        _fontBake = std::async(std::launch::deferred, [this] { return BakeFonts(_fontError); });
#else
        _fontBake = std::async(std::launch::async, [this] { return BakeFonts(_fontError); });
#endif
}

// Blocks until all GL commands issued so far are complete, so it stalls a frame that calls it.
void Renderer::Finish() const {
    glFinish();
}

// Touches no GL, since it may run on a thread without a context. It leaves the glyph metrics in
// _fonts (0 = title, 1 = body) and the pixels in _atlasLevels, for UploadAtlas.
bool Renderer::BakeFonts(std::string& error) {
    const std::string dir = PAIRDROP_FONT_DIR;
    // Title: Quicksand Bold when installed, else DejaVu Sans Bold; Body: DejaVu Sans.
    const std::array<std::array<std::string, 2>, 2> candidates = {{
        {dir + "/quicksand/Quicksand-Bold.ttf", dir + "/dejavu/DejaVuSans-Bold.ttf"},
        {dir + "/dejavu/DejaVuSans.ttf", dir + "/dejavu/DejaVuSans-Bold.ttf"},
    }};
    // Each face is baked into a half of the atlas, as tall as the bake may need; the atlas is then
    // only as tall as the taller face's rows (rounded up to a power of two): at 64 px both faces fill
    // under 400 of 1024 rows, and the driver keeps the whole atlas with its mipmaps.
    const int half = _atlasWidth / 2;
    constexpr int kBakeRows = 1024;
    std::array<std::vector<unsigned char>, 2> bitmaps;
    std::array<std::vector<stbtt_bakedchar>, 2> baked;
    int rows = 1;
    for (int f = 0; f < 2; ++f) {
        std::vector<unsigned char> data;
        for (const std::string& path : candidates[static_cast<size_t>(f)]) {
            // Sized read: GCC 12 misreads istreambuf_iterator at -O2 as a null dereference.
            std::ifstream in(path, std::ios::binary | std::ios::ate);
            if (!in) continue;
            // The file was opened at its end, so the read position is its size.
            const std::streamoff size = in.tellg();
            if (size <= 0) continue;
            data.resize(static_cast<size_t>(size));
            in.seekg(0);
            // A short read empties the buffer again, so the next candidate is tried instead of
            // parsing half a font.
            if (!in.read(reinterpret_cast<char*>(data.data()), size)) data.clear();
            if (!data.empty()) break;
        }
        if (data.empty()) {
            error = "no font found (install fonts-dejavu-core): " + candidates[static_cast<size_t>(f)][0];
            return false;
        }
        Font& font = _fonts[f];
        std::vector<unsigned char>& bitmap = bitmaps[static_cast<size_t>(f)];
        bitmap.assign(static_cast<size_t>(half) * kBakeRows, 0);
        std::vector<stbtt_bakedchar>& chars = baked[static_cast<size_t>(f)];
        chars.resize(kCharCount);
        // Positive: the first row the glyphs left free; negative: not all of them fitted.
        const int used = stbtt_BakeFontBitmap(data.data(), 0, font.bakeSize, bitmap.data(), half, kBakeRows,
                                              kFirstChar, kCharCount, chars.data());
        if (used == 0) {
            error = "cannot read the font " + candidates[static_cast<size_t>(f)][0];
            return false;
        }
        // When not all glyphs fitted, every row may be in use, so the full height is kept.
        rows = std::max(rows, used > 0 ? used : kBakeRows);
        stbtt_fontinfo info;
        // `info` points into `data`, which lives for this pass of the loop only, so the metrics
        // are copied out here.
        stbtt_InitFont(&info, data.data(), 0);
        int ascent = 0, descent = 0, gap = 0;
        stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
        // This scale makes ascent minus descent equal to bakeSize pixels. The descent is negative
        // (below the baseline), and AddText turns its sign round.
        const float scale = stbtt_ScaleForPixelHeight(&info, font.bakeSize);
        font.ascent = static_cast<float>(ascent) * scale;
        font.descent = static_cast<float>(descent) * scale;
    }
    // Doubles up to the next power of two: 390 rows give 512. kBakeRows is itself a power of two,
    // so the height cannot pass it and the row copies below stay inside the baked bitmaps.
    _atlasHeight = 1;
    while (_atlasHeight < rows) _atlasHeight *= 2;
    _atlasLevels.assign(1, AtlasLevel{_atlasWidth, _atlasHeight, {}});
    std::vector<unsigned char>& atlas = _atlasLevels[0].pixels;
    atlas.assign(static_cast<size_t>(_atlasWidth) * static_cast<size_t>(_atlasHeight), 0);
    for (int f = 0; f < 2; ++f) {
        Font& font = _fonts[f];
        font.glyphs.resize(kCharCount);
        for (int i = 0; i < kCharCount; ++i) {
            const stbtt_bakedchar& c = baked[static_cast<size_t>(f)][static_cast<size_t>(i)];
            Glyph& g = font.glyphs[static_cast<size_t>(i)];
            const float w = static_cast<float>(c.x1 - c.x0), h = static_cast<float>(c.y1 - c.y0);
            // stb_truetype measures y downwards from the baseline, the layout upwards, hence the
            // sign changes. With yoff = -40 and h = 50 the glyph reaches from y1 = 40 above the
            // baseline to y0 = -10 below it.
            g.x0 = c.xoff;
            g.x1 = c.xoff + w;
            g.y1 = -c.yoff;
            g.y0 = -c.yoff - h;
            // The body face sits in the right half, so its texture coordinates are shifted by half
            // the atlas width.
            const float ox = static_cast<float>(f * half);
            g.u0 = (ox + static_cast<float>(c.x0)) / static_cast<float>(_atlasWidth);
            g.u1 = (ox + static_cast<float>(c.x1)) / static_cast<float>(_atlasWidth);
            g.v0 = static_cast<float>(c.y1) / static_cast<float>(_atlasHeight);  // bottom of the glyph
            g.v1 = static_cast<float>(c.y0) / static_cast<float>(_atlasHeight);  // top
            g.advance = c.xadvance;
        }
        const std::vector<unsigned char>& bitmap = bitmaps[static_cast<size_t>(f)];
        // Copied row by row because a face's bitmap is only half as wide as the atlas.
        for (int y = 0; y < _atlasHeight; ++y)
            std::copy_n(&bitmap[static_cast<size_t>(y * half)], half,
                        &atlas[static_cast<size_t>(y * _atlasWidth + f * half)]);
        font.loaded = true;
    }
    // The mipmap chain, averaged here on the baking thread: glGenerateMipmap on a 2048x1024 atlas
    // costs a software driver tens to hundreds of milliseconds of the start.
    while (_atlasLevels.back().width > 1 || _atlasLevels.back().height > 1) {
        // `up` refers into the vector, and push_back may move its elements; the new level is
        // therefore finished before it is appended at the end of the loop.
        const AtlasLevel& up = _atlasLevels.back();
        AtlasLevel down{std::max(1, up.width / 2), std::max(1, up.height / 2), {}};
        down.pixels.resize(static_cast<size_t>(down.width) * static_cast<size_t>(down.height));
        for (int y = 0; y < down.height; ++y)
            for (int x = 0; x < down.width; ++x) {
                // Once one side is down to 1 texel, both samples along it clamp to the same texel,
                // so the average still divides by 4.
                const int x0 = std::min(2 * x, up.width - 1), x1 = std::min(2 * x + 1, up.width - 1);
                const int y0 = std::min(2 * y, up.height - 1), y1 = std::min(2 * y + 1, up.height - 1);
                auto at = [&up](int px, int py) {
                    return static_cast<int>(up.pixels[static_cast<size_t>(py * up.width + px)]);
                };
                // Adding 2 rounds to the nearest value: 10, 11, 11, 11 sum to 43, and 45 / 4 = 11,
                // where plain division would give 10 and darken each level a little.
                down.pixels[static_cast<size_t>(y * down.width + x)] =
                    static_cast<unsigned char>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
            }
        _atlasLevels.push_back(std::move(down));
    }
    return true;
}

// Runs on the GL thread after a successful bake, and frees the pixels it uploaded.
void Renderer::UploadAtlas() {
    glGenTextures(1, &_atlas);
    glBindTexture(GL_TEXTURE_2D, _atlas);
    // The filter and the level count first: told nothing, Mesa stores level 0 alone and then the whole
    // chain again beside it until the first draw.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    // The highest level index, not the count: a 2048-wide atlas has 12 levels, so this is 11. It
    // must match the levels uploaded, or the texture is incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(_atlasLevels.size()) - 1);
    // Rows are tightly packed single bytes. GL's default expects each row to start on a multiple
    // of 4 bytes, which the 2- and 1-texel-wide levels do not.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (size_t level = 0; level < _atlasLevels.size(); ++level) {
        const AtlasLevel& l = _atlasLevels[level];
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_R8, l.width, l.height, 0, GL_RED,
                     GL_UNSIGNED_BYTE, l.pixels.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Swapping with an empty vector gives the memory back; clear() would keep the vector's
    // capacity.
    std::vector<AtlasLevel>().swap(_atlasLevels);  // the driver has its copy
}

// Tessellation: items are small on a phone screen; these counts keep outlines round at the largest
// item size while an item stays at a few hundred triangles (the vertex stage is the frame's cost).
constexpr float kSmallPart = 0.2f;  // largest extent, model units (an item is about 0.7 across)

// Bakes all parts into one vertex buffer, so an item costs one draw call however many parts it
// has. The key is compared by address only, and SubmitItem must pass the same pointer.
void Renderer::BuildMesh(const void* key, const std::vector<MeshPart>& parts) {
    Mesh mesh;
    std::vector<float> verts;
    // With no parts these stay as they are: a 0.05 radius and a bottom at the origin.
    float radius = 0.05f, bottom = 0.0f;
    bool first = true;
    for (const MeshPart& part : parts) {
        const Mat4 tr =
            glm::translate(Mat4(1.0f), part.position) * glm::mat4_cast(QuatFromEuler(part.rotation));
        Mat4 m = tr;
        const Vec3 half = part.size * 0.5f;
        // A torus or capsule is built at its final size, since uneven scaling would squash the
        // tube or the round caps. The other shapes are unit-sized and take part.size through the
        // matrix.
        switch (part.shape) {
            case MeshPart::Shape::Torus:
            case MeshPart::Shape::Capsule:
                break;
            default:
                m = tr * glm::scale(Mat4(1.0f), part.size);
                break;
        }
        // The inverse transpose keeps normals perpendicular to the surface under uneven scaling.
        // It needs an invertible matrix, so a scaled part must not have a zero in its size.
        MeshBuilder b{verts, m, glm::transpose(glm::inverse(glm::mat3(m))), Vec3(part.color)};
        // A small part (an eye, a sprinkle, a stem) is a dozen pixels across: half the segments keep
        // it round there at a third of the triangles.
        const bool small = std::max({part.size.x, part.size.y, part.size.z}) < kSmallPart;
        switch (part.shape) {
            case MeshPart::Shape::Box:
                BuildBox(b);
                break;
            case MeshPart::Shape::Sphere:
                BuildRound(b, Vec3(0.5f), 0.0f, small ? 5 : 8, small ? 8 : 14);
                break;
            case MeshPart::Shape::Cylinder:
                BuildCylinder(b, false, small ? 8 : 16);
                break;
            case MeshPart::Shape::Cone:
                BuildCylinder(b, true, small ? 8 : 16);
                break;
            case MeshPart::Shape::Torus: {
                // half.y is the tube's radius and half.x the outer radius. A size of (0.6, 0.1,
                // 0.6) gives tube 0.05 and ring 0.25; size.z is not used. The lower bounds keep a
                // thin part from vanishing.
                const float tube = std::max(0.005f, half.y);
                BuildTorus(b, std::max(0.01f, half.x - tube), tube, small ? 10 : 18, small ? 6 : 8);
                break;
            }
            case MeshPart::Shape::Capsule: {
                // The caps take the larger horizontal half extent as their height. A size of (0.2,
                // 0.6, 0.2) gives r = 0.1 and a straight half length of 0.2, so 0.6 in all; a part
                // shorter than it is wide has no straight section.
                const float r = std::max(half.x, half.z);
                BuildRound(b, Vec3(half.x, r, half.z), std::max(0.0f, half.y - r), small ? 4 : 6,
                           small ? 8 : 14);
                break;
            }
        }
        // Footprint from the part's bounding sphere (enough for a soft shadow).
        const float reach = glm::length(Vec2(part.position.x, part.position.z)) + std::max(half.x, half.z);
        // An estimate that ignores the rotation: a unit cube has a half diagonal of 0.866, so its
        // bottom is taken 0.69 below its centre.
        const float low = part.position.y - glm::length(half) * 0.8f;
        radius = std::max(radius, reach);
        // The first part sets the bottom outright; taking the minimum with the initial 0 would be
        // wrong for a mesh that lies wholly above its origin.
        bottom = first ? low : std::min(bottom, low);
        first = false;
    }
    mesh.radius = radius;
    mesh.bottom = bottom;
    mesh.indexCount = SetupMeshVao(mesh.vao, mesh.vbo, mesh.ebo, mesh.instanceVbo, verts);
    _meshes.emplace(key, std::move(mesh));
}

// Queues one instance for this frame, with its shadow. A key without a mesh is ignored.
void Renderer::SubmitItem(const void* key, const Mat4& world) {
    auto it = _meshes.find(key);
    if (it == _meshes.end()) return;
    AppendInstance(it->second.instances, world, Vec3(1.0f));
    // The contact shadow: a soft disc on the ground (y = 0) under the instance, fading with height.
    const Mesh& mesh = it->second;
    const Vec3 pos(world[3]);
    // The length of the matrix's x column, which is the scale of the whole item only if it is
    // scaled evenly.
    const float scale = glm::length(Vec3(world[0]));
    const float height = std::max(0.0f, pos.y + mesh.bottom * scale);
    // Fades linearly with the height of the item's lowest point: with opacity 0.4 and fadeHeight
    // 2, a height of 0.5 gives 0.4 * 0.75 = 0.3.
    const float alpha = _shadows.opacity * std::clamp(1.0f - height / _shadows.fadeHeight, 0.0f, 1.0f);
    // Leaves out the shadow only; the item itself is already queued.
    if (alpha <= 0.01f || pos.y < _shadows.hideBelow) return;
    const float r = mesh.radius * scale * (_shadows.spread + height * _shadows.growth);
    const float y = _shadows.lift;
    // Two triangles with corners at -1 and 1, used for x and z. The same corners times 0.5 plus
    // 0.5 become disc coordinates from 0 to 1.
    const float q[6][3] = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
    for (const auto& c : q)
        _shadowVerts.insert(_shadowVerts.end(), {pos.x + c[0] * r, y, pos.z + c[1] * r, c[0] * 0.5f + 0.5f,
                                                 c[1] * 0.5f + 0.5f, alpha});
}

// The cube has sides of 1 round its centre, so the scale in `world` is the box's size.
void Renderer::SubmitBox(const Mat4& world, const Vec3& color) {
    AppendInstance(_cube.instances, world, color);
}

// The pit's lip: four boxes round the opening, with the other boxes (no draw call of its own).
void Renderer::AddPitRim() {
    // Called after the feed, which may set the pit; a pit left at zero or negative sizes gets no
    // rim.
    if (_pit.halfSize <= 0.0f || _pit.rimWidth <= 0.0f || _pit.rimHeight <= 0.0f) return;
    const float glow = std::clamp(_pit.highlight, 0.0f, 1.0f);
    // A full highlight adds all of rimGrowth to the width and half again to the height.
    const float w = _pit.rimWidth + _pit.rimGrowth * glow, h = _pit.rimHeight * (1.0f + 0.5f * glow);
    const Vec3 color = glm::mix(_pit.rimColor, Vec3(1.0f), 0.3f * glow);
    // `in` is the inner edge, `out` the outer, `mid` the centre line. With halfSize 2 and w 0.5,
    // mid is 2.25; the near and far boxes are 5 long and the side boxes 4, so they meet at the
    // corners without overlapping.
    const float in = _pit.halfSize, out = in + w, mid = in + w * 0.5f;
    const Vec2 c = _pit.center;
    const auto add = [&](float x, float z, float sx, float sz) {
        // The pit's centre is a 2D point on the ground, so its y is a world z. Raising the box by
        // half its height rests it on y = 0.
        SubmitBox(glm::translate(Mat4(1.0f), Vec3(c.x + x, h * 0.5f, c.y + z)) *
                      glm::scale(Mat4(1.0f), Vec3(sx, h, sz)),
                  color);
    };
    add(0.0f, -mid, 2.0f * out, w);  // the near and far sides run the whole length
    add(0.0f, mid, 2.0f * out, w);
    add(-mid, 0.0f, w, 2.0f * in);
    add(mid, 0.0f, w, 2.0f * in);
}

// Kept from frame to frame, unlike the pit and the footprint, which Draw resets.
void Renderer::SetBackdrop(const Vec3& top, const Vec3& bottom) {
    _backdropTop = top;
    _backdropBottom = bottom;
}

// Three vertices without any buffer. Draw calls it with the depth test off, so it leaves the
// cleared depth for the world to be tested against.
void Renderer::DrawBackground() {
    glUseProgram(_bgProgram);
    glUniform3fv(U(_bgProgram, "uTop"), 1, &_backdropTop.x);
    glUniform3fv(U(_bgProgram, "uBottom"), 1, &_backdropBottom.x);
    glBindVertexArray(_bgVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
}

void Renderer::DrawWorld(const Mat4& viewProj) {
    glUseProgram(_worldProgram);
    glUniformMatrix4fv(U(_worldProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    const Vec3 light = glm::normalize(Vec3(-0.35f, 1.0f, -0.45f));
    glUniform3fv(U(_worldProgram, "uLightDir"), 1, &light.x);
    Vec3 eye(0.0f, 20.0f, -10.0f);
    if (Camera* cam = Camera::Main()) eye = cam->GetTransform().GetPosition();
    glUniform3fv(U(_worldProgram, "uEye"), 1, &eye.x);
    const Vec4 pit(_pit.center.x, _pit.center.y, _pit.halfSize, _pit.depth);
    glUniform4fv(U(_worldProgram, "uPit"), 1, &pit.x);
    // A spot without a radius sends a glow of 0, whatever _pit.glow says.
    const Vec4 spot(_pit.spot.x, _pit.spot.y, _pit.spotRadius, _pit.spotRadius > 0.0f ? _pit.glow : 0.0f);
    glUniform4fv(U(_worldProgram, "uPitSpot"), 1, &spot.x);
    const Vec4 spotColor(_pit.spotColor, _pit.innerShadow);
    glUniform4fv(U(_worldProgram, "uPitSpotColor"), 1, &spotColor.x);
    const Vec4 footprint(_footprint.center, _footprint.halfSize);
    glUniform4fv(U(_worldProgram, "uFootprint"), 1, &footprint.x);
    // The lower bound keeps the blur width above zero.
    const Vec3 footprintShade(_footprint.y, std::max(_footprint.blur, 1e-3f), _footprint.opacity);
    glUniform3fv(U(_worldProgram, "uFootprintShade"), 1, &footprintShade.x);
    const GLint rimLight = U(_worldProgram, "uRimLight");
    auto draw = [&](Mesh& mesh) {
        if (mesh.instances.empty()) return;
        glBindVertexArray(mesh.vao);
        // A vertex array does not restore the GL_ARRAY_BUFFER binding, so the instance buffer is
        // bound by hand; otherwise the upload would land in whichever buffer was bound last.
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instanceVbo);
        UploadDynamic(mesh.instances, mesh.instanceCapacity);
        // Measures the processor time spent inside the draw call, not the time a GPU takes to
        // carry it out.
        const auto start = std::chrono::steady_clock::now();
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(mesh.instances.size() / kInstanceFloats));
        _itemDrawSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++_drawCalls;
        _triangles += mesh.indexCount / 3 * static_cast<int>(mesh.instances.size() / kInstanceFloats);
    };
    // Every mesh is closed and wound one way: faces turned away are never seen, and culling them
    // halves what a software rasteriser has to set up.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The builders' outward triangles are counter-clockwise in right-handed coordinates, so
    // clockwise is the front only under camera matrices that mirror the view. An instance matrix
    // that mirrors one axis flips this again and would show the mesh's inside.
    glFrontFace(GL_CW);
    glUniform1f(rimLight, 0.0f);
    draw(_cube);
    glUniform1f(rimLight, kItemRimLight);
    for (auto& [key, mesh] : _meshes) draw(mesh);
    glDisable(GL_CULL_FACE);
}

// Runs after DrawWorld, because the discs blend over the ground's colour and are hidden by
// whatever the depth buffer says is nearer.
void Renderer::DrawShadows(const Mat4& viewProj) {
    if (_shadowVerts.empty()) return;
    glUseProgram(_shadowProgram);
    glUniformMatrix4fv(U(_shadowProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    glBindVertexArray(_shadowVao);
    glBindBuffer(GL_ARRAY_BUFFER, _shadowVbo);
    UploadDynamic(_shadowVerts, _shadowCapacity);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The discs test depth but do not write it, so overlapping shadows do not cut pieces out of
    // each other.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the discs slightly towards the camera in depth, so they do not flicker against the
    // ground they lie almost level with.
    glPolygonOffset(-1.0f, -1.0f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_shadowVerts.size() / 6));
    ++_drawCalls;
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Must be on again before the next frame: glClear respects the depth mask and would otherwise
    // leave the old depths in place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// The only writer of _uiVerts. Values that are the same for a whole quad are repeated on each of
// its six vertices, so that images, text and particles can share a single draw call.
void Renderer::PushUiVertex(const Vec2& p, const Vec2& uv, const Vec2& size, const Color& c,
                            const Vec4& params, const Vec4& extra, const Color& outline) {
    _uiVerts.insert(_uiVerts.end(),
                    {p.x,     p.y,     uv.x,      uv.y,      size.x,    size.y,   c.r,     c.g,
                     c.b,     c.a,     params.x,  params.y,  params.z,  params.w, extra.x, extra.y,
                     extra.z, extra.w, outline.r, outline.g, outline.b, outline.a});
}

void Renderer::AddImage(const Image& image, float alpha) {
    const RectTransform* rect = image.GetRect();
    if (!rect) return;
    const std::array<Vec3, 4> c = rect->GetWorldCorners();  // bl, tl, tr, br
    const Vec2 bl(c[0]), tl(c[1]), tr(c[2]), br(c[3]);
    // Edge lengths between the corners rather than differences in x and y, so a rotated rectangle
    // keeps its true size in pixels.
    const Vec2 size(glm::length(br - bl), glm::length(tl - bl));
    if (size.x < 0.5f || size.y < 0.5f) return;
    const Vec2 local = rect->GetSize();
    // Pixels per local unit: a rectangle 100 units wide and drawn 250 pixels wide gives 2.5, so a
    // corner radius of 8 becomes 20 pixels.
    const float ppu = local.x > 0.0f ? size.x / local.x : 1.0f;
    Color color = image.color;
    // Replaced, not multiplied: VisitUi has already combined the graphic's own alpha with its
    // group's.
    color.a = alpha;
    const Vec4 params(static_cast<float>(image.sprite), image.cornerRadius * ppu,
                      static_cast<float>(image.fillMethod), std::clamp(image.fillAmount, 0.0f, 1.0f));
    // The first component is 0 for images and particles and 1 for glyphs; the second is the
    // outline width in pixels.
    const Vec4 extra(0.0f, image.outlineWidth * ppu, 0.0f, 0.0f);
    const Color& o = image.outlineColor;
    PushUiVertex(bl, {0, 0}, size, color, params, extra, o);
    PushUiVertex(tl, {0, 1}, size, color, params, extra, o);
    PushUiVertex(tr, {1, 1}, size, color, params, extra, o);
    PushUiVertex(bl, {0, 0}, size, color, params, extra, o);
    PushUiVertex(tr, {1, 1}, size, color, params, extra, o);
    PushUiVertex(br, {1, 0}, size, color, params, extra, o);
}

// Works in two stages: the runs are laid out into _laid with the width and height of each line,
// then emit() turns the glyphs into quads. Alignment and vertical centring need the finished
// sizes, so no quad can be made during layout.
void Renderer::AddText(const Text& text, float alpha) {
    const RectTransform* rect = text.GetRect();
    if (!rect || text.text.empty()) return;
    // Kept between calls, like _laid and the line vectors, so that their memory is reused.
    static thread_local std::vector<TextRun> runs;
    text.GetRuns(runs);
    const Font& font = _fonts[text.face == FontFace::Body ? 1 : 0];
    if (!font.loaded) return;
    const Vec2 local = rect->GetSize();
    if (local.x <= 0.0f || local.y <= 0.0f) return;
    // Fractions of the text size. They add up to 1 through the way BakeFonts scales the font, so a
    // line is as tall as its largest run.
    const float asc = font.ascent / font.bakeSize, desc = -font.descent / font.bakeSize;

    // Lay out in the rectangle's local units (reference pixels), lines top to bottom.
    _laid.clear();
    _lineWidths.clear();
    _lineHeights.clear();
    int line = 0;
    float pen = 0.0f;
    int lastSpace = -1;
    _lineHeights.push_back(0.0f);
    for (const TextRun& run : runs) {
        const float scale = run.size / font.bakeSize;
        size_t i = 0;
        while (i < run.text.size()) {
            const uint32_t cp = NextCodePoint(run.text, i);
            _lineHeights[static_cast<size_t>(line)] =
                std::max(_lineHeights[static_cast<size_t>(line)], run.size);
            if (cp == '\n') {
                ++line;
                pen = 0.0f;
                lastSpace = -1;
                _lineHeights.push_back(run.size);
                continue;
            }
            // A character outside the baked range is drawn as '?', which keeps the index within
            // the glyph table.
            int g = (cp >= kFirstChar && cp < kFirstChar + kCharCount) ? static_cast<int>(cp) - kFirstChar
                                                                       : '?' - kFirstChar;
            const float adv = font.glyphs[static_cast<size_t>(g)].advance * scale;
            // Example with width 100 and 10 units per letter: in "hello world" the 'd' would end
            // at 110. The space is at 50, so the shift is 60; "worl" moves to 0 to 30 on the next
            // line and the 'd' follows at 40. A word with no space before it on its line is not
            // broken and runs over the edge.
            if (text.wrap && cp != ' ' && pen + adv > local.x && lastSpace >= 0) {
                // Move the word after the last space to a new line.
                const float shift = _laid[static_cast<size_t>(lastSpace)].x +
                                    font.glyphs[' ' - kFirstChar].advance *
                                        _laid[static_cast<size_t>(lastSpace)].size / font.bakeSize;
                ++line;
                _lineHeights.push_back(0.0f);
                for (size_t k = static_cast<size_t>(lastSpace) + 1; k < _laid.size(); ++k) {
                    _laid[k].line = line;
                    _laid[k].x -= shift;
                    _lineHeights[static_cast<size_t>(line)] =
                        std::max(_lineHeights[static_cast<size_t>(line)], _laid[k].size);
                }
                // The glyph that caused the break is not in _laid yet, so its size is counted
                // separately.
                _lineHeights[static_cast<size_t>(line)] =
                    std::max(_lineHeights[static_cast<size_t>(line)], run.size);
                pen -= shift;
                // The space stays behind on the old line, so the new one has no place to break
                // until another space comes.
                lastSpace = -1;
            }
            // The index this space is about to get in _laid.
            if (cp == ' ') lastSpace = static_cast<int>(_laid.size());
            _laid.push_back(LaidGlyph{g, run.size, pen, line});
            pen += adv;
        }
    }
    _lineWidths.assign(_lineHeights.size(), 0.0f);
    for (const LaidGlyph& lg : _laid) {
        if (lg.glyph == 0) continue;  // spaces do not widen a line
        const float right =
            lg.x + font.glyphs[static_cast<size_t>(lg.glyph)].advance * lg.size / font.bakeSize;
        float& w = _lineWidths[static_cast<size_t>(lg.line)];
        w = std::max(w, right);
    }
    float total = 0.0f;
    for (float h : _lineHeights) total += h * (asc + desc);

    const std::array<Vec3, 4> c = rect->GetWorldCorners();
    const Vec2 bl(c[0]);
    // Carrying one unit of x and of y as screen vectors lets the text follow a scaled or rotated
    // rectangle.
    const Vec2 ex = (Vec2(c[3]) - bl) / local.x;  // one local unit along x, in screen pixels
    const Vec2 ey = (Vec2(c[1]) - bl) / local.y;
    auto toScreen = [&](float x, float y) { return bl + ex * x + ey * y; };
    const Vec2 pxSize(glm::length(ex) * local.x, glm::length(ey) * local.y);

    Color color = text.color;
    color.a = alpha;
    const Vec4 params(0.0f);
    const Vec4 extra(1.0f, 0.0f, 0.0f, 0.0f);
    const Color none(0.0f);
    // One pass of the glyphs, moved by `shift` (local units).
    auto emit = [&](const Vec2& shift, const Color& tint) {
        // Baselines: the block centred vertically in the rectangle.
        float top = local.y * 0.5f + total * 0.5f;
        int current = -1;
        float baseline = 0.0f, startX = 0.0f;
        for (const LaidGlyph& lg : _laid) {
            if (lg.line != current) {
                // A loop rather than a single step, because blank lines have no glyphs but still
                // take up their height.
                while (current < lg.line) {
                    ++current;
                    const float h = _lineHeights[static_cast<size_t>(current)];
                    // Two lines of size 20 in a rectangle 100 tall: top starts at 50 + 20 = 70.
                    // With asc = 0.8 the first baseline is 70 - 16 = 54; top then drops to 50 and
                    // the second baseline is 34.
                    baseline = top - h * asc;
                    top -= h * (asc + desc);
                }
                const float w = _lineWidths[static_cast<size_t>(current)];
                // A line wider than the rectangle gives a negative start: centred text spills out
                // equally on both sides, right-aligned text on the left.
                startX = text.alignment == TextAlign::Left    ? 0.0f
                         : text.alignment == TextAlign::Right ? local.x - w
                                                              : (local.x - w) * 0.5f;
            }
            if (lg.glyph == 0) continue;
            const Glyph& g = font.glyphs[static_cast<size_t>(lg.glyph)];
            const float s = lg.size / font.bakeSize;
            const float x0 = shift.x + startX + lg.x + g.x0 * s, x1 = shift.x + startX + lg.x + g.x1 * s;
            const float y0 = shift.y + baseline + g.y0 * s, y1 = shift.y + baseline + g.y1 * s;
            const Vec2 p00 = toScreen(x0, y0), p01 = toScreen(x0, y1), p11 = toScreen(x1, y1),
                       p10 = toScreen(x1, y0);
            PushUiVertex(p00, {g.u0, g.v0}, pxSize, tint, params, extra, none);
            PushUiVertex(p01, {g.u0, g.v1}, pxSize, tint, params, extra, none);
            PushUiVertex(p11, {g.u1, g.v1}, pxSize, tint, params, extra, none);
            PushUiVertex(p00, {g.u0, g.v0}, pxSize, tint, params, extra, none);
            PushUiVertex(p11, {g.u1, g.v1}, pxSize, tint, params, extra, none);
            PushUiVertex(p10, {g.u1, g.v0}, pxSize, tint, params, extra, none);
        }
    };
    // The batch is drawn in order, so the outline passes come before the fill to lie beneath it.
    // An outlined glyph costs nine quads instead of one.
    if (text.outlineWidth > 0.0f && text.outlineColor.a > 0.0f) {
        // The outline: the glyphs in its colour, moved round the eight compass points beneath.
        Color ring = text.outlineColor;
        // Scaled by the text's alpha, so the outline fades together with the letters.
        ring.a *= alpha;
        // 0.7071 is 1 / sqrt(2): the diagonal copies lie as far from the glyph as the straight
        // ones.
        const float w = text.outlineWidth, d = w * 0.7071f;
        for (const Vec2& at : {Vec2(w, 0.0f), Vec2(-w, 0.0f), Vec2(0.0f, w), Vec2(0.0f, -w), Vec2(d, d),
                               Vec2(-d, d), Vec2(d, -d), Vec2(-d, -d)})
            emit(at, ring);
    }
    emit(Vec2(0.0f), color);
}

void Renderer::AddParticles(const Scene& scene) {
    for (const auto& object : scene.Objects()) {
        if (!object || object->IsDestroyed() || !object->IsActiveInHierarchy()) continue;
        const ParticleEffect* effect = object->GetComponent<ParticleEffect>();
        // Effects in world space are not part of the UI batch and are skipped here.
        if (!effect || !effect->IsEnabled() || effect->worldSpace || effect->AliveCount() == 0) continue;
        const bool confetti = effect->shape == SpriteShape::RoundedRect;
        const float squash = confetti ? 0.6f : 1.0f;  // confetti: a little wider than tall
        for (const Particle& p : effect->Particles()) {
            if (p.color.a <= 0.002f) continue;
            const float rad = glm::radians(p.rotation);
            // `ex` and `ey` reach from the centre to the middle of two sides. A confetti piece of
            // size 10 turned by 90 degrees has ex = (0, 5) and ey = (-3, 0), so its corners are
            // the four sums c ± ex ± ey.
            const Vec2 ex = Vec2(std::cos(rad), std::sin(rad)) * (p.size * 0.5f);
            const Vec2 ey = Vec2(-ex.y, ex.x) * squash;
            const Vec2 c(p.position);
            const Vec2 size(p.size, p.size * squash);
            // Same layout as in AddImage: shape, corner radius, fill method 0 and fully filled.
            const Vec4 params(static_cast<float>(effect->shape), confetti ? p.size * 0.12f : 0.0f, 0.0f,
                              1.0f);
            const Vec4 extra(0.0f);
            const Color none(0.0f);
            PushUiVertex(c - ex - ey, {0, 0}, size, p.color, params, extra, none);
            PushUiVertex(c - ex + ey, {0, 1}, size, p.color, params, extra, none);
            PushUiVertex(c + ex + ey, {1, 1}, size, p.color, params, extra, none);
            PushUiVertex(c - ex - ey, {0, 0}, size, p.color, params, extra, none);
            PushUiVertex(c + ex + ey, {1, 1}, size, p.color, params, extra, none);
            PushUiVertex(c + ex - ey, {1, 0}, size, p.color, params, extra, none);
        }
    }
}

// Static because the canvas walk takes a plain function and a context pointer, which here carries
// the renderer.
void Renderer::VisitUi(void* context, const UiVisit& visit) {
    auto* self = static_cast<Renderer*>(context);
    const Graphic* g = visit.graphic;
    if (!g) return;
    const float alpha = g->color.a * visit.groupAlpha;
    // Nearly transparent graphics are dropped before any layout or vertices are spent on them.
    if (alpha <= 0.002f) return;
    // A graphic that is neither an Image nor a Text adds nothing to the batch.
    if (const auto* image = dynamic_cast<const Image*>(g))
        self->AddImage(*image, alpha);
    else if (const auto* text = dynamic_cast<const Text*>(g))
        self->AddText(*text, alpha);
}

void Renderer::DrawUi(Engine& engine) {
    _uiVerts.clear();
    // Has to come before the walk, since AddImage and AddText read the rectangles' corners. The
    // walk's order is the drawing order: later quads cover earlier ones.
    UiInput::LayoutAll();
    Canvas::VisitDrawOrder(&Renderer::VisitUi, this);
    // UI particle bursts (confetti) over everything, in the same batch.
    if (engine.ActiveScene()) AddParticles(*engine.ActiveScene());
    AddParticles(engine.PersistentScene());
    if (_uiVerts.empty()) return;
    glUseProgram(_uiProgram);
    glUniform2f(U(_uiProgram, "uScreen"), static_cast<float>(_fbWidth), static_cast<float>(_fbHeight));
    glUniform1i(U(_uiProgram, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    // ResolveSceneTarget leaves the scene's colour texture on this same unit, so the atlas is
    // bound again in every frame.
    glBindTexture(GL_TEXTURE_2D, _atlas);
    glBindVertexArray(_uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, _uiVbo);
    UploadDynamic(_uiVerts, _uiCapacity);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that an opaque target stays opaque: half-transparent UI over
    // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_uiVerts.size() / kUiFloats));
    ++_drawCalls;
    glDisable(GL_BLEND);
}

// Resets the counters, draws the 3D pass and then the UI. Without a main camera the feed is not
// called and only the backdrop and the UI appear.
void Renderer::Draw(Engine& engine) {
    _drawCalls = 0;
    _triangles = 0;
    _itemDrawSeconds = 0.0;
    // At least 1 by 1, since a window may report a size of zero and ResolveSceneTarget divides by
    // these.
    _fbWidth = std::max(1, Screen::width);
    _fbHeight = std::max(1, Screen::height);
    glViewport(0, 0, _fbWidth, _fbHeight);
    const bool offscreen = BindSceneTarget();
    glClearColor(_backdropBottom.x, _backdropBottom.y, _backdropBottom.z, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    DrawBackground();

    // clear() keeps each vector's memory, so a steady scene does not allocate here.
    _cube.instances.clear();
    for (auto& [key, mesh] : _meshes) mesh.instances.clear();
    _shadowVerts.clear();
    // Back to defaults in each frame: the feed has to set the pit and the footprint again whenever
    // they should show.
    _pit = Pit{};
    _footprint = FootprintShadow{};
    if (Camera* camera = Camera::Main()) {
        if (_feed) _feed(*this);
        // After the feed, which supplies the pit's values, and before DrawWorld, which draws the
        // queued boxes.
        AddPitRim();
        const Mat4 viewProj = camera->ProjectionMatrix() * camera->ViewMatrix();
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        DrawWorld(viewProj);
        DrawShadows(viewProj);
        glDisable(GL_DEPTH_TEST);
    }
    if (offscreen) ResolveSceneTarget();
    DrawUi(engine);
    glBindVertexArray(0);
}

// The 3D pass (backdrop, box, items, shadows) is drawn into a texture of our own and smoothed by an
// FXAA pass into the window's framebuffer, which the UI (smooth by its own shaders) is drawn onto;
// only calls OpenGL 3.3 core and WebGL 2 share. FXAA rather than a multisampled target resolved by a
// blit: under software GL it cost less CPU per frame (RenderFrame's frame_cpu_us: 31.0 against 31.5 ms
// at 20 items, 40.8 against 53.8 at 60) and a quarter of the target's memory.
bool Renderer::BindSceneTarget() {
    // Returns true with the offscreen target bound, or false with the window's framebuffer in use;
    // Draw runs ResolveSceneTarget only for true.
    SceneTarget& t = _sceneTarget;
    // A failed target is not tried again, not even at another size.
    if (t.failed) return false;
    // Storage is made anew only when the window's size changes; the GL names are created once and
    // reused.
    if (t.width != _fbWidth || t.height != _fbHeight) {
        if (!t.fbo) {
            glGenFramebuffers(1, &t.fbo);
            glGenRenderbuffers(1, &t.depth);
            glGenTextures(1, &t.color);
        }
        glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
        glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _fbWidth, _fbHeight);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, _fbWidth, _fbHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // GL's default minifying filter expects mipmaps, and a texture without them would count as
        // incomplete and could not be sampled.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
        t.width = _fbWidth;
        t.height = _fbHeight;
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // Without a target of our own the 3D pass goes straight to the window, unsmoothed.
            t.failed = true;
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    return true;
}

void Renderer::ResolveSceneTarget() {
    const SceneTarget& t = _sceneTarget;
    // From here on the window is the target, and it stays bound for the UI.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glUseProgram(_fxaaProgram);
    // The size of one texel in texture coordinates, with which the shader can step to neighbouring
    // pixels.
    glUniform2f(U(_fxaaProgram, "uTexel"), 1.0f / static_cast<float>(t.width),
                1.0f / static_cast<float>(t.height));
    glUniform1i(U(_fxaaProgram, "uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.color);
    glBindVertexArray(_bgVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++_drawCalls;
}

// Call it after Draw and before the buffers are swapped: it reads the back buffer, whose content
// is undefined after a swap. Returns false if the file cannot be written.
bool Renderer::SaveScreenshot(const std::string& path) const {
    const int w = _fbWidth, h = _fbHeight;
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    // Rows are packed without padding to match the vector. With w = 5 a row is 15 bytes, but GL's
    // default would round it up to 16 and write past the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down.
    std::vector<unsigned char> flipped(pixels.size());
    const size_t row = static_cast<size_t>(w) * 3;
    for (int y = 0; y < h; ++y)
        std::copy_n(&pixels[static_cast<size_t>(h - 1 - y) * row], row,
                    &flipped[static_cast<size_t>(y) * row]);
    return stbi_write_png(path.c_str(), w, h, 3, flipped.data(), static_cast<int>(row)) != 0;
}

}  // namespace platform
