// The field readers of the trade-front records and the front addresses: each copies one field
// of a zero-terminated text up to its separator (or the end), at most `width` - 1 bytes, always
// terminated, never splitting a GBK double-byte character (a lead byte 0x81-0xFE followed by a
// byte 0x40-0xFE counts as one character, also where its second byte equals the separator),
// and answers the position after the separator, or the end of the text.
#pragma once

#include <cstddef>

namespace Veko::TraderApi {

// Separator "|", spaces trimmed at both ends of the copy.
const char* NextField(const char* text, char* out, std::size_t width);
// Separator "|", no trimming: order references and ids keep their leading spaces.
const char* NextRawField(const char* text, char* out, std::size_t width);
// Any separator ("\0" reads to the end), spaces trimmed at both ends of the copy.
const char* NextToken(const char* text, char separator, char* out, std::size_t width);

// The copy readers, for fixed-width destinations.
template <std::size_t N>
const char* NextField(const char* text, char (&out)[N]) { return NextField(text, out, N); }
template <std::size_t N>
const char* NextRawField(const char* text, char (&out)[N]) { return NextRawField(text, out, N); }
template <std::size_t N>
const char* NextToken(const char* text, char separator, char (&out)[N]) { return NextToken(text, separator, out, N); }

// The "|" field at `text`, walked as the copy readers walk it, without a copy: [*begin, *end)
// holds its bytes; answers the position after the separator, or the end of the text.
const char* FieldSpan(const char* text, const char** begin, const char** end);

// Removes leading and trailing spaces of a zero-terminated text in place.
void TrimSpaces(char* text);

}  // namespace Veko::TraderApi
