// The dialog's live quotes: pushes and market re-initialisations handed over from the
// workers, the quote blocks they bring, their change marks and the flash timer that clears
// them.
#include "options/tquote/DlgTReport.h"

#include <algorithm>
#include <set>

#include "platform/clock.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"

namespace zrfunc {
namespace {

constexpr std::uint32_t TQuoteMarketsReinit = 30007;

}  // namespace

// ---- Workers ----

void CDlgTReport::OnHPMsg(std::uint32_t msgId, void* data, const Json::Value&)
{
    // Only the re-initialisation message carries a set of market numbers; the cast below is valid
    // for no other id.
    if (msgId != TQuoteMarketsReinit || !data) return;
    const HWND window = GetSafeHwnd();
    if (!::IsWindow(window)) return;
    // The set is read before returning and each market travels as a plain number, so nothing has
    // to outlive this call or be freed by the window.
    for (const int market : *static_cast<const std::set<int>*>(data)) ::PostMessageW(window, TQuoteMarketsMsg, market, 0);
}

// Posts only the contract's text, not the quote. OnQuoteMessage copies the block when it runs, so
// a late message still shows the current values.
void CDlgTReport::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    if (!push) return;
    const auto subscriber = GetSubscriber();
    if (!subscriber || !subscriber->IsStockWanted(push->Stock, false)) return;
    m_posts.Post(GetSafeHwnd(), TQuoteQuoteMsg, push->Stock);
}

std::size_t CDlgTReport::PendingQuoteCount() { return m_posts.Count(); }

// ---- User-interface thread ----

void CDlgTReport::OnQuoteMessage(WPARAM id)
{
    // Empty text means that nothing waits under this id, so the message is dropped.
    const std::wstring text = m_posts.Take(id);
    if (text.empty()) return;
    Veko::STKPTR key;
    key.FromText(text);
    Veko::DynItemData block;
    if (const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">())
        quotes->CopyQuote(key, &block, sizeof block);

    if (key == underlyingItem.key) {
        underlyingItem.quote = block;
        // A new underlying price may move the nearest strike. The row selection after it acts only
        // while pendingPriceRow is set, so ordinary ticks don't move the user's selection.
        UpdateNearestStrike();
        SelectRowAtUnderlyingPrice();
        InvalidateHeader();
        RedrawGrids();
        return;
    }
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">()) {
        const std::wstring series = options->GetSeriesKeyOfOption(key);
        // The month is what follows the last bar: a series A|M gives M. The days to expiry are
        // refreshed only by an option of the month chosen in the box.
        const std::size_t bar = series.rfind(L'|');
        CString month;
        const int selected = monthCombo.GetSafeHwnd() ? monthCombo.GetCurSel() : -1;
        if (selected >= 0) monthCombo.GetLBText(selected, month);
        Veko::Utility::VirDate expiry;
        const auto calendar = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
        if (selected >= 0 && bar != std::wstring::npos && series.substr(bar + 1) == std::wstring(month.GetString()) &&
            calendar && options->GetExpiryDate(key, expiry) && expiry.IsValid()) {
            SYSTEMTIME now {};
            ::GetLocalTime(&now);
            const int days = calendar->DaysBetweenDates(Veko::Utility::VirDate(now.wYear, now.wMonth, now.wDay), expiry);
            // An expiry already past gives a negative count, and the last value stays. An
            // unchanged count spares the header a redraw.
            if (days >= 0 && days != daysToExpiry) {
                daysToExpiry = days;
                InvalidateHeader();
            }
        }
    }
    for (std::size_t i = 0; i < rowOrder.size(); ++i) {
        OptionTQuoteRow* row = RowAt(static_cast<int>(i));
        if (!row) continue;
        const bool call = row->call.row.key == key;
        // A key matching neither half moves on to the next row; the first match ends the search.
        if (!call && !(row->put.row.key == key)) continue;
        QuoteItem& side = call ? row->call.row : row->put.row;
        // Must run before the new block overwrites the old one. A stored price of 0 means no
        // earlier quote to compare with, so the first one doesn't flash. Marks are added to those
        // still showing.
        if (side.quote.Now != 0) side.flashBits |= QuoteChangeMarks(side.quote, block);
        side.quote = block;
        // Each quote restarts the time that the side's marks stay lit, even if this one set no new
        // mark.
        side.display.updateStamp = flashCounter;
        CCustomGrid& grid = call ? callGrid : putGrid;
        // Suspension holds back only the painting; the data is already stored. With one fixed row,
        // display row 4 is grid row 5.
        if (!rowRedrawSuspended && grid.GetSafeHwnd()) grid.ReDrawRow(static_cast<int>(i) + grid.GetFixedRows());
        return;
    }
}

void CDlgTReport::OnMarketsMessage(int market)
{
    // Another market's restart doesn't concern the chosen underlying. While none is chosen its
    // market is negative, and any market triggers the load.
    if (underlyingItem.key.MarketID >= 0 && underlyingItem.key.MarketID != market) return;
    LoadUnderlyings();
}

// Advances the counter that OnQuoteMessage stamps on quotes, then clears the marks whose stamp has
// grown too old, redrawing just those rows.
void CDlgTReport::OnFlashTick()
{
    flashCounter = NextFlashTick(flashCounter);
    // The rows in the map's order: the display index is looked up only for a mark that expires.
    for (auto& [key, row] : rows) {
        for (const bool call : { true, false }) {
            QuoteItem& side = call ? row.call.row : row.put.row;
            if (side.flashBits == 0) continue;
            if (FlashMarksLive(flashCounter, static_cast<int>(side.display.updateStamp))) continue;
            // Cleared before the redraw, so that the row is painted without its marks. A row not
            // on display is cleared too, with nothing to paint.
            side.flashBits = 0;
            CCustomGrid& grid = call ? callGrid : putGrid;
            const auto shown = std::find(rowOrder.begin(), rowOrder.end(), key);
            if (shown != rowOrder.end() && grid.GetSafeHwnd())
                grid.ReDrawRow(static_cast<int>(shown - rowOrder.begin()) + grid.GetFixedRows());
        }
    }
}

}  // namespace zrfunc
