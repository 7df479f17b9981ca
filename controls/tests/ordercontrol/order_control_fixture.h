// The stage of the controller tests: a headless screen, a container with the stand-in's trade
// configuration, a recording engine, contracts and quotes the test fills, a recording log
// service, and a probe that opens the controller's protected operations and records the calls
// of its two registry operations.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../account_fakes.h"
#include "../log_fakes.h"
#include "FakeTheme.h"
#include "TradeStandIn.h"
#include "base_data_service.h"
#include "controls/OrderUniformControl.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/component/LogServiceI.h"
#include "sdk/json/reader.h"

// Builds the surroundings in which the controller is tested and lets a test see inside it. The
// probe derives from the controller, opens its protected members with using-declarations, and
// notes calls of two registry operations before the controller's own code runs. The fixture
// creates an engine, contracts, quotes and a log but registers none of them, so a test adds just
// the services it wants the controller to find. The fakes answer from public members that a test
// fills in, and some count or keep what they were asked for later comparison.
class COrderUniformControlProbe : public COrderUniformControl {
public:
    struct Call {
        std::wstring what;  // "trade" or "cancel"
        bool flag;
    };

    using COrderUniformControl::COrderUniformControl;
    using COrderUniformControl::AskOrderQuestion;
    using COrderUniformControl::ConfiguredOffset;
    using COrderUniformControl::GetPrice;
    using COrderUniformControl::IsTradeConnected;
    using COrderUniformControl::OnStepDataReturn;
    using COrderUniformControl::OnStgyReorderNotify;
    using COrderUniformControl::OnUserCfgChanged;
    using COrderUniformControl::RunTimeClassName;
    using COrderUniformControl::StepFuncIdFilter;
    using COrderUniformControl::UpdateTradeAccount;
    using COrderUniformControl::UpdateTradeItems;
    using COrderUniformControl::WriteOrderLog;
    using COrderUniformControl::m_bNoInsertConfirm;
    using COrderUniformControl::m_chHedgeFlag;
    using COrderUniformControl::m_chHedgeFlagTwin;
    using COrderUniformControl::m_jsonContract;
    using COrderUniformControl::m_mapCancelItems;
    using COrderUniformControl::m_mapCancelOrderKind;
    using COrderUniformControl::m_mapSmartOrders;
    using COrderUniformControl::m_nClosePriceOffset;
    using COrderUniformControl::m_nLogId;
    using COrderUniformControl::m_nOpenPriceOffset;
    using COrderUniformControl::m_strClosePriceType;
    using COrderUniformControl::m_strOpenPriceType;

    // The qualified name matters: an unqualified call with one JSON argument would pick this
    // wrapper again and recurse without end.
    void AddSmartOrderToMonitor(const Json::Value& answer) { COrderUniformControl::AddSmartOrderToMonitor(answer); }
    // Insertion, modification and the pending-cancel registry.
    using COrderUniformControl::AddCancelItems;
    using COrderUniformControl::InsertOrderWithConformProcess;
    using COrderUniformControl::ModifyOrderWithConformProcess;
    using COrderUniformControl::NoteTradeLeft;
    using COrderUniformControl::m_jsonAccount;

    // This declaration hides the controller's version brought in by the using-declaration above,
    // so a test's direct call and the controller's own virtual call both arrive here and are
    // recorded.
    bool UpdateTradeItems(HWND window, const Json::Value& account, const Json::Value& header, const Json::Value& body,
                          bool flag) override
    {
        // Noted before the forward, so the list holds the order in which the operations were
        // entered, even if the controller's code were to throw.
        calls.push_back({ L"trade", flag });
        return COrderUniformControl::UpdateTradeItems(window, account, header, body, flag);
    }
    bool UpdateCancelItems(HWND window, const Json::Value& account, const Json::Value& header, const Json::Value& body,
                           bool flag) override
    {
        calls.push_back({ L"cancel", flag });
        return COrderUniformControl::UpdateCancelItems(window, account, header, body, flag);
    }

    // Calls in order of entry. Nothing here empties the list, so a test that compares it whole
    // starts with a new probe.
    std::vector<Call> calls;
};

namespace ordercontroltest {

namespace hl = platform::headless;
using Veko::Utility::Handle;

// The reader's success result is dropped. A malformed literal therefore shows up later, as a value
// that compares unequal, and not as an error at this point.
inline Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

class HeadlessScreen : public testing::Environment {
public:
    // As part of a global test environment this runs once, before the first test of the program,
    // and not once per test. The last argument of setenv replaces a value already set outside.
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetScreenDpi(96);
    }
};

// Records what the controller asks of the engine; a re-order failure is declined.
class RecordingEngine : public Veko::TradeStandIn::TradeEngine {
public:
    struct Report {
        Json::Value account;
        Json::Value order;
        Json::Value notice;
    };
    // The account is kept before the answer is given, so a refused connection is recorded too. The
    // answer is read at call time, which lets a test flip it between two calls.
    bool IsTradeConnected(const Json::Value& account, std::uint32_t) override
    {
        connectedAsked.push_back(account);
        return connected;
    }
    bool ReportReorderFailure(const Json::Value& account, const Json::Value& order, const Json::Value& notice,
                              std::uint32_t) override
    {
        reports.push_back({ account, order, notice });
        return takesReports;
    }
    bool connected { true };
    bool takesReports { false };
    std::vector<Json::Value> connectedAsked;
    std::vector<Report> reports;
};

// Contracts by code with their ticks; every contract stands for market 1 with its code.
class TickContracts : public Veko::TradeStandIn::TradeContracts {
public:
    // Succeeds for a code without a tick as well, so an unknown contract fails later, when its
    // quote is looked up. "none" becomes the key (1, "none").
    bool GetQuoteKey(Veko::STKPTR& out, const Json::Value& contract) override
    {
        out = Veko::STKPTR(1, contract[L"ContractCode"].asString());
        return true;
    }
    // Its records stand in for the account's: the tick is read from them too.
    bool FindContractMemberOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code,
                                  const wchar_t* name) override
    {
        // The qualified call bypasses the version of the direct base class and runs the
        // interface's own code.
        return Veko::Interface::VKTContractI::FindContractMemberOfCode(out, account, code, name);
    }
    bool FindContractOfCode(Json::Value& out, const Json::Value&, const std::wstring& code) override
    {
        const auto found = ticks.find(code);
        // Cleared before the miss is reported, so a caller that reuses its variable is not left
        // with the record of an earlier contract.
        out = Json::Value();
        if (found == ticks.end()) return false;
        out = Json::Value(Json::objectValue);
        // The record has this one member, the tick as text: a tick of "1" for "rb2705" gives
        // {"245": "1"}.
        out[L"245"] = found->second;
        return true;
    }
    std::map<std::wstring, std::wstring> ticks;
};

// One quote per code of market 1, with a price divisor of 1; counts the look-ups.
class CountingQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    std::shared_ptr<Veko::BaseItemData> GetItemData(const Veko::STKPTR& key) override
    {
        // Counted before the search, so a look-up that finds nothing still counts as a read of the
        // quote.
        ++lookups;
        if (!quotes.count(key.VKCode)) return nullptr;
        auto item = std::make_shared<Veko::BaseItemData>();
        item->MarketID = key.MarketID;
        item->VKCode = key.VKCode;
        item->PriceRate = 1;
        return item;
    }
    // Returns the number of bytes copied, or 0 when the code is unknown or the buffer is too small
    // for a whole quote. The market in the key is not compared.
    std::int32_t CopyQuote(const Veko::STKPTR& key, void* dst, std::uint32_t len) override
    {
        ++lookups;
        const auto found = quotes.find(key.VKCode);
        if (found == quotes.end() || len < sizeof(Veko::DynItemData)) return 0;
        std::memcpy(dst, &found->second, sizeof(Veko::DynItemData));
        return static_cast<std::int32_t>(sizeof(Veko::DynItemData));
    }
    std::map<std::wstring, Veko::DynItemData> quotes;
    int lookups { 0 };
};

using logtest::RecordingLog;

// Builds a new value at every call, so a test may change its copy without touching another's. The
// entity id is an object here, the virtual account id a plain text.
inline Json::Value Account() { return Parse(LR"({"EAccountID": {"Type": "EAccountID", "Identity": "E1"}, "VAccountID": "V1"})"); }

class OrderControlTest : public testing::Test {
protected:
    OrderControlTest()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        hl::SetUnattended(true);
        // Scripted answers are kept outside the fixture. They are cleared at both ends of a test
        // so that one left unused cannot answer a question in the next.
        platform::ClearDialogAnswers();
    }
    ~OrderControlTest() override { platform::ClearDialogAnswers(); }

    // The stand-in's configuration over the given order defaults and account options.
    void Configure(const wchar_t* defaults, const wchar_t* options = L"{}")
    {
        Json::Value document(Json::objectValue);
        document[L"OrderDefaults"] = Parse(defaults);
        document[L"AccountOptions"] = Parse(options);
        config = Handle<Veko::TradeStandIn::TradeConfig>(new Veko::TradeStandIn::TradeConfig(document));
        // Registers a new object without removing an earlier one, so a test that configures
        // repeatedly takes the old one out first.
        stage.registry->RegisterAPI(config);
    }

    // Declared first and so destroyed last, after the handles below have let go of their services.
    uitest::ContainerStage stage;
    Handle<Veko::TradeStandIn::TradeConfig> config;
    Handle<RecordingEngine> engine { new RecordingEngine };
    Handle<TickContracts> contracts { new TickContracts };
    Handle<CountingQuotes> quotes { new CountingQuotes };
    Handle<RecordingLog> log { new RecordingLog };
};

}  // namespace ordercontroltest
