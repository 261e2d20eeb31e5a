#pragma once
// Renderer: the OpenGL 3.3 core renderer of the desktop target. Draws one frame from the engine's
// state: a gradient background, the box (static Collider boxes of the objects named Floor, LeftWall,
// RightWall, FrontWall, BackWall, LeftDoor, RightDoor), the items (one mesh per recipe, built once from
// its primitive parts, drawn instanced), a soft contact shadow under each item, then the UI (every
// live Image and Text of the enabled canvases in Canvas draw order, then the UI particle bursts on
// top, all in one batched draw call).
//
// Contracts
//   - Needs a current GL 3.3 context for Init, Draw and SaveScreenshot; Init returns false with a
//     one-line reason (shader or font problem).
//   - Draws with exactly Camera::Main()'s ViewMatrix() and ProjectionMatrix(); no camera: UI only.
//   - Colours are linear (meshes, box, UI as authored in content/); the shaders encode to sRGB. Invisible barriers (other objects) are never drawn.
//   - The game side feeds items through the feed set with SetItemFeed: it calls SubmitItem for every
//     live item each frame; meshes are built on first sight of a key (BuildMesh) and kept.
//   - SaveScreenshot reads the default framebuffer of the frame just drawn (before the swap).
//   - Per frame the renderer reuses its buffers: no allocation once the largest frame was seen.
//   - Item meshes are indexed (equal vertices shared) and drawn one instanced call per recipe; under
//     software GL the driver's vertex stage, i.e. the triangle count, is most of a frame's CPU cost.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"

namespace platform {

class Engine;
class GameObject;
class Scene;
class Image;
class Text;
struct UiVisit;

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

    bool Init(std::string& error);
    // Draws the frame into the default framebuffer of the size of Screen::width/height.
    void Draw(Engine& engine);

    // --- items, from the feed during Draw
    using ItemFeed = std::function<void(Renderer&)>;
    void SetItemFeed(ItemFeed feed) { _feed = std::move(feed); }
    bool HasMesh(const void* key) const { return _meshes.count(key) != 0; }
    void BuildMesh(const void* key, const std::vector<MeshPart>& parts);
    void SubmitItem(const void* key, const Mat4& world);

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
        float radius = 0.5f;    // xz footprint radius, model space
        float bottom = -0.5f;   // lowest y, model space
        std::vector<float> instances;  // mat4 + tint per instance, this frame
    };
    struct Glyph {
        float x0, y0, x1, y1;      // quad relative to the pen, baked pixels (y up)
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

    bool LoadFonts(std::string& error);
    void DrawBackground();
    // The box's named objects (floor, walls, doors, the hole's cover), in kBoxNames order.
    static constexpr size_t kBoxParts = 8;
    GameObject* BoxObject(Engine& engine, size_t part);
    void CollectBox(Engine& engine);
    void DrawWorld(Engine& engine, const Mat4& viewProj);
    void DrawShadows(const Mat4& viewProj);
    void DrawUi();
    void AddImage(const Image& image, float alpha);
    void AddText(const Text& text, float alpha);
    void PushUiVertex(const Vec2& p, const Vec2& uv, const Vec2& size, const Color& c, const Vec4& params,
                      const Vec4& extra, const Color& outline);
    void AddParticles(const Scene& scene);
    static void VisitUi(void* context, const UiVisit& visit);

    ItemFeed _feed;
    std::unordered_map<const void*, Mesh> _meshes;
    Mesh _cube;
    // Where each box object was found last (instance ids): a frame looks them up by id, not by name.
    std::array<uint64_t, kBoxParts> _boxIds{};
    unsigned _worldProgram = 0, _shadowProgram = 0, _uiProgram = 0, _bgProgram = 0;
    unsigned _bgVao = 0;
    unsigned _shadowVao = 0, _shadowVbo = 0;
    size_t _shadowCapacity = 0;
    std::vector<float> _shadowVerts;
    unsigned _uiVao = 0, _uiVbo = 0;
    size_t _uiCapacity = 0;
    std::vector<float> _uiVerts;
    unsigned _atlas = 0;
    int _atlasWidth = 2048, _atlasHeight = 1024;
    Font _fonts[2];  // Title, Body
    std::vector<LaidGlyph> _laid;
    std::vector<float> _lineWidths;
    std::vector<float> _lineHeights;
    int _drawCalls = 0;
    int _triangles = 0;
    double _itemDrawSeconds = 0.0;
    int _fbWidth = 1, _fbHeight = 1;
};

}  // namespace platform
