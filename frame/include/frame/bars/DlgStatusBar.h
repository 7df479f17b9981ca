// CDlgStatusBar: the strip at the bottom of the main frame: logo, three index-ticker items,
// function and account buttons, the quote connection's picture and the clock (template 7000).
// What shows comes from statebarCfg.json ("LayoutCfg", "IndexCfg").
//
// The window code runs on the user-interface thread. OnVekoNotify, OnHPMsg and the quote
// subscriber run on centre worker threads and only post to the window, set atomics and log.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "frame/bars/StatusBarIds.h"
#include "sdk/quote/VirDate.h"
#include "sdk/window/MsgReceiver.h"

class CStatusBarStatic;
class CVKBmpButtonEx;
class CQuoteSubscriber;
namespace Gdiplus {
class Bitmap;
}

inline constexpr UINT TickerReloadMsg = 1084;
inline constexpr UINT RestartCheckMsg = 1086;
inline constexpr UINT AccountsChangedMsg = 5376;
inline constexpr UINT ReconnectPromptMsg = 5377;
inline constexpr UINT SessionImageMsg = 20001;

// "[Data Alert]" lines to the frame's log at debug level.
void TraceDataAlert(const std::wstring& text);

// One instrument of the index ticker.
struct TickerRow {
    std::wstring name;
    std::wstring extraKind;
    std::wstring priceText;
    std::wstring changeText;
    std::wstring extraText;
    Veko::STKPTR stock;
    std::wstring priceFormat;
};

// "market,code" back into an instrument (market and serial -1); a field of 64 characters or
// more is not taken.
Veko::STKPTR ParseStockText(const std::wstring& text);

class CDlgStatusBar : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    // Item keys.
    enum Item { Index0, Index1, Index2, News, Logo, Connection, Clock, ItemCount };
    static constexpr UINT_PTR ClockTimer = 0;
    static constexpr UINT_PTR ConnectingTimer = 2;
    static constexpr UINT_PTR CloudTimer = 4;
    static constexpr UINT SettingsCommand = 1000;

    explicit CDlgStatusBar(CWnd* parent = nullptr);
    ~CDlgStatusBar() override;
    BOOL Create(CWnd* parent);

    void Refresh(int flag);
    void Layout();
    void LayoutIndexItems(int width0, int width1, int width2);
    void RefreshAccountButtons();
    void LoadLogo();
    void LoadTicker();
    void UpdateTickerRow(const Veko::STKPTR& stock);
    void UpdateSessionTip();
    void PostQuoteLoginState(const Json::Value& body);

    int CountDomesticFuturesContracts();
    bool JudgeNeedPopRestartAlertMsgBox();
    bool JudgeContractCountBigFall();

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    // For tests.
    CStatusBarStatic* GetItem(int key) const;
    CVKBmpButtonEx* GetButton(UINT id) const;
    const std::vector<TickerRow>& Rows() const { return m_rows; }
    bool ConnectionNormal() const { return m_connectionNormal.load(); }
    int TickerLimit() const { return m_tickerLimit; }
    CQuoteSubscriber* Subscriber() const;
    int LastContractCount() const { return m_nLastContractCount; }
    const Veko::Utility::VirDate& LastRestartPrompt() const { return m_vdLastRestartMsg; }
    bool RestartCheckPending() const { return m_restartCheckPending.load(); }

    // The local clock the bar reads (the clock item and the data alert); tests set their own.
    using LocalClock = std::function<Veko::Utility::VirDate()>;
    static void SetLocalClockForTesting(LocalClock clock);
    static Veko::Utility::VirDate LocalNow();

protected:
    DECLARE_MESSAGE_MAP()
    int OnCreate(LPCREATESTRUCT create);
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}
    void OnDestroy();
    void OnSize(UINT type, int cx, int cy);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnTimer(UINT_PTR id);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnContextMenu(CWnd* wnd, CPoint point);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    LRESULT OnTickerReload(WPARAM, LPARAM);
    LRESULT OnQuoteRowChanged(WPARAM, LPARAM);
    LRESULT OnRestartCheck(WPARAM, LPARAM);
    LRESULT OnItemSwitched(WPARAM, LPARAM);
    LRESULT OnAccountsChanged(WPARAM, LPARAM);
    LRESULT OnReconnectPrompt(WPARAM, LPARAM);
    LRESULT OnSessionImage(WPARAM, LPARAM);
    LRESULT OnThemeRefresh(WPARAM, LPARAM);
    LRESULT OnSessionTip(WPARAM, LPARAM);

private:
    void CreateItems();
    void CreateButtons();
    void CreateButton(const std::wstring& name);
    void SetButtonPicture(CVKBmpButtonEx& button, const std::wstring& picture);
    void OnButtonCommand(UINT id);
    void OnSettingsCommand();
    void OnItemDblClk(int key, int textIndex);
    void OpenWebSites(const std::wstring& itemName);
    void ClockTick();
    void CloudTick();
    void SessionImage();
    void SaveTicker();
    void RefreshSessionState();
    void OnSessionStatus(int oldStatus, int newStatus);
    int KeyOf(HWND window) const;

    std::map<int, std::unique_ptr<CStatusBarStatic>> m_items;
    std::map<UINT, std::unique_ptr<CVKBmpButtonEx>> m_buttons;
    Gdiplus::Bitmap* m_logo { nullptr };
    int m_logoWidth { 0 };
    int m_logoGap { 2 };
    bool m_compact { false };
    bool m_logoShown { false };
    int m_cloudState { -1 };
    int m_indexWidths[3] { 320, 320, 320 };
    int m_clockWidth { 70 };
    int m_tickerLimit { 0 };
    int m_animationStep { 0 };
    std::atomic<bool> m_connectionNormal { false };
    // The items exist and have windows: the centre threads may look at them.
    std::atomic<bool> m_itemsReady { false };
    std::vector<TickerRow> m_rows;
    Veko::Utility::Handle<CQuoteSubscriber> m_subscriber;
    Veko::Utility::VirDate m_vdLastRestartMsg;
    int m_nLastContractCount { 0 };
    std::atomic<bool> m_restartCheckPending { false };
};
