#pragma once
// A small synchronous Redis client over hiredis: the lobby keeps every room in Redis, so any number
// of lobby processes serve the same rooms.
#include <map>
#include <optional>
#include <string>
#include <vector>

struct redisContext;

namespace lobby {

class Redis {
public:
    // "unix:/path/to/socket" or "host:port".
    explicit Redis(std::string where);
    ~Redis();
    Redis(const Redis&) = delete;
    Redis& operator=(const Redis&) = delete;

    // Connects (again) when not connected; false, with Error(), when Redis cannot be reached.
    bool Ready();
    const std::string& Error() const { return error_; }

    // Each returns nothing when Redis failed (the connection is then dropped and tried again later).
    std::optional<long long> Integer(const std::vector<std::string>& args);
    std::optional<std::string> String(const std::vector<std::string>& args); // "" for nil
    std::optional<std::map<std::string, std::string>> Hash(const std::string& key);

private:
    void* Command(const std::vector<std::string>& args);
    std::string where_;
    redisContext* ctx_ = nullptr;
    std::string error_;
};

} // namespace lobby
