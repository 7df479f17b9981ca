// The dispatcher's stage: the tools stage with a main window, the option, user-behaviour, trade
// engine and virtual-contract services as recording fakes, this library's alarm manager and
// service over the shared cloud-service double, and every dialog slot replaced by a recorder
// that writes what it was handed into the stage's log of slots. Message boxes are answered by
// platform::ScriptDialogAnswers; modal dialogs of the tools themselves are played through
// logintest::PlayModalScript.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../../../cloud/tests/support/CloudServiceDouble.h"
#include "../../../login/tests/support/ModalScript.h"
#include "ToolsStage.h"
#include "platform/windlg.h"
#include "sdk/component/VKTEngineI.h"
#include "component/NullVStockMgr.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/MapText.h"
#include "tools/alarms/AlarmMgr.h"
#include "tools/alarms/AlarmSvc.h"
#include "tools/shell/ZRToolsInstruct.h"

namespace dispatchtest {

using toolstest::Handle;
using Params = Veko::Interface::InstructParams;

// The text goes through the library's own ParseJsonText, so a literal in a test is read by the
// same parser as the library's own text.
inline Json::Value Json(const std::wstring& text) { return ParseJsonText(text); }

// One call of a dialog's slot: its name and what it was handed.
struct SlotCall {
    // The member's name in ToolsMakers, except that submitConditionOrder is recorded as "submit".
    std::string slot;
    // Null for a slot that takes nothing, the bare value for a slot with one argument (a stock, a
    // list, a URL, a window number), and an object keyed by argument for the others.
    Json::Value args;
};

// The slots' record, and what the result-giving slots answer. One for the program: slots are
// plain functions.
struct SlotRecord {
    // In the order the slots ran, repeats included, so a test can check both the count and the
    // sequence.
    std::vector<SlotCall> calls;
    // The four answers below start empty, and an empty one is handed back as it is. A test fills
    // the one it needs before it runs the instruction.
    std::optional<Veko::STKPTR> selected;
    std::optional<zrtools::OverlayChoice> overlay;
    std::optional<zrtools::NewBlock> block;
    std::optional<Json::Value> batch;

    // Gives copies in call order, so the result stays good when later calls make the record grow.
    // The name must match exactly; a slot that did not run gives an empty list.
    std::vector<SlotCall> Of(const std::string& slot) const
    {
        std::vector<SlotCall> found;
        for (const SlotCall& call : calls)
            if (call.slot == slot) found.push_back(call);
        return found;
    }
};
// The DispatchStage constructor empties this before each test; without that, calls and answers of
// an earlier test would still be here.
inline SlotRecord g_slots;

// Only the market and the code are kept, so two keys that differ in their other parts record
// alike.
inline Json::Value StockJson(const Veko::STKPTR& stock)
{
    Json::Value value(Json::objectValue);
    value[L"MarketID"] = stock.MarketID;
    value[L"VKCode"] = stock.VKCode;
    return value;
}

// Both parts are taken by value and moved in, so the record owns them and does not depend on the
// caller's objects.
inline void Record(std::string slot, Json::Value args) { g_slots.calls.push_back({ std::move(slot), std::move(args) }); }

// Changes its own copy of the makers and returns it; nothing takes effect until the caller hands
// the result to SetToolsMakers. The lambdas capture nothing and read g_slots when they are called,
// so a test may set an answer after the stage is built.
inline zrtools::ToolsMakers RecordingSlots(zrtools::ToolsMakers makers)
{
    makers.alertEditor = [](const Json::Value& condition, const std::wstring& title, const Veko::STKPTR& stock,
                            const Json::Value& alarm, int mode) {
        Json::Value args(Json::objectValue);
        args[L"condition"] = condition;
        args[L"title"] = title;
        args[L"stock"] = StockJson(stock);
        args[L"alarm"] = alarm;
        args[L"mode"] = mode;
        Record("alertEditor", args);
    };
    makers.spreadAlertEditor = [](const Veko::STKPTR& stock) { Record("spreadAlertEditor", StockJson(stock)); };
    makers.submitConditionOrder = [](const Json::Value& condition, const Veko::STKPTR& stock, const std::wstring& url,
                                     HWND owner, int mode) {
        Json::Value args(Json::objectValue);
        args[L"condition"] = condition;
        args[L"stock"] = StockJson(stock);
        args[L"url"] = url;
        // The window is kept as a plain number, so a test compares it with the same cast of its
        // own handle.
        args[L"owner"] = static_cast<int>(owner);
        args[L"mode"] = mode;
        // Look this up with Of("submit"); the member's own name finds nothing.
        Record("submit", args);
    };
    makers.selectContract = [] {
        // The call is recorded before the answer is read, so it shows in the record even when the
        // answer is empty.
        Record("selectContract", {});
        return g_slots.selected;
    };
    makers.overlayStocks = [] {
        Record("overlayStocks", {});
        return g_slots.overlay;
    };
    makers.addBlock = [] {
        Record("addBlock", {});
        return g_slots.block;
    };
    makers.addToBlock = [](const Json::Value& stocks) { Record("addToBlock", stocks); };
    makers.blockManager = [] { Record("blockManager", {}); };
    makers.virtualStockList = [] { Record("virtualStockList", {}); };
    makers.batchOperation = [](const Json::Value& stocks, const std::wstring& blockId, const std::wstring& title) {
        Json::Value args(Json::objectValue);
        args[L"stocks"] = stocks;
        args[L"block"] = blockId;
        args[L"title"] = title;
        Record("batchOperation", args);
        // An answer set by the test goes back unchanged and is not used up: a second call gets the
        // same one.
        return g_slots.batch;
    };
    makers.newFunction = [] { Record("newFunction", {}); };
    makers.captureScreen = [](HWND owner) { Record("captureScreen", Json::Value(static_cast<int>(owner))); };
    makers.browserPopup = [](const std::wstring& url, int width, int height) {
        Json::Value args(Json::objectValue);
        args[L"url"] = url;
        args[L"width"] = width;
        args[L"height"] = height;
        Record("browserPopup", args);
    };
    makers.webPopup = [](const std::wstring& url) { Record("webPopup", Json::Value(url)); };
    makers.systemInfo = [](const std::wstring& caption, const Params& params) {
        Json::Value args(Json::objectValue);
        args[L"caption"] = caption;
        // The parameters become one nested object, so a test can look up a single parameter by its
        // name.
        args[L"params"] = MapToJson(params);
        Record("systemInfo", args);
    };
    return makers;
}

// A trade engine that does nothing: setters and notices are dropped, queries and builders report
// failure, and lookups with a default give the default back. The one answer a test can change is
// cloudBound.
class TradeEngine : public Veko::Kernel::ServiceInterface, public Veko::Interface::VKTEngineI {
public:
    TradeEngine() : ServiceInterface(L"Veko.Platform.Service.VKTEngine", 1) {}
    // Given for whatever number IsCloudBound is asked about. It starts true, so a test of the
    // unbound path has to clear it first.
    bool cloudBound { true };

    bool IsCloudBound(std::uint32_t) override { return cloudBound; }
    void NotifyExitTrade(const Json::Value&) override {}
    // Returns 0 and leaves the int behind the pointer as the caller set it.
    int GetProperty(const std::wstring&, int*) override { return 0; }
    void SetProperty(const std::wstring&, int) override {}
    void ResetProperty(const std::wstring&, double) override {}
    bool IsTradeLocked() override { return false; }
    Json::Value GetActiveAccount(Json::Value*) override { return {}; }
    int GetAccountType(const Json::Value&) override { return 0; }
    // Hands back the caller's third argument, so code under test runs on its own default: asked
    // with a default of 3, it answers 3.
    int GetSetting(const std::wstring&, const std::wstring&, int d, int, int) override { return d; }
    std::int64_t GetLastQueryTime() override { return 0; }
    void UpdateLastQueryTime() override {}
    void SetWindowPos(const std::wstring&, const std::wstring&) override {}
    std::wstring GetWindowPos(const std::wstring&, const std::wstring& d) override { return d; }
    void NotifyUserActivity() override {}
    void AddMessage(int, const Json::Value&, const std::wstring&, const std::wstring&, const std::wstring&) override {}
    // False here and in the builders and queries below, with the output value left untouched; a
    // caller that reads its output after a failure sees what it put there itself.
    bool CallAccountFunction(Json::Value&, const Json::Value&, const Json::Value&, const std::wstring&) override { return false; }
    bool ReportReorderFailure(const Json::Value&, const Json::Value&, const Json::Value&, std::uint32_t) override { return false; }
    bool BuildComboOrder(Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool BuildSmartOrder(Json::Value&, const Json::Value&, const Json::Value&, int) override { return false; }
    bool GetOrderConfirmInfo(Json::Value&, const Json::Value&, const Json::Value&, int) override { return false; }
    bool BuildStopPositionAction(Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool QueryRate(Json::Value&, const Json::Value&, const std::wstring&, const Json::Value&) override { return false; }
    bool QueryOrders(Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool GetContractPositions(Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool ExpandOrder(Json::Value&, const Json::Value&, const Json::Value&, const Json::Value&) override { return false; }
    bool Request(Json::Value&, const Json::Value&, int, const Json::Value&, const Json::Value&) override { return false; }
    // True, unlike the neighbouring answers, so a check of the connection passes while no account
    // is listed as logged in.
    bool IsTradeConnected(const Json::Value&, std::uint32_t) override { return true; }
    Json::Value GetLoggedInAccounts() override { return {}; }
};

// Names the keys it holds virtual.
class VirtualContracts : public sdktest::NullVStockMgr {
public:
    // Empty at the start, so no contract is virtual until a test adds its key.
    std::vector<Veko::STKPTR> virtuals;

    // Compares with the key type's own equality on each call, so a key added in the middle of a
    // test counts from the next question on.
    bool IsVirtualContract(const Veko::STKPTR& key) override
    {
        for (const Veko::STKPTR& known : virtuals)
            if (known == key) return true;
        return false;
    }
};

// The fixture the instruction tests build on. The member initialisers add the fakes first, then
// the constructor body wires up the window, the slots and the cloud and alarm services. A test
// calls Execute and then looks at g_slots, Boxes() or the fakes. A derived fixture's constructor
// runs after all this, so it can put real dialog slots over the recorders.
class DispatchStage : public toolstest::ToolsStage {
protected:
    DispatchStage()
    {
        // The record belongs to the program and not to the fixture, so each test has to start by
        // emptying it.
        g_slots = {};
        // Starts from the makers now in force and replaces only what RecordingSlots assigns; a
        // member it does not name keeps its value.
        zrtools::SetToolsMakers(RecordingSlots(zrtools::GetToolsMakers()));
        main.CreateEx(0, AfxDefaultWndClass(), L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1200, 800, HWND(), HMENU());
        // Has to follow CreateEx, since the window has no handle before that.
        frame->mainWnd = main.GetSafeHwnd();
        cloud->Reset();
        // The qualified name calls CountingAPIMgr's own RegisterAPI, not an override in a class
        // derived from it. The three services registered here were made with plain new, unlike the
        // ones that went through Add.
        registry->CountingAPIMgr::RegisterAPI(cloud);
        registry->CountingAPIMgr::RegisterAPI(alarmMgr);
        registry->CountingAPIMgr::RegisterAPI(alarmSvc);
        platform::ClearDialogAnswers();
        // Dialogs must wait for the scripted input. A test that wants the unattended default
        // switches it on itself and off again afterwards.
        platform::headless::SetUnattended(false);
    }
    ~DispatchStage() override
    {
        platform::ClearDialogAnswers();
        // A test can make an instruction send WM_CLOSE to this window, so it may be gone already;
        // the check keeps it from being destroyed twice.
        if (::IsWindow(main.GetSafeHwnd())) main.DestroyWindow();
    }

    // Calls the provider directly and returns its answer. A modal dialog runs inside the call, so
    // its script must be in place beforehand.
    Json::Value Execute(const std::wstring& name, const Params& params = {})
    {
        const Json::Value result = provider->Execute(name, params, {});
        // Messages the instruction posted are handled before the test looks, so their effects can
        // be checked right after Execute.
        platform::headless::PumpUntilIdle();
        return result;
    }
    // The message boxes shown since the last look, as "caption: text".
    std::vector<std::wstring> Boxes()
    {
        // A box captioned 确认 with the text X becomes "确认: X". Looking also clears, so a second
        // call straight after gives an empty list.
        std::vector<std::wstring> shown;
        for (const auto& box : platform::ShownMessageBoxes()) shown.push_back(box.caption + L": " + box.text);
        platform::ClearDialogAnswers();
        return shown;
    }
    // Condition orders the alarm service holds, as a list reply gives them.
    void HoldOrders(const std::vector<std::pair<int, std::wstring>>& orders)
    {
        Json::Value reply(Json::objectValue);
        // Set explicitly so that an empty order list still arrives as an array and not as a
        // missing value.
        reply[L"result"][L"list"] = Json::Value(Json::arrayValue);
        for (const auto& [id, value] : orders) {
            Json::Value entry(Json::objectValue);
            entry[L"id"] = id;
            entry[L"status"] = L"22";
            // The condition travels as JSON text inside a string, not as a nested object.
            entry[L"conditionValue"] = value;
            reply[L"result"][L"list"].append(entry);
        }
        alarmSvc->OnQueryReply(reply);
    }

    CWnd main;
    // Add gives back the handle that is kept here, so the test and the code under test work on the
    // same fake.
    Handle<frametest::FakeUIFrame> frame { Add<frametest::FakeUIFrame>() };
    Handle<frametest::RecordingOptionSvc> options { Add<frametest::RecordingOptionSvc>() };
    Handle<frametest::RecordingUserBehavior> behaviour { Add<frametest::RecordingUserBehavior>() };
    Handle<TradeEngine> engine { Add<TradeEngine>() };
    Handle<VirtualContracts> virtuals { Add<VirtualContracts>() };
    // This and the two alarm services are only created here; the constructor body registers them,
    // after the cloud double has been reset.
    Handle<cloudtest::CloudServiceDouble> cloud { new cloudtest::CloudServiceDouble };
    Handle<zrtools::AlarmMgr> alarmMgr { new zrtools::AlarmMgr };
    Handle<zrtools::AlarmSvc> alarmSvc { new zrtools::AlarmSvc };
    // Not registered anywhere by this stage: Execute calls it directly.
    Handle<zrtools::ZRToolsInstruct> provider { new zrtools::ZRToolsInstruct };
};

}  // namespace dispatchtest
