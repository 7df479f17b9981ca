#include "manage/search/SearchItem.h"

namespace zrmanage {

std::wstring SearchText(std::wstring_view text, std::size_t limit)
{
    const std::size_t end = text.find(L'\0');
    if (end != std::wstring_view::npos) text = text.substr(0, end);
    return std::wstring(text.substr(0, limit));
}

bool BeginsWith(std::wstring_view text, std::wstring_view prefix) { return text.substr(0, prefix.size()) == prefix; }

}  // namespace zrmanage
