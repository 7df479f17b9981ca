// CDCReport: the display object of the quote report. It owns the report grid (one data row per
// instrument of the shown block, one column per column of the user's layout), keeps the rows
// and their display order, subscribes only the visible page, refreshes rows from the quote
// data and tells linked windows about the active row.
//
// Threads: everything here runs on the user-interface thread except the two receiver
// callbacks, which arrive on the centres' workers and only hand work on through the pools.
// Teardown detaches both receivers (waiting for a running delivery) before the members that
// the callbacks read go. sortKeyLock guards the pending sort key and its answered flag, which
// the text callback compares and sets on a worker.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boards/QuoteItem.h"
#include "boards/UserReportColInfo.h"
#include "report/MarketTree.h"
#include "platform/wingdi.h"
#include "platform/wintypes.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"

class CCustomGrid;
class CComboBox;
class CWnd;
struct MSG;

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}
namespace Veko {
class Block;
}

namespace zrfunc {

class CDlgTipMsg;
struct ColumnServices;
class CDlgToolTip;
struct ReportMarketNode;

// Posted commands of the report (OnPostedCommand).
inline constexpr int ReportCmdDaysFlag = 1033;
inline constexpr int ReportCmdResortUp = 1034;
inline constexpr int ReportCmdResortDown = 1035;
inline constexpr int ReportCmdDaysChosen = 1036;
inline constexpr int ReportCmdChangeStock = 2019;
inline constexpr int ReportCmdThemeChanged = 2020;
inline constexpr int ReportCmdRedraw = 2022;
inline constexpr int ReportCmdRedrawRow = 2023;

inline constexpr UINT ReportGridId = 900;
inline constexpr UINT ReportDaysComboId = 4034;
inline constexpr UINT ReportActivateMsg = 11028;

class CDCReport : public Veko::Kernel::MsgReceiver, public Veko::Kernel::QuoteReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

    CDCReport(const OwnerHandle& owner, HWND parentWnd, bool inChildFrame);
    ~CDCReport() override;

    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    // Non-zero when the message was consumed.
    virtual BOOL PreTranslateMessage(MSG* message);
    // `json` (owned, freed here) carries the command's object for 2019; returns 0.
    virtual int OnPostedCommand(int code, LPARAM param, Json::Value* json, LPARAM extra);

    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    void OnText(const std::wstring* text, const Json::Value& extra) override;

    // Grid, timers, tool tip and days combo; 1.
    int Create();
    void Move(int left, int top, int width, int height);
    // Before the window goes; the object may only be destroyed afterwards.
    void Teardown();

    // ---- Rows ----
    void ShowBlockRows(const std::wstring& blockId);
    void OnRowsLoaded();
    // `textNumber` names the instrument's text in m_textPool.
    void OnStockQuote(std::int32_t textNumber);
    // `up` is set for a scroll up; `oneRow` for a scroll by one row.
    void SubscribeVisibleRows(bool up, bool oneRow);
    void RequestVisibleRows(bool up, bool oneRow, bool redraw);
    void RefreshRow(int index);
    void AnnounceActiveRow(bool force);
    // 1-based positions of the self-chosen block; to 0 places the row first.
    void MoveBlockRow(int from, int to);
    // Grid rows of the selection, `offset` the grid's fixed rows.
    void RemoveRows(const std::set<int>& selection, int offset);

    // The items of the days combo from the history-day file's content; `ok` false for an
    // unreadable file.
    static std::vector<std::wstring> HistoryDayItems(const Json::Value& file, bool ok);
    // The process-wide market groups; the next report walks the tree again.
    static void ResetMarketGroupsForTesting();

    // Block tabs
    // The tab strip under the grid lists the blocks the report can show, in one of
    // three sheet types (1 one tab per block, 2 groups chosen from a tab's drop-down menu,
    // 3 groups as a second row of sub-tabs). The report's own tab changes run with
    // tabSelectNotify cleared, so the tab strip's notification does not select twice.
    // The block shown; empty when the index is outside its list.
    Veko::Utility::Handle<Veko::Block> GetActiveBlock() const;
    // Runs the tools' "AddBlock" and opens the block it answers as a tab.
    void AddBlockTab();
    // Appends a type-1 tab for the block; returns the id. Activation is the caller's.
    std::wstring OpenMarketTab(const std::wstring& blockId, const std::wstring& name);
    // Types 2 and 3: finds or makes the tab that shows the block; returns the id.
    std::wstring OpenCustomTab(const std::wstring& blockId, bool exact, bool activate);
    // Closes menuTab, or the active tab when it is negative.
    void CloseActiveTab();
    void CloseMarketTab(int index);
    void CloseCustomTab(int index);
    // All tabs, grid rows and columns.
    void ClearTabs();
    void OnTabMoved(int from, int to);
    void OnTabSelected(int tab, int type, int sub);
    void SelectTab(int tab, int type, int sub);
    void OnTabRightClick(int tab);
    void OnTabAddButton(int x, int y);
    // Selects the tab that shows the block (holding `stock` unless its MarketID is -1);
    // whether one was found.
    bool LocateStock(const Veko::STKPTR& stock, const std::wstring& blockId);
    void BuildSubTabs(int tab, int sub, const std::wstring& blockId);
    void ShowGroupMenu(int tab);
    // Helpers of the tabs.
    void OnBlockTabNotify(UINT code, void* record);
    // Activates a tab with tabSelectNotify cleared.
    void ActivateTab(int index);
    std::wstring TabText(int index) const;
    int TabCount() const;
    // The entries of customTabs in order (an array, or an object's members); false when it is
    // neither (null reads as empty).
    bool CustomTabEntries(std::vector<Json::Value>& entries) const;
    // The known blocks of a group (id and block), in the group's order.
    std::vector<std::pair<std::wstring, Veko::Utility::Handle<Veko::Block>>> GroupBlocks(
        const std::wstring& group) const;
    int RememberedSubIndex(const std::wstring& group) const;
    // The tab strip's fonts and images and the grid's text font from the theme; at the grid
    // configuration and on a theme change.
    void ApplyTabFontsAndImages();
    // mainMarkSize: the text "主" in the mark font.
    void MeasureMainMark();

    // Block classification and tab menus
    // The tab area's menu, the pop-up that lists every block by category behind the add
    // button, the block shown for an instrument another window asks for, and the tab
    // rebuilds, lookups and custom-block changes. Tabs selected here go through ActivateTab.
    using MenuRows = std::vector<std::map<std::wstring, std::wstring>>;
    // A copy of `rows`, with the tab items when a tab was clicked and always a last
    // {"Identity": "NoDefaultMenu"}; `menu` (emptied first) gets the items.
    std::shared_ptr<MenuRows> BuildTabMenu(std::shared_ptr<MenuRows> result, HMENU menu, int firstId, int tab,
                                           const MenuRows& rows);
    void RefreshCustomBlockIds();
    // Fills the empty pop-up: system tree, custom, region, industry and theme blocks; 1.
    int BuildBlockClassMenu(HMENU menu);
    // Tree nodes as items with command id firstId + node id; the node count.
    int AddMenuTreeItems(HMENU menu, const std::vector<ReportMarketNode>& nodes, int firstId);
    // The id of the last node in walk order; `start` for no nodes.
    static int LastTreeNodeId(int start, const std::vector<ReportMarketNode>& nodes);
    // `value` is the chosen command id less 1.
    void OnBlockClassCommand(int value);
    // The block switched to for the instrument (empty when none).
    std::wstring ShowStockBlock(const std::wstring& blockId, const Veko::STKPTR& stock);
    void RebuildTabs(const std::wstring& activeId, const std::wstring& mainId, const std::wstring& mainName);
    bool FindTabIndex(int& index, const std::wstring& blockId, const std::wstring& blockName) const;
    // False with the existing tab's index, or false and `index` unchanged for an unknown block.
    bool AddBlockTab(int& index, const std::wstring& blockId);
    // Sheet type 1 honours `category` ("板块分类"); the others ignore it.
    std::wstring FindTabBlockOfStock(const Veko::STKPTR& stock, const std::wstring& category) const;
    void OnCustomBlocksChanged(int refresh);
    // {"BlockID", "Sort", "SortDirection", "SortCol"}.
    void ChangeBlockFromParams(const Json::Value& params);
    void HasNamedTabBlocks(const std::wstring& name, int& flag) const;
    // Shows the block's tab (and rows) with `stock` to select unless its MarketID is -1;
    // whether a tab shows it.
    bool SwitchToBlock(const std::wstring& blockId, const Veko::STKPTR& stock);
    // The grid's tab notifications outside WM_NOTIFY: 3045 (wParam a name, lParam an int*)
    // and 3048.
    void OnTabStripMessage(UINT code, WPARAM wParam, LPARAM lParam);

    std::vector<std::wstring> customBlockIds;
    std::vector<std::wstring> systemBlockIds;
    std::vector<std::wstring> regionBlockIds;
    std::vector<std::wstring> industryBlockIds;
    std::vector<std::wstring> themeBlockIds;
    std::vector<ReportMarketNode> systemBlockTree;
    Veko::Utility::Handle<MarketTree> marketTree;
    // Cleared while the report switches blocks for an instrument another window asked for.
    std::uint8_t stockSwitchFlag { 1 };

    CPostPool<std::wstring>& TextPool() { return m_textPool; }
    // The hidden window that brings posted commands to OnPostedCommand: wParam an owned
    // Json::Value* (2019) or 0, lParam the command's parameter.
    HWND CommandWindow() const { return commandWnd; }

    // ---- State (see the class comment) ----
    Veko::Interface::ContentWindowI* owner { nullptr };
    HWND parentWnd { nullptr };
    CWnd* parentCWnd { nullptr };
    HDC parentDC { nullptr };
    RECT rect {};
    std::uint8_t inChildFrame { 0 };
    Json::Value fastTimer;
    Json::Value slowTimer;
    Json::Value idleTimer;
    OwnerHandle ownerHandle;
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> persistentUnit;
    std::unique_ptr<CDlgToolTip> toolTip;
    CCustomGrid* grid { nullptr };
    UserReportColInfo columnLayout;
    std::vector<Veko::Utility::Handle<Veko::Block>> marketBlocks;
    std::vector<Veko::Utility::Handle<Veko::Block>> subBlocks;
    int activeMarketTab { -1 };
    std::vector<QuoteItem> rows;
    std::vector<int> rowOrder;
    int updateStamp { 0 };
    int clickedRow { -1 };
    int clickedCol { -1 };
    int menuTab { -1 };
    int tabMenuPending { -1 };
    int sortColumnId { 0 };
    int sortUp { 0 };
    int loadingRows { 0 };
    int unitWidth { 10 };
    int unitHeight { 10 };
    int fontExpandTimes { 0 };
    int hoverPriceRow { 0 };
    int hoverPriceCol { 0 };
    Veko::STKPTR activeStock { -1, L"", -1, -1 };
    Veko::STKPTR restoreStock { -1, L"", -1, -1 };
    std::wstring activeBlockId;
    std::wstring activeBlockIdMain;
    std::wstring activeBlockNameMain;
    std::uint8_t positionMsgsRegistered { 0 };
    std::wstring tabTypeNames;
    int sheetType { 1 };
    int hoverRow { -1 };
    int hoverCol { -1 };
    std::unique_ptr<CComboBox> daysCombo;
    int addinWindowId { 0 };
    std::map<int, std::wstring> addinWindows;
    // Held while the report lives: a point order that waits for the trade login goes on only
    // while it does.
    std::shared_ptr<int> pointOrderLife { std::make_shared<int>(0) };
    std::unique_ptr<CDlgTipMsg> hkTipDlg;
    std::map<std::wstring, std::vector<std::wstring>> groupTitles;
    std::map<std::wstring, std::vector<std::wstring>> groupBlocks;
    std::map<std::wstring, std::wstring> blockGroup;
    Json::Value groupSubIndex;
    int activeSubIndex { 0 };
    std::uint8_t tabSelectNotify { 1 };
    Json::Value customTabs;
    int lastTabClick[3] { -1, -1, -1 };
    std::uint8_t stateApplied { 0 };
    SIZE mainMarkSize {};
    // The days chooser's flag of 1033.
    bool daysFlag { false };

    // ---- Sorting, timers, fonts and widths ----
    // Ids 24 and 61 sort here; the others ask the quote subscription service, whose answer
    // comes back as kind 4 of 11027 (OnRowsLoaded). 0 to 2 first restore the block's order.
    void ApplySort(int direction, int columnId);
    // False for the columns the report ranks itself; the server's answer reorders the others.
    static bool SortComesFromServer(int columnId);
    // Brings the instrument's row into view and makes it active; without it the first row.
    bool SelectStockRow(const Veko::STKPTR& stock);
    // 1 while the row's highlight is younger than 8 flash ticks; else clears its bits, 0.
    int IsRowFlashing(QuoteItem& row);
    // The time service's tick, {"TimerID"}.
    void OnTimer(const Json::Value& body);
    // The linkage activity of the active row, sent again.
    void StartLinkage();
    // The key of the last server-side sort. Set on this thread, compared by the quote
    // callbacks on the workers, hence the lock.
    std::wstring PendingSortKey() const;
    void SetPendingSortKey(const std::wstring& key);
    // On a worker: true when `text` answers the pending sort, which then counts as answered
    // until the next OnRowsLoaded.
    bool AnswerPendingSort(const std::wstring& text);

    // Report fonts 0 to 4 from the theme for a zoom level; cell, widths and heights follow.
    void ApplyFontZoom(int level);
    void StepFontZoom(bool enlarge);
    // Widens `cell` by the font's "Km" (half), "W", "w" and "8".
    static void MeasureFontCell(HDC dc, HFONT font, SIZE& cell);
    void MeasureCharCell();
    void UpdateActiveRowAndFixedWidths();
    void AutoFitColumnWidths();
    void SetGridParent(HWND window);
    // A column of `width` characters; the cell is measured in fonts already scaled for the
    // screen, so no DPI factor enters.
    static int ColumnPixels(double width, int cellWidth);
    // The bid and ask columns: whole characters of the active row's cell.
    static int FixedColumnPixels(double width, int cellWidth);

    // The fonts the report made; deleted when replaced and with the report.
    struct ReportFontSet {
        HFONT font[5] {};
        ReportFontSet() = default;
        ReportFontSet(const ReportFontSet&) = delete;
        ReportFontSet& operator=(const ReportFontSet&) = delete;
        ~ReportFontSet();
        void Replace(const LOGFONTW (&descs)[5]);
    };
    // 0 "通用汉字", 1 "通用数字", 2 "表头字体", 3 "报表页签字体", 4 "报表选中行字体".
    LOGFONTW reportFontDescs[5] {};
    ReportFontSet reportFonts;
    SIZE activeRowCell { 10, 10 };

    // ---- Cell painting, header sorting and column layouts ----
    // The grid's draw-cell callback; `user` is the report.
    static void PaintCellCallback(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top,
                                  int right, int bottom);
    // What a cell shows: its text, the text colour and the fills behind it: the row's brush
    // and, over it, the flash (inset) or a limit highlight (the whole cell).
    struct CellLook {
        std::wstring text;
        COLORREF textColour { 0 };
        HBRUSH background {};
        HBRUSH overlay {};
        bool overlayInset { false };
        // What the text was made from; no part of the look.
        UserReportColInfo::CellTextSource textSource;
        bool operator==(const CellLook& other) const
        {
            return text == other.text && textColour == other.textColour && background == other.background &&
                overlay == other.overlay && overlayInset == other.overlayInset;
        }
    };
    // The grid's cell callback; at creation.
    void InstallCellPainter();
    // The look of grid cell (row, col) now; false outside the rows and columns. `services`,
    // when given, are the column services found once for many cells; then a number column's
    // text in `before` (what the cell was painted with) is taken again while the number it was
    // made from stays the same.
    bool ComputeCellLook(int gridRow, int gridCol, CellLook& look, const ColumnServices* services = nullptr,
                         const CellLook* before = nullptr);
    COLORREF CellTextColour(int columnId, QuoteItem& row, const std::wstring& text);
    bool IsFlashing(int columnId, QuoteItem& row);
    // Sets the bits of the watched fields that differ between the row's quote and `quote`.
    static void ComputeFlashFlags(QuoteItem& row, const Veko::DynItemData& quote);
    // The flash bit of a column; 0 for unwatched columns.
    static std::int32_t FlashBitOfColumn(int columnId);
    // The grid row's cells whose look differs from what was last painted are painted again,
    // at once where the grid can. Returns how many.
    int RedrawChangedCells(int gridRow);

    // Grid notification 3011.
    void OnHeaderClick(int button, int clickKind, int row, int col);
    // The last step of a tab selection; `tabStock` is the instrument the tab change remembered.
    void RestoreSortOnTabChange(const Veko::STKPTR& tabStock);
    // Commands 1034 and 1035.
    void Resort();
    void ApplyColumnLayout(bool redraw);
    void PopupColumnManager();

    // Forwards of the content window; their handling comes with the saved state, the
    // notifications, the menus and the block changes, and does nothing until then.
    void OnNewParam();
    void OnSaveParam();
    void OnUpdateState(bool active);
    void ChangeBlock(const Json::Value& command);
    void OnNoticeMsg(LPARAM notice);
    void SwitchToKLineWithIndicators();

    // Context menus, membership and stock actions
    // The grid's and the tab area's context menus and their commands: custom-block
    // membership, hiding, and the actions that hand the report's instruments to other windows.
    // The grid's menu (0) or the tab area's (1), as the last right-click was.
    int menuArea { 0 };
    // `firstId` is the first command id; `x`, `y` the screen point.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows);
    void BuildTitleMenu(const std::shared_ptr<MenuRows>& result, HMENU menu, int firstId);
    void BuildRowMenu(const std::shared_ptr<MenuRows>& result, HMENU menu, int firstId, int row, int col);
    // Non-zero as the command's result.
    int OnMenuCommand(const std::map<std::wstring, std::wstring>& row, std::int32_t value);
    int SelectedRowCount() const;
    // The instruments of the selected grid rows, in row order.
    std::vector<Veko::STKPTR> SelectedStocks() const;
    void DeleteActiveRow();
    void DeleteSelectedRows();
    void HideSelectedRows();
    void UnhideRows();
    void ManageHiddenContracts();
    void AddSelectionToBlock(const std::wstring& blockId, bool ownStocks);
    void AddSelectionToChosenBlock();
    // True when it refused a multiple selection.
    bool AddAlert();
    void OpenMultiStockTrend();
    void BatchOperation();
    void ListStockTexts(Json::Value& texts) const;
    // Takes display position `display` out of the rows and the order; its key.
    Veko::STKPTR EraseDisplayRow(int display);
    // Adds the known instruments missing from the custom block (the own stocks unless the id
    // names a custom block); a tip, a save and 10000804 when any was added.
    static void AddStocksToCustomBlock(const std::vector<Veko::STKPTR>& stocks, const std::wstring& blockId);
    // "FlushMSGBox" over the main window; nothing without the instruction or frame service.
    static void ShowFlushTip(const wchar_t* content);

    // ---- Saved state, notifications and trade add-ins ----
    // The record of 11026 (and, with kinds of its own, 11027): three words {Kind, Data, Extra}.
    // Kind 1 carries the number of the instrument's text in m_textPool, kind 10 the number of
    // the timer payload in m_jsonPool: a number fits the 32-bit Data word where an address
    // would not, and a lost notice leaves its item to the pool's next Take.
    struct ReportNotice {
        std::int32_t kind;
        std::int32_t data;
        std::int32_t extra;
    };
    // "NewParam" and notice kind 11; 0.
    int RestoreState();
    // "SaveParam"; 0.
    int SaveState();
    void OpenDefaultBlocks();
    // Registers the rows' instruments in display order as a stock-list unit, whose key goes
    // into the transient unit's "Stocks"; the list it replaces is unregistered.
    void PublishStockList();
    // "UpdateState"; 1.
    int SetActive(bool active);
    // 0 for a null notice, else 1.
    int OnReportNotice(const ReportNotice* notice);
    // Notice kind 3.
    void ApplyQuoteOptions();
    // Notice kind 8.
    void RefreshPositionsBlock();
    // Command 1036.
    void OnBlockComboClosed();
    void SaveLastTabType();
    // Re-opens the tab selection and reloads the shown block's rows in the block's own order.
    void ReloadBlock(int tab, int type, int sub);
    // The map of trade add-in windows, under sortKeyLock: filled on this thread, walked and
    // cleared by the trade messages on workers.
    void AddTradeAddinWindow(int window, const std::wstring& addinName);
    std::map<int, std::wstring> TradeAddinWindows() const;
    void ClearTradeAddinWindows();
    // On the worker of 58007008: the hide request for every add-in window, in window order.
    void HideTradeAddinWindows();
    // The context menu's "持仓_刷新": 10000567 with a null payload.
    void RequestPositionsRefresh();
    // Posts a notice {kind, data, 0} with 11026; whether it went.
    bool PostReportNotice(std::int32_t kind, std::int32_t data);

    bool specialMax { false };
    // The saved "TabInfo", null when none.
    Json::Value tabInfo;
    // The key of the list PublishStockList registered last, empty when none.
    std::wstring publishedStockList;

    // Point orders, positions and hover hints
    // The position block's rows come from the active trade account; 3002 and 3003 summarise
    // the stop conditions set on each position as "price/volume".
    // Position key (the entity account's "GetPositionKey", without "742") to its stop entry
    // {"StopLossPrice", "StopLossVolume", "3002", "StopProfitPrice", "StopProfitVolume", "3003"}.
    using StopMap = std::map<Json::Value, Json::Value>;
    void ShowPositionRows();
    // The account's positions with "3002" and "3003" filled; null without an account or while
    // trading is locked.
    Json::Value GetPositions();
    StopMap BuildStopMap(const Json::Value& account);

    // Grid notification 3010; `cell` in the grid's client coordinates. A left click on the
    // price text of a bid (5) or ask (6) cell starts a point order.
    void OnCellMouseDown(int button, int clickKind, int row, int col, const RECT& cell);
    void StartPointOrder(int row, int col);
    // The point order's order window at the price text (a spread's order dialog first), once
    // the user can trade the instrument.
    void OpenPointOrder(const Veko::STKPTR& stock, const std::wstring& category, const std::wstring& priceText);
    // Grid notification 3019; (x, y) and `cell` in the grid's client coordinates.
    void OnCellMouseMove(int row, int col, int x, int y, const RECT& cell);
    // Enter and a double click on a data row.
    void OpenChartOfActiveRow();
    // The add-in's order window; its id, 0 on failure.
    int OpenAddinWindow(int requestCode, const Veko::STKPTR& stock, const std::wstring& addinName,
                        const std::wstring& priceText);
    // The instrument's group in its market; -1 when unknown.
    static int MarketGroupType(const Veko::STKPTR& stock);
    // The width of the cell's text in its font; whether the mouse cursor is on the clickable
    // right part of the cell as wide as that text (`cell` in screen coordinates, as the grid's
    // click gives it).
    int PriceTextWidth(int gridRow, int gridCol);
    bool CursorOnPriceText(int gridRow, int gridCol, const RECT& cell);
    // Grid notification 3018; row and column -9 for the tab bar.
    void OnGridHover(int row, int col, int left, int top, int width, int height);
    // A new cell under the mouse hides a showing tool tip.
    void ResetToolTipOnMove(int row, int col);
    void ShowUserGuide(const wchar_t* name, const wchar_t* type);
    // The font a cell is painted in.
    HFONT CellFont(int gridRow, int columnId);

    // What each grid cell was last painted with, by row * PaintedColumnsStride + column.
    static constexpr int PaintedColumnsStride = 4096;
    std::map<long long, CellLook> paintedCells;
    // While RedrawChangedCells paints a row's changed cells: the row and those columns, whose
    // looks in paintedCells are the ones just found, so that their paint takes them as they are.
    int handedLookRow { -1 };
    std::vector<int> handedLookCols;

private:
    static void GridCallback(void* user, UINT id, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT DaysComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static void FreePurgedCommand(const MSG& message);
    static LRESULT CommandWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    void OnGridNotify(UINT code, void* record);
    void OnGridKey(int key);
    void OnGridWheel(int delta);
    void ConfigureGrid();
    void ApplyGridColours();
    void SetupGridRows();
    void FillDaysCombo();
    void ShowHongKongPrompt();
    void FillExtra(QuoteItem& row);
    bool GridReady() const;
    // First shown display row and the page length, both 0 without a grid.
    int FirstShownRow() const;
    int PageRows() const;
    QuoteItem* DisplayRow(int display);
    void TakeMarketGroups();

    HWND commandWnd { nullptr };
    WNDPROC comboPrevProc { nullptr };
    bool tornDown { false };

    // ---- Sorting, timers, fonts and widths ----
    // Column widths and the row height from the character cell.
    void ApplyCellSizes();
    // The three fonts of the character cell or of the active row at the current zoom level.
    void CellFonts(bool activeRow, HFONT (&fonts)[3]) const;
    void ReloadShownBlock();

    mutable std::mutex sortKeyLock;
    std::wstring pendingSortKey;
    bool sortAnswered { false };
};

}  // namespace zrfunc
