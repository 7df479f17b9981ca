// The services the alarm and condition lines call, as recording doubles registered once for
// the program in the folder's own world (the library keeps the cloud service once found): a
// cloud that keeps its queued requests, an instruction service that keeps both kinds of call, a
// log that keeps its 2501 lines, a virtual-account manager knowing "V1", a broker account "8001" with settable
// condition orders, quotes of rb2705 and the trade engine. Test thread only.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "../../../controls/tests/log_fakes.h"
#include "../../../sdk/tests/component/VirtualAccountStubs.h"
#include "../../../frame/tests/support/RecordingServices.h"
#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "../kline/kline_world.h"
#include "../tradelines/trade_line_doubles.h"
#include "charts/component/UIPropertyMgr.h"
#include "sdk/component/AlarmSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/EntityAccountI.h"
#include "sdk/component/EntityAccountMgrI.h"
#include "sdk/component/VirtualAccountI.h"
#include "sdk/component/VirtualAccountMgrI.h"
#include "testing/TrendServiceFakes.h"

namespace alarmlinestest {

using Veko::Utility::Handle;
namespace If = Veko::Interface;

// Requests are only kept here, not answered. Each caller gets the same id "u1", so a test tells
// requests apart by their place in the vector.
class RequestCloud : public cloudtest::CloudServiceDouble {
public:
    // The double lives as long as the program, so requests queued by earlier tests stay in here
    // until a test clears them.
    std::vector<If::CloudRequest> requests;
    Json::Value GetCloudConfig() override { return tradelinetest::ParseRecord(LR"({"ConditionOrderURL": "https://cloud.test/co"})"); }
    std::wstring AddRequest(const If::CloudRequest& request) override
    {
        requests.push_back(request);
        return L"u1";
    }
    Json::Value AddJsonHeaders(const std::wstring&) override { return tradelinetest::ParseRecord(LR"({"Content-Type": "application/json"})"); }
    std::wstring MakeRequestURL(const std::wstring& base, const std::wstring& kind, const Json::Value&) override
    {
        return base + L"/" + kind;
    }
    // Stands for the link between a broker account and the cloud: the binding comes back only for
    // an account object whose "249" is "8001", and an empty text for anything else.
    std::wstring GetBindingIDOfAccount(const Json::Value& account) override
    {
        // The object check comes first because JsonCpp treats indexing a string or a number by
        // name as an error.
        return account.isObject() && account[L"249"].asString() == L"8001" ? binding : L"";
    }
    // Settable, so that a test can try an odd binding such as a very long one. A test that changes
    // it relies on the next SetUp to put "B1" back.
    std::wstring binding { L"B1" };
};

// Calls with JSON parameters land in `json`. Calls with text parameters are kept by the base
// class, where tests read them through `executed` and `Named`, so a test that counts both kinds
// has to clear both.
class InstructRecorder : public frametest::RecordingInstructSvc {
public:
    // The result argument is left untouched, so the caller goes on with whatever it passed in.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override { json.push_back({ name, params }); }
    std::vector<std::pair<std::wstring, Json::Value>> json;
};

class DetailLog : public logtest::RecordingLog {
public:
    struct Line {
        std::int32_t code;
        Json::Value record;
        std::wstring text, detail, tag;
    };
    // Each call is kept whatever its code, so a test checks for 2501 itself.
    void Reserved9(std::int32_t code, const Json::Value& record, const std::wstring& text, const std::wstring& detail,
                   const std::wstring& tag) override
    {
        lines.push_back({ code, record, text, detail, tag });
    }
    std::vector<Line> lines;
};

// A virtual account that answers nothing: the line only asks whether it exists.
using NullVirtualAccount = virtualtest::NullVirtualAccount;

// Registered under the manager's service name. Only the lookup by id does anything; the list of
// ids stays empty and creation answers an empty handle.
class VirtualAccounts : public Veko::Kernel::ServiceInterface, public If::VirtualAccountMgrI {
public:
    VirtualAccounts() : ServiceInterface(L"Veko.Platform.Service.VirtualAccountMgr", 1) {}
    void DeleteVirtualAccount(const Json::Value&) override {}
    Handle<If::VirtualAccountI> GetVirtualAccount(const Json::Value& id) override
    {
        // A JSON string "V1" finds the account. "V2", a number or null gives an empty handle,
        // which is how a test plays an account that has no virtual account.
        return id.isString() && id.asString() == L"V1" ? Handle<If::VirtualAccountI>(account) : Handle<If::VirtualAccountI>();
    }
    std::set<Json::Value> GetVirtualAccountIDs() override { return {}; }
    Handle<If::VirtualAccountI> CreateVirtualAccount(const Json::Value&) override { return {}; }
    Handle<NullVirtualAccount> account { new NullVirtualAccount };
};

// Answers the orders whose "ConditionID" the filter names (all without one).
class OrdersAccount : public Veko::Kernel::ServiceInterface, public If::EntityAccountI {
public:
    // This one is not put in the registry; code under test reaches it through OrderBrokers, which
    // hands out its `broker`.
    OrdersAccount() : ServiceInterface(L"OrdersAccount", 1) {}
    Json::Value GetAccountID() override { return tradelinetest::ParseRecord(LR"({"249": "8001"})"); }
    Json::Value GetLoginInfo() override { return {}; }
    Json::Value GetStatus() override { return {}; }
    Json::Value GetOption(const std::wstring&) override { return {}; }
    // The comparison is between JSON values, so the type counts: with orders 11 and 12, a filter
    // of the number 11 finds one order, while the text "11" finds none. The two flags are ignored.
    Json::Value GetConditionOrders(const Json::Value& filter, bool, bool) override
    {
        Json::Value found(Json::arrayValue);
        // The array check sits in the loop condition, so `orders` set to null or to an object
        // gives an empty array instead of a bad index.
        for (Json::ArrayIndex i = 0; orders.isArray() && i < orders.size(); ++i)
            if (!filter.isMember(L"ConditionID") || orders[i][L"ConditionID"] == filter[L"ConditionID"]) found.append(orders[i]);
        return found;
    }
    Json::Value orders { Json::arrayValue };
};

class OrderBrokers : public Veko::Kernel::ServiceInterface, public If::EntityAccountMgrI {
public:
    OrderBrokers() : ServiceInterface(L"Veko.Platform.Service.EntityAccountMgr", 1) {}
    bool RebindEntityAccount(Handle<If::EntityAccountI>) override { return false; }
    void DestroyEntityAccount(const Json::Value&) override {}
    Handle<If::EntityAccountI> FindEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return {}; }
    Handle<If::EntityAccountI> GetEntityAccount(const Json::Value& id) override
    {
        // Account ids are objects here, unlike the virtual account ids, which are plain strings.
        // Any "249" other than "8001" gives an empty handle.
        return id.isObject() && id[L"249"].asString() == L"8001" ? Handle<If::EntityAccountI>(broker) : Handle<If::EntityAccountI>();
    }
    std::set<Json::Value> GetEntityAccountIDs() override { return {}; }
    std::set<std::wstring> GetExchangeList(std::int32_t) override { return {}; }
    Handle<If::EntityAccountI> CreateEntityAccount(const Json::Value&, const Json::Value&) override { return {}; }
    bool HasEntityAccount(const std::wstring&, const std::wstring&, const std::wstring&) override { return false; }
    // The same object is handed out on each lookup, so orders a test sets on it are what the line
    // finds later.
    Handle<OrdersAccount> broker { new OrdersAccount };
};

class AlarmList : public Veko::Kernel::ServiceInterface, public If::AlarmSvcI {
public:
    AlarmList() : ServiceInterface(L"Veko.Platform.Service.AlarmSvc", 1) {}
    void DeleteConditionOrdersOfStock(const Json::Value&) override {}
    void DeleteConditionOrder(const std::wstring&, int) override {}
    // Answers the whole list whatever the filter says; until a test sets `list`, the answer is
    // JSON null.
    Json::Value GetConditionOrders(const Json::Value&, bool) override { return list; }
    Json::Value list;
};

// The folder's own world, with the K-line window's theme: the services below stay in it.
inline kline_world::WorldSlot& AlarmWorld()
{
    // A static inside an inline function is one object for the whole program, so all test files
    // that include this header share the same world.
    static kline_world::WorldSlot slot;
    return slot;
}

// Holds one handle to each double, so tests can set them up and read them back directly while the
// registry serves the same objects to the code under test.
struct AlarmServices {
    AlarmServices()
    {
        // The world is entered before the registry is read from its stage. The members below
        // already have their values at this point, because default initializers run before the
        // constructor body.
        kline_world::Enter(AlarmWorld());
        auto& registry = AlarmWorld().stage->stage.registry;
        registry->RegisterAPI(cloud);
        registry->RegisterAPI(instructions);
        registry->RegisterAPI(log);
        registry->RegisterAPI(virtuals);
        registry->RegisterAPI(brokers);
        registry->RegisterAPI(quotes);
        registry->RegisterAPI(advance);
        registry->RegisterAPI(engine);
        registry->RegisterAPI(alarms);
        cloud->loggedIn = true;
        const Veko::STKPTR rb(1, L"rb2705");
        quotes->Item(rb, 0, {}, {}, 1, 0, 1);
    }
    Handle<RequestCloud> cloud { new RequestCloud };
    Handle<InstructRecorder> instructions { new InstructRecorder };
    Handle<DetailLog> log { new DetailLog };
    Handle<VirtualAccounts> virtuals { new VirtualAccounts };
    Handle<OrderBrokers> brokers { new OrderBrokers };
    Handle<chartstest::TrendQuotes> quotes { new chartstest::TrendQuotes };
    Handle<chartstest::TrendAdvance> advance { new chartstest::TrendAdvance };
    Handle<tradelinetest::EngineDouble> engine { new tradelinetest::EngineDouble };
    Handle<AlarmList> alarms { new AlarmList };
};

// The services are made on the first call and never deleted, so no destructor runs on them at
// program exit.
inline AlarmServices& Services()
{
    static AlarmServices* services = new AlarmServices;
    // Entered on each call and not just the first, so a SetUp that calls this gets the alarm world
    // back even if another world was entered in between.
    kline_world::Enter(AlarmWorld());
    return *services;
}

}  // namespace alarmlinestest
