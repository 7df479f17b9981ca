// The bookkeeping against the trade simulator: orders sent through the staged trade-API
// stand-in, filled two lots a tick with pushes repeated; the answers and pushes that came back
// (each trade push once more, as an emulated one) are applied as the virtual account applies
// them, once in arrival order and once with the pushes shuffled, and both books end equal to
// each other and to the simulator's own record of the user.
#include <algorithm>
#include <chrono>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "../../../simulators/tests/push/spawned_vksim.h"
#include "gateway/ScriptTradeAPI.h"
#include "local_data_fixture.h"
#include "platform/crt.h"
#include "sdk/json/reader.h"
#include "sdk/util/CodePage.h"
#include "sdk/util/JsonConvert.h"

namespace simulatedbooks_test {

using namespace std::chrono_literals;
using namespace localdatatest;
using Veko::Account::ScriptTradeAPI;

struct Sent {
    int request;
    Json::Value data;
    std::wstring contract;
    std::wstring direction;
};

class SimulatedBooks : public LocalDataTest {
protected:
    void SetUp() override
    {
        api.Init(L"VKTradeAPI_Sim.dll", L"");
        ASSERT_GT(api.GetUserHandle(), 0);
        stage.manager->SetHandler([this](int user, int response) {
            const auto wrap = api.GetStepApiWrap();
            if (!wrap || user != api.GetUserHandle()) return -1;
            Json::Value answer;
            wrap->ReadResponse(response, answer);
            std::lock_guard guard(m_lock);
            stream.push_back(answer);
            return 0;
        });
    }
    void TearDown() override
    {
        api.Close();
        stage.manager->SetHandler(nullptr);
    }
    std::string Control(simtest::SpawnedVksim& sim, const std::string& line)
    {
        sim.Write(line + "\n");
        return sim.ReadLine(10s);
    }
    std::vector<Json::Value> Stream()
    {
        std::lock_guard guard(m_lock);
        return stream;
    }
    // Whether the answer of function `function` to request `request` came within `wait`.
    bool AnswerCame(int function, int request, std::chrono::milliseconds wait)
    {
        const Json::Value number(std::to_wstring(function));
        auto came = [&] {
            for (const Json::Value& frame : Stream())
                if (frame[0u][L"3"] == number && _wtoi(frame[0u][L"5"].asCString()) == request) return true;
            return false;
        };
        const auto until = std::chrono::steady_clock::now() + wait;
        while (!came() && std::chrono::steady_clock::now() < until)
            stage.manager->WaitFor(stage.manager->Deliveries() + 1, 200ms);
        return came();
    }

    // As the virtual account's push handler: insertion answers accept or reject, order pushes
    // update unless failed and finish when final, trade pushes book fills.
    static void Apply(LocalAccount& books, const Json::Value& ea, const Json::Value& frame)
    {
        const Json::Value& header = frame[0u];
        const std::wstring function = header[L"3"].asString();
        const Json::Value record = frame.size() > 1 ? frame[1u] : Json::Value();
        if (function == L"6021") {
            const int request = _wtoi(header[L"5"].asCString());
            if (_wtoi(header[L"1"].asCString()) < 0)
                books.RejectPreOrder(ea, request);
            else if (record.isObject())
                books.AcceptOrder(ea, request, record[L"65"]);
        } else if (function == L"56005") {
            if (LocalAccount::IsNotFailedStatus(record)) books.UpdateOrder(ea, record[L"65"], record);
            if (LocalAccount::IsFinalStatus(record)) books.FinishOrder(ea, record[L"65"], record[L"156"].asString());
        } else if (function == L"56006") {
            books.AddTrade(ea, record[L"65"], record);
        }
    }

    ScriptTradeAPI api;
    std::mutex m_lock;
    std::vector<Json::Value> stream;
};

TEST_F(SimulatedBooks, ArrivalOrderAndShuffledEndEqualToTheSimulatorsBook)
{
    simtest::SpawnedVksim sim({ "trade", "--clock", "manual", "--account", "demo:s3cret" });
    ASSERT_TRUE(sim.Started());
    const std::string ready = sim.ReadLine(10s);
    ASSERT_EQ(ready.rfind("READY trade ", 0), 0u) << ready;
    const std::string address = "127.0.0.1:" + ready.substr(12);
    api.SetAddress(L"TRADEIP", std::wstring(address.begin(), address.end()));
    ASSERT_EQ(api.SendRequest(ParseJsonText(LR"([null,{"249":"demo","58":"s3cret"}])"), 6011)[L"1"], Json::Value(L"0"));
    // Two lots a match, so every order fills in parts, one match per re-pricing.
    ASSERT_EQ(Control(sim, "partial 2"), "DONE partial 2");

    const struct {
        const wchar_t* contract;
        const wchar_t* direction;
        int lots;
    } orders[] = { { L"rb2705", L"0", 7 }, { L"rb2705", L"1", 3 }, { L"rb2710", L"0", 5 }, { L"rb2705", L"0", 4 } };
    std::vector<Sent> sent;
    for (const auto& o : orders) {
        Json::Value data = Record({ { L"54", L"SHFE" }, { L"63", o.contract }, { L"112", o.direction }, { L"117", L"0" },
                                    { L"130", std::to_wstring(o.lots) }, { L"40", L"1" } });
        Json::Value request(Json::arrayValue);
        request.append(Json::Value());
        request.append(data);
        const Json::Value answer = api.SendRequest(request, 6021);
        ASSERT_EQ(answer[L"1"], Json::Value(L"0")) << answer.toFastString();
        sent.push_back({ _wtoi(answer[L"5"].asCString()), data, o.contract, o.direction });
    }
    // A request only goes out: the simulator takes it on its own connection's thread, which a
    // loaded machine may run after every control line below. An order the simulator answered
    // works, so each re-pricing meets all four.
    for (const Sent& s : sent) ASSERT_TRUE(AnswerCame(6021, s.request, 20s)) << "order " << s.request;
    // A new price is a new tick: every working order matches two more lots, and the next push
    // (an order or a trade push) goes out twice.
    for (int round = 1; round <= 4; ++round) {
        for (const std::string& line : { std::string("repeat-push"), "price rb2705 " + std::to_string(3400 + round),
                                         std::string("repeat-push"), "price rb2710 " + std::to_string(3310 + round) })
            ASSERT_EQ(Control(sim, line), "DONE " + line);
    }
    // A query's answer comes after every push still on its way.
    const int fund = _wtoi(api.SendRequest(Json::Value(), 6012)[L"5"].asCString());
    ASSERT_TRUE(AnswerCame(6012, fund, 20s));
    const std::vector<Json::Value> frames = Stream();
    
    sim.Write("book demo\n");
    const std::string line = sim.ReadLine(10s);
    Json::Value book;
    ASSERT_TRUE(Json::Reader().parseUtf8(line, book)) << line;
    ASSERT_EQ(sim.ReadLine(10s), "DONE book demo");

    // One detail per contract and direction, in two books fed the same events.
    LocalAccount shuffled;
    shuffled.SetOwner(owner.get());
    std::map<std::pair<std::wstring, std::wstring>, Json::Value> details;
    for (const Sent& s : sent) {
        const auto key = std::make_pair(s.contract, s.direction);
        if (!details.count(key)) {
            const Json::Value id = account.AddPositionDetail(plan, ea, 0, s.data, {});
            details[key] = id;
            shuffled.SetPosition(id, account.GetPositionDetail(id));
        }
        account.AddPreOrder(ea, s.request, s.data, plan, details[key], {});
        shuffled.AddPreOrder(ea, s.request, s.data, plan, details[key], {});
    }
    // Every trade push comes once more at the end, as the entity account's trade book emulates
    // one for a trade it finds in a trade-detail answer.
    std::vector<Json::Value> answers, pushes, emulated;
    for (const Json::Value& frame : frames) {
        if (!frame.isArray() || frame.empty()) continue;
        (frame[0u][L"3"] == Json::Value(L"6021") ? answers : pushes).push_back(frame);
        if (frame[0u][L"3"] == Json::Value(L"56006")) emulated.push_back(frame);
        Apply(account, ea, frame);
    }
    for (const Json::Value& frame : emulated) Apply(account, ea, frame);
    pushes.insert(pushes.end(), emulated.begin(), emulated.end());
    std::mt19937 random(210);
    std::shuffle(pushes.begin(), pushes.end(), random);
    for (const Json::Value& frame : answers) Apply(shuffled, ea, frame);
    for (const Json::Value& frame : pushes) Apply(shuffled, ea, frame);
    EXPECT_EQ(answers.size(), sent.size());

    std::map<std::pair<std::wstring, std::wstring>, int> held, filled;
    std::map<std::pair<std::wstring, std::wstring>, double> cost;
    for (const Json::Value& p : book[L"positions"])
        held[{ p[L"63"].asString(), p[L"112"].asString() }] += _wtoi(p[L"135"].asCString());
    std::set<std::wstring> trades;
    for (const Json::Value& t : book[L"trades"]) {
        ASSERT_TRUE(trades.insert(t[L"66"].asString()).second);
        const auto key = std::make_pair(t[L"63"].asString(), t[L"112"].asString());
        filled[key] += _wtoi(t[L"113"].asCString());
        cost[key] += _wtoi(t[L"113"].asCString()) * _wtof(t[L"114"].asCString());
    }
    int total = 0;
    for (const auto& [key, id] : details) {
        SCOPED_TRACE(testing::Message() << WideToUtf8(key.first) << " " << WideToUtf8(key.second));
        Json::Value inOrder = account.GetPositionDetail(id);
        Json::Value other = shuffled.GetPositionDetail(id);
        // The average cost of fills taken in another order differs only in its last bits.
        EXPECT_NEAR(JsonGetDouble(other, L"OpenCost", -1), JsonGetDouble(inOrder, L"OpenCost", 0), 1e-6);
        other.removeMember(L"OpenCost");
        EXPECT_EQ(other, [&] {
            Json::Value without = inOrder;
            without.removeMember(L"OpenCost");
            return without;
        }());
        EXPECT_EQ(JsonGetInt(inOrder, L"Volume", -1), held[key]);
        EXPECT_EQ(JsonGetInt(inOrder, L"VolumeCalculated", -1), filled[key]);
        if (filled[key] > 0) { EXPECT_NEAR(JsonGetDouble(inOrder, L"OpenCost", 0), cost[key] / filled[key], 1e-6); }
        total += filled[key];
    }
    EXPECT_GT(total, 0);
    EXPECT_GT(emulated.size(), sent.size()) << "fills came in parts";
    EXPECT_TRUE(account.OrderWatchs.empty()) << "every order ended";
    EXPECT_EQ(shuffled.OrderWatchs, account.OrderWatchs);
}

}  // namespace simulatedbooks_test
