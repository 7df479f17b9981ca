#include "sdk/core/Exception.h"

#include <sstream>

#include "platform/codec.h"
#include "sdk/core/Lock.h"
#include "sdk/core/RecMutex.h"

namespace Veko::Utility {

namespace {

// One per library instance (the SDK is linked with hidden visibility into each component).
RecMutex& ExceptionTextLock()
{
    static RecMutex lock;
    return lock;
}

}  // namespace

Exception::Exception(const wchar_t* file, int line) noexcept : m_file(file), m_line(line) {}

Exception::Exception(const Exception& other)
    : std::exception(other)
    , m_file(other.m_file)
    , m_line(other.m_line)
{
    LockT<RecMutex> lock(ExceptionTextLock());
    m_wideText = other.m_wideText;
    m_narrowText = other.m_narrowText;
}

Exception& Exception::operator=(const Exception& other)
{
    if (this == &other) return *this;
    m_file = other.m_file;
    m_line = other.m_line;
    LockT<RecMutex> lock(ExceptionTextLock());
    m_wideText = other.m_wideText;
    m_narrowText = other.m_narrowText;
    return *this;
}

Exception::~Exception() = default;

std::wstring Exception::GetName() const
{
    return L"Veko::Exception";
}

void Exception::Print(std::wostream& out) const
{
    if (m_file && m_line > 0) out << m_file << L':' << m_line << L": ";
    out << GetName();
}

Exception* Exception::Clone() const
{
    return new Exception(*this);
}

void Exception::Throw() const
{
    throw *this;
}

const char* Exception::what() const noexcept
{
    try {
        LockT<RecMutex> lock(ExceptionTextLock());
        if (m_wideText.empty()) {
            std::wostringstream text;
            Print(text);
            m_wideText = text.str();
            m_narrowText = platform::WideToAnsi(m_wideText);
        }
        return m_narrowText.c_str();
    } catch (...) {
        m_narrowText.clear();
        return m_narrowText.c_str();
    }
}

#define VEKO_DEFINE_EXCEPTION(Class, Name)          \
    std::wstring Class::GetName() const             \
    {                                               \
        return Name;                                \
    }                                               \
    Exception* Class::Clone() const                 \
    {                                               \
        return new Class(*this);                    \
    }                                               \
    void Class::Throw() const                       \
    {                                               \
        throw *this;                                \
    }

VEKO_DEFINE_EXCEPTION(NullHandleException, L"Veko::NullHandleException")
VEKO_DEFINE_EXCEPTION(AESEncryptException, L"Veko::AESEncryptException")
VEKO_DEFINE_EXCEPTION(AESDecryptException, L"Veko::AESDecryptException")
VEKO_DEFINE_EXCEPTION(ThreadLockedException, L"Veko::ThreadLockedException")
VEKO_DEFINE_EXCEPTION(ThreadStartedException, L"Veko::ThreadStartedException")
VEKO_DEFINE_EXCEPTION(ThreadNotStartedException, L"Veko::ThreadNotStartedException")
VEKO_DEFINE_EXCEPTION(BadThreadControlException, L"Veko::BadThreadControlException")
VEKO_DEFINE_EXCEPTION(SyscallException, L"Veko::SyscallException")
VEKO_DEFINE_EXCEPTION(ThreadSyscallException, L"Veko::ThreadSyscallException")
VEKO_DEFINE_EXCEPTION(InvalidTimeoutException, L"Veko::InvalidTimeoutException")

SyscallException::SyscallException(const wchar_t* file, int line, std::int32_t error) noexcept
    : Exception(file, line)
    , m_error(error)
{
}

void SyscallException::Print(std::wostream& out) const
{
    Exception::Print(out);
    if (m_error != 0) out << L":\nsyscall exception: " << m_error;
}

InvalidTimeoutException::InvalidTimeoutException(const wchar_t* file, int line, std::int64_t timeout) noexcept
    : Exception(file, line)
    , m_timeout(timeout)
{
}

void InvalidTimeoutException::Print(std::wostream& out) const
{
    Exception::Print(out);
    out << L":\ninvalid timeout: " << static_cast<double>(m_timeout) / 1000000.0 << L" seconds";
}

}  // namespace Veko::Utility
