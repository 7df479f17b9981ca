// The makers through which the tools component reaches the parts of its library that are built
// apart: services, the windows the application object keeps, the dialogs the instructions open
// and the content windows the provider makes. Each part puts its maker into the table in
// ToolsMakers.cpp; a slot left empty makes nothing, and its caller then takes its failure path
// (the service is not registered, the window not made, the dialog not shown).
//
// A modal dialog's slot runs the dialog with what its caller gives and answers what the caller
// reads after it; nothing outside the dialog names its setters.
//
// Threads: the table is read on any thread and copied under a lock; every window and dialog
// slot is called on the user-interface thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/InstructProviderI.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"

class CWnd;

namespace Veko::Kernel {
class ContentWindow;
}
namespace Veko::Interface {
class ServiceInterfaceI;
}

namespace zrtools {

// A modeless window kept by its owner. Create makes it from its own template with `parent`
// (null: the desktop) and answers false when it could not be made; the owner then deletes it.
// Deleting the object destroys a window still there.
class ToolWindow {
public:
    virtual ~ToolWindow() = default;
    virtual bool Create(HWND parent) = 0;
    // The window once made; null before.
    virtual CWnd* Window() = 0;
};

// CDlgAlertSet, template 20002.
class AlertSetWindow : public ToolWindow {
public:
    virtual void ReloadAlarms() = 0;
    // Plays the sound of the alarm (a JSON array of alarm records) when the window's box asks so.
    virtual void PlayAlarmSound(const Json::Value& alarm) = 0;
};

// CDlgAlertList, template 20003.
class AlertListWindow : public ToolWindow {
public:
    virtual void ReloadList() = 0;
};

// CDlgBlank, template 20014: the trade-notification collector.
class CollectorWindow : public ToolWindow {
public:
    virtual void StartCollecting() = 0;
    virtual void StopCollecting() = 0;
};

// CDlgCEFDiagnose, template 20031: the variety diagnosis page.
class DiagnoseWindow : public ToolWindow {
public:
    virtual void SetUrlTemplate(const std::wstring& url) = 0;
    virtual void Navigate(const std::wstring& url) = 0;
};

using ServiceMaker = Veko::Utility::Handle<Veko::Interface::ServiceInterfaceI> (*)();
// A content window made from the page's parameters; null when it cannot be made.
using ToolsWindowMaker = Veko::Kernel::ContentWindow* (*)(const Veko::Interface::ContentWindowParams& params);

struct OverlayChoice {
    std::vector<Veko::STKPTR> stocks;
    bool relative { false };  // "相对坐标"
};
struct NewBlock {
    std::wstring id;
    std::wstring name;
};

struct ToolsMakers {
    // Services, each under its own full name.
    ServiceMaker alarmMgr { nullptr };  // AlarmMgr, "Veko.Platform.Service.AlarmMgr"
    ServiceMaker alarmSvc { nullptr };  // AlarmSvc, "Veko.Platform.Service.AlarmSvc"
    ServiceMaker logUISvc { nullptr };  // Veko::Service::CLogUISvc, "Veko.Platform.Service.LogUISvc"
    // Queues a condition order for the stock at the address: mode 0 adds it, 1 changes the
    // order named by its "ConditionID". Nothing is sent without the cloud service.
    void (*submitConditionOrder)(const Json::Value& condition, const Veko::STKPTR& stock, const std::wstring& url,
                                 HWND owner, int mode) { nullptr };

    // Modeless windows, new and not yet made.
    CollectorWindow* (*collector)() { nullptr };
    AlertSetWindow* (*alertSet)() { nullptr };
    AlertListWindow* (*alertList)() { nullptr };
    DiagnoseWindow* (*diagnose)() { nullptr };

    // Modal dialogs of the alarms, blocks and contracts.
    // CDlgSelfBlockAdd: the name entered on OK; `title` empty keeps the dialog's own.
    std::optional<std::wstring> (*blockName)(const std::wstring& name, const std::wstring& title) { nullptr };
    void (*virtualStockList)() { nullptr };  // CDlgVStockList
    // CDlgSelect: the chosen stock on OK.
    std::optional<Veko::STKPTR> (*selectContract)() { nullptr };
    std::optional<OverlayChoice> (*overlayStocks)() { nullptr };  // CDlgSelOvlpStk
    std::optional<NewBlock> (*addBlock)() { nullptr };            // CDlgAddBlock
    // CDlgSelfStockAdd with the stock key objects of an array (anything else: none).
    void (*addToBlock)(const Json::Value& stocks) { nullptr };
    void (*blockManager)() { nullptr };  // CDlgSelfStockMng
    // CDlgBatchOperation: the chosen stock key objects (an array) on OK.
    std::optional<Json::Value> (*batchOperation)(const Json::Value& stocks, const std::wstring& blockId,
                                                 const std::wstring& title) { nullptr };
    // CDlgAddAlertNormal: `condition` to start from (or the stored order), `alarm` the stored
    // alarm record being changed (null for none), `mode` 1 changes the existing order.
    void (*alertEditor)(const Json::Value& condition, const std::wstring& title, const Veko::STKPTR& stock,
                        const Json::Value& alarm, int mode) { nullptr };
    void (*spreadAlertEditor)(const Veko::STKPTR& stock) { nullptr };  // CDlgAddAlertArbi

    // The tools' own dialogs.
    void (*newFunction)() { nullptr };              // CDlgNewFunction
    void (*captureScreen)(HWND owner) { nullptr };  // CDlgCaptureScreen
    // CDlgCEFPopup on the address; a width or height of 0 keeps its own size.
    void (*browserPopup)(const std::wstring& url, int width, int height) { nullptr };
    // CDlgSysInfo with its caption (empty keeps its own) and the instruction's parameters.
    void (*systemInfo)(const std::wstring& caption, const Veko::Interface::InstructParams& params) { nullptr };
    void (*webPopup)(const std::wstring& url) { nullptr };  // CDlgWebPop

    // Content windows.
    ToolsWindowMaker logUI { nullptr };   // CWLogUI, "LogUI"
    ToolsWindowMaker logUI6 { nullptr };  // CWLogUI6, "LogUI6"
    ToolsWindowMaker web { nullptr };     // CWWeb, "Web" and "WebNews"
    ToolsWindowMaker cefWeb { nullptr };  // CWCEFWeb, "CEFWeb" and "CEFWebNews"
};

ToolsMakers GetToolsMakers();
void SetToolsMakers(const ToolsMakers& makers);

}  // namespace zrtools
