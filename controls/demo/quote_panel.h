// The gallery's quote panel, right of the quote grid: the chosen contract's code and market,
// its day in four figures and the five levels of asks and bids with their volumes. A plain
// child window of the gallery.
#pragma once

#include <array>

#include "controls/StaticGroup.h"
#include "controls/VkColorStatic.h"
#include "gallery_market.h"
#include "platform/afx/afxwin.h"

namespace gallery {

class QuotePanel : public CWnd {
public:
    QuotePanel();
    ~QuotePanel() override;

    // As high as its content, from `topLeft` in the parent.
    bool Make(CWnd* parent, POINT topLeft, int width, CFont& font);
    void ShowContract(const Row& row);
    // Where the panel ends in its parent.
    int Bottom() const { return m_bottom; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr int kLevels = 5;

    void Paint();

    CFont* m_font { nullptr };
    CVkColorStatic m_title;
    CStaticGroup m_summary;
    std::array<CVkColorStatic, 2 * kLevels> m_book;  // the asks from the fifth down, then the bids
    RECT m_bookFrame {};
    int m_bottom { 0 };
};

}  // namespace gallery
