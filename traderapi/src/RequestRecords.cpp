#include "RequestRecords.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <locale.h>

namespace Veko::TraderApi {

namespace {

// The C locale, made once: printf's numbers then read "3500.00000" whatever the host chose.
locale_t CLocale()
{
    static const locale_t locale = ::newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

FieldText::FieldText(const char* field, std::size_t width)
{
    std::size_t length = ::strnlen(field, width < sizeof(m_text) ? width : sizeof(m_text) - 1);
    if (const void* bar = std::memchr(field, '|', length)) length = static_cast<const char*>(bar) - field;
    std::memcpy(m_text, field, length);
    m_text[length] = '\0';
}

bool RequestText::Append(const char* format, ...)
{
    if (!m_ok) return false;
    const locale_t previous = ::uselocale(CLocale());
    va_list values;
    va_start(values, format);
    const int written = std::vsnprintf(m_text + m_length, sizeof(m_text) - m_length, format, values);
    va_end(values);
    ::uselocale(previous);
    if (written < 0 || m_length + static_cast<std::size_t>(written) > kRequestTextLimit) {
        m_ok = false;
        return false;
    }
    m_length += static_cast<std::size_t>(written);
    return true;
}

bool RequestText::AppendBytes(const void* bytes, std::size_t length)
{
    if (!m_ok || m_length + length > kRequestTextLimit) {
        m_ok = false;
        return false;
    }
    std::memcpy(m_text + m_length, bytes, length);
    m_length += length;
    m_text[m_length] = '\0';
    return true;
}

char SideCode(char direction) { return direction == '0' ? '0' : '1'; }

char OffsetCode(char offsetFlag)
{
    if (offsetFlag == '3') return '2';
    if (offsetFlag == '4' || offsetFlag == '1') return '1';
    return '0';
}

char HedgeCode(char hedgeFlag) { return hedgeFlag == '2' || hedgeFlag == '3' ? hedgeFlag : '1'; }

}  // namespace Veko::TraderApi
