/*
 * Keeps one hiredis connection, opened on first use, and turns replies into optionals. The typed
 * getters hand their arguments to Command, which calls Ready to connect or reconnect and returns a
 * raw reply that the getter must free. Failures leave their text in error_; a reply of an
 * unexpected type gives nothing and sets no text.
 */
#include "server/Redis.h"

#include <hiredis/hiredis.h>

namespace lobby {

Redis::Redis(std::string where) : where_(std::move(where)) {}

Redis::~Redis() {
    if (ctx_) redisFree(ctx_);
}

bool Redis::Ready() {
    // hiredis cannot reuse a context once err is set, so such a one is freed and replaced.
    if (ctx_ && !ctx_->err) return true;
    if (ctx_) redisFree(ctx_);
    timeval timeout{1, 0};
    if (where_.rfind("unix:", 0) == 0) {
        ctx_ = redisConnectUnixWithTimeout(where_.substr(5).c_str(), timeout);
    } else {
        auto colon = where_.rfind(':');
        std::string host = colon == std::string::npos ? where_ : where_.substr(0, colon);
        int port = colon == std::string::npos ? 6379 : std::atoi(where_.c_str() + colon + 1);
        ctx_ = redisConnectWithTimeout(host.c_str(), port, timeout);
    }
    if (!ctx_ || ctx_->err) {
        error_ = "cannot reach Redis at " + where_ + (ctx_ ? std::string(": ") + ctx_->errstr : "");
        if (ctx_) redisFree(ctx_);
        // Cleared so that neither the next attempt nor the destructor frees it again.
        ctx_ = nullptr;
        return false;
    }
    redisSetTimeout(ctx_, timeout);
    return true;
}

void* Redis::Command(const std::vector<std::string>& args) {
    if (!Ready()) return nullptr;
    // Passing pointers with lengths lets values hold spaces or zero bytes.
    std::vector<const char*> argv;
    std::vector<size_t> lens;
    for (const auto& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
    }
    auto* reply = static_cast<redisReply*>(
        redisCommandArgv(ctx_, static_cast<int>(argv.size()), argv.data(), lens.data()));
    if (!reply) {
        error_ = std::string("Redis: ") + ctx_->errstr;
        redisFree(ctx_);
        ctx_ = nullptr;
        return nullptr;
    }
    // An error reply leaves the connection usable, so only the reply is freed.
    if (reply->type == REDIS_REPLY_ERROR) {
        error_ = std::string("Redis: ") + reply->str;
        freeReplyObject(reply);
        return nullptr;
    }
    return reply;
}

std::optional<long long> Redis::Integer(const std::vector<std::string>& args) {
    auto* r = static_cast<redisReply*>(Command(args));
    if (!r) return std::nullopt;
    std::optional<long long> v;
    if (r->type == REDIS_REPLY_INTEGER) v = r->integer;
    freeReplyObject(r);
    return v;
}

std::optional<std::string> Redis::String(const std::vector<std::string>& args) {
    auto* r = static_cast<redisReply*>(Command(args));
    if (!r) return std::nullopt;
    std::optional<std::string> v;
    // A missing key gives "" and a failure gives nothing; a stored empty string looks like a
    // missing key.
    if (r->type == REDIS_REPLY_STRING || r->type == REDIS_REPLY_STATUS)
        v = std::string(r->str, r->len);
    else if (r->type == REDIS_REPLY_NIL)
        v = "";
    freeReplyObject(r);
    return v;
}

std::optional<std::map<std::string, std::string>> Redis::Hash(const std::string& key) {
    auto* r = static_cast<redisReply*>(Command({"HGETALL", key}));
    if (!r) return std::nullopt;
    std::optional<std::map<std::string, std::string>> v;
    if (r->type == REDIS_REPLY_ARRAY) {
        v.emplace();
        // HGETALL lists field, value, field, value. A missing key gives an empty map, not a
        // failure.
        for (size_t i = 0; i + 1 < r->elements; i += 2)
            (*v)[std::string(r->element[i]->str, r->element[i]->len)] =
                std::string(r->element[i + 1]->str, r->element[i + 1]->len);
    }
    freeReplyObject(r);
    return v;
}

} // namespace lobby
