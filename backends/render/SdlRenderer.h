// The Renderer over an SDL_Renderer, shared by the window backend (accelerated, letterboxed) and
// the headless backend (software renderer on a surface), so screenshots look like the game.
// Supports: triangles with alpha or additive blending, textures (PNG through libpng) with a
// cached desaturated copy for grayscale, clip rectangles, DejaVu text through SDL2_ttf (opened
// with the first renderer; fonts cached per pixel size, rendered lines cached with an LRU bound).
// Internal to platform/.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/render/PixelSpans.h"
#include "platform/Renderer.h"

namespace sky {

// An image kept as a CPU surface; the GPU textures are made on first draw by the renderer that
// draws it (so a texture loaded before any renderer exists, or shared by two, still works).
struct SdlTexture : Texture {
    SDL_Surface* surface = nullptr; // RGBA32
    SDL_Renderer* owner = nullptr;
    SDL_Texture* tex = nullptr;
    SDL_Texture* gray = nullptr;
    explicit SdlTexture(SDL_Surface* s);
    ~SdlTexture() override;
    SdlTexture(const SdlTexture&) = delete;
    SdlTexture& operator=(const SdlTexture&) = delete;
    void DropGpu();
};

// Loads a PNG into an SdlTexture; nullptr (and a warning) when the file is missing or unreadable.
std::shared_ptr<SdlTexture> LoadSdlTexture(const std::string& file);

// File path -> loaded image, shared while anyone holds it.
class TextureCache {
public:
    std::shared_ptr<Texture> Load(const std::string& file);

private:
    std::unordered_map<std::string, std::weak_ptr<SdlTexture>> cache_;
};

class SdlRenderer : public Renderer {
public:
    // Text is rendered at the output's device-pixel scale (read each frame) so it stays sharp in a
    // big window. Destroying the renderer drops the GPU copies it made of shared textures.
    SdlRenderer(SDL_Renderer* r, TextureCache& textures);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void BeginFrame(); // resets blend and clip, reads the output scale
    void Clear(Color c) override;
    void SetBlend(Blend b) override;
    void DrawTriangles(const std::vector<Vertex>& verts, const Texture* tex = nullptr,
                       bool grayscale = false) override;
    void DrawText(const std::string& utf8, Vec2 pos, float size, Color color, HAlign h = HAlign::Left,
                  VAlign v = VAlign::Top, bool bold = false) override;
    void DrawTextRotated(const std::string& utf8, Vec2 pos, float size, Color color, float angleDeg,
                         HAlign h = HAlign::Left, VAlign v = VAlign::Top, bool bold = false) override;
    Vec2 MeasureText(const std::string& utf8, float size, bool bold = false) override;
    float TextScale() const override { return scale_; }
    std::shared_ptr<Texture> LoadTexture(const std::string& file) override;
    void SetClip(Rect r) override;

    // Lets a software renderer fill shapes of one colour straight into the image it draws on (the
    // surface of an offscreen target, or a window's surface): `surface` is asked once a frame;
    // `letterboxed`: the renderer has a logical size, so the picture sits inside a viewport.
    // SKYCLASH_SOFTWARE_SPANS=0 turns it off, to compare with SDL's own fills.
    void DrawInto(std::function<SDL_Surface*()> surface, bool letterboxed);
    bool drawsDirectly() const { return direct_; }

    SDL_Renderer* sdl() const { return r_; }
    size_t cachedTextCount() const { return lines_.size(); }

private:
    struct Line {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0; // device pixels
        size_t bytes = 0;
    };
    struct LineKey {
        std::string text;
        int px;
        bool bold;
        bool operator==(const LineKey& o) const { return px == o.px && bold == o.bold && text == o.text; }
    };
    struct LineKeyHash {
        size_t operator()(const LineKey& k) const {
            return std::hash<std::string>()(k.text) ^ (static_cast<size_t>(k.px) * 2654435761u) ^
                   (k.bold ? 0x9e37u : 0u);
        }
    };
    TTF_Font* Font(int px, bool bold);
    int PixelSize(float size) const;
    const Line* RenderLine(const std::string& text, int px, bool bold);
    SDL_Texture* GpuTexture(const SdlTexture& t, bool grayscale);
    bool TryRect(const std::vector<Vertex>& v, SDL_Texture* tex, int texW, int texH);
    // A top-to-bottom gradient as solid rows of one device pixel (software renderer only).
    void FillGradientRows(float x, float y, float w, float h, Color top, Color bottom);
    // Triangles of one colour as runs of pixels filled as rectangles (software renderer only).
    bool TryRows(const std::vector<Vertex>& v, size_t n);
    void FillRowsDirect(const std::vector<Vertex>& v, size_t n, Color c, float sx, float sy);
    void FillRowsThroughSdl(const std::vector<Vertex>& v, size_t n, Color c, float sx, float sy, int outW,
                            int outH);
    struct Run {
        int y, x0, x1; // device pixels [x0, x1) of row y
    };
    std::vector<Run> runs_, sorted_; // scratch of TryRows, kept between draws
    std::vector<Vec2> poly_;
    std::vector<int> rowStart_, rowFill_;
    std::vector<SDL_FRect> rects_; // scratch of TryRows
    void Evict();
    // Direct fills: the image and the device-pixel rectangle shapes may cover (viewport and clip).
    bool Direct();
    bool DirectArea(SDL_Rect& area); // where direct fills may draw now; false: nowhere
    static SpanBlend DirectMode(Blend b, Color c);
    void FillRectDirect(int x, int y, int w, int h, Color c); // device pixels in the viewport
    std::function<SDL_Surface*()> surface_;
    bool letterboxed_ = false;
    bool direct_ = false; // this frame draws fills into target_
    PixelTarget target_;
    int viewX_ = 0, viewY_ = 0, viewW_ = 0, viewH_ = 0; // the viewport in device pixels
    bool clipOn_ = false;
    SDL_Rect clip_{}; // logical pixels, as given to SetClip

    SDL_Renderer* r_;
    TextureCache& textures_;
    Blend blend_ = Blend::Alpha;
    float scale_ = 1;       // device pixels per logical pixel
    bool software_ = false; // drawing on the CPU (headless, or a window without a GPU)
    bool ttfReady_ = false;
    bool fontWarned_ = false;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    // LRU of rendered lines: front = most recent.
    std::list<LineKey> lru_;
    std::unordered_map<LineKey, std::pair<Line, std::list<LineKey>::iterator>, LineKeyHash> lines_;
    size_t lineBytes_ = 0;
    std::vector<SDL_Vertex> buf_;
};

} // namespace sky
