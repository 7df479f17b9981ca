// CDlgDrawOrder (template 2021, "画线下单"): the tool window with which the user arms a draw-line
// order in the draw-line order service: a quantity, two direct order buttons ("委买", "委卖"),
// four condition order buttons ("买", "卖", "平", "反") and the trade-line eraser. A button checks
// the trade lock, the active account's right to trade the active chart's contract and that
// contract, and hands the order's parameters to the service; the user then draws the price on a
// chart. The dialog keeps no order state: Cancel, Escape and a trade-lock change only disarm
// the service and hide the dialog.
//
// The chart component's "DrawOrder" instruction holds the one dialog through MakeDrawOrderDialog;
// the window is made from its template, without a parent, when first needed.
//
// Threads: the message centres deliver on their own threads; the receiver only copies the
// notice into its mailbox and posts 5121 to the window. Everything else runs on the
// user-interface thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "charts/component/ChartWindowMakers.h"
#include "charts/tradelines/DrawOrderBtn.h"
#include "controls/VkImageButton.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

class CDlgDrawOrder : public CDialogEx, public Veko::Kernel::MsgReceiver, public zrgraph::DrawOrderDialog {
public:
    static constexpr UINT TemplateId = 2021;
    static constexpr int IdAmount = 2041;
    static constexpr int IdSpin = 3030;
    static constexpr int IdDirectBuy = 2230;
    static constexpr int IdDirectSell = 2031;
    static constexpr int IdBuy = 2229;
    static constexpr int IdSell = 2030;
    static constexpr int IdClose = 5015;
    static constexpr int IdReverse = 2032;
    static constexpr int IdEraser = 2033;
    // Escape pressed over this window while the frame is not in front; lParam points to the
    // byte that says the key was handled.
    static constexpr UINT EscapeRelayMsg = 22101;
    static constexpr UINT ReservedMsg = 2546;
    static constexpr UINT DisarmMsg = 2547;
    // A message-centre notice handed over from the centre's thread through the mailbox.
    static constexpr UINT CentreNoticeMsg = 5121;
    static constexpr std::uint32_t ActiveWindowChanged = 10000008;
    static constexpr std::uint32_t ThemeChanged = 10000705;
    static constexpr std::uint32_t SmartOrderState = 58007154;
    static constexpr std::uint32_t TradeLockChanged = 58007057;

    CDlgDrawOrder();
    ~CDlgDrawOrder() override;

    // Makes the window from the template when there is none; false when it cannot be made.
    bool MakeWindow();

    // zrgraph::DrawOrderDialog, each making the window first.
    HWND RememberedOwner() override { return m_chartWnd; }
    void CentreOn(HWND owner) override;
    void ShowCloseButton(bool show) override;
    void ShowReverseButton(bool show) override;
    void SetQuantityText(const std::wstring& text) override;
    void ShowOnTop() override;

    // The order buttons' actions.
    void OnDirectBuy();
    void OnDirectSell();
    void OnConditionBuy();
    void OnConditionSell();
    void OnConditionClose();
    void OnConditionReverse();

    // The integer of the text's leading decimal digits; 0 when it starts with none, and no more
    // than the largest int.
    static int LeadingAmount(const std::wstring& text);
    // The side to close or reverse from the positions of a contract: 1 (sell) for longs only,
    // 0 (buy) for shorts only, 2 when both are held, -1 when none is.
    static int PositionSides(const Json::Value& positions);

    // While it is true the dialog is inside an action that waits for the user; a holder that
    // lets it go then leaves the deletion to the dialog (DeleteWhenIdle).
    bool IsBusy() const { return m_busy > 0; }
    // Hides the dialog and deletes it once its running action has returned.
    void DeleteWhenIdle();

    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    // Return in the quantity does not end the tool window.
    void OnOK() override {}
    // Disarms the service and hides the dialog, which stays made.
    void OnCancel() override;
    void PostNcDestroy() override;

    afx_msg void OnEraser();
    afx_msg void OnCloseCommand() {}
    afx_msg LRESULT OnEscapeRelay(WPARAM key, LPARAM handled);
    afx_msg LRESULT OnReservedMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnDisarmMsg(WPARAM, LPARAM);
    afx_msg LRESULT OnCentreNotice(WPARAM, LPARAM number);
    afx_msg LRESULT OnDeleteNow(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

public:
    // What tells the order buttons apart.
    struct OrderKind;

private:
    void RunOrder(const OrderKind& kind);
    // Step 1 of every button: false when trading is locked (with the box when `tell`).
    bool PassesLock(bool tell);
    void Tell(const wchar_t* text);
    void StyleButtons();
    void LoadEraserPicture();

    HWND m_chartWnd;
    CEdit m_editAmount;
    CSpinButtonCtrl m_spinAmount;
    CDrawOrderBtn m_btnDirectBuy;
    CDrawOrderBtn m_btnDirectSell;
    CDrawOrderBtn m_btnBuy;
    CDrawOrderBtn m_btnSell;
    CDrawOrderBtn m_btnClose;
    CDrawOrderBtn m_btnReverse;
    CVkImageButton m_btnEraser;

    // The window as the centres' threads read it.
    std::atomic<std::uint32_t> m_window { 0 };
    int m_busy { 0 };
    // Counts the disarms, so that an action waiting for the user learns of one in between.
    unsigned m_disarms { 0 };
    bool m_deleteWhenIdle { false };
};

// The dialog for the "DrawOrder" instruction, not yet a window. The instruction owns what it
// gets; letting it go while the dialog waits for the user (a message box, the side chooser)
// leaves the deletion to the dialog once the wait is over.
zrgraph::DrawOrderDialog* MakeDrawOrderDialog();
// The dialog behind what MakeDrawOrderDialog made; null for anything else.
CDlgDrawOrder* DrawOrderDialogWindow(zrgraph::DrawOrderDialog* made);
