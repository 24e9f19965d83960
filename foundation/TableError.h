// PROVISIONAL: owned by foundation; replaced when the owner's version lands.
// Why a table search failed: the kind of failure, the argument at fault and the message.
// Searches return these as values; nothing in the game throws.
#pragma once
#include <optional>
#include <string>
#include <utility>

struct TableError {
    enum class Kind { ArgumentNull, ArgumentOutOfRange, Argument, InvalidOperation, Type };
    Kind kind = Kind::Argument;
    std::string paramName; // the argument at fault, when there is one
    std::string message;
    std::string cause;     // the underlying failure that InvalidOperation wraps

    std::string What() const {
        std::string s = message;
        if (!paramName.empty()) s += " (Parameter '" + paramName + "')";
        if (!cause.empty()) s += " " + cause;
        return s;
    }
};

// A search result: the value, or the failure.
template <class T> class TableResult {
public:
    TableResult(T value) : value_(std::move(value)) {}
    TableResult(TableError e) : error_(std::move(e)) {}
    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    const T& operator*() const { return *value_; }
    const TableError& error() const { return *error_; }

private:
    std::optional<T> value_;
    std::optional<TableError> error_;
};
