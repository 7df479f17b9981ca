// The stage of the order-panel tests: a headless screen on the virtual clock, a container with
// the stand-in's trade configuration, an engine that records its requests and answers rates from
// a cache the test fills, contracts by code, quotes that count what they served, recording
// activity and content-window services, and TestOrderPanel, whose hook records each call.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FakeTheme.h"
#include "NullOptionsData.h"
#include "RecordingServices.h"
#include "TradeStandIn.h"
#include "base_data_service.h"
#include "controls/VkDlgOrderPanelBase.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "platform/windlg.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/window/ContentWindow.h"

namespace orderpaneltest {

namespace hl = platform::headless;
using Veko::Utility::Handle;

// The reader's result is not looked at, so a literal with a typing error shows up later, as an
// expectation that fails on a missing field.
inline Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    Json::Reader().parse(text, value, false);
    return value;
}

// Each call builds a fresh value, so a test can alter its copy, as the account-change test does
// with the identity, without touching the engine's active account.
inline Json::Value Account() { return Parse(LR"({"EAccountID": {"Type": "EAccountID", "Identity": "E1"}, "VAccountID": "V1"})"); }

// GoogleTest runs this once before the first test, so the scale and the clock are set before a
// fixture creates a window.
class HeadlessScreen : public testing::Environment {
public:
    void SetUp() override
    {
        setenv("VEKO_HEADLESS", "1", 1);
        hl::SetScreenDpi(96);
        // The check leaves a virtual clock that is already running as it is, so time does not
        // start over under another environment of the same binary.
        if (!platform::IsVirtualClock()) platform::UseVirtualClock(true, 1'000'000);
    }
};

// GoogleTest takes ownership of the environment, so nothing here deletes it. As an inline variable
// it registers one environment however many sources include the header.
inline const auto* const g_orderPanelScreen = testing::AddGlobalTestEnvironment(new HeadlessScreen);

// Request numbers from 1; rates from the cache the test fills by kind.
class PanelEngine : public Veko::TradeStandIn::TradeEngine {
public:
    // Holds copies, so the record stays as it was sent even if the panel reuses or changes its
    // parameters afterwards.
    struct Sent {
        int function;
        Json::Value parameters;
        Json::Value account;
    };
    Json::Value GetActiveAccount(Json::Value*) override { return active; }
    void NotifyExitTrade(const Json::Value&) override { ++exits; }
    // Every request succeeds and is answered at once with its number alone, as text under "5". The
    // real answer comes later, when a test builds it and names that number.
    bool Request(Json::Value& out, const Json::Value& account, int function, const Json::Value& parameters,
                 const Json::Value&) override
    {
        sent.push_back({ function, parameters, account });
        out = Json::Value(Json::objectValue);
        // The increment comes first, so the first request gets "1". The first pair of volume
        // queries thus holds "1" and "2", and the next pair "3" and "4".
        out[L"5"] = std::to_wstring(++lastNumber);
        return true;
    }
    // The lookup ignores the account and the parameters: one entry per kind serves every contract.
    // A missing or null entry gives false, which makes the panel send a request instead.
    bool QueryRate(Json::Value& out, const Json::Value&, const std::wstring& kind, const Json::Value&) override
    {
        const auto found = cache.find(kind);
        out = found == cache.end() ? Json::Value() : found->second;
        return !out.isNull();
    }
    // Leaves out the rate requests, so the volume tests can count pairs by size: two entries for
    // each pair sent.
    std::vector<Sent> Sent6044() const
    {
        std::vector<Sent> found;
        for (const Sent& request : sent)
            if (request.function == 6044) found.push_back(request);
        return found;
    }
    // Returned by value from GetActiveAccount; a panel takes it as its operating account when it
    // opens.
    Json::Value active { Account() };
    std::vector<Sent> sent;
    std::map<std::wstring, Json::Value> cache;
    int lastNumber { 0 };
    int exits { 0 };
};

// Contract records by code (the stock's "VKCode"), each with exchange "SHFE" and a tick.
class PanelContracts : public Veko::TradeStandIn::TradeContracts {
public:
    // Adding a code again replaces its record. The tick is text, as in the record itself, and the
    // panel turns it into a number.
    void Add(const std::wstring& code, const wchar_t* tick = L"1")
    {
        Json::Value record(Json::objectValue);
        record[L"54"] = L"SHFE";
        record[L"63"] = code;
        record[L"245"] = tick;
        records[code] = record;
    }
    // The match is on the exact code, upper and lower case apart, and a miss leaves a null value
    // and returns false. Misses are counted too.
    bool GetContractInfo(Json::Value& out, const Json::Value&, const Json::Value& stock) override
    {
        ++infoAsked;
        const auto found = records.find(stock[L"VKCode"].asString());
        out = found == records.end() ? Json::Value() : found->second;
        return !out.isNull();
    }
    // Its records stand in for the account's: the tick is read from them too.
    bool FindContractMemberOfCode(Json::Value& out, const Json::Value& account, const std::wstring& code,
                                  const wchar_t* name) override
    {
        // The qualified name runs the interface's own body, whatever the class in between
        // overrides.
        return Veko::Interface::VKTContractI::FindContractMemberOfCode(out, account, code, name);
    }
    // Looks in a separate map, so a test can set up a contract that GetContractInfo misses and
    // this call finds. Each code asked for is noted, found or not.
    bool FindContractOfCode(Json::Value& out, const Json::Value&, const std::wstring& code) override
    {
        codesAsked.push_back(code);
        const auto found = byCodeOnly.find(code);
        out = found == byCodeOnly.end() ? Json::Value() : found->second;
        return !out.isNull();
    }
    // Every contract gets the same detail, whichever one is asked about.
    bool GetContractDetail(std::shared_ptr<const Json::Value>& out, const Json::Value&) override
    {
        out = std::make_shared<const Json::Value>(Parse(LR"({"PriceRate": 1, "Deci": 0})"));
        return true;
    }
    bool IsFOKFAKUnsupported(const Json::Value&) override { return noFOKFAK; }
    std::map<std::wstring, Json::Value> records;
    std::map<std::wstring, Json::Value> byCodeOnly;
    std::vector<std::wstring> codesAsked;
    int infoAsked { 0 };
    bool noFOKFAK { false };
};

// Each quote served carries its own number as the last close, so a reader tells the newest.
class ServingQuotes : public quotetest::NullBaseQuoteDataSvc {
public:
    // A buffer too small for the whole item gets nothing and does not use up a number, so the
    // count stays equal to the quotes handed out.
    std::int32_t CopyQuote(const Veko::STKPTR&, void* dst, std::uint32_t len) override
    {
        if (len < sizeof(Veko::DynItemData)) return 0;
        Veko::DynItemData quote;
        // Counting before the copy gives the first quote a last close of 1, and the latest quote's
        // last close equals the counter.
        quote.LastClose = ++served;
        quote.RiseLimit = 4000;
        std::memcpy(dst, &quote, sizeof quote);
        return static_cast<std::int32_t>(sizeof quote);
    }
    // Atomic because quotes are also pushed from a worker thread while the test reads the count
    // from its own.
    std::atomic<int> served { 0 };
};

class OptionsOf : public logintest::NullOptionsDataSvc {
public:
    // Goes by the code's text: "m2705-C-3000" is an option, "rb2705" is not, and neither is a code
    // with any other letter between the dashes.
    bool IsOption(const Veko::STKPTR& stock) override { return stock.VKCode.find(L"-C-") != std::wstring::npos; }
};

// Adds nothing of its own: the fixture needs a window just to carry the id of a saved data unit.
class ActiveChart : public Veko::Kernel::ContentWindow {};

// The using lines make inherited members public here, so tests can read the panel's state and call
// its handlers directly.
class TestOrderPanel : public CVkDlgOrderPanelBase {
public:
    explicit TestOrderPanel(const Json::Value& config = Account()) : CVkDlgOrderPanelBase(0, nullptr, config) {}

    // This override without arguments would hide the base's overload that takes a stock, through
    // which quotes are pushed. The using line below brings that one back.
    void OnDynData() override
    {
        ++hookCalls;
        hookStocks.push_back(m_stkCurrent.VKCode);
        // Copied while the hook runs, so a test can tell later which quote the hook saw.
        lastClose = m_dynData.LastClose;
    }
    using CVkDlgOrderPanelBase::OnDynData;
    using CVkDlgOrderPanelBase::OnStepDataReturn;
    using CVkDlgOrderPanelBase::m_bStockLock;
    using CVkDlgOrderPanelBase::m_dCommission;
    using CVkDlgOrderPanelBase::m_dMarginRate;
    using CVkDlgOrderPanelBase::m_dPriceTick;
    using CVkDlgOrderPanelBase::m_jsonContract;
    using CVkDlgOrderPanelBase::m_jsonOperAccount;
    using CVkDlgOrderPanelBase::m_mapPendingQueries;
    using CVkDlgOrderPanelBase::m_nMaxBuy;
    using CVkDlgOrderPanelBase::m_nMaxSell;
    using CVkDlgOrderPanelBase::m_nTradeExits;
    using CVkDlgOrderPanelBase::m_stkCurrent;

    int hookCalls { 0 };
    std::vector<std::wstring> hookStocks;
    std::int32_t lastClose { 0 };
};

// Built once and kept for the life of the process, so the address passed to CreateIndirect stays
// valid for every panel.
inline const platform::DialogTemplate& PanelTemplate()
{
    static const platform::DialogTemplate made = [] {
        platform::DialogTemplate t(0, 120, 60, WS_POPUP);
        t.Font(L"宋体", 9).Control(100, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 5, 5, 40, 12);
        return t;
    }();
    return made;
}

// A 58007020 of the account answering a request.
inline Json::Value StepAnswer(const Json::Value& request, const Json::Value& answer, const Json::Value& account = Account())
{
    // The content is a pair in fixed order, the request first and its answer second. The request
    // carries the number under "5" by which the panel finds its pending query.
    Json::Value payload(Json::objectValue);
    payload[L"AccountID"] = account[L"EAccountID"];
    payload[L"RawContent"] = Json::Value(Json::arrayValue);
    payload[L"RawContent"].append(request);
    payload[L"RawContent"].append(answer);
    return payload;
}

class OrderPanelTest : public testing::Test {
protected:
    // The registry and the theme come first because the lines below use them, and the services
    // must be registered before a panel opens and looks them up.
    OrderPanelTest()
    {
        stage.AddRegistry();
        stage.AddTheme();
        stage.theme->items[L"Font"][L"通用文字字体"] = { { L"字体", L"宋体" }, { L"大小", L"-12" } };
        hl::SetUnattended(true);
        // Cleared here and again in the destructor, so an answer queued for a message box cannot
        // leak into the next test.
        platform::ClearDialogAnswers();
        config = Handle<Veko::TradeStandIn::TradeConfig>(new Veko::TradeStandIn::TradeConfig(Json::Value(Json::objectValue)));
        stage.registry->RegisterAPI(config);
        stage.registry->RegisterAPI(engine);
        stage.registry->RegisterAPI(contracts);
        stage.registry->RegisterAPI(quotes);
        stage.registry->RegisterAPI(activities);
        stage.registry->RegisterAPI(windows);
        stage.registry->RegisterAPI(options);
        // These two codes are known in every test. Any other code, such as "zz9999", has no record
        // until a test adds it.
        contracts->Add(L"rb2705");
        contracts->Add(L"ag2706");
    }
    ~OrderPanelTest() override { platform::ClearDialogAnswers(); }

    // The active window shows the stock text.
    void ShowInActiveWindow(const std::wstring& stockText)
    {
        Json::Value data(Json::objectValue);
        data[L"ActiveStock"] = stockText;
        Handle<ActiveChart> chart(new ActiveChart);
        // The window holds just the id of the saved unit, so the stock text reaches the panel by
        // way of the data store.
        chart->SetPersistentDataID(SaveJsonDataUnit(data));
        // Replaces the active window without telling a panel that is already open. Such a panel
        // follows it on the next account message.
        windows->active = chart;
    }

    // A panel opened on the active window's stock.
    std::unique_ptr<TestOrderPanel> Open()
    {
        auto panel = std::make_unique<TestOrderPanel>();
        // An EXPECT, because GoogleTest's ASSERT macros need a function that returns void.
        EXPECT_TRUE(panel->CreateIndirect(&PanelTemplate(), nullptr));
        // Runs what opening has posted, so that a test starts from a settled panel, with the first
        // quote already delivered to the hook.
        hl::PumpUntilIdle();
        return panel;
    }

    // Pumping after the step lets timers that have come due fire before the test looks at the
    // result.
    static void Advance(std::uint64_t ms)
    {
        platform::AdvanceVirtualClock(ms);
        hl::PumpUntilIdle();
    }

    // Declared first and so destroyed last: the container outlives the fixture's own handles to
    // the services.
    uitest::ContainerStage stage;
    Handle<Veko::TradeStandIn::TradeConfig> config;
    // Created before the constructor's body runs, which registers these same objects, so what a
    // test sets here is what the panel meets.
    Handle<PanelEngine> engine { new PanelEngine };
    Handle<PanelContracts> contracts { new PanelContracts };
    Handle<ServingQuotes> quotes { new ServingQuotes };
    Handle<frametest::RecordingActivityMgr> activities { new frametest::RecordingActivityMgr };
    Handle<frametest::RecordingContentWindowSvc> windows { new frametest::RecordingContentWindowSvc };
    Handle<OptionsOf> options { new OptionsOf };
};

}  // namespace orderpaneltest
