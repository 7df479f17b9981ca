// CDlgTReport (template 4005): the option T-quote's dialog. It lists the underlyings that have
// option series and the months of the chosen one, loads the chosen month's chain as strike
// rows (a call and a put each), keeps every contract's quote block current from the quote
// pushes with short-lived change marks, finds the row nearest the underlying's price, sorts the
// rows, selects a contract another window or the saved page state names, and tells linked
// windows which contract is selected. It shows the chain in three grids side by side: the
// calls, the strikes and the puts.
//
// Threads: everything runs on the user-interface thread except the two receiver callbacks
// (quote pushes and 30007 on the high-performance centre's workers), which touch no model
// data. A push puts its contract's text in the container's string table and posts 1025 with
// the string's id, one pending post per contract (PendingQuotePosts), so a burst posts once and
// a dialog that goes leaves no text behind. 30007 posts 1030 per market.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "boards/QuoteItem.h"
#include "boards/UserReportColInfo.h"
#include "controls/CustomComboBox.h"
#include "controls/CustomGrid.h"
#include "controls/CustomTab.h"
#include "options/tquote/TQuoteChain.h"
#include "options/tquote/TQuoteHeader.h"
#include "options/tquote/TQuoteLayout.h"
#include "platform/afx/afxdlgs.h"
#include "shell/PendingQuotePosts.h"
#include "sdk/core/Handle.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"

class CCustomScrollBar;

namespace Veko::Interface {
class ContentWindowI;
}
namespace Veko::Utility {
class JsonDataUnit;
}

namespace zrfunc {

inline constexpr UINT TQuoteTemplateId = 4005;
inline constexpr UINT TQuoteUnderlyingComboId = 4008;
inline constexpr UINT TQuoteMonthComboId = 4009;
inline constexpr UINT TQuoteCallGridId = 4010;
inline constexpr UINT TQuoteStrikeGridId = 4011;
inline constexpr UINT TQuotePutGridId = 4012;
inline constexpr UINT TQuoteTabId = 4017;
inline constexpr UINT TQuoteVScrollId = 1222;
inline constexpr UINT TQuoteHScrollId = 1223;

// Window messages of the dialog.
inline constexpr UINT TQuoteQuoteMsg = 1025;        // wParam: the string id of a pushed contract
inline constexpr UINT TQuoteLoadStateMsg = 1027;    // "NewParam", posted
inline constexpr UINT TQuoteSaveStateMsg = 1028;    // "SaveParam", sent
inline constexpr UINT TQuoteMarketsMsg = 1030;      // wParam: a re-initialised market
inline constexpr UINT TQuoteUpdateStateMsg = 1031;  // wParam 1 shown, 0 hidden
inline constexpr UINT TQuoteLocateMsg = 2019;       // wParam: a new STKPTR, lParam: a new Json::Value
inline constexpr UINT TQuoteLinkageMsg = 8888;
inline constexpr UINT TQuoteColumnManagerMsg = 10012;
inline constexpr UINT TQuoteActiveRowSizingMsg = 10014;
inline constexpr UINT TQuoteIndicatorMsg = 10099;
inline constexpr UINT TQuoteActivateMsg = 10000;  // to the parent: wParam 0, lParam the dialog
inline constexpr UINT TQuoteFlashTimer = 1;
inline constexpr UINT TQuoteFlashMs = 100;

// The grids by their place: the active, sort and clicked grid are one of these.
inline constexpr int TQuoteCallGrid = 0;
inline constexpr int TQuoteStrikeGrid = 1;
inline constexpr int TQuotePutGrid = 2;

class CDlgTReport : public CDialog, public Veko::Kernel::MsgReceiver, public Veko::Kernel::QuoteReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

    // Registers 30007 and subscribes the (still empty) quote subscriber.
    CDlgTReport();
    ~CDlgTReport() override;

    // The window from template 4005 under the page window (or, without one, the main window);
    // false when it could not be made.
    bool CreateDialogWindow(HWND page);

    // ---- The chain ----
    void LoadUnderlyings();
    void LoadMonths(const std::wstring& underlying);
    void LoadChain(int underlying, int month);
    void UpdateNearestStrike();
    void TrackActiveContract(bool force);
    // The row at a display index, null outside the order or the map.
    OptionTQuoteRow* RowAt(int display);

    // ---- Selection, sorting and saved state ----
    void SelectAndLoad(int underlying, int month);
    void OnUnderlyingChanged();
    void OnMonthChanged();
    void SelectRowAtUnderlyingPrice();
    // False for a key with a negative market identifier.
    bool LocateContract(const Veko::STKPTR& key);
    void SwitchByNames(const std::wstring& underlying, const std::wstring& month);
    void SetSort(int grid, int ascending, int column);
    void OnHeadingClick(int grid, int column);
    void LoadState();
    void SaveState();
    void UpdateState(bool active);

    // ---- The grids ----
    // Rows, fixed row and columns of the three grids for the rows of the chain.
    void ResetGridRows();
    void BuildGridColumns();
    void RedrawGrids();
    // The header from its text onward, without erasing, and the three grids.
    void RedrawHeaderAndGrids();
    void SetActiveRow(int gridRow);
    void LoadTabLayout(int sheet);
    // The indicator command: the current window turns into the K-line and the indicator
    // manager opens.
    void OpenIndicatorManager();

    // ---- The ladder's look: grids, layout, fonts and refreshes ----
    // The per-grid settings, the shared scroll bars and the draw callbacks.
    void SetUpGrids();
    void ApplyGridColours();
    void ApplyControlColours();
    void LayOut();
    void MeasureCharCell();
    // The active row's font, height and the widths of its price and volume columns.
    void ApplyActiveRowSizing();
    void RebuildFonts();
    void DeleteFonts();
    // The grids', combo boxes' and tab strip's theme values, the character cell, the row
    // heights and the active row's sizing.
    void StyleFromTheme();
    // 11026 with 4: the theme changed.
    void RefreshTheme();
    // 11026 with 3: the quote-display options changed.
    void RefreshOptions();
    // The column manager over the layout; true when it was confirmed.
    bool RunColumnManager();
    // Raises `cell` (never lowers it) to the largest character box of the font: "测" at half
    // its width, "W", "w" and "8".
    static SIZE MeasureCharacterCell(const LOGFONTW& font, SIZE cell);

    // ---- Painting ----
    static void DrawStrikeCellCallback(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top,
                                       int right, int bottom);
    static void DrawSideCellCallback(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top,
                                     int right, int bottom);
    void PaintStrikeCell(HDC dc, int row, const RECT& cell);
    void PaintSideCell(CCustomGrid& grid, HDC dc, int row, int col, const RECT& cell);
    // The text colour of a column's value for a side (the rule of the ladder's cells and the
    // header), `live` while its change mark shows.
    COLORREF ColumnColour(int columnId, const QuoteItem& item, bool live);
    // Whether the side's mark of the column still shows; an expired mark is cleared.
    bool MarkLive(QuoteItem& side, int columnId);
    // The strike text of a row: the strike key in the underlying's decimals, or for a stock
    // option with an adjustment letter its shown strike and the letter.
    std::wstring StrikeText(int key, const OptionTQuoteRow& row);
    TQuoteHeaderValues HeaderValues();
    void PaintHeader(HDC dc);
    // The band of the column tabs under the header: its ground beside the strip and the
    // separator under it.
    void PaintTabBand(HDC dc);

    // ---- Menus and commands ----
    using MenuRows = std::vector<std::map<std::wstring, std::wstring>>;
    // The heading menu (clicked row 0) or the cell menu under the common contract items; no rows
    // without a menu.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, int firstId, const MenuRows& rows);
    // The command named by the row's "Identity": whether it was handled.
    bool OnMenuCommand(const std::map<std::wstring, std::wstring>& row);
    // The columns of the three grids from the layout again, laid out.
    void FitColumns();

    // ---- Point orders ----
    // A single left click on data cell (row, col) of the call or the put grid: the bid (5) or the
    // ask (6) of the side hands the contract to the trade add-in of its market category.
    void OnPriceClick(int grid, int row, int col);
    // Past the gates: the contract's spread order or its add-in's order window at the price.
    void OpenPointOrder(const Veko::STKPTR& contract, const std::wstring& priceText);
    // The add-in's order window for the contract at the price text: the add-in's window number,
    // 0 for none.
    int OpenTradeAddin(int functionId, const std::wstring& addin, const Veko::STKPTR& contract,
                       const std::wstring& priceText);
    // Closes every recorded add-in window once, when the dialog's window goes (or else the
    // dialog itself).
    void CloseTradeAddins();

    // ---- Grid events ----
    void OnGridNotify(const NMHDR* header);
    // Enter or a double click: the contract's other views through "CycleCW".
    void OpenContract();
    // A double click at `point` (client) inside the header: the underlying's other views.
    void OnHeaderDoubleClick(POINT point);
    BOOL PreTranslateMessage(MSG* message) override;

    // ---- Receivers (workers) ----
    void OnHPMsg(std::uint32_t msgId, void* data, const Json::Value& extra) override;
    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;

    // The texts still waiting in the container's string table for this dialog.
    std::size_t PendingQuoteCount();

    // ---- Model ----
    std::vector<std::wstring> underlyingNames;
    std::vector<std::wstring> monthNames;
    int underlyingIndex { -1 };
    int monthIndex { -1 };
    QuoteItem underlyingItem;
    TQuoteRowMap rows;
    std::vector<int> rowOrder;
    int flashCounter { 0 };
    int daysToExpiry { -1 };
    int nearestStrikeRow { -1 };
    bool pendingPriceRow { true };
    int activeGrid { TQuoteCallGrid };
    Veko::STKPTR activeContract;
    std::wstring linkageBlock;
    int optionGroupFlag { 110 };
    bool inChildFrame { false };
    OwnerHandle owner;
    UserReportColInfo columnLayout;

    // ---- Selection and saved state ----
    int sortGrid { TQuoteStrikeGrid };
    int sortColumn { 0 };
    int sortAscending { 1 };
    RECT monthComboRect {};
    Veko::Utility::Handle<Veko::Utility::JsonDataUnit> stateUnit;

    // ---- Controls ----
    CCustomComboBox underlyingCombo;
    CCustomComboBox monthCombo;
    CCustomGrid callGrid;
    CCustomGrid strikeGrid;
    CCustomGrid putGrid;
    CCustomTab tab;
    std::unique_ptr<CCustomScrollBar> verticalBar;
    std::unique_ptr<CCustomScrollBar> horizontalBar;
    // The character cell of the quote fonts, 10 x 10 until measured.
    SIZE charCell { 10, 10 };
    // While a scroll bar is held or navigation keys go, pushes change the rows without drawing.
    bool rowRedrawSuspended { false };
    RECT headerRect {};
    RECT tabBandRect {};
    TQuoteLadderLayout ladder;
    // 1 "表头字体", 2 and 3 "通用数字", 4 "通用汉字", 5 宋体 of 14 pixels at 96 DPI.
    HFONT fonts[5] {};
    LOGFONTW activeRowFontDesc {};
    HFONT activeRowFont {};
    SIZE activeCharCell { 10, 10 };
    // The hovered cell of the call and the put grid (row, column), -1 when none.
    POINT hoverCall { -1, -1 };
    POINT hoverPut { -1, -1 };
    // Set while one grid's selection is copied to the others.
    bool rowSyncGuard { false };
    // The last click: the grid (0 call, 1 strike, 2 put), its row and column.
    int clickedGrid { TQuoteCallGrid };
    int clickedRow { 0 };
    int clickedColumn { 0 };
    // The custom blocks the last cell menu offered.
    std::vector<std::wstring> customBlockIds;
    // The add-in windows the dialog opened (window number -> add-in), closed ones kept, and the
    // answer of the last open request.
    std::map<int, std::wstring> addinWindows;
    int lastAddinAnswer { 0 };
    // Ends with the dialog, so that an order the trade login asked for goes no further once the
    // dialog is gone.
    std::shared_ptr<int> pointOrderLife { std::make_shared<int>(0) };

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnQuoteMessage(WPARAM id);
    void OnMarketsMessage(int market);
    void OnFlashTick();
    void OnLocateMessage(WPARAM key, LPARAM params, LRESULT& result);
    void SendLinkage();
    void OnDestroyDialog();
    // The block addition of the clicked side's contract to the block; false without a block.
    bool AddClickedToBlock(const std::wstring& blockId);
    // "AddToSelfBlock" of the clicked side's contract: false when the row has none.
    bool AddClickedToChosenBlock();
    // Selects the row holding the key in the three grids, scrolled into view; false when no
    // row holds it.
    bool SelectInLadder(const Veko::STKPTR& key);
    void InvalidateHeader();
    CCustomGrid* Grid(int which);
    void SetUnderlyingSelection(int index);
    void SetMonthSelection(int index);

    // Wraps fonts[4] for the tab strip, detached before the font goes.
    CFont m_tabFont;
    // One pending post a contract; closed when the window goes.
    PendingQuotePosts m_posts;
};

}  // namespace zrfunc
