// An order's road from the panel to the broker, in one process: the trade simulator's broker and
// STEP wire on 127.0.0.1 (manual clock), the staged account component logged in to it through
// the trade-API stand-in, the trade stand-in's engine with "期货户", confirmations off.
// - panel_us: COrderUniformControl::InsertOrderWithConformProcess of a resting buy until its 6021
//   arrives at the simulator (the simulator's request log), through the engine, the virtual
//   account's smart order and the entity account;
// - entity_us: EntityAccountI::InsertOrder of the same order record (the one the panel's road
//   sent) on the same connection until its 6021 arrives, in the same iteration.
// Both end when this thread has seen the arrival: on one core they also hold whatever ran before
// it was given the core again (the rest of the call, the broker's answer and its handling).
// panel_wire_us, entity_wire_us and ratio_wire end when the request log took the 6021, and start
// at the call itself.
// Each order goes once the broker has answered the one before, so that no arrival waits behind
// the simulator's work on an earlier order.
// Target: the panel road to the request log (panel_wire_us) within 3x of the entity account's
// (entity_wire_us) in the median, n11_20 under 100 us, and under 2 ms.
// The counters n10_*/n11_* are the order trace's medians of the panel's orders (AddOrderTraceNode,
// microseconds since the kind's node before). On the road to the wire: n10_12 the contract's
// tick, n10_1 the checks and the request, n10_3 the order log line and the send list, n11_1 the
// smart order's build, n11_20 the engine's call to the virtual account until its smart order's
// own thread asks the entity account (a kept thread's wake, the action's status, subscription and
// position detail), n11_22 the trade-API library's send. n10_4 is the rest of the engine's call
// on the panel's thread; n10_5 to n10_8 and n11_23 are the answer's handling, after the wire.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "StagedInstallation.h"
#include "TradeConfig.h"
#include "TradeContracts.h"
#include "TradeSession.h"
#include "TradeStandIn.h"
#include "common/request_log.h"
#include "controls/OrderUniformControl.h"
#include "controls/ZRCtrlsApp.h"
#include "market/clock.h"
#include "market/live.h"
#include "market/model.h"
#include "market/universe.h"
#include "platform/codec.h"
#include "platform/headless.h"
#include "sdk/component/APIMgrI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "sdk/util/JsonConvert.h"
#include "trade/broker.h"
#include "trade/install_files.h"
#include "trade/model_source.h"
#include "trade/step_server.h"

class RoadControl : public COrderUniformControl {
public:
    using COrderUniformControl::COrderUniformControl;
    using COrderUniformControl::InsertOrderWithConformProcess;
};

namespace {

namespace fs = std::filesystem;
namespace Interface = Veko::Interface;
namespace Stand = Veko::TradeStandIn;
using Veko::Utility::Handle;
using Clock = std::chrono::steady_clock;

constexpr long long RoadMorning = 1799143200000;  // 2027-01-05 10:00, exchange milliseconds
constexpr const char* RoadUser = "tester";
constexpr const char* RoadPassword = "739204";
constexpr int CleanEvery = 40;  // resting orders between two cancellations of all of them

template <class Ready>
bool RoadWait(Ready ready, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto until = Clock::now() + limit;
    while (!ready()) {
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The simulator in-process and the terminal's trading side over it.
class Road {
public:
    Road()
    {
        setenv("VEKO_HEADLESS", "1", 1);
        platform::headless::SetUnattended(true);
        SetControlsContainer(Handle<Interface::ContainerI>(&m_installation.Container()));
        fs::create_symlink(fs::path(VEKO_STAGE_BIN_DIR) / "libVKTradeAPI_Sim.so",
                           m_installation.Root() / "bin" / "libVKTradeAPI_Sim.so");

        auto model = std::make_shared<sim::market::MarketModel>(sim::market::DefaultUniverse(), 7);
        auto clock = std::make_shared<sim::market::MarketClock>(sim::market::ClockMode::Manual, model->GetCalendar(),
                                                                RoadMorning);
        clock->Set(RoadMorning);
        std::string why;
        const auto login = sim::trade::ParseAccountLogin(std::string(RoadUser) + ":" + RoadPassword + ":8", &why);
        m_broker = std::make_shared<sim::trade::Broker>(std::make_shared<sim::trade::ModelSource>(model, clock),
                                                        std::vector<sim::trade::AccountLogin> { *login });
        m_wire = std::make_unique<sim::trade::StepServer>(m_broker, m_requests);
        if (!m_wire->Start(0, &why) ||
            !sim::trade::WriteTradeInstallFiles(m_installation.Root().string(), m_wire->Port(), { *login }, true, &why)) {
            m_error = "simulator: " + why;
            return;
        }
        const auto contract = model->GetUniverse().FindContract("rb2705");
        const auto day = model->Day("rb2705", sim::market::MarketTradingDay(*model, contract->market, RoadMorning));
        // Ten ticks over the lower limit: the buys rest.
        m_price = std::to_wstring(day->lowerLimit + 10 * contract->tickUnits);

        auto& container = m_installation.Container();
        if (!container.LoadComponent(L"ZRData") || !container.LoadComponent(L"ZRAccount")) {
            m_error = "the account component did not load";
            return;
        }
        m_entities = Handle<Interface::EntityAccountMgrI>::DynamicCast(container.GetService(L"Veko.Platform.Service.EntityAccountMgr"));
        m_virtuals = Handle<Interface::VirtualAccountMgrI>::DynamicCast(container.GetService(L"Veko.Platform.Service.VirtualAccountMgr"));
        GetAPIMgr()->RegisterAPI(m_engine);
        GetAPIMgr()->RegisterAPI(m_contracts);
        // Confirmations off: the insertion below is asked for none, and the defaults ask nothing more.
        m_config = Handle<Stand::TradeConfig>(new Stand::TradeConfig(
            ParseJsonText(LR"({"OrderDefaults": {}, "AccountOptions": {}})")));
        GetAPIMgr()->RegisterAPI(m_config);
        m_session = std::make_unique<Stand::TradeSession>(m_entities, m_virtuals, m_engine,
                                                          (m_installation.Root() / "Cfg").wstring());
        const Stand::TradeLoginFile file = Stand::ReadTradeLoginFile((m_installation.Root() / "Cfg").wstring());
        const std::wstring refused = m_session->LogIn(file.user, platform::Utf8ToWide(RoadPassword));
        if (!refused.empty()) {
            m_error = "login: " + platform::WideToUtf8(refused);
            return;
        }
        m_account = m_engine->GetActiveAccount();
        if (!RoadWait([&] {
                Json::Value found;
                return m_contracts->FindContractOfCode(found, m_account, L"rb2705");
            })) {
            m_error = "the account's contracts never came";
            return;
        }
        m_control = std::make_unique<RoadControl>(m_account);
        m_log = Veko::Kernel::GetNamedService<Interface::LogServiceI, L"Log">();
    }
    ~Road()
    {
        m_control.reset();
        m_session.reset();
        if (const auto registry = GetAPIMgr()) {
            registry->UnregisterAPI(m_engine);
            registry->UnregisterAPI(m_contracts);
            if (m_config) registry->UnregisterAPI(m_config);
        }
        if (m_entities) m_installation.Container().UnloadComponent(L"ZRAccount");
        SetControlsContainer({});
        if (m_wire) m_wire->Stop();
    }

    const std::string& Error() const { return m_error; }
    Interface::LogServiceI* Log() const { return m_log.get(); }

    // The times of one order: its call began, the simulator's request log took its 6021.
    struct Times {
        Clock::time_point start, arrived;
    };

    // The panel's order: true once its 6021 reached the simulator; `wire` the record it carried.
    bool PanelOrder(Json::Value* wire = nullptr, Times* times = nullptr)
    {
        Json::Value order = ParseJsonText(LR"({"54": "SHFE", "63": "rb2705", "112": "0", "117": "0", "40": "2", "130": "1"})");
        order[L"129"] = m_price;
        const std::uint64_t after = LastSequence();
        const auto start = Clock::now();
        if (!m_control->InsertOrderWithConformProcess(order, HWND(), 1, false, true, false)) return false;
        return Arrived(after, wire, start, times);
    }
    // The entity account's own insertion of the record.
    bool EntityOrder(const Json::Value& record, Times* times)
    {
        const std::uint64_t after = LastSequence();
        const auto start = Clock::now();
        Json::Value pair(Json::arrayValue);
        pair.append(Json::Value());
        pair.append(record);
        Entity()->InsertOrder(pair, Json::Value());
        return Arrived(after, nullptr, start, times);
    }
    // Waits until the broker has answered every order that arrived and the account holds them
    // all: the next order's arrival is then not held behind the broker's work on this one.
    bool Settle()
    {
        const auto entity = Entity();
        return RoadWait([&] {
            std::size_t known = 0;
            for (const Json::Value& order : entity->GetOrders(Json::Value(), Json::Value()))
                known += order.isObject() && order.isMember(L"65");
            return known >= m_arrived;
        });
    }
    // Cancels every resting order and waits until the broker and the account hold none. An
    // order the account learnt of from its answer alone may be refused a cancel until its push
    // came: the sweep goes again until nothing works.
    bool CancelAll()
    {
        const auto entity = Entity();
        Json::Value selection(Json::objectValue);
        selection[L"CanBeCancelled"] = true;
        const auto working = [&] {
            std::vector<Json::Value> orders;
            for (const Json::Value& order : entity->GetOrders(Json::Value(), selection))
                if (order.isObject() && order.isMember(L"65")) orders.push_back(order);
            return orders;
        };
        const auto brokerDone = [&] {
            const Json::Value book = ParseJsonText(platform::Utf8ToWide(m_broker->Book(RoadUser)));
            for (const Json::Value& order : book[L"orders"])
                if (order[L"156"] != Json::Value(L"5")) return false;
            return true;
        };
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (Clock::now() < until) {
            const std::vector<Json::Value> left = working();
            if (left.empty() && brokerDone()) return true;
            for (const Json::Value& order : left) {
                Json::Value pair(Json::arrayValue);
                pair.append(Json::Value());
                pair.append(order);
                entity->CancelOrder(pair, Json::Value());
            }
            RoadWait([&] { return working().empty() && brokerDone(); }, std::chrono::milliseconds(300));
        }
        return false;
    }

private:
    Handle<Interface::EntityAccountI> Entity() const { return m_session->Entity(); }
    std::uint64_t LastSequence() const
    {
        const auto entries = m_requests->Snapshot();
        return entries.empty() ? 0 : entries.back().sequence;
    }
    bool Arrived(std::uint64_t after, Json::Value* wire, Clock::time_point start, Times* times)
    {
        std::string text;
        Clock::time_point logged;
        const bool came = m_requests->WaitFor(
            [&](const sim::LoggedRequest& entry) {
                if (entry.sequence <= after || entry.type != 6021) return false;
                if (wire) text = entry.text;
                logged = entry.logged;
                return true;
            },
            std::chrono::seconds(5));
        if (times) *times = { start, logged };
        if (came) ++m_arrived;
        if (came && wire) {
            const Json::Value body = ParseJsonText(platform::Utf8ToWide(text));
            *wire = body.isArray() && body.size() > 1 ? body[1u] : Json::Value();
        }
        return came;
    }

    frametest::StagedInstallation m_installation { "order_road_bench", { "ZRAccount", "ZRData" } };
    std::shared_ptr<sim::RequestLog> m_requests { std::make_shared<sim::RequestLog>(256) };
    std::shared_ptr<sim::trade::Broker> m_broker;
    std::unique_ptr<sim::trade::StepServer> m_wire;
    Handle<Interface::EntityAccountMgrI> m_entities;
    Handle<Interface::VirtualAccountMgrI> m_virtuals;
    Handle<Stand::TradeEngine> m_engine { new Stand::TradeEngine() };
    Handle<Stand::TradeContracts> m_contracts { new Stand::TradeContracts() };
    Handle<Stand::TradeConfig> m_config;
    std::unique_ptr<Stand::TradeSession> m_session;
    std::unique_ptr<RoadControl> m_control;
    Handle<Interface::LogServiceI> m_log;
    Json::Value m_account;
    std::wstring m_price;
    std::size_t m_arrived { 0 };
    std::string m_error;
};

// The order trace's steps of kinds 10 and 11 as saved: a legend ending in a blank line, then a
// row per round, "(node)clock" first and ", (node)microseconds since the node before" after it.
void AddTraceSteps(const fs::path& folder, std::map<std::string, std::vector<double>>& steps)
{
    for (const int kind : { 10, 11 }) {
        std::ifstream file(folder / ("Data_" + std::to_string(kind) + ".csv"), std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        const std::string all = text.str();
        const std::size_t legendEnd = all.find("\r\n\r\n");
        std::size_t row = legendEnd == std::string::npos ? 0 : legendEnd + 4;
        while (row < all.size()) {
            std::size_t rowEnd = all.find("\r\n", row);
            if (rowEnd == std::string::npos) rowEnd = all.size();
            bool first = true;
            for (std::size_t at = all.find('(', row); at != std::string::npos && at < rowEnd; at = all.find('(', at + 1)) {
                const std::size_t close = all.find(')', at);
                if (close == std::string::npos || close > rowEnd) break;
                if (!first)
                    steps["n" + std::to_string(kind) + "_" + all.substr(at + 1, close - at - 1)].push_back(
                        std::atof(all.c_str() + close + 1));
                first = false;
            }
            row = rowEnd + 2;
        }
    }
}

void BM_OrderRoadPanelAgainstEntityAccount(benchmark::State& state)
{
    static Road* road = new Road();  // kept for the process: the repetitions share one login
    if (!road->Error().empty()) {
        state.SkipWithError(road->Error().c_str());
        return;
    }
    Json::Value record;
    if (!road->PanelOrder(&record) || !record.isObject() || !road->Settle()) {
        state.SkipWithError("the panel's first order never reached the simulator");
        return;
    }
    // The trace is saved after every order: in memory where the system has such a folder, so that
    // the disk's writeback and discards of its files do not run on the cores the next order needs.
    std::error_code noShm;
    const fs::path traceRoot = fs::is_directory("/dev/shm", noShm) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const fs::path traceFolder = traceRoot / ("order_road_trace_" + std::to_string(::getpid()));
    std::map<std::string, std::vector<double>> steps;
    std::vector<double> panel, entity, panelWire, entityWire;
    const auto micro = [](Clock::time_point from, Clock::time_point to) {
        return std::chrono::duration<double, std::micro>(to - from).count();
    };
    int resting = 1;
    for (auto _ : state) {
        if (resting >= CleanEvery) {
            if (!road->CancelAll()) {
                state.SkipWithError("the resting orders were not all cancelled");
                break;
            }
            resting = 0;
        }
        // One panel order a trace: the entity account's own insertion reports nodes of its own.
        if (road->Log()) road->Log()->StartOrderTrace();
        Road::Times panelTimes, entityTimes;
        const auto start = Clock::now();
        const bool panelCame = road->PanelOrder(nullptr, &panelTimes);
        const auto middle = Clock::now();
        const bool panelSettled = panelCame && road->Settle();
        if (road->Log()) {
            road->Log()->StopOrderTrace();
            road->Log()->SaveOrderTrace(traceFolder.wstring().c_str());
            AddTraceSteps(traceFolder, steps);
        }
        const auto entityStart = Clock::now();
        const bool entityCame = panelSettled && road->EntityOrder(record, &entityTimes);
        const auto end = Clock::now();
        resting += 2;
        if (!entityCame || !road->Settle()) {
            state.SkipWithError("an order never reached the simulator");
            break;
        }
        const double panelUs = micro(start, middle);
        panel.push_back(panelUs);
        entity.push_back(micro(entityStart, end));
        panelWire.push_back(micro(panelTimes.start, panelTimes.arrived));
        entityWire.push_back(micro(entityTimes.start, entityTimes.arrived));
        state.SetIterationTime(panelUs / 1e6);
    }
    for (const auto& [name, values] : steps) state.counters[name] = Median(values);
    std::error_code ignored;
    fs::remove_all(traceFolder, ignored);
    road->CancelAll();
    const double panelMedian = Median(panel), entityMedian = Median(entity);
    state.counters["panel_us"] = panelMedian;
    state.counters["entity_us"] = entityMedian;
    state.counters["ratio"] = entityMedian > 0 ? panelMedian / entityMedian : 0;
    const double panelWireMedian = Median(panelWire), entityWireMedian = Median(entityWire);
    state.counters["panel_wire_us"] = panelWireMedian;
    state.counters["entity_wire_us"] = entityWireMedian;
    state.counters["ratio_wire"] = entityWireMedian > 0 ? panelWireMedian / entityWireMedian : 0;
    state.SetLabel("median panel road / entity account to the request log; target <= 3x, n11_20 <= 100 us, <= 2000 us");
}
BENCHMARK(BM_OrderRoadPanelAgainstEntityAccount)->UseManualTime()->Iterations(200)->Unit(benchmark::kMicrosecond);

}  // namespace
