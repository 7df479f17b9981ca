// Point orders from the bid and ask cells, the chart of the active row on Enter or a double
// click, and the switch of the window to a K-line chart with its indicator manager.
#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "boards/TradeAddinRequests.h"
#include "controls/CustomGrid.h"
#include "dialogs/DlgToolTip.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxwin.h"
#include "report/DCReport.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/kernel/JPath.h"
#include "sdk/quote/MarketCategory.h"
#include "sdk/util/TextFormat.h"
#include "sdk/window/ContentWindowI.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

namespace {

// The names stay specific to this file: the library compiles in batches.
Veko::Utility::Handle<Veko::Interface::InstructSvcI> DCTradingInstructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

// Column 5 is the bid and 6 the ask, as StartPointOrder reads them.
bool DCTradingPriceColumn(int columnId) { return columnId == 5 || columnId == 6; }

}  // namespace

// The width is measured with the cell's own font, so it follows the text as drawn. Zero means no
// grid, no text or no device context, and the callers treat it as nothing to hit.
int CDCReport::PriceTextWidth(int gridRow, int gridCol)
{
    if (!GridReady()) return 0;
    CellLook look;
    if (!ComputeCellLook(gridRow, gridCol, look) || look.text.empty()) return 0;
    const HWND window = grid->GetSafeHwnd();
    const HDC dc = ::GetDC(window);
    if (!dc) return 0;
    // The previous font goes back into the device context before the context is released.
    const HGDIOBJ old = ::SelectObject(dc, CellFont(gridRow, columnLayout.GetColumnID(gridCol)));
    SIZE size {};
    ::GetTextExtentPoint32W(dc, look.text.c_str(), static_cast<int>(look.text.size()), &size);
    ::SelectObject(dc, old);
    ::ReleaseDC(window, dc);
    return size.cx;
}

bool CDCReport::CursorOnPriceText(int gridRow, int gridCol, const RECT& cell)
{
    if (!GridReady()) return false;
    const int width = PriceTextWidth(gridRow, gridCol);
    if (width <= 0) return false;
    // The grid's click names the cell in screen coordinates, as the cursor is.
    const RECT part { std::max(cell.left, cell.right - width), cell.top, cell.right, cell.bottom };
    POINT cursor {};
    ::GetCursorPos(&cursor);
    return ::PtInRect(&part, cursor) != 0;
}

void CDCReport::OnCellMouseDown(int button, int clickKind, int row, int col, const RECT& cell)
{
    // The combo is hidden before the button is looked at, so a press of either button closes it.
    if (daysCombo && daysCombo->GetSafeHwnd()) daysCombo->ShowWindow(SW_HIDE);
    clickedRow = row;
    clickedCol = col;
    if (button == 1) {
        // This takes back the mark that OnTabRightClick sets, since the click was on a cell and
        // not on a tab.
        if (clickKind == 0) tabMenuPending = 0;
        return;
    }
    if (button != 0 || row <= 0) return;
    if (clickKind == 1) {
        OpenChartOfActiveRow();
        return;
    }
    if (clickKind != 0) return;
    // The column alone is not enough: a press on the blank part of a price cell starts no order.
    if (DCTradingPriceColumn(columnLayout.GetColumnID(col)) && CursorOnPriceText(row, col, cell))
        StartPointOrder(row, col);
    if (SelectedRowEnlarge != 0 && GridReady()) grid->Invalidate(FALSE);
}

void CDCReport::StartPointOrder(int row, int col)
{
    if (GridReady()) grid->Invalidate(FALSE);
    // Display rows count from 0 below the fixed rows, so grid row 3 with one fixed row is display
    // row 2.
    const QuoteItem* shown = DisplayRow(row - (GridReady() ? grid->GetFixedRows() : 1));
    if (!shown) return;
    // The key is copied because the callback below may run after the rows have changed, when the
    // row pointer could be stale.
    const Veko::STKPTR stock = shown->key;
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = quotes ? quotes->GetItemData(stock) : std::shared_ptr<Veko::BaseItemData>();
    const std::wstring category = Veko::GetMarketCategoryName(stock);
    if (category.empty() || !item || !EnablePointOrder) return;

    Veko::DynItemData quote;
    quotes->CopyQuote(stock, &quote, sizeof(quote));
    const std::int32_t stored = columnLayout.GetColumnID(col) == 5 ? quote.Levels[0].BidPrice : quote.Levels[0].AskPrice;
    // The stored price is an integer scaled by PriceRate: 35125 with a rate of 100 gives 351.25. A
    // rate of zero or less gives 0.0 instead of a division.
    const double price = item->PriceRate > 0 ? static_cast<double>(stored) / item->PriceRate : 0.0;
    // The doubled percent sign leaves one for the second formatting: 2 decimals give "%.2lf" and
    // then "351.25". The clamp bounds the precision at 0 to 10.
    const std::wstring format = FormatText(L"%%.%dlf", std::clamp(item->Deci, 0, 10));
    const std::wstring priceText = FormatText(format.c_str(), price);

    // When the gates pass, the order opens right away. Otherwise it is left to the callback, whose
    // weak pointer expires with pointOrderLife, so a late call does not touch a destroyed report.
    if (!PointOrderPassesTheGates(parentCWnd, stock, [life = std::weak_ptr<int>(pointOrderLife), this, stock, category, priceText] {
            if (!life.expired()) OpenPointOrder(stock, category, priceText);
        }))
        return;
    OpenPointOrder(stock, category, priceText);
}

void CDCReport::OpenPointOrder(const Veko::STKPTR& stock, const std::wstring& category, const std::wstring& priceText)
{
    // The arbitrage order is handled first, before a missing add-in can end the method.
    ShowArbitrageOrderOfSpread(stock);

    const std::wstring addin = GetTradeAddinName(category);
    const int requestCode = GetTradeAddinId(category);
    if (addin.empty() || requestCode == 0) return;
    // The trade messages' worker reads and clears the map under sortKeyLock; the requests call
    // out to the add-in, so they go outside it.
    std::vector<std::pair<int, std::wstring>> earlier;
    {
        std::lock_guard guard(sortKeyLock);
        for (auto it = addinWindows.begin(); it != addinWindows.end();) {
            if (it->second == addin) {
                earlier.emplace_back(it->first, it->second);
                // erase returns the next element, so the iterator moves on by itself just in the
                // other branch.
                it = addinWindows.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const auto& window : earlier) RequestTradeAddin(window.first, AddinIdOfName(window.second), window.second);
    // An id of 0 means that no window was opened, and nothing is stored then. Otherwise the id is
    // kept with its add-in name, so that the next order for the same add-in finds it as an earlier
    // window.
    addinWindowId = OpenAddinWindow(requestCode, stock, addin, priceText);
    if (addinWindowId != 0) {
        std::lock_guard guard(sortKeyLock);
        addinWindows.emplace(addinWindowId, addin);
    }
}

int CDCReport::OpenAddinWindow(int requestCode, const Veko::STKPTR& stock, const std::wstring& addinName,
                               const std::wstring& priceText)
{
    if (addinName.empty() || requestCode == 0) return 0;
    return RequestAddinOrder(parentWnd, requestCode, stock, addinName, priceText);
}

void CDCReport::OnCellMouseMove(int row, int col, int x, int y, const RECT& cell)
{
    // The tooltip is reset before the checks, so it also follows moves outside the price columns.
    ResetToolTipOnMove(row, col);
    if (!EnablePointOrder || row <= 0 || !DCTradingPriceColumn(columnLayout.GetColumnID(col)) || !GridReady()) return;
    // The cell left behind is redrawn as well, or it would keep its hover look. A row of 0 or less
    // means that no price cell was hovered before.
    if (hoverPriceRow > 0 && (hoverPriceRow != row || hoverPriceCol != col)) grid->RedrawCell(hoverPriceRow, hoverPriceCol, 0);
    grid->RedrawCell(row, col, 0);
    hoverPriceRow = row;
    hoverPriceCol = col;
    const int width = PriceTextWidth(row, col);
    const RECT part { std::max(cell.left, cell.right - width), cell.top, cell.right, cell.bottom };
    // The point comes from the caller here and is tested in the same coordinates as cell.
    const POINT point { x, y };
    const bool onText = width > 0 && ::PtInRect(&part, point) != 0;
    ::SetCursor(::LoadCursorW(nullptr, onText ? IDC_HAND : IDC_ARROW));
}

void CDCReport::OpenChartOfActiveRow()
{
    if (::GetJPathBool(L"jpath://KRLT/Veko/Global/ZRAmsMonitor")) return;
    // The count stays 0 without the activity service or an owner handle, and the chart may open
    // then. With more than one acceptor in the window's group it does not.
    std::size_t members = 0;
    if (const auto activities =
            Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
        activities && ownerHandle) {
        Veko::Interface::ActivityMgrSvcI::WindowList peers;
        members = activities->GetGroupAcceptors(peers, activities->FindAcceptorGroup(ownerHandle), ownerHandle).size();
    }
    const auto instructions = DCTradingInstructions();
    if (instructions && DoubleClickOpensChart && members <= 1)
        instructions->Execute(L"CycleCW", {}, { { L"CallLater", L"true" } });
}

// The window is changed to the K-line type first, and the instructions are reloaded before the
// indicator dialog is requested, so the dialog request meets the reloaded set.
void CDCReport::SwitchToKLineWithIndicators()
{
    const auto instructions = DCTradingInstructions();
    if (!instructions) return;
    const Veko::Interface::InstructParams params { { L"NewType", L"VekoKLine" } };
    instructions->Execute(L"ChangeCurCW", params, {});
    instructions->ReloadInstructs({});
    instructions->Execute(L"PopIndexMngDlg", params, {});
}

// -1 stands for a missing service as well as for an unknown instrument.
int CDCReport::MarketGroupType(const Veko::STKPTR& stock)
{
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!quotes) return -1;
    const auto item = quotes->GetItemData(stock);
    return item ? item->GroupID : -1;
}

}  // namespace zrfunc
