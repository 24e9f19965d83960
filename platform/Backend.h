// What a backend supplies to the engine, one interface per service that differs between the
// places the game runs: where frames are drawn, OS input, audio voices, haptics, HTTP, the device's
// outward actions (opening an address), the clock and how adverts are presented. Three
// implementations: backends/sdl (a desktop window), backends/headless (tests and automation: no
// window, software render to PNG on request, audio that records what played) and backends/web (a
// browser canvas). Only platform/ and app/ see this header; game code uses the service facades
// (Audio, Haptics, Http, Device, Display, Ads).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Http.h"
#include "platform/Math.h"

namespace sky {

class Engine;
class Renderer;
struct Texture;
struct AudioClip;
struct EngineConfig;

// Where frames are drawn.
class RenderTarget {
public:
    virtual ~RenderTarget() = default;
    // Whether this frame is drawn (window: always; headless: only when a screenshot is due).
    virtual bool WantsRender(int64_t frame) = 0;
    virtual Renderer* BeginFrame() = 0; // nullptr = nothing to draw on
    virtual void EndFrame() = 0;        // present, or write the pending screenshot
    // Images by file path (PNG). Headless loads them too, for screenshots.
    virtual std::shared_ptr<Texture> LoadTexture(const std::string& file) = 0;
    virtual Vec2 size() const = 0; // the surface in pixels (a window's, a canvas's)
    // Desktop windows only; elsewhere fullscreen is only remembered by the Display facade.
    virtual bool fullscreen() const { return false; }
    virtual void SetFullscreen(bool on) { (void)on; }
    // Render frame `frame` to a PNG file. Only the headless target writes them; others log why not.
    virtual void RequestScreenshot(int64_t frame, std::string pngPath) = 0;
};

// OS events.
class InputSource {
public:
    virtual ~InputSource() = default;
    // Pumps OS events into Input and the UI pointer dispatch; may call engine.RequestQuit().
    virtual void PollEvents(Engine& engine) = 0;
    virtual bool focused() const = 0; // the player is looking at the game
};

// Appends to a record of what a backend did, keeping it bounded: past kRecentCap entries the
// oldest half is dropped, so hours of play hold at most kRecentCap entries and appending stays
// cheap on average.
inline constexpr size_t kRecentCap = 4096;
template <class T> void KeepRecent(std::vector<T>& log, T entry) {
    if (log.size() >= kRecentCap)
        log.erase(log.begin(), log.begin() + static_cast<std::ptrdiff_t>(kRecentCap / 2));
    log.push_back(std::move(entry));
}

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual std::shared_ptr<AudioClip> LoadClip(const std::string& file, const std::string& name) = 0;
    // Starts a voice heard at `pan` (-1 left .. 1 right); returns its id (>= 0) or -1 when it
    // cannot play.
    virtual int Play(const std::shared_ptr<AudioClip>& clip, float volume, float pitch, bool loop,
                     float pan) = 0;
    virtual void Stop(int voice) = 0;
    virtual void Pause(int voice) = 0;
    virtual void Resume(int voice) = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetPan(int voice, float pan) = 0;
    // Two channels (sounds placed by pan) or one (every sound centred, half the memory per sound).
    virtual void SetStereo(bool on) { (void)on; }
    // True while the voice holds its sound: playing, or paused and not yet stopped.
    virtual bool IsPlaying(int voice) const = 0;
    // What played, in order: the most recent entries only (see KeepRecent), so a long session
    // does not grow. A clip's name is kept once for the whole run, so recording a play does not
    // allocate.
    struct Played {
        int64_t frame;
        std::string_view clip;
        float volume;
        bool loop;
        float pan;
    };
    virtual const std::vector<Played>& history() const = 0;

protected:
    // Appends a play to `history` (KeepRecent).
    static void Record(std::vector<Played>& history, const std::string& clip, float volume, bool loop,
                       float pan);
};

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    // Rumbles for `seconds` at `amplitude`, 1 (faint) to 255 (full strength).
    virtual void Vibrate(float seconds, int amplitude = kFullAmplitude) = 0;
    static constexpr int kFullAmplitude = 255;
    virtual void Pulse() = 0; // a light impact
    virtual void Cancel() = 0;
    // Buzzes on and off: `onOffMs` starts with an on time (at most three entries). Devices that
    // cannot follow a pattern buzz once for the on times together.
    virtual void Pattern(const std::vector<int>& onOffMs, int amplitude) {
        int on = 0;
        for (size_t i = 0; i < onOffMs.size(); i += 2)
            on += onOffMs[i];
        Vibrate(static_cast<float>(on) / 1000.0f, amplitude);
    }
    // Calls made, in order, the most recent only (kind = "vibrate", "pulse", "cancel").
    struct Call {
        int64_t frame;
        std::string kind;
        float seconds;
        int amplitude = 0; // of a "vibrate"
    };
    virtual const std::vector<Call>& history() const {
        static const std::vector<Call> none;
        return none;
    }
};

// The device's voice. Say never waits for speech: it hands the line over and returns.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    // `interrupt`: drop what is being said and every waiting line first; otherwise queue the line.
    virtual void Say(const std::string& text, bool interrupt) = 0;
    virtual void Cancel() = 0;
    // Why nothing can be spoken; nullopt when speech works or is not known yet.
    virtual std::optional<std::string> Unavailable() const = 0;
    // Lines handed over, in order, the most recent only (the headless backend's record).
    struct Line {
        int64_t frame;
        std::string text;
        bool interrupt;
    };
    virtual const std::vector<Line>& history() const {
        static const std::vector<Line> none;
        return none;
    }
};
// A backend without a voice.
class NoSpeech : public SpeechOutput {
public:
    explicit NoSpeech(std::string why) : why_(std::move(why)) {}
    void Say(const std::string&, bool) override {}
    void Cancel() override {}
    std::optional<std::string> Unavailable() const override { return why_; }

private:
    std::string why_;
};
// speech-dispatcher's client library opened at run time, speaking from a thread of its own; when
// the library or the service is missing, Unavailable() says so and nothing is spoken.
std::unique_ptr<SpeechOutput> OpenSpeechDispatcher();

// Carries one HTTP GET. `deliver` is called exactly once, from any thread; Http queues the answer
// for the frame thread.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual void Start(const std::string& url, double timeoutSeconds, size_t maxBytes,
                       std::function<void(HttpResponse)> deliver) = 0;
    // Frame-thread housekeeping before answers are handed out (joining finished workers).
    virtual void Reap() {}
};
// The build's transport (libcurl on desktops, the browser's fetch on the web): what the backends
// hand out, and what Http uses when the engine runs without a backend.
HttpTransport& DefaultHttpTransport();

// What the device does outside the game.
class DeviceActions {
public:
    virtual ~DeviceActions() = default;
    // `url` is an http:// or https:// address already checked by Device::OpenURL.
    virtual void OpenURL(const std::string& url) = 0;
};

class ClockSource {
public:
    virtual ~ClockSource() = default;
    virtual double RealSeconds() const = 0; // monotonic wall time since the backend started
    // The device clock advances with unscaled game time (repeatable runs) rather than the wall.
    virtual bool followsGameTime() const = 0;
};

class AdvertPresentation {
public:
    virtual ~AdvertPresentation() = default;
    // True when a player sees the sponsor card and decides (waits or skips); false when nobody
    // watches and the card plays itself out as the script says.
    virtual bool attended() const = 0;
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual RenderTarget& render() = 0;
    virtual InputSource& input() = 0;
    virtual AudioBackend& audio() = 0;
    virtual HapticsBackend& haptics() = 0;
    virtual HttpTransport& http() { return DefaultHttpTransport(); }
    virtual SpeechOutput& speech();
    virtual DeviceActions& device() = 0;
    virtual ClockSource& clock() = 0;
    virtual AdvertPresentation& adverts() = 0;
    // Calls `frame` until `done` says so. A desktop sleeps the seconds `frame` returns between
    // calls; the browser calls it on each animation frame and never returns (the page lives on).
    virtual void RunFrames(std::function<double()> frame, std::function<bool()> done);

    void RequestScreenshot(int64_t frame, std::string pngPath) {
        render().RequestScreenshot(frame, std::move(pngPath));
    }
};

// A monotonic clock from the backend's start; `gameTime` says whether the device clock follows
// game time.
class SteadyClock : public ClockSource {
public:
    explicit SteadyClock(bool gameTime);
    double RealSeconds() const override;
    bool followsGameTime() const override { return gameTime_; }

private:
    bool gameTime_;
    int64_t startNs_;
};

// Fixed answers for adverts' presentation.
class FixedAdvertPresentation : public AdvertPresentation {
public:
    explicit FixedAdvertPresentation(bool attended) : attended_(attended) {}
    bool attended() const override { return attended_; }

private:
    bool attended_;
};

struct WindowRequest {
    // The size remembered from the last run, cut to the usable screen area; 0 x 0: none, so the
    // game's size is fitted to the screen (platform/WindowFit.h).
    int width = 0, height = 0;
    bool fullscreen = false;
    std::string iconPath;     // PNG; none when empty or missing
    std::string controllerDb; // extra pad mappings (SDL's gamecontrollerdb.txt format), if present
};
// Opens the window. nullptr, with the reason in `error`, when no window can be opened (no display).
std::unique_ptr<Backend> CreateSdlBackend(const WindowRequest& request, std::string& error);
// A message box of the desktop, shown before there is a window (and waited on until closed).
void ShowStartupMessage(const std::string& title, const std::string& text);
std::unique_ptr<Backend> CreateHeadlessBackend();
// Why no text can be drawn (the SDL_ttf library cannot be opened, or fontconfig finds no font);
// nullopt when text works. A window, or a screenshot, without text is no use to anyone.
std::optional<std::string> TextUnavailable();
// A message box for a player who started the game from a menu and sees no terminal (desktop
// builds; it shows nothing when there is no display).
void ShowFatalMessage(const std::string& title, const std::string& text);
std::unique_ptr<Backend> CreateWebBackend();
// The backend a configuration asks for (EngineConfig::backend); nullptr for none or on failure,
// with the reason in `error` when one is given.
std::unique_ptr<Backend> CreateBackend(const EngineConfig& cfg, std::string* error = nullptr);
// Draws the active scenes (world under the camera, then canvases) onto r; the engine calls it.
void RenderScene(Engine& engine, Renderer& r);

} // namespace sky
