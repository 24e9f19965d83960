/*
 * Delays, reorders and drops datagrams on their way to and from an inner transport. Each datagram
 * that survives the loss draw is queued with a due time and handed on once the clock reaches it.
 * Pump moves both directions, run either by the object's own thread or by Receive. The queues and
 * the random generator are shared between threads, so they are used under one mutex until that
 * thread has been joined.
 */
#include "net/NetSim.h"

#include <algorithm>
#include <cstdlib>

namespace net {

// Empty text gives the defaults, a repeated key keeps its last value, and a trailing comma is
// accepted, but an empty item between two commas is an error.
std::optional<NetConditions> ParseNetConditions(const std::string& text, std::string* error) {
    NetConditions c;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        std::string item = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? text.size() : comma + 1;
        auto eq = item.find('=');
        std::string key = item.substr(0, eq), value = eq == std::string::npos ? "" : item.substr(eq + 1);
        // strtod, not from_chars: not every standard library reads floating point with the latter.
        char* end = nullptr;
        // Allowing only digits and dots keeps out what strtod would otherwise take, such as signs,
        // exponents, "inf" and "nan".
        bool digits = !value.empty() && value.size() <= 16 &&
                      value.find_first_not_of("0123456789.") == std::string::npos;
        double v = digits ? std::strtod(value.c_str(), &end) : -1;
        // The end pointer catches what the character test lets through: "1.2.3" stops at the
        // second dot, and "." converts nothing.
        if (eq == std::string::npos || !digits || !end || *end != '\0') {
            if (error) *error = "--net-sim: \"" + item + "\" is not KEY=NUMBER";
            return std::nullopt;
        }
        if (key == "delay" || key == "jitter") {
            if (v < 0 || v > 5000) {
                if (error) *error = "--net-sim: " + key + " must be 0-5000 ms";
                return std::nullopt;
            }
            (key == "delay" ? c.delayMs : c.jitterMs) = static_cast<int>(v);
        } else if (key == "loss") {
            if (v < 0 || v > 100) {
                if (error) *error = "--net-sim: loss must be 0-100 %";
                return std::nullopt;
            }
            c.lossPct = v;
        } else {
            if (error) *error = "--net-sim: unknown key \"" + key + "\" (delay, jitter, loss)";
            return std::nullopt;
        }
    }
    return c;
}

SimulatedTransport::SimulatedTransport(DatagramTransport& inner, NetConditions conditions, const Clock& clock,
                                       uint32_t seed, bool threaded)
    : inner_(inner), cond_(conditions), clock_(clock), rng_(seed) {
    if (threaded)
        thread_ = std::thread([this] {
            for (;;) {
                {
                    // The lock ends with this block because Pump takes the same mutex, which is
                    // not recursive.
                    std::lock_guard lock(mutex_);
                    if (stop_) return;
                }
                Pump();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
}

SimulatedTransport::~SimulatedTransport() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // Joined without holding the mutex, since the thread needs it to see stop_. Afterwards the
    // held datagrams leave in queue order, whatever their due times, so the inner transport must
    // still exist here.
    if (thread_.joinable()) thread_.join();
    // What is still held goes out now: a goodbye sent just before closing must not be lost here.
    for (auto& h : outgoing_)
        inner_.Send(h.d.from, h.d.bytes);
}

bool SimulatedTransport::Lose() {
    // The draw lies in 0 to just under 100, so a loss of 100 drops everything.
    return cond_.lossPct > 0 && std::uniform_real_distribution<double>(0, 100)(rng_) < cond_.lossPct;
}

uint64_t SimulatedTransport::DueTime() {
    int d = cond_.delayMs;
    // Delay 30 with jitter 10 gives 20 to 40 ms. Delay 5 with jitter 10 can give -5, which is
    // raised to 0 below, as a negative value would wrap to a huge unsigned time.
    if (cond_.jitterMs > 0) d += std::uniform_int_distribution<int>(-cond_.jitterMs, cond_.jitterMs)(rng_);
    return clock_.NowMs() + static_cast<uint64_t>(std::max(d, 0));
}

bool SimulatedTransport::Send(const PeerAddress& to, std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxDatagram) return false;
    std::lock_guard lock(mutex_);
    if (Lose()) return true; // lost on the way: the sender cannot tell
    outgoing_.push_back({DueTime(), {to, {bytes.begin(), bytes.end()}}});
    // Sends everything that is due, not just this datagram, so earlier ones may leave here too.
    while (auto d = PopDue(outgoing_, clock_.NowMs()))
        inner_.Send(d->from, d->bytes); // no delay: now
    return true;
}

std::optional<Datagram> SimulatedTransport::PopDue(std::deque<Held>& q, uint64_t now) {
    // Jitter leaves the queue unsorted, hence the search: of two datagrams due at 140 and 120, the
    // second comes out first. Equal times keep their queue order.
    auto it =
        std::min_element(q.begin(), q.end(), [](const Held& a, const Held& b) { return a.dueMs < b.dueMs; });
    if (it == q.end() || it->dueMs > now) return std::nullopt;
    Datagram d = std::move(it->d);
    q.erase(it);
    return d;
}

void SimulatedTransport::Pump() {
    std::lock_guard lock(mutex_);
    uint64_t now = clock_.NowMs();
    while (auto d = PopDue(outgoing_, now))
        inner_.Send(d->from, d->bytes);
    // The limit keeps a steady stream of arrivals from holding the mutex without end; the rest
    // waits for the next call.
    for (int i = 0; i < 256; ++i) {
        auto d = inner_.Receive();
        if (!d) break;
        if (!Lose()) incoming_.push_back({DueTime(), std::move(*d)});
    }
}

std::optional<Datagram> SimulatedTransport::Receive() {
    // Must come before the lock below, because Pump locks the same mutex.
    if (!thread_.joinable()) Pump();
    std::lock_guard lock(mutex_);
    return PopDue(incoming_, clock_.NowMs());
}

} // namespace net
