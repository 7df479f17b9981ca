// CDlgBlank (template 20014): the trade-notification collector, a hidden window on the desktop
// that listens to six messages of the normal centre and turns them into what the user sees:
// order and trade reports of the accounts (58007020) and stop-order changes (58007159) become
// trade tips, a fired alarm (58007161) brings up 预警列表 and its sound (or waits for the main
// window, 10000551), a changed trade book (10000304) reloads 预警设置, and a session notice
// (10000106) ends the quote session and tells the user once. The frame's readiness (10000551)
// also asks for the new-function introduction.
//
// Threads: OnVekoNotify runs on the centre's workers and only posts the message, with its body,
// through the item pool to the window (TradeNoticeWndMsg); everything else runs on the
// user-interface thread, one message at a time, so the pending alarm and the disconnect guard
// need no lock. An item whose post fails stays in the pool, which frees it.
#pragma once

#include <array>
#include <cstdint>

#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

namespace zrtools {

class CollectorWindow;

inline constexpr std::uint32_t EAccountStepReplyMsg = 58007020;
inline constexpr std::uint32_t StopOrderChangedMsg = 58007159;
inline constexpr std::uint32_t TradeDataChangedMsg = 10000304;

class CDlgBlank : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr int TemplateId = 20014;
    static constexpr UINT TradeNoticeWndMsg = 5121;
    // The collected messages, in the order they are registered.
    static const std::array<std::uint32_t, 6>& CollectedMessages();

    CDlgBlank() = default;
    ~CDlgBlank() override;

    static const platform::DialogTemplate& Template();

    void StartCollecting();
    void StopCollecting();

    // An alarm fired while the main window was hidden and waits for the frame.
    bool AlarmPending() const { return m_alarmPending; }
    // The disconnect box is open.
    static bool DisconnectNoticeOpen();

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

protected:
    // The collector is never closed by a key.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg LRESULT OnTradeNotice(WPARAM pool, LPARAM number);
    DECLARE_MESSAGE_MAP()

private:
    void Dispatch(std::uint32_t msgId, const Json::Value& posted);
    void HandleStepReply(const Json::Value& account, const Json::Value& header, const Json::Value& records);
    void ReportOrders(const Json::Value& account, const Json::Value& records);
    void ReportTrades(const Json::Value& account, const Json::Value& records);
    void ReportStopOrder(const Json::Value& change);
    void OnAlarmTriggered(const Json::Value& posted);
    void OnMainFrameReady();
    void OnSessionNotice();

    bool m_alarmPending { false };
    // The fired alarm that waits: its sound plays once the frame is ready.
    Json::Value m_pendingAlarm;
};

// The collector's slot: a new window, not yet made.
CollectorWindow* MakeCollectorWindow();

}  // namespace zrtools
