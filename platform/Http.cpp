// HTTP GET off the frame thread. The backend's transport (libcurl on desktops, fetch in a
// browser) carries the request; its answer is queued and handed to the callback on the frame thread
// by Poll(), which the engine calls before every frame's updates (the hook is registered on the
// first request).
#include "platform/Http.h"

#include <cctype>
#include <cstdlib>
#include <deque>
#include <map>
#include <memory>
#include <mutex>

#include "platform/Backend.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {
namespace {

struct Shared {
    // Each request's delivery holds the queue too, so a transport thread finishing at exit never
    // writes into a destroyed one.
    struct Queue {
        std::mutex mutex;
        std::deque<std::pair<uint64_t, HttpResponse>> done; // guarded by mutex
    };
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    // Frame thread only.
    std::map<uint64_t, std::function<void(const HttpResponse&)>> callbacks;
    uint64_t nextId = 1;
    std::weak_ptr<int> hookToken; // expires when the engine drops our pre-update hook
};
Shared& S() {
    static Shared s;
    return s;
}

HttpTransport& Transport() {
    Engine* e = Engine::Current();
    return e && e->backend() ? e->backend()->http() : DefaultHttpTransport();
}

bool HasWebScheme(const std::string& url) {
    auto starts = [&](const char* p) {
        size_t n = std::char_traits<char>::length(p);
        if (url.size() < n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != p[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

void EnsurePollHook() {
    Shared& s = S();
    Engine* e = Engine::Current();
    if (!e || !s.hookToken.expired()) return;
    auto token = std::make_shared<int>(0);
    s.hookToken = token;
    e->AddPreUpdateHook([token] { Http::Poll(); });
}

} // namespace

void Http::Get(const std::string& url, double timeoutSeconds, size_t maxBytes,
               std::function<void(const HttpResponse&)> done) {
    Shared& s = S();
    EnsurePollHook();
    uint64_t id = s.nextId++;
    s.callbacks[id] = std::move(done);
    auto queue = s.queue;
    auto deliver = [queue, id](HttpResponse r) {
        std::lock_guard lock(queue->mutex);
        queue->done.emplace_back(id, std::move(r));
    };
    if (!HasWebScheme(url)) {
        HttpResponse r;
        r.networkError = true;
        r.error = "only http:// and https:// addresses are fetched";
        deliver(std::move(r));
        return;
    }
    Transport().Start(url, timeoutSeconds, maxBytes, std::move(deliver));
}

bool Http::IsReachable() {
    const char* off = std::getenv("SKYCLASH_OFFLINE");
    return !(off && std::string(off) == "1");
}

void Http::Poll() {
    Shared& s = S();
    std::deque<std::pair<uint64_t, HttpResponse>> ready;
    Transport().Reap();
    {
        std::lock_guard lock(s.queue->mutex);
        ready.swap(s.queue->done);
    }
    for (auto& [id, response] : ready) {
        auto cb = s.callbacks.find(id);
        if (cb == s.callbacks.end()) continue;
        auto fn = std::move(cb->second);
        s.callbacks.erase(cb);
        if (fn) fn(response);
    }
}

int Http::Pending() {
    return int(S().callbacks.size());
}

} // namespace sky
