/*
 * Builds a one-line quote summary as coloured text pieces and draws them from left to right.
 * Pieces fetches filtered prices and picks each colour by comparison with a reference price; Draw
 * calls it on each paint, measures each piece and places it after the one before. Prices stay in
 * their stored integer form until they are formatted.
 */
#include "charts/common/QuoteSummaryLine.h"

#include <algorithm>
#include <cstdint>

#include "charts/component/UIPropertyMgr.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/TextFormat.h"

// A rate of 0 or less becomes 1, so the price text can divide by it.
QuoteSummaryLine::QuoteSummaryLine(const Veko::DynItemData& quote, int decimals, double priceRate,
                                   const Veko::STKPTR& stock)
    : m_quote(quote), m_decimals(decimals), m_priceRate(priceRate > 0 ? priceRate : 1), m_stock(stock)
{
}

std::vector<QuoteSummaryPiece> QuoteSummaryLine::Pieces()
{
    std::vector<QuoteSummaryPiece> pieces;
    // Without the service there is no valid price to show, and a paint must not throw.
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    if (!advance) return pieces;
    const CUIPropertyMgr* ui = GetUIPropertyMgr();
    const std::int32_t last = advance->PickValidValue(m_quote.Now, 0);
    const std::int32_t high = advance->PickValidValue(m_quote.High, 0);
    const std::int32_t low = advance->PickValidValue(m_quote.Low, 0);
    const std::int32_t open = advance->PickValidValue(m_quote.Open, 0);
    // The user's changeMethod setting picks the reference, which drives both the percentage and
    // the colours.
    const std::int32_t reference =
        advance->PickValidValue(advance->GetRefPriceByKind(m_stock, ui->settings.changeMethod), 0);
    const auto colourOf = [&](std::int32_t value) {
        if (value > reference) return ui->colors.priceUp;
        if (value < reference) return ui->colors.priceDown;
        return ui->colors.priceFlat;
    };
    // Zero stands for no price. A stored 123450 with a rate of 100 and 2 decimals shows as
    // 1234.50.
    const auto price = [&](std::int32_t value) {
        return value == 0 ? std::wstring(L"---") : DoubleToWString(m_decimals, value / m_priceRate);
    };
    const COLORREF label = ui->colors.text;
    pieces.push_back({ L"[最新:", label, 0 });
    pieces.push_back({ price(last), colourOf(last), 0 });
    std::wstring change = L"---";
    // In 64 bits: the product overflows 32 for large prices. A zero reference has no change.
    if (last != 0 && reference != 0) {
        // With last 10200 and reference 10000 this is 200 * 100 / 10000 = 2, shown as "+2.00%".
        // The price rate would cancel out, so it is not applied.
        const double percent = static_cast<double>((static_cast<std::int64_t>(last) - reference) * 100) / reference;
        // Only the plus is added by hand; a negative number brings its own sign.
        change = (percent > 0 ? L"+" : L"") + DoubleToWString(2, percent) + L"%";
    }
    pieces.push_back({ change, colourOf(last), 4 });
    const std::pair<const wchar_t*, std::int32_t> fields[] = {
        { L"最高:", high }, { L"最低:", low }, { L"今开:", open }, { L"昨结:", m_quote.LastClear }
    };
    for (const auto& [name, value] : fields) {
        // The gap of 4 goes before the name, so a value sits directly against its label.
        pieces.push_back({ name, label, 4 });
        pieces.push_back({ price(value), colourOf(value), 0 });
    }
    pieces.push_back({ L"]", label, 0 });
    return pieces;
}

void QuoteSummaryLine::Draw(HDC dc, const RECT& rect, UINT format)
{
    if (!dc) return;
    m_rect = rect;
    const COLORREF previous = GetTextColor(dc);
    int left = rect.left;
    for (const QuoteSummaryPiece& piece : Pieces()) {
        left += piece.gap;
        // Nothing further can be visible, as positions only move right.
        if (left >= m_rect.right) break;
        SIZE size {};
        // Measured with the font selected in the DC, so the caller must select it before Draw.
        GetTextExtentPoint32W(dc, piece.text.c_str(), static_cast<int>(piece.text.size()), &size);
        // The last visible piece is cut at the right edge. With left 10, gap 4 and width 30 the
        // box runs from 14 to 44, and the next piece starts from 44.
        RECT box { left, rect.top, std::min<int>(m_rect.right, left + size.cx), rect.bottom };
        SetTextColor(dc, piece.colour);
        DrawTextW(dc, piece.text.c_str(), static_cast<int>(piece.text.size()), &box, format);
        left = box.right;
    }
    SetTextColor(dc, previous);
}
