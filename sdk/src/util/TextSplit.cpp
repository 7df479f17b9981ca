#include "sdk/util/TextSplit.h"

namespace {

bool IsQuote(wchar_t c) { return c == L'\'' || c == L'"'; }

void PushPart(std::wstring& part, std::vector<std::wstring>& parts)
{
    if (part.empty()) return;
    parts.push_back(std::move(part));
    part.clear();
}

}  // namespace

bool SplitText(const std::wstring& text, const std::wstring& separators, std::vector<std::wstring>& parts)
{
    return SplitText(text, separators, parts, false);
}

bool SplitText(const std::wstring& text, const std::wstring& separators, std::vector<std::wstring>& parts, bool plain)
{
    std::wstring part;
    wchar_t quote = 0;
    const size_t length = text.size();
    for (size_t i = 0; i < length; ++i) {
        const wchar_t c = text[i];
        const bool isSeparator = separators.find(c) != std::wstring::npos;
        if (plain) {
            if (isSeparator) PushPart(part, parts);
            else part += c;
        } else if (quote) {
            if (c == L'\\' && i + 1 < length && text[i + 1] == quote) part += text[++i];
            else if (c == quote) quote = 0;
            else part += c;
        } else if (IsQuote(c)) {
            quote = c;
        } else if (c == L'\\' && i + 1 < length && IsQuote(text[i + 1])) {
            part += text[++i];
        } else if (isSeparator) {
            PushPart(part, parts);
        } else {
            part += c;
        }
    }
    PushPart(part, parts);
    return quote == 0;
}

bool SplitTextSkipEmpty(const std::wstring& text, const std::wstring& separators, std::list<std::wstring>& parts)
{
    size_t start = text.find_first_not_of(separators);
    while (start != std::wstring::npos) {
        const size_t end = text.find_first_of(separators, start);
        parts.push_back(text.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start));
        start = end == std::wstring::npos ? end : text.find_first_not_of(separators, end);
    }
    return true;
}

std::wstring ReplaceAll(const std::wstring& text, const std::wstring& pattern, const std::wstring& replacement)
{
    if (pattern.empty()) return text;
    std::wstring out;
    out.reserve(text.size());
    size_t from = 0;
    for (size_t at = text.find(pattern); at != std::wstring::npos; at = text.find(pattern, from)) {
        out.append(text, from, at - from);
        out += replacement;
        from = at + pattern.size();
    }
    out.append(text, from, std::wstring::npos);
    return out;
}

std::wstring TrimText(const std::wstring& text, const std::wstring& characters)
{
    const size_t first = text.find_first_not_of(characters);
    if (first == std::wstring::npos) return {};
    const size_t last = text.find_last_not_of(characters);
    return text.substr(first, last - first + 1);
}

std::wstring JoinText(const std::list<std::wstring>& parts, const std::wstring& separator)
{
    std::wstring joined;
    bool first = true;
    for (const std::wstring& part : parts) {
        if (!first) joined += separator;
        joined += part;
        first = false;
    }
    return joined;
}
