// Request records of the trade-front protocol: "R|MAC|request id|command|...|", each field
// ended by "|". Numbers are written in the C locale whatever the host has set; a text member is
// read up to its width and cut at its first "|", so that it cannot shift the fields after it.
#pragma once

#include <cstddef>
#include <string_view>

namespace Veko::TraderApi {

// The longest record a request makes (a login with both information blocks is well under it).
inline constexpr std::size_t kRequestTextLimit = 4096;

// A member text ready for a record: at most its width, up to its first "|".
class FieldText {
public:
    template <std::size_t N>
    explicit FieldText(const char (&field)[N]) : FieldText(field, N)
    {
    }
    FieldText(const char* field, std::size_t width);
    const char* c_str() const { return m_text; }

private:
    char m_text[256] {};
};

// Cuts a host's member text in place at its first "|" or "'" (login and password texts).
template <std::size_t N>
void CutAtSeparator(char (&field)[N])
{
    for (std::size_t i = 0; i < N && field[i] != '\0'; ++i)
        if (field[i] == '|' || field[i] == '\'') {
            field[i] = '\0';
            return;
        }
}

// A record text built by the formats of the protocol, in the C locale.
class RequestText {
public:
    // Appends `format` with its values; false once the record would be over the limit.
    bool Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool AppendBytes(const void* bytes, std::size_t length);
    const char* data() const { return m_text; }
    int size() const { return static_cast<int>(m_length); }
    bool ok() const { return m_ok; }

private:
    char m_text[kRequestTextLimit + 1] {};
    std::size_t m_length { 0 };
    bool m_ok { true };
};

// The translations of the order records.
char SideCode(char direction);
char OffsetCode(char offsetFlag);
char HedgeCode(char hedgeFlag);
// A code character, or `zero` in its place when the host left it zero.
inline char CodeOr(char code, char zero) { return code == '\0' ? zero : code; }

}  // namespace Veko::TraderApi
