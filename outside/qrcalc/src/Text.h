// Text helpers of the engine: names fold to upper case in ASCII only (GBK has no other case),
// and texts that reach a record must be representable in GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qrcalc {

std::wstring FoldName(std::wstring_view name);
// The GBK bytes of a text, or nothing when a character has no GBK form.
std::optional<std::string> ToGbk(std::wstring_view text);
// A name that may become a file's indicator name: not empty, no separators, "..", control
// characters or characters without a GBK form, at most `maxBytes` GBK bytes.
bool IsSafeIndicatorName(std::wstring_view name, std::size_t maxBytes);

// UTF-8 decoded to code points; `errorOffset` is the byte offset of the first bad sequence.
struct DecodedText {
    std::wstring text;
    std::optional<std::size_t> errorOffset;
};
DecodedText DecodeUtf8(std::string_view bytes);

// A number written in ASCII (a leading '+' allowed), finite, nothing else around it.
std::optional<double> ParseNumber(std::wstring_view text);

}  // namespace qrcalc
