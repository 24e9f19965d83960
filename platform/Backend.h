// What a backend supplies to the engine: OS events, a renderer, audio voices, haptics and the
// wall clock. Two implementations: platform/sdl (a window) and platform/headless (tests and
// automation: no window, software render to PNG on request, audio that records what played).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace sky {

class Engine;
class Renderer;
struct Texture;
struct AudioClip;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::shared_ptr<AudioClip> LoadClip(const std::string& file, const std::string& name) = 0;
    // Starts a voice; returns its id (>= 0) or -1 when it cannot play.
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    // True while the voice holds its sound: playing, or paused and not yet stopped.
    virtual bool IsPlaying(int voice) const = 0;
    // What played, in order (headless keeps it; the SDL backend may keep it too).
    struct Played {
        int64_t frame;
        std::string clip;
        float volume;
        bool loop;
    };
    virtual const std::vector<Played>& history() const = 0;
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual void Vibrate(float seconds) = 0;
    virtual void Pulse() = 0; // a light impact
    virtual void Cancel() = 0;
    // Calls made, in order (headless keeps them for tests; kind = "vibrate", "pulse", "cancel").
    struct Call {
        int64_t frame;
        std::string kind;
        float seconds;
    };
    virtual const std::vector<Call>& history() const {
        static const std::vector<Call> none;
        return none;
    }
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual bool headless() const = 0;
    // Pumps OS events into Input and the UI pointer dispatch; may call engine.RequestQuit().
    virtual void PollEvents(Engine& engine) = 0;
    // Whether this frame is drawn (window: always; headless: only when a screenshot is due).
    virtual bool WantsRender(int64_t frame) = 0;
    virtual Renderer* BeginFrame() = 0; // nullptr = nothing to draw on
    virtual void EndFrame() = 0;        // present, or write the pending screenshot
    // Images by file path (PNG). Headless loads them too, for screenshots.
    virtual std::shared_ptr<Texture> LoadTexture(const std::string& file) = 0;
    virtual AudioBackend& audio() = 0;
    virtual HapticsBackend& haptics() = 0;
    virtual Vec2 screenSize() const = 0; // window pixels
    virtual double RealSeconds() const = 0;
    virtual bool focused() const = 0;
    // Window backends only; headless keeps nothing.
    virtual bool fullscreen() const { return false; }
    virtual void SetFullscreen(bool on) { (void)on; }
    // Headless: render frame `frame` to a PNG file. The SDL backend may support it too.
    virtual void RequestScreenshot(int64_t frame, std::string pngPath) = 0;
};

struct WindowRequest {
    int width = 1280, height = 720; // clamped to the usable screen area
    bool fullscreen = false;
    std::string iconPath;     // PNG; none when empty or missing
    std::string controllerDb; // extra pad mappings (SDL's gamecontrollerdb.txt format), if present
};
// Opens the window. nullptr, with the reason in `error`, when no window can be opened (no display).
std::unique_ptr<Backend> CreateSdlBackend(const WindowRequest& request, std::string& error);
std::unique_ptr<Backend> CreateHeadlessBackend();
// Draws the active scenes (world under the camera, then canvases) onto r; the engine calls it.
void RenderScene(Engine& engine, Renderer& r);

} // namespace sky
