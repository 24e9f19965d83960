// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// A key value of a configuration table: an integer, a float or a text. Keys compare only with
// keys of the same kind, the way the table's key field orders them (integers by value, texts
// by text); comparing different kinds is an error the searches report.
#pragma once
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

class TableKey {
public:
    enum class Kind { None, Integer, Float, Text };

    TableKey() = default;
    template <class T>
        requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
    TableKey(T v) : v_(static_cast<int64_t>(v)) {}
    template <class E>
        requires std::is_enum_v<E>
    TableKey(E v) : v_(static_cast<int64_t>(v)) {}
    TableKey(float v) : v_(static_cast<double>(v)) {}
    TableKey(double v) : v_(v) {}
    TableKey(std::string v) : v_(std::move(v)) {}
    TableKey(const char* v) : v_(std::string(v)) {}

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    static const char* KindName(Kind k) {
        switch (k) {
        case Kind::Integer: return "Int32";
        case Kind::Float: return "Single";
        case Kind::Text: return "String";
        default: return "none";
        }
    }
    bool operator==(const TableKey& o) const { return v_ == o.v_; }
    // Three-way comparison of two keys of the same kind (-1, 0, 1). Only valid when kinds match.
    int Compare(const TableKey& o) const {
        if (v_ < o.v_) return -1;
        if (o.v_ < v_) return 1;
        return 0;
    }
    std::string ToString() const;

private:
    std::variant<std::monostate, int64_t, double, std::string> v_;
};

inline std::string TableKey::ToString() const {
    switch (kind()) {
    case Kind::Integer: return std::to_string(std::get<int64_t>(v_));
    case Kind::Float: return std::to_string(std::get<double>(v_));
    case Kind::Text: return std::get<std::string>(v_);
    default: return "none";
    }
}
