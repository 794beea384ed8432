#pragma once
// The world's graphics model: textures with CPU pixels, sprites, sprite renderers, meshes with vertex
// colours, world text, the orthographic camera and global shader state.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Object.h"
#include "platform/Statics.h"

struct Texture {
    int width = 0, height = 0;
    std::vector<Color32> pixels;  // row 0 is the top row
    uint32_t version = NextVersion();  // new at Apply(); the backend re-uploads when it changes
    bool smooth = true;           // linear filtering
    std::string name;

    // Set on a texture painted on first use: pixels stay empty until a reader calls EnsurePainted()
    // (GetPixel, SetPixel and the backends' uploads do), which runs it once. Panels of screens nobody
    // opened take no memory.
    std::function<void(Texture&)> painter;

    Texture() = default;
    Texture(int w, int h, Color32 fill = {}) : width(w), height(h), pixels((size_t)w * h, fill) {}
    Color32 GetPixel(int x, int y) const { EnsurePainted(); return pixels[(size_t)y * width + x]; }
    void SetPixel(int x, int y, Color32 c) { EnsurePainted(); pixels[(size_t)y * width + x] = c; }
    void Apply() { version = NextVersion(); }
    void EnsurePainted() const {
        if (painter) const_cast<Texture*>(this)->PaintNow();
    }

    // Versions are unique over the process, so a texture made where a freed one lived never passes for
    // it in a backend's upload cache.
    static uint32_t NextVersion();

private:
    void PaintNow();
};

struct Sprite {
    Texture* texture = nullptr;
    Rect rect;                 // in texture pixels, y down from the top
    Vector2 pivot{0.5f, 0.5f}; // fraction of rect, y up
    float pixelsPerUnit = 100;
    std::string name;
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

// The owner of textures and sprites made at run time: what it makes lives exactly as long as it does.
// Every Scene has one for what is made for it (scene.assets(), freed with the scene); a cache that
// serves several scenes keeps its own for the process.
class Assets {
public:
    Assets();
    ~Assets();
    Assets(const Assets&) = delete;
    Assets& operator=(const Assets&) = delete;

    Texture* NewTexture(int w, int h, const std::string& name = "");
    // A w x h texture that paint fills (its pixels cleared first) the first time anyone reads it.
    Texture* NewLazyTexture(int w, int h, const std::string& name, std::function<void(Texture&)> paint);
    Sprite* NewSprite(Texture* t, float ppu, Vector2 pivot = {0.5f, 0.5f}, const std::string& name = "");
    Sprite* NewSprite(Texture* t, Rect rect, float ppu, Vector2 pivot = {0.5f, 0.5f}, const std::string& name = "");

    size_t textureCount() const { return textures_.size(); }
    size_t textureBytes() const;  // pixel memory held (a lazy texture's only once painted)
    // The same over every owner alive, for tests and benchmarks of what a run keeps.
    static size_t LiveTextureCount();
    static size_t LiveTextureBytes();

private:
    std::vector<std::unique_ptr<Texture>> textures_;
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

// Base of what the world draws; sorted by sortingOrder, then creation order.
class Renderer : public Component {
public:
    enum class Kind { Sprite, Mesh, Text, Line };
    explicit Renderer(Kind k) : kind(k) {}
    const Kind kind;
    int sortingOrder = 0;
};

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}
    Sprite* sprite = nullptr;
    Color color{1, 1, 1, 1};
    bool flipX = false, flipY = false;
};

struct Material {
    Color color{1, 1, 1, 1};  // "_Color"
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;
    void SetFloat(const std::string& k, float v) { floats[k] = v; }
    float GetFloat(const std::string& k, float def = 0) const {
        auto it = floats.find(k);
        return it == floats.end() ? def : it->second;
    }
    void SetColor(const std::string& k, Color c) { if (k == "_Color") color = c; else colors[k] = c; }
    Color GetColor(const std::string& k) const {
        if (k == "_Color") return color;
        auto it = colors.find(k);
        return it == colors.end() ? Color{1, 1, 1, 1} : it->second;
    }
};

// A triangle mesh in its object's local x-y plane (z is ignored). colors is empty (every vertex white)
// or holds one colour per vertex; triangles lists three vertex indices per triangle.
struct Mesh {
    std::vector<Vector3> vertices;
    std::vector<Color> colors;
    std::vector<int> triangles;
};

// Holds the mesh its object's MeshRenderer draws; shared, so a template's copies may reuse one mesh.
class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

// Draws its object's MeshFilter mesh when there is one with triangles; otherwise a quad of size and
// pivot with a colour per vertex (bottom-left, bottom-right, top-right, top-left), optionally textured.
// The material's "_Color" and "_alpha" (default 1) multiply either.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    Material material;
    Vector2 size{1, 1};
    Vector2 pivot{0.5f, 0.5f};
    Color vertexColors[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
    Sprite* sprite = nullptr;
};

// A polyline of positionCount points (world points, or the object's local points when useWorldSpace is
// false), drawn as segments whose width and colour run from the start values to the end values.
class LineRenderer : public Renderer {
public:
    LineRenderer() : Renderer(Kind::Line) {}
    bool useWorldSpace = true;
    float startWidth = 0.1f, endWidth = 0.1f;
    Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 1};
    int positionCount() const { return (int)positions_.size(); }
    void SetPositionCount(int n) { positions_.resize(n < 0 ? 0 : (size_t)n); }
    // Replaces every point; the count becomes pts' length (a longer list is drawn whole).
    void SetPositions(const std::vector<Vector3>& pts) { positions_ = pts; }
    void SetPosition(int i, Vector3 p) { if (i >= 0 && (size_t)i < positions_.size()) positions_[i] = p; }
    Vector3 GetPosition(int i) const { return positions_.at((size_t)i); }

private:
    std::vector<Vector3> positions_;
};

// Text in the world, centred on its object unless told otherwise.
class TextMesh : public Renderer {
public:
    TextMesh() : Renderer(Kind::Text) {}
    std::string text;
    float characterSize = 0.5f;  // world height of one line
    Color color{1, 1, 1, 1};
    TextAlign anchor = TextAlign::MiddleCenter;
    bool bold = false;
};

class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor{0.1f, 0.1f, 0.12f, 1};
    static Camera* main() { return s_main; }  // the first camera awake; null once it is destroyed
    void Awake() override { if (!s_main) s_main = this; }
    void OnDestroy() override { if (s_main == this) s_main = nullptr; }
    float aspect() const;
    // Screen pixels (origin bottom-left, y up) <-> world.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    static void ResetMain() { s_main = nullptr; }
    NUBRA_STATIC_RESET(ResetMain)

private:
    static inline Camera* s_main = nullptr;
};

class Shader {
public:
    static void EnableKeyword(const std::string& k) { s_keywords[k] = true; }
    static void DisableKeyword(const std::string& k) { s_keywords[k] = false; }
    static bool IsKeywordEnabled(const std::string& k) {
        auto it = s_keywords.find(k);
        return it != s_keywords.end() && it->second;
    }
    static void SetGlobalFloat(const std::string& k, float v) { s_floats[k] = v; }
    static float GetGlobalFloat(const std::string& k) {
        auto it = s_floats.find(k);
        return it == s_floats.end() ? 0.f : it->second;
    }
    static void Reset() { s_keywords.clear(); s_floats.clear(); }
    NUBRA_STATIC_RESET(Reset)

private:
    static inline std::map<std::string, bool> s_keywords;
    static inline std::map<std::string, float> s_floats;
};
