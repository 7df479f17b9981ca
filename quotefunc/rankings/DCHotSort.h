// CDCHotSort: the display of the rankings page. It lays out a grid of ranking panes under a
// title strip, feeds them from its HotRankingEngine and keeps the rankings fresh with three
// timers of the time service: the refresh (the option's period, only while active), the retry
// (2 s, until the first ranking arrived; three rebuilds of the scope at most) and the day
// (60 s; a new local day empties the process's scope cache).
//
// The strip, the title bands and the separators are painted into a memory picture of the
// display's size, kept while the size stays, and copied to the page window in one BitBlt.
//
// Full mode shows nine panes in three rows with their title bands and the scope's overall
// title; simple mode takes its panes from the persistent data ("Titles", "SortType",
// "ShowType", "Type"), one strip title per column, at most six rows and six columns.
//
// Threads: everything runs on the user-interface thread except two callbacks, which only
// post to the page window: TakeText (a request's data arrived, on a high-performance centre
// worker, under the subscriber's lock) posts 11025 code 2048 with the key's number in
// m_textPool; OnVekoNotify (a normal-centre worker) posts 11026 with codes 3, 7, 9 and 10 (the
// timer payload's number in m_jsonPool). `postLock` guards the page window and the owner
// handle they read; the UI thread changes both only under it. Close detaches both callbacks
// and waits for a running one; the engine is touched on the UI thread only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/afx/afxwin.h"
#include "rankings/HotRankingEngine.h"
#include "rankings/HotSortList.h"
#include "rankings/HotSortPane.h"
#include "report/ReportQuoteSubscriber.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/MsgReceiver.h"

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

namespace zrfunc {

// 11025's code of an arrived request key (data: its number in the text pool).
inline constexpr std::int32_t RankingKeyArrived = 2048;
// The panes' control identifiers start here.
inline constexpr UINT FirstHotPaneId = 9988;
// A page file cannot make more rows or columns than this.
inline constexpr int MaxHotSortLines = 6;

class CDCHotSort : public Veko::Kernel::MsgReceiver, public PendingTextReceiver, public HotSortHost {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using MenuRow = std::map<std::wstring, std::wstring>;
    using MenuRows = std::vector<MenuRow>;

    // `parent` may be null: such a display draws nothing until SetParentWindow.
    CDCHotSort(Veko::Interface::ContentWindowI* owner, HWND parent);
    ~CDCHotSort() override;

    // Reads the configuration, builds the panes, subscribes and starts the timers; 1.
    virtual int Init();
    void SetOwnerHandle(const OwnerHandle& window);
    void SetParentWindow(HWND parent);

    void Move(int x, int y, int width, int height);
    void Redraw();
    void Activate();
    void Deactivate();
    // Rebuilds the panes in simple or full mode.
    void SwitchLayout(bool simple);
    // The same once the page's queue gets to it: a list that asked for it may still be running.
    void RequestLayout(bool simple);
    // "SaveParam": the module's default scope and "ActiveStock".
    void Save();
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, const MenuRows& rows);
    int OnMenuCommand(const MenuRow& row);
    // Deletes the timers and ends both callbacks; nothing reaches the display afterwards.
    void Close();

    // 11025 and 11026 on the user-interface thread.
    void OnRankingNotice(std::int32_t code, std::int32_t data);
    void OnNotice(std::int32_t code, std::int32_t data);

    // ---- Worker threads ----
    void TakeText(std::wstring* text) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // ---- HotSortHost ----
    std::vector<CHotSortList*> HotLists() override;
    void SetCurrentStock(const Veko::STKPTR& stock) override { currentStock = stock; }
    OwnerHandle ActionWindow() override;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> ActionPersistentUnit() override;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> ActionTransientUnit() override;
    void RefreshAllRankings() override;

    // The overall title of a scope in full mode; empty for a scope without one.
    static std::wstring ScopeTitle(int scope);
    // The day of the month the day timer compares; the local date unless a test sets one.
    static void SetDayReaderForTesting(int (*reader)());
    static void ResetLastDayForTesting();

    // ---- State (the UI thread's) ----
    Veko::Interface::ContentWindowI* owner { nullptr };
    HWND parentWnd {};  // and ownerHandle: written under postLock
    OwnerHandle ownerHandle;
    HDC parentDC {};
    // The memory picture of the display's size, kept while the size stays.
    HDC memDC {};
    HBITMAP memBitmap {};
    HGDIOBJ memOld {};
    SIZE memSize {};
    RECT rect {};
    RECT stripRect {};
    int rowHeight { 0 };
    int columnWidth { 0 };
    bool active { false };
    Json::Value refreshTimer;
    Json::Value dayTimer;
    Json::Value retryTimer;
    int scope { 0 };
    std::vector<std::unique_ptr<HotSortPane>> panes;
    Veko::Utility::Handle<ReportQuoteSubscriber> subscriber { new ReportQuoteSubscriber };
    HotRankingEngine engine;
    // Always the empty key: a rankings page shows no instrument of its own.
    const Veko::STKPTR activeStock;
    Veko::STKPTR currentStock;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> persistentUnit;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> transientUnit;
    std::vector<std::wstring> stripTitles;
    std::vector<int> configuredCategories;
    std::vector<int> configuredShowTypes;
    bool simple { false };
    int configuredScope { 0 };
    int paneCount { 9 };
    int rowCount { 3 };
    int columnCount { 3 };
    bool rankingArrived { false };
    int retryCount { 0 };
    bool closed { false };

private:
    void ReadSimpleConfiguration();
    void BuildPanes();
    void DestroyPanes();
    void LayoutPanes();
    int GridRows() const;
    bool PrepareMemory(int width, int height);
    void ReleaseMemory();
    void PaintStrip(HDC dc);
    void PaintSeparators(HDC dc);
    // Adds every key to the subscriber's pending keys.
    void AwaitKeys(const std::set<std::wstring>& keys);
    void BuildScope();
    void RequestBlock(int blockScope);
    void FillRankings();
    void OnTimerTick(const Json::Value& payload);
    void OnRetryTick();
    void OnDayTick();
    void RestartRefreshTimer();
    static void DeleteTimer(Json::Value& timer);
    void ApplyTheme();
    bool PostToPage(UINT message, std::int32_t code, std::int32_t data);
    HotSortPane* PaneShowing(int category) const;

    std::mutex postLock;
};

}  // namespace zrfunc
