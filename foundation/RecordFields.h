// Field lists of the configuration records. One BN_RECORD line per record type gives the table
// code two things without hand-written boilerplate: reading a record from its JSON object (a
// wrong type is an error naming the key) and finding a field by name to use it as the key.
//
//   BN_RECORD(ConfigBattleMapRecord, id, name, map_asset)
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

#include "foundation/TableKey.h"
#include "platform/Json.h"
#include "platform/JsonValue.h"

// Reads the fields of one record object. Missing keys keep the record's defaults; the first
// field of the wrong type ends the read with an error naming the file and the key.
class RecordReader {
public:
    RecordReader(const sky::Json& obj, std::string file, std::string keyPrefix)
        : obj_(obj), file_(std::move(file)), prefix_(std::move(keyPrefix)) {}

    template <class T> void operator()(const char* key, T& member) {
        if (!error_.empty()) return;
        auto it = obj_.find(key);
        if (it == obj_.end()) return;
        if (const char* expected = sky::ReadJsonValue(*it, member)) Fail(key, expected, *it);
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void Fail(const char* key, const char* expected, const sky::Json& got) {
        std::string shown = got.dump();
        if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
        error_ = file_ + ": key \"" + prefix_ + key + "\": expected " + expected + ", got " + shown;
    }
    const sky::Json& obj_;
    std::string file_, prefix_, error_;
};

// A record field used as a table key.
template <class R> struct RecordKeyField {
    std::string name;
    std::function<TableKey(const R&)> get; // empty when no field has the name
    bool ordered = false;                  // false: the field's type cannot be ordered
    explicit operator bool() const { return static_cast<bool>(get); }
};

template <class M>
constexpr bool IsOrderedKeyType =
    std::is_arithmetic_v<M> || std::is_enum_v<M> || std::is_same_v<M, std::string>;

template <class R, class M> RecordKeyField<R> MakeRecordKeyField(const char* name, M R::*member) {
    RecordKeyField<R> f;
    f.name = name;
    f.ordered = IsOrderedKeyType<M> && !std::is_same_v<M, bool>;
    f.get = [member](const R& r) -> TableKey {
        if constexpr (IsOrderedKeyType<M> && !std::is_same_v<M, bool>)
            return TableKey(r.*member);
        else
            return TableKey();
    };
    return f;
}

#define BN_READ_FIELD_(f) r(#f, rec.f);
#define BN_KEY_FIELD_(f)                                                                                     \
    if (name == #f) return MakeRecordKeyField(#f, &RecordT::f);

#define BN_RECORD(Type, ...)                                                                                 \
    inline void ReadRecordFields(RecordReader& r, Type& rec) {                                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BN_READ_FIELD_, __VA_ARGS__))                               \
    }                                                                                                        \
    inline RecordKeyField<Type> ResolveRecordKey(const Type*, std::string_view name) {                       \
        using RecordT = Type;                                                                                \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(BN_KEY_FIELD_, __VA_ARGS__))                                \
        return {};                                                                                           \
    }
