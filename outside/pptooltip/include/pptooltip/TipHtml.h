// The markup of the HTML tool-tip kit: <b>, <i>, <u>, <br>, <font color=...>, <a href=...> (or msg=) and
// character entities, read into runs of equally styled text. Tips come from files users edit, so
// any text reads: an unknown tag is dropped, an unclosed one shows as text, tags left open end
// with the text, and an unknown entity stays as written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"

namespace pptooltip {

struct TipRun {
    std::wstring text;
    bool bold { false };
    bool italic { false };
    bool underline { false };
    bool lineBreak { false };         // a <br>, with no text
    std::optional<COLORREF> color;    // none: the tip's text colour
    std::wstring href;                // the link the run belongs to, empty for none

    bool operator==(const TipRun&) const = default;
};

std::vector<TipRun> ParseTipHtml(const std::wstring& html);

// "#RRGGBB" (or without "#"); none for anything else.
std::optional<COLORREF> ParseHtmlColor(const std::wstring& text);

}  // namespace pptooltip
