// HTTP GET through the browser's fetch, with an abort timer for the time limit and the body cap
// checked on arrival. The answer comes back on the page's one thread, into the Http queue.
#include <emscripten.h>

#include <cstdlib>
#include <map>
#include <string>

#include "platform/Backend.h"

namespace sky {
namespace {

struct Pending {
    std::function<void(HttpResponse)> deliver;
    size_t maxBytes = 0;
};
std::map<int, Pending>& Requests() {
    static std::map<int, Pending> r;
    return r;
}

// clang-format off
EM_JS(void, sky_fetch_start, (int id, const char* url, int timeoutMs), {
    const address = UTF8ToString(url);
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), timeoutMs);
    const done = (status, failed, text) => {
        clearTimeout(timer);
        const body = allocateUTF8(text);
        _sky_fetch_done(id, status, failed ? 1 : 0, body, lengthBytesUTF8(text));
        _free(body);
    };
    fetch(address, {signal: abort.signal, redirect: "follow", credentials: "omit"})
        .then((response) => response.text().then((text) => done(response.status, false, text)))
        .catch((error) => done(0, true, abort.signal.aborted ? "timed out" : String(error)));
});
// clang-format on

class FetchTransport : public HttpTransport {
public:
    void Start(const std::string& url, double timeoutSeconds, size_t maxBytes,
               std::function<void(HttpResponse)> deliver) override {
        int id = next_++;
        Requests()[id] = {std::move(deliver), maxBytes};
        int ms = static_cast<int>(timeoutSeconds * 1000);
        sky_fetch_start(id, url.c_str(), ms < 1 ? 1 : ms);
    }

private:
    int next_ = 1;
};

} // namespace

HttpTransport& DefaultHttpTransport() {
    static FetchTransport transport;
    return transport;
}

} // namespace sky

// Called by the page when a fetch ends: the body, or the reason there is none.
extern "C" EMSCRIPTEN_KEEPALIVE void sky_fetch_done(int id, int status, int failed, const char* text,
                                                    int length) {
    auto& requests = sky::Requests();
    auto it = requests.find(id);
    if (it == requests.end()) return;
    sky::Pending p = std::move(it->second);
    requests.erase(it);
    sky::HttpResponse r;
    r.status = status;
    std::string body(text, static_cast<size_t>(length < 0 ? 0 : length));
    if (failed) {
        r.networkError = true;
        r.error = body;
    } else if (body.size() > p.maxBytes) {
        r.networkError = true;
        r.error = "the answer is larger than " + std::to_string(p.maxBytes) + " bytes";
    } else {
        r.body = std::move(body);
    }
    p.deliver(std::move(r));
}
