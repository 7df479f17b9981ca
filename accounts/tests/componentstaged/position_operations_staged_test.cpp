// Cancelling, closing, locking and reversing of the order-operation controller over the staged
// account component and the quote simulator's trade simulator (manual clock): every case is held
// against the simulator's request log and its record of the account, and an unattended run sends
// nothing. The prices a reversal resolves come from a quote block the test writes into the
// terminal's quote data, at the day's limit, so that its orders trade at once.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "../support/HoldsWithin.h"
#include "../support/KindBooks.h"
#include "../support/TradeSimAddress.h"
#include "ControllerAnswerTap.h"
#include "StagedInstallation.h"
#include "StagedTradeAccounts.h"
#include "StagedTradeLogin.h"
#include "TradeConfig.h"
#include "TradeContracts.h"
#include "TradeSession.h"
#include "TradeStandIn.h"
#include "controls/OrderUniformControl.h"
#include "controls/ZRCtrlsApp.h"
#include "market/live.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"

// Drives an order controller through cancelling, closing, locking and reversing against a
// simulated broker, then checks what was sent and what was booked. The derived class here only
// republishes inherited members, so that the cases can call the operations directly and look into
// the registry of pending cancels. Each case brings the account into a known state, notes the
// request counts, runs one operation, waits until the simulator's book agrees (mostly together
// with the account's own view), and only then compares counts. Requests 6021 are orders and 6022
// are cancels. The simulator's hold switch decides whether orders priced at the day's limit trade
// or rest.
class COrderUniformControlPositionSimProbe : public COrderUniformControl {
public:
    using COrderUniformControl::COrderUniformControl;
    using COrderUniformControl::CancelAllOrderByStockWithConformProcess;
    using COrderUniformControl::CancelOrderByFilter;
    using COrderUniformControl::ClosePositionByAvaliableWithConform;
    using COrderUniformControl::InsertOrderWithConformProcess;
    using COrderUniformControl::LockPositionWithConformProcess;
    using COrderUniformControl::OnStepDataReturn;
    using COrderUniformControl::ReversePositionWithConformProcess;
    using COrderUniformControl::StepFuncIdFilter;
    using COrderUniformControl::m_mapCancelItems;
};

namespace positionoperationsstaged_test {

using accounttest::HoldsWithin;
using Veko::Utility::Handle;
namespace Interface = Veko::Interface;
namespace Stand = Veko::TradeStandIn;

constexpr long long OperationsDayMs = stagedtrade::StagedDayMs;

// Turns a JSON value into UTF-8 text, so that a failed expectation prints the book or order it was
// judged on.
std::string Show(const Json::Value& v) { return platform::WideToUtf8(JsonToFastText(v)); }

// Joins the texts of the message boxes recorded so far, in order, each followed by "; ". Expected
// strings therefore end in "; " even for a single box, and no box at all gives an empty string.
std::string ShownBoxes()
{
    std::string texts;
    for (const auto& box : platform::ShownMessageBoxes()) texts += platform::WideToUtf8(box.text) + "; ";
    return texts;
}

// Fixture with a logged-in account, a controller on that account and helpers that read both
// records of a position: the simulator's book and the account's entity. The member `now` is the
// test's clock; the price limits are looked up for the trading day it falls in, so moving it also
// moves the prices of later orders.
class StagedPositionOperationsTest : public stagedtrade::StagedTradeLogin<COrderUniformControlPositionSimProbe> {
protected:
    StagedPositionOperationsTest() : StagedTradeLogin("accounts_position_operations_staged") {}
    void SetUp() override
    {
        // A fatal assertion inside a called function only leaves that function; the wrapper makes
        // set-up stop here too instead of building a controller on a failed login.
        ASSERT_NO_FATAL_FAILURE(LogIn({ L"rb2705", L"SR2705" }));
        Json::Value document(Json::objectValue);
        // Both sections are present but empty, so no order default or account option is set by
        // this document.
        document[L"OrderDefaults"] = Json::Value(Json::objectValue);
        document[L"AccountOptions"] = Json::Value(Json::objectValue);
        Configure(document);
        control = std::make_unique<COrderUniformControlPositionSimProbe>(account);
        // The tap takes the controller's raw pointer, so the controller has to be built first.
        tap = Handle<Tap>(new Tap({ control.get() }));
    }
    // The book's lots of a contract on a side.
    long long SideLots(const wchar_t* code, const wchar_t* side)
    {
        // Sums over rows, so a contract held in several rows counts in full. A row without "135"
        // adds 0, and a contract without a row gives 0, which is how the cases recognise a closed
        // position. The exchange is not compared, only code and side.
        long long lots = 0;
        for (const Json::Value& position : Book()[L"positions"])
            if (position[L"63"] == Json::Value(code) && position[L"112"] == Json::Value(side))
                lots += WStringToInt(JsonGetWString(position, L"135", L"0"));
        return lots;
    }
    // The same sum as SideLots, but over the positions the logged-in account holds. The two can
    // change at different moments, so waits usually ask for both before a case goes on.
    long long AccountSideLots(const wchar_t* code, const wchar_t* side)
    {
        long long lots = 0;
        for (const Json::Value& position : session->Entity()->GetPositions(Json::Value()))
            if (position[L"63"] == Json::Value(code) && position[L"112"] == Json::Value(side))
                lots += WStringToInt(JsonGetWString(position, L"135", L"0"));
        return lots;
    }
    // The day's limits of a contract in its price units, and its price rate.
    struct DayLimits {
        // Whole price units, not prices: the price is units divided by `rate`.
        long long upper, lower;
        int rate;
    };
    // Builds a fresh market model with fixed arguments and reads the trading day that `now` falls
    // in for the contract's market. The code must be one the default universe contains, because
    // the lookups are used directly.
    DayLimits Limits(const char* code)
    {
        sim::market::MarketModel model(sim::market::DefaultUniverse(), 7);
        const auto contract = model.GetUniverse().FindContract(code);
        const auto day = model.Day(code, sim::market::MarketTradingDay(model, contract->market, now));
        return { day->upperLimit, day->lowerLimit, contract->priceRate };
    }
    // Writes price units as the decimal text an order carries. With rate 10, 31055 units become
    // "3105.5" and 31050 become "3105", since %g drops trailing zeros; with a rate of 1 or less
    // the units are the price. %g keeps six significant digits, so prices have to fit in those.
    static std::wstring PriceText(long long units, int rate)
    {
        return rate <= 1 ? std::to_wstring(units) : FormatText(L"%g", double(units) / rate);
    }
    // Builds a complete order: "54" exchange, "63" contract, "112" side with "0" for buy and "1"
    // for sell, "117" offset, "130" volume as text and "129" price. The limits are read on each
    // call, so an order built after the clock has moved is priced for the new day.
    Json::Value Order(const wchar_t* exchange, const wchar_t* code, const wchar_t* side, const wchar_t* offset, int volume)
    {
        const DayLimits limits = Limits(platform::WideToUtf8(code).c_str());
        Json::Value order(Json::objectValue);
        order[L"54"] = exchange;
        order[L"63"] = code;
        order[L"40"] = L"2";
        order[L"112"] = side;
        order[L"117"] = offset;
        order[L"130"] = std::to_wstring(volume);
        // A buy at the upper and a sell at the lower limit trade at once; hold keeps them resting.
        order[L"129"] = PriceText(side == std::wstring(L"0") ? limits.upper : limits.lower, limits.rate);
        return order;
    }
    // Opens a position at the day's limit and waits until book and account hold `held` on its side.
    void Opened(const wchar_t* exchange, const wchar_t* code, const wchar_t* side, int volume, long long held)
    {
        // `held` is the total expected afterwards, not the lots added: opening 2 on top of 3 is
        // called with volume 2 and held 5. The hold switch must be off, otherwise the order rests
        // and the wait below fails.
        ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(exchange, code, side, L"0", volume), HWND(), 1, false,
                                                           true, false))
            << ShownBoxes();
        // Waits for both records, so that the operation under test starts from a position the
        // account already knows and the simulator already books.
        ASSERT_TRUE(Settles([&] { return SideLots(code, side) == held && AccountSideLots(code, side) == held; }))
            << "simulator " << SideLots(code, side) << " account " << AccountSideLots(code, side);
    }
    // A quote block of the contract in the terminal's quote data whose levels stand at `units`.
    void QuoteAt(const wchar_t* exchange, const wchar_t* code, long long units, int rate)
    {
        const auto quotes = Handle<Interface::BaseQuoteDataSvcI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.BaseQuoteDataSvc"));
        ASSERT_TRUE(quotes);
        Json::Value contract(Json::objectValue);
        contract[L"ExchangeCode"] = exchange;
        contract[L"ContractCode"] = code;
        // Starts as an unset key; GetQuoteKey fills in the market and code that the quote data is
        // addressed by.
        Veko::STKPTR key(-1, L"", -1, -1);
        // The lookup fails while the exchange has no market assigned. In that case one is set and
        // the lookup repeated, which then must succeed.
        if (!contracts->GetQuoteKey(key, contract)) {
            contracts->SetMarket(exchange, 2200);
            ASSERT_TRUE(contracts->GetQuoteKey(key, contract));
        }
        // Without a quote login the terminal holds no name table: the contract's item is added.
        Veko::STKPTR held = key;
        // An item already present is left alone, so a repeated call only rewrites its prices. The
        // market has to exist before an item can be added to it.
        if (!quotes->GetItemData(key)) {
            if (!quotes->GetMarketData(key.MarketID)) quotes->AddMarket(key.MarketID);
            Veko::BaseItemData item;
            item.MarketID = key.MarketID;
            item.VKCode = key.VKCode;
            // The block stores integer units; the item's rate is what turns them back into the
            // price meant by the caller.
            item.PriceRate = rate;
            held = quotes->AddItem(item);
        }
        ASSERT_TRUE(quotes->GetItemData(key)) << key.MarketID << " " << platform::WideToUtf8(key.VKCode);
        // The block is written only between LockQuote and UnlockQuote. The item was checked just
        // before, so a null block here points to the lock and not to a missing contract.
        Veko::DynItemData* block = quotes->LockQuote(held);
        ASSERT_TRUE(block);
        block->Now = static_cast<std::int32_t>(units);
        // Last price and both sides of each level get the same value, so the resolved price does
        // not depend on which of them a reversal reads.
        for (auto& level : block->Levels) level.BidPrice = level.AskPrice = static_cast<std::int32_t>(units);
        quotes->UnlockQuote(key);
    }
    // Every order request of the log is one order of the book, and each contract's trades add up
    // per side to its position.
    void ExpectEveryOrderBookedOnce()
    {
        // Compares with the count of the whole log rather than a difference, so it suits cases
        // whose book still lists each order sent since the start.
        const Json::Value book = Book();
        EXPECT_EQ(static_cast<int>(book[L"orders"].size()), LoggedCount(6021)) << Show(book);
        std::map<std::wstring, long long> traded, held;
        for (const Json::Value& trade : book[L"trades"]) {
            // An opening trade adds to its side, a closing one takes from the other.
            const bool opening = trade[L"117"] == Json::Value(L"0");
            const bool buy = trade[L"112"] == Json::Value(L"0");
            // Finds the position side a trade acts on. Opening buy (true, true) and closing sell
            // (false, false) both act on the long side "0"; opening sell and closing buy act on
            // the short side "1".
            const std::wstring side = opening == buy ? L"0" : L"1";
            // Opening lots count up and closing lots down: a long opened with 5 and sold with 5
            // leaves 0 under "SR2705/0".
            traded[trade[L"63"].asString() + L"/" + side] +=
                (opening ? 1 : -1) * WStringToInt(trade[L"113"].asString());
        }
        for (const Json::Value& position : book[L"positions"])
            held[position[L"63"].asString() + L"/" + position[L"112"].asString()] +=
                WStringToInt(position[L"135"].asString());
        // The map's operator[] yields 0 for a missing key, so a side traded back to 0 matches a
        // book that no longer has a row for it.
        for (auto& [key, lots] : traded)
            EXPECT_EQ(lots, held[key]) << platform::WideToUtf8(key) << " " << Show(book);
        // The opposite direction catches a position in the book that no trade accounts for.
        for (auto& [key, lots] : held) EXPECT_EQ(lots, traded[key]) << platform::WideToUtf8(key) << " " << Show(book);
    }

};

TEST_F(StagedPositionOperationsTest, CancelAllAnsweredYesCancelsBothRestingOrdersAndFreesTheirMoney)
{
    // Orders from Order() are priced to trade at once; holding must start before they are sent, or
    // there would be nothing left to cancel.
    Control("hold on");
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"SHFE", L"rb2705", L"0", L"0", 1), HWND(), 1, false, true,
                                                       false));
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"SHFE", L"rb2705", L"1", L"0", 2), HWND(), 1, false, true,
                                                       false));
    // Asks the engine rather than the book, because the cancel-all works on orders known as
    // cancellable. Calling it earlier could find one order or none.
    ASSERT_TRUE(Settles([&] {
        Json::Value orders;
        engine->QueryOrders(orders, account, ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"),
                            ParseJsonText(LR"({"CanBeCancelled": true})"));
        return orders.size() == 2;
    }));
    const int cancels = LoggedCount(6022);
    // The answer has to be queued before the call, as the question is asked inside it. One answer
    // is enough, because one question covers both orders.
    platform::ScriptDialogAnswers({ { IDYES } });
    control->CancelAllOrderByStockWithConformProcess(ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"), HWND());
    EXPECT_EQ(ShownBoxes(), "是否撤销当前合约所有可撤委托？; ");
    // "156" is the order's status, and "5" is the cancelled one. Both orders stay listed in the
    // book after cancelling, so the size remains 2.
    ASSERT_TRUE(Settles([&] {
        const Json::Value orders = Book()[L"orders"];
        return orders.size() == 2 && orders[0u][L"156"] == Json::Value(L"5") && orders[1u][L"156"] == Json::Value(L"5");
    })) << Show(Book());
    // The registry is emptied by the answers to the cancels, which may come after the book has
    // changed, hence a wait of its own.
    ASSERT_TRUE(Settles([&] { return control->m_mapCancelItems.empty(); })) << "the registry lets the cancels go";
    Quiet();
    EXPECT_EQ(LoggedCount(6022) - cancels, 2);
    EXPECT_EQ(LoggedCount(6021), 2);
    const Json::Value fund = Book()[L"fund"];
    // "96" is the money tied up by resting orders. The default of -1 makes a missing field fail
    // instead of passing as 0.
    EXPECT_EQ(std::wcstod(JsonGetWString(fund, L"96", L"-1").c_str(), nullptr), 0.0) << Show(fund);
    EXPECT_EQ(ShownBoxes(), "是否撤销当前合约所有可撤委托？; ") << "no refusal";
    Control("hold off");
    ExpectEveryOrderBookedOnce();
}

TEST_F(StagedPositionOperationsTest, CloseAllOfAContractWithoutTodaySplitSellsTheWholePositionOnce)
{
    ASSERT_NO_FATAL_FAILURE(Opened(L"CZCE", L"SR2705", L"0", 5, 5));
    const int inserts = LoggedCount(6021);
    // Number of orders before the close, used below as the index of the first order the close
    // adds.
    const std::size_t booked = Book()[L"orders"].size();
    const DayLimits limits = Limits("SR2705");
    Json::Value orderTemplate(Json::objectValue);
    orderTemplate[L"40"] = L"2";
    // Closing a long is a sell, so the lower limit makes it trade at once.
    orderTemplate[L"129"] = PriceText(limits.lower, limits.rate);
    // The filter names only the contract, without exchange, side or volume; the close has to take
    // those from the position held. With false as the last argument no question is asked.
    ASSERT_TRUE(control->ClosePositionByAvaliableWithConform(ParseJsonText(LR"({"63": "SR2705"})"), orderTemplate, 2,
                                                             HWND(), false))
        << ShownBoxes();
    ASSERT_TRUE(Settles([&] { return SideLots(L"SR2705", L"0") == 0 && AccountSideLots(L"SR2705", L"0") == 0; }))
        << Show(Book());
    Quiet();
    // Exactly one request: a close split into earlier and today's lots would send two and raise
    // this count.
    EXPECT_EQ(LoggedCount(6021) - inserts, 1);
    const Json::Value orders = Book()[L"orders"];
    ASSERT_EQ(orders.size(), booked + 1) << Show(orders);
    const Json::Value& close = orders[static_cast<Json::ArrayIndex>(booked)];
    EXPECT_EQ(close[L"112"].asString(), L"1");
    EXPECT_EQ(close[L"117"].asString(), L"1") << "no today split on CZCE";
    EXPECT_EQ(close[L"130"].asString(), L"5");
    // An order sent as an opening sell would also bring the count of requests to 1, but would
    // leave 5 lots here.
    EXPECT_EQ(SideLots(L"SR2705", L"1"), 0);
    EXPECT_TRUE(ShownBoxes().empty()) << ShownBoxes();
    ExpectEveryOrderBookedOnce();
}

TEST_F(StagedPositionOperationsTest, LockEvensOutBothSides)
{
    ASSERT_NO_FATAL_FAILURE(Opened(L"SHFE", L"rb2705", L"0", 5, 5));
    // Leaves the account uneven, long 5 against short 2, so the lock has to add 5 - 2 = 3 lots to
    // the short side.
    ASSERT_NO_FATAL_FAILURE(Opened(L"SHFE", L"rb2705", L"1", 2, 2));
    const int inserts = LoggedCount(6021);
    const DayLimits limits = Limits("rb2705");
    Json::Value orderTemplate(Json::objectValue);
    orderTemplate[L"40"] = L"2";
    // The smaller side is the short one, so the order the lock adds is a sell and trades at the
    // lower limit.
    orderTemplate[L"129"] = PriceText(limits.lower, limits.rate);
    control->LockPositionWithConformProcess(ParseJsonText(LR"([{"54": "SHFE", "63": "rb2705"}])"), orderTemplate, 1,
                                            HWND(), false);
    ASSERT_TRUE(Settles([&] { return SideLots(L"rb2705", L"1") == 5 && AccountSideLots(L"rb2705", L"1") == 5; }))
        << Show(Book());
    Quiet();
    EXPECT_EQ(LoggedCount(6021) - inserts, 1);
    EXPECT_EQ(SideLots(L"rb2705", L"0"), 5);
    EXPECT_EQ(SideLots(L"rb2705", L"1"), 5);
    const Json::Value orders = Book()[L"orders"];
    // One order was sent since the count was taken, so the last in the book is the lock's. It must
    // open ("0") the 3 missing lots; closing 3 of the long side would even out the sides as well.
    EXPECT_EQ(orders[orders.size() - 1][L"117"].asString(), L"0");
    EXPECT_EQ(orders[orders.size() - 1][L"130"].asString(), L"3");
    ExpectEveryOrderBookedOnce();
}

TEST_F(StagedPositionOperationsTest, ReverseTurnsALongIntoAShortOfTheSameVolume)
{
    ASSERT_NO_FATAL_FAILURE(Opened(L"CZCE", L"SR2705", L"0", 2, 2));
    const DayLimits limits = Limits("SR2705");
    // The reversal's template carries no price, so the price comes from this block. Both legs of
    // turning a long are sells, which is why the lower limit suits both.
    ASSERT_NO_FATAL_FAILURE(QuoteAt(L"CZCE", L"SR2705", limits.lower, limits.rate));
    const int inserts = LoggedCount(6021);
    const std::size_t booked = Book()[L"orders"].size();
    control->ReversePositionWithConformProcess(ParseJsonText(LR"({"54": "CZCE", "63": "SR2705"})"),
                                               ParseJsonText(LR"({"40": "1"})"), 2, HWND(), false);
    EXPECT_TRUE(ShownBoxes().empty()) << ShownBoxes();
    // Waits for both legs: the long gone and the short of 2 there. Checking only one side could
    // pass between the two fills.
    ASSERT_TRUE(Settles([&] {
        return SideLots(L"SR2705", L"0") == 0 && SideLots(L"SR2705", L"1") == 2 && AccountSideLots(L"SR2705", L"1") == 2;
    })) << Show(Book());
    Quiet();
    EXPECT_EQ(LoggedCount(6021) - inserts, 2);
    // The legs go from threads of their own: the book may list them either way.
    std::multiset<std::wstring> legs;
    const Json::Value orders = Book()[L"orders"];
    for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(booked); i < orders.size(); ++i)
        legs.insert(orders[i][L"112"].asString() + L"/" + orders[i][L"117"].asString() + L"/" +
                    orders[i][L"130"].asString());
    // Each entry reads side/offset/volume: a sell closing the 2 long lots and a sell opening 2
    // short ones.
    EXPECT_EQ(legs, (std::multiset<std::wstring> { L"1/0/2", L"1/1/2" })) << Show(orders);
    ExpectEveryOrderBookedOnce();
}

// No dialog answer is queued here, so each question comes back as IDNO and the operation must end
// without a request.
TEST_F(StagedPositionOperationsTest, UnattendedNothingIsCancelledOrSent)
{
    // The position is opened before holding starts, because Opened waits for a fill.
    ASSERT_NO_FATAL_FAILURE(Opened(L"SHFE", L"rb2705", L"0", 3, 3));
    Control("hold on");
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"SHFE", L"rb2705", L"0", L"0", 1), HWND(), 1, false, true,
                                                       false));
    // Resting at the broker and known to the account as one to cancel: else the cancel-all finds none to ask about.
    const Json::Value rb2705 = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})");
    const Json::Value cancellable = ParseJsonText(LR"({"CanBeCancelled": true})");
    // Two orders in the book: the filled opening and the resting one. The account must list
    // exactly the resting one as cancellable.
    ASSERT_TRUE(Settles([&] {
        const Json::Value working = session->Entity()->GetOrders(rb2705, cancellable);
        return Book()[L"orders"].size() == 2 && working.isArray() && working.size() == 1;
    })) << Show(session->Entity()->GetOrders(rb2705, Json::Value()));
    const DayLimits limits = Limits("rb2705");
    ASSERT_NO_FATAL_FAILURE(QuoteAt(L"SHFE", L"rb2705", limits.lower, limits.rate));
    Quiet();
    const int inserts = LoggedCount(6021);
    const int cancels = LoggedCount(6022);

    const Json::Value contract = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})");
    Json::Value items(Json::arrayValue);
    items.append(contract);
    Json::Value orderTemplate(Json::objectValue);
    orderTemplate[L"40"] = L"2";
    orderTemplate[L"129"] = PriceText(limits.lower, limits.rate);
    control->CancelAllOrderByStockWithConformProcess(contract, HWND());
    // The last argument true asks for the question before acting; a question answered no makes the
    // close return false.
    EXPECT_FALSE(control->ClosePositionByAvaliableWithConform(contract, orderTemplate, 2, HWND(), true));
    control->LockPositionWithConformProcess(items, orderTemplate, 1, HWND(), true);
    control->ReversePositionWithConformProcess(contract, ParseJsonText(LR"({"40": "1"})"), 2, HWND(), true);
    // One question per operation, in calling order. This shows that each operation got as far as
    // asking, so the unchanged counts below are due to the answer and not to an early return.
    EXPECT_EQ(ShownBoxes(), "是否撤销当前合约所有可撤委托？; 对合约（rb2705）的可用持仓进行平仓操作，是否继续？; "
                            "对合约rb2705的持仓进行锁仓操作，是否继续？; 对合约rb2705的可用持仓执行反手操作，是否继续？; ");
    for (const auto& box : platform::ShownMessageBoxes()) EXPECT_EQ(box.result, IDNO) << platform::WideToUtf8(box.text);
    Quiet();
    EXPECT_EQ(LoggedCount(6021), inserts);
    EXPECT_EQ(LoggedCount(6022), cancels);
    EXPECT_EQ(Book()[L"orders"].size(), 2u);
    EXPECT_EQ(SideLots(L"rb2705", L"0"), 3);
    Control("hold off");
}

// The trade link drops after the question: the cancels fail with the account's answers, nothing
// reaches the simulator, and the next login's answer (6011) empties the registry, so nothing
// waits for ever and the orders stay as they were.
TEST_F(StagedPositionOperationsTest, CancelsAfterADroppedLinkFailAndTheNextLoginEmptiesTheRegistry)
{
    Control("hold on");
    for (const wchar_t* side : { L"0", L"1" })
        ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"SHFE", L"rb2705", side, L"0", 1), HWND(), 1, false,
                                                           true, false));
    ASSERT_TRUE(Settles([&] { return Book()[L"orders"].size() == 2; }));
    Quiet();
    const int cancels = LoggedCount(6022);
    Control("drop tester");
    // Waits until the account itself has noticed the drop; before that a cancel could still be
    // handed to a link that looks alive.
    ASSERT_TRUE(HoldsWithin([&] {
        return JsonGetWString(session->Entity()->GetStatus(), L"ConnectStatus", L"") == L"Failed";
    }));
    // Goes past the question and cancels by filter directly, so no dialog answer is needed.
    control->CancelOrderByFilter(ParseJsonText(LR"({"54": "SHFE", "63": "rb2705"})"));
    Quiet();
    EXPECT_EQ(LoggedCount(6022), cancels) << "nothing went out on the dropped link";
    // The registry groups by request: one outer entry for this call, holding one item for each of
    // the two orders.
    ASSERT_EQ(control->m_mapCancelItems.size(), 1u) << "both wait for answers that never come";
    EXPECT_EQ(control->m_mapCancelItems.begin()->second.size(), 2u);

    session->LogOut();
    // The user name is read back from the installation's login file, so the second login is for
    // the same user as the first.
    const Stand::TradeLoginFile file = Stand::ReadTradeLoginFile((installation.Root() / "Cfg").wstring());
    ASSERT_EQ(session->LogIn(file.user, L"739204"), L"");
    ASSERT_TRUE(Settles([&] { return control->m_mapCancelItems.empty(); })) << "the login's answer empties it";
    Quiet();
    // Checked only after the new login, since that is when a cancel kept back from the dropped
    // link could still go out.
    EXPECT_EQ(LoggedCount(6022), cancels) << "no cancel is sent late";
    const Json::Value orders = Book()[L"orders"];
    ASSERT_EQ(orders.size(), 2u) << Show(orders);
    // Any status but cancelled is accepted; what matters is that neither failed cancel took
    // effect.
    for (const Json::Value& order : orders) EXPECT_NE(order[L"156"].asString(), L"5") << Show(order);
    Control("hold off");
    ExpectEveryOrderBookedOnce();
}

// The engine lists the position twice: it is reversed once, and the book holds one turn.
TEST_F(StagedPositionOperationsTest, APositionListedTwiceIsReversedOnce)
{
    ASSERT_NO_FATAL_FAILURE(Opened(L"CZCE", L"SR2705", L"0", 2, 2));
    const DayLimits limits = Limits("SR2705");
    ASSERT_NO_FATAL_FAILURE(QuoteAt(L"CZCE", L"SR2705", limits.lower, limits.rate));
    const Json::Value item = ParseJsonText(LR"({"54": "CZCE", "63": "SR2705"})");
    Json::Value positions;
    ASSERT_TRUE(engine->GetContractPositions(positions, account, item));
    ASSERT_EQ(positions.size(), 1u) << Show(positions);
    // Doubles the single row and hands the list back to the engine, so the reversal meets the same
    // contract and side twice.
    positions.append(positions[0u]);
    engine->SetContractPositions(positions);
    const int inserts = LoggedCount(6021);
    control->ReversePositionWithConformProcess(item, ParseJsonText(LR"({"40": "1"})"), 2, HWND(), false);
    ASSERT_TRUE(Settles([&] { return SideLots(L"SR2705", L"1") == 2 && AccountSideLots(L"SR2705", L"1") == 2; }))
        << Show(Book());
    Quiet();
    // Two requests are one close and one opening. Reversing each listed row would send four.
    EXPECT_EQ(LoggedCount(6021) - inserts, 2);
    EXPECT_EQ(SideLots(L"SR2705", L"0"), 0);
    EXPECT_EQ(SideLots(L"SR2705", L"1"), 2);
    ExpectEveryOrderBookedOnce();
}

// A close the engine splits ("117" "3") of a long held since yesterday and added to today: on
// SHFE it goes as the earlier lots' close and today's, and their fills take the position to 0.
TEST_F(StagedPositionOperationsTest, AnEngineSplitCloseOfYesterdayAndTodayGoesAsTwoOrdersThatEmptyThePosition)
{
    ASSERT_NO_FATAL_FAILURE(Opened(L"SHFE", L"rb2705", L"0", 3, 3));
    Control("roll");
    // The clock moves on together with the simulator's roll. `now` has to change before the next
    // order is built, because its limit price is looked up for that day.
    now += OperationsDayMs;
    Control("time " + std::to_string(now));
    // Reloads the account after the roll, before more lots are added, so that its view matches the
    // rolled book.
    ASSERT_TRUE(session->Entity()->RefreshAllData(ParseJsonText(LR"({"BlockMode": true})")));
    ASSERT_NO_FATAL_FAILURE(Opened(L"SHFE", L"rb2705", L"0", 2, 5));
    const Json::Value before = Book();
    ASSERT_EQ(before[L"positions"].size(), 1u) << Show(before);
    // "744" holds the lots from before the roll (3) and "743" those opened after it (2), in one
    // row of 5.
    EXPECT_EQ(before[L"positions"][0u][L"744"].asString(), L"3") << Show(before);
    EXPECT_EQ(before[L"positions"][0u][L"743"].asString(), L"2") << Show(before);
    const int inserts = LoggedCount(6021);
    const std::size_t booked = before[L"orders"].size();

    // Offset "3" leaves the split to the engine: one order of 5 lots goes in, and two requests are
    // expected to come out.
    ASSERT_TRUE(control->InsertOrderWithConformProcess(Order(L"SHFE", L"rb2705", L"1", L"3", 5), HWND(), 2, false,
                                                       true, false))
        << ShownBoxes();
    EXPECT_TRUE(ShownBoxes().empty()) << ShownBoxes();
    ASSERT_TRUE(Settles([&] { return SideLots(L"rb2705", L"0") == 0 && AccountSideLots(L"rb2705", L"0") == 0; }))
        << Show(Book());
    Quiet();
    EXPECT_EQ(LoggedCount(6021) - inserts, 2);
    const Json::Value book = Book();
    // The executors send from threads of their own: the book may list the two either way.
    std::map<std::wstring, std::wstring> lotsByFlag;
    // Order numbers ("65") of the closing orders, used to tell their fills from those of the two
    // openings.
    std::set<std::wstring> closes;
    for (Json::ArrayIndex i = static_cast<Json::ArrayIndex>(booked); i < book[L"orders"].size(); ++i) {
        const Json::Value& close = book[L"orders"][i];
        EXPECT_EQ(close[L"112"].asString(), L"1") << Show(close);
        lotsByFlag[close[L"117"].asString()] += close[L"130"].asString();
        closes.insert(close[L"65"].asString());
    }
    // Flag "1" closes the earlier lots and "2" today's, so the 5 lots must go as 3 and 2.
    const std::map<std::wstring, std::wstring> expected { { L"1", L"3" }, { L"2", L"2" } };
    EXPECT_EQ(lotsByFlag, expected) << "yesterday's 3 lots and today's 2: " << Show(book);
    long long closed = 0;
    // Sums only fills of the two closing orders; the openings' 3 and 2 lots are in the same list
    // and would make it 10.
    for (const Json::Value& trade : book[L"trades"])
        if (closes.count(trade[L"65"].asString())) closed += WStringToInt(trade[L"113"].asString());
    EXPECT_EQ(closed, 5) << "the fills are the position's change: " << Show(book);
    EXPECT_EQ(SideLots(L"rb2705", L"1"), 0) << "nothing opened the other side";
}

}  // namespace positionoperationsstaged_test
