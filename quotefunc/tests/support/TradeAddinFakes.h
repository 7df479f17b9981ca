// Trade services for the quote windows' point orders: an add-in that records its requests and
// answers a new window number to each open, a login tool that records its checks and prompts,
// and a virtual-contract service that knows one spread of two legs.
#pragma once

#include <string>
#include <vector>

#include "sdk/component/VKTI.h"
#include "sdk/component/VKTLoginToolI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/quote/STKPTR.h"
#include "component/NullVStockMgr.h"

namespace zrfunctest {

using Veko::STKPTR;
using Veko::Interface::VKTFunctionRecord;

class TradingAddin : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTI {
public:
    explicit TradingAddin(const std::wstring& name) : ServiceInterface(L"Veko.Platform.Service." + name, 1) {}
    struct Call {
        std::int32_t window;
        std::int32_t command;
        Json::Value parameters;
    };
    int InvokeFunction(VKTFunctionRecord* record, const Json::Value& parameters, Json::Value&, Json::Value&) override
    {
        calls.push_back({ static_cast<std::int32_t>(record->window), record->command, parameters });
        records.push_back(*record);
        return record->command == 1001 ? answer++ : 1;
    }
    std::vector<Call> calls;
    std::vector<VKTFunctionRecord> records;  // each request's record as it came
    int answer { 77 };
};

class TradingLoginTool : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTLoginToolI {
public:
    TradingLoginTool() : ServiceInterface(Veko::Interface::VKTLoginToolName, 1) {}
    void Reserved0() override {}
    bool CheckLogin(const std::vector<STKPTR>& instruments, int, int) override
    {
        checks.push_back(instruments);
        return loggedIn;
    }
    void Reserved2() override {}
    void Reserved3() override {}
    void RequestLogin(const std::vector<STKPTR>& instruments, int flags) override
    {
        prompts.push_back(instruments);
        promptFlags.push_back(flags);
    }
    std::vector<std::vector<STKPTR>> checks;
    std::vector<std::vector<STKPTR>> prompts;
    std::vector<int> promptFlags;
    bool loggedIn { true };
};

class TradingSpreads : public sdktest::NullVStockMgr {
public:
    STKPTR spread { 2, L"SP1" };
    bool IsVirtualContract(const STKPTR& key) override { return key == spread; }
    std::vector<Veko::Interface::VStockLeg> GetLegs(const STKPTR& key) override
    {
        if (!(key == spread)) return {};
        return { { STKPTR(2, L"F1"), 1, 1.0 }, { STKPTR(2, L"F2"), -1, 1.0 } };
    }
};

}  // namespace zrfunctest
