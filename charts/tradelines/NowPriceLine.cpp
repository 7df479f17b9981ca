/*
 * Draws a horizontal line at the latest price of the chart's stock, with a price tag in the axis
 * strip. Each Draw refreshes the pen from the theme, reads the quote, turns the price into a row
 * and then paints the line and the tag where the clip allows. Along the way it records the covered
 * areas in m_drawn and the tag's box in the rectangle members. When the line is hidden or no price
 * is available, m_drawn stays empty.
 */
#include "charts/tradelines/NowPriceLine.h"

#include <algorithm>
#include <cmath>

#include "charts/common/DrawHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/tradelines/OderLine.h"
#include "charts/tradelines/TradeLineMgr.h"
#include "charts/tradelines/TradeLineRelateWnd.h"
#include "platform/winuser.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"

CNowPriceLine::CNowPriceLine(TradeLineMgr* mgr) : CTradeLine(mgr)
{
    m_kind = TradeLineNowPrice;
    m_id = CreateGuidString();
    m_penStyle = GetUIPropertyMgr()->themePens.lastPrice.style;
}

CNowPriceLine::~CNowPriceLine()
{
    if (m_pen) DeleteObject(m_pen);
}

void CNowPriceLine::UpdatePen()
{
    const ThemePen& theme = GetUIPropertyMgr()->themePens.lastPrice;
    // Saved before the member is overwritten; otherwise the comparison below could not see a
    // change of style.
    const int oldStyle = m_penStyle;
    m_penStyle = theme.style;
    // GDI draws a pen of width 0 one pixel wide, so the width used for the covered area is at
    // least 1.
    m_penWidth = std::max(theme.width, 1);
    if (GetUIPropertyMgr()->settings.lastPriceLine == 2) {
        m_penStyle = PS_NULL;
        if (m_pen) DeleteObject(m_pen);
        m_pen = HPEN();
        return;
    }
    if (m_pen && m_penColour == theme.color && theme.style == oldStyle) return;
    if (m_pen) DeleteObject(m_pen);
    m_pen = CreatePen(theme.style, theme.width, theme.color);
    m_penColour = theme.color;
}

// Fails when the quote service, the item, its price rate or a non-zero price is lacking, so the
// caller never draws a line at zero for want of data. The raw value is a whole number scaled by
// PriceRate: 35205 at 10 is 3520.5.
bool CNowPriceLine::ReadLastPrice(double& price)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes || !m_mgr) return false;
    const Veko::STKPTR key = m_mgr->GetStockKey();
    Veko::DynItemData quote {};
    quotes->CopyQuote(key, &quote, sizeof quote);
    const auto item = quotes->GetItemData(key);
    if (!item || item->PriceRate == 0) return false;
    const auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const std::int32_t picked = advance ? advance->PickValidValue(quote.Now, 0) : quote.Now;
    if (picked == 0) return false;
    price = static_cast<double>(picked) / item->PriceRate;
    return true;
}

void CNowPriceLine::Draw(HDC dc, POINT, double high, double low, int decimals, const RECT& mainRect)
{
    m_drawn.clear();
    UpdatePen();
    CTradeLineRelateWnd* relate = m_mgr ? m_mgr->RelateWnd() : nullptr;
    if (!relate || !relate->IsNowPriceLineAllowed() || GetUIPropertyMgr()->settings.lastPriceLine == 2) return;
    double price = 0;
    if (!ReadLastPrice(price)) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const HGDIOBJ oldFont = SelectObject(dc, ui->fonts.cursor.font);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    m_decimals = decimals;
    const int y = TradeLineRowInArea(PriceToY(relate->IsInvertedAxis(), price, low, high, decimals, mainRect, m_mgr->m_topOffset), mainRect);
    m_labelRect = RECT { mainRect.left, y - 2, mainRect.right, y + 2 };
    const double factor = relate->GetPriceFactor();
    // Only the text is scaled by the factor; the row above was worked out from the unscaled price.
    const double shown = std::fabs(factor - 1.0) > 1e-8 ? price * factor : price;
    m_tagText = DoubleToWString(m_decimals < 0 ? 0 : m_decimals, shown);

    // Setting 1 draws just a short mark at the right edge; the others reaching this point span the
    // whole area.
    const int x0 = ui->settings.lastPriceLine == 1 ? mainRect.right - MarkLength : mainRect.left;
    // What the clip leaves out is not drawn: under an empty clip only the places are worked out
    // (what the line covers, its tag's box).
    RECT clip {};
    const bool clipped = GetClipBox(dc, &clip) != NULLREGION;
    const auto visible = [&](const RECT& box) {
        return clipped && box.left < clip.right && clip.left < box.right && box.top < clip.bottom && clip.top < box.bottom;
    };
    // Widened by the pen on all sides: with y at 200 and a width of 1 it covers rows 198 to 200
    // around the line in row 199.
    const RECT lineBox { x0 - m_penWidth, y - 1 - m_penWidth, mainRect.right + m_penWidth, y + m_penWidth };
    if (visible(lineBox)) {
        const HGDIOBJ oldPen = SelectObject(dc, m_pen);
        MoveToEx(dc, x0, y - 1, nullptr);
        LineTo(dc, mainRect.right, y - 1);
        SelectObject(dc, oldPen);
    }
    m_drawn.push_back(lineBox);

    SIZE size {};
    GetTextExtentPoint32W(dc, m_tagText.c_str(), static_cast<int>(m_tagText.size()), &size);
    RECT strip {};
    relate->GetAxisLabelRect(&strip);
    RECT box { 0, y - size.cy / 2 - 1, 0, y + size.cy / 2 + 1 };
    const bool noStrip = strip.right - strip.left == 0;
    // The tag is placed 7 pixels from the strip's right edge when the strip ends within the main
    // area, and 7 from its left edge when it extends past it. For a text 40 wide, a strip from 0
    // to 60 gives a box from 12 to 53, and one from 500 to 560 gives 507 to 548. Without a strip
    // only the box is worked out and no tag is painted.
    if (noStrip) {
        box.left = 10;
        box.right = size.cx + 11;
    } else if (strip.right <= mainRect.right) {
        box.right = strip.right - 7;
        box.left = box.right - size.cx - 1;
    } else {
        box.left = strip.left + 7;
        box.right = box.left + size.cx + 1;
    }
    if (!noStrip) {
        const RECT cover = CoverOfLabel(box, relate->GetAxisValueLabels());
        // A glyph may reach a pixel past its box.
        const RECT reach { cover.left - 1, cover.top - 1, cover.right + 1, cover.bottom + 1 };
        if (visible(reach)) {
            // The background is filled before the text, so what was painted there earlier does not
            // show through the tag.
            FillRect(dc, &cover, ui->brushes.background);
            const COLORREF oldColour = SetTextColor(dc, m_penColour);
            RECT text = box;
            DrawTextW(dc, m_tagText.c_str(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
            SetTextColor(dc, oldColour);
        }
        m_drawn.push_back(reach);
    }
    // Both members take the tag's box, even when no tag was painted; the narrow band around the
    // line itself is in m_labelRect.
    m_closeRect = box;
    m_lineRect = box;
    SelectObject(dc, oldFont);
    SetBkMode(dc, oldMode);
}
