// The JSON library's exception family. Every failure of the library goes through
// throwRuntimeError / throwLogicError.
#pragma once

#include <exception>
#include <string>

namespace Json {

class Exception : public std::exception {
public:
    explicit Exception(std::wstring message);
    ~Exception() noexcept override;
    // The message in the ANSI code page; valid as long as the exception lives.
    const char* what() const noexcept override;

protected:
    std::wstring m_message;
    std::string m_ansi;
};

// Exhausted resources and the reader's nesting limit.
class RuntimeError : public Exception {
public:
    explicit RuntimeError(const std::wstring& message);
};

// Misuse: a wrong kind of value, a negative index, a number out of range, a bad comment.
class LogicError : public Exception {
public:
    explicit LogicError(const std::wstring& message);
};

[[noreturn]] void throwRuntimeError(const std::wstring& message);
[[noreturn]] void throwLogicError(const std::wstring& message);

}  // namespace Json
