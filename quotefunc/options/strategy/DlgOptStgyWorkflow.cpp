// What the strategy dialog does when the user acts and when quotes arrive: the selectors, the
// three views of the catalogue, generating and selecting strategies, picking legs, the analysis
// and graphs, the quote subscription, the linkage, the combination order, the user's own
// strategies and the trade query add-in's window.
#include "options/strategy/DlgOptStgy.h"

#include <algorithm>
#include <cwctype>

#include "options/strategy/analysis/StrategyAnalysis.h"
#include "options/strategy/common/InstrumentFunctions.h"
#include "options/strategy/engine/OptionChainIndex.h"
#include "options/strategy/legs/CombinationOrder.h"
#include "options/strategy/legs/CustomStrategyStore.h"
#include "options/strategy/widgets/DlgOptStgyFilterCfg.h"
#include "options/trading/AddinRecord.h"
#include "controls/VKUIFunctions.h"
#include "platform/crt.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTI.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "sdk/window/ContentWindow.h"
#include "shell/QuoteOptions.h"

namespace zrfunc::stgy {
namespace {

// These go into the add-in record: creation is sent with this dialog's handle, destruction with
// the query window's own.
constexpr std::int32_t QueryCreateCommand = 1001;
constexpr std::int32_t QueryDestroyCommand = 1003;

// The sizes are compared first because this form of std::equal reads as many characters from `b`
// as `a` has.
bool WorkflowSameCode(const std::wstring& a, const std::wstring& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// Gives an empty text when the combo has no window or no selection, so GetLBText is never asked
// for row -1.
std::wstring WorkflowComboText(CCustomComboBox& combo)
{
    const int selected = combo.GetSafeHwnd() ? combo.GetCurSel() : -1;
    if (selected < 0) return {};
    CString text;
    combo.GetLBText(selected, text);
    return std::wstring(text.GetString());
}

// Looked up anew on each call and possibly null; the methods below test it before use.
Veko::Utility::Handle<Veko::Interface::OptionsDataSvcI> WorkflowOptions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
}

}  // namespace

// On false both output texts are left as the caller had them. The cast is there because the combo
// calls are made on non-const objects; nothing is changed through it.
bool CDlgOptStgy::SelectedSeries(std::wstring& underlying, std::wstring& month) const
{
    auto& self = const_cast<CDlgOptStgy&>(*this);
    const bool both = underlyingCombo.GetSafeHwnd() && monthCombo.GetSafeHwnd() && self.underlyingCombo.GetCurSel() >= 0 &&
                      self.monthCombo.GetCurSel() >= 0;
    if (!both) return false;
    underlying = WorkflowComboText(self.underlyingCombo);
    month = WorkflowComboText(self.monthCombo);
    return true;
}

void CDlgOptStgy::SetVolatilityText(double value)
{
    CRichEditCtrl& box = volatilityStrip.volatility.edit;
    if (!box.GetSafeHwnd()) return;
    box.SetWindowText(CString(FormatText(L"%.*f", volatilityStrip.volatility.decimals, value).c_str()));
}

float CDlgOptStgy::CurrentVolatility()
{
    std::wstring text;
    CRichEditCtrl& box = volatilityStrip.volatility.edit;
    if (box.GetSafeHwnd()) {
        CString read;
        box.GetWindowText(read);
        text = std::wstring(read.GetString()).substr(0, CDlgOptStgySetVolatility::MaxTextLength);
    }
    const float value = static_cast<float>(_wtof(text.c_str()));
    if (value >= 0.000001f) return value;
    const auto remembered = volatilityMemory.find(underlyingName);
    if (remembered != volatilityMemory.end()) return remembered->second;
    volatilityMemory[underlyingName] = value;
    return value;
}

// Fills the box from the base volatility of a sample contract: the first shown strategy's first
// leg, or else the first pair's call. With both lists empty the key keeps market -1.
void CDlgOptStgy::DefaultVolatility()
{
    ContractKey key;
    key.MarketID = -1;
    if (!strategyList.shownStrategies.empty()) {
        key = strategyList.shownStrategies.front().Legs[0];
    } else if (!optionList.pairs.empty()) {
        key = optionList.pairs.front().Call;
    }
    const Veko::OptionInfo info = ReadOptionInfo(key);
    if (!IsValidOptionInfo(info) || info.BaseVolatility() <= 0.00001) return;
    CString read;
    if (volatilityStrip.volatility.edit.GetSafeHwnd()) volatilityStrip.volatility.edit.GetWindowText(read);
    // A usable value already in the box stays, so this can be called after any refresh without
    // overwriting what the user typed.
    if (_wtof(read.GetString()) >= 0.000001) return;
    SetVolatilityText(info.BaseVolatility());
    // Remembered under the underlying's name, which is where CurrentVolatility falls back to and
    // where the reset button gets its value.
    volatilityMemory[underlyingName] = static_cast<float>(info.BaseVolatility());
}

void CDlgOptStgy::FillUnderlyings()
{
    if (!underlyingCombo.GetSafeHwnd()) return;
    underlyingCombo.ResetContent();
    const auto options = WorkflowOptions();
    if (!options) return;
    int added = 0;
    for (const std::wstring& name : options->GetGroupsOfKinds({ 110, 112, 111, 150, 151, 152 })) {
        underlyingCombo.AddString(name.c_str());
        ++added;
    }
    if (added == 0) return;
    // A selection set by code sends no CBN_SELCHANGE from a standard combo box, so the months are
    // filled by a direct call.
    underlyingCombo.SetCurSel(0);
    FillMonths();
}

// Returns the underlying's selected index, or -1, not the number of months. When the months are
// read, the first one is selected and the whole month change runs from here; when they can't be
// read, the month combo is left empty and MonthChanged does not run.
int CDlgOptStgy::FillMonths()
{
    const int selected = underlyingCombo.GetSafeHwnd() ? underlyingCombo.GetCurSel() : -1;
    if (selected < 0 || !monthCombo.GetSafeHwnd()) return selected;
    monthCombo.ResetContent();
    std::vector<std::wstring> months;
    if (GetSeriesMonths(WorkflowComboText(underlyingCombo), months)) {
        for (const std::wstring& month : months) monthCombo.AddString(month.c_str());
        if (!months.empty()) monthCombo.SetCurSel(0);
        Invalidate();
        MonthChanged();
    }
    return selected;
}

// The order matters. UpdateUnderlying may put "0" in the volatility box, which DefaultVolatility
// then replaces. The subscription comes after both the strategies and the underlying key are
// renewed, since it is built from them.
void CDlgOptStgy::MonthChanged()
{
    FillOptionList();
    Refresh();
    UpdateUnderlying();
    DefaultVolatility();
    RebuildSubscription();
    InvalidateHeaderBand();
}

// Keeps the painter's row count equal to the number of pairs; call it after the pairs are replaced
// so that the scroll range and painting follow the new list.
void CDlgOptStgy::SetOptionListRows()
{
    if (!optionList.view.GetSafeHwnd() || !optionList.view.painter) return;
    optionList.view.painter->rowCount = static_cast<int>(optionList.pairs.size());
    optionList.view.painter->SetItemHeights(nullptr, 0);
    optionList.view.UpdateScrollBars();
    optionList.view.Invalidate(FALSE);
}

void CDlgOptStgy::FillOptionList()
{
    std::wstring underlying, month;
    if (SelectedSeries(underlying, month)) optionList.pairs = BuildOptionPairs(underlying, month);
    // Freshly built pairs know nothing of the picked legs, so the marks are put back from the
    // order list, which holds the real selection.
    for (const OrderLeg& leg : orderList.Legs()) optionList.MarkPairSide(leg);
    SetOptionListRows();
}

void CDlgOptStgy::UpdateUnderlying()
{
    std::wstring underlying, month;
    const auto options = WorkflowOptions();
    // Without the options data there is no underlying to follow: the view stays as it is.
    if (!options || !SelectedSeries(underlying, month)) return;
    const auto found = options->FindSeriesSubjectOf(underlying, month);
    if (!found) return;
    // An unchanged underlying ends here, so switching between months of the same one keeps the
    // typed volatility.
    if (found->MarketID == underlyingKey.MarketID && WorkflowSameCode(found->VKCode, underlyingKey.VKCode)) return;
    // A zero counts as no value, so the old underlying's volatility is not carried over and
    // DefaultVolatility is free to fill the box.
    if (volatilityStrip.volatility.edit.GetSafeHwnd()) volatilityStrip.volatility.edit.SetWindowText(L"0");
    underlyingKey = *found;
    underlyingName = GetItemInfo(ContractKey(found->MarketID, found->VKCode)).Name;
    for (CDlgOptStgyDrawGraph* host : { &payoffHost, &probabilityHost }) host->SetStock(underlyingKey);
}

// Resets the shared state first (favourite button on, delete button hidden, all lists empty), then
// sets up one of three views: the option pairs for a custom strategy, the saved strategies, or the
// strategies generated from the chosen template. Each branch only has to state how it differs from
// that reset. With another tree value on the user's tab, the lists stay empty.
void CDlgOptStgy::Refresh()
{
    orderStrip.favourite.EnableWindow(TRUE);
    if (deleteButton.GetSafeHwnd()) deleteButton.ShowWindow(SW_HIDE);
    strategyList.allStrategies.clear();
    strategyList.shownStrategies.clear();
    if (strategyList.view.painter) strategyList.view.painter->rowCount = 0;
    optionList.pairs.clear();
    const auto show = [](CWnd& window, bool shown) {
        if (window.GetSafeHwnd()) window.ShowWindow(shown ? SW_SHOW : SW_HIDE);
    };
    if (catalogue.currentTab == CDlgOptStgySysAndMine::MineTab) {
        show(filterButton, false);
        const int data = catalogue.GetSafeHwnd() ? catalogue.SelectedTreeData() : -1;
        if (data == 0) {
            // Must be read before the option list is shown below. Legs are dropped only on arrival
            // from another view; a month change within this view keeps them, so legs of several
            // months can be combined.
            if (!ListShown(optionList.view)) orderList.Clear();
            show(strategyList.view, false);
            show(optionList.view, true);
            // The legs stay as they are: only their step changes to a lot.
            orderList.SetVolumeSteps(StepByLot);
            // The pairs were emptied at the top, so they are built again here, with the marks of
            // the legs that were kept.
            FillOptionList();
            RecomputeAnalysis();
        } else if (data == 1) {
            orderStrip.favourite.EnableWindow(FALSE);
            show(deleteButton, true);
            show(strategyList.view, true);
            show(optionList.view, false);
            strategyList.ReloadCustom();
            strategyList.Sort();
            // The reloaded strategies bring their own legs, which must be subscribed along with
            // the current underlying's options.
            RebuildSubscription();
        }
    } else {
        show(strategyList.view, true);
        show(optionList.view, false);
        show(filterButton, true);
        std::wstring underlying, month;
        if (!SelectedSeries(underlying, month)) return;
        strategyList.allStrategies.clear();
        strategyList.shownStrategies.clear();
        Veko::Utility::VirDate expiry;
        // Without the options data there is nothing to generate over: the list stays empty.
        if (const auto options = WorkflowOptions()) {
            options->GetSeriesExpiryDate(underlying, month, expiry);
            StrategyTemplate chosen;
            catalogue.systemList.GetSelectedTemplate(chosen);
            strategyList.Generate(underlying, chosen.Category, chosen.Name, expiry, CurrentVolatility());
            strategyList.Sort();
        }
        // Row 0 is chosen so that the legs and the analysis have a strategy to show straight after
        // generating.
        if (!strategyList.shownStrategies.empty() && strategyList.view.painter && strategyList.view.painter->rowCount > 0)
            strategyList.view.painter->selectedRow = 0;
        // Called for an empty list too, because it is this call that then clears the old legs.
        StrategySelected();
    }
    if (GetSafeHwnd()) Invalidate();
}

// Turns the selected row into the order list's legs, tells linked windows and recomputes the
// analysis. An empty list clears the legs; a list with no valid row selected leaves them as they
// are.
void CDlgOptStgy::StrategySelected()
{
    const std::vector<StrategyRecord>& records = strategyList.shownStrategies;
    if (records.empty()) orderList.Clear();
    const auto* painter = strategyList.view.painter.get();
    const int rows = painter ? painter->rowCount : 0;
    const int selected = painter && rows > 0 ? painter->selectedRow : -1;
    if (rows < 1 || selected < 0 || selected >= static_cast<int>(records.size())) return;
    // The summary is written into the stored record, so it is done before the copy below and
    // before the legs are handed on.
    ComputeStrategySummary(strategyList.shownStrategies[static_cast<std::size_t>(selected)], CurrentVolatility());
    // A copy, so its first leg can still be used for the linkage whatever the calls in between do
    // to the list.
    const StrategyRecord record = records[static_cast<std::size_t>(selected)];
    orderList.Clear();
    orderList.AddLegs(records, selected);
    orderList.Repaint();
    SendLinkage(record.Legs[0]);
    RecomputeAnalysis();
}

// Announces one contract to linked windows. The outer object says what kind of activity it is; the
// inner one carries the contract's text and where it came from. Without the activity service
// nothing is sent.
void CDlgOptStgy::SendLinkage(const ContractKey& key)
{
    const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    if (!activities) return;
    Json::Value parameters(Json::objectValue);
    parameters[L"Stock"] = key.ToStock().ToText();
    // The window's type is set after it made the dialog, which selects a strategy while it starts.
    const std::wstring type = owner ? owner->GetType() : std::wstring();
    parameters[L"SourceType"] = type.empty() ? std::wstring(StrategyWindowType) : type;
    parameters[L"InChildFrame"] = inChildFrame;
    Json::Value activity(Json::objectValue);
    activity[L"ActivityParam"] = parameters;
    activity[L"Function"] = L"Linkage";
    activity[L"Type"] = L"Stock";
    activities->DoActivity(activity, Veko::Interface::ActivityMgrSvcI::Window(owner));
}

// Adds, changes or removes a leg after a click on one side of an option pair. ToggleSide has
// already changed the mark in the list when it returns, so the mark and the legs agree only if
// MergePair follows or the mark is undone.
void CDlgOptStgy::PickOption()
{
    const int column = optionList.view.lastClicked.column;
    std::uint8_t mark = 0;
    OptionPair pair;
    if (!optionList.ToggleSide(mark, pair)) return;
    // Columns 4 and 5 are the call side; another column that ToggleSide accepts counts as the put
    // side.
    const bool call = column == 4 || column == 5;
    const ContractKey& side = call ? pair.Call : pair.Put;
    // Only a mark on a contract without a leg needs room. With 32 legs, clearing a mark or
    // changing an existing leg's mark therefore still works, while a 33rd contract is refused.
    const bool addsLeg = mark != 0 && !orderList.HasStock(side.ToStock());
    if (addsLeg && orderList.GetLegCount() >= StrategyMostLegs) {
        // The refused side shows what it showed before, as the pair list does for its own limit.
        const int row = optionList.view.lastClicked.row;
        if (row >= 0 && row < static_cast<int>(optionList.pairs.size())) {
            OptionPair& shown = optionList.pairs[static_cast<std::size_t>(row)];
            (call ? shown.CallMark : shown.PutMark) = 0;
            optionList.view.Invalidate(FALSE);
        }
        VKUI_MsgBox(this, CString(FormatText(L"自定义组合不能超过 %d 个品种!", StrategyMostLegs).c_str()), L"提示", 0,
                    MB_OK | MB_ICONINFORMATION);
        return;
    }
    optionList.view.Invalidate(FALSE);
    orderList.MergePair(pair);
    orderList.Repaint();
    RecomputeAnalysis();
}

void CDlgOptStgy::InvalidateHosts()
{
    for (CDlgOptStgyDrawGraph* host : { &payoffHost, &probabilityHost })
        if (host->GetSafeHwnd()) host->Invalidate(FALSE);
}

// Either host may hold either graph, so both pointers are tested in both hosts.
void CDlgOptStgy::ClearGraphs()
{
    for (CDlgOptStgyDrawGraph* host : { &payoffHost, &probabilityHost }) {
        if (host->payoff) host->payoff->SetData(nullptr, nullptr, 0, 0);
        if (host->probability) host->probability->SetData(nullptr, nullptr, 0, 0, nullptr, 0);
    }
    if (analysisBox.GetSafeHwnd()) analysisBox.SetText(L"");
}

// Derives the curves, the analysis lines and the current price from the legs and hands them to
// both hosts. It is the common last step after a change of legs, volatility or quote, and it reads
// the legs and the volatility box afresh, so callers change those first. Without legs it empties
// the graphs instead.
void CDlgOptStgy::RecomputeAnalysis()
{
    if (orderList.GetLegCount() == 0) {
        if (!analysisBox.GetSafeHwnd()) return;
        ClearGraphs();
        InvalidateHosts();
        return;
    }
    int width = 0;
    if (payoffHost.payoff) {
        width = payoffHost.payoff->GetPlotWidth();
    } else if (payoffHost.probability) {
        width = payoffHost.probability->GetPlotWidth();
    }
    analysisLines.clear();
    const float sigma = CurrentVolatility();
    std::vector<float> prices, profits;
    // The plot width sets how many points are asked for: a plot 300 wide passes 302, and with
    // neither graph in the first host it is 2.
    AnalyseStrategy(orderList.Legs(), width + 2, sigma, prices, profits, analysisLines);
    OrderLeg reference;
    // The leg that expires first is the reference: its underlying supplies the current price, and
    // its key goes to the probability graph.
    if (orderList.GetLeg(orderList.EarliestExpiryLeg(), reference)) {
        float current = 0;
        if (const auto underlying = GetUnderlyingKey(reference.Key)) {
            const ContractKey key(underlying->MarketID, underlying->VKCode);
            Veko::DynItemData quote;
            GetQuote(key, quote);
            // Takes the latest price, or else the last settlement, or else the last close. A raw
            // price of 25340 with a rate of 10000 becomes 2.534; a rate of 0 gives 0 instead of a
            // division by zero.
            const int price = quote.Now >= 1 ? quote.Now : (quote.LastClear >= 1 ? quote.LastClear : quote.LastClose);
            const int rate = GetItemInfo(key).PriceRate;
            current = rate != 0 ? static_cast<float>(static_cast<double>(price) / rate) : 0.0f;
        }
        const int count = static_cast<int>(prices.size());
        const int profitCount = static_cast<int>(profits.size());
        // The price is set before the data so that both belong together when SetData runs. The two
        // buffers are locals and end with this method.
        for (CDlgOptStgyDrawGraph* host : { &payoffHost, &probabilityHost }) {
            if (host->payoff) {
                host->payoff->currentPrice = current;
                host->payoff->SetData(prices.data(), profits.data(), count, profitCount);
            }
            if (host->probability) {
                host->probability->currentPrice = current;
                host->probability->SetData(prices.data(), profits.data(), count, profitCount, &reference.Key, sigma);
            }
        }
        if (analysisBox.GetSafeHwnd()) {
            // Painting is held back while the text is replaced, which avoids flicker. Switching it
            // on again does not repaint by itself, hence the Invalidate.
            analysisBox.SendMessage(WM_SETREDRAW, FALSE, 0);
            FitAnalysisText();
            analysisBox.SendMessage(WM_SETREDRAW, TRUE, 0);
            analysisBox.Invalidate();
        }
    } else {
        ClearGraphs();
    }
    InvalidateHosts();
}

// Runs on the window's thread with the id posted by the subscriber and fetches the contract's text
// by it. The lists are repainted for every quote, but the costlier analysis runs only if the quote
// is for a leg or the underlying, or if there is no payoff curve yet.
void CDlgOptStgy::QuoteUpdate(std::int32_t textId)
{
    const std::wstring text = subscriber ? subscriber->TakeText(textId) : std::wstring();
    Veko::STKPTR stock;
    stock.FromText(text);
    strategyList.OnQuote(stock, CurrentVolatility());
    for (COwerDrawListView* view : { &strategyList.view, &optionList.view, &orderList.view })
        if (view->GetSafeHwnd()) view->Invalidate(FALSE);
    const bool isUnderlying = !text.empty() && stock.MarketID == underlyingKey.MarketID &&
                              WorkflowSameCode(stock.VKCode, underlyingKey.VKCode);
    // A first host without a payoff graph counts as having no points, so every quote then
    // recomputes.
    const bool noPoints = !payoffHost.payoff || payoffHost.payoff->points.GetSize() == 0;
    if (noPoints || (!text.empty() && orderList.HasStock(stock)) || isUnderlying) RecomputeAnalysis();
    if (isUnderlying) InvalidateHeaderBand();
}

// Only the top 30 scaled pixels are marked, so a quote for the underlying does not repaint the
// whole dialog.
void CDlgOptStgy::InvalidateHeaderBand()
{
    if (!GetSafeHwnd()) return;
    CRect band;
    GetClientRect(&band);
    band.bottom = ScaleY(30);
    InvalidateRect(&band, FALSE);
}

// Replaces the subscriber's whole set with three groups: all options of the underlying, the
// distinct legs of the strategy list, and the underlying itself. Call it after changing the
// underlying key or the strategies, as both are read here. Without the subscriber or the options
// data the old set stays.
void CDlgOptStgy::RebuildSubscription()
{
    const auto options = WorkflowOptions();
    if (!subscriber || !options) return;
    const std::vector<Veko::STKPTR> optionKeys = options->GetOptionsOfSubject(underlyingKey);
    const auto subscriptions = Veko::Kernel::GetNamedService<Veko::Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
    if (subscriptions) subscriptions->RefreshSubscriptions(Json::Value());
    subscriber->ClearStocks();
    for (const Veko::STKPTR& key : optionKeys) subscriber->AddStock(key);
    for (const Veko::STKPTR& key : strategyList.GetDistinctKeys()) subscriber->AddStock(key);
    subscriber->AddStock(underlyingKey);
    // Comes after the last AddStock; any earlier it would run on a half-filled set.
    if (subscriptions) subscriptions->RefreshSubscriptions(Json::Value());
}

void CDlgOptStgy::StrategyDoubleClick()
{
    const auto* painter = strategyList.view.painter.get();
    const int row = painter && painter->rowCount > 0 ? painter->selectedRow : -1;
    StrategyRecord record;
    if (row >= 0 && row < static_cast<int>(strategyList.shownStrategies.size()))
        record = strategyList.shownStrategies[static_cast<std::size_t>(row)];
    // Only a single-leg strategy stands for one contract that can be activated; for several legs
    // the double click does nothing.
    if (record.LegCount == 1) ActivateStock(record.Legs[0].ToStock());
}

// Stores the contract in the owner's persistent data, then asks for the chart if the option is on.
// The contract is stored even when the option is off. The data unit is fetched on first use and
// kept.
void CDlgOptStgy::ActivateStock(const Veko::STKPTR& stock)
{
    if (!owner) return;
    if (!persistentData) persistentData = owner->GetPersistentDataUnit(0);
    if (!persistentData) return;
    Json::Value* state = persistentData->Lock();
    // Members can only be set on a JSON object, so any other kind of value is replaced first.
    if (!state->isObject()) *state = Json::Value(Json::objectValue);
    (*state)[L"ActiveStock"] = stock.ToText();
    // Released before the instruction is executed, so the lock is not held while other code runs.
    persistentData->Unlock();
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (instructions && DoubleClickOpensChart) instructions->Execute(L"CycleCW", {}, { { L"CallLater", L"true" } });
}

// Passes the legs on as one combination, `copies` times. On the system tab the order is named
// category, hyphen, template name; on the user's own tab the name stays empty.
void CDlgOptStgy::PlaceOrder()
{
    std::wstring name;
    if (catalogue.currentTab == CDlgOptStgySysAndMine::SystemTab) {
        StrategyTemplate chosen;
        catalogue.systemList.GetSelectedTemplate(chosen);
        name = chosen.Category + L"-" + chosen.Name;
    }
    const int copies = orderStrip.GetOrderCount();
    if (copies == 0) {
        VKUI_MsgBox(this, L"请输入下单份数!", L"", 0, MB_OK);
        return;
    }
    orderList.PlaceCombinationOrder(copies, name);
}

// The legs and the marks in the pair list describe the same selection, so both are cleared
// together. RecomputeAnalysis comes last: with no legs left it takes its empty path and clears the
// graphs.
void CDlgOptStgy::ClearLegs()
{
    orderList.Clear();
    for (OptionPair& pair : optionList.pairs) pair.CallMark = pair.PutMark = 0;
    SetOptionListRows();
    orderList.Repaint();
    if (analysisBox.GetSafeHwnd()) analysisBox.SetText(L"");
    RecomputeAnalysis();
}

// Saves the current legs. The name comes from the first shown strategy while the strategy list is
// visible; otherwise it is the default one. With no legs the user is asked to choose a contract.
void CDlgOptStgy::SaveAsCustom()
{
    std::wstring name = DefaultCombinationName;
    if (ListShown(strategyList.view) && !strategyList.shownStrategies.empty()) name = strategyList.shownStrategies.front().Name;
    if (orderList.GetLegCount() > 0) {
        SaveCustomStrategy(orderList.Legs(), name);
        return;
    }
    VKUI_MsgBox(nullptr, L"请选择合约", L"提示", 0, MB_OK);
}

// Goes by the dialog's `changed` flag, not by DoModal's result. The filter is applied to the
// strategies already generated, so none are generated anew.
void CDlgOptStgy::EditFilter()
{
    CDlgOptStgyFilterCfg dialog(this);
    dialog.DoModal();
    if (!dialog.changed) return;
    strategyList.SetFilter(dialog);
    // The tick depends on the list's filter, so SetFilter has to come first.
    filterButton.SetButtonTitle(strategyList.filter ? L"策略筛选✔" : L"策略筛选");
    strategyList.ApplyFilter();
    strategyList.Sort();
    if (strategyList.view.GetSafeHwnd()) strategyList.view.Redraw();
}

// The painter's row is used as an index into the shown strategies, so the range test also covers
// -1 and a row left over from a longer list.
void CDlgOptStgy::DeleteSelectedCustom()
{
    const auto* painter = strategyList.view.painter.get();
    const int row = painter ? painter->selectedRow : -1;
    if (row >= 0 && row < static_cast<int>(strategyList.shownStrategies.size())) strategyList.DeleteCustom(row);
}

// Asks the add-in for a child window and keeps its handle. Without the add-in the handle is left
// unchanged.
void CDlgOptStgy::CreateQueryWindow()
{
    const auto registry = GetAPIMgr();
    const auto addin =
        registry ? Veko::Utility::Handle<Veko::Interface::VKTI>::DynamicCast(registry->GetAPI(QueryAddinService, true)) : nullptr;
    if (!addin) return;
    Veko::Interface::VKTFunctionRecord record;
    FillAddinRecord(record, static_cast<std::uint32_t>(GetSafeHwnd()), QueryCreateCommand,
                    AddinKindQuery, AddinWindowName(AddinKindQuery, QueryAddinWindowNumber));
    Json::Value body, result, extra;
    const int answer = addin->InvokeFunction(&record, body, result, extra);
    // The answer is a plain integer, widened to a handle; window handles have only 32 significant
    // bits. The IsWindow test below turns an answer that is no window into a null handle.
    queryWindow = HWND(static_cast<std::intptr_t>(answer));
    if (queryWindow && ::IsWindow(queryWindow)) {
        ::ShowWindow(queryWindow, SW_SHOW);
    } else {
        queryWindow = HWND();
    }
}

// Does nothing when there is no query window, so a second call is harmless. The handle is dropped
// even if the add-in can't be reached, and it is not used again afterwards.
void CDlgOptStgy::DestroyQueryWindow()
{
    if (!queryWindow) return;
    const auto registry = GetAPIMgr();
    const auto addin =
        registry ? Veko::Utility::Handle<Veko::Interface::VKTI>::DynamicCast(registry->GetAPI(QueryAddinService, true)) : nullptr;
    if (addin) {
        Veko::Interface::VKTFunctionRecord record;
        FillAddinRecord(record, static_cast<std::uint32_t>(queryWindow), QueryDestroyCommand, 0,
                        AddinWindowName(AddinKindQuery, QueryAddinWindowNumber));
        Json::Value body, result, extra;
        addin->InvokeFunction(&record, body, result, extra);
    }
    queryWindow = HWND();
}

BOOL CDlgOptStgy::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const UINT id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    if (code == BN_CLICKED && id == StrategyDeleteButtonId) {
        DeleteSelectedCustom();
        return TRUE;
    }
    if (code == BN_CLICKED && id == StrategyFilterButtonId) {
        EditFilter();
        return TRUE;
    }
    if (code == 1 && id == CDlgOptStgySysAndMine::TreeId) {
        // The tree can report a selection while the dialog is still being built; the layout and
        // the lists wait until that is finished.
        if (initialised) {
            // The top block starts lower for the saved strategies, so it is placed before Refresh
            // shows the list in it.
            LayOutTopBlock();
            Refresh();
        }
        DefaultVolatility();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == StrategyUnderlyingComboId) {
        // Forgetting the old key makes UpdateUnderlying see a change, so it renews the name, the
        // graphs' stock and the volatility. FillMonths leads there through MonthChanged.
        underlyingKey = Veko::STKPTR(-1, L"", -1, -1);
        FillMonths();
        return TRUE;
    }
    if (code == CBN_SELCHANGE && id == StrategyMonthComboId) {
        MonthChanged();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgOptStgy::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // NM_DBLCLK is a negative constant while the code field is unsigned, hence the cast.
    if (header && header->idFrom == CStgyResultList::ControlId && header->code == static_cast<UINT>(NM_DBLCLK)) {
        StrategyDoubleClick();
        return TRUE;
    }
    return CDialog::OnNotify(wParam, lParam, result);
}

// The sender passes its own address in lParam. It is only compared with the three views and never
// read through, and notices from elsewhere are ignored.
LRESULT CDlgOptStgy::OnListNotice(WPARAM wParam, LPARAM lParam)
{
    const auto* view = reinterpret_cast<const COwerDrawListView*>(lParam);
    if (view == &strategyList.view) {
        if (wParam == COwerDrawListView::RowPressed) StrategySelected();
        // Sorting can put another strategy on the selected row, so the legs are taken again from
        // that row.
        if (wParam == COwerDrawListView::HeaderClicked && strategyList.OnHeaderClick()) StrategySelected();
    } else if (view == &optionList.view) {
        if (wParam == COwerDrawListView::CellClicked) PickOption();
        // Hover notices are compared with the last cell seen, so moving within one cell causes no
        // repaint.
        if (wParam == COwerDrawListView::HoverChanged &&
            (optionList.view.hover.row != hoverRow || optionList.view.hover.column != hoverColumn)) {
            hoverRow = optionList.view.hover.row;
            hoverColumn = optionList.view.hover.column;
            optionList.view.Invalidate(FALSE);
        }
    } else if (view == &orderList.view && wParam == COwerDrawListView::CellClicked) {
        // StepVolume is told whether the strategy list is showing; the analysis runs only if it
        // reports a change.
        if (orderList.StepVolume(ListShown(strategyList.view))) RecomputeAnalysis();
    }
    return 0;
}

LRESULT CDlgOptStgy::OnQuoteMsg(WPARAM, LPARAM lParam)
{
    QuoteUpdate(static_cast<std::int32_t>(lParam));
    return 0;
}

// Reset puts the remembered value back into the box first, because the analysis reads its
// volatility from there. Other notices from the strip only recompute, and only when there are
// legs.
LRESULT CDlgOptStgy::OnVolatilityMsg(WPARAM wParam, LPARAM)
{
    if (wParam == CDlgOptStgySetVolatility::ResetPressed) {
        const auto remembered = volatilityMemory.find(underlyingName);
        if (remembered != volatilityMemory.end()) SetVolatilityText(remembered->second);
    }
    if (orderList.GetLegCount() > 0) RecomputeAnalysis();
    return 0;
}

LRESULT CDlgOptStgy::OnOrderMsg(WPARAM, LPARAM)
{
    PlaceOrder();
    return 0;
}

LRESULT CDlgOptStgy::OnClearMsg(WPARAM, LPARAM)
{
    ClearLegs();
    return 0;
}

LRESULT CDlgOptStgy::OnFavouriteMsg(WPARAM, LPARAM)
{
    SaveAsCustom();
    return 0;
}

}  // namespace zrfunc::stgy
