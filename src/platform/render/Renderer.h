#pragma once
// Renderer: the OpenGL 3.3 core renderer of the desktop target. Draws one frame: a gradient backdrop,
// the world the game submits through its feed (coloured boxes, a square pit darkening with depth and
// towards its edges, with a lip round it and a glowing spot inside, the
// meshes, one per key, built once from primitive parts and drawn instanced, a soft contact shadow
// under each mesh instance), then the UI (every live Image and Text of the enabled canvases in Canvas
// draw order, then the UI particle bursts on top, all in one batched draw call). It knows no game:
// what the world is made of, its colours and the look of its shadows all come from the caller.
//
// Contracts
//   - Needs a current GL 3.3 context for Init, Draw and SaveScreenshot; Init returns false with a
//     one-line reason (shader or font problem).
//   - Draws with exactly Camera::Main()'s ViewMatrix() and ProjectionMatrix(); no camera: UI only.
//   - Colours are linear (meshes, boxes, UI as authored in content/); the shaders encode to sRGB. The
//     backdrop's two colours are sRGB and drawn as given.
//   - The world comes from the feed set with SetWorldFeed, called once per drawn frame that has a
//     camera: it calls SubmitItem for every mesh instance, SubmitBox for every box, SetPit for the
//     pit and SetFootprintShadow for the shadow round a footprint of this frame (none unless set). Meshes are
//     built on first sight of a key (BuildMesh) and kept. Backdrop and contact shadows stay as last set
//     (defaults: black, no shadows).
//   - The 3D pass (backdrop, world, shadows) draws into a texture of the renderer's own and an FXAA pass
//     copies it, smoothed, into the default framebuffer; the UI draws on top there. The window needs
//     no depth buffer and no samples. Without a complete target the 3D pass draws straight into the
//     window, unsmoothed.
//   - SaveScreenshot reads the default framebuffer of the frame just drawn (before the swap).
//   - Per frame the renderer reuses its buffers: no allocation once the largest frame was seen.
//   - The pit's lip is four more boxes in the boxes' instanced call; items get a soft rim light, the
//     boxes none (one uniform between the two).
//   - Item meshes are indexed (equal vertices shared) and drawn one instanced call per recipe; under
//     software GL the driver's vertex stage, i.e. the triangle count, is most of a frame's CPU cost.

#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class Engine;
class PhaseTimer;
class Scene;
class Image;
class Text;
struct UiVisit;

// A square opening in the ground (y = 0) seen from above: whatever is drawn inside it darkens with
// depth, down to a tenth of its light at `depth` * 0.6 below the ground.
struct Pit {
    Vec2 center{0.0f};       // world x, z
    float halfSize = -1.0f;  // half its side; negative: no pit
    float depth = 1.0f;
    // Inside, the walls also darken towards the edges (an inner shadow) over this width.
    float innerShadow = 0.0f;
    // A raised lip round the opening, drawn with the boxes: `rimWidth` wide (outside the opening),
    // `rimHeight` above the ground; no lip when either is 0. `highlight` 0..1 brightens it towards
    // white and widens it by up to `rimGrowth`.
    float rimWidth = 0.0f, rimHeight = 0.0f, rimGrowth = 0.0f;
    Vec3 rimColor{1.0f};  // linear
    float highlight = 0.0f;
    // A soft glowing spot inside the pit (radius in world units, 0: none), `glow` 0..1 of `spotColor`.
    Vec2 spot{0.0f};
    float spotRadius = 0.0f, glow = 0.0f;
    Vec3 spotColor{1.0f};  // linear
};

// A soft shadow on a ground plane (y = `y`) round a rectangular footprint standing on it (a box on a
// table): darkest (`opacity`) at the footprint's edge, gone `blur` away from it. opacity 0: none.
struct FootprintShadow {
    Vec2 center{0.0f};    // world x, z
    Vec2 halfSize{0.0f};  // along x, z
    float y = 0.0f;
    float blur = 1.0f;
    float opacity = 0.0f;
};

// The soft disc on the ground (y = 0) under each mesh instance, from the mesh's footprint.
struct ContactShadows {
    float opacity = 0.0f;     // at contact; 0: no shadows
    float fadeHeight = 1.0f;  // gone once the mesh's bottom is this high
    float spread = 1.0f;      // disc radius over the footprint radius, at contact
    float growth = 0.0f;      // ...plus this much per unit of height
    float lift = 0.0f;        // the disc lies this far above the ground (against z-fighting)
    float hideBelow = 0.0f;   // none for an instance whose origin is below this height
};

// One primitive of an item mesh (the same model as the game's recipes).
struct MeshPart {
    enum class Shape { Box, Sphere, Cylinder, Cone, Torus, Capsule };
    Shape shape = Shape::Box;
    // Box: full extents. Sphere: diameters. Cylinder, Cone, Capsule: x/z diameters, y height (along
    // local y, a cone's apex at +y). Torus: x outer diameter, y tube diameter, ring in local xz.
    Vec3 size{1.0f};
    Vec3 position{0.0f};
    Vec3 rotation{0.0f};  // Euler degrees
    Color color{1.0f};    // linear
};

class Renderer {
public:
    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // `timings`, when given, gets a mark per shader program compiled and for the font bake.
    bool Init(std::string& error, PhaseTimer* timings = nullptr);
    // Starts baking the fonts' atlas on a thread of its own (Init waits for it, starting it if this was
    // not called): called before the GL context opens, the bake costs the start-up nothing.
    void StartFontBake();
    // Waits until the driver has finished every command given so far.
    void Finish() const;
    // Draws the frame into the default framebuffer of the size of Screen::width/height.
    void Draw(Engine& engine);

    void SetBackdrop(const Vec3& top, const Vec3& bottom);  // sRGB; the bottom also clears the frame
    void SetContactShadows(const ContactShadows& shadows) { _shadows = shadows; }

    // --- the world, from the feed during Draw
    using WorldFeed = std::function<void(Renderer&)>;
    void SetWorldFeed(WorldFeed feed) { _feed = std::move(feed); }
    bool HasMesh(const void* key) const { return _meshes.count(key) != 0; }
    void BuildMesh(const void* key, const std::vector<MeshPart>& parts);
    void SubmitItem(const void* key, const Mat4& world);
    void SubmitBox(const Mat4& world, const Vec3& color);  // the unit cube (-0.5..0.5) mapped by `world`
    void SetPit(const Pit& pit) { _pit = pit; }
    void SetFootprintShadow(const FootprintShadow& shadow) { _footprint = shadow; }  // none unless set

    bool SaveScreenshot(const std::string& path) const;
    int DrawCalls() const { return _drawCalls; }
    // Triangles of the box and the items in the last frame.
    int Triangles() const { return _triangles; }
    // Seconds the last frame spent inside the instanced item draw calls. A GPU driver only queues them;
    // a software one (Mesa llvmpipe under Xvfb) shades and bins every triangle there, so this is the
    // share of a frame that is rasterising rather than building and submitting.
    double ItemDrawSeconds() const { return _itemDrawSeconds; }

private:
    struct Mesh {
        unsigned vao = 0, vbo = 0, ebo = 0, instanceVbo = 0;
        int indexCount = 0;  // indexed triangles: equal vertices are shared
        size_t instanceCapacity = 0;
        float radius = 0.5f;           // xz footprint radius, model space
        float bottom = -0.5f;          // lowest y, model space
        std::vector<float> instances;  // mat4 + tint per instance, this frame
    };
    struct Glyph {
        float x0, y0, x1, y1;  // quad relative to the pen, baked pixels (y up)
        float u0, v0, u1, v1;
        float advance;
    };
    struct Font {
        std::vector<Glyph> glyphs;  // code points 32..255
        float bakeSize = 64.0f;
        float ascent = 0.0f, descent = 0.0f;
        bool loaded = false;
    };
    struct LaidGlyph {
        int glyph;
        float size;
        float x;
        int line;
    };

    bool BindSceneTarget();  // false: no target of our own, the 3D pass draws into the window
    void ResolveSceneTarget();
    bool BakeFonts(std::string& error);  // CPU only: fills _fonts and _atlasLevels
    void UploadAtlas();
    void DrawBackground();
    void AddPitRim();
    void DrawWorld(const Mat4& viewProj);
    void DrawShadows(const Mat4& viewProj);
    void DrawUi(Engine& engine);
    void AddImage(const Image& image, float alpha);
    void AddText(const Text& text, float alpha);
    void PushUiVertex(const Vec2& p, const Vec2& uv, const Vec2& size, const Color& c, const Vec4& params,
                      const Vec4& extra, const Color& outline);
    void AddParticles(const Scene& scene);
    static void VisitUi(void* context, const UiVisit& visit);

    struct SceneTarget {  // the 3D pass's colour texture and depth
        unsigned fbo = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        bool failed = false;
    };
    SceneTarget _sceneTarget;
    unsigned _fxaaProgram = 0;
    WorldFeed _feed;
    std::unordered_map<const void*, Mesh> _meshes;
    Mesh _cube;
    Pit _pit;
    FootprintShadow _footprint;
    ContactShadows _shadows;
    Vec3 _backdropTop{0.0f}, _backdropBottom{0.0f};
    unsigned _worldProgram = 0, _shadowProgram = 0, _uiProgram = 0, _bgProgram = 0;
    unsigned _bgVao = 0;
    unsigned _shadowVao = 0, _shadowVbo = 0;
    size_t _shadowCapacity = 0;
    std::vector<float> _shadowVerts;
    unsigned _uiVao = 0, _uiVbo = 0;
    size_t _uiCapacity = 0;
    std::vector<float> _uiVerts;
    unsigned _atlas = 0;
    int _atlasWidth = 2048, _atlasHeight = 1024;  // the height: as the bake needs (BakeFonts)
    Font _fonts[2];                               // Title, Body
    struct AtlasLevel {
        int width, height;
        std::vector<unsigned char> pixels;
    };
    std::vector<AtlasLevel> _atlasLevels;  // baked, with its mipmaps, until uploaded
    std::future<bool> _fontBake;
    std::string _fontError;
    std::vector<LaidGlyph> _laid;
    std::vector<float> _lineWidths;
    std::vector<float> _lineHeights;
    int _drawCalls = 0;
    int _triangles = 0;
    double _itemDrawSeconds = 0.0;
    int _fbWidth = 1, _fbHeight = 1;
};

}  // namespace platform
