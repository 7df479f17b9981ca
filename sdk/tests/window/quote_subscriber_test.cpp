/*
 * Tests how QuoteSubscriber and QuoteReceiver turn five quote messages into callbacks, keep the
 * wanted stocks and requests, and sign on with the subscription service. Some tests call the
 * subscriber directly; the Subscription fixture puts fakes of the API manager and the service
 * behind a real container and sends through the real centre. Recording can sit on top of either
 * class and notes its calls in a Calls owned by the test. The threaded tests check that workers
 * see finished edits and that a release waits for a running callback.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "WindowFixtures.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/QuoteSubscribeSvcI.h"
#include "sdk/window/QuoteSubscriber.h"
#include "sdk/window/SubscriberEdits.h"

using Veko::DataKey;
using Veko::DynItemData;
using Veko::QuotePush;
using Veko::STKPTR;
using Veko::Interface::QuoteProxyI;
using Veko::Interface::QuoteSubscriberI;
using Veko::Interface::ServiceInterfaceI;
using Veko::Kernel::QuoteReceiver;
using Veko::Kernel::QuoteSubscriber;
using Veko::Kernel::SubscriberEdits;
using windowtest::Gate;
using windowtest::Handle;
using windowtest::RealKernel;

namespace {

// What the callbacks received: one line per call, and the last flags.
struct Calls {
    // Written without a lock, so it is read only when no delivery can be running.
    std::vector<std::string> lines;
    Json::Value flags;
    const void* lastData { nullptr };
    // Starts true and drops to false at the first extra value that is not null; it does not
    // recover.
    bool extraWasNull { true };
};

// The base is a parameter because QuoteSubscriber and QuoteReceiver offer the same five callbacks,
// so one recorder serves both.
template <class Base>
class Recording : public Base {
public:
    explicit Recording(Calls& calls) : m_calls(calls) {}

    void OnQuoteUpdate(const QuotePush* push, const Json::Value& flags) override
    {
        // The flags are kept apart and a null value goes in as extra; passing the flags there
        // would spoil extraWasNull.
        Note("quote", push, Json::Value());
        m_calls.flags = flags;
    }
    void OnRequestData(const DataKey* key, const Json::Value& extra) override { Note("request", key, extra); }
    void OnSeriesData(const DataKey* key, const Json::Value& extra) override { Note("series", key, extra); }
    void OnText(const std::wstring* text, const Json::Value& extra) override { Note("text", text, extra); }
    void OnRecord(const STKPTR* stock, const Json::Value& extra) override { Note("record", stock, extra); }

private:
    void Note(const char* what, const void* data, const Json::Value& extra)
    {
        m_calls.lines.push_back(what);
        // Kept for comparing addresses only; it is not followed, as the data may be gone after the
        // callback.
        m_calls.lastData = data;
        m_calls.extraWasNull = m_calls.extraWasNull && extra.isNull();
    }
    Calls& m_calls;
};

using RecordingSubscriber = Recording<QuoteSubscriber>;

// The lists that the tests compare with this are in alphabetical order, not in the order in which
// the members were set.
std::vector<std::wstring> MemberNames(const Json::Value& value)
{
    std::vector<std::wstring> names;
    for (const auto& name : value.getMemberNames()) names.push_back(name);
    return names;
}

// Sends each of the five quote messages once through the real centre.
void SendAllFive(QuotePush& push, DataKey& key, std::wstring& text, STKPTR& stock)
{
    // The message data is an untyped pointer, so the number alone decides how it is read:
    // QuotePush for 30001, DataKey for 30002 and 30003, a text for 30004 and STKPTR for 30005. A
    // wrong pairing would compile and then be read as the wrong type.
    const auto centre = GetHPMsgCenter();
    centre->Send(30001, &push, {}, nullptr);
    centre->Send(30002, &key, {}, nullptr);
    centre->Send(30003, &key, {}, nullptr);
    centre->Send(30004, &text, {}, nullptr);
    centre->Send(30005, &stock, {}, nullptr);
}

}  // namespace

TEST(QuoteSubscriber, QuoteFlagsFollowThePush)
{
    auto quote = std::make_shared<DynItemData>();
    quote->Volume = 1234.5;
    quote->Now = 40125;
    quote->Levels[0] = { 40120, 7.0, 40130, 9.5 };
    // A second level with different values: if it were used in place of the first, the prices and
    // volumes at the end would not fit.
    quote->Levels[1] = { 1, 1.0, 2, 2.0 };

    QuotePush flash;
    flash.HasFlashFlag = true;
    flash.FlashFlag = 0x40100;
    flash.IsNewTick = true;  // never read beside a flash flag
    flash.Quote = quote;
    const Json::Value flashFlags = QuoteSubscriber::MakeQuoteFlags(flash);
    // A flash push yields this one member, even though a quote and a new tick are present as well.
    EXPECT_EQ(MemberNames(flashFlags), (std::vector<std::wstring> { L"FlashFlag" }));
    EXPECT_EQ(flashFlags[L"FlashFlag"].asInt(), 0x40100);

    QuotePush plain;
    plain.IsNewTick = true;
    const Json::Value plainFlags = QuoteSubscriber::MakeQuoteFlags(plain);
    // Without a flash flag the three switches are always written, also when false. ExtData is
    // missing because this push has no quote.
    EXPECT_EQ(MemberNames(plainFlags), (std::vector<std::wstring> { L"IsNewQuote", L"IsNewStatic", L"IsNewTick" }));
    EXPECT_TRUE(plainFlags[L"IsNewTick"].isBool());
    EXPECT_FALSE(plainFlags[L"IsNewStatic"].asBool());
    EXPECT_TRUE(plainFlags[L"IsNewTick"].asBool());
    EXPECT_FALSE(plainFlags[L"IsNewQuote"].asBool());

    QuotePush withQuote = plain;
    withQuote.IsNewQuote = true;
    withQuote.Quote = quote;
    const Json::Value full = QuoteSubscriber::MakeQuoteFlags(withQuote);
    EXPECT_EQ(MemberNames(full), (std::vector<std::wstring> { L"ExtData", L"IsNewQuote", L"IsNewStatic", L"IsNewTick" }));
    const Json::Value& ext = full[L"ExtData"];
    // The six are Volume and Now from the quote itself, plus price and volume of each side from
    // the first level: 40120 with 7.0 for buying and 40130 with 9.5 for selling.
    EXPECT_EQ(ext.size(), 6u);
    EXPECT_DOUBLE_EQ(ext[L"Volume"].asDouble(), 1234.5);
    // Now has to stay an integer in the JSON; a reader that asks for the type would treat a
    // floating value differently.
    EXPECT_TRUE(ext[L"Now"].isInt());
    EXPECT_EQ(ext[L"Now"].asInt(), 40125);
    EXPECT_EQ(ext[L"BuyPrice"].asInt(), 40120);
    EXPECT_EQ(ext[L"SellPrice"].asInt(), 40130);
    EXPECT_DOUBLE_EQ(ext[L"BuyVolume"].asDouble(), 7.0);
    EXPECT_DOUBLE_EQ(ext[L"SellVolume"].asDouble(), 9.5);
}

// Calls OnHPMsg directly, so only the choice of callback is tested and no centre or container is
// needed.
TEST(QuoteSubscriber, EachQuoteMessageReachesItsCallback)
{
    Calls calls;
    Handle<RecordingSubscriber> subscriber(new RecordingSubscriber(calls));
    QuotePush push;
    push.HasFlashFlag = true;
    push.FlashFlag = 3;
    DataKey key;
    std::wstring text = L"task-1";
    STKPTR stock(1, L"IF2406");

    struct Case {
        std::uint32_t msgId;
        void* data;
        const char* line;
    };
    const Case cases[] = {
        { 30001, &push, "quote" }, { 30002, &key, "request" }, { 30003, &key, "series" },
        { 30004, &text, "text" },  { 30005, &stock, "record" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.msgId);
        calls.lines.clear();
        subscriber->OnHPMsg(c.msgId, c.data, Json::Value());
        EXPECT_EQ(calls.lines, (std::vector<std::string> { c.line }));
        // The callback gets the very pointer that came with the message, not one to a copy.
        EXPECT_EQ(calls.lastData, c.data);
    }
    EXPECT_TRUE(calls.extraWasNull);
    // Only the quote callback sets the flags, so those of the first row are still there after the
    // other four.
    EXPECT_EQ(calls.flags[L"FlashFlag"].asInt(), 3);

    // Null data, unknown numbers and the main-fund push go nowhere.
    calls.lines.clear();
    // For these five numbers null data must stop the message before a callback is chosen, because
    // the callbacks expect something to point to.
    for (std::uint32_t msgId = 30001; msgId <= 30005; ++msgId) subscriber->OnHPMsg(msgId, nullptr, Json::Value());
    subscriber->OnHPMsg(30009, &push, Json::Value());
    subscriber->OnHPMsg(30006, &push, Json::Value());
    subscriber->OnHPMsg(0, nullptr, Json::Value());
    // A quote number that arrives on the notification path is not a quote: that path carries JSON
    // and no data pointer.
    subscriber->OnVekoNotify(30001, Json::Value(), Json::Value());
    EXPECT_TRUE(calls.lines.empty());

    // The plain base does nothing with any of them.
    Handle<QuoteSubscriber> plain(new QuoteSubscriber);
    for (const Case& c : cases) plain->OnHPMsg(c.msgId, c.data, Json::Value());
}

TEST(QuoteSubscriber, WantedStocksIgnoreCaseAndTheLookUpCaches)
{
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    subscriber->AddStock(STKPTR(1, L"if2406", 3, 4));
    subscriber->AddStock(STKPTR(1, L"IF2406"));          // same stock, other case
    subscriber->AddStock(STKPTR(1, L"if2406", 9, 9));    // same stock, other caches
    ASSERT_EQ(subscriber->GetStocks().size(), 1u);
    // The spelling and the Market of the first add are still there, so later adds of the same
    // stock neither replace nor update the entry. To change those values, the stock has to be
    // removed first.
    EXPECT_EQ(subscriber->GetStocks().begin()->VKCode, L"if2406");
    EXPECT_EQ(subscriber->GetStocks().begin()->Market, 3);

    EXPECT_TRUE(subscriber->IsStockWanted(STKPTR(1, L"IF2406"), false));
    // A different MarketID makes a different stock, whatever the code.
    EXPECT_FALSE(subscriber->IsStockWanted(STKPTR(2, L"IF2406"), true));

    subscriber->RemoveStock(STKPTR(1, L"If2406"));
    EXPECT_TRUE(subscriber->GetStocks().empty());
    subscriber->RemoveStock(STKPTR(1, L"If2406"));  // absent: nothing happens

    subscriber->SetStocks({ STKPTR(1, L"a"), STKPTR(2, L"b") });
    EXPECT_EQ(subscriber->GetStocks().size(), 2u);
    subscriber->ClearStocks();
    EXPECT_TRUE(subscriber->GetStocks().empty());
}

// The wanted test agrees with the stocks kept after every kind of edit: case of the letters
// ignored, a code cut at a NUL it holds, the market told apart.
TEST(QuoteSubscriber, TheWantedTestFollowsEveryEditOfTheStocks)
{
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    const auto wanted = [&](int market, const std::wstring& code) { return subscriber->IsStockWanted(STKPTR(market, code), false); };
    subscriber->SetStocks({ STKPTR(2000, L"rb2705"), STKPTR(2000, L"AU2706"), STKPTR(2100, L"m2705") });
    EXPECT_TRUE(wanted(2000, L"RB2705"));
    EXPECT_TRUE(wanted(2000, L"au2706"));
    // The length of 8 takes in the NUL and the "x" behind it. The code counts only up to the NUL,
    // which leaves "rb2705".
    EXPECT_TRUE(wanted(2000, std::wstring(L"rb2705\0x", 8)));
    EXPECT_FALSE(wanted(2100, L"rb2705"));
    // One character too few and one too many: the whole code must match, not a common beginning.
    EXPECT_FALSE(wanted(2000, L"rb270"));
    EXPECT_FALSE(wanted(2000, L"rb27055"));

    subscriber->RemoveStock(STKPTR(2000, L"Rb2705"));
    EXPECT_FALSE(wanted(2000, L"rb2705"));
    subscriber->AddStock(STKPTR(2000, L"Au2706"));  // kept already
    subscriber->RemoveStock(STKPTR(2000, L"au2706"));
    EXPECT_FALSE(wanted(2000, L"AU2706")) << "one removal takes the stock however often it was added";
    subscriber->AddStock(STKPTR(2300, L"IF2612"));
    EXPECT_TRUE(wanted(2300, L"if2612"));
    // Setting replaces the whole collection: both the stock added a moment ago and "m2705" from
    // the first set are gone.
    subscriber->SetStocks({ STKPTR(2400, L"sc2702") });
    EXPECT_FALSE(wanted(2300, L"IF2612"));
    EXPECT_FALSE(wanted(2100, L"m2705"));
    EXPECT_TRUE(wanted(2400, L"SC2702"));
    subscriber->ClearStocks();
    EXPECT_FALSE(wanted(2400, L"sc2702"));
}

TEST(QuoteSubscriber, AStockNamedOnlyByARequestIsWantedOnlyWithRequests)
{
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    DataKey day;
    day.Stock = STKPTR(5, L"ag2412");
    day.DataType = L"KLine_Day";
    subscriber->AddRequest(day);
    // A second request in the same market gives a look-up that goes by order something wrong to
    // land on.
    DataKey neighbour;
    neighbour.Stock = STKPTR(5, L"ag2501");
    neighbour.DataType = L"Trend";
    subscriber->AddRequest(neighbour);

    struct Case {
        STKPTR stock;
        bool alsoRequests;
        bool wanted;
    };
    // "ag2500" sorts between the two requested codes and the empty code before both. Finding the
    // next request in order is therefore not enough; its market and code have to be compared as
    // well.
    const Case cases[] = {
        { STKPTR(5, L"AG2412"), true, true },   { STKPTR(5, L"AG2412"), false, false },
        { STKPTR(5, L"ag2501"), true, true },   { STKPTR(5, L"ag2500"), true, false },
        { STKPTR(4, L"ag2412"), true, false },  { STKPTR(5, L""), true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock.MarketID << " " << c.alsoRequests);
        EXPECT_EQ(subscriber->IsStockWanted(c.stock, c.alsoRequests), c.wanted);
    }

    DataKey other = day;
    // The code inside a request ignores case just as a single stock does, while another DataType
    // makes it a different request.
    other.Stock.VKCode = L"AG2412";
    EXPECT_TRUE(subscriber->HasRequest(other));
    other.DataType = L"KLine_Week";
    EXPECT_FALSE(subscriber->HasRequest(other));
    // The same request again adds nothing, so the count stays at the two from above.
    subscriber->AddRequest(day);
    EXPECT_EQ(subscriber->GetRequests().size(), 2u);
    subscriber->SetRequests({ other });
    EXPECT_EQ(subscriber->GetRequests(), (std::set<DataKey> { other }));
    subscriber->ClearRequests();
    EXPECT_TRUE(subscriber->GetRequests().empty());
}

// A reader can keep its own copy of the sets and compare revisions to learn whether it is out of
// date. An edit that left the number alone would keep such a copy in use, and a read that moved it
// would cause needless copying.
TEST(QuoteSubscriber, EveryEditMovesTheRevisionAndNoReadDoes)
{
    DataKey request;
    request.Stock = STKPTR(1, L"A");
    request.DataType = L"Tick";
    struct Case {
        const char* name;
        std::function<void(QuoteSubscriber&)> edit;
        bool moves;
    };
    const Case cases[] = {
        { "SetStocks", [](QuoteSubscriber& s) { s.SetStocks({ STKPTR(1, L"B") }); }, true },
        { "AddStock", [](QuoteSubscriber& s) { s.AddStock(STKPTR(1, L"B")); }, true },
        // Even an edit that finds nothing to change: the count only has to move when the sets do.
        { "AddStock present", [](QuoteSubscriber& s) { s.AddStock(STKPTR(1, L"a")); }, true },
        { "RemoveStock", [](QuoteSubscriber& s) { s.RemoveStock(STKPTR(1, L"A")); }, true },
        { "ClearStocks", [](QuoteSubscriber& s) { s.ClearStocks(); }, true },
        { "SetRequests", [](QuoteSubscriber& s) { s.SetRequests({}); }, true },
        { "AddRequest", [](QuoteSubscriber& s) { s.AddRequest(DataKey()); }, true },
        { "ClearRequests", [](QuoteSubscriber& s) { s.ClearRequests(); }, true },
        { "GetStocks", [](QuoteSubscriber& s) { s.GetStocks(); }, false },
        { "GetRequests", [](QuoteSubscriber& s) { s.GetRequests(); }, false },
        { "IsStockWanted", [](QuoteSubscriber& s) { s.IsStockWanted(STKPTR(1, L"A"), true); }, false },
        { "HasRequest", [&](QuoteSubscriber& s) { s.HasRequest(request); }, false },
        { "CopyWanted", [](QuoteSubscriber& s) {
             std::set<STKPTR> stocks;
             std::set<DataKey> requests;
             // Even the read that takes the count, as the last argument asks, must not move it.
             s.CopyWanted(stocks, requests, true);
         }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from a fresh subscriber with one stock and one request, so rows do not
        // depend on their order.
        Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
        subscriber->SetStocks({ STKPTR(1, L"A") });
        subscriber->SetRequests({ request });
        const std::uint64_t before = subscriber->Revision();
        c.edit(*subscriber);
        // Asks only whether the number changed; how far one edit moves it is left open.
        EXPECT_EQ(subscriber->Revision() != before, c.moves);
    }
}

// A reader copies both sets and the count they belong to at once; a watching reader that takes
// the count is told of the next edit again, one that only copies is not told twice.
TEST(QuoteSubscriber, CopyWantedReadsBothSetsWithTheirCountAndRearmsTheWatchOnlyWhenTaking)
{
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    DataKey request;
    request.Stock = STKPTR(1, L"R");
    request.DataType = L"Tick";
    subscriber->SetStocks({ STKPTR(1, L"A") });
    subscriber->AddRequest(request);
    SubscriberEdits edits;
    // The watch is given the address of a local object, so it has to be ended with Unwatch before
    // edits goes out of scope.
    ASSERT_TRUE(subscriber->Watch(&edits));

    std::set<STKPTR> stocks;
    std::set<DataKey> requests;
    // The copy comes with the revision it belongs to. Reading the number separately would let an
    // edit slip in between, and the copy would pass for newer than it is.
    EXPECT_EQ(subscriber->CopyWanted(stocks, requests, true), subscriber->Revision());
    EXPECT_EQ(stocks, (std::set<STKPTR> { STKPTR(1, L"A") }));
    EXPECT_EQ(requests, (std::set<DataKey> { request }));

    subscriber->AddStock(STKPTR(1, L"B"));
    subscriber->AddStock(STKPTR(1, L"C"));
    // The first add after the taking read is noted and uses up the watch; the second finds it
    // spent. A reader therefore gets one entry for a burst of edits and picks up the rest with its
    // next copy.
    EXPECT_EQ(edits.Take().size(), 1u) << "noted once after the taking read";
    subscriber->CopyWanted(stocks, requests, false);
    EXPECT_EQ(stocks.size(), 3u);
    // The watch is still spent from adding "B", and the copy just made did not rearm it, so this
    // edit is not noted.
    subscriber->RemoveStock(STKPTR(1, L"C"));
    EXPECT_TRUE(edits.Take().empty()) << "a read that does not take leaves the watch as it was";
    // Taking rearms the watch, so the removal that follows is noted again.
    subscriber->CopyWanted(stocks, requests, true);
    subscriber->RemoveStock(STKPTR(1, L"B"));
    EXPECT_EQ(edits.Take().size(), 1u);
    subscriber->Unwatch(&edits);
}

// Enough stocks and requests that the workers' copy goes through its hashed slots: every answer
// agrees with the ordered sets, across the case of the letters, a NUL in the code, the market
// and each part of a request.
TEST(QuoteSubscriber, ManyStocksAndRequestsAnswerAsTheOrderedSetsDo)
{
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    std::set<STKPTR> stocks;
    // Codes run from rb270 to rb2739 and each goes to market 2000 plus i modulo 3: rb270 is in
    // 2000, rb271 in 2001, rb2739 in 2000 again.
    for (int i = 0; i < 40; ++i) stocks.insert(STKPTR(2000 + i % 3, L"rb27" + std::to_wstring(i)));
    subscriber->SetStocks(stocks);
    const auto request = [](int market, const std::wstring& code, const std::wstring& type, const std::wstring& param = L"",
                             const std::wstring& date = L"") {
        DataKey key;
        key.Stock = STKPTR(market, code);
        key.DataType = type;
        key.Param = param;
        key.Date = date;
        return key;
    };
    // Twenty stocks that stand only in requests, M0 to M19, so the two kinds of wanted test give
    // different answers for them.
    for (int i = 0; i < 20; ++i) subscriber->AddRequest(request(2100, L"M" + std::to_wstring(i), L"Tick"));
    subscriber->AddRequest(request(2000, L"RB270", L"KLine_AnyMin", L"7"));
    subscriber->AddRequest(request(2000, L"rb270", L"KLine_Day", L"", L"20270105"));
    subscriber->AddRequest(request(2100, L"m3", L"Trend"));

    struct Case {
        STKPTR stock;
        bool wanted;
        bool wantedWithRequests;
    };
    // The rows sit next to real entries: rb270 in the wrong market, rb2740 one past the last
    // stock, M20 one past the last request. The row with a NUL has 8 characters and counts as
    // rb2739.
    const Case cases[] = {
        { STKPTR(2000, L"RB270"), true, true },
        { STKPTR(2001, L"rb270"), false, false },
        { STKPTR(2001, L"Rb271"), true, true },
        { STKPTR(2000, std::wstring(L"rb2739\0z", 8)), true, true },
        { STKPTR(2000, L"rb2740"), false, false },
        { STKPTR(2100, L"m19"), false, true },
        { STKPTR(2100, L"M20"), false, false },
        { STKPTR(2000, L""), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock.MarketID);
        EXPECT_EQ(subscriber->IsStockWanted(c.stock, false), c.wanted);
        EXPECT_EQ(subscriber->IsStockWanted(c.stock, true), c.wantedWithRequests);
    }

    struct RequestCase {
        DataKey key;
        bool held;
    };
    // Rows that are not held differ from a held request in one part: the type, the param 8 for 7,
    // the missing date, or the code. A comparison that left out one of these parts would fail
    // here.
    const RequestCase requests[] = {
        { request(2100, L"m7", L"Tick"), true },
        { request(2100, L"m7", L"PartTick"), false },
        { request(2100, L"m3", L"Trend"), true },
        { request(2100, L"M3", L"Tick"), true },
        { request(2000, L"rb270", L"KLine_AnyMin", L"7"), true },
        { request(2000, L"rb270", L"KLine_AnyMin", L"8"), false },
        { request(2000, L"rb270", L"KLine_Day", L"", L"20270105"), true },
        { request(2000, L"rb270", L"KLine_Day"), false },
        { request(2000, L"rb271", L"KLine_Day", L"", L"20270105"), false },
    };
    for (const RequestCase& c : requests) {
        SCOPED_TRACE(testing::Message() << c.key.Stock.MarketID << " " << c.key.DataType.size() << " " << c.key.Param.size());
        EXPECT_EQ(subscriber->HasRequest(c.key), c.held);
        // Both tests at once: a request of a stock that stands only in the requests is none.
        EXPECT_EQ(subscriber->IsSeriesWanted(c.key), c.held && subscriber->IsStockWanted(c.key.Stock, false));
    }

    // Clearing requests must reach the fast look-up too, and must leave the stocks alone: m19 is
    // no longer wanted, while rb271 still is.
    subscriber->ClearRequests();
    EXPECT_FALSE(subscriber->IsStockWanted(STKPTR(2100, L"m19"), true));
    EXPECT_FALSE(subscriber->HasRequest(request(2100, L"m7", L"Tick")));
    EXPECT_TRUE(subscriber->IsStockWanted(STKPTR(2001, L"rb271"), false));
}

// A worker that read the wanted sets before an edit sees the edit on its next read, while other
// workers keep reading through it; subscribers sharing a worker don't see each other's sets.
TEST(QuoteSubscriber, AWorkerSeesEachEditAfterItReturns)
{
    Handle<QuoteSubscriber> first(new QuoteSubscriber);
    Handle<QuoteSubscriber> second(new QuoteSubscriber);
    const STKPTR stock(2000, L"rb2705");
    first->AddStock(stock);

    // Hands the turn back and forth: 1 means the worker has made its first reads, 2 that the edits
    // have returned, 3 that the second reads are done.
    std::atomic<int> step { 0 };
    std::atomic<bool> stop { false };
    // Filled by the worker only and read after it is joined, so it needs no lock.
    std::vector<std::string> seen;
    std::thread worker([&] {
        seen.push_back(first->IsStockWanted(stock, false) ? "first" : "-");
        // Asks the other subscriber on the same thread straight after the first. Whatever a worker
        // keeps from its last read must be tied to one subscriber, or the first's answer would
        // appear here.
        seen.push_back(second->IsStockWanted(stock, false) ? "second" : "-");
        step = 1;
        while (step.load() != 2) std::this_thread::yield();
        seen.push_back(first->IsStockWanted(stock, false) ? "first" : "-");
        seen.push_back(second->IsStockWanted(stock, false) ? "second" : "-");
        step = 3;
    });
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i)
        readers.emplace_back([&] {
            // These readers have no expected answers; they keep both look-ups busy so that the
            // edits below fall among running reads.
            while (!stop.load()) {
                first->IsStockWanted(stock, true);
                second->IsStockWanted(stock, true);
            }
        });
    while (step.load() != 1) std::this_thread::yield();
    // None of these sets holds the stock. The many replacements give the readers the chance to
    // meet an edit halfway and the worker's earlier copy plenty of time to go stale.
    for (int i = 0; i < 200; ++i) second->SetStocks({ STKPTR(2000, L"x" + std::to_wstring(i)) });
    first->RemoveStock(stock);
    second->AddStock(STKPTR(2000, L"RB2705"));
    // Set only after the last edit has returned, because that is the promise under test: a read
    // that starts later sees the edit.
    step = 2;
    worker.join();
    stop = true;
    for (std::thread& reader : readers) reader.join();
    // The answers have changed places: the first lost the stock and the second gained it, spelled
    // in the other case.
    EXPECT_EQ(seen, (std::vector<std::string> { "first", "-", "-", "second" }));
}

namespace {

// The subscription service as far as the subscriber uses it.
class FakeSubscribeSvc : public Veko::Interface::QuoteSubscribeSvcI, public Veko::Kernel::ServiceInterface {
public:
    FakeSubscribeSvc() : ServiceInterface(L"Veko.Platform.Service.QuoteSubscribeSvc", 1) {}

    std::vector<std::string> calls;
    // Plain pointers on purpose. Handles kept here would raise the reference count, and the tests
    // that expect a count of 1 after unsubscribing would fail.
    std::vector<QuoteSubscriberI*> subscribers;
    bool optionsWereNull { true };

    std::int32_t AddSubscriber(Handle<QuoteSubscriberI> subscriber, const Json::Value& options) override
    {
        calls.push_back("AddSubscriber");
        subscribers.push_back(subscriber.get());
        optionsWereNull = optionsWereNull && options.isNull();
        return 0;
    }
    std::int32_t RemoveSubscriber(Handle<QuoteSubscriberI> subscriber, const Json::Value& options) override
    {
        calls.push_back("RemoveSubscriber");
        subscribers.push_back(subscriber.get());
        optionsWereNull = optionsWereNull && options.isNull();
        return 0;
    }
    void RefreshSubscriptions(const Json::Value& options) override
    {
        calls.push_back("RefreshSubscriptions");
        optionsWereNull = optionsWereNull && options.isNull();
    }
    // From here on the operations just complete the interface. They leave no trace in calls, so a
    // test cannot tell whether one of them was used.
    void ReinitMarketSubscriptions(const Json::Value&) override {}
    bool IsStockSubscribed(const STKPTR&) override { return false; }
    bool IsRequestSubscribed(const DataKey&) override { return false; }
    std::int32_t RequestData(const DataKey&, const Json::Value&) override { return 0; }
    std::wstring QueryMarketInfo(std::int32_t, const FieldNames&, const Json::Value&) override { return {}; }
    std::wstring QueryStocksInfo(const std::wstring&, const FieldNames&, const Json::Value&) override { return {}; }
    std::wstring GetQuoteFields(const std::set<STKPTR>&, const FieldNames&, const Json::Value&) override { return {}; }
    bool RequestWeightData(std::int32_t, const std::wstring&, const Json::Value&) override { return false; }
    void PushQuote(const STKPTR&, const Json::Value&, const DynItemData*) override {}
    void PushRequestData(const DataKey&, const Json::Value&) override {}
    void PushText(const std::wstring&, const Json::Value&) override {}
    void PushRecord(const STKPTR&, const Json::Value&) override {}
    void OnSessionStatus(const Json::Value&, const Json::Value&) override {}
    void ReservedOp1(const Json::Value&, const Json::Value&, const Json::Value&) override {}
    void ReservedOp2(const Json::Value&, const Json::Value&) override {}
    Handle<QuoteProxyI> CreateProxy(const Json::Value&) override { return {}; }
    Handle<QuoteProxyI> GetProxy(const std::wstring&) override { return {}; }
    void ReleaseProxy(const std::wstring&) override {}
};

// Hands out the subscription service for (its name, 1) only.
class FakeAPIMgr : public Veko::Interface::APIMgrI, public Veko::Kernel::ServiceInterface {
public:
    FakeAPIMgr() : ServiceInterface(L"Veko.Platform.Service.APIMgr", 1) {}

    Handle<FakeSubscribeSvc> service;
    std::vector<std::wstring> asked;

    Handle<ServiceInterfaceI> GetAPI(const std::wstring& name, std::int32_t version) override
    {
        // Noted before the decision, so a request that gets nothing is on record as well.
        asked.push_back(name + L"." + std::to_wstring(version));
        // The service handle may itself be empty, which is how a test plays a manager that knows
        // no subscription service.
        if (name == L"Veko.Platform.Service.QuoteSubscribeSvc" && version == 1) return service;
        return {};
    }
    // The overload without a version finds nothing and records nothing, so a subscriber that used
    // it would end up without the service.
    Handle<ServiceInterfaceI> GetAPI(const std::wstring&) override { return {}; }
    void RegisterAPI(Handle<ServiceInterfaceI>) override {}
    void UnregisterAPI(Handle<ServiceInterfaceI>) override {}
    std::map<std::wstring, std::set<std::int32_t>> GetAPIList() override { return {}; }
    bool HasAPI(const std::wstring&) override { return false; }
    std::set<std::int32_t> GetAPIInfo(const std::wstring&) override { return {}; }
    bool IsAPIAvailable(const std::wstring&, std::int32_t) override { return false; }
    bool IsAPIAvailable(const std::wstring&) override { return false; }
};

class Subscription : public testing::Test {
protected:
    Subscription()
    {
        // The members below are already built when this body runs. The container takes its own
        // handle to the manager, and the manager holds the service, so both last until the kernel
        // goes.
        m_registry->service = m_service;
        m_kernel.Container().RegisterService(std::wstring(L"Veko.Platform.Service.APIMgr"), m_registry);
    }

    // Declared first and therefore destroyed last, after this fixture's own handles to the two
    // fakes.
    RealKernel m_kernel;
    Handle<FakeSubscribeSvc> m_service { new FakeSubscribeSvc };
    Handle<FakeAPIMgr> m_registry { new FakeAPIMgr };
    // The payloads are members because messages carry only their addresses: they must outlive a
    // posted message that a worker is still handling.
    QuotePush m_push;
    DataKey m_key;
    std::wstring m_text { L"t" };
    STKPTR m_stock { 1, L"x" };
};

}  // namespace

TEST_F(Subscription, SubscribeRegistersTheFiveMessagesAndAddsTheSubscriber)
{
    Calls calls;
    Handle<RecordingSubscriber> subscriber(new RecordingSubscriber(calls));
    subscriber->Subscribe();
    EXPECT_EQ(m_service->calls, (std::vector<std::string> { "AddSubscriber" }));
    EXPECT_EQ(m_service->subscribers, (std::vector<QuoteSubscriberI*> { subscriber.get() }));
    EXPECT_TRUE(m_service->optionsWereNull);
    // Subscribing asks the manager exactly once, by name and for version 1.
    EXPECT_EQ(m_registry->asked, (std::vector<std::wstring> { L"Veko.Platform.Service.QuoteSubscribeSvc.1" }));

    SendAllFive(m_push, m_key, m_text, m_stock);
    // One callback for each message, in sending order; a second registration of the same number
    // would show up as an extra line.
    EXPECT_EQ(calls.lines, (std::vector<std::string> { "quote", "request", "series", "text", "record" }));

    subscriber->Refresh();
    EXPECT_EQ(m_service->calls.back(), "RefreshSubscriptions");

    subscriber->Unsubscribe();
    EXPECT_EQ(m_service->calls.back(), "RemoveSubscriber");
    EXPECT_EQ(m_service->subscribers.back(), subscriber.get());
    calls.lines.clear();
    // Sent again after Unsubscribe to show that the centre's registrations are gone too, not just
    // the entry at the service.
    SendAllFive(m_push, m_key, m_text, m_stock);
    EXPECT_TRUE(calls.lines.empty());
    EXPECT_TRUE(m_service->optionsWereNull);
}

TEST_F(Subscription, WithoutTheServiceOnlyTheMessageRegistrationsChange)
{
    Calls calls;
    Handle<RecordingSubscriber> subscriber(new RecordingSubscriber(calls));
    // The manager stays registered but now hands out an empty handle. Message registration must
    // not depend on the service being there.
    m_registry->service = Handle<FakeSubscribeSvc>();
    subscriber->Subscribe();
    SendAllFive(m_push, m_key, m_text, m_stock);
    EXPECT_EQ(calls.lines.size(), 5u);
    subscriber->Refresh();

    // Now the manager itself is gone. Unsubscribe still has to take back the five registrations,
    // or a centre would keep the subscriber alive.
    m_kernel.Container().UnregisterService(L"Veko.Platform.Service.APIMgr");
    subscriber->Unsubscribe();
    calls.lines.clear();
    SendAllFive(m_push, m_key, m_text, m_stock);
    EXPECT_TRUE(calls.lines.empty());
    EXPECT_EQ(subscriber->GetRef(), 1) << "a centre still holds the subscriber";
    EXPECT_TRUE(m_service->calls.empty());
}

TEST(QuoteSubscriberAlone, WithoutAContainerNothingHappensAndNothingRaises)
{
    // With no RealKernel the global container is null: the three calls find neither centre nor
    // manager and must return without leaving a reference behind.
    Handle<QuoteSubscriber> subscriber(new QuoteSubscriber);
    subscriber->Subscribe();
    subscriber->Refresh();
    subscriber->Unsubscribe();
    EXPECT_EQ(subscriber->GetRef(), 1);
}

namespace {

class Window : public Recording<QuoteReceiver> {
public:
    Window(Calls& calls, Gate* entered = nullptr, Gate* leave = nullptr)
        : Recording<QuoteReceiver>(calls), m_entered(entered), m_leave(leave)
    {
    }
    // Releasing here waits for a running OnText while the gates and the recorder still exist; a
    // base destructor would come too late for this class's members.
    ~Window() override { ReleaseSubscriber(); }

    // Only the text callback passes through the gates, so a test that wants to hold a delivery has
    // to use message 30004.
    void OnText(const std::wstring* text, const Json::Value& extra) override
    {
        if (m_entered) m_entered->Open();
        if (m_leave) m_leave->Wait();
        // Records after the second gate, so a "text" line proves that the callback ran to its end.
        Recording<QuoteReceiver>::OnText(text, extra);
    }

private:
    Gate* m_entered;
    Gate* m_leave;
};

}  // namespace

TEST_F(Subscription, AQuoteReceiverHearsOnlyWhileItsSubscriberIsAttached)
{
    Calls calls;
    Window window(calls);
    // A new receiver has no subscriber and so hears nothing until EnsureSubscriber creates one and
    // signs it on.
    EXPECT_FALSE(window.GetSubscriber());
    window.EnsureSubscriber();
    // This handle outlives the release below, which allows a late push to the detached subscriber
    // and a look at its reference count.
    const auto subscriber = window.GetSubscriber();
    ASSERT_TRUE(subscriber);
    EXPECT_EQ(m_service->calls, (std::vector<std::string> { "AddSubscriber" }));
    subscriber->AddStock(STKPTR(1, L"x"));
    EXPECT_TRUE(subscriber->IsStockWanted(STKPTR(1, L"X"), false));

    SendAllFive(m_push, m_key, m_text, m_stock);
    EXPECT_EQ(calls.lines, (std::vector<std::string> { "quote", "request", "series", "text", "record" }));

    window.ReleaseSubscriber();
    EXPECT_FALSE(window.GetSubscriber());
    EXPECT_EQ(m_service->calls.back(), "RemoveSubscriber");
    calls.lines.clear();
    SendAllFive(m_push, m_key, m_text, m_stock);
    // A push that still finds the detached subscriber is dropped.
    subscriber->OnHPMsg(30004, &m_text, Json::Value());
    EXPECT_TRUE(calls.lines.empty());
    // Only the test's handle is left: the window, the centre and the service have all let go.
    EXPECT_EQ(subscriber->GetRef(), 1);

    // Ensure again makes a new subscriber.
    window.EnsureSubscriber();
    // The old subscriber is still held, so a different address proves that a new one was made and
    // the detached one was not revived.
    EXPECT_NE(window.GetSubscriber().get(), subscriber.get());
}

TEST_F(Subscription, AQuoteReceiverReleasedMidCallbackWaitsForIt)
{
    Calls calls;
    Gate entered;
    Gate leave;
    auto window = std::make_unique<Window>(calls, &entered, &leave);
    window->EnsureSubscriber();
    const auto subscriber = window->GetSubscriber();

    // Posting puts the callback on a worker; a direct send would block this thread at the gate
    // before it could start the release.
    PostHPMsg(30004, &m_text, nullptr, {});
    ASSERT_TRUE(entered.Wait());
    std::atomic<bool> destroyed { false };
    // Destroying the window is expected to wait for the callback, so it runs beside this thread,
    // which has to open the gate.
    std::thread destroyer([&] {
        window.reset();
        destroyed = true;
    });
    // Time for the destroyer to get as far as the wait. While the gate is shut a correct release
    // cannot finish, so a longer delay would not change the result.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(destroyed) << "the receiver did not wait for the running callback";
    leave.Open();
    destroyer.join();
    EXPECT_EQ(calls.lines, (std::vector<std::string> { "text" }));
    // The worker may hold its reference a moment longer than the callback lasts, so the count is
    // polled and not compared at once.
    EXPECT_TRUE(windowtest::WaitForSoleHandle(subscriber));
}
