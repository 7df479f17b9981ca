#include "statics/TabItems.h"

#include <algorithm>

namespace {

// A null text counts as an empty one.
const wchar_t* OrEmpty(const wchar_t* text) { return text ? text : L""; }

}  // namespace

tab_item_s2::tab_item_s2(const wchar_t* title, bool isSelectable)
    : text(OrEmpty(title))
    , selectable(isSelectable)
{
}

void tab_item_s2::SetText(const wchar_t* title)
{
    text = OrEmpty(title);
    textWidth = infoWidth = itemWidth = 0;
}

void tab_item_s2::SetInfo(const wchar_t* infoText)
{
    info = OrEmpty(infoText);
    textWidth = infoWidth = itemWidth = 0;
}

void tab_item_s2::FitWidth(int width)
{
    const int w = std::max(width, MinFixedWidth);
    itemWidth = w;
    if (!text.empty() && !info.empty()) {
        textWidth = infoWidth = (w - TwoTextMargin) / 2;
    } else if (text.empty() && !info.empty()) {
        infoWidth = w - OneTextMargin;
    } else {
        textWidth = w - OneTextMargin;
    }
}
