// CDCKLineF1: the K-line data list, the display object of the content window "KLineF1Chart".
// For the instrument, cycle and interval held in its window's persistent data unit it copies
// every bar the quote data service holds into one buffer and shows them in a grid, one row per
// bar under one title row, newest last. A changed key re-subscribes and reloads; the series
// notices of the subscription reload it too, so that a list beside a live chart gains the
// new bar.
//
// Threads: everything runs on the user-interface thread except OnSeriesData, which comes on a
// high-performance centre worker and only posts 11027 to the page window. noticeLock guards
// noticeWindow and noticeTarget, which that worker reads; noticePending keeps one post queued
// at a time.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/DataKey.h"
#include "sdk/quote/SeriesRecords.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"
#include "sdk/util/ItemData.h"

class CCustomGrid;
class CWnd;

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

namespace zrfunc {

inline constexpr UINT KLineF1GridId = 65535;
inline constexpr UINT KLineF1SeriesMsg = 11027;
inline constexpr std::uint32_t KLineF1CycleChangedMsg = 10000867;
inline constexpr int KLineF1Columns = 7;

class CDCKLineF1 : public Veko::Kernel::MsgReceiver, public Veko::Kernel::QuoteReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    using MenuRows = std::vector<std::map<std::wstring, std::wstring>>;

    // `page` may be null: then there is no grid, and Move only stores.
    CDCKLineF1(Veko::Interface::ContentWindowI* owner, HWND page);
    ~CDCKLineF1() override;

    // Once, after construction: the grid window and its set-up; 1.
    int CreateGrid();
    // Reads the key from the persistent data unit; a changed one re-subscribes and reloads. 1.
    int RequestData();
    // Completes an any-minute or any-day cycle with its interval (asking the user when none
    // is stored), stores both, requests the data and announces the change. 1.
    int ChangeCycle();
    void Move(int x, int y, int width, int height);
    void MeasureRowHeight();
    void ApplyColours();
    // Frees the bars and leaves the subscription.
    void Unsubscribe();
    // "期权询价" and a separator at the top while the option enquiry is available.
    void BuildMenu(HMENU menu, int firstId, MenuRows& rows);
    bool OnMenuCommand(const std::map<std::wstring, std::wstring>& row);
    // The owner's handle, for the notices; set by the window after construction.
    void SetOwnerHandle(const OwnerHandle& handle);
    // A series notice arrived on this thread: reloads when the bar count or the last bar changed.
    void OnSeriesNotice();

    void OnSeriesData(const Veko::DataKey* request, const Json::Value& extra) override;

    // ---- What a cell shows (row 0 is the title row) ----
    std::wstring CellText(int row, int col) const;
    COLORREF CellTextColour(int row, int col) const;
    // Column 6's title for the stock's group kind.
    static const wchar_t* LastColumnTitle(int groupKind);
    // Group kinds 100-102 and 110-112 (futures) show open interest in column 6.
    static bool ShowsOpenInterest(int groupKind);
    // The text, or "***" when it is wider than `width` less the right margin.
    static std::wstring ShownText(HDC dc, const std::wstring& text, int width);
    static bool IsDayBasedCycle(const std::wstring& cycle);
    static bool CycleTakesInterval(const std::wstring& cycle);
    // The grid's first shown and active row for `bars` bars in a view of `viewRows` rows.
    static int FirstShownRow(int bars, int viewRows);
    bool GridReady() const;

    // ---- State (see the class comment) ----
    Veko::Interface::ContentWindowI* owner { nullptr };
    OwnerHandle ownerHandle;
    HWND pageWnd { nullptr };
    CWnd* pageCWnd { nullptr };
    HDC pageDC { nullptr };
    RECT rect {};
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> persistentUnit;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> transientUnit;
    bool subscribeNow { true };
    // True once a key was read: the first read always counts as a change.
    bool keyRead { false };
    Veko::DataKey key;
    std::shared_ptr<Veko::BaseItemData> item;
    std::vector<Veko::KLineBar> bars;
    int fixedRows { 1 };
    bool unitConversion { false };
    double priceScale { 1.0 };
    int priceDecimals { 0 };
    double conversionRate { 1.0 };
    int conversionDecimals { 0 };
    int groupKind { 0 };
    int rowHeight { 20 };
    CCustomGrid* grid { nullptr };

private:
    // The key as the data unit holds it now; false without a data unit.
    bool ReadKey(Veko::DataKey& read);
    void Resubscribe();
    void ReadPriceFormat();
    void LoadBars();
    // Whether the key names something the data service can serve.
    bool KeyRequestable() const;
    // Whole data rows the grid's client area holds, less one.
    int ViewRows() const;
    std::wstring PriceText(std::int32_t value) const;
    static void DrawCellCallback(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top, int right,
                                 int bottom);
    void DrawCell(HDC dc, int row, int col, RECT cell);

    std::mutex noticeLock;
    HWND noticeWindow { nullptr };
    OwnerHandle noticeTarget;
    std::atomic<bool> noticePending { false };
};

}  // namespace zrfunc
