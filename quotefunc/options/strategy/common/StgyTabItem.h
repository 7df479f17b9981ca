// CStgyTabItem: one tab of the strategy catalogue: its rectangle, caption and selection, and
// how it paints itself in the component theme's column-tab colours. The user-interface thread.
#pragma once

#include <string>

#include "platform/wingdi.h"

namespace zrfunc::stgy {

class CStgyTabItem {
public:
    explicit CStgyTabItem(std::wstring caption) : m_caption(std::move(caption)) {}

    std::wstring GetText() const { return m_caption; }
    // Leaves the DC's text colour, background mode and font as it found them.
    void Paint(HDC dc) const;

    RECT rect {};
    bool selected { false };

private:
    std::wstring m_caption;
};

}  // namespace zrfunc::stgy
