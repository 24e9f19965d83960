// HTTP GET with libcurl on worker threads. Each request gets its own thread and easy handle; the
// answer is queued and handed to its callback on the frame thread by Poll(), which the engine
// calls before every frame's updates (the hook is registered on the first request).
#include "platform/Http.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cstdlib>
#include <deque>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace sky {
namespace {

struct Worker {
    std::thread thread;
    std::atomic<bool> finished{false};
};

struct Shared {
    std::mutex mutex;
    std::deque<std::pair<uint64_t, HttpResponse>> done; // guarded by mutex
    // Frame thread only.
    std::map<uint64_t, std::function<void(const HttpResponse&)>> callbacks;
    std::list<std::unique_ptr<Worker>> workers;
    uint64_t nextId = 1;
    std::weak_ptr<int> hookToken; // expires when the engine drops our pre-update hook

    ~Shared() {
        // At exit, let running requests end (each is bounded by its time limit).
        for (auto& w : workers)
            if (w->thread.joinable()) w->thread.join();
    }
};
Shared& S() {
    static Shared s;
    return s;
}

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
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

struct Body {
    std::string data;
    size_t max = 0;
    bool overflow = false;
};

size_t OnData(char* ptr, size_t size, size_t nmemb, void* user) {
    auto* b = static_cast<Body*>(user);
    size_t n = size * nmemb;
    if (b->data.size() + n > b->max) {
        b->overflow = true;
        return 0; // aborts the transfer
    }
    b->data.append(ptr, n);
    return n;
}

HttpResponse Fetch(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.networkError = true;
        r.error = "cannot start a request";
        return r;
    }
    Body body;
    body.max = maxBytes;
    char errbuf[CURL_ERROR_SIZE] = {};
    long timeoutMs = long(timeoutSeconds * 1000);
    if (timeoutMs < 1) timeoutMs = 1;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 3L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "skyclash");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    r.status = status;
    if (body.overflow) {
        r.networkError = true;
        r.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        r.networkError = true;
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    } else {
        r.body = std::move(body.data);
    }
    return r;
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
    if (!HasWebScheme(url)) {
        HttpResponse r;
        r.networkError = true;
        r.error = "only http:// and https:// addresses are fetched";
        std::lock_guard lock(s.mutex);
        s.done.emplace_back(id, std::move(r));
        return;
    }
    GlobalInit();
    auto w = std::make_unique<Worker>();
    Worker* raw = w.get();
    raw->thread = std::thread([raw, id, url, timeoutSeconds, maxBytes] {
        HttpResponse r = Fetch(url, timeoutSeconds, maxBytes);
        Shared& sh = S();
        {
            std::lock_guard lock(sh.mutex);
            sh.done.emplace_back(id, std::move(r));
        }
        raw->finished = true;
    });
    s.workers.push_back(std::move(w));
}

bool Http::IsReachable() {
    const char* off = std::getenv("SKYCLASH_OFFLINE");
    return !(off && std::string(off) == "1");
}

void Http::Poll() {
    Shared& s = S();
    std::deque<std::pair<uint64_t, HttpResponse>> ready;
    {
        std::lock_guard lock(s.mutex);
        ready.swap(s.done);
    }
    for (auto it = s.workers.begin(); it != s.workers.end();) {
        if ((*it)->finished) {
            (*it)->thread.join();
            it = s.workers.erase(it);
        } else {
            ++it;
        }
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
