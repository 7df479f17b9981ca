/*
 * Draws the rows and the column header of a small quotation list and turns clicks into sort
 * messages or stock changes. The header derives three column rectangles from the wrapper's width,
 * and rows read those same rectangles while painting, so the header must be laid out before a row
 * can show text. A row is bound to a stock first; painting then fetches the current quote, draws
 * the change and then the price. A price that differs from the last painted one starts a flash,
 * which a later expiry check ends. The selected row is kept in the shared host, so selecting one
 * row deselects the other.
 */
#include "charts/minilist/QLRow.h"

#include <cmath>

#include "charts/common/PriceFormat.h"
#include "charts/component/ChartHelpers.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/minilist/MiniQuotationList.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"

namespace {

// Differences below this count as none when choosing a direction colour.
constexpr double QLRowFlatEpsilon = 1e-8;

// A negative decimal count means no fixed precision: %g then gives up to six significant digits
// without trailing zeros, so 12.50 becomes "12.5".
std::wstring QLRowNumber(double value, std::int32_t decimals)
{
    if (decimals < 0) return platform::FormatW(L"%g", value);
    return FormatPrice(value, decimals);
}

void QLRowFill(HDC dc, const RECT& rect, COLORREF color)
{
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void QLRowLine(HDC dc, int x1, int y, int x2, COLORREF color)
{
    // The pen has to be deselected before it is deleted, because GDI does not free an object that
    // is still selected into a device context.
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, x1, y, nullptr);
    LineTo(dc, x2, y);
    SelectObject(dc, old);
    DeleteObject(pen);
}

// The rectangle is taken by value because DrawTextW wants a writable one. A null font keeps
// whatever font the context already has. The text colour is not restored, so each caller passes
// its own, and callers set the transparent background mode beforehand.
void QLRowText(HDC dc, const std::wstring& text, RECT rect, UINT format, HFONT font, COLORREF color)
{
    HGDIOBJ old {};
    if (font) old = SelectObject(dc, font);
    SetTextColor(dc, color);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
    if (old) SelectObject(dc, old);
}

COLORREF QLRowDirectionColor(double difference, COLORREF flat, COLORREF up, COLORREF down)
{
    if (std::fabs(difference) < QLRowFlatEpsilon) return flat;
    return difference > 0 ? up : down;
}

// Turns the "no value" marker into 0, which the formatting functions below treat as a missing
// price. Without the service, only the smallest 32-bit integer counts as that marker.
std::int32_t QLRowValid(Veko::Interface::AdvanceDataSvcI* advance, std::int32_t value)
{
    if (advance) return advance->PickValidValue(value, 0);
    return value == static_cast<std::int32_t>(0x80000000u) ? 0 : value;
}

}  // namespace

// Prices are integers scaled by the divisor. With now 1050, ref 1000 and divisor 100 the
// difference is 50, the value 0.5 and the rate 50 * 100 / 1000 = 5 percent. A missing price or a
// divisor of zero or less returns the default texts, which also avoids dividing by zero.
QLChangeTexts QLFormatChange(std::int32_t now, std::int32_t ref, std::int32_t divisor, std::int32_t decimals)
{
    QLChangeTexts texts;
    if (now == 0 || ref == 0 || divisor <= 0) return texts;
    // Both operands are widened first, since subtracting two 32-bit integers could overflow.
    const double difference = static_cast<double>(now) - static_cast<double>(ref);
    texts.value = difference / divisor;
    texts.change = QLRowNumber(texts.value, decimals);
    texts.rate = FormatPrice(difference * 100.0 / static_cast<double>(ref), 2) + L"%";
    return texts;
}

std::wstring QLFormatPrice(std::int32_t price, std::int32_t divisor, std::int32_t decimals)
{
    if (price == 0 || divisor <= 0) return L"--";
    return QLRowNumber(static_cast<double>(price) / divisor, decimals);
}

// ---- CQLTitle

CQLTitle::CQLTitle(QLHost* host, CBaseUI* parent) : CBaseUI(host, parent) {}

CQLTitle::~CQLTitle() = default;

void CQLTitle::SetPos(int x, int y, int width, int height)
{
    LayoutColumns();
    CBaseUI::SetPos(x, y, width, height);
}

// Without a wrapper the columns stay as they were, possibly empty, which is why the row drawing
// methods check the column count. For a width of 210 the columns span 4 to 69, 69 to 140 and 140
// to 210; the last one ends at the full width and so absorbs what truncation cut off. Only left
// and right are set here.
void CQLTitle::LayoutColumns()
{
    CMiniQuotationListWrap* wrap = QLHostOf() ? QLHostOf()->wrap : nullptr;
    if (!wrap) return;
    const int width = wrap->GetWidth();
    m_columns.assign(3, QLColumn {});
    const UINT right = DT_RIGHT | DT_SINGLELINE | DT_VCENTER;
    m_columns[0].rect.left = 4;
    m_columns[0].rect.right = static_cast<int>(width * 0.33);
    m_columns[0].caption = L"代码名称";
    m_columns[1].rect.left = m_columns[0].rect.right;
    m_columns[1].rect.right = static_cast<int>(m_columns[1].rect.left + width * 0.34);
    m_columns[1].caption = L"最新价";
    m_columns[1].format = right;
    m_columns[2].rect.left = m_columns[1].rect.right;
    m_columns[2].rect.right = width;
    m_columns[2].caption = L"涨跌幅度";
    m_columns[2].format = right;
    m_columns[2].rightInset = 2;
}

bool CQLTitle::Paint(HDC dc, const RECT*)
{
    CMiniQuotationListWrap* wrap = QLHostOf() ? QLHostOf()->wrap : nullptr;
    if (wrap && !wrap->IsVisible()) return false;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    QLRowFill(dc, m_rect, ui->colors.background);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        QLColumn& column = m_columns[i];
        // Completes the rectangles with the vertical extent that LayoutColumns leaves at zero.
        // OnClickAt needs it, as PtInRect never matches a rectangle without height.
        column.rect.top = m_rect.top;
        column.rect.bottom = m_rect.bottom;
        std::wstring caption = column.caption;
        if (static_cast<int>(i) == m_arrowColumn) caption += m_arrowUp ? L"↑" : L"↓";
        // The inset is applied to a copy, so the column edges used by the rows and by hit testing
        // do not move.
        RECT text = column.rect;
        text.right -= column.rightInset;
        QLRowText(dc, caption, text, column.format, ui->fonts.header.font, ui->colors.tabText);
    }
    QLRowLine(dc, m_rect.left, m_rect.bottom - 1, m_rect.right, ui->colors.boundary);
    return true;
}

// Sends the index of the clicked column to the parent. PtInRect excludes the right edge, so a
// point on the border between two columns belongs to the right-hand one.
void CQLTitle::OnClickAt(POINT point, bool& handled)
{
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        if (!PtInRect(&m_columns[i].rect, point)) continue;
        if (m_parent) m_parent->PostMsg(1425, static_cast<WPARAM>(i), 0);
        handled = true;
        return;
    }
}

// ---- QLRow

QLRow::QLRow(QLHost* host, CMiniQuotationList* list, CQLTitle* header)
    : CBaseUI(host, list), m_header(header), m_list(list)
{
}

QLRow::~QLRow() = default;

// Resetting the last price to 0 matters for the next stock: DrawPrice takes the first price after
// that as a baseline and does not flash.
void QLRow::Clear()
{
    m_stock = Veko::STKPTR();
    m_item.reset();
    m_flashing = false;
    m_flashStart = 0;
    m_lastPrice = 0;
}

// Binding the same stock again returns early, so a running flash and the last painted price
// survive a list refresh.
bool QLRow::SetStock(const Veko::STKPTR& stock)
{
    if (stock.MarketID == m_stock.MarketID && Veko::CompareStockCode(stock.VKCode, m_stock.VKCode) == 0) return true;
    // The old stock's price must not be compared with the new one's, or the first paint would
    // flash for no price movement.
    m_flashing = false;
    m_flashStart = 0;
    m_lastPrice = 0;
    m_stock = Veko::STKPTR(stock.MarketID, stock.VKCode, -1, -1);
    auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    m_item = quotes ? quotes->GetItemData(m_stock) : nullptr;
    return m_item != nullptr;
}

bool QLRow::Paint(HDC dc, const RECT*)
{
    QLHost* host = QLHostOf();
    CMiniQuotationListWrap* wrap = host ? host->wrap : nullptr;
    if (wrap && !wrap->IsVisible()) return false;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const bool selected = host && host->selected == this;
    QLRowFill(dc, m_rect, selected ? ui->colors.activeRowBack : ui->colors.background);
    // A negative market marks an empty row, which gets its background but no text and no boundary
    // line.
    if (m_stock.MarketID < 0) return true;

    // Zeroed first, so that a missing service leaves the price at 0 and the cell shows "--".
    Veko::DynItemData quote {};
    auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (quotes) quotes->CopyQuote(m_stock, &quote, sizeof quote);
    auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    const std::int32_t now = QLRowValid(advance.get(), quote.Now);
    SetBkMode(dc, TRANSPARENT);
    // The three drawing methods dereference m_item without testing it, so this check guards them
    // all. DrawChange has to come before DrawPrice, because it stores the reference price from
    // which DrawPrice picks its colour.
    if (m_item) {
        DrawName(dc);
        DrawChange(dc, now);
        DrawPrice(dc, now);
    }
    QLRowLine(dc, m_rect.left, m_rect.bottom - 1, m_rect.right, ui->colors.boundary);
    return true;
}

// Splits the row at its middle: the name goes in the upper half and the code in the lower. The
// name's measured width also decides whether a contract marker fits beside it.
void QLRow::DrawName(HDC dc)
{
    if (!m_header || m_header->m_columns.empty()) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    QLHost* host = QLHostOf();
    CMiniQuotationListWrap* wrap = host ? host->wrap : nullptr;
    const RECT& column = m_header->m_columns[0].rect;
    const int middle = m_rect.top + (m_rect.bottom - m_rect.top) / 2;
    RECT name { column.left, m_rect.top + m_margin, column.right, middle };
    // The special name colour is for stocks in the user's own block, except while the list itself
    // shows CUSTOM_BLOCK_ID_3.
    const bool custom = zrgraph::IsInSelfStockBlock(m_stock) && wrap && m_list && m_list->SourceId() != L"CUSTOM_BLOCK_ID_3";
    HFONT nameFont = ui->fonts.miniListName.font;
    HGDIOBJ old {};
    // Measuring needs the same font that draws the name, or the marker position computed from the
    // extent would be off.
    if (nameFont) old = SelectObject(dc, nameFont);
    SIZE extent {};
    GetTextExtentPoint32W(dc, m_item->Name.c_str(), static_cast<int>(m_item->Name.size()), &extent);
    if (old) SelectObject(dc, old);
    QLRowText(dc, m_item->Name, name, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, nameFont,
              custom ? ui->colors.customStockName : ui->colors.name);
    if (wrap && m_list && (m_item->MainContractMark == 1 || m_item->MainContractMark == 2)) {
        // The marker starts 2 pixels after the name: with a column left of 4 and a name 40 wide,
        // at 46. It is left out when it would cross the column's right edge, which includes names
        // long enough to be cut with an ellipsis.
        RECT marker { column.left + extent.cx + 2, name.top, 0, name.top + extent.cy };
        marker.right = marker.left + m_list->m_markerSize.cx;
        if (column.right >= marker.right) {
            const bool main = m_item->MainContractMark == 1;
            QLRowText(dc, main ? L"主" : L"次", marker, DT_RIGHT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                      ui->fonts.commonSmallerText.font, main ? ui->colors.mainContractText : ui->colors.subMainContractText);
        }
    }
    RECT code { column.left, middle, column.right, m_rect.bottom - m_margin };
    QLRowText(dc, m_item->VKCode, code, DT_SINGLELINE | DT_VCENTER, ui->fonts.miniListNumber.font, ui->colors.code);
}

void QLRow::DrawChange(HDC dc, std::int32_t now)
{
    if (!m_header || m_header->m_columns.size() < 3) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    QLHost* host = QLHostOf();
    CMiniQuotationListWrap* wrap = host ? host->wrap : nullptr;
    const RECT& column = m_header->m_columns[2].rect;
    int right = column.right - 4;
    // The last column spans the full wrapper width, so a visible scroll bar would cover
    // right-aligned text unless its width is taken off.
    if (wrap && wrap->IsScrollBarShown()) right -= wrap->ScrollBarWidth();
    const int middle = m_rect.top + (m_rect.bottom - m_rect.top) / 2;
    auto advance = Veko::Kernel::GetNamedService<Veko::Interface::AdvanceDataSvcI, L"AdvanceDataSvc">();
    // Kept in a member because DrawPrice reads it later in the same paint. It is 0 without the
    // service, and the change texts then stay at their defaults.
    m_refPrice = advance ? QLRowValid(advance.get(), advance->GetRefPriceByKind(m_stock, ui->settings.changeMethod)) : 0;
    const QLChangeTexts texts = QLFormatChange(now, m_refPrice, m_item->PriceRate, m_item->Deci);
    const COLORREF color = QLRowDirectionColor(texts.value, ui->colors.priceFlat, ui->colors.priceUp, ui->colors.priceDown);
    const UINT format = DT_RIGHT | DT_SINGLELINE | DT_VCENTER;
    QLRowText(dc, texts.change, RECT { column.left, m_rect.top + m_margin, right, middle }, format,
              ui->fonts.miniListNumber.font, color);
    QLRowText(dc, texts.rate, RECT { column.left, middle, right, m_rect.bottom - m_margin }, format,
              ui->fonts.miniListNumber.font, color);
}

// Detects price changes by comparing with the last painted price, so several changes between two
// paints count as one. Going from 0 to 1050 only records the price; from 1050 to 1051 starts a
// flash, and a further change restarts its timer.
void QLRow::DrawPrice(HDC dc, std::int32_t price)
{
    if (!m_header || m_header->m_columns.size() < 2) return;
    CUIPropertyMgr* ui = GetUIPropertyMgr();
    const RECT& column = m_header->m_columns[1].rect;
    const RECT cell { column.left + 2, m_rect.top, column.right, m_rect.bottom };
    if (m_lastPrice == 0) {
        m_lastPrice = price;
    } else if (price != m_lastPrice) {
        m_lastPrice = price;
        m_flashStart = GetTickCount();
        m_flashing = true;
    }
    const std::int32_t divisor = m_item->PriceRate;
    const double difference =
        divisor > 0 ? (static_cast<double>(price) - static_cast<double>(m_refPrice)) / divisor : 0.0;
    const COLORREF color =
        m_flashing ? QLRowDirectionColor(difference, ui->colors.flashFlat, ui->colors.flashUp, ui->colors.flashDown)
                   : QLRowDirectionColor(difference, ui->colors.priceFlat, ui->colors.priceUp, ui->colors.priceDown);
    QLRowText(dc, QLFormatPrice(price, divisor, m_item->Deci), cell, DT_RIGHT | DT_SINGLELINE | DT_VCENTER,
              ui->fonts.miniListNumber.font, color);
}

// Returns true only on the call that ends a flash, so a caller can tell when the row's colour has
// changed. With a start of 0xFFFFFFF0 and a current tick of 0x10, the elapsed time is 32
// milliseconds.
bool QLRow::ExpireFlash(std::uint32_t now)
{
    // Unsigned difference: the 32-bit tick count wraps.
    if (!m_flashing || now - m_flashStart <= QLFlashMilliseconds) return false;
    m_flashing = false;
    m_flashStart = 0;
    return true;
}

// Clicks on an empty row are left unhandled.
void QLRow::OnClickAt(POINT point, bool& handled)
{
    if (!PtInRect(&m_rect, point) || m_stock.MarketID < 0) return;
    Select();
    handled = true;
}

void QLRow::OnDblClickAt(POINT, bool&) {}

// Moves the selection here and asks the list's owner to switch to this stock. Selecting the
// current row again does nothing, so no repeated command is sent.
void QLRow::Select()
{
    QLHost* host = QLHostOf();
    if (!host || host->selected == this || !host->wrap || !m_list) return;
    QLRow* previous = host->selected;
    // Set before the repaints, because Paint compares the host's selected row with itself to
    // choose the background.
    host->selected = this;
    if (previous) m_list->RepaintRow(previous);
    m_list->RepaintRow(this);
    // An empty row can carry the highlight, but there is no stock to announce.
    if (m_stock.MarketID < 0) return;
    MiniListOwnerI* owner = host->wrap->GetOwner();
    Veko::Interface::Do2I* entry = owner ? owner->GetDo2() : nullptr;
    if (!entry) return;
    Json::Value command(Json::objectValue);
    command[L"Function"] = Json::Value(L"ChangeStock");
    command[L"Stock"] = Json::Value(m_stock.ToText());
    command[L"Block"] = Json::Value(m_list->SourceId());
    entry->Do(command);
}
