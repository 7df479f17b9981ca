// CZRToolsApp: the tools library's application object. It keeps the component's single modeless
// windows (the trade-notification collector and the two alarm windows, made through their
// slots of ToolsMakers; the all-log window and the trade tip), the reference to the log dialog of the newest "LogUI" window, and the
// commands the instructions and the block and alarm dialogs share: the alarm gate, the block
// name prompt, custom blocks, the active window's stock and block, and web addresses per
// variety. It registers for no message.
//
// Releasing a window destroys it when it is still there, deletes it and forgets it; a window
// that cannot be made is deleted at once and made again by the next request.
//
// Threads: the user-interface thread, which also loads the library.
#pragma once

#include <memory>
#include <string>

#include "platform/afx/afxwin.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko {
class Block;
}

namespace zrtools {

class AlertListWindow;
class AlertSetWindow;
class CollectorWindow;
class CDlgLogUI;
class CDlgShowAllLog;
class CDlgShowTempLog;

class CZRToolsApp : public CWinApp, public Veko::Kernel::MsgReceiver {
public:
    CZRToolsApp();
    ~CZRToolsApp() override;

    // The tools library's application object (a test program's own in a test), or null.
    static CZRToolsApp* Instance();

    BOOL InitInstance() override;
    int ExitInstance() override;

    // Releases the alarm-settings window, the alarm-list window and the collector.
    void ReleaseWindows();
    // Makes the collector (template 20014, on the desktop) unless it is there.
    void CreateCollector();
    CollectorWindow* Collector() const { return m_collector.get(); }

    // Made on the main window when missing, then reloaded, shown and centred; nothing without
    // the frame service.
    void ShowAlertSet();
    // Made on the desktop, top-most, when missing; then reloaded, shown and centred.
    void ShowAlertList();
    // Made on the desktop, top-most and hidden, when missing.
    void EnsureAlertSetWindow();
    AlertSetWindow* AlertSet() const { return m_alertSet.get(); }
    AlertListWindow* AlertList() const { return m_alertList.get(); }
    // Through the alarm-settings window, when there is one.
    void PlayAlertSound(const Json::Value& alarm);

    // The alarm gate: true when alarms are on, or the user agreed to switch them on (the
    // question's default answer is No); false without the alarm manager, without asking.
    bool EnsureAlarmEnabled(HWND owner);
    // The custom-block name prompt: a current name renames ("重命名板块"). Empty unless OK.
    std::wstring AskBlockName(const std::wstring& currentName);
    // Block "CUSTOM_BLOCK_ID_" + number of the base quote data service, made when missing,
    // titled as a custom block with the name and the creation time; the custom blocks are saved.
    // Empty without the service.
    Veko::Utility::Handle<Veko::Block> CreateCustomBlock(int number, const std::wstring& name);
    // The active content window's "ActiveStock" and "ActiveBlock" after it saved its state; the
    // invalid key and an empty text when there is none.
    void GetActiveStockAndBlock(Veko::STKPTR& stock, std::wstring& block);
    // Every "/au/" of the address with the variety of the stock's trade code in its place.
    std::wstring ReplaceVarietyInUrl(const Veko::STKPTR& stock, const std::wstring& address);

    // The all-log window "日志窗口" and the trade tip "交易提示", made on `parent` (null: the
    // desktop) when missing and kept until the library unloads; null when they cannot be made.
    CDlgShowAllLog* EnsureAllLog(HWND parent);
    CDlgShowTempLog* EnsureTempLog(HWND parent);
    CDlgShowAllLog* AllLog() const { return m_allLog.get(); }
    CDlgShowTempLog* TempLog() const { return m_tempLog.get(); }

    // The block text the custom-block dialogs share.
    std::wstring& BlockText() { return m_blockText; }

    // The log dialog of the newest "LogUI" window: set by that window when it makes its dialog,
    // cleared by it when it ends (a newer window's dialog is kept then).
    void RegisterLogDialog(CDlgLogUI* dialog) { m_logDialog = dialog; }
    void UnregisterLogDialog(CDlgLogUI* dialog)
    {
        if (m_logDialog == dialog) m_logDialog = nullptr;
    }
    CDlgLogUI* LogDialog() const { return m_logDialog; }

private:
    void ReleaseLogWindows();

    std::unique_ptr<CollectorWindow> m_collector;
    std::unique_ptr<AlertListWindow> m_alertList;
    std::unique_ptr<AlertSetWindow> m_alertSet;
    std::unique_ptr<CDlgShowAllLog> m_allLog;
    std::unique_ptr<CDlgShowTempLog> m_tempLog;
    CDlgLogUI* m_logDialog { nullptr };
    std::wstring m_blockText;
};

// The letters of a code before its first digit, the first character never tested: rb2105 gives
// rb, 8888 gives 8; empty when no ASCII digit follows the first character.
std::wstring GetVarietyFromCode(const std::wstring& code);

}  // namespace zrtools
