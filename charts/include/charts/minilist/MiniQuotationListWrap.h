// The root element of a mini quote list. It owns the host record, the list and the scroll bar
// state; it subscribes the visible rows' instruments and repaints a row when its quote
// changes; it turns notifications of both message centres into element messages; it runs the
// list's timers and routes mouse, wheel and keys.
//
// Threads: the quote and text callbacks and the notifications arrive on worker threads; they
// only put a text or a value into one of the receiver's mailboxes (freed with the wrapper, so
// nothing waits for good when the list goes with pushes queued) and post an element message
// through the owner. A push for an instrument whose row message is still queued posts nothing:
// that repaint shows the newest quote. Everything else runs on the user-interface thread.
#pragma once

#include <map>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "charts/minilist/MiniListOwner.h"
#include "charts/minilist/MiniQueuedRows.h"
#include "charts/minilist/MiniQuotationList.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"

// The element messages of the list, delivered to the wrapper's OnMsg.
namespace QLMsg {
inline constexpr UINT ShowHide = 1032;
inline constexpr UINT SortColumn = 1425;
inline constexpr UINT QuoteRow = 1524;
inline constexpr UINT SortAnswer = 1525;
inline constexpr UINT CustomBlocksChanged = 1526;
inline constexpr UINT RepaintAll = 1527;
inline constexpr UINT ThemeChanged = 1528;
inline constexpr UINT ReloadSource = 1529;
inline constexpr UINT Resort = 1530;
// The markets were re-initialised: the market set waits in the value mailbox; whether to
// reload and re-sort is decided on the user-interface thread, where the selected row lives.
inline constexpr UINT MarketsReinitialised = 1531;
inline constexpr UINT RecentBlock = 1924;
inline constexpr UINT Nothing = 1925;
inline constexpr UINT ChooseBlock = 1926;
}  // namespace QLMsg

class CCustomScrollBar;

// Element timers.
inline constexpr UINT QLFlashTimer = 100;
inline constexpr UINT QLFirstRowTimer = 101;
inline constexpr UINT QLResortTimer = 102;

class CMiniQuotationListWrap : public CBaseUI,
                               public Veko::Kernel::QuoteReceiver,
                               public Veko::Kernel::MsgReceiver {
public:
    // Takes the host window's DC; released in OnDestroyElement and the destructor.
    explicit CMiniQuotationListWrap(HWND hostWindow);
    ~CMiniQuotationListWrap() override;

    int OnDestroyElement() override;
    int OnLButtonDown(UINT flags, POINT point) override;
    int OnRButtonDown(UINT flags, POINT point) override;
    int OnLButtonDblClk(UINT flags, POINT point) override;
    int OnMouseWheel(UINT keys, short delta, int x, int y) override;
    int OnKeyDown(UINT key, UINT repeat, UINT flags) override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int OnMouseMove(UINT flags, POINT point) override;
    int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void SetVisible(bool visible) override;
    void OnTimer(UINT elementTimerId) override;

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    void OnText(const std::wstring* text, const Json::Value& extra) override;
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // Registers the notifications, takes the window's DC and starts the flash timer.
    void Attach(HWND hostWindow);
    void Resubscribe();
    void StartFirstRowTimer(int milliseconds);
    // The theme's scroll bar colours, in the bar's order (after a theme change).
    void UpdateScrollBarColours();

    // The context menu over the list: (x, y) on the screen outside the wrapper gives 0 and
    // changes nothing; else the option enquiry (when possible) and the entries of the current
    // selector item are added, command ids from `firstId` on by row index, and 1 is returned.
    using MenuRow = std::map<std::wstring, std::wstring>;
    int BuildMenu(HMENU menu, int firstId, int x, int y, std::vector<MenuRow>& rows);
    // Carries out the row's "Identity"; true for every command of the list, also when nothing
    // could be done, false for any other.
    bool OnMenuCommand(const MenuRow& row);
    // The instruction "InsertCustomStock" for the instrument and block.
    void InsertCustomStock(const std::wstring& blockId, const Veko::STKPTR& stock);

    void SetOwner(MiniListOwnerI* owner) { m_combo = owner; }
    MiniListOwnerI* GetOwner() const { return m_combo; }
    CMiniQuotationList& List() { return m_list; }
    QLHost& Host() { return m_host; }

    // The scroll bar as the list drives it.
    void ShowScrollBar(bool shown);
    void SetScrollRange(int count, int page);
    void SetScrollPos(int pos);
    // The scroll bar's position callback: the first visible instrument.
    void OnScrollPos(int pos);
    // The scroll bar's end of a scroll (code 1) resubscribes.
    void OnScrollEnd(int code);
    bool IsScrollBarShown() const { return m_scrollBarShown; }
    int ScrollBarWidth() const { return m_scrollBarWidth; }
    int ScrollPos() const { return m_scrollPos; }
    int ScrollCount() const { return m_scrollCount; }
    const RECT& ScrollBarRect() const { return m_scrollBarRect; }

    QLHost m_host;
    std::wstring m_sortRequestId;
    CMiniQuotationList m_list;
    MiniListOwnerI* m_combo {};
    // Created by Attach, child 1111 of the host window.
    CCustomScrollBar* m_scrollBar {};
    RECT m_scrollBarRect {};
    bool m_scrollBarShown { false };
    int m_scrollBarWidth { 16 };
    int m_firstRowPending { 0 };
    bool m_periodicSort { false };
    int m_scrollCount { 0 };
    int m_scrollPage { 0 };
    int m_scrollPos { 0 };

private:
    void RequestSort(int column);
    void OnSortAnswer(std::int32_t number);
    void ScrollOne(int delta);
    bool ScrollBarInUse() const;
    void ReleaseHostDC();

    // The instruments whose row message is posted and not yet taken: a push for one of them
    // posts nothing more. Written by the quote workers and the user-interface thread.
    std::mutex m_queuedRowsLock;
    MiniQueuedRows m_queuedRows;
};

// Loads the theme colour "组合内容窗口Tab普通" into `target`; unchanged without it.
void LoadComboTabColour(COLORREF& target);
