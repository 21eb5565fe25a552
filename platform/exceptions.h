#pragma once

#include <QString>

#include <stdexcept>

namespace platform {

// Base of every error the program reports to the player. The message is
// kept as UTF-8 so that std::exception::what() stays meaningful.
class Exception : public std::runtime_error {
public:
    explicit Exception(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString Message() const { return QString::fromUtf8(what()); }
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
