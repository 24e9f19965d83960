// An SDL window (a desktop window, or a page's canvas) as render target and input source: SDL's
// renderer scaled to a logical screen of the window's shape (Renderer::CanvasFor), its events fed to
// SdlInput, focus tracked. The window and browser backends build on it; they own the SDL window and renderer
// they pass in, which it destroys (then shuts SDL down) when it goes.
#pragma once
#include <SDL.h>

#include <memory>

#include "backends/render/SdlRenderer.h"
#include "backends/sdl/SdlInput.h"
#include "platform/Backend.h"

namespace sky {

class SdlWindow : public RenderTarget, public InputSource {
public:
    SdlWindow(SDL_Window* w, SDL_Renderer* r);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    void PollEvents(Engine& engine) override;
    bool focused() const override { return focused_; }

    bool WantsRender(int64_t) override { return true; }
    Renderer* BeginFrame() override;
    void EndFrame() override { SDL_RenderPresent(sdl_); }
    std::shared_ptr<Texture> LoadTexture(const std::string& file) override { return textures_.Load(file); }
    Vec2 size() const override;
    void RequestScreenshot(int64_t frame, std::string pngPath) override;

protected:
    // Before the frame's events are read (the browser follows the canvas's size here).
    virtual void BeforeEvents() {}
    // Takes an event before SdlInput does (a fullscreen key); true when consumed.
    virtual bool HandleOwn(const SDL_Event&) { return false; }
    // Screen points per unit of the window's size (the page's CSS pixels per canvas pixel).
    virtual float PointsPerWindowUnit() const { return 1; }
    void FitCanvas();
    static constexpr float kSmallScreenPoints = 500; // a phone's short side, held sideways

    SDL_Window* window_;
    SDL_Renderer* sdl_;
    SdlInput input_;

private:
    TextureCache textures_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool focused_ = true;
};

} // namespace sky
