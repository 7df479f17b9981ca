// Every account kind over the STEP wire with the faults that test a terminal's booking: fills in
// parts, repeated pushes and a dropped link that logs in again and asks for the trades it
// missed. A client that books each "66" once ends with the broker's own record.
#include <gtest/gtest.h>

#include <set>

#include "broker_fixture.h"
#include "step_client.h"
#include "trade/step_server.h"

namespace sim::trade::testing {
namespace {

// What a terminal keeps of the wire: the trades by "66", and the last cursor it read.
struct ClientBook {
    std::map<std::string, Json::Value> trades;
    std::string cursor;
    int repeated { 0 };  // trade pushes that came again

    void Take(const Json::Value& frame)
    {
        if (Field(frame[0u], L"3") != "56006")
            return;
        Add(frame[1u]);
    }
    void Add(const Json::Value& trade)
    {
        if (!trades.emplace(Field(trade, L"66"), trade).second)
            ++repeated;
        cursor = std::max(cursor, Field(trade, L"7011"));
    }
    // Long minus short by contract that the trades moved; a spread's on its legs.
    std::map<std::string, long long> Moved() const
    {
        std::map<std::string, long long> moved;
        for (const auto& [number, t] : trades) {
            const long long lots = (Field(t, L"112") == "0" ? 1 : -1) * std::stoll(Field(t, L"113"));
            const std::string code = Field(t, L"63");
            const auto amp = code.find('&');
            if (code.rfind("SP", 0) == 0 && amp != std::string::npos) {
                moved[code.substr(2, amp - 2)] += lots;
                moved[code.substr(amp + 1)] -= lots;
            } else {
                moved[code] += lots;
            }
        }
        return moved;
    }
};

std::map<std::string, long long> NetOfWire(const Json::Value& answer)
{
    std::map<std::string, long long> net;
    for (Json::ArrayIndex i = 1; i < answer.size(); ++i)
        net[Field(answer[i], L"63")] += (Field(answer[i], L"112") == "0" ? 1 : -1) * std::stoll(Field(answer[i], L"135"));
    return net;
}

class StepKindsTest : public BrokerTest {
protected:
    void SetUp() override
    {
        Start(StockUniverse(PanelUniverse(), { "000651", "300750" }),
              { { "fut", "pw", 8 }, { "net", "pw", 9 }, { "stk", "pw", 0 } });
        server = std::make_unique<StepServer>(broker, std::make_shared<RequestLog>());
        std::string error;
        ASSERT_TRUE(server->Start(0, &error)) << error;
    }
    void TearDown() override
    {
        server.reset();
        BrokerTest::TearDown();
    }
    std::string MarketOrder(const std::string& code, char direction, char offset, int lots)
    {
        const auto c = model->GetUniverse().FindContract(code);
        return "{\"54\":\"" + model->GetUniverse().FindMarket(c->market)->code + "\",\"63\":\"" + code +
               "\",\"112\":\"" + direction + "\",\"117\":\"" + offset + "\",\"130\":\"" + std::to_string(lots) +
               "\",\"40\":\"1\"}";
    }
    // Moves the market of `code` on: its price a tick up or down by turns, a second later.
    void Tick(const std::string& code)
    {
        const BookQuote b = BookNow(code);
        const int last = b.last > 0 ? b.last : b.prevSettlement;
        m_up = !m_up;
        ASSERT_EQ(broker->FixPrice(code, PriceOf(code, last + (m_up ? 1 : -1) * TickOf(code))), "");
        clock->Advance(1000);
        broker->MatchNow();
    }
    bool m_up { false };
    std::unique_ptr<StepServer> server;
};

struct WireOrder {
    std::string code;
    char direction;
    char offset;
    int lots;
};

struct KindCase {
    const char* user;
    int partLots;
    std::vector<WireOrder> orders;
};

TEST_F(StepKindsTest, RepeatedPushesAndAReconnectLeaveEveryKindsClientWithTheBrokersBook)
{
    const KindCase cases[] = {
        { "fut", 1, { { "SPrb2705&rb2710", '0', '0', 3 }, { "rb2701", '1', '0', 2 }, { "SPrb2705&rb2710", '1', '2', 2 } } },
        { "net", 2, { { "CL2702", '0', '0', 3 }, { "CL2702", '1', '1', 5 }, { "CL2703", '1', '0', 1 } } },
        { "stk", 100, { { "000651", '0', '0', 300 }, { "300750", '0', '0', 200 }, { "000651", '1', '0', 200 } } },
    };
    for (const auto& k : cases) {
        broker->SetPartial({ PartialFills::Mode::Lots, k.partLots });
        ClientBook client;
        auto link = std::make_unique<StepClient>(server->Port());
        ASSERT_TRUE(link->Login(k.user, "pw")) << k.user;
        const auto start = NetOfWire(link->Ask(6014));
        for (std::size_t i = 0; i < k.orders.size(); ++i) {
            const WireOrder& o = k.orders[i];
            std::vector<Json::Value> pushes;
            if (i == 0) {
                // Placed elsewhere without order pushes, so that the repeated push is a trade's.
                Json::Value record;
                ASSERT_TRUE(ParseUtf8Json(MarketOrder(o.code, o.direction, o.offset, o.lots), record));
                server->RepeatNextPush();
                ASSERT_EQ(broker->Place(k.user, record, false), "") << k.user;
            } else {
                const Json::Value answer =
                    link->Answer(link->Send(6021, { MarketOrder(o.code, o.direction, o.offset, o.lots) }), &pushes);
                ASSERT_EQ(Field(answer[0u], L"1"), "0") << k.user << " " << o.code << " " << Field(answer[0u], L"2");
            }
            for (const auto& p : pushes)
                client.Take(p);
            if (i == 1) {
                // The link drops with fills still to come: the missed trades come from 6016.
                for (Json::Value v = link->Read(std::chrono::milliseconds(200)); !v.isNull();
                     v = link->Read(std::chrono::milliseconds(200)))
                    client.Take(v);
                EXPECT_EQ(server->Drop(k.user), 1u);
                const std::size_t before = client.trades.size();
                for (int t = 0; t < 8; ++t)
                    Tick(o.code);
                link = std::make_unique<StepClient>(server->Port());
                ASSERT_TRUE(link->Login(k.user, "pw"));
                const Json::Value missed = link->Ask(6016, { "{\"7011\":\"" + client.cursor + "\"}" });
                for (Json::ArrayIndex r = 1; r < missed.size(); ++r)
                    client.Add(missed[r]);
                EXPECT_GT(client.trades.size(), before) << k.user;
            }
            for (int t = 0; t < 8; ++t)
                Tick(o.code);
            for (Json::Value v = link->Read(std::chrono::milliseconds(200)); !v.isNull();
                 v = link->Read(std::chrono::milliseconds(200)))
                client.Take(v);
        }
        // Whatever is left working ends, so the books hold still.
        for (const auto& r : Query(k.user, step::kOrders).records)
            if (Text(r, step::kStatus) == "1" || Text(r, step::kStatus) == "2")
                Cancel(k.user, Text(r, step::kOrderNo));

        const Json::Value book = Book(k.user);
        std::set<std::string> booked;
        for (const auto& t : book[L"trades"])
            booked.insert(Text(t, step::kTradeNo));
        std::set<std::string> held;
        for (const auto& [number, t] : client.trades)
            held.insert(number);
        EXPECT_EQ(held, booked) << k.user;
        EXPECT_GT(client.repeated, 0) << k.user;  // the repeats came, and were booked once
        const auto now = NetOfWire(link->Ask(6014));
        const auto moved = client.Moved();
        std::set<std::string> codes;
        for (const auto* m : { &now, &start, &moved })
            for (const auto& [c, v] : *m)
                codes.insert(c);
        for (const auto& code : codes)
            EXPECT_EQ((now.count(code) ? now.at(code) : 0), (start.count(code) ? start.at(code) : 0) + (moved.count(code) ? moved.at(code) : 0))
                << k.user << " " << code;
        ExpectConsistent(k.user, *broker, [&](int f) { return Query(k.user, f); });
    }
}

}  // namespace
}  // namespace sim::trade::testing
