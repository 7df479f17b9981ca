#include "FieldReaders.h"

#include <cstring>

namespace Veko::TraderApi {

namespace {

bool IsLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsTrailByte(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE; }

// Bytes of the character at `text`: 2 for a whole double-byte character, else 1.
std::size_t CharacterLength(const char* text)
{
    const auto first = static_cast<unsigned char>(text[0]);
    if (IsLeadByte(first) && text[1] != '\0' && IsTrailByte(static_cast<unsigned char>(text[1]))) return 2;
    return 1;
}

// Trims the `length` bytes copied into `text`, which TrimSpaces would measure again.
void TrimCopy(char* text, std::size_t length)
{
    while (length > 0 && text[length - 1] == ' ') --length;
    text[length] = '\0';
    std::size_t start = 0;
    while (text[start] == ' ') ++start;
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}

const char* ReadField(const char* text, char separator, char* out, std::size_t width, bool trim)
{
    if (out && width > 0) out[0] = '\0';
    if (!text) return text;
    std::size_t copied = 0;
    bool full = !out || width == 0;
    const char* at = text;
    while (*at != '\0' && *at != separator) {
        if (static_cast<unsigned char>(*at) < 0x81) {
            if (!full && copied + 1 <= width - 1)
                out[copied++] = *at;
            else
                full = true;
            ++at;
            continue;
        }
        const std::size_t length = CharacterLength(at);
        if (!full && copied + length <= width - 1) {
            std::memcpy(out + copied, at, length);
            copied += length;
        } else {
            // Once a character does not fit, the field is cut there: nothing after it is kept.
            full = true;
        }
        at += length;
    }
    if (out && width > 0) {
        out[copied] = '\0';
        if (trim) TrimCopy(out, copied);
    }
    return *at == '\0' ? at : at + 1;
}

}  // namespace

void TrimSpaces(char* text)
{
    if (!text) return;
    std::size_t length = std::strlen(text);
    while (length > 0 && text[length - 1] == ' ') --length;
    text[length] = '\0';
    std::size_t start = 0;
    while (text[start] == ' ') ++start;
    if (start > 0) std::memmove(text, text + start, length - start + 1);
}

const char* FieldSpan(const char* text, const char** begin, const char** end)
{
    *begin = *end = text;
    if (!text) return text;
    const char* at = text;
    while (*at != '\0' && *at != '|') at += CharacterLength(at);
    *end = at;
    return *at == '\0' ? at : at + 1;
}

const char* NextField(const char* text, char* out, std::size_t width)
{
    return ReadField(text, '|', out, width, true);
}

const char* NextRawField(const char* text, char* out, std::size_t width)
{
    return ReadField(text, '|', out, width, false);
}

const char* NextToken(const char* text, char separator, char* out, std::size_t width)
{
    return ReadField(text, separator, out, width, true);
}

}  // namespace Veko::TraderApi
