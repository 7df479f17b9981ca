// CDCTransactionDetail: the display of the tick detail list. It shows the day's ticks of one
// instrument page by page in side-by-side column groups of its strip list, under a title line
// with the instrument, the keys, the page numbers and four page buttons. It loads the ticks
// from the quote data's "Tick" series, turns their running volumes into each tick's own, shows
// their times in the exchange's (or UTC+8) clock, and asks the subscription service for the
// runs that are missing.
//
// Threads: as its frame (CDCDetailFrame); the tick array, the anchor and the layout belong to
// the user-interface thread.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "sdk/quote/SeriesRecords.h"
#include "ticks/DCDetailFrame.h"
#include "ticks/DataListCtrl.h"
#include "ticks/TickDataBuffer.h"
#include "ticks/TickPaging.h"

namespace zrfunc {

inline constexpr UINT TickListId = 800;
inline constexpr std::int32_t TickDetailNewParamEvent = 203;

class CDCTransactionDetail : public CDCDetailFrame {
public:
    CDCTransactionDetail(const OwnerHandle& owner, HWND parent);
    ~CDCTransactionDetail() override;

    void SetRect(int x, int y, int width, int height) override;
    void Repaint() override;
    // Keys, the wheel and the page buttons.
    bool HandleInput(const MSG* message) override;
    bool ChangeStock(const Veko::STKPTR& key) override;
    void Page(int action) override;
    // Drops the cached tick series; the next series notice reloads.
    void DropSeriesCache() override;
    // 3 reloads from an empty array, 4 follows a theme change; always true.
    bool OnWindowMsg(std::int32_t code, std::int32_t value = 0) override;
    void Reload() override { LoadTicks(); }
    void LoadTicks();
    void ShowChildren(bool show) override;

    bool IsVolumeStaMarket(std::int32_t marketId) const { return volumeStaMarkets.contains(marketId); }
    // The data key of the instrument's "Tick" series.
    Veko::DataKey TickKey() const;
    TickPageLayout Layout() const { return { columnGroups, ticksPerGroup }; }
    // The title line's texts, in the order they are drawn.
    std::vector<std::wstring> TitleTexts() const;

    // ---- State (the UI thread's) ----
    // The four buttons' hit rectangles in the page window: first, last, previous, next page.
    RECT pageButtons[4] {};
    CDataListCtrl list;
    int columnGroups { 0 };
    int visibleRows { 1 };
    std::vector<float> columnWeights { 6, 4, 4, 4 };
    std::vector<float> groupWidths;
    std::vector<int> columnIds { TickTimeColumn, TickPriceColumn, TickVolumeColumn };
    std::set<std::int32_t> volumeStaMarkets;
    std::vector<Veko::TickRecord> ticks;  // capacity() is `capacity`
    int capacity { 0 };
    bool fromStart { false };
    int count { 0 };
    int ticksPerGroup { 1 };
    // The list's rows: `count` of them, made from the ticks at each load.
    std::vector<TickRow> rows;
    TickDataBuffer buffer;

protected:
    std::int32_t NewParamEvent() const override { return TickDetailNewParamEvent; }
    void MoveChildren(HWND parent) override;

private:
    void CreateList();
    void ApplyListLook();
    void SetupColumns();
    void BuildColumns();
    // Whether the number of groups changed.
    bool LayoutGroups();
    void PlaceList();
    void ReserveTicks(int needed);
    void FreeTicks();
    // The ticks of the day as shown: own volumes, prices checked, times converted; the lowest
    // serial after a gap, or -1. `inOrder` tells whether every serial rose.
    std::int32_t PrepareTicks(bool& inOrder);
    void RequestRun(std::int32_t startPos) const;
    void FillBuffer();
    LoadedTicks Loaded() const;
    void PaintPageButtons(int textEnd);
    // What the title line in the memory picture was drawn from: a repaint with the same look
    // only copies it again (every series notice repaints, and the title seldom changes).
    struct TitleLook {
        std::vector<std::wstring> texts;
        RECT place {};
        int picture { 0 };
        SIZE size {};
        COLORREF background {};
        COLORREF text {};
        LOGFONTW font {};
        const void* images[4] {};
        bool operator==(const TitleLook& other) const;
    };
    TitleLook CurrentTitleLook() const;
    TitleLook paintedTitle;
    // The strips redraw in full at the next paint unless only new ticks came.
    bool onlyNewTicks { false };
};

}  // namespace zrfunc
