// CComboUI: the combined window's companion. It is a customer of the chart library's message
// agent, so that code on any thread reaches the combination on the user-interface thread by
// sending a window message to the agent's customer window with this customer as wParam; it also
// keeps the combination's window, rectangle and shown flag and draws the divider lines between
// the parts.
//
// It holds a counted reference to its window (m_owner) until the window's PreDestroy drops it;
// messages that arrive after that run no window operation. User-interface thread.
#pragma once

#include <cstdint>
#include <vector>

#include "charts/component/WndMsgAgent.h"
#include "platform/wingdi.h"
#include "sdk/core/Handle.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Interface {
class ContentWindowI;
}
class CWWndCombo;

// Messages that reach the companion through the agent.
namespace ComboMsg {
inline constexpr UINT ActivateWindow = 10000;
inline constexpr UINT Relayout = 1027;
inline constexpr UINT InnerRelayout = 1524;
inline constexpr UINT ToggleQuoteList = 31000;
inline constexpr UINT EnableDividers = 31001;
inline constexpr UINT QueryQuoteList = 31002;
}  // namespace ComboMsg

struct ComboLine {
    std::int32_t x1, y1, x2, y2;
};

class CComboUI : public Veko::Kernel::MsgReceiver, public CMsgCustomer {
public:
    // Registers with the agent.
    CComboUI();
    ~CComboUI() override;
    CComboUI(const CComboUI&) = delete;
    CComboUI& operator=(const CComboUI&) = delete;

    // The agent's delivery (the companion's HandleAgentMsg).
    void OnAgentMsg(UINT message, LPARAM lParam) override;
    // Sends 1027 to the agent's customer window (made on first use) with the companion's
    // customer; a null companion sends it with none, which reaches nobody.
    static void PostRelayout(CComboUI* ui);
    void DrawDividers();

    // The owner as a combined window; null once released.
    CWWndCombo* Owner() const;

    std::vector<ComboLine> m_lines;
    HWND m_hwnd;
    RECT m_rect {};
    bool m_shown { true };
    bool m_linesEnabled { true };
    std::int32_t m_contentId { 0 };
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_owner;
    // The mini quote list's tab look as last loaded from the theme.
    COLORREF m_tabColour { 0 };
};
