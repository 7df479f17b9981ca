// The test window kit: a provider library of content windows (libFrameTestWindows.so, built
// from support/windows/) that makes a window of every type the frame's cells name, and records
// every call each window gets, in the order they came, in one journal. Frame tests load the
// library like a component (TestWindowsLibrary.h), so that its windows, with their own copy of
// the SDK, reach the frame's code only through the SDK's interfaces, as a real component's do:
// the frame finds Do2I on them by dynamic_cast across the libraries.
//
// This header is what the library and the tests share: the journal's records, the scripts that
// say how the windows of a type answer, and the two interfaces the tests reach by dynamic_cast,
// TestWindowKitI (the library's one kit, from its export FrameTestWindowKit) and
// RecordedWindowI (on every window the kit made).
//
// A window, when made: takes its type (SetType), reads "PersistentDataID" and "TransientDataID"
// from its creation parameters (unless scripted not to), writes `persistentOnCreate`'s and
// `transientOnCreate`'s members into its persistent and transient units, and, when scripted with a window of its own, makes a "Static" child
// of "PageHwnd" (with an "Edit" inside when asked). On "SaveParam" it writes
// `persistentOnSave`'s members into its persistent unit. Everything else only records and
// answers as scripted; the base ContentWindow keeps the shown flag, type and data-unit names.
//
// User-interface thread, as content windows are; the journal has a lock of its own.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/json/value.h"

namespace frametest {

using TextMap = std::map<std::wstring, std::wstring>;

// Every content-window type the frame names, which the kit makes without a script.
inline const std::vector<std::wstring>& KitWindowTypes()
{
    static const std::vector<std::wstring> types { L"VekoKLine",       L"VekoTrend",         L"VekoTick",
                                                   L"MultiVekoKLine",  L"MultiVekoTrend",    L"VekoReport",
                                                   L"ReportChart",     L"VekoOptionTReport", L"VekoOptionStrategy",
                                                   L"MiniQuotatioList", L"LineKit",           L"DrawLineOrderPanel",
                                                   L"CWVKTFrame",      L"CWMiniMoneyBar",
                                                   // The frame's bars, whose own windows come later.
                                                   L"ZRTitleBar",      L"ZRToolBar",         L"ZRToolBarVertical",
                                                   L"ZRNavigationBar", L"NavFunction",       L"ZRStatusBar" };
    return types;
}

// One call a window got.
struct WindowCall {
    std::wstring window;     // "VekoReport#1": the type and the number of its window in the kit
    std::wstring operation;  // the ContentWindowI or Do2I operation, "Create" when made,
                             // "Destroyed" when the last handle went
    std::wstring text;       // the command, the type asked for, or the data id set
    TextMap params;          // the map handed in (creation, DoCommand, PreDestroy, the hooks)
    Json::Value json;        // Do's input; for Create and DoCommand the persistent data then
    std::vector<long> numbers;  // Move's x, y, width, height; Show's flag; SetParent's handle
};

// How the windows of one type answer.
struct WindowScript {
    bool refuses { false };          // the provider makes no window of the type
    bool throws { false };           // the provider throws while making it
    bool withoutCommands { false };  // the window does not implement Do2I
    bool ownWindow { false };        // a "Static" child of "PageHwnd" of its own
    bool withEdit { false };         // with an "Edit" inside it
    bool takesDataIds { true };      // reads its data ids from the creation parameters
    bool handlesCycle { false }, handlesChange { false }, handlesUndo { false }, handlesRedo { false };
    BOOL preTranslateAnswer { 0 };
    Json::Value param;               // GetParam's answer, with "WindowType" added to an object
    Json::Value transientOnCreate;   // members written into the transient unit when made
    Json::Value persistentOnCreate;  // members written into the persistent unit when made
    Json::Value persistentOnSave;    // members written into the persistent unit on "SaveParam"
    Json::Value doAnswer;            // Do's answer
    std::wstring publicFlag { L"true" };  // the type's "Public" among the provider's types
    // BuildMenu appends these items, each numbered first id + its row's index, with a row
    // {"Identity": text}, and answers the rows; without items it answers none.
    std::vector<std::wstring> menuItems;
    int menuAnswer { 0 };            // OnMenuCommand's answer
    bool rectFromMove { false };     // GetRect answers the last Move's rectangle
    // OnMsg 10057 writes it into the std::wstring that wParam points to, when not empty.
    std::wstring stockText;
};

class TestWindowKitI : public virtual Veko::Utility::Shared {
public:
    virtual Veko::Utility::Handle<Veko::Interface::ContentWindowProviderI> GetProvider() = 0;
    // The default types and every type given a script, in that order.
    virtual std::vector<std::wstring> GetTypes() = 0;
    // Also makes the type known.
    virtual void SetScript(const std::wstring& type, const WindowScript& script) = 0;
    // Scripts, journal and window numbers back to the start.
    virtual void Reset() = 0;
    virtual std::vector<WindowCall> GetCalls() = 0;
    virtual void ClearCalls() = 0;
    // Windows made and not yet destroyed.
    virtual int LiveWindows() = 0;
};

class RecordedWindowI : public virtual Veko::Utility::Shared {
public:
    virtual std::wstring GetName() = 0;
    virtual TextMap GetCreationParams() = 0;
    // This window's part of the journal.
    virtual std::vector<WindowCall> GetCalls() = 0;
    // Null unless scripted.
    virtual HWND GetOwnWindow() = 0;
    virtual HWND GetEdit() = 0;
};

}  // namespace frametest
