#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace kt {

// What went wrong, for callers that act on it rather than only show it.
enum class Error_Kind {
    Other,
    Not_Found,        // the file or folder does not exist
    Not_A_File,       // it exists but is a folder, FIFO, device or link refused
    Too_Large,        // above the size limit of its kind
    Read_Failed,      // the system refused or broke off the read
    Not_Well_Formed,  // not XML, CSV, DBC, ... as its kind must be
    Not_A_Number,     // a value that must be an integer text is not
    Out_Of_Range,     // a number or a count beyond what the format holds
    Write_Failed,     // a file or folder could not be written
    Not_Started,      // a program could not be started
    Busy,             // another program holds the folder's writer lock
    Changed,          // the file changed on disk since it was read
};

// An error carried back as a value: the message is what the caller shows,
// the kind is what a caller branches on.
struct Error {
    Error() = default;
    Error(QString text, Error_Kind error_kind = Error_Kind::Other) : message(std::move(text)), kind(error_kind) {}

    QString message;
    Error_Kind kind = Error_Kind::Other;
};

// Either a value or an Error. Operations that can fail return this instead
// of throwing or showing anything; the caller decides what to display.
template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value) : data_(std::move(value)) {}
    Result(Error error) : data_(std::move(error)) {}

    bool ok() const { return std::holds_alternative<T>(data_); }
    explicit operator bool() const { return ok(); }

    const T& value() const& { return std::get<T>(data_); }
    T& value() & { return std::get<T>(data_); }
    T&& value() && { return std::get<T>(std::move(data_)); }
    const T& operator*() const& { return value(); }
    T& operator*() & { return value(); }
    const T* operator->() const { return &value(); }
    T* operator->() { return &value(); }

    const Error& error() const { return std::get<Error>(data_); }

private:
    std::variant<T, Error> data_;
};

// Success or an Error, for operations without a value.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Error error) : error_(std::move(error)) {}

    static Status success() { return {}; }

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    const Error& error() const { return *error_; }

private:
    std::optional<Error> error_;
};

}  // namespace kt
