// The T-quote's point orders: the add-in request record of each kind, byte by byte, and the
// clicks on the ladder's bid and ask cells past the trade lock and the login check to the order
// window of the futures add-in, which the dialog closes again before the next one and when it
// goes.
#include <gtest/gtest.h>

#include <cstring>

#include "TradeStandIn.h"
#include "options/trading/AddinRecord.h"
#include "shell/QuoteOptions.h"
#include "support/OkAnsweredBoxes.h"
#include "support/TQuoteStage.h"
#include "support/TradeAddinFakes.h"

namespace tquotetradingtest {

using tquotestage::TQuoteStage;
using Veko::STKPTR;
using Veko::Interface::VKTFunctionRecord;
using zrfunctest::Handle;
namespace hl = platform::headless;

std::int32_t WordAt(const VKTFunctionRecord& record, std::size_t offset)
{
    std::int32_t word = 0;
    std::memcpy(&word, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof word);
    return word;
}

// The 128 units of the window name, cut after the first terminator.
std::u16string NameUnits(const VKTFunctionRecord& record)
{
    std::u16string units(128, u'\0');
    std::memcpy(units.data(), reinterpret_cast<const unsigned char*>(&record) + 272, 256);
    const std::size_t end = units.find(u'\0');
    return units.substr(0, end == std::u16string::npos ? units.size() : end);
}

TEST(AddinRecord, EachKindWritesItsFieldsAndName)
{
    VKTFunctionRecord record;
    // Every byte dirty first, so that the fill is seen to write each field and clear the rest.
    std::memset(static_cast<void*>(&record), 0xAB, sizeof record);
    zrfunc::FillAddinRecord(record, 0x4321u, 1001, zrfunc::AddinKindOrderWindow,
                            zrfunc::AddinWindowName(zrfunc::AddinKindOrderWindow, 1534));
    EXPECT_EQ(static_cast<std::uint32_t>(WordAt(record, 0)), 0x4321u);
    EXPECT_EQ(WordAt(record, 4), 1001);
    EXPECT_EQ(WordAt(record, 8), 100);
    EXPECT_EQ(NameUnits(record), u"-1534-@");
    // Everything else zero: the name at 144 and the rest of the text fields.
    const auto* bytes = reinterpret_cast<const unsigned char*>(&record);
    for (std::size_t i = 12; i < sizeof record; ++i) {
        if (i < 272 || i >= 272 + 2 * 7) {
            ASSERT_EQ(bytes[i], 0) << "byte " << i;
        }
    }

    EXPECT_EQ(zrfunc::AddinWindowName(zrfunc::AddinKindCombination, 2), L"-705-@");
    EXPECT_EQ(zrfunc::AddinWindowName(zrfunc::AddinKindCombination, 5), L"-706-@") << "at most three legs";
    EXPECT_EQ(zrfunc::AddinWindowName(zrfunc::AddinKindCombination, 0), L"-703-@");
    EXPECT_EQ(zrfunc::AddinWindowName(zrfunc::AddinKindQuery, 0), L"-906_1-@");
    EXPECT_EQ(zrfunc::AddinWindowName(0, 1534), L"");
    zrfunc::FillAddinRecord(record, 0, 1003, zrfunc::AddinKindQuery, zrfunc::AddinWindowName(zrfunc::AddinKindQuery, 0));
    EXPECT_EQ(WordAt(record, 8), 6);
    EXPECT_EQ(NameUnits(record), u"-906_1-@");

    // A name of 200 units keeps 127 and the terminator.
    zrfunc::FillAddinRecord(record, 1, 1001, zrfunc::AddinKindCombination, std::wstring(200, L'x'));
    EXPECT_EQ(NameUnits(record), std::u16string(127, u'x'));
    EXPECT_EQ(WordAt(record, 8), 7);
}

class TQuoteTrading : public TQuoteStage {
protected:
    TQuoteTrading()
    {
        savedPointOrder = zrfunc::EnablePointOrder;
        zrfunc::EnablePointOrder = true;
        // Futures options (kind 110): the futures add-in serves them.
        Group(110);
        // A strike with only a put: 660.
        AddOption(L"au2704", L"P", 660);
        options->series[0].options.push_back(STKPTR(2000, L"au2704P660"));
        for (const int strike : { 580, 600, 620 })
            for (const wchar_t* side : { L"C", L"P" }) Price(STKPTR(2000, L"au2704" + std::wstring(side) + std::to_wstring(strike)));
        Price(STKPTR(2000, L"au2704P660"));
        for (const auto& service : TradeServices()) stage.registry->RegisterAPI(service);
        zrfunc::CWTReport* made = Open();
        EXPECT_TRUE(made && made->Dialog());
    }
    ~TQuoteTrading() override
    {
        // The dialog goes with the window, while the add-in still listens.
        if (window) window->PreDestroy({});
        window = {};
        hl::PumpUntilIdle();
        for (const auto& service : TradeServices()) stage.registry->UnregisterAPI(service);
        zrfunc::EnablePointOrder = savedPointOrder;
    }
    std::vector<Handle<Veko::Kernel::ServiceInterface>> TradeServices()
    {
        return { Handle<Veko::Kernel::ServiceInterface>(engine.get()), Handle<Veko::Kernel::ServiceInterface>(future.get()),
                 Handle<Veko::Kernel::ServiceInterface>(login.get()) };
    }
    void Group(int kind)
    {
        Veko::MarketGroup group;
        group.Flag = kind;
        quotes.service->SetGroup(2000, 0, group);
    }
    void Price(const STKPTR& option)
    {
        Veko::DynItemData quote;
        quote.Now = 1250;
        quote.Levels[0].BidPrice = 1240;
        quote.Levels[0].AskPrice = 1260;
        SetQuote(option, quote);
    }
    // The grid row of a strike.
    int RowOf(int strike)
    {
        const auto& order = Dialog().rowOrder;
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i] == strike * 100) return static_cast<int>(i) + Dialog().callGrid.GetFixedRows();
        return -1;
    }
    // The grid column of a column id in the layout.
    int ColumnOf(int id)
    {
        for (int i = 0; i < static_cast<int>(Dialog().columnLayout.entries.size()); ++i)
            if (Dialog().columnLayout.GetColumnID(i) == id) return i;
        return -1;
    }
    // A left click in the middle of a cell of the call or the put grid.
    void Click(int grid, int strike, int columnId)
    {
        CCustomGrid& target = grid == zrfunc::TQuoteCallGrid ? Dialog().callGrid : Dialog().putGrid;
        const CRect cell = target.GetCellRect(RowOf(strike), ColumnOf(columnId));
        POINT p { (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2 };
        ::ClientToScreen(target.GetSafeHwnd(), &p);
        hl::MouseMove(p.x, p.y);
        hl::MouseDown(p.x, p.y);
        hl::MouseUp(p.x, p.y);
        hl::PumpUntilIdle();
        // Not a double click with the next one.
        hl::AdvanceClock(1000);
    }

    // The clicks' clock: one click is never the second of a double click.
    hl::HeldClock clock;
    bool savedPointOrder { true };
    Handle<Veko::TradeStandIn::TradeEngine> engine { new Veko::TradeStandIn::TradeEngine };
    Handle<zrfunctest::TradingAddin> future { new zrfunctest::TradingAddin(L"VKTAddinFuture") };
    Handle<zrfunctest::TradingLoginTool> login { new zrfunctest::TradingLoginTool };
};

TEST_F(TQuoteTrading, TwoClicksCloseTheFirstOrderWindowBeforeTheSecondAndTheDialogClosesThemAll)
{
    Click(zrfunc::TQuoteCallGrid, 600, 6);
    ASSERT_EQ(future->calls.size(), 1u);
    EXPECT_EQ(future->calls[0].command, 1001);
    EXPECT_EQ(future->calls[0].parameters[L"stk"], STKPTR(2000, L"au2704C600").ToJson());
    EXPECT_EQ(future->calls[0].parameters[L"InitPrice"].asString(), L"12.60");
    const VKTFunctionRecord& open = future->records[0];
    EXPECT_EQ(open.window, static_cast<std::uint32_t>(Dialog().GetSafeHwnd()));
    EXPECT_EQ(WordAt(open, 8), 100);
    EXPECT_EQ(NameUnits(open), u"-1534-@");
    EXPECT_EQ(login->checks, (std::vector<std::vector<STKPTR>> { { STKPTR(2000, L"au2704C600") } }));
    EXPECT_EQ(Dialog().activeContract, STKPTR(2000, L"au2704C600"));
    EXPECT_EQ(Dialog().lastAddinAnswer, 77);

    Click(zrfunc::TQuotePutGrid, 580, 5);
    ASSERT_EQ(future->calls.size(), 3u);
    EXPECT_EQ(future->calls[1].command, 1002);
    EXPECT_EQ(future->calls[1].window, 77);
    EXPECT_EQ(future->calls[2].command, 1001);
    EXPECT_EQ(future->calls[2].parameters[L"stk"], STKPTR(2000, L"au2704P580").ToJson());
    EXPECT_EQ(future->calls[2].parameters[L"InitPrice"].asString(), L"12.40");
    EXPECT_EQ(Dialog().addinWindows, (std::map<int, std::wstring> { { 77, L"VKTAddinFuture" }, { 78, L"VKTAddinFuture" } }))
        << "a closed window stays recorded";

    // Other columns than the bid and the ask open nothing.
    Click(zrfunc::TQuoteCallGrid, 600, 4);
    EXPECT_EQ(future->calls.size(), 3u);

    // The recorded linkage activities hold the window too.
    activities->calls.clear();
    window->PreDestroy({});
    window = {};
    hl::PumpUntilIdle();
    ASSERT_EQ(future->calls.size(), 5u);
    EXPECT_EQ(future->calls[3].command, 1002);
    EXPECT_EQ(future->calls[3].window, 77);
    EXPECT_EQ(future->calls[4].command, 1002);
    EXPECT_EQ(future->calls[4].window, 78);
}

TEST_F(TQuoteTrading, TheLockTheLoginAMissingSideAndAStockOptionStopTheOrder)
{
    engine->SetProperty(L"Lock", 1);
    {
        zrfunctest::OkAnsweredBoxes boxes;
        Click(zrfunc::TQuoteCallGrid, 600, 5);
        EXPECT_EQ(boxes.captions, (std::vector<std::wstring> { L"提示" }));
    }
    EXPECT_TRUE(future->calls.empty());
    EXPECT_TRUE(login->checks.empty());
    engine->SetProperty(L"Lock", 0);

    login->loggedIn = false;
    Click(zrfunc::TQuoteCallGrid, 600, 5);
    EXPECT_EQ(login->prompts, (std::vector<std::vector<STKPTR>> { { STKPTR(2000, L"au2704C600") } }));
    EXPECT_EQ(login->promptFlags, (std::vector<int> { 0 }));
    EXPECT_TRUE(future->calls.empty());
    login->loggedIn = true;

    // The call grid's bid of the row with only a put.
    login->checks.clear();
    Click(zrfunc::TQuoteCallGrid, 660, 5);
    EXPECT_TRUE(login->checks.empty());
    EXPECT_TRUE(future->calls.empty());
    Click(zrfunc::TQuotePutGrid, 660, 5);
    EXPECT_EQ(future->calls.size(), 1u);

    // A stock option (kind 111): no add-in serves it.
    Group(111);
    future->calls.clear();
    Click(zrfunc::TQuoteCallGrid, 600, 5);
    EXPECT_EQ(login->checks.size(), 2u);
    EXPECT_TRUE(future->calls.empty());
    Group(110);

    zrfunc::EnablePointOrder = false;
    Click(zrfunc::TQuoteCallGrid, 600, 5);
    EXPECT_TRUE(future->calls.empty());
}

TEST_F(TQuoteTrading, AnAddinAnsweringNothingAnEngineWithoutALockAndARowThatWentAwayLeaveTheMapAsItWas)
{
    future->answer = 0;
    Click(zrfunc::TQuoteCallGrid, 600, 5);
    ASSERT_EQ(future->calls.size(), 1u);
    EXPECT_TRUE(Dialog().addinWindows.empty());
    EXPECT_EQ(Dialog().lastAddinAnswer, 0);
    future->answer = 90;

    // No engine: not locked.
    stage.registry->UnregisterAPI(Handle<Veko::Kernel::ServiceInterface>(engine.get()));
    Click(zrfunc::TQuoteCallGrid, 600, 5);
    EXPECT_EQ(future->calls.size(), 2u);
    stage.registry->RegisterAPI(Handle<Veko::Kernel::ServiceInterface>(engine.get()));
    EXPECT_EQ(Dialog().addinWindows, (std::map<int, std::wstring> { { 90, L"VKTAddinFuture" } }));

    // The month reloaded without the 600 put: a click where it was does nothing.
    zrfunc::CDlgTReport& d = Dialog();
    const int row = RowOf(600);
    const int column = ColumnOf(5);
    auto& month = options->series[0].options;
    month.erase(std::find(month.begin(), month.end(), STKPTR(2000, L"au2704P600")));
    d.LoadChain(d.underlyingIndex, d.monthIndex);
    future->calls.clear();
    d.OnPriceClick(zrfunc::TQuotePutGrid, row, column);
    d.OnPriceClick(zrfunc::TQuotePutGrid, 500, column);
    d.OnPriceClick(zrfunc::TQuoteStrikeGrid, row, 0);
    EXPECT_TRUE(future->calls.empty());
    EXPECT_EQ(Dialog().addinWindows.size(), 1u);
}

}  // namespace tquotetradingtest
