#include "sdk/json/exceptions.h"

#include "platform/codec.h"

namespace Json {

Exception::Exception(std::wstring message)
    : m_message(std::move(message)), m_ansi(platform::WideToAnsi(m_message))
{
}

Exception::~Exception() noexcept = default;

const char* Exception::what() const noexcept { return m_ansi.c_str(); }

RuntimeError::RuntimeError(const std::wstring& message) : Exception(message) {}

LogicError::LogicError(const std::wstring& message) : Exception(message) {}

void throwRuntimeError(const std::wstring& message) { throw RuntimeError(message); }

void throwLogicError(const std::wstring& message) { throw LogicError(message); }

}  // namespace Json
