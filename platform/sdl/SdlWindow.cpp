/*
 * Owns the SDL window and its renderer, and drives input and drawing for the engine. PollEvents
 * empties SDL's queue, keeps the focus state and passes other events to HandleOwn first, then to
 * input_. BeginFrame clears the window and lends out the renderer, which stays owned here.
 */
#include "platform/sdl/SdlWindow.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {

SdlWindow::SdlWindow(SDL_Window* w, SDL_Renderer* r)
    : window_(w), sdl_(r), renderer_(std::make_unique<SdlRenderer>(r, textures_)) {
    // Focus events report changes only, so the starting state is read from the window.
    focused_ = (SDL_GetWindowFlags(w) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

SdlWindow::~SdlWindow() {
    renderer_.reset(); // drops GPU copies and fonts before the SDL renderer goes
    // Pads must be closed before SDL_Quit. The destructor of input_ runs after this body and then
    // finds none left.
    input_.CloseControllers();
    SDL_DestroyRenderer(sdl_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
}

void SdlWindow::PollEvents(Engine& engine) {
    BeforeEvents();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            engine.RequestQuit();
        } else if (e.type == SDL_WINDOWEVENT) {
            // A minimised window counts as out of focus (a fight pauses) until it has focus again.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused_ = true;
            // A window can be restored without getting focus, so the flag is asked again.
            if (e.window.event == SDL_WINDOWEVENT_RESTORED)
                focused_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                focused_ = false;
                // The release of a held button or finger may go unseen while the window is out of
                // focus, which would leave the pointer stuck down.
                input_.ReleasePointers();
            }
        } else if (!HandleOwn(e)) {
            input_.Handle(e);
        }
    }
    // Runs once per poll, after the queue is empty, so the published state covers all events of
    // this frame.
    input_.Publish();
}

Renderer* SdlWindow::BeginFrame() {
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_); // the whole window, letterbox bars included
    renderer_->BeginFrame();
    return renderer_.get();
}

Vec2 SdlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void SdlWindow::RequestScreenshot(int64_t, std::string pngPath) {
    Log::Warning("screenshots are taken by headless runs; ignoring " + pngPath);
}

} // namespace sky
