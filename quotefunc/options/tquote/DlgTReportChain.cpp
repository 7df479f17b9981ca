// The dialog's chain: the underlyings and months the options data lists, the strike rows of
// the chosen month with their quote blocks and subscription, the row nearest the underlying's
// price, and the contract the selection names with the linkage that tells others of it.
#include "options/tquote/DlgTReport.h"

#include "../../../quotedata/options/OptionInfo.h"
#include "platform/clock.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/quote/Block.h"
#include "sdk/util/DpiScale.h"
#include "sdk/window/ContentWindowI.h"

namespace zrfunc {
namespace {

constexpr int TQuoteComboItemHeight = 17;
// LoadUnderlyings passes these kinds to GetGroupsOfKinds, so they decide which underlyings the
// first box can offer.
const std::vector<std::int32_t> TQuoteOptionKinds { 110, 111, 112, 150, 151, 152 };

// The date comes from the machine's own clock and time zone and carries no time of day, so
// LoadChain counts from date to date.
Veko::Utility::VirDate LocalToday()
{
    SYSTEMTIME now {};
    ::GetLocalTime(&now);
    return Veko::Utility::VirDate(now.wYear, now.wMonth, now.wDay);
}

// ResetContent also drops the box's selection, so callers choose an entry again after filling. A
// box without a window is skipped, while the name lists and indices the dialog keeps stay usable.
void FillCombo(CComboBox& combo, const std::vector<std::wstring>& texts)
{
    if (!combo.GetSafeHwnd()) return;
    combo.ResetContent();
    for (const std::wstring& text : texts) combo.AddString(text.c_str());
    const int height = ScaleY(TQuoteComboItemHeight);
    // Item 0 sets the height of the list entries, and -1 sets that of the closed box's own field.
    combo.SetItemHeight(0, height);
    combo.SetItemHeight(-1, height);
}

}  // namespace

void CDlgTReport::LoadUnderlyings()
{
    // Read before FillCombo empties the box. It is a position, not a name, and a box with no
    // selection (-1) counts as position 0.
    const int remembered = underlyingCombo.GetSafeHwnd() && underlyingCombo.GetCurSel() >= 0 ? underlyingCombo.GetCurSel() : 0;
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">())
        underlyingNames = options->GetGroupsOfKinds(TQuoteOptionKinds);
    // Sorting has to come before the box is filled: a position in the box is used directly as an
    // index into underlyingNames.
    SortByAnsiBytes(underlyingNames);
    FillCombo(underlyingCombo, underlyingNames);
    if (!underlyingNames.empty()) SetUnderlyingSelection(remembered);
    // Covers an empty list and a remembered position past the end of a shorter one. With two
    // names, position 3 stops here and no months are loaded.
    if (underlyingIndex < 0 || underlyingIndex >= static_cast<int>(underlyingNames.size())) return;
    LoadMonths(underlyingNames[static_cast<std::size_t>(underlyingIndex)]);
    SelectAndLoad(underlyingIndex, monthIndex);
}

// Fills the month list and picks its first entry but loads no strikes; LoadUnderlyings follows it
// with SelectAndLoad. With no months monthIndex keeps its old value, which the range check in
// LoadChain then turns away.
void CDlgTReport::LoadMonths(const std::wstring& underlying)
{
    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">())
        monthNames = options->GetGroupMonths(underlying);
    FillCombo(monthCombo, monthNames);
    if (!monthNames.empty()) SetMonthSelection(0);
}

// SetCurSel called from code raises no selection-change notification, so this moves the index and
// the box together without loading anything. The caller has to start the load.
void CDlgTReport::SetUnderlyingSelection(int index)
{
    underlyingIndex = index;
    if (underlyingCombo.GetSafeHwnd()) underlyingCombo.SetCurSel(index);
}

void CDlgTReport::SetMonthSelection(int index)
{
    monthIndex = index;
    if (monthCombo.GetSafeHwnd()) monthCombo.SetCurSel(index);
}

// Rebuilds the ladder for one underlying and month: drops the old rows and subscription, files the
// month's options under their strikes, subscribes them, then fills in the quotes. Both arguments
// are positions in underlyingNames and monthNames.
void CDlgTReport::LoadChain(int underlying, int month)
{
    // Emptied before the services and the range are checked, so an early return leaves an empty
    // ladder and an unknown expiry, not the strikes of the last month.
    rows.clear();
    rowOrder.clear();
    daysToExpiry = -1;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
    const auto quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto subscriptions =
        Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    const auto subscriber = GetSubscriber();
    if (!options || !quotes || !subscriptions) return;
    if (underlying < 0 || underlying >= static_cast<int>(underlyingNames.size()) || month < 0 ||
        month >= static_cast<int>(monthNames.size()))
        return;
    const std::wstring& group = underlyingNames[static_cast<std::size_t>(underlying)];
    const std::wstring& series = monthNames[static_cast<std::size_t>(month)];
    // The old stocks are cleared and the subscription refreshed before new ones are added. A
    // second refresh follows once the whole chain is in, so the loop below needs none per option.
    if (subscriber) subscriber->ClearStocks();
    subscriptions->RefreshSubscriptions(Json::Value());

    // A month without an underlying shows none, not the last one's quote.
    underlyingItem.quote = Veko::DynItemData();
    if (const auto subject = options->FindSeriesSubjectOf(group, series)) {
        underlyingItem.key = *subject;
        if (const auto item = quotes->GetItemData(*subject)) underlyingItem.item = *item;
        if (subscriber) subscriber->AddStock(*subject);
    }

    const std::vector<Veko::STKPTR> optionKeys = options->GetSeriesOptionsOf(group, series);
    const auto calendar = Veko::Kernel::GetNamedService<Veko::Interface::TimeServiceI, L"TimeSvc">();
    const Veko::Utility::VirDate today = LocalToday();
    for (const Veko::STKPTR& key : optionKeys) {
        const Veko::OptionInfo info = options->GetOptionInfo(key);
        // An option without series text gets neither a row nor a subscription.
        if (info.SeriesText.empty()) continue;
        Veko::Utility::VirDate expiry;
        if (calendar && options->GetExpiryDate(key, expiry) && expiry.IsValid()) {
            const int days = calendar->DaysBetweenDates(today, expiry);
            // Zero is a valid count, so -1 is left to mean that no expiry is known. A negative
            // count is ignored, and among several valid ones the last option read decides.
            if (days >= 0) daysToExpiry = days;
        }
        OptionTQuoteSide side;
        QuoteItemInit(side.row);
        side.row.key = key;
        if (const auto item = quotes->GetItemData(key)) side.row.item = *item;
        side.row.display.updateStamp = flashCounter;
        side.option = info;
        if (subscriber) subscriber->AddStock(key);
        AddChainOption(rows, rowOrder, options->GetStrikeValue(key), info.CallPut(), side);
    }
    pendingPriceRow = true;
    subscriptions->RefreshSubscriptions(Json::Value());

    for (int key : rowOrder) {
        // Taken by reference so that the quotes land in the rows the map holds. The side built in
        // the loop above was a local that ends with its pass.
        OptionTQuoteRow& row = rows[key];
        quotes->CopyQuote(row.call.row.key, &row.call.row.quote, sizeof(Veko::DynItemData));
        quotes->CopyQuote(row.put.row.key, &row.put.row.quote, sizeof(Veko::DynItemData));
    }
    quotes->CopyQuote(underlyingItem.key, &underlyingItem.quote, sizeof(Veko::DynItemData));

    // The first option stands for the whole chain below, and front() needs a list that isn't
    // empty.
    if (optionKeys.empty()) return;
    const Veko::STKPTR& first = optionKeys.front();
    // SendLinkage passes this block on with the contract; the group flag read next goes to the
    // header through HeaderValues.
    if (const auto block = quotes->FindSystemBlockOfStock(first)) linkageBlock = block->GetIdentity();
    if (const auto item = quotes->GetItemData(first)) optionGroupFlag = quotes->GetGroup(item->MarketID, item->GroupID).Flag;
}

// Turns a display position into its row by way of rowOrder, which holds the map keys in display
// order. Heading rows don't count: with one fixed row, grid row 5 is position 4. The pointer is
// good only until LoadChain clears the rows, and positions outside the ladder give null.
OptionTQuoteRow* CDlgTReport::RowAt(int display)
{
    if (display < 0 || display >= static_cast<int>(rowOrder.size())) return nullptr;
    const auto found = rows.find(rowOrder[static_cast<std::size_t>(display)]);
    return found == rows.end() ? nullptr : &found->second;
}

// Works from the rows and the underlying's price as they stand at the call, so it has to run again
// after either changes.
void CDlgTReport::UpdateNearestStrike() { nearestStrikeRow = NearestStrikeRow(rows, rowOrder, underlyingItem.quote.Now); }

// Works out the contract under the active cell of the side last used and announces it if it
// changed. With force it is announced even when it is the same, for instance after a reload that
// ends on the same option.
void CDlgTReport::TrackActiveContract(bool force)
{
    // Stays a default key when there is no active cell, when the cell is in a heading row or when
    // the strike lacks an option on that side. The active contract then becomes that default key.
    Veko::STKPTR candidate;
    if (activeGrid == TQuoteCallGrid || activeGrid == TQuotePutGrid) {
        CCustomGrid& grid = activeGrid == TQuoteCallGrid ? callGrid : putGrid;
        int row = 0, column = 0;
        if (grid.GetSafeHwnd() && grid.GetActiveCell(row, column)) {
            const OptionTQuoteRow* strike = RowAt(row - grid.GetFixedRows());
            if (strike && activeGrid == TQuoteCallGrid && strike->hasCall) candidate = strike->call.row.key;
            if (strike && activeGrid == TQuotePutGrid && strike->hasPut) candidate = strike->put.row.key;
        }
    }
    if (candidate == activeContract && !force) return;
    activeContract = candidate;
    // Posted, not sent, so the grid notification that led here can return before the message is
    // handled.
    if (GetSafeHwnd()) PostMessage(TQuoteLinkageMsg, 0, 0);
}

// Reads activeContract when it runs, not when the change was noticed, so after several quick moves
// it passes on the latest contract.
void CDlgTReport::SendLinkage()
{
    const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    if (!activities) return;
    Json::Value parameters(Json::objectValue);
    parameters[L"Stock"] = activeContract.ToText();
    parameters[L"Block"] = linkageBlock;
    parameters[L"InChildFrame"] = inChildFrame;
    Json::Value activity(Json::objectValue);
    activity[L"ActivityParam"] = parameters;
    activity[L"Function"] = L"Linkage";
    activity[L"Type"] = L"Stock";
    activities->DoActivity(activity, owner);
}

}  // namespace zrfunc
