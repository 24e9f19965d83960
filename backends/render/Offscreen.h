// Software drawing for the headless backend, tests, benchmarks and screenshots: an in-memory image
// drawn with the same renderer as the window, and a PNG reader and writer.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Json.h"
#include "platform/Renderer.h"

namespace sky {

class TextureCache;

class OffscreenTarget {
public:
    // nullptr (with the reason logged) when the software renderer cannot be made. `shared`: a
    // texture cache to draw from (the backend's, so images it loaded are the ones drawn); nullptr =
    // the target's own.
    // `directFills` = false draws every fill through SDL's own software paths (the pictures are
    // the same to the pixel; the renderer's direct fills are only faster).
    static std::unique_ptr<OffscreenTarget> Create(int width = 1280, int height = 720,
                                                   TextureCache* shared = nullptr, bool directFills = true);
    virtual ~OffscreenTarget() = default;
    // Resets blend and clip and clears to black; the renderer stays valid while the target lives.
    virtual Renderer& BeginFrame() = 0;
    virtual Color PixelAt(int x, int y) const = 0; // clear when outside
    virtual bool SavePng(const std::string& path) = 0;
    virtual std::shared_ptr<Texture> LoadTexture(const std::string& file) = 0;
};

struct PixelImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;    // row-major, 4 bytes a pixel
    Color At(int x, int y) const; // clear when outside
};
Result<PixelImage> LoadPng(const std::string& path);
// Writes a compressed PNG; false (with the reason logged) when it cannot.
bool SavePng(const PixelImage& image, const std::string& path);

} // namespace sky
