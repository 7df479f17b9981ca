#include "frame/panels/StatusBarMessage.h"

#include <algorithm>

#include "platform/format.h"

namespace {

constexpr std::wstring_view ItemOpen = L"<item>";
constexpr std::wstring_view ItemClose = L"</item>";
constexpr std::wstring_view NameKey = L"name=";
constexpr std::wstring_view ColorKey = L"color=0x";
constexpr std::wstring_view ShiftKey = L"shift=";
constexpr std::size_t NameStart = 6;  // just after "<name="
constexpr std::size_t ColorDigits = 9;
constexpr std::size_t ShiftDigits = 2;

std::wstring ItemText(const std::wstring& text, COLORREF color, int spacing)
{
    return platform::FormatW(L"<item><name=%s color=0x%.3d%.3d%.3d shift=%.2d></item>", text.c_str(),
                             int(GetRValue(color)), int(GetGValue(color)), int(GetBValue(color)), spacing);
}

// The leading decimal digits of at most `count` characters; 0 when there are none.
int Decimal(std::wstring_view digits)
{
    int value = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') break;
        value = value * 10 + (c - L'0');
    }
    return value;
}

COLORREF ReadColor(std::wstring_view item)
{
    const auto at = item.find(ColorKey);
    if (at == std::wstring_view::npos) return 0xFFFFFF;
    const std::wstring_view digits = item.substr(at + ColorKey.size());
    if (digits.size() < ColorDigits) return 0xFFFFFF;
    const auto part = [&](std::size_t index) { return BYTE(std::min(Decimal(digits.substr(3 * index, 3)), 255)); };
    return RGB(part(0), part(1), part(2));
}

int ReadSpacing(std::wstring_view item)
{
    const auto at = item.find(ShiftKey);
    if (at == std::wstring_view::npos) return 0;
    return Decimal(item.substr(at + ShiftKey.size(), ShiftDigits));
}

StatusBarSegment ReadSegment(std::wstring_view item)
{
    StatusBarSegment segment;
    std::wstring_view rest = item;
    if (item.find(NameKey) != std::wstring_view::npos) {
        const std::wstring_view name = item.size() > NameStart ? item.substr(NameStart) : std::wstring_view();
        const std::wstring_view text = name.substr(0, name.find(L' '));
        segment.text = std::wstring(text);
        rest = item.substr(std::min(item.size(), NameStart + text.size()));
    } else {
        segment.text = std::wstring(item);
    }
    segment.color = ReadColor(rest);
    segment.spacing = ReadSpacing(rest);
    return segment;
}

}  // namespace

void StatusBarMessage::SetItem(const std::wstring& text, COLORREF color, int spacing)
{
    m_items = ItemText(text, color, spacing);
}

void StatusBarMessage::AddItem(const std::wstring& text, COLORREF color, int spacing)
{
    m_items += ItemText(text, color, spacing);
}

std::wstring StatusBarMessage::ToText() const { return L"<message align = center>" + m_items + L"</message>"; }

std::vector<StatusBarSegment> ReadStatusBarSegments(const std::wstring& message)
{
    std::vector<StatusBarSegment> segments;
    const std::wstring_view text = message;
    std::size_t at = 0;
    while (true) {
        const auto open = text.find(ItemOpen, at);
        if (open == std::wstring_view::npos) break;
        const std::size_t begin = open + ItemOpen.size();
        const auto close = text.find(ItemClose, begin);
        // A cut message ends with what it holds.
        const std::size_t end = close == std::wstring_view::npos ? text.size() : close;
        segments.push_back(ReadSegment(text.substr(begin, end - begin)));
        if (close == std::wstring_view::npos) break;
        at = close + ItemClose.size();
    }
    return segments;
}
