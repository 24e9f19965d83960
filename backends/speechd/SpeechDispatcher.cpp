// The desktop's voice: speech-dispatcher's client library (libspeechd, Debian's libspeechd2),
// opened by name when the first line is spoken, so a game that never narrates never maps it and a
// machine without it only loses narration. Connecting may start the speech service and speaking
// waits for its answer, so both happen on a thread of this voice's own; the frame thread only
// queues lines.
#include <dlfcn.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Backend.h"
#include "platform/Log.h"

namespace sky {

namespace {

// The parts of libspeechd.h used here, as the library's ABI has them.
struct SPDConnection;
enum SPDConnectionMode { SPD_MODE_SINGLE = 0 };
enum SPDPriority { SPD_MESSAGE = 2 };

struct SpeechdApi {
    // (client, connection, user, mode, address (nullptr: the default), autospawn, error text)
    SPDConnection* (*spd_open2)(const char*, const char*, const char*, SPDConnectionMode, const void*, int,
                                char**) = nullptr;
    int (*spd_say)(SPDConnection*, SPDPriority, const char*) = nullptr;
    int (*spd_cancel)(SPDConnection*) = nullptr;
    void (*spd_close)(SPDConnection*) = nullptr;
};

// Opens the library and its functions; why not, when it cannot.
std::optional<std::string> LoadSpeechd(SpeechdApi& api) {
    void* lib = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!lib) return std::string("speech-dispatcher's library (libspeechd2) is not installed");
    auto slot = [lib](auto& fn, const char* name) {
        void* p = dlsym(lib, name);
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(p);
        return p != nullptr;
    };
    if (!slot(api.spd_open2, "spd_open2") || !slot(api.spd_say, "spd_say") ||
        !slot(api.spd_cancel, "spd_cancel") || !slot(api.spd_close, "spd_close"))
        return std::string("libspeechd.so.2 lacks the functions the game uses");
    return std::nullopt; // the library stays open for the life of the process
}

// What the voice's thread and the game share. The thread keeps it alive: a service that stops
// answering can hold the thread in a read for ever, and the game must still be able to quit.
struct VoiceState {
    std::mutex mutex;
    std::condition_variable wake, finished;
    std::deque<std::string> pending;
    bool cancel = false, quit = false, done = false;
    std::optional<std::string> unavailable;
};

void RunVoice(std::shared_ptr<VoiceState> st) {
    SpeechdApi api;
    std::optional<std::string> why = LoadSpeechd(api);
    SPDConnection* connection = nullptr;
    if (!why) {
        // The client starts the service when none runs (at the default address only), as
        // other programs do.
        char* error = nullptr;
        connection = api.spd_open2("skyclash", "narration", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
        if (!connection)
            why = "speech-dispatcher does not answer (is the speech-dispatcher package installed?)" +
                  (error ? std::string(": ") + error : std::string());
        std::free(error); // the library's own copy, from malloc
    }
    std::unique_lock lock(st->mutex);
    if (why) {
        st->unavailable = why;
        st->pending.clear();
    } else {
        for (;;) {
            st->wake.wait(lock, [&] { return st->quit || st->cancel || !st->pending.empty(); });
            if (st->quit) break;
            bool cancel = std::exchange(st->cancel, false);
            std::deque<std::string> lines;
            lines.swap(st->pending);
            lock.unlock();
            if (cancel) api.spd_cancel(connection);
            for (const std::string& line : lines)
                if (api.spd_say(connection, SPD_MESSAGE, line.c_str()) < 0)
                    Log::Warning("speech-dispatcher refused a line");
            lock.lock();
        }
        lock.unlock();
        api.spd_cancel(connection);
        api.spd_close(connection);
        lock.lock();
    }
    st->done = true;
    st->finished.notify_all();
}

class SpeechDispatcher : public SpeechOutput {
public:
    ~SpeechDispatcher() override {
        std::unique_lock lock(st_->mutex);
        st_->quit = true;
        st_->wake.notify_one();
        if (!worker_.joinable()) return;
        // A service that answers lets the thread finish at once; one that does not is left to it.
        bool done = st_->finished.wait_for(lock, std::chrono::milliseconds(kQuitWaitMs),
                                           [this] { return st_->done; });
        lock.unlock();
        if (done)
            worker_.join();
        else
            worker_.detach();
    }

    void Say(const std::string& text, bool interrupt) override {
        {
            std::lock_guard lock(st_->mutex);
            if (st_->unavailable) return;
            if (interrupt) {
                st_->pending.clear();
                st_->cancel = true;
            }
            // A voice far behind the game is no use: past a few lines the oldest go.
            if (st_->pending.size() >= kMaxWaiting) st_->pending.pop_front();
            st_->pending.push_back(text);
            if (!worker_.joinable()) worker_ = std::thread(RunVoice, st_);
        }
        st_->wake.notify_one();
    }

    void Cancel() override {
        {
            std::lock_guard lock(st_->mutex);
            st_->pending.clear();
            st_->cancel = true;
        }
        st_->wake.notify_one();
    }

    std::optional<std::string> Unavailable() const override {
        std::lock_guard lock(st_->mutex);
        return st_->unavailable;
    }

private:
    static constexpr size_t kMaxWaiting = 8;
    static constexpr int kQuitWaitMs = 500;
    std::shared_ptr<VoiceState> st_ = std::make_shared<VoiceState>();
    std::thread worker_;
};

} // namespace

std::unique_ptr<SpeechOutput> OpenSpeechDispatcher() {
    return std::make_unique<SpeechDispatcher>();
}

} // namespace sky
