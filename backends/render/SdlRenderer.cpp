#include "backends/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>

#include "backends/render/FontFiles.h"
#include "backends/render/Png.h"
#include "backends/sdl/SdlLibrary.h"
#include "platform/Log.h"

namespace sky {

namespace {

// SDL_ttf and what it brings (FreeType, HarfBuzz with GLib, Graphite, PCRE2, Brotli; ~1.2 MB of
// a process) are opened when the first renderer is made, not linked: runs that never draw (the
// headless game without screenshots, the simulation tools) never load them. Every TTF_ call goes
// through SKY_TTF; none is made before LoadTtf() succeeds.
#ifdef __EMSCRIPTEN__
bool LoadTtf(std::string&) {
    return true; // linked into the browser build
}
#define SKY_TTF(name) ::name
#else
#define SKY_TTF_FUNCTIONS(X)                                                                                 \
    X(TTF_Init)                                                                                              \
    X(TTF_Quit)                                                                                              \
    X(TTF_OpenFont)                                                                                          \
    X(TTF_CloseFont)                                                                                         \
    X(TTF_RenderUTF8_Blended)                                                                                \
    X(TTF_SizeUTF8)                                                                                          \
    X(TTF_FontLineSkip)                                                                                      \
    X(TTF_FontHeight)

struct TtfApi {
#define SKY_TTF_DECLARE(name) decltype(&::name) name = nullptr;
    SKY_TTF_FUNCTIONS(SKY_TTF_DECLARE)
#undef SKY_TTF_DECLARE
};
TtfApi ttf;

// Opens the library once; false and `error` when it or one of its functions is missing.
bool LoadTtf(std::string& error) {
#define SKY_TTF_SLOT(name) SKY_SDL_SLOT(ttf, name),
    static const std::optional<std::string> failure =
        OpenSdlLibrary("libSDL2_ttf-2.0.so.0", {SKY_TTF_FUNCTIONS(SKY_TTF_SLOT)});
#undef SKY_TTF_SLOT
    if (failure) error = "SDL_ttf is not available: " + *failure;
    return !failure;
}
#define SKY_TTF(name) ttf.name
#endif

} // namespace

namespace {

// Rendered text lines kept for reuse: menus redraw the same labels every frame.
constexpr size_t kMaxLines = 512;
constexpr size_t kMaxLineBytes = 48u << 20;

// Textures that hold GPU copies, so a renderer going away can drop the copies it made.
std::set<SdlTexture*>& GpuHolders() {
    static std::set<SdlTexture*> holders;
    return holders;
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f));
}

// The first pixel whose centre lies at or after q: ceil(q - 0.5) without the library call, which
// is most of the rasteriser's time where the CPU has no rounding instruction. Far off-screen
// values are held to a range an int keeps.
int FirstPixel(float q) {
    float t = std::clamp(q - 0.5f, -1e9f, 1e9f);
    int i = static_cast<int>(t);
    return i + (t > static_cast<float>(i) ? 1 : 0);
}

SDL_BlendMode ToSdl(Blend b) {
    return b == Blend::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

std::vector<std::string> SplitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t nl = s.find('\n', start);
        if (nl == std::string::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
}

} // namespace

SdlTexture::SdlTexture(SDL_Surface* s) : surface(s) {
    width = s->w;
    height = s->h;
}

SdlTexture::~SdlTexture() {
    DropGpu();
    if (surface) SDL_FreeSurface(surface);
}

void SdlTexture::DropGpu() {
    if (tex) SDL_DestroyTexture(tex);
    if (gray) SDL_DestroyTexture(gray);
    tex = gray = nullptr;
    owner = nullptr;
    GpuHolders().erase(this);
}

std::shared_ptr<SdlTexture> LoadSdlTexture(const std::string& file) {
    std::string error;
    SDL_Surface* rgba = ReadPngSurface(file, error);
    if (!rgba) {
        Log::Warning("cannot load image " + file + ": " + error);
        return nullptr;
    }
    return std::make_shared<SdlTexture>(rgba);
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& file) {
    if (auto it = cache_.find(file); it != cache_.end())
        if (auto live = it->second.lock()) return live;
    auto t = LoadSdlTexture(file);
    if (t) cache_[file] = t;
    return t;
}

SdlRenderer::SdlRenderer(SDL_Renderer* r, TextureCache& textures) : r_(r), textures_(textures) {
    SDL_RendererInfo info{};
    software_ = SDL_GetRendererInfo(r_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    std::string missing;
    ttfReady_ = LoadTtf(missing) && SKY_TTF(TTF_Init)() == 0;
    if (!ttfReady_)
        Log::Error("text rendering unavailable: " +
                   (missing.empty() ? std::string(TTF_GetError()) : missing));
}

std::optional<std::string> TextUnavailable() {
    std::string why;
    if (!LoadTtf(why)) return why;
    if (!FindFontFiles(&why)) return why;
    return std::nullopt;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, entry] : lines_)
        SDL_DestroyTexture(entry.first.tex);
    std::vector<SdlTexture*> mine;
    for (SdlTexture* t : GpuHolders())
        if (t->owner == r_) mine.push_back(t);
    for (SdlTexture* t : mine)
        t->DropGpu();
    for (auto& [key, font] : fonts_)
        SKY_TTF(TTF_CloseFont)(font);
    if (ttfReady_) SKY_TTF(TTF_Quit)();
}

void SdlRenderer::BeginFrame() {
    SetClip(Rect{});
    SetBlend(Blend::Alpha);
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    scale_ = std::max(0.25f, std::min(sx, sy));
    direct_ = Direct();
}

void SdlRenderer::DrawInto(std::function<SDL_Surface*()> surface, bool letterboxed) {
    surface_ = std::move(surface);
    letterboxed_ = letterboxed;
}

namespace {
// Where a channel sits in a pixel, when it is one whole byte.
bool ByteShift(Uint32 mask, int& shift) {
    for (int s = 0; s < 32; s += 8)
        if (mask == (0xFFu << s)) {
            shift = s;
            return true;
        }
    return false;
}

bool SpansEnabled() {
    static const bool on = [] {
        const char* v = SDL_getenv("SKYCLASH_SOFTWARE_SPANS");
        return !v || std::string(v) != "0";
    }();
    return on;
}
} // namespace

bool SdlRenderer::Direct() {
    if (!software_ || !surface_ || !SpansEnabled()) return false;
    SDL_Surface* s = surface_();
    if (!s || !s->pixels || SDL_MUSTLOCK(s) || s->format->BytesPerPixel != 4) return false;
    const SDL_PixelFormat* f = s->format;
    PixelTarget t;
    t.hasAlpha = f->Amask != 0;
    if (!ByteShift(f->Rmask, t.shift[0]) || !ByteShift(f->Gmask, t.shift[1]) ||
        !ByteShift(f->Bmask, t.shift[2]) || (t.hasAlpha && !ByteShift(f->Amask, t.shift[3])))
        return false;
    t.pixels = static_cast<uint8_t*>(s->pixels);
    t.pitch = s->pitch;
    t.width = s->w;
    t.height = s->h;
    target_ = t;
    viewX_ = viewY_ = 0;
    viewW_ = s->w;
    viewH_ = s->h;
    if (letterboxed_) {
        // The picture's corners in the window, as SDL places what it draws.
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(r_, &lw, &lh);
        if (lw > 0 && lh > 0) {
            int x1 = 0, y1 = 0;
            SDL_RenderLogicalToWindow(r_, 0, 0, &viewX_, &viewY_);
            SDL_RenderLogicalToWindow(r_, static_cast<float>(lw), static_cast<float>(lh), &x1, &y1);
            viewW_ = x1 - viewX_;
            viewH_ = y1 - viewY_;
        }
    }
    return viewW_ > 0 && viewH_ > 0;
}

bool SdlRenderer::DirectArea(SDL_Rect& area) {
    SDL_RenderFlush(r_); // what SDL has queued lies under what is drawn next
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    const SDL_Rect view{viewX_, viewY_, viewW_, viewH_};
    area = view;
    if (clipOn_) { // as SDL scales a clip rectangle and places it in the viewport
        SDL_Rect clip{static_cast<int>(std::floor(static_cast<double>(clip_.x) * sx)) + viewX_,
                      static_cast<int>(std::floor(static_cast<double>(clip_.y) * sy)) + viewY_,
                      static_cast<int>(std::floor(static_cast<double>(clip_.w) * sx)),
                      static_cast<int>(std::floor(static_cast<double>(clip_.h) * sy))};
        if (!SDL_IntersectRect(&view, &clip, &area)) return false;
    }
    const SDL_Rect image{0, 0, target_.width, target_.height}, inView = area;
    return SDL_IntersectRect(&image, &inView, &area) == SDL_TRUE;
}

SpanBlend SdlRenderer::DirectMode(Blend b, Color c) {
    // Opaque colour over alpha blending is a plain fill, as SDL's own path makes it.
    return b == Blend::Additive ? SpanBlend::Additive : c.a >= 1 ? SpanBlend::Opaque : SpanBlend::Alpha;
}

void SdlRenderer::FillRectDirect(int x, int y, int w, int h, Color c) {
    SDL_Rect area;
    if (!DirectArea(area)) return;
    const SpanFill fill(target_, DirectMode(blend_, c), ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const int x0 = std::max(area.x, x + viewX_), x1 = std::min(area.x + area.w, x + w + viewX_);
    const int y0 = std::max(area.y, y + viewY_), y1 = std::min(area.y + area.h, y + h + viewY_);
    for (int row = y0; row < y1; ++row)
        fill.Row(row, x0, x1);
}

void SdlRenderer::Clear(Color c) {
    SDL_SetRenderDrawColor(r_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderClear(r_);
}

void SdlRenderer::SetBlend(Blend b) {
    blend_ = b;
    SDL_SetRenderDrawBlendMode(r_, ToSdl(b));
}

SDL_Texture* SdlRenderer::GpuTexture(const SdlTexture& ct, bool grayscale) {
    auto& t = const_cast<SdlTexture&>(ct);
    if (!t.surface) return nullptr;
    if (t.owner != r_) t.DropGpu();
    SDL_Texture*& slot = grayscale ? t.gray : t.tex;
    if (slot) return slot;
    if (!grayscale) {
        slot = SDL_CreateTextureFromSurface(r_, t.surface);
    } else {
        SDL_Surface* g = SDL_ConvertSurfaceFormat(t.surface, SDL_PIXELFORMAT_RGBA32, 0);
        if (!g) return nullptr;
        SDL_LockSurface(g);
        for (int y = 0; y < g->h; ++y) {
            auto* row = static_cast<Uint8*>(g->pixels) + y * g->pitch;
            for (int x = 0; x < g->w; ++x) {
                Uint8* p = row + x * 4;
                auto l = static_cast<Uint8>(std::lround(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]));
                p[0] = p[1] = p[2] = l;
            }
        }
        SDL_UnlockSurface(g);
        slot = SDL_CreateTextureFromSurface(r_, g);
        SDL_FreeSurface(g);
    }
    if (!slot) return nullptr;
    t.owner = r_;
    GpuHolders().insert(&t);
    return slot;
}

void SdlRenderer::DrawTriangles(const std::vector<Vertex>& verts, const Texture* tex, bool grayscale) {
    size_t n = verts.size() - verts.size() % 3;
    if (n == 0) return;
    SDL_Texture* st = nullptr;
    if (tex) {
        auto* t = dynamic_cast<const SdlTexture*>(tex);
        if (!t) return; // a texture of another backend cannot be drawn here
        st = GpuTexture(*t, grayscale);
        if (!st) return;
        SDL_SetTextureBlendMode(st, ToSdl(blend_));
    }
    // Rectangles (most of a frame: backgrounds, panels, bars, sprites) take SDL's rect paths,
    // which the software renderer fills many times faster than general triangles.
    if (n == 6 && TryRect(verts, st, tex ? tex->width : 0, tex ? tex->height : 0)) return;
    if (!st && TryRows(verts, n)) return;
    buf_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vertex& v = verts[i];
        buf_[i].position = {v.pos.x, v.pos.y};
        buf_[i].color = {ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)};
        buf_[i].tex_coord = {v.uv.x, v.uv.y};
    }
    SDL_RenderGeometry(r_, st, buf_.data(), static_cast<int>(n), nullptr, 0);
}

namespace {

// Six vertices that draw an upright rectangle: every vertex on a corner, one colour and uv per
// corner, the two triangles covering it, and each row of corners one colour.
struct UprightRect {
    float x0, y0, w, h;
    const Vertex* corner[4]; // (x0,y0) (x1,y0) (x0,y1) (x1,y1)
    bool uniform;            // one colour top and bottom
};

std::optional<UprightRect> AsUprightRect(const std::vector<Vertex>& v) {
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (size_t i = 1; i < 6; ++i) {
        x0 = std::min(x0, v[i].pos.x);
        x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y);
        y1 = std::max(y1, v[i].pos.y);
    }
    UprightRect r{x0, y0, x1 - x0, y1 - y0, {}, false};
    if (r.w <= 0 || r.h <= 0) return std::nullopt;
    float area = 0;
    for (size_t i = 0; i < 6; ++i) {
        const Vertex& p = v[i];
        bool left = p.pos.x == x0, top = p.pos.y == y0;
        if ((!left && p.pos.x != x1) || (!top && p.pos.y != y1)) return std::nullopt;
        const Vertex*& slot = r.corner[(left ? 0 : 1) + (top ? 0 : 2)];
        if (slot && (!(slot->color == p.color) || !(slot->uv == p.uv))) return std::nullopt;
        slot = &p;
        if (i % 3 == 2) {
            Vec2 a = v[i - 2].pos, b = v[i - 1].pos, c = p.pos;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
    }
    for (auto* c : r.corner)
        if (!c) return std::nullopt;
    if (std::fabs(area - r.w * r.h) > 1e-3f * r.w * r.h) return std::nullopt;
    if (!(r.corner[0]->color == r.corner[1]->color) || !(r.corner[2]->color == r.corner[3]->color))
        return std::nullopt;
    r.uniform = r.corner[0]->color == r.corner[2]->color;
    return r;
}

// A uniformly tinted image with uv following x and y: a plain (sub-)image copy. False when the
// rectangle is not that.
bool CopyTintedImage(SDL_Renderer* renderer, const UprightRect& rect, SDL_Texture* tex, int texW, int texH) {
    const Vec2 uv0 = rect.corner[0]->uv, uv1 = rect.corner[3]->uv;
    if (!rect.uniform || !(rect.corner[1]->uv == Vec2{uv1.x, uv0.y}) ||
        !(rect.corner[2]->uv == Vec2{uv0.x, uv1.y}) || uv1.x <= uv0.x || uv1.y <= uv0.y || uv0.x < 0 ||
        uv0.y < 0 || uv1.x > 1 || uv1.y > 1)
        return false;
    SDL_Rect src{static_cast<int>(std::lround(uv0.x * static_cast<float>(texW))),
                 static_cast<int>(std::lround(uv0.y * static_cast<float>(texH))), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(uv1.x * static_cast<float>(texW))) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(uv1.y * static_cast<float>(texH))) - src.y);
    const Color& c = rect.corner[0]->color;
    SDL_FRect dst{rect.x0, rect.y0, rect.w, rect.h};
    SDL_SetTextureColorMod(tex, ToByte(c.r), ToByte(c.g), ToByte(c.b));
    SDL_SetTextureAlphaMod(tex, ToByte(c.a));
    SDL_RenderCopyF(renderer, tex, &src, &dst);
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    return true;
}

} // namespace

bool SdlRenderer::TryRect(const std::vector<Vertex>& v, SDL_Texture* tex, int texW, int texH) {
    const std::optional<UprightRect> rect = AsUprightRect(v);
    if (!rect) return false;
    if (tex) return CopyTintedImage(r_, *rect, tex, texW, texH);
    const Color& top = rect->corner[0]->color;
    const Color& bottom = rect->corner[2]->color;
    // A vertical gradient (the sky of a stage). A GPU interpolates the vertex colours exactly in one
    // draw, so only the software renderer takes it as rows.
    if (!rect->uniform && !software_) return false;
    // Opaque colour over alpha blending is a plain fill; the software renderer then skips blending.
    bool opaque = blend_ == Blend::Alpha && top.a >= 1 && bottom.a >= 1;
    if (opaque) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    struct Restore {
        SDL_Renderer* r;
        bool on;
        ~Restore() {
            if (on) SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        }
    } restore{r_, opaque};
    if (rect->uniform && direct_) { // SDL's rounding of a float rectangle: position and size cut apart
        float sx = 1, sy = 1;
        SDL_RenderGetScale(r_, &sx, &sy);
        int rx = static_cast<int>(rect->x0 * sx), ry = static_cast<int>(rect->y0 * sy);
        int rw = std::max(static_cast<int>(rect->w * sx), 1),
            rh = std::max(static_cast<int>(rect->h * sy), 1);
        FillRectDirect(rx, ry, rw, rh, top);
        return true;
    }
    if (rect->uniform) {
        SDL_SetRenderDrawColor(r_, ToByte(top.r), ToByte(top.g), ToByte(top.b), ToByte(top.a));
        SDL_FRect dst{rect->x0, rect->y0, rect->w, rect->h};
        SDL_RenderFillRectF(r_, &dst);
        return true;
    }
    FillGradientRows(rect->x0, rect->y0, rect->w, rect->h, top, bottom);
    return true;
}

void SdlRenderer::FillGradientRows(float x, float y, float w, float h, Color top, Color bottom) {
    // The software renderer truncates a float rectangle's position and size to whole device pixels
    // separately, so rectangles of fractional height leave rows uncovered between them (stripes,
    // where a translucent gradient lets the background through). So every row is one device pixel,
    // placed half a pixel inside so the truncation lands on it; rows of the same colour are merged.
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    if (sx <= 0 || sy <= 0) return;
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(r_, &outW, &outH) != 0) return;
    // The pixels whose centres lie inside, as a triangle rasteriser picks them.
    auto first = [](float v) { return static_cast<int>(std::ceil(v - 0.5f)); };
    int ix0 = std::max(0, first(x * sx)), ix1 = std::min(outW, first((x + w) * sx));
    int iy0 = std::max(0, first(y * sy)), iy1 = std::min(outH, first((y + h) * sy));
    if (ix0 >= ix1 || iy0 >= iy1) return;
    const float fx = (static_cast<float>(ix0) + 0.5f) / sx, fw = (static_cast<float>(ix1 - ix0) + 0.5f) / sx;
    auto rowColor = [&](int iy) {
        float t = ((static_cast<float>(iy) + 0.5f) / sy - y) / h;
        Color c = Color::Lerp(top, bottom, Clamp01(t));
        return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    };
    auto same = [](SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
    int start = iy0;
    SDL_Color run = rowColor(iy0);
    for (int iy = iy0 + 1; iy <= iy1; ++iy) {
        SDL_Color c = iy < iy1 ? rowColor(iy) : run;
        if (iy < iy1 && same(c, run)) continue;
        if (direct_) {
            FillRectDirect(ix0, start, ix1 - ix0, iy - start,
                           Color{static_cast<float>(run.r) / 255.0f, static_cast<float>(run.g) / 255.0f,
                                 static_cast<float>(run.b) / 255.0f, static_cast<float>(run.a) / 255.0f});
            start = iy;
            run = c;
            continue;
        }
        SDL_SetRenderDrawColor(r_, run.r, run.g, run.b, run.a);
        SDL_FRect band{fx, (static_cast<float>(start) + 0.5f) / sy, fw,
                       (static_cast<float>(iy - start) + 0.5f) / sy};
        SDL_RenderFillRectF(r_, &band);
        start = iy;
        run = c;
    }
}

// SDL's software renderer fills rectangles many times faster than it rasterises triangles, and
// most of a battle frame is shapes of one colour (skeleton pieces, auras, after-images, panels,
// outlines). Each triangle covers the pixels whose centres lie inside it, rows and columns
// half-open, so triangles sharing an edge (fans, strips) cover every pixel once, as a triangle
// rasteriser would; runs of one row that touch are merged into one rectangle, and overlapping
// ones stay apart so that blending still counts them twice.
namespace {

// How many triangles from triangle `t` on (t counts vertices) form a fan: each one starts at the
// first one's first vertex and begins where the one before ended.
size_t FanLength(const std::vector<Vertex>& v, size_t n, size_t t) {
    size_t k = t + 3;
    while (k + 2 < n && v[k].pos == v[t].pos && v[k + 1].pos == v[k - 1].pos)
        k += 3;
    return (k - t) / 3;
}

// Fills a polygon's rows, when it is convex and winds once: each row covers the pixels whose
// centres lie between its two edges there, the upper end of an edge included and the lower one
// not, just as the polygon's triangles cover them (the same edge arithmetic). false when the
// polygon is not convex, and nothing was drawn.
template <class Row>
bool ScanConvex(const std::vector<Vec2>& p, int left, int top, int right, int bottom, Row&& row) {
    const size_t m = p.size();
    int turn = 0, changes = 0, lastDir = 0, firstDir = 0;
    float minY = p[0].y, maxY = p[0].y;
    for (size_t i = 0; i < m; ++i) {
        const Vec2 a = p[i], b = p[(i + 1) % m], c = p[(i + 2) % m];
        const float cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        const int s = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (s != 0 && turn != 0 && s != turn) return false;
        if (s != 0) turn = s;
        const int dir = b.y > a.y ? 1 : b.y < a.y ? -1 : 0;
        if (dir != 0) {
            if (lastDir != 0 && dir != lastDir) ++changes;
            if (firstDir == 0) firstDir = dir;
            lastDir = dir;
        }
        minY = std::min(minY, a.y);
        maxY = std::max(maxY, a.y);
    }
    if (lastDir != 0 && firstDir != lastDir) ++changes;
    if (changes > 2) return false; // winds more than once
    if (turn == 0) return true;    // no area
    const int y0 = std::max(top, FirstPixel(minY)), y1 = std::min(bottom, FirstPixel(maxY));
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float lo = 0, hi = 0;
        bool any = false;
        for (size_t i = 0; i < m; ++i) {
            Vec2 a = p[i], b = p[(i + 1) % m];
            if (a.y == b.y) continue;
            if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(a, b);
            if (yc < a.y || yc >= b.y) continue;
            const float x = a.x + (yc - a.y) * ((b.x - a.x) / (b.y - a.y));
            lo = any ? std::min(lo, x) : x;
            hi = any ? std::max(hi, x) : x;
            any = true;
        }
        if (!any) continue;
        const int x0 = std::max(left, FirstPixel(lo)), x1 = std::min(right, FirstPixel(hi));
        if (x0 < x1) row(y, x0, x1);
    }
    return true;
}

// Each triangle's rows of pixels (device pixels, clipped to [left, right) x [top, bottom)), from
// the upper end of each edge to its lower one, so an edge two triangles share gives both the same x.
struct PixelBox {
    int left, top, right, bottom;
};
template <class Run>
void RasteriseTriangles(const std::vector<Vertex>& v, size_t from, size_t to, float sx, float sy,
                        PixelBox box, Run&& run) {
    for (size_t t = from; t + 2 < to; t += 3) {
        Vec2 p[3] = {{v[t].pos.x * sx, v[t].pos.y * sy},
                     {v[t + 1].pos.x * sx, v[t + 1].pos.y * sy},
                     {v[t + 2].pos.x * sx, v[t + 2].pos.y * sy}};
        if (p[1].y < p[0].y || (p[1].y == p[0].y && p[1].x < p[0].x)) std::swap(p[0], p[1]);
        if (p[2].y < p[1].y || (p[2].y == p[1].y && p[2].x < p[1].x)) std::swap(p[1], p[2]);
        if (p[1].y < p[0].y || (p[1].y == p[0].y && p[1].x < p[0].x)) std::swap(p[0], p[1]);
        int y0 = std::max(box.top, FirstPixel(p[0].y)), y1 = std::min(box.bottom, FirstPixel(p[2].y));
        if (y0 >= y1) continue;
        auto slope = [](Vec2 a, Vec2 b) { return b.y > a.y ? (b.x - a.x) / (b.y - a.y) : 0.0f; };
        const float k02 = slope(p[0], p[2]), k01 = slope(p[0], p[1]), k12 = slope(p[1], p[2]);
        for (int y = y0; y < y1; ++y) {
            float yc = static_cast<float>(y) + 0.5f;
            float xa = p[0].x + (yc - p[0].y) * k02;
            float xb = yc < p[1].y ? p[0].x + (yc - p[0].y) * k01 : p[1].x + (yc - p[1].y) * k12;
            if (xa > xb) std::swap(xa, xb);
            int x0 = std::max(box.left, FirstPixel(xa)), x1 = std::min(box.right, FirstPixel(xb));
            if (x0 < x1) run(y, x0, x1);
        }
    }
}

} // namespace

bool SdlRenderer::TryRows(const std::vector<Vertex>& v, size_t n) {
    if (!software_) return false;
    const Color c = v[0].color;
    for (size_t i = 1; i < n; ++i)
        if (!(v[i].color == c)) return false;
    for (size_t i = 0; i < n; ++i)
        if (!std::isfinite(v[i].pos.x) || !std::isfinite(v[i].pos.y)) return false;
    float sx = 1, sy = 1;
    SDL_RenderGetScale(r_, &sx, &sy);
    int outW = 0, outH = 0;
    if (sx <= 0 || sy <= 0 || SDL_GetRendererOutputSize(r_, &outW, &outH) != 0) return false;
    if (direct_)
        FillRowsDirect(v, n, c, sx, sy);
    else
        FillRowsThroughSdl(v, n, c, sx, sy, outW, outH);
    return true;
}

// The half-open rule already covers an edge two triangles share once, so the runs need no merging.
void SdlRenderer::FillRowsDirect(const std::vector<Vertex>& v, size_t n, Color c, float sx, float sy) {
    SDL_Rect area;
    if (!DirectArea(area)) return;
    const SpanFill fill(target_, DirectMode(blend_, c), ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    const PixelBox box{area.x - viewX_, area.y - viewY_, area.x + area.w - viewX_, area.y + area.h - viewY_};
    auto row = [&](int y, int x0, int x1) { fill.Row(y + viewY_, x0 + viewX_, x1 + viewX_); };
    // A fan that outlines a convex polygon (circles, ellipses, rounded panels: most of a frame)
    // covers the pixels of that polygon, each once: one run a row instead of one a triangle.
    for (size_t t = 0; t + 2 < n;) {
        size_t fan = FanLength(v, n, t);
        poly_.clear();
        poly_.push_back({v[t].pos.x * sx, v[t].pos.y * sy});
        poly_.push_back({v[t + 1].pos.x * sx, v[t + 1].pos.y * sy});
        for (size_t k = 0; k < fan; ++k)
            poly_.push_back({v[t + 3 * k + 2].pos.x * sx, v[t + 3 * k + 2].pos.y * sy});
        if (fan < 2 || !ScanConvex(poly_, box.left, box.top, box.right, box.bottom, row))
            RasteriseTriangles(v, t, t + 3 * fan, sx, sy, box, row);
        t += 3 * fan;
    }
}

// SDL's fills: runs that touch in a row are merged into one rectangle, overlapping ones stay apart
// so that blending still counts them twice.
void SdlRenderer::FillRowsThroughSdl(const std::vector<Vertex>& v, size_t n, Color c, float sx, float sy,
                                     int outW, int outH) {
    runs_.clear();
    RasteriseTriangles(v, 0, n, sx, sy, PixelBox{0, 0, outW, outH}, [&](int y, int x0, int x1) {
        runs_.push_back({y, x0, x1});
    });
    if (runs_.empty()) return;
    // Rows in order (a counting sort over the rows touched), then each row's few runs by x.
    int top = runs_.front().y, bottom = top;
    for (const Run& r : runs_) {
        top = std::min(top, r.y);
        bottom = std::max(bottom, r.y);
    }
    rowStart_.assign(static_cast<size_t>(bottom - top + 2), 0);
    for (const Run& r : runs_)
        ++rowStart_[static_cast<size_t>(r.y - top + 1)];
    for (size_t i = 1; i < rowStart_.size(); ++i)
        rowStart_[i] += rowStart_[i - 1];
    sorted_.resize(runs_.size());
    rowFill_.assign(rowStart_.begin(), rowStart_.end() - 1);
    for (const Run& r : runs_)
        sorted_[static_cast<size_t>(rowFill_[static_cast<size_t>(r.y - top)]++)] = r;
    for (size_t row = 0; row + 1 < rowStart_.size(); ++row) {
        auto b = sorted_.begin() + rowStart_[row], e = sorted_.begin() + rowStart_[row + 1];
        if (e - b >
            12) { // a wide fan crosses a row many times; runs with one start in any order cover the same
            std::sort(b, e, [](const Run& l, const Run& r) {
                return l.x0 < r.x0 || (l.x0 == r.x0 && l.x1 < r.x1);
            });
            continue;
        }
        for (auto i = b; i != e; ++i) // insertion sort: a row holds a few runs
            for (auto j = i; j != b && (j - 1)->x0 > j->x0; --j)
                std::iter_swap(j, j - 1);
    }
    runs_.swap(sorted_);
    rects_.clear();
    for (size_t i = 0; i < runs_.size();) {
        Run r = runs_[i++];
        while (i < runs_.size() && runs_[i].y == r.y && runs_[i].x0 == r.x1)
            r.x1 = runs_[i++].x1;
        // Half a pixel inside, since the software renderer truncates position and size apart.
        rects_.push_back({(static_cast<float>(r.x0) + 0.5f) / sx, (static_cast<float>(r.y) + 0.5f) / sy,
                          (static_cast<float>(r.x1 - r.x0) + 0.5f) / sx, 1.5f / sy});
    }
    if (rects_.empty()) return;
    bool opaque = blend_ == Blend::Alpha && c.a >= 1;
    if (opaque) SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a));
    SDL_RenderFillRectsF(r_, rects_.data(), static_cast<int>(rects_.size()));
    if (opaque) SDL_SetRenderDrawBlendMode(r_, ToSdl(blend_));
}

int SdlRenderer::PixelSize(float size) const {
    return std::clamp(static_cast<int>(std::lround(size * scale_)), 4, 400);
}

TTF_Font* SdlRenderer::Font(int px, bool bold) {
    if (!ttfReady_) return nullptr;
    auto key = std::make_pair(px, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    std::string why;
    const auto& files = FindFontFiles(&why);
    TTF_Font* f = files ? SKY_TTF(TTF_OpenFont)((bold ? files->bold : files->regular).c_str(), px) : nullptr;
    if (!f && bold && files) f = SKY_TTF(TTF_OpenFont)(files->regular.c_str(), px);
    if (!f) {
        if (!fontWarned_)
            Log::Error("cannot open the game's font: " + (files ? std::string(TTF_GetError()) : why));
        fontWarned_ = true;
        return nullptr;
    }
    fonts_[key] = f;
    return f;
}

void SdlRenderer::Evict() {
    while (!lru_.empty() && (lines_.size() > kMaxLines || lineBytes_ > kMaxLineBytes)) {
        auto it = lines_.find(lru_.back());
        if (it != lines_.end()) {
            lineBytes_ -= it->second.first.bytes;
            SDL_DestroyTexture(it->second.first.tex);
            lines_.erase(it);
        }
        lru_.pop_back();
    }
}

const SdlRenderer::Line* SdlRenderer::RenderLine(const std::string& text, int px, bool bold) {
    if (text.empty()) return nullptr;
    LineKey key{text, px, bold};
    if (auto it = lines_.find(key); it != lines_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second.second);
        return &it->second.first;
    }
    TTF_Font* f = Font(px, bold);
    if (!f) return nullptr;
    SDL_Surface* s = SKY_TTF(TTF_RenderUTF8_Blended)(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    Line line;
    line.tex = SDL_CreateTextureFromSurface(r_, s);
    line.w = s->w;
    line.h = s->h;
    line.bytes = static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
    SDL_FreeSurface(s);
    if (!line.tex) return nullptr;
    lru_.push_front(key);
    auto [it, ok] = lines_.emplace(std::move(key), std::make_pair(line, lru_.begin()));
    lineBytes_ += line.bytes;
    Evict();
    // Eviction never removes the newest entry (it is at the front).
    return &it->second.first;
}

Vec2 SdlRenderer::MeasureText(const std::string& utf8, float size, bool bold) {
    auto lines = SplitLines(utf8);
    int px = PixelSize(size);
    TTF_Font* f = Font(px, bold);
    if (!f) // no font: a rough estimate keeps layouts sane
        return {size * 0.55f * static_cast<float>(utf8.size()),
                size * 1.2f * static_cast<float>(lines.size())};
    float w = 0;
    for (auto& l : lines) {
        int lw = 0, lh = 0;
        if (!l.empty() && SKY_TTF(TTF_SizeUTF8)(f, l.c_str(), &lw, &lh) == 0)
            w = std::max(w, static_cast<float>(lw));
    }
    float skip = static_cast<float>(SKY_TTF(TTF_FontLineSkip)(f));
    float lastH = static_cast<float>(SKY_TTF(TTF_FontHeight)(f));
    return {w / scale_, (skip * static_cast<float>(lines.size() - 1) + lastH) / scale_};
}

void SdlRenderer::DrawText(const std::string& utf8, Vec2 pos, float size, Color color, HAlign h, VAlign v,
                           bool bold) {
    DrawTextRotated(utf8, pos, size, color, 0, h, v, bold);
}

void SdlRenderer::DrawTextRotated(const std::string& utf8, Vec2 pos, float size, Color color, float angleDeg,
                                  HAlign h, VAlign v, bool bold) {
    if (utf8.empty() || color.a <= 0 || size <= 0.5f) return;
    int px = PixelSize(size);
    TTF_Font* f = Font(px, bold);
    if (!f) return;
    auto lines = SplitLines(utf8);
    float skip = static_cast<float>(SKY_TTF(TTF_FontLineSkip)(f)) / scale_;
    float blockH =
        skip * static_cast<float>(lines.size() - 1) + static_cast<float>(SKY_TTF(TTF_FontHeight)(f)) / scale_;
    float oy = v == VAlign::Top ? 0 : v == VAlign::Middle ? -blockH * 0.5f : -blockH;
    float rad = angleDeg * kDeg2Rad, cs = std::cos(rad), sn = std::sin(rad);
    // Counter-clockwise on screen with y down.
    auto place = [&](float x, float y) { return Vec2{pos.x + x * cs + y * sn, pos.y - x * sn + y * cs}; };
    SDL_Color c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line* ln = RenderLine(lines[i], px, bold);
        if (!ln) continue;
        // Each line is aligned on its own about pos.x, so the block needs no width.
        float lw = static_cast<float>(ln->w) / scale_, lh = static_cast<float>(ln->h) / scale_;
        float lx = h == HAlign::Left ? 0 : h == HAlign::Center ? -lw * 0.5f : -lw;
        float ly = oy + skip * static_cast<float>(i);
        Vec2 p0 = place(lx, ly), p1 = place(lx + lw, ly), p2 = place(lx + lw, ly + lh),
             p3 = place(lx, ly + lh);
        SDL_Vertex q[6] = {{{p0.x, p0.y}, c, {0, 0}}, {{p1.x, p1.y}, c, {1, 0}}, {{p2.x, p2.y}, c, {1, 1}},
                           {{p0.x, p0.y}, c, {0, 0}}, {{p2.x, p2.y}, c, {1, 1}}, {{p3.x, p3.y}, c, {0, 1}}};
        SDL_SetTextureBlendMode(ln->tex, ToSdl(blend_));
        SDL_RenderGeometry(r_, ln->tex, q, 6, nullptr, 0);
    }
}

std::shared_ptr<Texture> SdlRenderer::LoadTexture(const std::string& file) {
    return textures_.Load(file);
}

void SdlRenderer::SetClip(Rect r) {
    if (r.w <= 0 || r.h <= 0) {
        clipOn_ = false;
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    SDL_Rect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)),
               static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
    clipOn_ = true;
    clip_ = c;
    SDL_RenderSetClipRect(r_, &c);
}

} // namespace sky
