// The multi-stock window's companion: it keeps the host window, the window's rectangle in it,
// the shown flag and the view list, paints the cell frames, and is the window's customer of the
// chart library's message agent, through which the cell charts ask it things (its address is
// their "WindowMgr"). It is also what the button bar reads of the window.
//
// Threads: user-interface thread only; the agent delivers on that thread. A worker hands work
// over with 30002 and a MultiStockNotifyRecord, which belongs to the customer from then on.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "charts/buttonbar/ButtonBarOwner.h"
#include "charts/component/WndMsgAgent.h"
#include "sdk/core/Handle.h"
#include "sdk/window/MsgReceiver.h"

namespace Json {
class Value;
}
namespace Veko::Interface {
class ContentWindowI;
}

namespace zrgraph {

class CWMultiStockCombo;

// Messages of the customer (through the agent, wParam the customer).
inline constexpr UINT MulComboActivateCellMsg = 10000;  // lParam: a cell window's handle
inline constexpr UINT MulComboShowInfoMsg = 1525;       // lParam: bool* that receives the flag
inline constexpr UINT MulComboSyncChartsMsg = 1526;     // lParam: the sender's KLineCrosshairLink
inline constexpr UINT MulComboViewTypeMsg = 1527;       // lParam: std::wstring* for the type
inline constexpr UINT MulComboRepaintFramesMsg = 21000;
inline constexpr UINT MulComboQueuedMsg = 30002;        // lParam: MultiStockNotifyRecord*

// A notification queued for the user-interface thread; both parts are heap objects that the
// customer deletes.
struct MultiStockNotifyRecord {
    int number { 0 };
    Json::Value* value { nullptr };
};

class CMulComboUI : public Veko::Kernel::MsgReceiver, public CMsgCustomer, public ButtonBarOwner {
public:
    // Registers with the message agent, making it when there is none.
    CMulComboUI();
    ~CMulComboUI() override;
    CMulComboUI(const CMulComboUI&) = delete;
    CMulComboUI& operator=(const CMulComboUI&) = delete;

    // The agent's delivery; every request that needs the owner does nothing without one.
    void OnAgentMsg(UINT message, LPARAM lParam) override;

    std::vector<ViewLayoutEntry> GetViewList() const { return m_viewList; }

    // ButtonBarOwner.
    int GetBarKind() const override { return m_multiCycle ? 1 : 0; }
    std::vector<ViewLayoutEntry>& GetViewLayouts() override { return m_viewList; }
    bool HasWindow() const override;
    std::uint16_t GetCurrentLayout() override;
    std::optional<ButtonBarPages> GetPageInfo() override;
    std::wstring GetWindowType() override;
    Json::Value Do(const Json::Value& input) override;
    HWND GetWindowHandle() override;

    // "WindowMgr" of the cell windows: this customer's address as unsigned decimal text.
    std::wstring WindowMgrText() const;
    // The owner as the multi-stock window; null without one.
    CWMultiStockCombo* Owner() const;
    void PaintFrames();

    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_owner;
    HWND m_parent {};
    int m_left { 0 }, m_top { 0 }, m_right { 0 }, m_bottom { 0 };
    bool m_shown { true };
    bool m_multiCycle { false };
    std::vector<RECT> m_cellRects;

private:
    void ActivateCell(HWND window);
    void SyncCharts(LPARAM record);
    static void RunQueued(CWMultiStockCombo* owner, MultiStockNotifyRecord* record);

    std::vector<ViewLayoutEntry> m_viewList;
};

}  // namespace zrgraph
