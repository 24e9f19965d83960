// The headless backend: no window and no OS events (scripts feed Input). It draws only the frames
// that have a screenshot requested, on a 1280x720 software target, and writes them as PNG. Audio
// records what played; haptics record their calls, speech the lines it was given; opened addresses are
// reported as events; the device clock follows game time; adverts play themselves out.
#include <nlohmann/json.hpp>

#include <map>

#include "backends/render/Offscreen.h"
#include "backends/render/SdlRenderer.h"
#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Events.h"
#include "platform/Log.h"
#include "platform/RecordingAudio.h"

namespace sky {

namespace {

class RecordingHaptics : public HapticsBackend {
public:
    void Vibrate(float seconds, int amplitude) override { Record("vibrate", seconds, amplitude); }
    void Pulse() override { Record("pulse", 0); }
    void Cancel() override { Record("cancel", 0); }
    const std::vector<Call>& history() const override { return calls_; }

private:
    void Record(const char* kind, float s, int amplitude = 0) {
        if (calls_.capacity() == 0) calls_.reserve(256); // a fight's worth without growing
        KeepRecent(calls_, Call{Time().frameCount, kind, s, amplitude});
    }
    std::vector<Call> calls_;
};

// A voice that speaks nothing and remembers what it was given (the speak events carry the lines).
class RecordingSpeech : public SpeechOutput {
public:
    void Say(const std::string& text, bool interrupt) override {
        KeepRecent(lines_, Line{Time().frameCount, text, interrupt});
    }
    void Cancel() override {}
    std::optional<std::string> Unavailable() const override { return std::nullopt; }
    const std::vector<Line>& history() const override { return lines_; }

private:
    std::vector<Line> lines_;
};

class ScreenshotTarget : public RenderTarget {
public:
    bool WantsRender(int64_t frame) override {
        auto it = shots_.find(frame);
        if (it == shots_.end()) return false;
        pending_ = it->second;
        shots_.erase(it);
        return true;
    }
    Renderer* BeginFrame() override {
        // The image is the canvas in use (a test or --aspect may widen it).
        const int w = static_cast<int>(Renderer::Width()), h = static_cast<int>(Renderer::Height());
        if (!target_ || w != targetW_ || h != targetH_) {
            target_ = OffscreenTarget::Create(w, h, &textures_);
            targetW_ = w;
            targetH_ = h;
        }
        return target_ ? &target_->BeginFrame() : nullptr;
    }
    void EndFrame() override {
        if (target_ && !pending_.empty() && target_->SavePng(pending_))
            Log::Info("screenshot written: " + pending_);
        pending_.clear();
    }
    // Textures load without a renderer; the software target draws them when a screenshot is due.
    std::shared_ptr<Texture> LoadTexture(const std::string& file) override { return textures_.Load(file); }
    Vec2 size() const override { return {Renderer::Width(), Renderer::Height()}; }
    void RequestScreenshot(int64_t frame, std::string pngPath) override {
        shots_[frame] = std::move(pngPath);
    }

private:
    TextureCache textures_;
    std::unique_ptr<OffscreenTarget> target_;
    int targetW_ = 0, targetH_ = 0;
    std::map<int64_t, std::string> shots_;
    std::string pending_;
};

class NoInput : public InputSource {
public:
    void PollEvents(Engine&) override {}
    bool focused() const override { return true; }
};

class ReportedOpen : public DeviceActions {
public:
    void OpenURL(const std::string& url) override {
        Events::Emit("open_url", {{"url", url}});
        Log::Infof("open address (headless, not started): {}", url);
    }
};

class HeadlessBackend : public Backend {
public:
    RenderTarget& render() override { return render_; }
    InputSource& input() override { return input_; }
    AudioBackend& audio() override { return audio_; }
    HapticsBackend& haptics() override { return haptics_; }
    SpeechOutput& speech() override { return speech_; }
    DeviceActions& device() override { return device_; }
    ClockSource& clock() override { return clock_; }
    AdvertPresentation& adverts() override { return adverts_; }

private:
    RecordingSpeech speech_;
    ScreenshotTarget render_;
    NoInput input_;
    RecordingAudio audio_;
    RecordingHaptics haptics_;
    ReportedOpen device_;
    SteadyClock clock_{true};
    FixedAdvertPresentation adverts_{false};
};

} // namespace

std::unique_ptr<Backend> CreateHeadlessBackend() {
    return std::make_unique<HeadlessBackend>();
}

} // namespace sky
