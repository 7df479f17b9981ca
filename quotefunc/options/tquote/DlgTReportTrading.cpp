// Point orders from the ladder: a click on the bid or the ask of a call or a put hands the
// option, with the cell's price text, to the order window of the trade add-in that serves its
// market category, past the trade lock and the login check. The dialog keeps the add-in windows
// it opened, closes those of the same add-in before it opens another and all of them when it goes.
#include "options/tquote/DlgTReport.h"

#include <vector>

#include "boards/TradeAddinRequests.h"
#include "sdk/quote/MarketCategory.h"
#include "shell/QuoteOptions.h"

namespace zrfunc {

void CDlgTReport::OnPriceClick(int grid, int row, int col)
{
    const int columnId = columnLayout.GetColumnID(col);
    if (columnId != 5 && columnId != 6) return;
    CCustomGrid* source = Grid(grid);
    if (!source || !source->GetSafeHwnd()) return;
    source->Invalidate(FALSE);
    const int display = row - source->GetFixedRows();
    const OptionTQuoteRow* strike = RowAt(display);
    if (!strike) return;
    const bool call = grid == TQuoteCallGrid;
    if (call ? !strike->hasCall : (grid != TQuotePutGrid || !strike->hasPut)) return;
    const QuoteItem& side = call ? strike->call.row : strike->put.row;
    const Veko::STKPTR contract = side.key;
    if (contract.MarketID < 0 || !EnablePointOrder) return;
    std::wstring priceText;
    columnLayout.GetCellText(priceText, display, columnId, side);

    if (!PointOrderPassesTheGates(this, contract, [life = std::weak_ptr<int>(pointOrderLife), this, contract, priceText] {
            if (!life.expired()) OpenPointOrder(contract, priceText);
        }))
        return;
    OpenPointOrder(contract, priceText);
}

void CDlgTReport::OpenPointOrder(const Veko::STKPTR& contract, const std::wstring& priceText)
{
    const std::wstring category = Veko::GetMarketCategoryName(contract);
    ShowArbitrageOrderOfSpread(contract);
    const std::wstring addin = GetTradeAddinName(category);
    // Copied first: a request may come back into this dialog.
    const std::map<int, std::wstring> opened = addinWindows;
    for (const auto& [window, name] : opened)
        if (name == addin) RequestTradeAddin(window, AddinIdOfName(name), name);
    lastAddinAnswer = OpenTradeAddin(GetTradeAddinId(category), addin, contract, priceText);
    if (lastAddinAnswer != 0 && !addinWindows.count(lastAddinAnswer)) addinWindows[lastAddinAnswer] = addin;
}

int CDlgTReport::OpenTradeAddin(int functionId, const std::wstring& addin, const Veko::STKPTR& contract,
                                const std::wstring& priceText)
{
    if (addin.empty() || functionId == 0) return 0;
    return RequestAddinOrder(GetSafeHwnd(), functionId, contract, addin, priceText);
}

void CDlgTReport::CloseTradeAddins()
{
    // Once: the window's end closes them, the dialog's end finds none left.
    const std::map<int, std::wstring> opened = std::move(addinWindows);
    addinWindows.clear();
    for (const auto& [window, name] : opened) RequestTradeAddin(window, AddinIdOfName(name), name);
}

}  // namespace zrfunc
