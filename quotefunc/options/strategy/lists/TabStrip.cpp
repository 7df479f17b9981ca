#include "options/strategy/lists/TabStrip.h"

namespace zrfunc::stgy {

void CTabStrip::Add(const std::wstring& caption) { tabs.emplace_back(caption); }

int CTabStrip::Select(int index)
{
    for (std::size_t i = 0; i < tabs.size(); ++i) tabs[i].selected = static_cast<int>(i) == index;
    return static_cast<int>(tabs.size());
}

int CTabStrip::HitTest(int x, int y)
{
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        const RECT& r = tabs[i].rect;
        if (x >= r.left && x <= r.right && y >= r.top && y <= r.bottom) {
            Select(static_cast<int>(i));
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CTabStrip::Layout(int width, int height)
{
    stripRect = { -1, -1, width - 1, height - 1 };
    const int n = static_cast<int>(tabs.size());
    if (n == 0) return;
    const int c = width / n, d = height / n;
    for (int i = 0; i < n; ++i) {
        const int overlap = i + 1 < n ? 1 : 0;
        tabs[static_cast<std::size_t>(i)].rect = vertical == 0 ? RECT { -1 + i * c, -1, -1 + i * c + c + overlap, height - 1 }
                                                               : RECT { -1, -1 + i * d, width - 1, -1 + i * d + d + overlap };
    }
}

}  // namespace zrfunc::stgy
