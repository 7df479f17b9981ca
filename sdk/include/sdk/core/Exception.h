// The exception family: each member carries its type name, the source file and the line where
// it was raised, and prints itself in one format ("file:line: name").
//
// what() renders once per object under the library's exception-text lock, converts to the
// ANSI code page, keeps the text across copies and never throws.
#pragma once

#include <cstdint>
#include <exception>
#include <ostream>
#include <string>

// Source-file texts are wide.
#define VEKO_WIDEN_(text) L##text
#define VEKO_WIDEN(text) VEKO_WIDEN_(text)
#define VEKO_WFILE VEKO_WIDEN(__FILE__)

namespace Veko::Utility {

class Exception : public virtual std::exception {
public:
    Exception() noexcept = default;
    // The file text is not owned: it must be a constant that outlives the exception.
    Exception(const wchar_t* file, int line) noexcept;
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    ~Exception() override;

    virtual std::wstring GetName() const;
    virtual void Print(std::wostream& out) const;
    // A new heap copy of the most derived type, owned by the caller.
    virtual Exception* Clone() const;
    [[noreturn]] virtual void Throw() const;

    const char* what() const noexcept override;

private:
    const wchar_t* m_file { nullptr };
    std::int32_t m_line { 0 };
    mutable std::wstring m_wideText;
    mutable std::string m_narrowText;
};

// Members without fields of their own differ only in their name.
#define VEKO_DECLARE_EXCEPTION(Class, Base)                       \
    class Class : public Base {                                   \
    public:                                                       \
        Class() noexcept = default;                               \
        Class(const wchar_t* file, int line) noexcept             \
            : Base(file, line) {}                                 \
        std::wstring GetName() const override;                    \
        Exception* Clone() const override;                        \
        [[noreturn]] void Throw() const override;                 \
    }

VEKO_DECLARE_EXCEPTION(NullHandleException, Exception);
VEKO_DECLARE_EXCEPTION(AESEncryptException, Exception);
VEKO_DECLARE_EXCEPTION(AESDecryptException, Exception);
VEKO_DECLARE_EXCEPTION(ThreadLockedException, Exception);
VEKO_DECLARE_EXCEPTION(ThreadStartedException, Exception);
VEKO_DECLARE_EXCEPTION(ThreadNotStartedException, Exception);
VEKO_DECLARE_EXCEPTION(BadThreadControlException, Exception);

class SyscallException : public Exception {
public:
    SyscallException() noexcept = default;
    // error: the error number the failing call reported.
    SyscallException(const wchar_t* file, int line, std::int32_t error) noexcept;

    std::wstring GetName() const override;
    void Print(std::wostream& out) const override;
    Exception* Clone() const override;
    [[noreturn]] void Throw() const override;

private:
    std::int32_t m_error { 0 };
};

class ThreadSyscallException : public SyscallException {
public:
    ThreadSyscallException() noexcept = default;
    ThreadSyscallException(const wchar_t* file, int line, std::int32_t error) noexcept
        : SyscallException(file, line, error) {}

    std::wstring GetName() const override;
    Exception* Clone() const override;
    [[noreturn]] void Throw() const override;
};

class InvalidTimeoutException : public Exception {
public:
    InvalidTimeoutException() noexcept = default;
    // timeout in microseconds.
    InvalidTimeoutException(const wchar_t* file, int line, std::int64_t timeout) noexcept;

    std::wstring GetName() const override;
    void Print(std::wostream& out) const override;
    Exception* Clone() const override;
    [[noreturn]] void Throw() const override;

private:
    std::int64_t m_timeout { 0 };
};

}  // namespace Veko::Utility
