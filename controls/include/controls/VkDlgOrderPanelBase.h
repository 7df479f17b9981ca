// CVkDlgOrderPanelBase: the base of the order panels, the child dialogs in which a user picks a
// contract, a price and a quantity for the active trade account. It follows the active account
// and the contract of the active window, loads the contract record from the trade contract
// service, subscribes to its quotes (its subscriber hears pushes only while it has a contract),
// routes the normal centre's trade messages to the order logic on the UI thread, queries the
// largest openable volumes and the margin and commission rates, and paints its background from
// theme colours through a back buffer. What the panel shows inside belongs to the derived class.
//
// Threads: OnVekoNotify (a centre worker) touches only the mailbox and posts 40001; the quote
// callback (a quote worker) touches only the pool of pending stocks, the pending quote snapshot
// (m_lockQuoteSnapshot guards it and the stock whose quotes are wanted) and posts 40007.
// Everything else runs on the UI thread, where the 40007 handler moves the snapshot into
// m_dynData, so the UI thread never reads a quote a worker is writing. WM_DESTROY and the
// destructor detach both receivers before any member goes.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "controls/ControlsExport.h"
#include "controls/OrderUniformControl.h"
#include "controls/VkDlgOperate.h"
#include "sdk/core/Handle.h"
#include "sdk/core/Shared.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"

class CVkButton2;

class ZRCTRLS_API CVkDlgOrderPanelBase : public CVkDlgOperate2,
                                         public COrderUniformControl,
                                         public Veko::Kernel::MsgReceiver,
                                         public Veko::Kernel::QuoteReceiver {
    DECLARE_DYNAMIC(CVkDlgOrderPanelBase)

public:
    // A queued centre message (wParam the mailbox, lParam its number) and new quote data.
    static constexpr UINT VekoMsgPosted = 40001;
    static constexpr UINT DynDataPosted = 40007;
    // The timer that sends a put-off volume query, and the least time between two.
    static constexpr UINT_PTR MaxOpenTimer = 100;
    static constexpr DWORD MaxOpenInterval = 1000;
    static constexpr int MaxOpenFunction = 6044;
    static constexpr int CommissionFunction = 6078;
    static constexpr int MarginFunction = 6079;

    // Copies the configuration as the account and reads the trading defaults; a missing trade
    // configuration raises NullHandleException.
    CVkDlgOrderPanelBase(UINT templateId, CWnd* parent, const Json::Value& config);
    ~CVkDlgOrderPanelBase() override;

    // Three check buttons of which at most one is ticked; all three may be off.
    static void FOKFAK_SetCheck(CVkButton2& first, CVkButton2& second, CVkButton2& third, HWND clicked);
    bool IsSupportFOKFAK() const;
    bool IsSupportGIS() const;

    // The largest openable buy and sell volumes at the price: one pair of 6044 requests per
    // second, a call inside it put off to timer 100 with its arguments. Always false.
    bool QueryMaxOpen(const std::wstring& priceText, const std::wstring& priceKind);
    // The engine's cache first, else a request; false without the trade engine.
    bool QueryMarginRate();
    bool QueryCommissionRate();
    // The price kind of an order and its price; kindSource 1 opening, 2 closing applies the
    // configured offset of that kind.
    unsigned long GetPrice(unsigned long direction, const std::wstring& priceText, const std::wstring& priceKind,
                           int level, int kindSource, double& price, bool flag);
    void ReLayout();
    // For derived panels to map to the theme message.
    LRESULT OnThemeChanged(WPARAM, LPARAM);

    virtual void Paint();
    virtual void LoadTheme();
    // The derived panel refreshes itself from m_dynData here.
    virtual void OnDynData() {}
    virtual void OnExitTrade();
    virtual void PushDynData();
    virtual void SubscribeMsg();
    virtual void Resize(UINT type, int cx, int cy);
    virtual void OnAccountChanged(const Json::Value& account);
    virtual bool OnMarginRate(const Json::Value& request, const Json::Value& answer);
    virtual bool OnCommissionRate(const Json::Value& request, const Json::Value& answer);
    virtual bool OnQueryMaxOpenCB(const Json::Value& request, const Json::Value& answer);
    virtual void ProcessVekoMsg(long id, const Json::Value& payload, const Json::Value& payload2);
    // Whether the panel changed its contract to the stock's.
    virtual bool OnChangeStock(const Veko::STKPTR& stock, const Json::Value& params, bool force);
    virtual void OnLockUnlock() {}

    BOOL OnInitDialog() override;
    void OnPreDestroy() override;
    void ChangeStock(const Veko::STKPTR& stock, const Json::Value& params) override;
    // The quote callback, on a quote worker: pools the current stock's update and posts 40007.
    virtual void OnDynData(const Veko::STKPTR& stock, const Json::Value& json);
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;

protected:
    void OnOK() override {}
    void OnCancel() override {}
    void OnUserCfgChanged() override;
    bool OnStepDataReturn(HWND window, const Json::Value& request, const Json::Value& answer) override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor);
    afx_msg LRESULT OnCtlColorPlain(WPARAM dc, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnVekoMsg(WPARAM pool, LPARAM number);
    afx_msg LRESULT OnDynDataMsg(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

    bool m_bStockLock { false };
    bool m_bFuturesSwitch { false };
    COLORREF m_clrPopupBack { 0 };
    COLORREF m_clrPopupSunken { 0 };
    HDC m_hMemDC {};
    HBITMAP m_hMemBitmap {};
    HBRUSH m_hSunkenBrush {};
    HBRUSH m_hTradeBackBrush {};
    std::wstring m_strDeferredPrice;
    std::wstring m_strDeferredPriceKind;
    DWORD m_dwLastMaxOpenQuery { 0 };
    Veko::Utility::Handle<Veko::Utility::Shared> m_hOwned;

private:
    // Makes the stock the current one and the one whose quotes the workers pass on.
    void SetCurrentStock(const Veko::STKPTR& stock);
    // Moves the snapshot a worker left into m_dynData (UI thread).
    void TakeQuoteSnapshot();
    void FollowActiveWindow();
    void ClearContract();
    void SubscribeCurrentStock();
    // The subscriber is registered for pushes only while the panel has a stock.
    void ListenToQuotes(bool listen);
    bool SendPanelRequest(int function, const Json::Value& parameters, const wchar_t* tag);
    void ReleaseReceivers();
    void FreeBackBuffer();

    std::mutex m_lockQuoteSnapshot;
    Veko::STKPTR m_stkQuoted { -1, L"", -1, -1 };
    Veko::DynItemData m_dynSnapshot {};
    bool m_bSnapshotTaken { true };
    bool m_bQuotesListened { false };
};
