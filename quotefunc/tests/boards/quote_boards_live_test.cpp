// The quote boards against the quote simulator run as its own program (`vksim quote --panels
// --clock manual`): the staged ZRSvc, ZRCom and ZRData in process, a default session logged in
// as demo with its name tables, two own stocks added through the component's "InsertCustomStock"
// instruction, and the boards' subscriptions going through the real subscription service. The
// au options' records come as the login's post-login work brings them: the option markets' base
// data downloaded from the simulator, then the data centres rebuilt.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "boards/WQuoteBoards.h"
#include "frame/pages/DlgDesktop.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/headless.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/OptionsDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/quote/Block.h"
#include "sdk/quote/OptionFormulas.h"
#include "sdk/util/TextFormat.h"
#include "shell/CMsg.h"
#include "shell/QuoteOptions.h"
#include "shell/QuoteTheme.h"
#include "shell/ZRFuncCW.h"
#include "shell/ZRFuncInstruct.h"

namespace quoteboardslivetest {

using namespace std::chrono_literals;
using Veko::STKPTR;
using Veko::Utility::Handle;
namespace hl = platform::headless;

// Polls `done` for up to `limit`, pumping the user-interface thread.
template <class Done>
bool WaitFor(Done done, std::chrono::seconds limit = 60s)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        hl::PumpUntilIdle();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

class QuoteBoardsLive : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRCom"));
        ASSERT_TRUE(installation.Container().LoadComponent(L"ZRData"));
        sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation.Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        const auto ports = simulator.Ports();
        ASSERT_GT(ports.first, 0);
        session = frametest::LogInDemoSession(*sessions, ports);
        ASSERT_TRUE(session);
        ASSERT_EQ(session->GetStatus(), 5) << session->GetSessionInfo().toStyledString();
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        ASSERT_TRUE(session->CheckNameTable(2000, sync));
        quotes = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        ASSERT_TRUE(quotes);
        frame.CreateEx(0, AfxDefaultWndClass(), L"frame", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 700, 400, HWND(),
                       HMENU());
        ASSERT_TRUE(desktop.CreateAsChild(&frame));
        desktop.MoveWindow(0, 0, 680, 380);
        hl::PumpUntilIdle();
    }
    void TearDown() override
    {
        if (made) made->PreDestroy({});
        made = {};
        desktop.DestroyWindow();
        frame.DestroyWindow();
        hl::PumpUntilIdle();
        zrfunc::CMsg::GetInstance()->ResetForTesting();
        if (session) {
            session->Logout(Json::Value());
            sessions->DestroySession(session->GetSessionID());
        }
        zrfunc::ResetThemeValuesForTesting();
        zrfunc::ResetQuoteOptionsForTesting();
        for (const wchar_t* component : { L"ZRData", L"ZRCom" }) installation.Container().UnloadComponent(component);
        hl::PumpUntilIdle();
    }
    zrfunc::CWQuoteBoards* Open()
    {
        Veko::Interface::ContentWindowParams params {
            { L"PageHwnd", std::to_wstring(static_cast<std::intptr_t>(desktop.GetSafeHwnd())) } };
        made = provider->CreateContentWindow(L"QuoteBoard", params);
        auto* window = dynamic_cast<zrfunc::CWQuoteBoards*>(made.get());
        if (!window) return nullptr;
        window->Move(0, 0, 660, 360);
        window->Show(true);
        window->DoCommand(L"UpdateState", { { L"State", L"Active" } });
        return window;
    }
    // The login component is not loaded: its post-login work for the option markets, each
    // market's "OptionBaseData" and then the data centres rebuilt, runs here.
    void LoadOptionRecords()
    {
        options = Veko::Kernel::GetNamedService<Veko::Interface::OptionsDataSvcI, L"OptionsDataSvc">();
        ASSERT_TRUE(options);
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        int optionMarkets = 0;
        for (const std::int32_t marketId : quotes->GetMarketIDs()) {
            if (!options->IsOptionMarket(marketId)) continue;
            ++optionMarkets;
            Json::Value market(Json::objectValue);
            market[L"MarketID"] = marketId;
            market[L"SerialFlag"] = 1;
            Json::Value parameters(Json::arrayValue);
            parameters.append(market);
            ASSERT_TRUE(session->CallFunction(Json::Value(L"OptionBaseData"), parameters, sync)) << marketId;
        }
        ASSERT_GT(optionMarkets, 0) << "the simulator lists no option market";
        options->ResetDataCenters();
    }
    static zrfunc::CDCQuoteBoard* Board(const zrfunc::CWQuoteBoards& window, const STKPTR& stock)
    {
        const auto found = window.Page()->boards.find(stock);
        return found == window.Page()->boards.end() ? nullptr : found->second.get();
    }

    frametest::StagedInstallation installation { "quotefunc_boards_live", { "ZRCom", "ZRData" } };
    frametest::QuoteSimulator simulator { installation.Root(), "0", { "--clock", "manual", "--panels" } };
    Handle<Veko::Interface::SessionMgrI> sessions;
    Handle<Veko::Interface::SessionI> session;
    Handle<Veko::Interface::BaseQuoteDataSvcI> quotes;
    CWnd frame;
    CDlgDesktop desktop;
    Handle<zrfunc::ZRFuncCW> provider { new zrfunc::ZRFuncCW };
    Handle<zrfunc::ZRFuncInstruct> instructions { new zrfunc::ZRFuncInstruct };
    Handle<Veko::Interface::ContentWindowI> made;
    Handle<Veko::Interface::OptionsDataSvcI> options;
};

TEST_F(QuoteBoardsLive, TwoOwnStocksShowTwoBoardsAndAPushRedrawsOnlyItsBoard)
{
    // Two futures of the simulator's name table.
    std::vector<STKPTR> futures;
    for (const Veko::BaseItemData& item : quotes->GetMarketItems(2000))
        if (futures.size() < 2 && item.VKCode.find(L'C') == std::wstring::npos && item.VKCode.find(L'P') == std::wstring::npos &&
            item.VKCode.rfind(L"SP", 0) != 0)
            futures.emplace_back(item.MarketID, item.VKCode);
    ASSERT_EQ(futures.size(), 2u);

    zrfunc::CWQuoteBoards* window = Open();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->Page()->boards.empty()) << "no own stocks yet";
    for (const STKPTR& stock : futures) instructions->Execute(L"InsertCustomStock", { { L"Stock", stock.ToText() } }, {});
    ASSERT_TRUE(WaitFor([&] { return window->Page()->boards.size() == 2; }))
        << "the block's notice did not bring the two boards";
    zrfunc::CDCQuoteBoard* first = Board(*window, futures[0]);
    zrfunc::CDCQuoteBoard* second = Board(*window, futures[1]);
    ASSERT_TRUE(first && second);
    ASSERT_TRUE(WaitFor([&] { return first->bid.value > 0 && second->bid.value > 0; }))
        << "the boards never showed the simulator's prices";

    // A fixed price for the first instrument only; the manual clock leaves the other still.
    hl::PumpUntilIdle();
    const int secondDraws = second->drawCount;
    const int firstDraws = first->drawCount;
    const double price = first->bid.value + 5;
    ASSERT_TRUE(simulator.Tell(platform::WideToUtf8(platform::FormatW(L"price %s %g", futures[0].VKCode.c_str(), price))));
    EXPECT_TRUE(WaitFor([&] {
        simulator.Say("pump");
        return first->drawCount > firstDraws;
    })) << "no push redrew the first board";
    hl::PumpUntilIdle();
    EXPECT_EQ(second->drawCount, secondDraws) << "the other board is redrawn only by its own pushes";
}

// The simulator's au options (strike in the code, divisor 100, base volatility 0.18, expiring
// 2027-03-25): each price box shows the implied volatility of its quote against the subject's
// price, with K = strike / divisor, T = (calendar days to expiry + 1) / 365 and r = 0.045.
TEST_F(QuoteBoardsLive, TheAuOptionsShowTheImpliedVolatilitiesOfTheirQuotes)
{
    ASSERT_NO_FATAL_FAILURE(LoadOptionRecords());
    struct Option {
        const wchar_t* code;
        bool isPut;
        double strike;
    };
    const Option listed[] = { { L"au2704C600", false, 600 }, { L"au2704P600", true, 600 } };
    std::vector<STKPTR> stocks;
    for (const Option& option : listed) {
        const auto found = quotes->FindStock(2000, option.code, Json::Value());
        ASSERT_TRUE(found) << platform::WideToUtf8(option.code);
        ASSERT_TRUE(WaitFor([&] { return options->IsOption(*found); }, 30s)) << platform::WideToUtf8(option.code);
        const Veko::OptionInfo record = options->GetOptionInfo(*found);
        ASSERT_NE(record.PriceDivisor(), 0);
        EXPECT_DOUBLE_EQ(double(record.StrikeValue()) / record.PriceDivisor(), option.strike)
            << "the strike in the code is the record's strike over its divisor";
        stocks.push_back(*found);
    }
    const auto subject = options->GetSubjectStock(stocks[0]);
    ASSERT_TRUE(subject);
    ASSERT_EQ(subject->VKCode, L"au2704");

    zrfunc::CWQuoteBoards* window = Open();
    ASSERT_TRUE(window);
    for (const STKPTR& stock : stocks) instructions->Execute(L"InsertCustomStock", { { L"Stock", stock.ToText() } }, {});
    ASSERT_TRUE(WaitFor([&] { return window->Page()->boards.size() == 2; }));

    // Days to the expiry by the local calendar, as the board counts them.
    const auto daysToExpiry = [] {
        const std::time_t now = std::time(nullptr);
        std::tm local {};
        localtime_r(&now, &local);
        const auto today = std::chrono::year_month_day(std::chrono::year(local.tm_year + 1900),
                                                       std::chrono::month(unsigned(local.tm_mon + 1)),
                                                       std::chrono::day(unsigned(local.tm_mday)));
        const auto expiry = std::chrono::year_month_day(std::chrono::year(2027), std::chrono::month(3), std::chrono::day(25));
        return std::max(0, int((std::chrono::sys_days(expiry) - std::chrono::sys_days(today)).count()));
    };
    const auto priceOf = [&](const STKPTR& stock, std::int32_t stored) {
        const auto item = quotes->GetItemData(stock);
        return item && item->PriceRate > 0 ? double(stored) / item->PriceRate : 0.0;
    };
    // The volatilities the quotes give, as "%.3f" texts.
    double S = 0;
    const auto expected = [&](std::size_t i, double& bid, double& ask) {
        Veko::DynItemData quote {}, underlying {};
        quotes->CopyQuote(stocks[i], &quote, sizeof quote);
        quotes->CopyQuote(*subject, &underlying, sizeof underlying);
        S = priceOf(*subject, underlying.Now != 0 ? underlying.Now : underlying.LastClear);
        const double T = (daysToExpiry() + 1) / 365.0;
        bid = priceOf(stocks[i], quote.Levels[0].BidPrice);
        ask = priceOf(stocks[i], quote.Levels[0].AskPrice);
        if (S <= 0 || bid <= 0 || ask <= 0) return std::pair<std::wstring, std::wstring>();
        return std::pair { FormatText(L"%.3f", Veko::ImpliedVolatility(listed[i].isPut, S, listed[i].strike, 0.18, 0.045, T, bid)),
                           FormatText(L"%.3f", Veko::ImpliedVolatility(listed[i].isPut, S, listed[i].strike, 0.18, 0.045, T, ask)) };
    };
    // The subject's quote is in before the options' next pushes.
    ASSERT_TRUE(WaitFor([&] {
        double bid = 0, ask = 0;
        return !expected(0, bid, ask).first.empty();
    })) << "no quote of the subject";
    for (std::size_t i = 0; i < stocks.size(); ++i) {
        SCOPED_TRACE(platform::WideToUtf8(listed[i].code));
        zrfunc::CDCQuoteBoard* board = Board(*window, stocks[i]);
        ASSERT_TRUE(board);
        EXPECT_TRUE(board->isOption);
        EXPECT_EQ(board->underlying, *subject) << "the underlying is subscribed with the option";
        std::pair<std::wstring, std::wstring> want, shown;
        double bid = 0, ask = 0;
        // A board is drawn by its own pushes only, not by the subject's: the option's price moves.
        expected(i, bid, ask);
        ASSERT_TRUE(simulator.Tell(platform::WideToUtf8(platform::FormatW(L"price %s %g", listed[i].code, bid + 0.5))));
        const bool same = WaitFor([&] {
            simulator.Say("pump");
            want = expected(i, bid, ask);
            shown = { FormatText(L"%.3f", board->volatilities.bid), FormatText(L"%.3f", board->volatilities.ask) };
            return !want.first.empty() && board->bid.value == bid && board->ask.value == ask && shown == want;
        });
        EXPECT_TRUE(same) << "bid " << bid << " shows " << platform::WideToUtf8(shown.first) << ", wants "
                          << platform::WideToUtf8(want.first) << "; ask " << ask << " shows "
                          << platform::WideToUtf8(shown.second) << ", wants " << platform::WideToUtf8(want.second);
        // The simulator quotes its options near 20 whatever the subject does: the one out of the
        // money is worth more than nothing, which a volatility of its own gives (one in the
        // money may be quoted under its intrinsic value, which the search answers with its floor).
        if (listed[i].isPut == (S > listed[i].strike)) {
            EXPECT_NE(want.first, FormatText(L"%.3f", 0.18)) << "S " << S << ", not the base volatility";
            EXPECT_GT(std::wcstod(want.first.c_str(), nullptr), 0) << "S " << S;
        }
    }
}

}  // namespace quoteboardslivetest
