#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Base of every error the program reports to the player. what() gives the
// message in UTF-8; Message() gives it exactly, even when it quotes a text
// with a NUL or a lone surrogate, which the UTF-8 C string cannot carry.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    QString Message() const { return message_; }

private:
    QString message_;
};

// A text that is not a whole number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// An operation that the current state of a window does not allow.
class EInvalidOperation : public Exception {
public:
    using Exception::Exception;
};

} // namespace platform
