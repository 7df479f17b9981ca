// CDlgCalendarSpreadReport (template 4011): the calendar-spread report. Three combo boxes choose
// a market of the spread markets' option, a variety of its dated futures and a price kind; the
// grid shows the variety's months as a square matrix whose off-diagonal cells are the column
// contract's price less the row contract's; the bar beside the boxes shows the two legs of the
// chosen cell with their prices and volumes. Pushed quotes mark the rows that changed, and a
// 100 ms tick lets the marks go.
//
// Threads: everything runs on the user-interface thread except the quote callbacks, which put
// the pushed contract's text in the container's string table and post 10001, one pending post
// per contract (PendingQuotePosts), and the callback of 10000861 (virtual contracts changed),
// which posts 10002.
//
// The chosen legs stand for a spread contract of the virtual-contract service, made on demand
// and kept in the report's spread list (the file ArbitrageCalendarSpreadVStocks.sdb in the
// program folder); the cell menu files it into blocks or the alerts, a click links it to the
// page's other windows and a double click hands it to the add-ins' arbitrage order window.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boards/QuoteItem.h"
#include "controls/CustomComboBox.h"
#include "controls/CustomGrid.h"
#include "options/spread/SpreadMatrix.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/window/MsgReceiver.h"
#include "sdk/window/QuoteSubscriber.h"
#include "shell/PendingQuotePosts.h"

namespace Gdiplus {
class Bitmap;
}
namespace Veko::Interface {
class ContentWindowI;
}

namespace zrfunc {

inline constexpr UINT SpreadTemplateId = 4011;
inline constexpr UINT SpreadMarketBoxId = 4026;
inline constexpr UINT SpreadVarietyBoxId = 4027;
inline constexpr UINT SpreadKindBoxId = 4028;
inline constexpr UINT SpreadGridId = 4029;

// Window messages of the report.
inline constexpr UINT SpreadBuildMsg = 1027;         // the page's "NewParam"
inline constexpr UINT SpreadUpdateStateMsg = 1031;   // wParam 1 active, else not
inline constexpr UINT SpreadRedrawMsg = 2021;
inline constexpr UINT SpreadRedrawAgainMsg = 2022;
inline constexpr UINT SpreadRowMsg = 2023;           // wParam: the matrix row to redraw
inline constexpr UINT SpreadActivateMsg = 10000;     // to the parent; to the report: copy the quotes
inline constexpr UINT SpreadQuoteMsg = 10001;        // wParam: the string id of the pushed contract
inline constexpr UINT SpreadPruneMsg = 10002;        // virtual contracts changed
inline constexpr UINT SpreadThemeMsg = 10003;
inline constexpr std::uint32_t SpreadVStockNotice = 10000861;
inline constexpr UINT SpreadTickTimer = 1;
inline constexpr UINT SpreadTickMs = 100;

class CDlgCalendarSpreadReport : public CDialog, public Veko::Kernel::MsgReceiver, public Veko::Kernel::QuoteReceiver {
public:
    using OwnerHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;

    // Loads the help icon and address, subscribes the (still empty) quote subscriber.
    CDlgCalendarSpreadReport();
    ~CDlgCalendarSpreadReport() override;

    // The window from template 4011 under `page` (or, without one, the main window).
    bool CreateDialogWindow(HWND page);

    // ---- The model ----
    void FillMarketBox();
    void FillVarietyBox();
    void FillKindBox();
    void BuildMatrix();
    void RefreshVisibleQuotes();
    void ApplyQuoteUpdate(WPARAM id);
    void OnSpreadTick();
    // Whether the matrix row still shows its marks; expired marks are cleared.
    bool IsFlashing(int row);
    // The cell (grid row r, grid column c, both at least 1, r != c) of the matrix.
    struct CellLook {
        std::wstring text;
        std::wstring second;
        COLORREF colour { 0 };
        bool flash { false };
    };
    CellLook SpreadCell(int r, int c);
    // The same over the rows' stored blocks, without copying them first.
    CellLook StoredSpreadCell(int r, int c);
    // The stored block of a matrix row copied again (no marks).
    void CopyRowQuote(int index);
    void UpdateLegsFromCell();
    void OnGridClick(int button, int doubleClick, int row, int col);
    void OnMarketChanged();
    void OnVarietyChanged();
    void OnKindChanged();
    void UpdateState(bool active);
    // 10000 sent to the report: the stored quote block of every row copied again.
    void CopyAllQuotes();

    // ---- The window's look ----
    void SetUpGrid();
    void ApplyGridColours();
    void ApplyComboColours();
    void RebuildFonts();
    void DeleteFonts();
    void LayOut();
    void RefreshTheme();
    void PaintBackground(HDC dc);
    void PaintLegsBar(HDC dc);
    static void DrawCellCallback(void* user, CCustomGrid* grid, HDC dc, int row, int col, int left, int top, int right,
                                 int bottom);
    void PaintSpreadCell(HDC dc, int row, int col, const RECT& cell);
    // A press on the report: the help icon opens the help address; the page is told to make
    // this window its active one.
    void OnPress(POINT point, bool left);
    BOOL PreTranslateMessage(MSG* message) override;
    // Registrations dropped, the subscriber unsubscribed, the pending posts closed, the fonts
    // deleted: when the content window goes, and again when the window is destroyed.
    void DestroyStep();

    // ---- Spread contracts and actions ----
    // The virtual contract of the legs, found in the spread list or made; the empty key
    // {-1, "", -1, -1} when there is none.
    Veko::STKPTR FindOrCreateSpread();
    void LoadSpreadList();
    void PruneSpreadList();
    void SaveSpreadList();
    // 10000861 with the text, sent by this report's handler (which the centre then skips).
    void PostVStockNotice(const std::wstring& text);
    void RefreshSpreadBlocks();
    using MenuRows = std::vector<std::map<std::wstring, std::wstring>>;
    // The cell menu's rows after the page's `rows`; null when the report adds none.
    std::shared_ptr<MenuRows> BuildSpreadMenu(HMENU menu, int firstId, const MenuRows& rows);
    int RunSpreadMenuCommand(const std::map<std::wstring, std::wstring>& row);
    void InsertSpreadIntoBlock(const std::wstring& blockId, const Veko::STKPTR& spread);
    // {"1", "2", ..., "VStockName"} of the legs; an empty object without legs.
    Json::Value LegsPair();
    // The spread list's file.
    static std::wstring SpreadListFile();

    std::vector<Veko::STKPTR> spreadList;
    // -1 at creation, 0 after a right click on a cell, 1 after one on a sheet of the tab strip.
    int menuMode { -1 };
    int menuSheet { -1 };
    std::vector<std::wstring> spreadBlocks;

    // ---- Receivers (workers) ----
    void OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value& flags) override;
    void OnText(const std::wstring* text, const Json::Value& extra) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    std::size_t PendingQuoteCount() { return m_posts.Count(); }

    // ---- Model ----
    std::vector<int> marketIds;
    std::vector<VarietyGroup> varieties;
    std::vector<QuoteItem> rows;
    int priceKind { SpreadKindLatest };
    int mainIndex { -1 };
    std::vector<SpreadLeg> legs;
    int lastClickedRow { 0 };
    int lastClickedCol { 0 };
    int tick { 0 };
    OwnerHandle owner;

    // ---- Window ----
    CCustomComboBox marketBox;
    CCustomComboBox varietyBox;
    CCustomComboBox kindBox;
    CCustomGrid grid;
    // 通用汉字, 通用数字, 通用中汉字, 宋体 of 14 pixels at 96 DPI.
    HFONT fonts[4] {};
    Gdiplus::Bitmap* helpIcon { nullptr };
    std::wstring helpAddress;
    int topBarHeight { 34 };
    RECT clientRect {};
    RECT gridRect {};
    RECT legsRect {};
    RECT helpRect {};

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void MarkRow(QuoteItem& row, const Veko::DynItemData& fresh);
    // The rows of the shown grid rows, then of the shown grid columns.
    template <class Visit>
    void ForShownRows(Visit visit);
    void InvalidateLegsBar();

    PendingQuotePosts m_posts;
    HRGN m_background {};
    // Each contract's quote as the marking last saw it. Paints copy fresh quotes into the rows
    // too, so a push compares with this, not with what a paint already showed.
    std::map<Veko::STKPTR, Veko::DynItemData> m_marked;
};

// Opens the help address with the desktop's opener when it is an http or https address; any
// other text is refused with a log line. True when it was handed to the opener.
bool OpenSpreadHelp(const std::wstring& address);

}  // namespace zrfunc
