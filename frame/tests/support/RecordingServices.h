// Stand-ins for the services the frame's windows call, each recording what reached it, for any
// frame test to register in its container's API registry (they carry their service names):
//   RecordingInstructSvc       instructions executed, with answers per name
//   FakeUIFrame                the frame service's windows, deferred calls recorded
//   RecordingActivityMgr       linkage registrations and activities, in order
//   RecordingContentWindowSvc  asks its registered providers as the platform's service does
//                              (first window wins, Subclass, type set when empty) and records
//                              the creations and the active windows set
//   ManualTimeSvc              timers created, armed and stopped; fired by hand
//   RecordingOptionSvc         the global options as one tree ("行情配置" for the typed reads)
//   RecordingUserBehavior      events, texts and properties counted
// Test thread only (the user-interface thread of the tests); no locks.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceInterface.h"
#include "sdk/component/TimeServiceI.h"
#include "sdk/component/UIFrameI.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/ContentWindowI.h"

namespace frametest {

using Veko::Interface::InstructParams;
using Veko::Utility::Handle;
using ContentWindowHandle = Handle<Veko::Interface::ContentWindowI>;

// Code under test reaches these classes through the platform's service interfaces, while the test
// holds the same objects and works on their public members: it sets answers and state before the
// call and reads the recorded lists after it. Some calls feed later ones: registered providers
// decide what window creation returns, a created timer's id is needed to start and fire it, and
// written options come back from the reads. Much of the rest returns a fixed neutral value and
// leaves no record. No state is shared between the services, so order across two of them cannot be
// read from their lists.
struct ExecutedInstruction {
    std::wstring name;
    InstructParams params;
    InstructParams extra;
};

// Execute records first and then looks up the answer, so a name without an answer is still listed
// and gets a null value. Entries hold the parameters by value and pile up for the object's life; a
// test that needs only the later calls has to clear executed itself.
class RecordingInstructSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::InstructSvcI {
public:
    RecordingInstructSvc() : ServiceInterface(L"Veko.Platform.Service.InstructSvc", 1) {}

    std::vector<ExecutedInstruction> executed;
    // What Execute answers per name; null for the others.
    std::map<std::wstring, Json::Value> answers;

    Json::Value Execute(const std::wstring& name, const InstructParams& params, const InstructParams& extra) override
    {
        executed.push_back({ name, params, extra });
        const auto found = answers.find(name);
        return found == answers.end() ? Json::Value() : found->second;
    }
    void RegisterProvider(Handle<Veko::Interface::InstructProviderI>, const InstructParams&) override {}
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI>, const InstructParams&) override {}
    void ReloadInstructs(const InstructParams&) override {}
    std::shared_ptr<Veko::Interface::InstructRecords> GetInstructList() override { return nullptr; }
    Handle<Veko::Interface::InstructProviderI> GetInstructProvider(const std::wstring&) override { return {}; }
    // A name exists exactly when it has an entry in answers, even one holding a null value. Having
    // been executed does not make it known.
    bool HasInstruct(const std::wstring& name) override { return answers.count(name) != 0; }
    // The JSON form's calls: the name and its parameters.
    std::vector<std::pair<std::wstring, Json::Value>> executedJson;
    // Kept apart from Execute: the call goes to executedJson, so Named does not find it, answers
    // is not consulted and the caller's result value stays as it was passed in.
    void ExecuteJson(const std::wstring& name, const Json::Value& params, Json::Value&) override
    {
        executedJson.emplace_back(name, params);
    }
    void RunDeferredCall(std::uint32_t) override {}

    // The instructions of that name, in order.
    std::vector<ExecutedInstruction> Named(const std::wstring& name) const
    {
        std::vector<ExecutedInstruction> found;
        for (const ExecutedInstruction& call : executed)
            if (call.name == name) found.push_back(call);
        return found;
    }
};

// The test sets the window handles and counts directly, and the getters return them as they stand,
// ignoring the arguments they are given.
class FakeUIFrame : public Veko::Kernel::ServiceInterface, public Veko::Interface::UIFrameI {
public:
    FakeUIFrame() : ServiceInterface(L"Veko.Platform.Service.UIFrame", 1) {}

    HWND mainWnd;
    HWND activeFrameWnd;  // null answers the main window
    HWND currentDesktopWnd;
    int screenCount { 1 };
    int linkageState { 0 };
    std::vector<std::uint32_t> deferredCalls;

    void RunMainFrame(const std::map<std::wstring, std::wstring>&) override {}
    // Only the id is kept; nothing runs the call later. A test that needs its effect has to carry
    // it out itself, using the ids in posting order.
    void PostDeferredCall(std::uint32_t id) override { deferredCalls.push_back(id); }
    HWND GetMainWnd() override { return mainWnd; }
    int GetScreenCount(bool) override { return screenCount; }
    HWND GetActiveFrameWnd() override { return activeFrameWnd ? activeFrameWnd : mainWnd; }
    HWND GetCurrentDesktopWnd() override { return currentDesktopWnd; }
    int GetLinkageState(HWND) override { return linkageState; }
};

// One shape serves every operation, so a field the operation does not take holds a filler:
// RemoveAcceptor is stored with group 0, which says nothing about the group the window was in.
struct ActivityCall {
    std::string operation;  // the ActivityMgrSvcI operation
    ContentWindowHandle window;
    std::int32_t group { 0 };
    std::uint32_t container { 0 };
    Json::Value record;     // the activity or record handed in
};

// A log, not a model of linkage: adding an acceptor changes nothing that a later query returns.
// The operations that change or send something append to calls in one common list, so their
// relative order can be checked.
class RecordingActivityMgr : public Veko::Kernel::ServiceInterface, public Veko::Interface::ActivityMgrSvcI {
public:
    RecordingActivityMgr() : ServiceInterface(L"Veko.Platform.Service.ActivityMgrSvc", 1) {}

    std::vector<ActivityCall> calls;

    void AddAcceptor(Window window, std::int32_t group, std::uint32_t container) override
    {
        calls.push_back({ "AddAcceptor", window, group, container, {} });
    }
    void RemoveAcceptor(Window window, std::uint32_t container) override
    {
        calls.push_back({ "RemoveAcceptor", window, 0, container, {} });
    }
    void AddAcceptorAndSetGroup(Window window, std::int32_t group, std::uint32_t container) override
    {
        calls.push_back({ "AddAcceptorAndSetGroup", window, group, container, {} });
    }
    void RemoveAcceptorAndClearGroup(Window window, std::uint32_t container) override
    {
        calls.push_back({ "RemoveAcceptorAndClearGroup", window, 0, container, {} });
    }
    void SetActivityFlag(bool crossContainer) override
    {
        // There is no field for the flag, so it travels in group: 1 for true, 0 for false. Order
        // does not print it; read the entry's group to check it.
        calls.push_back({ "SetActivityFlag", {}, crossContainer ? 1 : 0, 0, {} });
    }
    // The queries are not recorded and hand back the caller's own list unchanged, so whatever the
    // caller had put in it is still there.
    WindowList& GetGroupAcceptors(WindowList& peers, std::int32_t, Window) override { return peers; }
    GroupList& GetGroupList(GroupList& groups, std::uint32_t) override { return groups; }
    // Answers -1 for every window, including one just added with a group.
    std::int32_t FindAcceptorGroup(Window) override { return -1; }
    int DoActivity(const Json::Value& activity, Window source) override
    {
        calls.push_back({ "DoActivity", source, 0, 0, activity });
        return 1;
    }
    int DoStockActivity(const Json::Value& activity, std::int32_t group, std::uint32_t container) override
    {
        calls.push_back({ "DoStockActivity", {}, group, container, activity });
        return 1;
    }
    int DoFunctionActivity(const Json::Value& activity) override
    {
        calls.push_back({ "DoFunctionActivity", {}, 0, 0, activity });
        return 1;
    }
    // Only the source and the options are kept; the instrument and the text are dropped. It
    // returns 0, where the Do operations that return a value give 1, so callers that test the
    // result take their other path here.
    int SendActivityToAcceptor(Window source, const Veko::STKPTR&, const std::wstring&, const Json::Value& options) override
    {
        calls.push_back({ "SendActivityToAcceptor", source, 0, 0, options });
        return 0;
    }
    int SetGroupStock(const Veko::STKPTR&, std::int32_t group, std::uint32_t container, const Json::Value& extra) override
    {
        calls.push_back({ "SetGroupStock", {}, group, container, extra });
        return 1;
    }
    int DoLinkageActivity(const Veko::STKPTR&, const std::wstring&, std::int32_t) override
    {
        // The entry shows only that the call happened; none of its arguments is stored.
        calls.push_back({ "DoLinkageActivity", {}, 0, 0, {} });
        return 1;
    }
    // Only the first window of the pair is stored, here and in UnbindPair, so a test cannot tell
    // from calls which window was the partner.
    void BindPair(Window a, Window) override { calls.push_back({ "BindPair", a, 0, 0, {} }); }
    void UnbindPair(Window a, Window) override { calls.push_back({ "UnbindPair", a, 0, 0, {} }); }
    void DoBoundActivity(Window a, const Json::Value& record) override
    {
        calls.push_back({ "DoBoundActivity", a, 0, 0, record });
    }

    // "AddAcceptor:3 RemoveAcceptor ..." (groups shown for the adding operations).
    std::string Order() const
    {
        std::string order;
        for (const ActivityCall& call : calls) {
            order += (order.empty() ? "" : " ") + call.operation;
            // The search is limited to position 0, which makes it a prefix test. It matches
            // AddAcceptor and AddAcceptorAndSetGroup, but not RemoveAcceptor, where the word is
            // absent from the start. AddAcceptorAndSetGroup with group 2 prints as
            // AddAcceptorAndSetGroup:2.
            if (call.operation.rfind("AddAcceptor", 0) == 0) order += ":" + std::to_string(call.group);
        }
        return order;
    }
};

// One entry per CreateContentWindow call, successful or not. The parameters are those the caller
// passed, stored before a provider could change them.
struct WindowCreation {
    std::wstring address;
    Veko::Interface::ContentWindowParams params;
    ContentWindowHandle window;  // empty when no provider made one
};

class RecordingContentWindowSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::ContentWindowSvcI {
public:
    RecordingContentWindowSvc() : ServiceInterface(L"Veko.Platform.Service.ContentWindowSvc", 1) {}

    std::vector<Handle<Veko::Interface::ContentWindowProviderI>> providers;
    std::vector<WindowCreation> creations;
    // Every SetActiveWindow, in order; empty handles included.
    std::vector<ContentWindowHandle> activeSet;
    ContentWindowHandle active;
    ContentWindowHandle focus;

    void RegisterProvider(Handle<Veko::Interface::ContentWindowProviderI> provider) override
    {
        // A provider registered twice stays in its first place and is asked once. Registration
        // order matters, because CreateContentWindow takes the first window it is offered.
        for (const auto& known : providers)
            if (known == provider) return;
        providers.push_back(std::move(provider));
    }
    void UnregisterProvider(Handle<Veko::Interface::ContentWindowProviderI> provider) override
    {
        std::erase_if(providers, [&](const auto& known) { return known == provider; });
    }
    std::shared_ptr<Veko::Interface::ContentWindowTypes> GetWindowTypes() override
    {
        auto rows = std::make_shared<Veko::Interface::ContentWindowTypes>();
        for (const auto& provider : providers) {
            // A provider may answer null for no types, which is skipped. The rows follow
            // registration order, and types offered by two providers appear twice.
            if (const auto types = provider->GetContentWindowTypes()) rows->insert(rows->end(), types->begin(), types->end());
        }
        return rows;
    }
    std::vector<ContentWindowHandle> FindWindowsByType(const std::wstring&) override { return {}; }
    // A provider's exception passes to the caller, as with the platform's service.
    ContentWindowHandle CreateContentWindow(const std::wstring& address, Veko::Interface::ContentWindowParams& params) override
    {
        // Recorded before any provider is asked, so the attempt stays in the list with an empty
        // window when all of them decline or one throws.
        creations.push_back({ address, params, {} });
        ContentWindowHandle window;
        // The loop runs over a copy of the list, so a provider may register or unregister
        // providers while it creates its window without invalidating the iteration. Such changes
        // take effect from the next creation.
        for (const auto& provider : std::vector(providers)) {
            window = provider->CreateContentWindow(address, params);
            if (window) break;
        }
        if (!window) return {};
        window->Subclass();
        // A type the provider has set is kept; only an empty one is replaced by the address.
        if (window->GetType().empty()) window->SetType(address);
        creations.back().window = window;
        return window;
    }
    ContentWindowHandle GetActiveWindow() override { return active; }
    void SetActiveWindow(ContentWindowHandle window, const Veko::Interface::ContentWindowParams&) override
    {
        // The copy into the history has to come before the move, which may leave the parameter
        // empty. Setting the same window twice gives two entries.
        activeSet.push_back(window);
        active = std::move(window);
    }
    void SetFocusWindow(ContentWindowHandle window, const Veko::Interface::ContentWindowParams&) override
    {
        // Focus is separate from the active window: it neither changes active nor adds to
        // activeSet, and only the latest value is known.
        focus = std::move(window);
    }
    ContentWindowHandle GetFocusWindow() override { return focus; }
    void SetHostWindow(ContentWindowHandle, const Veko::Interface::ContentWindowParams&) override {}
    ContentWindowHandle GetHostWindow() override { return {}; }
};

struct ManualTimer {
    Json::Value options;  // {"DueTime", "Period", "TimerFuncDesc"} as created
    bool armed { false };
    // A deleted timer keeps its map entry and is only marked, so a test can still look at its
    // options and ids are not handed out again.
    bool deleted { false };
};

// Timers are named "T1", "T2", ... in creation order; Fire posts the service's expiry message
// for an armed timer on the normal centre, as the real service does at each expiry.
class ManualTimeSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::TimeServiceI {
public:
    ManualTimeSvc() : ServiceInterface(L"Veko.Platform.Service.TimeSvc", 1) {}

    std::map<std::wstring, ManualTimer> timers;
    std::vector<std::string> log;  // "Create T1", "Start T1", "Stop T1", "Delete T1"

    // False, posting nothing, for a timer that is not armed.
    bool Fire(const std::wstring& id)
    {
        const auto found = timers.find(id);
        // An unknown, stopped or deleted timer is refused here. A successful Fire leaves the timer
        // armed, so it can be fired again and again until it is stopped, whatever its Period says.
        if (found == timers.end() || !found->second.armed || found->second.deleted) return false;
        Json::Value body(Json::objectValue);
        body[L"TimerID"] = id;
        // Reading a member needs an object, and StartTimer vouches for that: it arms only timers
        // whose options are an object with a due time of at least 1. A missing description is
        // posted as null.
        body[L"TimerFuncDesc"] = found->second.options.get(L"TimerFuncDesc", Json::Value());
        PostJsonMsg(Veko::Interface::MsgTimerFired, body);
        return true;
    }

    Json::Value CreateTimer(const Json::Value& options) override
    {
        // Counting the entries gives unique ids only because DeleteTimer erases none: after T1 and
        // T2, deleting T1 still leaves two entries and the next id is T3.
        const std::wstring id = L"T" + std::to_wstring(timers.size() + 1);
        timers[id] = { options, false, false };
        Log("Create", id);
        return Json::Value(id);
    }
    bool StartTimer(const Json::Value& timerId) override
    {
        ManualTimer* timer = Find(timerId);
        // Logged before the checks, so the log shows refused attempts as well. An id that is not a
        // string appears as a question mark.
        Log("Start", timerId.isString() ? timerId.asString() : L"?");
        // A timer already armed is refused, so restarting one takes StopTimer and then StartTimer.
        // A due time that is missing, zero or negative also keeps it from starting.
        if (!timer || timer->armed || JsonDue(*timer) < 1) return false;
        timer->armed = true;
        return true;
    }
    bool StopTimer(const Json::Value& timerId) override
    {
        ManualTimer* timer = Find(timerId);
        Log("Stop", timerId.isString() ? timerId.asString() : L"?");
        // True means the timer exists, not that it was running: stopping one that was never
        // started succeeds too.
        if (!timer) return false;
        timer->armed = false;
        return true;
    }
    void DeleteTimer(const Json::Value& timerId) override
    {
        // Deleting an unknown or already deleted timer changes no timer, but the call is logged
        // all the same.
        if (ManualTimer* timer = Find(timerId)) {
            timer->armed = false;
            timer->deleted = true;
        }
        Log("Delete", timerId.isString() ? timerId.asString() : L"?");
    }
    Json::Value GetTimers() override { return {}; }

    // The calendar, session and schedule operations answer nothing.
    void ReloadCalendars() override {}
    bool IsHolidayEx(const Veko::STKPTR&, std::int32_t, std::int32_t, bool, const VirDate&) override { return false; }
    bool IsStockHoliday(const Veko::STKPTR&, const VirDate&) override { return false; }
    bool IsExtraWorkday(const Veko::STKPTR&, const VirDate&) override { return false; }
    bool IsMarketWorkday(std::int32_t, const VirDate&) override { return false; }
    bool IsWorkday(const Veko::STKPTR&, const VirDate&) override { return false; }
    bool CrossesMidnight(const Veko::STKPTR&) override { return false; }
    std::int32_t GetFridayExtensionOfMarket(std::int32_t) override { return 0; }
    std::int32_t GetFridayExtension(const Veko::STKPTR&) override { return -1; }
    std::int32_t GetTradingMinutes(const Veko::STKPTR&) override { return 0; }
    std::int32_t GetMarketEndMinutes(const Veko::STKPTR&) override { return 0; }
    VirDate GetMarketTime(const Veko::STKPTR&) override { return {}; }
    VirDate GetTradingDate(const Veko::STKPTR&, const VirDate&) override { return {}; }
    VirDate GetMarketDate(const Veko::STKPTR&) override { return {}; }
    // This overload takes a date the caller lets it change; the fake leaves that date as it was.
    VirDate GetTradingDate(const Veko::STKPTR&, VirDate&) override { return {}; }
    VirDate PrevWorkday(const Veko::STKPTR&, const VirDate&) override { return {}; }
    VirDate NextWorkday(const Veko::STKPTR&, const VirDate&) override { return {}; }
    VirDate GetLastTradingDate(const Veko::STKPTR&, bool) override { return {}; }
    bool IsBeforeOpen(const Veko::STKPTR&, const VirDate&) override { return false; }
    bool IsInTradingHours(const Veko::STKPTR&, const VirDate&, bool) override { return false; }
    bool IsMarketOpen(std::int32_t, const VirDate&, bool) override { return false; }
    bool IsInSession(const Veko::STKPTR&, const VirDate&, bool) override { return false; }
    std::int32_t DaysBetween365(const VirDate&, const VirDate&) override { return 0; }
    std::int32_t DaysBetween(std::int32_t, std::int32_t) override { return 0; }
    VirDate ConvertMarketTime(const Veko::STKPTR&, const VirDate&, std::int32_t, std::int32_t, bool) override { return {}; }
    VirDate ShiftHours(const VirDate&, std::int32_t, std::int32_t) override { return {}; }
    VirDate ToZoneTime(const Veko::STKPTR&, const VirDate&, std::int32_t, bool) override { return {}; }
    VirDate FromZoneTime(const Veko::STKPTR&, const VirDate&, std::int32_t, bool) override { return {}; }
    VirDate GetTimeOfMinuteIndex(std::int32_t, const Veko::STKPTR&) override { return {}; }
    std::int32_t GetMinuteIndex(const VirDate&, const Veko::STKPTR&) override { return 0; }
    std::int32_t GetElapsedTradingSeconds(const VirDate&, const Veko::STKPTR&) override { return 0; }
    std::int32_t GetSecondsToClose(const VirDate&, const Veko::STKPTR&) override { return 0; }
    Json::Value AddSchedule(const Json::Value&) override { return {}; }
    Json::Value GetSchedule(const Json::Value&) override { return {}; }
    void StartSchedule(const Json::Value&) override {}
    void StopSchedule(const Json::Value&) override {}
    void RemoveSchedule(const Json::Value&) override {}
    Json::Value GetSchedules() override { return {}; }
    std::int32_t DaysBetweenDates(const VirDate&, const VirDate&) override { return 0; }

private:
    // Deleted timers count as not found, which is how StartTimer and StopTimer come to refuse
    // them. The pointer leads into the map and stays valid while the entry exists, as std::map
    // does not move its elements.
    ManualTimer* Find(const Json::Value& timerId)
    {
        if (!timerId.isString()) return nullptr;
        const auto found = timers.find(timerId.asString());
        return found == timers.end() || found->second.deleted ? nullptr : &found->second;
    }
    static int JsonDue(const ManualTimer& timer)
    {
        // The timer is const, so looking up a missing DueTime gives null instead of inserting the
        // key. Options that are not an object take the null value directly.
        const Json::Value& due = timer.options.isObject() ? timer.options[L"DueTime"] : Json::Value::null;
        // Fractions are cut off: 1.9 counts as 1 and can start, 0.5 becomes 0 and StartTimer
        // refuses it.
        return due.isIntegral() || due.isDouble() ? due.asInt() : 0;
    }
    void Log(const char* operation, const std::wstring& id)
    {
        // Each wide character is narrowed on its own, which loses nothing for the ids made by
        // CreateTimer: a T and digits.
        log.push_back(std::string(operation) + " " + std::string(id.begin(), id.end()));
    }
};

// A data reference that shows an option tree in place.
class OptionTreeReference : public Veko::CGlobalOptionDataRef {
public:
    explicit OptionTreeReference(Json::Value& value) : m_value(value) {}
    Json::Value* GetValue() override { return &m_value; }

private:
    // Refers to the service's own tree without owning it, so the service must outlive every handle
    // that GetOptionDataRef gave out.
    Json::Value& m_value;
};

// The working options as one tree: GetOptions copies it, a data reference shows it in place,
// SetOptions replaces it (counted), and the typed reads and writes go to its "行情配置".
class RecordingOptionSvc : public Veko::Kernel::ServiceInterface, public Veko::Interface::GlobalOptionSvcI {
public:
    RecordingOptionSvc() : ServiceInterface(L"Veko.Platform.Service.GlobalOptionSvc", 1) {}

    // Starts as an empty object rather than null, so sections can be looked up in it before
    // anything has been set.
    Json::Value tree { Json::objectValue };
    int saves { 0 };
    std::vector<std::wstring> writtenKeys;

    // One option of "行情配置".
    void SetQuoteOption(const std::wstring& key, const Json::Value& value) { tree[L"行情配置"][key] = value; }

    Json::Value GetOptions(const Json::Value&) override { return tree; }
    Handle<Veko::CGlobalOptionDataRef> GetOptionDataRef(const Json::Value&) override
    {
        return Handle<Veko::CGlobalOptionDataRef>(new OptionTreeReference(tree));
    }
    void SetOptions(const Json::Value& options, const Json::Value&) override
    {
        // Assigned in place, so data references and the GetOptionTree pointer stay valid and show
        // the new options. A reference from GetQuoteConfig points inside the old contents and must
        // be fetched again.
        tree = options;
        ++saves;
    }
    // Changes made through this pointer or a data reference are seen by the reads at once, but
    // raise neither saves nor writtenKeys.
    Json::Value* GetOptionTree() override { return &tree; }
    const Json::Value& GetQuoteConfig() override { return tree[L"行情配置"]; }
    Json::Value GetQuoteOption(const std::wstring& key) override { return Quote(key); }
    bool GetBoolOption(const std::wstring& key, bool defaultValue, const Json::Value&) override
    {
        const Json::Value value = Quote(key);
        // The typed reads do not convert: a number 1 or a text "true" stored under the key gives
        // the default, just as a missing key does.
        return value.isBool() ? value.asBool() : defaultValue;
    }
    int GetIntOption(const std::wstring& key, int defaultValue, const Json::Value&) override
    {
        const Json::Value value = Quote(key);
        return value.isInt() ? value.asInt() : defaultValue;
    }
    std::wstring GetStringOption(const std::wstring& key, const std::wstring& defaultValue, const Json::Value&) override
    {
        const Json::Value value = Quote(key);
        return value.isString() ? value.asString() : defaultValue;
    }
    std::vector<std::wstring> GetStringListOption(const std::wstring& key, const std::vector<std::wstring>& defaultValue,
                                                  const Json::Value&) override
    {
        const Json::Value value = Quote(key);
        // The default stands in only for a value that is not an array. An empty array gives an
        // empty list, and items that are not strings are dropped: ["a", 1, "b"] gives a and b.
        if (!value.isArray()) return defaultValue;
        std::vector<std::wstring> list;
        for (const Json::Value& item : value)
            if (item.isString()) list.push_back(item.asString());
        return list;
    }
    bool SetBoolOption(const std::wstring& key, bool value, const Json::Value&) override { return Write(key, value); }
    bool SetIntOption(const std::wstring& key, int value, const Json::Value&) override { return Write(key, value); }
    bool SetStringOption(const std::wstring& key, const std::wstring& value, const Json::Value&) override
    {
        return Write(key, value);
    }
    bool SetStringListOption(const std::wstring& key, const std::vector<std::wstring>& value, const Json::Value&) override
    {
        Json::Value list(Json::arrayValue);
        for (const std::wstring& item : value) list.append(item);
        return Write(key, list);
    }
    bool Reserved14(const Json::Value&) override { return false; }

private:
    // Reads through the const tree, so asking for an unknown section or key yields null and adds
    // nothing to the tree a test may compare later.
    Json::Value Quote(const std::wstring& key) const
    {
        const Json::Value& section = tree[L"行情配置"];
        return section.isObject() ? section.get(key, Json::Value()) : Json::Value();
    }
    bool Write(const std::wstring& key, const Json::Value& value)
    {
        const Json::Value old = Quote(key);
        // An existing option keeps its type: a text written over a stored number returns false and
        // leaves both the tree and writtenKeys alone. A missing or null option accepts any type.
        // SetQuoteOption does not pass through here, so a test can set up any value.
        if (!old.isNull() && old.type() != value.type()) return false;
        tree[L"行情配置"][key] = value;
        // Lists accepted writes only, one entry per write, even when the value is the same as
        // before. saves is not raised, as it counts SetOptions alone.
        writtenKeys.push_back(key);
        return true;
    }
};

class RecordingUserBehavior : public Veko::Kernel::ServiceInterface, public Veko::Interface::UserBehaviorSvcI {
public:
    RecordingUserBehavior() : ServiceInterface(L"Veko.Platform.Service.UserBehavior", 1) {}

    std::vector<std::int32_t> events;  // CountEvent ids, in order
    std::vector<std::pair<std::int32_t, std::wstring>> texts;  // RecordText, RecordValue, CountText
    std::map<std::int32_t, std::wstring> properties;

    void SetLimit(std::int32_t) override {}
    // Keeps the last text per id; earlier ones are overwritten, unlike the lists, which keep each
    // call.
    void SetProperty(std::int32_t id, const std::wstring& text) override { properties[id] = text; }
    void CountEvent(std::int32_t id) override { events.push_back(id); }
    void RecordText(std::int32_t id, const std::wstring& text, bool) override { texts.emplace_back(id, text); }
    void RecordValue(std::int32_t id, const std::wstring& text) override { texts.emplace_back(id, text); }
    void CountText(std::int32_t id, const std::wstring& text) override { texts.emplace_back(id, text); }
    // Goes to texts as well, and repeats are not filtered: two calls with the same id leave two
    // entries. Entries do not say which operation made them, so tests tell them apart by id.
    void RecordFirstTime(std::int32_t id, const std::wstring& text, bool) override { texts.emplace_back(id, text); }
    void OnAppExit() override { ++appExits; }
    int appExits { 0 };
};

}  // namespace frametest
