// CDCPriceVolumeDetail: the price-volume distribution of one instrument's trading day. A main
// grid lists the prices traded, highest first, with each level's volume, its share of the
// day's volume as a bar split into the selling (fall colour) and buying (rise colour) sides,
// and the bid ratio; below it a grid of the day's trades by nature (futures-like markets
// only). It reads the "PriceVolumeDistribution" series and the whole day's cached ticks, and
// rebuilds on every series notice of its subscription, on a re-initialised market and at a
// change of instrument.
//
// Threads: as its frame (CDCDetailFrame). The message-centre callbacks (30007, 40001 and
// 10000704 on centre workers) only post 11026 to the page window; the levels, the statistics
// and the grids belong to the user-interface thread.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "sdk/quote/SeriesRecords.h"
#include "ticks/DCDetailFrame.h"
#include "ticks/TradeNatures.h"

class CCustomGrid;

namespace zrfunc {

inline constexpr UINT PriceVolumeGridId = 800;
inline constexpr UINT PriceVolumeNatureGridId = 810;
inline constexpr std::int32_t PriceVolumeNewParamEvent = 204;
// 11026's codes beyond the frame's.
inline constexpr std::int32_t DetailSessionActiveCode = 1;
inline constexpr std::int32_t DetailMarketReinitCode = 2;

// Where one level row's cell of column 1 paints: the volume text, the dotted bar frame, the
// two bars and the share text.
struct PriceVolumeBars {
    RECT volumeText {};
    RECT frame {};
    RECT down {};
    RECT up {};
    RECT shareText {};
};

class CDCPriceVolumeDetail : public CDCDetailFrame {
public:
    CDCPriceVolumeDetail(const OwnerHandle& owner, HWND parent);
    ~CDCPriceVolumeDetail() override;

    void SetRect(int x, int y, int width, int height) override;
    void Repaint() override;
    // Page keys scroll the main grid; the wheel pages and is left to the grid.
    bool HandleInput(const MSG* message) override;
    bool ChangeStock(const Veko::STKPTR& key) override;
    void Page(int action) override;
    void ShowChildren(bool show) override;
    // 1 session active, 2 market re-initialised (value: the market), 3 options, 4 theme.
    bool OnWindowMsg(std::int32_t code, std::int32_t value = 0) override;
    void Reload() override;
    void DropSeriesCache() override;
    void Detach() override;

    // The series asks, made before anything else at a change of instrument.
    void RequestDistribution(const Veko::STKPTR& key) const;
    void ClearDistribution();
    void LoadDistribution();
    void ComputeNatureStats();
    void UpdateGridRows();
    void OnMarketReinit(std::int32_t marketId);
    void OnSessionActive();

    // What the cells show, for painting and for the tests.
    std::wstring LevelPriceText(std::int32_t price) const;
    static std::wstring ShareText(double part, double whole);
    PriceVolumeBars LevelBars(const RECT& cell, const Veko::PVEntry& level) const;
    const Veko::PVEntry* LevelAtRow(int row) const;
    // The nature grid's height at the bottom of the rectangle.
    int NatureGridHeight() const;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;

    // ---- State (the UI thread's) ----
    std::unique_ptr<CCustomGrid> mainGrid;
    std::unique_ptr<CCustomGrid> natureGrid;
    int visibleRows { 1 };
    int rowsPerPage { 1 };
    int columnGroups { 0 };
    int sideColumnWidth { 70 };
    int barMargin { 20 };
    int shownLevels { 0 };
    std::map<std::int32_t, Veko::PVEntry> levels;
    std::vector<std::int32_t> levelPrices;
    double maxLevelVolume { 0 };
    std::int32_t maxLevelPrice { 0 };
    double totalUp { 0 };
    double totalDown { 0 };
    std::int32_t natureCounts[NatureCount] {};
    // The eight natures' shares, then the four partial shares, in percent.
    float natureShares[NatureCount + NaturePartCount] {};
    bool busy { false };
    std::shared_ptr<Veko::BaseItemData> itemData;
    // How many rebuilds ran, so that the tests see a dropped or a doubled one.
    int rebuilds { 0 };
    // How many re-initialisations of its own market it took.
    int marketReinits { 0 };
    // How many times its quote session came back active.
    int sessionReturns { 0 };

protected:
    std::int32_t NewParamEvent() const override { return PriceVolumeNewParamEvent; }
    void MoveChildren(HWND parent) override;
    // Every subscription starts from an empty distribution.
    void BeforeRefreshSubscription() override { ClearDistribution(); }

private:
    // Whether the layout is new (the first with an area).
    bool LayoutGrids();
    void CreateGrids();
    void ApplyGridLook(CCustomGrid& grid, bool scrolls) const;
    void BuildGridColumns();
    void PlaceGrids();
    std::vector<int> ColumnWidths() const;

    static void DrawMainCellThunk(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top,
                                  int right, int bottom);
    static void DrawNatureCellThunk(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top,
                                    int right, int bottom);
    void DrawMainCell(HDC dc, int row, int col, const RECT& cell) const;
    void DrawMainHeader(HDC dc, int col, const RECT& cell) const;
    void DrawNatureCell(HDC dc, int row, int col, const RECT& cell) const;

    std::vector<Veko::PVEntry> loaded;
    std::vector<Veko::TickRecord> cachedTicks;
    TradeNatureCounter natureCounter;
};

}  // namespace zrfunc
