// The software-render module shared by the headless backend and the tools: an in-memory RGBA
// image drawn with the window's renderer code (SDL's software renderer), written as PNG.
#include "backends/render/Offscreen.h"

#include <SDL.h>

#include <cstring>

#include "backends/render/Png.h"
#include "backends/render/SdlRenderer.h"
#include "platform/Log.h"

namespace sky {

namespace {

// Needs four readable bytes in R, G, B, A order; a byte of 51 becomes 0.2.
Color FromBytes(const uint8_t* p) {
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Owns the surface and the SDL renderer it is given, but not a shared cache, which has to outlive
// it. Member order matters: `renderer_` is built from `*textures_`, so `textures_` must be
// declared, and thus initialised, first.
class SoftwareTarget : public OffscreenTarget {
public:
    // `shared`: the backend's texture cache, so images it loaded are the ones drawn; nullptr = own.
    SoftwareTarget(SDL_Surface* s, SDL_Renderer* r, TextureCache* shared, bool directFills)
        : surface_(s), sdl_(r), textures_(shared ? shared : &own_),
          renderer_(std::make_unique<SdlRenderer>(r, *textures_)) {
        // The renderer asks this function for the surface at each BeginFrame; false means no
        // letterboxing, so the view is the whole image. Without the call it has no surface to
        // write to and fills through SDL.
        if (directFills) renderer_->DrawInto([s] { return s; }, false);
    }
    ~SoftwareTarget() override {
        renderer_.reset(); // drops GPU copies of shared textures before their renderer goes
        // The SDL renderer draws into `surface_`, so it goes before the surface does.
        SDL_DestroyRenderer(sdl_);
        SDL_FreeSurface(surface_);
    }
    SoftwareTarget(const SoftwareTarget&) = delete;
    SoftwareTarget& operator=(const SoftwareTarget&) = delete;
    Renderer& BeginFrame() override {
        renderer_->BeginFrame();
        renderer_->Clear(Color::black());
        return *renderer_;
    }
    Color PixelAt(int x, int y) const override {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
        // Steps by pitch because rows may be padded. With a pitch of 5120, pixel (2, 1) starts at
        // byte 5120 + 8 = 5128.
        auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return FromBytes(p);
    }
    bool SavePng(const std::string& path) override {
        std::string error;
        if (!WritePngFile(path, surface_->pixels, surface_->w, surface_->h, surface_->pitch, error)) {
            Log::Error("cannot write screenshot " + path + ": " + error);
            return false;
        }
        return true;
    }
    std::shared_ptr<Texture> LoadTexture(const std::string& file) override { return textures_->Load(file); }

private:
    SDL_Surface* surface_;
    SDL_Renderer* sdl_;
    TextureCache own_;
    TextureCache* textures_;
    std::unique_ptr<SdlRenderer> renderer_;
};

} // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height, TextureCache* shared,
                                                         bool directFills) {
    // RGBA32 means R, G, B, A in memory order on any byte order, which FromBytes and WritePngFile
    // both rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("cannot make an image to draw on: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("cannot make the software renderer: ") + SDL_GetError());
        // No SoftwareTarget exists yet to own the surface, so it is freed here.
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<SoftwareTarget>(s, r, shared, directFills);
}

Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    // Multiplied as size_t so that a large image cannot overflow int. In an image 100 wide, pixel
    // (3, 2) starts at (2 * 100 + 3) * 4 = 812.
    return FromBytes(
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]);
}

Result<PixelImage> LoadPng(const std::string& path) {
    std::string error;
    SDL_Surface* s = ReadPngSurface(path, error);
    if (!s) return Result<PixelImage>::Fail("cannot read image " + path + ": " + error);
    PixelImage img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    // Copied row by row: the surface may pad its rows, while `rgba` is packed at exactly width * 4
    // bytes a row.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return img;
}

bool SavePng(const PixelImage& image, const std::string& path) {
    // The exact size check keeps the writer from reading past the buffer: a 2x3 image must hold 24
    // bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("cannot write " + path + ": the image has no pixels");
        return false;
    }
    std::string error;
    bool ok = WritePngFile(path, image.rgba.data(), image.width, image.height, image.width * 4, error);
    if (!ok) Log::Error("cannot write " + path + ": " + error);
    return ok;
}

} // namespace sky
