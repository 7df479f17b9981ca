// The one-line quote summary a chart title shows after its indicator names ("[最新:... 昨结:...]")
// and the name of an instrument's market category. The summary is made for one drawing from a
// copy of the quote block and dropped after it. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/quote/STKPTR.h"

namespace Veko {
struct DynItemData;
}

// One text of the summary with its colour; `gap` pixels come before it.
struct QuoteSummaryPiece {
    std::wstring text;
    COLORREF colour { 0 };
    int gap { 0 };
};

class QuoteSummaryLine {
public:
    QuoteSummaryLine(const Veko::DynItemData& quote, int decimals, double priceRate, const Veko::STKPTR& stock);

    // The texts in order; none without the advanced data service.
    std::vector<QuoteSummaryPiece> Pieces();
    // From the rectangle's left, each text cut at its right edge; `format` is DrawTextW's.
    void Draw(HDC dc, const RECT& rect, UINT format);

    const Veko::DynItemData& m_quote;
    int m_decimals;
    double m_priceRate;
    Veko::STKPTR m_stock;
    RECT m_rect {};
};
