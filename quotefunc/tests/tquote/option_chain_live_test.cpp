// The option chain of `vksim quote --options` as the staged data services see it: one au group
// of two months, the strike rows, the underlyings and the expiry; the futures base data's class
// and month order; and the options priced from their underlying as its price moves.
#include "support/OptionChainLive.h"

#include "sdk/quote/DataKey.h"
#include "sdk/quote/VirDate.h"
#include "sdk/window/QuoteSubscriber.h"

namespace tquotetest {
namespace {

using namespace optionlive;

class OptionChainData : public OptionChainLive {
protected:
    OptionChainData() : OptionChainLive("quotefunc_tquote_chain") {}

    Veko::DynItemData Quote(const Veko::STKPTR& stock)
    {
        Veko::DynItemData quote {};
        quotes->CopyQuote(stock, &quote, sizeof quote);
        return quote;
    }
    Json::Value FuturesBaseData(const Veko::STKPTR& stock)
    {
        Veko::DataKey key;
        key.Stock = stock;
        key.DataType = L"FuturesBaseData";
        return quotes->GetExtData(key, true);
    }
};

TEST_F(OptionChainData, OneAuGroupOfTwoMonthsWithTheirStrikeRowsUnderlyingsAndExpiry)
{
    EXPECT_EQ(options->GetGroupsOfKinds({ 110, 111, 112, 150, 151, 152 }), std::vector<std::wstring> { L"黄金" });
    EXPECT_EQ(options->GetGroupMonths(L"黄金"), (std::vector<std::wstring> { L"黄金2704", L"黄金2706" }));
    std::vector<Veko::OptionTQuoteRow> rows;
    options->BuildOptionStockMap(L"黄金", L"黄金2706", &rows);
    ASSERT_EQ(rows.size(), 7u);
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_LT(rows[i - 1].Key, rows[i].Key);
    EXPECT_EQ(rows.front().Call.VKCode, L"au2706C540");
    EXPECT_EQ(rows.back().Call.VKCode, L"au2706C660");
    EXPECT_EQ(rows.back().Put.MarketID, -1) << "no put at 660";
    for (const auto& [month, code] : { std::pair { L"黄金2704", L"au2704" }, std::pair { L"黄金2706", L"au2706" } }) {
        const auto subject = options->FindSeriesSubjectOf(L"黄金", month);
        ASSERT_TRUE(subject);
        EXPECT_EQ(subject->VKCode, code);
    }
    Veko::Utility::VirDate expiry;
    ASSERT_TRUE(options->GetExpiryDate(Stock(2000, L"au2704C600"), expiry));
    EXPECT_EQ(expiry.Year * 10000 + expiry.Month * 100 + expiry.Day, 20270325);
}

TEST_F(OptionChainData, TheFuturesBaseDataCarriesTheClassAndTheMonthOrder)
{
    const Json::Value rb = FuturesBaseData(Stock(2000, L"rb2705"));
    ASSERT_TRUE(rb.isObject()) << platform::WideToUtf8(rb.toStyledString());
    EXPECT_EQ(rb[L"3015"].asInt(), 65);
    EXPECT_EQ(rb[L"5"].asInt(), 2);
    EXPECT_EQ(rb[L"2004"].asString(), L"rb");
    EXPECT_EQ(FuturesBaseData(Stock(2300, L"IF2612"))[L"5"].asInt(), 1);
}

TEST_F(OptionChainData, TheOptionsFollowTheirUnderlyingsPriceAndTheOtherMonthStays)
{
    const Veko::STKPTR au2704 = Stock(2000, L"au2704");
    ASSERT_GE(au2704.MarketID, 0);
    std::vector<Veko::OptionTQuoteRow> near, far;
    options->BuildOptionStockMap(L"黄金", L"黄金2704", &near);
    options->BuildOptionStockMap(L"黄金", L"黄金2706", &far);
    ASSERT_EQ(near.size(), 7u);
    ASSERT_EQ(far.size(), 7u);
    // Every quote of the ladder comes with the first subscription.
    Veko::Utility::Handle<Veko::Kernel::QuoteSubscriber> subscriber(new Veko::Kernel::QuoteSubscriber);
    std::vector<Veko::STKPTR> ladder { au2704 };
    for (const auto* rows : { &near, &far })
        for (const Veko::OptionTQuoteRow& row : *rows)
            for (const Veko::STKPTR& side : { row.Call, row.Put })
                if (side.MarketID >= 0) ladder.push_back(side);
    for (const Veko::STKPTR& stock : ladder) subscriber->AddStock(stock);
    subscriber->Subscribe();
    ASSERT_TRUE(WaitFor([&] {
        for (const Veko::STKPTR& stock : ladder)
            if (Quote(stock).RiseLimit <= 0) return false;
        return true;
    })) << "the ladder's quotes never came";

    // At a strike inside the day's limits the call and the put of that strike meet.
    const Veko::DynItemData day = Quote(au2704);
    std::size_t at = near.size();
    for (std::size_t i = 0; i + 1 < near.size() && at == near.size(); ++i)
        if (near[i].Key >= day.FallLimit && near[i + 1].Key <= day.RiseLimit) at = i;
    ASSERT_LT(at, near.size()) << "no two strikes inside " << day.FallLimit << " to " << day.RiseLimit;
    ASSERT_TRUE(FixPrice(au2704, near[at].Key));
    ASSERT_TRUE(WaitFor([&] { return Quote(au2704).Now == near[at].Key; }));
    ASSERT_TRUE(WaitFor([&] {
        return std::abs(Quote(near[at].Call).Now - Quote(near[at].Put).Now) <= 2;
    })) << "call " << Quote(near[at].Call).Now << ", put " << Quote(near[at].Put).Now;
    // The underlying and its options come in one batch, which the data service takes quote by
    // quote: the ladder is read once no quote of it has changed over twenty polls, so that no
    // strike still holds the price before the move.
    std::vector<int> calls, puts, farPrices;
    const auto nearPrices = [&] {
        std::vector<int> prices;
        for (const Veko::OptionTQuoteRow& row : near) {
            prices.push_back(Quote(row.Call).Now);
            prices.push_back(Quote(row.Put).Now);
        }
        return prices;
    };
    std::vector<int> read = nearPrices();
    int same = 0;
    ASSERT_TRUE(WaitFor([&] {
        std::vector<int> again = nearPrices();
        same = again == read ? same + 1 : 0;
        read = std::move(again);
        return same >= 20;
    })) << "the ladder never came to rest";
    for (std::size_t i = 0; i < near.size(); ++i) {
        calls.push_back(read[2 * i]);
        puts.push_back(read[2 * i + 1]);
    }
    for (std::size_t i = 1; i < near.size(); ++i) {
        EXPECT_LE(calls[i], calls[i - 1]) << "calls never rise along the strikes";
        EXPECT_GE(puts[i], puts[i - 1]) << "puts never fall along the strikes";
    }
    for (const Veko::OptionTQuoteRow& row : far) farPrices.push_back(Quote(row.Call).Now);

    // One strike higher: every call of the month up, every put down, in the same round.
    ASSERT_TRUE(FixPrice(au2704, near[at + 1].Key));
    ASSERT_TRUE(WaitFor([&] {
        for (std::size_t i = 0; i < near.size(); ++i)
            if (Quote(near[i].Call).Now <= calls[i] || Quote(near[i].Put).Now >= puts[i]) return false;
        return true;
    })) << "not every option of au2704 was re-priced";
    for (std::size_t i = 0; i < far.size(); ++i) EXPECT_EQ(Quote(far[i].Call).Now, farPrices[i]) << "au2706's options stay";
    subscriber->Unsubscribe();
}

}  // namespace
}  // namespace tquotetest
