// HTTP GET off the frame thread. The request runs with a time limit and a cap on the body (on a
// libcurl worker thread on desktops, through fetch in a browser); its callback runs later on the
// frame thread, from Http::Poll(), which the engine calls before every frame's updates.
#pragma once
#include <functional>
#include <string>

namespace sky {

struct HttpResponse {
    bool networkError = false; // no answer: refused, timed out, body over the cap, bad address
    long status = 0;           // HTTP status when an answer came
    std::string body;
    std::string error; // why, when networkError
};

class Http {
public:
    static constexpr double kDefaultTimeoutSeconds = 10;
    static constexpr size_t kDefaultMaxBytes = 64 * 1024;

    // Only http:// and https:// addresses are fetched; others fail at once (still through Poll).
    static void Get(const std::string& url, double timeoutSeconds, size_t maxBytes,
                    std::function<void(const HttpResponse&)> done);
    // False when the environment says the device is offline (SKYCLASH_OFFLINE=1).
    static bool IsReachable();
    // Runs the callbacks of finished requests; called on the frame thread.
    static void Poll();
    // Requests still running or waiting for Poll.
    static int Pending();
};

} // namespace sky
