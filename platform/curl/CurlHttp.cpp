// HTTP GET with libcurl: each request gets its own worker thread and easy handle, bounded by
// its time limit and body cap. The desktop backends' transport.
#include <curl/curl.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/Backend.h"

namespace sky {
namespace {

// Start calls this before it launches a worker, so libcurl's global setup is complete before a
// worker makes its first easy handle. The once_flag turns later calls into no-ops.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Body {
    std::string data;
    size_t max = 0;
    bool overflow = false;
};

// libcurl calls this once for each piece that arrives. A return value other than n makes
// curl_easy_perform fail. With max 100 and 90 bytes held, a piece of 20 sets overflow and none of
// it is kept; a piece of 10 fills the body exactly and passes.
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
    // libcurl takes a timeout of 0 as no limit, so 0.0004 s, which truncates to 0 ms, has to
    // become 1.
    if (timeoutMs < 1) timeoutMs = 1;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for its timeouts, which does not work with several threads.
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
    // Tested before rc, because the abort from OnData also shows up there as a plain write error.
    // An HTTP status such as 404 is not a network error: it comes back with its body.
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

class CurlTransport : public HttpTransport {
public:
    ~CurlTransport() override {
        // At exit, let running requests end (each is bounded by its time limit).
        for (auto& w : workers_)
            if (w->thread.joinable()) w->thread.join();
    }
    // Returns at once; deliver runs on the worker thread, so it must cope with being called off
    // the caller's thread.
    void Start(const std::string& url, double timeoutSeconds, size_t maxBytes,
               std::function<void(HttpResponse)> deliver) override {
        GlobalInit();
        auto w = std::make_unique<Worker>();
        // The Worker lives on the heap, so this pointer stays good when its unique_ptr moves into
        // the list.
        Worker* raw = w.get();
        raw->thread = std::thread([raw, url, timeoutSeconds, maxBytes, deliver = std::move(deliver)] {
            deliver(Fetch(url, timeoutSeconds, maxBytes));
            // Set last, after deliver has returned, so the join in Reap has next to nothing to
            // wait for.
            raw->finished = true;
        });
        workers_.push_back(std::move(w));
    }
    // Joins before erasing, since destroying a std::thread that is still joinable ends the
    // program. Requests still running are left alone, so this does not block on the network.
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
