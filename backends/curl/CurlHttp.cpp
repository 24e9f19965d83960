// HTTP GET with libcurl: each request gets its own worker thread and easy handle, bounded by
// its time limit and body cap. The desktop backends' transport.
//
// libcurl is opened on the first request, not linked: with its TLS, Kerberos and LDAP libraries it
// adds ~5 MB to every run, and most runs (headless, offline, the tools) never fetch anything.
#include <SDL_loadso.h>
#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Backend.h"

namespace sky {
namespace {

// The few libcurl entry points used here, looked up once; `ready` is false when the library or
// one of them is missing, and every request then fails as a network error.
struct CurlApi {
    bool ready = false;
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*init)() = nullptr;
    CURLcode (*setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*perform)(CURL*) = nullptr;
    CURLcode (*getinfo)(CURL*, CURLINFO, ...) = nullptr;
    void (*cleanup)(CURL*) = nullptr;
    const char* (*strerror)(CURLcode) = nullptr;
};

template <typename F> bool Find(void* lib, const char* name, F& out) {
    out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
    return out != nullptr;
}

const CurlApi& Api() {
    static const CurlApi api = [] {
        CurlApi a;
        void* lib = SDL_LoadObject("libcurl.so.4");
        if (!lib) return a;
        // Kept open for the life of the process: request threads may outlive any owner.
        a.ready = Find(lib, "curl_global_init", a.globalInit) && Find(lib, "curl_easy_init", a.init) &&
                  Find(lib, "curl_easy_setopt", a.setopt) && Find(lib, "curl_easy_perform", a.perform) &&
                  Find(lib, "curl_easy_getinfo", a.getinfo) && Find(lib, "curl_easy_cleanup", a.cleanup) &&
                  Find(lib, "curl_easy_strerror", a.strerror) &&
                  a.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        return a;
    }();
    return api;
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

// Set when the game ends: a request still waiting then gives up at once instead of holding the
// exit for the rest of its time limit.
std::atomic<bool> g_quitting{false};

int OnProgress(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return g_quitting ? 1 : 0; // non-zero aborts the transfer
}

// "scheme://host[:port]" of an address, lower-cased, or "" when it has none.
std::string Origin(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return "";
    auto end = url.find_first_of("/?#", colon + 3);
    std::string origin = url.substr(0, end);
    auto at = origin.rfind('@');
    if (at != std::string::npos && at > colon) origin = origin.substr(0, colon + 3) + origin.substr(at + 1);
    for (char& c : origin)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return origin;
}

// A redirect is followed only to the same scheme, host and port (an https address never to
// plain http, nor anywhere else): the answer must come from the service that was asked.
bool MayFollow(const std::string& from, const std::string& to) {
    return !Origin(to).empty() && Origin(to) == Origin(from);
}

HttpResponse FetchOnce(const std::string& url, double timeoutSeconds, size_t maxBytes, std::string* redirect);

HttpResponse Fetch(const std::string& url, double timeoutSeconds, size_t maxBytes) {
    std::string current = url;
    for (int hop = 0;; ++hop) {
        std::string next;
        HttpResponse r = FetchOnce(current, timeoutSeconds, maxBytes, &next);
        if (next.empty() || r.networkError) return r;
        if (hop >= 3 || !MayFollow(current, next)) {
            r.networkError = true;
            r.error = hop >= 3 ? "too many redirects"
                               : "redirected to another site (" + Origin(next) + "); not followed";
            return r;
        }
        current = next;
    }
}

HttpResponse FetchOnce(const std::string& url, double timeoutSeconds, size_t maxBytes,
                       std::string* redirect) {
    HttpResponse r;
    const CurlApi& api = Api();
    if (!api.ready) {
        r.networkError = true;
        r.error = "the network library (libcurl) is not available";
        return r;
    }
    CURL* curl = api.init();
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
    api.setopt(curl, CURLOPT_URL, url.c_str());
    api.setopt(curl, CURLOPT_NOSIGNAL, 1L);
    api.setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    api.setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    // Redirects are looked at here, one by one (Fetch), not followed by libcurl.
    api.setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    api.setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    api.setopt(curl, CURLOPT_NOPROGRESS, 0L);
    api.setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    api.setopt(curl, CURLOPT_USERAGENT, "skyclash");
    api.setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
    api.setopt(curl, CURLOPT_WRITEDATA, &body);
    api.setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    CURLcode rc = api.perform(curl);
    long status = 0;
    api.getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 300 && status < 400 && rc == CURLE_OK) {
        char* location = nullptr;
        if (api.getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) *redirect = location;
    }
    api.cleanup(curl);
    r.status = status;
    if (body.overflow) {
        r.networkError = true;
        r.error = "the answer is larger than " + std::to_string(maxBytes) + " bytes";
    } else if (rc != CURLE_OK) {
        r.networkError = true;
        r.error = g_quitting ? "the game ended first" : (errbuf[0] ? errbuf : api.strerror(rc));
    } else {
        r.body = std::move(body.data);
    }
    return r;
}

class CurlTransport : public HttpTransport {
public:
    ~CurlTransport() override {
        // At exit, running requests give up (a request waits at most about a second more to
        // notice) rather than holding the exit for their whole time limit.
        g_quitting = true;
        for (auto& w : workers_)
            if (w->thread.joinable()) w->thread.join();
    }
    void Start(const std::string& url, double timeoutSeconds, size_t maxBytes,
               std::function<void(HttpResponse)> deliver) override {
        Api(); // opened here, on the game's thread, before any worker uses it
        auto w = std::make_unique<Worker>();
        Worker* raw = w.get();
        raw->thread = std::thread([raw, url, timeoutSeconds, maxBytes, deliver = std::move(deliver)] {
            deliver(Fetch(url, timeoutSeconds, maxBytes));
            raw->finished = true;
        });
        workers_.push_back(std::move(w));
    }
    void Reap() override {
        for (auto it = workers_.begin(); it != workers_.end();) {
            if ((*it)->finished) {
                (*it)->thread.join();
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> finished{false};
    };
    std::list<std::unique_ptr<Worker>> workers_;
};

} // namespace

HttpTransport& DefaultHttpTransport() {
    static CurlTransport transport;
    return transport;
}

} // namespace sky
