// The option strategy dialog over the strategy stage's chain of 黄金 (au2704: calls at 580, 600,
// 620; au2706: 600 and 620): its start fills the selectors and generates the chosen template's
// strategies, picking legs in the custom view and its limit, the quotes that recompute the
// analysis, the volatility it remembers, the double click, the order gate, the query add-in's
// window, and its layout and header on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "support/RecordingServices.h"
#include "options/strategy/DlgOptStgy.h"
#include "options/strategy/StrategyTradeCW.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/util/DpiScale.h"
#include "shell/QuoteOptions.h"
#include "support/ShippedTheme.h"
#include "support/StrategyChainStage.h"
#include "support/TradeAddinFakes.h"

namespace strategydialogtest {

namespace hl = platform::headless;
using zrfunc::stgy::CDlgOptStgy;
using zrfunc::stgy::ContractKey;
using zrfunc::stgy::OptionPair;
using zrfunc::stgy::OrderLeg;
using zrfunc::stgy::StrategyRecord;
using Veko::STKPTR;
using Veko::Utility::Handle;

// Code and side in one text, "+" for a bought leg and "-" for a sold one, so one comparison checks
// contracts, sides and order together.
std::vector<std::wstring> LegCodes(const std::vector<OrderLeg>& legs)
{
    std::vector<std::wstring> codes;
    for (const OrderLeg& leg : legs) codes.push_back(std::wstring(leg.Key.Code) + (leg.Buys() ? L"+" : L"-"));
    return codes;
}

// Reads the entries in the order the box shows them, so a comparison checks the order too.
std::vector<std::wstring> ComboTexts(CCustomComboBox& combo)
{
    std::vector<std::wstring> texts;
    for (int i = 0; i < combo.GetCount(); ++i) {
        CString text;
        combo.GetLBText(i, text);
        texts.push_back(text.GetString());
    }
    return texts;
}

// The window rectangle comes in screen coordinates and is moved into the parent's client area,
// then given as left, top, width and height to match the layout's numbers.
std::vector<LONG> ChildRect(CWnd& child)
{
    CRect r;
    child.GetWindowRect(&r);
    child.GetParent()->ScreenToClient(&r);
    return { r.left, r.top, r.Width(), r.Height() };
}

// A query add-in that makes a real child window of the record's window and records its calls.
class QueryAddinFake : public zrfunctest::TradingAddin {
public:
    // The name handed to the base class is the one this add-in is registered under.
    QueryAddinFake() : TradingAddin(L"VKTAddinQuery") {}
    int InvokeFunction(Veko::Interface::VKTFunctionRecord* record, const Json::Value& parameters, Json::Value& a,
                       Json::Value& b) override
    {
        // The base call comes first, so calls and records are kept for every command, including
        // those that answer 0 below. Its own result is not used.
        TradingAddin::InvokeFunction(record, parameters, a, b);
        // The record's window means different things for the two commands: for 1003 it is the
        // window to destroy, for 1001 the parent under which to create one.
        if (record->command == 1003) {
            ::DestroyWindow(HWND(static_cast<std::intptr_t>(record->window)));
            return 0;
        }
        if (record->command != 1001 || !makeWindow) return 0;
        window = ::CreateWindowExW(0, L"Static", L"query", WS_CHILD, 0, 0, 10, 10, HWND(static_cast<std::intptr_t>(record->window)),
                                   HMENU(), nullptr, nullptr);
        // The handle travels back as the int result, cut to its 32 bits; the other paths answer 0,
        // which the dialog takes as no window.
        return static_cast<int>(static_cast<std::uint32_t>(window));
    }
    // Set to false before the dialog opens to play an add-in that answers without a window.
    bool makeWindow { true };
    // The window last made, which tests compare with the handle the dialog keeps.
    HWND window {};
};

class StrategyDialog : public testing::Test, protected strategystage::StrategyChainStage {
protected:
    // Sets up everything the dialog reads while it starts: scale, template, services, quotes and a
    // parent window. The dialog itself is made by Open, so a test can still register an add-in or
    // change the stage first.
    StrategyDialog()
    {
        hl::SetScreenDpi(96);
        Veko::Utility::SetScreenDpiReaderForTesting(nullptr);
        // This text is kept outside the dialog and outlives it, so one test's value would
        // otherwise carry over into the next.
        zrfunc::stgy::CDlgOptStgySetVolatility::ForgetLastReportedTextForTesting();
        // Two call legs, A and B, with A's strike below B's. Of the strikes 580, 600 and 620 this
        // admits three pairs for au2704, and of 600 and 620 one pair for au2706.
        Use(strategystage::MakeTemplate(L"测试", L"牛市", { { 'A', L"期权", true, 'C', true }, { 'B', L"期权", false, 'C', true } },
                                        L"A.行权价<B.行权价"));
        stage.registry->RegisterAPI(activities);
        stage.registry->RegisterAPI(instructions);
        SetLast(STKPTR(2000, L"au2704"), 60000, 59000);
        SetLast(STKPTR(2000, L"au2706"), 61000, 60000);
        // The price falls as the strike rises: 58000 gives 2000 + 4000 / 10 = 2400, 60000 gives
        // 2200 and 62000 gives 2000. The pairs therefore differ in cost, and each option of the
        // stage has a price to compute with.
        for (const auto& [code, option] : options->options) Price(code, 2000 + (62000 - option.strike) / 10);
        // A client of 1200 by 700 is the size for which the expected layout numbers hold.
        parent.CreateEx(0, AfxDefaultWndClass(), L"strategy", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 1200, 700, HWND(),
                        HMENU());
    }
    // The dialog goes before the window it was made under, and the queue is drained after both.
    // The templates and the option chain index are shared by the program and are emptied, so the
    // next test starts from its own.
    ~StrategyDialog() override
    {
        dialog.reset();
        parent.DestroyWindow();
        hl::PumpUntilIdle();
        zrfunc::stgy::StrategyTemplates().clear();
        zrfunc::stgy::ClearOptionChainIndexForTesting();
    }
    // Last price and settlement get the same value, with ask and bid 10 either side. A contract
    // without a quote gives no pointer and is left alone; the unlock belongs to a successful lock,
    // so it stays inside the branch.
    void Price(const std::wstring& code, int price)
    {
        if (Veko::DynItemData* q = quotes.service->LockQuote(STKPTR(2000, code))) {
            q->Now = price;
            q->LastClear = price;
            q->Levels[0].AskPrice = price + 10;
            q->Levels[0].BidPrice = price - 10;
            q->Volume = 10;
            quotes.service->UnlockQuote(STKPTR(2000, code));
        }
    }
    // The assertion leaves this function and not the test, which is why callers wrap it in
    // ASSERT_NO_FATAL_FAILURE before they touch the dialog. The size is set before showing, and
    // the pump runs whatever the start has posted.
    void Open()
    {
        dialog = std::make_unique<CDlgOptStgy>(0);
        ASSERT_TRUE(dialog->CreateDialogWindow(parent.GetSafeHwnd()));
        dialog->MoveWindow(0, 0, 1200, 700, TRUE);
        dialog->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
    }
    // The catalogue as a click on its tab and tree leaves it.
    void ChooseView(int tab, int treeData)
    {
        // Set directly instead of through a press, so the dialog learns of the tab by the command
        // sent at the end.
        dialog->catalogue.currentTab = tab;
        if (tab == 1) {
            // The entry is found by the number it carries, 0 for the custom view and 1 for the
            // saved strategies, not by its text or place.
            for (HTREEITEM item = dialog->catalogue.tree.GetRootItem(); item; item = dialog->catalogue.tree.GetNextSiblingItem(item))
                if (static_cast<int>(dialog->catalogue.tree.GetItemData(item)) == treeData) dialog->catalogue.tree.SelectItem(item);
        }
        // The same command the catalogue gives its parent on a change. It is sent every time, so
        // choosing the current view again also reaches the dialog.
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(10005, 1), 0);
    }
    // The contract travels as the id of a text stored in the container, passed in lParam. The
    // message is sent, so any recomputing is done when this returns.
    void PostQuote(const std::wstring& code)
    {
        const std::int32_t id = GetContainer()->AddString(STKPTR(2000, code).ToText());
        dialog->SendMessage(1025, 0, id);
    }
    // A click on a check box of the option list: column 5 buys the call, 4 sells it.
    void ClickPair(int row, int column)
    {
        // The cell is stored as column, then row, and must be in place before the message, which
        // carries the view but not the cell. The put's boxes are columns 7 and 8, with 8 selling
        // it.
        dialog->optionList.view.lastClicked = { column, row };
        dialog->SendMessage(WM_USER, 4, reinterpret_cast<LPARAM>(&dialog->optionList.view));
    }
    // The list of shown boxes keeps growing, so tests take this count first and compare with it
    // afterwards.
    std::size_t Boxes() const { return platform::ShownMessageBoxes().size(); }
    std::wstring VolatilityText()
    {
        CString text;
        dialog->volatilityStrip.volatility.edit.GetWindowText(text);
        return text.GetString();
    }

    // Built on the stage's registry before the dialog exists, so the dialog finds its theme when
    // it is created.
    zrfunctest::ShippedTheme<decltype(stage.registry)> theme { stage.registry };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<frametest::RecordingInstructSvc> instructions { new frametest::RecordingInstructSvc };
    CWnd parent;
    // Empty until Open, and declared last, so it would go before the services and the parent even
    // without the explicit reset.
    std::unique_ptr<CDlgOptStgy> dialog;
};

// Follows the start through its whole chain: the selectors, the key of the first month, the
// generated strategies, the first row's legs in the order list, the analysis and curve, the
// activity for linked windows and the quotes asked for.
TEST_F(StrategyDialog, ItsStartFillsTheSelectorsGeneratesTheTemplateAndSelectsTheFirstStrategy)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The order is part of the expectation, since the list records the kinds as they were asked
    // for.
    EXPECT_EQ(options->kindsAsked, (std::vector<std::int32_t> { 110, 112, 111, 150, 151, 152 }));
    EXPECT_EQ(ComboTexts(dialog->underlyingCombo), std::vector<std::wstring> { L"黄金" });
    EXPECT_EQ(ComboTexts(dialog->monthCombo), (std::vector<std::wstring> { L"黄金2704", L"黄金2706" }));
    EXPECT_EQ(dialog->monthCombo.GetCurSel(), 0);
    EXPECT_EQ(dialog->underlyingKey, STKPTR(2000, L"au2704"));
    EXPECT_EQ(dialog->underlyingName, L"au2704");
    ASSERT_EQ(dialog->strategyList.shownStrategies.size(), 3u) << "580/600, 580/620 and 600/620";
    EXPECT_EQ(dialog->strategyList.view.painter->selectedRow, 0);
    const StrategyRecord& first = dialog->strategyList.shownStrategies[0];
    std::vector<std::wstring> firstLegs;
    // Written in the same form as LegCodes, with '0' as the buying side, so the record and the
    // order list can be compared directly.
    for (int i = 0; i < first.LegCount; ++i) firstLegs.push_back(std::wstring(first.Legs[i].Code) + (first.BS[i] == '0' ? L"+" : L"-"));
    EXPECT_EQ(LegCodes(dialog->orderList.Legs()), firstLegs) << "the selected strategy's legs are the order list";
    EXPECT_FALSE(dialog->payoffHost.payoff->points.GetSize() == 0) << "the payoff curve is drawn";
    EXPECT_FALSE(dialog->analysisLines.empty());

    // Linked windows hear of the first leg.
    const auto linkage = std::find_if(activities->calls.rbegin(), activities->calls.rend(),
                                      [](const auto& call) { return call.operation == "DoActivity"; });
    // The search ran from the back, so this is the latest activity. With none found the next lines
    // would dereference the end, hence the assert.
    ASSERT_NE(linkage, activities->calls.rend());
    EXPECT_EQ(linkage->record[L"Function"].asString(), L"Linkage");
    EXPECT_EQ(linkage->record[L"Type"].asString(), L"Stock");
    EXPECT_EQ(linkage->record[L"ActivityParam"][L"Stock"].asString(), first.Legs[0].ToStock().ToText());
    EXPECT_EQ(linkage->record[L"ActivityParam"][L"SourceType"].asString(), L"OptionStrategy");
    EXPECT_FALSE(linkage->record[L"ActivityParam"][L"InChildFrame"].asBool());

    // The quotes of the month's options, the strategies' legs and the underlying are wanted.
    const auto wanted = dialog->subscriber->GetStocks();
    // The template uses calls alone, so the put at 580 shows that the whole month is wanted and
    // not just the strategies' legs.
    for (const wchar_t* code : { L"au2704", L"au2704C580", L"au2704P580", L"au2704C620" })
        EXPECT_TRUE(wanted.count(STKPTR(2000, code))) << platform::WideToUtf8(code);
    EXPECT_FALSE(wanted.count(STKPTR(2000, L"au2706C600")));
}

TEST_F(StrategyDialog, AnotherMonthFollowsItsUnderlyingAndAnotherUnderlyingStartsAfresh)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Setting the selection from code gives no notice to the dialog, so the change command is sent
    // by hand, as a user's choice would send it.
    dialog->monthCombo.SetCurSel(1);
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(10009, CBN_SELCHANGE), 0);
    EXPECT_EQ(dialog->underlyingKey, STKPTR(2000, L"au2706"));
    // The later month has two strikes, 600 and 620, and so a single pair with the lower strike
    // first.
    ASSERT_EQ(dialog->strategyList.shownStrategies.size(), 1u) << "600/620";
    EXPECT_EQ(std::wstring(dialog->strategyList.shownStrategies[0].Legs[0].Code), L"au2706C600");
    EXPECT_TRUE(dialog->subscriber->GetStocks().count(STKPTR(2000, L"au2706C620")));
    // The former month's options must leave the subscription, or quotes would keep arriving for
    // contracts no longer shown.
    EXPECT_FALSE(dialog->subscriber->GetStocks().count(STKPTR(2000, L"au2704C580")));

    // Choosing the underlying again forgets the key and selects its first month.
    dialog->SendMessage(WM_COMMAND, MAKEWPARAM(10008, CBN_SELCHANGE), 0);
    // Month 1 was selected before, so 0 shows that the selection was made anew and not kept.
    EXPECT_EQ(dialog->monthCombo.GetCurSel(), 0);
    EXPECT_EQ(dialog->underlyingKey, STKPTR(2000, L"au2704"));
}

TEST_F(StrategyDialog, OnlyQuotesOfItsLegsOrUnderlyingRecomputeOnceTheCurveHasPoints)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_GT(dialog->payoffHost.payoff->points.GetSize(), 0);
    // Puts a curve into the chart that no strategy would give, as a marker: a recompute replaces
    // it, and if nothing was computed it is still there. The three points leave two prices, which
    // the assert below pins.
    const auto mark = [&] {
        const float prices[] = { 1, 2, 3 }, profits[] = { -1, 0, 1 };
        dialog->payoffHost.payoff->SetData(prices, profits, 3, 3);
        return dialog->payoffHost.payoff->prices.GetSize();
    };
    // Both the size and the first price are looked at, since a real curve may differ in just one
    // of them.
    const auto marked = [&] { return dialog->payoffHost.payoff->prices.GetSize() == 2 && dialog->payoffHost.payoff->prices[0] == 1; };
    ASSERT_EQ(mark(), 2);
    PostQuote(L"au2706C600");
    EXPECT_TRUE(marked()) << "an unrelated contract changes nothing";
    // The first leg's code is read from the order list, so this holds whichever strategy came
    // first.
    PostQuote(std::wstring(dialog->orderList.Legs()[0].Key.Code));
    EXPECT_FALSE(marked()) << "a leg's quote recomputes";
    mark();
    PostQuote(L"AU2704");
    EXPECT_FALSE(marked()) << "the underlying's quote recomputes, its code in any case";

    // A text id nobody stored reads as no contract.
    mark();
    // The id leads to no text, so no contract matches; the marker and the three strategies must
    // both survive.
    dialog->SendMessage(1025, 0, 987654);
    EXPECT_TRUE(marked());
    EXPECT_EQ(dialog->strategyList.shownStrategies.size(), 3u);
}

TEST_F(StrategyDialog, TheCustomViewKeepsItsLegsButComingFromAnotherViewClearsThem)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(dialog->orderList.GetLegCount(), 2);
    // Tab 1 with entry 0 is the custom view. The two legs came from the selected generated
    // strategy and not from the user's picks, so they are dropped.
    ChooseView(1, 0);
    EXPECT_EQ(dialog->orderList.GetLegCount(), 0) << "from the generated strategies";
    EXPECT_TRUE(dialog->optionList.view.IsWindowVisible());
    EXPECT_FALSE(dialog->strategyList.view.IsWindowVisible());
    // The call at 620 has no put beside it and therefore gets no row.
    ASSERT_EQ(dialog->optionList.pairs.size(), 2u) << "580 and 600 have both sides";

    // Row 0 is strike 580 and row 1 is 600: the call at 580 is bought and the put at 600 sold, in
    // the order of the clicks.
    ClickPair(0, 5);
    ClickPair(1, 8);
    EXPECT_EQ(LegCodes(dialog->orderList.Legs()), (std::vector<std::wstring> { L"au2704C580+", L"au2704P600-" }));
    EXPECT_FALSE(dialog->analysisLines.empty());
    ChooseView(1, 0);
    EXPECT_EQ(dialog->orderList.GetLegCount(), 2) << "already in the custom view";
    // A mark of 1 stands for a bought side, 2 for a sold one and 0 for none.
    EXPECT_EQ(dialog->optionList.pairs[0].CallMark, 1) << "the list shows the legs it kept";
    EXPECT_EQ(dialog->optionList.pairs[1].PutMark, 2);
    for (const OrderLeg& leg : dialog->orderList.Legs()) EXPECT_EQ(leg.VolumeStep, zrfunc::stgy::StepByLot);

    // Clearing has to reach further than the order list: the marks in the option list and the
    // points of the curve go as well.
    dialog->SendMessage(2026, 4, 0);
    EXPECT_EQ(dialog->orderList.GetLegCount(), 0) << "清空";
    EXPECT_EQ(dialog->optionList.pairs[0].CallMark, 0);
    EXPECT_EQ(dialog->payoffHost.payoff->points.GetSize(), 0);
}

// The limit counts legs, not clicks. A new contract beyond 32 is refused, while a click that turns
// round a contract already held adds nothing and goes through.
TEST_F(StrategyDialog, A33rdLegIsRefusedWithTheBoxAsItWasButASideMayStillChange)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    ChooseView(1, 0);
    // 31 legs of other months and the call at 580 bought: 32 legs, one of them in the list.
    StrategyRecord full;
    // The codes x0 to x30 have no row in the option list, so they fill the order list without
    // marking a box.
    for (int i = 0; i < 31; ++i) {
        full.Legs[i] = ContractKey(2000, (L"x" + std::to_wstring(i)).c_str());
        full.BS[i] = '0';
        full.Volume[i] = 1;
    }
    // Index 31 is the 32nd and last place; this contract is the one the option list can show.
    full.Legs[31] = ContractKey(2000, L"au2704C580");
    full.BS[31] = '0';
    full.Volume[31] = 1;
    full.LegCount = 32;
    ASSERT_TRUE(dialog->orderList.AddLegs({ full }, 0));
    // The legs were added past the list's own clicks, so it has to be filled again to show the
    // mark for the call at 580.
    dialog->FillOptionList();
    ASSERT_EQ(dialog->optionList.pairs[0].CallMark, 1);

    const std::size_t before = Boxes();
    // The put at 600 is not among the legs and would be the 33rd: one message box, no new leg and
    // no mark.
    ClickPair(1, 7);
    ASSERT_EQ(Boxes(), before + 1);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"自定义组合不能超过 32 个品种!");
    EXPECT_EQ(platform::ShownMessageBoxes().back().caption, L"提示");
    EXPECT_EQ(dialog->orderList.GetLegCount(), 32);
    EXPECT_EQ(dialog->optionList.pairs[1].PutMark, 0) << "the refused box shows no pick";

    // The call at 580 is already held as bought; selling it swaps the side in place, so the count
    // stays at 32 and no box appears.
    ClickPair(0, 4);
    EXPECT_EQ(Boxes(), before + 1);
    EXPECT_EQ(dialog->orderList.GetLegCount(), 32);
    EXPECT_EQ(dialog->optionList.pairs[0].CallMark, 2);
    const auto legs = LegCodes(dialog->orderList.Legs());
    // The texts carry the side, so finding the sold form once shows that the existing leg itself
    // was changed.
    EXPECT_EQ(std::count(legs.begin(), legs.end(), L"au2704C580-"), 1) << "the call is sold now";
}

TEST_F(StrategyDialog, TheVolatilityAtZeroIsRememberedPerUnderlyingUntilTheOptionsOwnReplacesIt)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // The start already took the option's volatility: a fresh underlying starts from "0".
    EXPECT_EQ(dialog->volatilityMemory.at(L"au2704"), 0.25f);
    // Forgets what the start stored, so the next lines can show a 0 being remembered first and
    // then replaced.
    dialog->volatilityMemory.clear();
    dialog->SetVolatilityText(0);
    // Reading the box also writes the memory: there is no entry after the clear, and this call
    // stores the 0 under the underlying's code.
    EXPECT_EQ(dialog->CurrentVolatility(), 0.0f);
    EXPECT_EQ(dialog->volatilityMemory.at(L"au2704"), 0.0f);
    // The remembered 0 gives way to the option's own 0.25, which must reach the memory, the box
    // and the value read back.
    dialog->DefaultVolatility();
    EXPECT_EQ(dialog->volatilityMemory.at(L"au2704"), 0.25f);
    EXPECT_EQ(VolatilityText(), L"0.25");
    EXPECT_FLOAT_EQ(dialog->CurrentVolatility(), 0.25f);

    // Texts that are no volatility read the remembered one.
    for (const wchar_t* text : { L"abc", L"-1", L"" }) {
        dialog->volatilityStrip.volatility.edit.SetWindowText(text);
        EXPECT_FLOAT_EQ(dialog->CurrentVolatility(), 0.25f) << platform::WideToUtf8(text);
        // The notice after a bad text must leave the memory alone, since the next bad text is
        // again expected to read 0.25.
        dialog->SendMessage(2024, 2, 0);
    }
    // A proper number is taken from the box itself, ahead of the remembered 0.25.
    dialog->volatilityStrip.volatility.edit.SetWindowText(L"0.4");
    EXPECT_FLOAT_EQ(dialog->CurrentVolatility(), 0.4f);
    // The reset puts 0.25 back into the box over the 0.4 just typed.
    dialog->SendMessage(2024, 3, 0);
    EXPECT_EQ(VolatilityText(), L"0.25") << "复位";
}

TEST_F(StrategyDialog, ADoubleClickOnAOneLegStrategyActivatesItsOption)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Held by the test and therefore released before the fixture's dialog; the dialog's owner
    // pointer is cleared at the end of the test for that reason.
    const Handle<zrfunc::StrategyTradeCW> window { new zrfunc::StrategyTradeCW({}) };
    zrfunc::StrategyTradeCW& owner = *window;
    // Starts as an empty object, so a member ActiveStock found later can come only from the
    // dialog.
    owner.SetPersistentDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
    dialog->owner = &owner;
    auto& list = dialog->strategyList;
    // The row count and the selected row live in the painter, apart from the records. All three
    // are set together so that the selected row points at a real record.
    const auto select = [&](std::vector<StrategyRecord> records) {
        list.shownStrategies = std::move(records);
        list.view.painter->rowCount = static_cast<int>(list.shownStrategies.size());
        list.view.painter->selectedRow = 0;
    };
    StrategyRecord two = list.shownStrategies.at(0);
    StrategyRecord one = two;
    one.LegCount = 1;

    select({ two });
    // The notice names the list view as its sender under id 5000. NM_DBLCLK is a negative number,
    // hence the cast to the unsigned code field.
    NMHDR doubleClick { list.view.GetSafeHwnd(), 5000, static_cast<UINT>(NM_DBLCLK) };
    dialog->SendMessage(WM_NOTIFY, 5000, reinterpret_cast<LPARAM>(&doubleClick));
    // With two legs there is no single option to activate, so nothing is stored and no instruction
    // is sent.
    EXPECT_FALSE(owner.GetPersistentDataUnit(0)->GetData().isMember(L"ActiveStock"));
    EXPECT_TRUE(instructions->Named(L"CycleCW").empty());

    select({ one });
    // The option decides about the chart alone: with it off the contract is still stored as the
    // active one, but no CycleCW goes out.
    zrfunc::DoubleClickOpensChart = false;
    // Enter takes the same path as the double click. It is caught before dispatch, and the true
    // result says the key has been used up.
    MSG enter {};
    enter.hwnd = dialog->GetSafeHwnd();
    enter.message = WM_KEYDOWN;
    enter.wParam = VK_RETURN;
    EXPECT_TRUE(dialog->PreTranslateMessage(&enter));
    EXPECT_EQ(owner.GetPersistentDataUnit(0)->GetData()[L"ActiveStock"].asString(), one.Legs[0].ToStock().ToText());
    EXPECT_TRUE(instructions->Named(L"CycleCW").empty()) << "the option is off";
    zrfunc::DoubleClickOpensChart = true;
    dialog->StrategyDoubleClick();
    const auto cycles = instructions->Named(L"CycleCW");
    ASSERT_EQ(cycles.size(), 1u);
    EXPECT_EQ(cycles[0].extra.at(L"CallLater"), L"true");

    // No rows: no record.
    list.view.painter->rowCount = 0;
    // The selected row is still 0, but with a row count of 0 it names no record; the count of
    // instructions stays at the one sent before.
    dialog->StrategyDoubleClick();
    EXPECT_EQ(instructions->Named(L"CycleCW").size(), 1u);
    // The owner window goes at the end of this test, while the dialog lives until the fixture's
    // destructor.
    dialog->owner = nullptr;
}

TEST_F(StrategyDialog, OrderingNoCopiesSaysSoAndSendsNothing)
{
    Handle<zrfunctest::TradingAddin> addin { new zrfunctest::TradingAddin(L"VKTAddinPublic") };
    Handle<zrfunctest::TradingLoginTool> tool { new zrfunctest::TradingLoginTool };
    // The order add-in and the login tool are both in place, so an empty call list below means the
    // dialog stopped by itself and not for want of a service.
    stage.registry->RegisterAPI(addin);
    stage.registry->RegisterAPI(tool);
    ASSERT_NO_FATAL_FAILURE(Open());
    dialog->orderStrip.count.edit.SetWindowText(L"0");
    const std::size_t before = Boxes();
    // This is the order strip's notice for placing an order. A count of 0 ends in one message box,
    // before either the login check or the add-in is reached.
    dialog->SendMessage(2025, 0, 0);
    ASSERT_EQ(Boxes(), before + 1);
    EXPECT_EQ(platform::ShownMessageBoxes().back().text, L"请输入下单份数!");
    EXPECT_TRUE(addin->calls.empty());
    EXPECT_TRUE(tool->checks.empty());

    dialog->orderStrip.count.edit.SetWindowText(L"2");
    dialog->SendMessage(2025, 0, 0);
    ASSERT_EQ(addin->calls.size(), 1u);
    // The name joins the template's category and name with a dash. The number of copies is passed
    // on separately as 2 and the two legs stay two entries; the list is not doubled.
    EXPECT_EQ(addin->calls[0].parameters[L"CombinationName"].asString(), L"测试-牛市");
    EXPECT_EQ(addin->calls[0].parameters[L"CombinationVolume"].asInt(), 2);
    EXPECT_EQ(addin->calls[0].parameters[L"OrderList"].size(), 2u);
}

TEST_F(StrategyDialog, TheQueryAddinsWindowSitsUnderTheOrderStripUntilTheDialogGoes)
{
    Handle<QueryAddinFake> query { new QueryAddinFake };
    // Registered before opening, because the dialog asks for the window while it starts.
    stage.registry->RegisterAPI(query);
    ASSERT_NO_FATAL_FAILURE(Open());
    ASSERT_EQ(query->calls.size(), 1u);
    EXPECT_EQ(query->calls[0].command, 1001);
    std::int32_t kind = 0;
    // The reserved field is raw bytes, so the number is copied out instead of being read through a
    // cast pointer.
    std::memcpy(&kind, query->records[0].reserved, sizeof kind);
    EXPECT_EQ(kind, 6);
    std::wstring name;
    // The text looked at starts 64 units into the name field and ends at the first zero unit. It
    // is widened unit by unit to compare it with a wide string.
    for (const char16_t* unit = query->records[0].name + 64; *unit; ++unit) name += static_cast<wchar_t>(*unit);
    EXPECT_EQ(name, L"-906_1-@");
    // The record carries 32-bit handles, so the dialog's own handle is narrowed in the same way
    // before comparing.
    EXPECT_EQ(query->calls[0].window, static_cast<std::int32_t>(static_cast<std::uint32_t>(dialog->GetSafeHwnd())));
    ASSERT_EQ(dialog->queryWindow, query->window);
    EXPECT_TRUE(::IsWindowVisible(query->window));
    CRect r;
    ::GetWindowRect(query->window, &r);
    dialog->ScreenToClient(&r);
    // These are the numbers the layout gives the query window for a client of 1200 by 700: its top
    // 553 is the strip's 523 plus 30, and 553 + 147 reaches the bottom at 700.
    EXPECT_EQ((std::vector<LONG> { r.left, r.top, r.Width(), r.Height() }), (std::vector<LONG> { 201, 553, 700, 147 }));

    // Kept aside because the dialog clears its own handle on the way out, and the old value is
    // needed to check that the window is gone.
    const HWND made = query->window;
    dialog->DestroyWindow();
    // The second call is 1003 with the window to destroy: the add-in that made the window is also
    // asked to take it away.
    ASSERT_EQ(query->calls.size(), 2u);
    EXPECT_EQ(query->calls[1].command, 1003);
    EXPECT_EQ(query->calls[1].window, static_cast<std::int32_t>(static_cast<std::uint32_t>(made)));
    EXPECT_FALSE(::IsWindow(made));
    EXPECT_EQ(dialog->queryWindow, HWND());
}

TEST_F(StrategyDialog, AQueryAddinThatAnswersNoWindowLeavesNone)
{
    Handle<QueryAddinFake> query { new QueryAddinFake };
    // Changed before opening, since the window is asked for during the start.
    query->makeWindow = false;
    stage.registry->RegisterAPI(query);
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(dialog->queryWindow, HWND());
    dialog->DestroyWindow();
    // The one call is the request at the start; without a window no 1003 may follow, as it would
    // carry no handle.
    EXPECT_EQ(query->calls.size(), 1u) << "nothing to destroy";
}

TEST_F(StrategyDialog, TheChildrenTakeTheirPlacesAndSavedStrategiesMoveTheTopBlockDown)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    CRect client;
    dialog->GetClientRect(&client);
    // The expected places below hold for exactly this client size, so a different one stops the
    // test here.
    ASSERT_EQ(client.Width(), 1200);
    ASSERT_EQ(client.Height(), 700);
    // The same numbers the layout function gives for this size; here they are read from the real
    // windows, to show that the layout was applied.
    EXPECT_EQ(ChildRect(dialog->strategyList.view), (std::vector<LONG> { 201, 31, 700, 334 }));
    EXPECT_EQ(ChildRect(dialog->orderList.view), (std::vector<LONG> { 201, 366, 700, 157 }));
    EXPECT_EQ(ChildRect(dialog->payoffHost), (std::vector<LONG> { 902, 60, 298, 216 }));
    EXPECT_EQ(ChildRect(dialog->probabilityHost), (std::vector<LONG> { 902, 306, 298, 217 }));
    EXPECT_EQ(ChildRect(dialog->analysisBox), (std::vector<LONG> { 902, 553, 298, 146 }));
    EXPECT_EQ(ChildRect(dialog->orderStrip), (std::vector<LONG> { 201, 523, 701, 30 }));
    EXPECT_EQ(ChildRect(dialog->catalogue), (std::vector<LONG> { 0, 31, 200, 667 }));
    EXPECT_EQ(ChildRect(dialog->volatilityStrip), (std::vector<LONG> { 902, 0, 298, 30 }));
    EXPECT_TRUE(dialog->filterButton.IsWindowVisible());
    EXPECT_FALSE(dialog->deleteButton.IsWindowVisible());

    // Tab 1 with entry 1 shows the saved strategies: the top block moves from 31 to 60 and
    // shortens from 334 to 320, and the delete button takes the filter button's turn.
    ChooseView(1, 1);
    EXPECT_EQ(ChildRect(dialog->strategyList.view), (std::vector<LONG> { 201, 60, 700, 320 }));
    EXPECT_TRUE(dialog->deleteButton.IsWindowVisible());
    EXPECT_FALSE(dialog->filterButton.IsWindowVisible());
    EXPECT_FALSE(dialog->orderStrip.favourite.IsWindowEnabled()) << "加入自选 is off with the saved strategies";
    // Going back must undo the place and the disabled button alike, so neither depends on the view
    // shown before.
    ChooseView(0, 0);
    EXPECT_EQ(ChildRect(dialog->strategyList.view), (std::vector<LONG> { 201, 31, 700, 334 }));
    EXPECT_TRUE(dialog->orderStrip.favourite.IsWindowEnabled());
}

TEST_F(StrategyDialog, ATemplateListWithoutTheChosenTemplateGeneratesNothing)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // Emptied after the start, so the dialog already holds strategies and legs; choosing the view
    // again must clear both instead of keeping the old ones.
    zrfunc::stgy::StrategyTemplates().clear();
    ChooseView(0, 0);
    EXPECT_TRUE(dialog->strategyList.shownStrategies.empty());
    EXPECT_EQ(dialog->orderList.GetLegCount(), 0);
}

TEST_F(StrategyDialog, TheHeaderShowsTheUnderlyingsQuoteAndTheDaysTextEvenForAMonthWithoutExpiry)
{
    // Set before opening, so the first header is already worked out for a month whose expiry is
    // not known.
    options->noExpiry = true;
    ASSERT_NO_FATAL_FAILURE(Open());
    // The paint runs in full and a theme notice other than 4 changes nothing.
    EXPECT_EQ(dialog->SendMessage(11026, 3, 0), 1);
    EXPECT_EQ(dialog->SendMessage(11026, 4, 0), 1);
    dialog->RedrawAll();
    hl::PumpUntilIdle();
    const platform::PixelBuffer shown = hl::CaptureWindow(dialog->GetSafeHwnd());
    ASSERT_EQ(shown.width, 1200);
    int marks = 0;
    // One pixel of the header serves as the ground colour, at x 600 and y 20; the buffer is stored
    // row by row, so its index is 20 * width + 600.
    const std::uint32_t ground = shown.pixels[20 * shown.width + 600];
    for (int y = 8; y < 24; ++y)
        for (int x = 301; x < 800; ++x) marks += shown.pixels[y * shown.width + x] != ground ? 1 : 0;
    // The strip looked at is 499 by 16 pixels, 7984 in all. More than 200 of them differing from
    // the ground shows that texts were drawn, without tying the test to a font's exact shapes.
    EXPECT_GT(marks, 200) << "the header's texts";
}

// Buttons made in code draw their titles on their grounds: the filter button and the order
// strip's "帮助".
TEST_F(StrategyDialog, TheButtonsMadeInCodeShowTheirTitles)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    dialog->RedrawAll();
    hl::PumpUntilIdle();
    const platform::PixelBuffer shown = hl::CaptureWindow(dialog->GetSafeHwnd());
    // Counts how often each colour occurs inside a button. The rectangle is moved from screen to
    // the dialog's client coordinates to match the captured picture.
    const auto colours = [&](CWnd& button) {
        CRect r;
        button.GetWindowRect(&r);
        dialog->ScreenToClient(&r);
        std::map<std::uint32_t, int> found;
        // Clipped to the captured picture, so a button reaching past an edge does not index
        // outside the buffer. The mask keeps the three colour bytes and drops the fourth.
        for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(shown.height, r.bottom); ++y)
            for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(shown.width, r.right); ++x)
                ++found[shown.pixels[std::size_t(y * shown.width + x)] & 0xFFFFFF];
        return found;
    };
    for (CVKColorButton* button : { &dialog->filterButton, &dialog->orderStrip.help }) {
        auto found = colours(*button);
        // Looking up a colour that does not occur adds it with a count of 0, so a missing ground
        // fails this comparison instead of stopping the test.
        EXPECT_GT(found[0x666666], 200) << "its ground";
        // The title covers far fewer pixels than the ground, hence the lower bound of 20 against
        // 200.
        EXPECT_GT(found[0xFAFAFA], 20) << "its title";
    }
    EXPECT_EQ(std::wstring(dialog->orderStrip.order.GetButtonTitle().GetString()), L"下单");
    EXPECT_EQ(std::wstring(dialog->volatilityStrip.reset.GetButtonTitle().GetString()), L"复位");
}

// The content window around the dialog.
class StrategyWindow : public StrategyDialog {
protected:
    // Without a page the window's dialog is made under the main window.
    StrategyWindow()
    {
        // There may be no thread object yet; then an application object is made to provide one,
        // and the fixture keeps it for as long as the test runs.
        CWinThread* thread = AfxGetThread();
        if (!thread) {
            app = std::make_unique<CWinApp>(L"strategywindow");
            thread = app.get();
        }
        // Saved so the destructor can put it back; the main window is then pointed at the
        // fixture's parent.
        savedMain = thread->m_pMainWnd;
        thread->m_pMainWnd = &parent;
    }
    // Runs before the base fixture destroys the parent, so the thread does not keep a pointer to a
    // window that is gone.
    ~StrategyWindow() override { AfxGetThread()->m_pMainWnd = savedMain; }
    // The page window's handle as decimal text, the form in which the window's parameters carry
    // it.
    std::wstring Page() const { return std::to_wstring(static_cast<std::uint32_t>(parent.GetSafeHwnd())); }

    std::unique_ptr<CWinApp> app;
    CWnd* savedMain { nullptr };
};

TEST_F(StrategyWindow, TheChildFrameFlagNeedsThePageWindow)
{
    struct Case {
        std::map<std::wstring, std::wstring> params;
        bool inChildFrame;
    };
    // The flag is true in one case of seven, with a page handle and "1" together. A missing or
    // empty page beats the "1", and with a page an absent, empty or non-numeric flag reads as
    // false.
    const std::vector<Case> cases {
        { {}, false },
        { { { L"InChildFrame", L"1" } }, false },
        { { { L"PageHwnd", L"" }, { L"InChildFrame", L"1" } }, false },
        { { { L"PageHwnd", Page() } }, false },
        { { { L"PageHwnd", Page() }, { L"InChildFrame", L"" } }, false },
        { { { L"PageHwnd", Page() }, { L"InChildFrame", L"x" } }, false },
        { { { L"PageHwnd", Page() }, { L"InChildFrame", L"1" } }, true },
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Made anew in each round and released at its end, so the windows of the cases do not pile
        // up under the parent.
        const Handle<zrfunc::StrategyTradeCW> window { new zrfunc::StrategyTradeCW(cases[i].params) };
        // Both must exist before the next checks, which go through them; the index names the
        // failing case.
        ASSERT_TRUE(window->Dialog() && window->GetHandle()) << i;
        EXPECT_EQ(window->Dialog()->inChildFrame, cases[i].inChildFrame) << i;
        EXPECT_EQ(window->Dialog()->owner, window.get());
        EXPECT_FALSE(::IsWindowVisible(window->GetHandle())) << "hidden until shown";
    }
}

TEST_F(StrategyWindow, ItIsAShellThatAnswersNothingAndRepaintsWhenShownAgain)
{
    const Handle<zrfunc::StrategyTradeCW> made { new zrfunc::StrategyTradeCW(
        { { L"PageHwnd", Page() }, { L"PersistentDataID", L"P1" }, { L"TransientDataID", L"T1" } }) };
    zrfunc::StrategyTradeCW& window = *made;
    // The two ids come straight from the parameters given at construction.
    EXPECT_EQ(window.GetPersistentDataID(0), L"P1");
    EXPECT_EQ(window.GetTransientDataID(0), L"T1");
    window.SetParent(parent.GetSafeHwnd());
    EXPECT_EQ(window.GetParent(0), parent.GetSafeHwnd());
    window.Move(0, 0, 1200, 700);
    window.Show(true);
    hl::PumpUntilIdle();
    // Known names and an invented one are treated alike: the window takes no command, whatever it
    // is called.
    for (const wchar_t* command : { L"NewParam", L"SaveParam", L"UpdateState", L"Anything" })
        EXPECT_FALSE(window.DoCommand(command, {})) << platform::WideToUtf8(command);
    EXPECT_FALSE(window.BuildMenu(HMENU(), 0, 0, 0, {}));
    EXPECT_EQ(window.OnMenuCommand({}, 0), 0);
    EXPECT_EQ(window.OnMsg(WM_USER, 0, 0), 1);
    // The window has been moved to 1200 by 700, yet the answer is an empty rectangle, so callers
    // cannot use it to learn the size.
    const RECT none = window.GetRect();
    EXPECT_EQ(none.right - none.left, 0);
    // Starts as a text and not as null, so the check after the call shows that Do resets the
    // value.
    Json::Value visited(L"x");
    window.Do(visited, { { L"Function", L"Linkage" } });
    EXPECT_TRUE(visited.isNull());

    window.Show(false);
    EXPECT_FALSE(window.IsShown());
    EXPECT_FALSE(::IsWindowVisible(window.GetHandle()));
    // Drains the paints still waiting, so the update area found after the next Show comes from
    // that Show.
    hl::PumpUntilIdle();
    window.Show(true);
    EXPECT_TRUE(::IsWindowVisible(window.GetHandle()));
    RECT update {};
    // A true result means there is an area waiting to be painted. No pump may run between Show and
    // this call, or the paint would empty it. The area must be the full 1200 by 700, not just a
    // part.
    ASSERT_TRUE(::GetUpdateRect(window.GetHandle(), &update, FALSE));
    EXPECT_EQ((std::vector<LONG> { update.left, update.top, update.right, update.bottom }), (std::vector<LONG> { 0, 0, 1200, 700 }));
    window.PreDestroy({});
}

}  // namespace strategydialogtest
