// The headless backend: no window and no OS events (scripts feed Input). It draws only the frames
// that have a screenshot requested, with the window's renderer code on a 1280x720 software
// surface, and writes them as PNG. Audio records what played; haptics record their calls.
#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <cstring>
#include <map>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/headless/Headless.h"
#include "platform/headless/RecordingAudio.h"
#include "platform/sdl/SdlRenderer.h"

namespace sky {

namespace {

// Takes four bytes in the order red, green, blue, alpha and scales 0..255 to 0..1, so 51 becomes
// 0.2.
Color FromBytes(const uint8_t* p) {
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

// Owns the surface and the SDL renderer that draws into it. textures_ may point at the object's
// own own_, and the destructor frees raw handles, so a copy would dangle and free twice; hence the
// deleted copy operations. own_ and textures_ are declared before renderer_ because the renderer
// is built from them.
class SoftwareTarget : public OffscreenTarget {
public:
    // `shared`: the backend's texture cache, so images it loaded are the ones drawn; nullptr = own.
    SoftwareTarget(SDL_Surface* s, SDL_Renderer* r, TextureCache* shared)
        : surface_(s), sdl_(r), textures_(shared ? shared : &own_),
          renderer_(std::make_unique<SdlRenderer>(r, *textures_)) {}
    ~SoftwareTarget() override {
        renderer_.reset(); // drops GPU copies of shared textures before their renderer goes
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
    // Reads straight from the surface's memory. Rows are stepped by pitch, which may exceed w * 4:
    // with a pitch of 16, pixel (2, 1) starts at byte 16 + 8 = 24. Points outside give the clear
    // colour.
    Color PixelAt(int x, int y) const override {
        if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::clear();
        auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return FromBytes(p);
    }
    bool SavePng(const std::string& path) override {
        if (IMG_SavePNG(surface_, path.c_str()) != 0) {
            Log::Error("cannot write screenshot " + path + ": " + IMG_GetError());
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

// Returns nullptr after logging when either SDL object cannot be made, freeing the surface if only
// the renderer failed. On success both belong to the SoftwareTarget. RGBA32 means the bytes lie in
// memory as R, G, B, A on every platform, which FromBytes relies on.
std::unique_ptr<OffscreenTarget> MakeTarget(int width, int height, TextureCache* shared) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error(std::string("cannot make an image to draw on: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        Log::Error(std::string("cannot make the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return std::make_unique<SoftwareTarget>(s, r, shared);
}

} // namespace

std::unique_ptr<OffscreenTarget> OffscreenTarget::Create(int width, int height) {
    return MakeTarget(width, height, nullptr);
}

// Rows are tightly packed here, unlike in a surface: in an image 10 wide, pixel (3, 2) is number
// 23 and starts at byte 92. The casts make the product size_t, so a large image does not overflow
// int.
Color PixelImage::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    return FromBytes(
        &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]);
}

Result<PixelImage> LoadPng(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return Result<PixelImage>::Fail("cannot read image " + path + ": " + IMG_GetError());
    // Whatever pixel format the file had, palette or no alpha included, becomes four bytes per
    // pixel, the layout At expects.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return Result<PixelImage>::Fail("cannot convert image " + path + ": " + SDL_GetError());
    PixelImage img;
    img.width = s->w;
    img.height = s->h;
    img.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4);
    // Copied row by row because the surface may pad its rows, while rgba has no gaps.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&img.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w) * 4],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
    SDL_FreeSurface(s);
    return img;
}

bool SavePng(const PixelImage& image, const std::string& path) {
    // The buffer must hold exactly width * height * 4 bytes, because SDL is given only a pointer
    // and would read past the end of a shorter one.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        Log::Error("cannot write " + path + ": the image has no pixels");
        return false;
    }
    // The surface borrows the image's pixels instead of copying them, so freeing it leaves them
    // alone. The const_cast is there because SDL takes a non-const pointer; saving only reads.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        Log::Error("cannot write " + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) Log::Error("cannot write " + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

namespace {

// Stamps each call with the current frame number, so a script or test can check when it came as
// well as what it was.
class RecordingHaptics : public HapticsBackend {
public:
    void Vibrate(float seconds) override { calls_.push_back({Time().frameCount, "vibrate", seconds}); }
    void Pulse() override { calls_.push_back({Time().frameCount, "pulse", 0}); }
    void Cancel() override { calls_.push_back({Time().frameCount, "cancel", 0}); }
    const std::vector<Call>& history() const override { return calls_; }

private:
    std::vector<Call> calls_;
};

class HeadlessBackend : public Backend {
public:
    bool headless() const override { return true; }
    void PollEvents(Engine&) override {}
    // Uses up the request: the path moves to pending_ for EndFrame to write, and asking again for
    // the same frame gives false. Only an exact frame number matches, so a request made for a
    // frame already past stays in the map.
    bool WantsRender(int64_t frame) override {
        auto it = shots_.find(frame);
        if (it == shots_.end()) return false;
        pending_ = it->second;
        shots_.erase(it);
        return true;
    }
    // The target is made at the first screenshot, so a run without any never pays for a surface.
    // If that fails the result is nullptr, and the next requested frame tries again.
    Renderer* BeginFrame() override {
        if (!target_)
            target_ = MakeTarget(static_cast<int>(Renderer::kWidth), static_cast<int>(Renderer::kHeight),
                                 &textures_);
        return target_ ? &target_->BeginFrame() : nullptr;
    }
    void EndFrame() override {
        if (target_ && !pending_.empty() && target_->SavePng(pending_))
            Log::Info("screenshot written: " + pending_);
        // Cleared even when saving failed, so a failed screenshot is not retried and its path
        // cannot leak into a later frame.
        pending_.clear();
    }
    // Textures load without a renderer; the software target draws them when a screenshot is due.
    std::shared_ptr<Texture> LoadTexture(const std::string& file) override { return textures_.Load(file); }
    AudioBackend& audio() override { return audio_; }
    HapticsBackend& haptics() override { return haptics_; }
    Vec2 screenSize() const override { return {Renderer::kWidth, Renderer::kHeight}; }
    // Counts from the making of this backend, on a steady clock that changes to the system time do
    // not disturb.
    double RealSeconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool focused() const override { return true; }
    void RequestScreenshot(int64_t frame, std::string pngPath) override {
        // A second request for the same frame replaces the first one's path.
        shots_[frame] = std::move(pngPath);
    }

private:
    // Must stay declared before target_: members are destroyed in reverse order, and the target's
    // renderer still uses this cache when it drops its copies of the textures.
    TextureCache textures_;
    std::unique_ptr<OffscreenTarget> target_;
    RecordingAudio audio_;
    RecordingHaptics haptics_;
    std::map<int64_t, std::string> shots_;
    std::string pending_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace sky
