// The multi-stock window: a grid of cells below a button bar, each cell a chart window
// ("TrendChart" or "KLineChart") with an optional item information panel ("ItemInfo") beside
// it, showing either the stocks of a block, one a cell, or one stock in several cycles
// ("MultiCycle"). The cells are windows of the content-window service, children of the host
// window the frame gives with SetParent; the window's own window is the button bar's.
//
// Its companions: the UI customer (m_pUI), which keeps the host rectangle and the shown flag
// and paints the cell frames, and the hover tracker (m_mouseMoveHandle). The fields are public
// because both read them.
//
// Threads: construction, destruction and every operation on the user-interface thread; the
// numbered messages it registers arrive on the normal centre's workers. m_lock guards only the
// rebuilding of the stock list.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "charts/combo/ComboMouseMoveHandle.h"
#include "charts/element/BaseUI.h"
#include "charts/element/DlgTemplate.h"
#include "sdk/component/ContentWindowProviderI.h"
#include "sdk/component/Do2I.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/core/Handle.h"
#include "sdk/core/RecMutex.h"
#include "sdk/quote/STKPTR.h"
#include "sdk/window/ContentWindow.h"

class SettingsReadListener;

namespace zrgraph {

class CDlgButtonBar;
class CMulComboUI;

using TextParams = std::map<std::wstring, std::wstring>;

struct CellWindows {
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> chart;
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> info;  // empty when the cell has none
};

// The normal-centre messages the window registers, in order.
inline constexpr std::uint32_t MultiStockMsgIds[] = { 10000876, 10000854, 10000704, 10000804, 10000008, 10000858 };
// The panels' state and the grid message of the cells.
inline constexpr UINT MultiStockShowInfoAddressMsg = 10042;
inline constexpr UINT MultiStockStockTextMsg = 10057;
// The default grid, also what a code that gives no cells or too many becomes.
inline constexpr std::uint16_t DefaultLayoutCode = 0x0202;
// The widest grid the table offers is 4 x 8.
inline constexpr int MaxLayoutSide = 8;

class CWMultiStockCombo : public Veko::Kernel::ContentWindow,
                          public Veko::Interface::Do2I,
                          public Veko::Kernel::MsgHandler,
                          public CellItemList {
public:
    explicit CWMultiStockCombo(const TextParams& params);
    ~CWMultiStockCombo() override;
    CWMultiStockCombo(const CWMultiStockCombo&) = delete;
    CWMultiStockCombo& operator=(const CWMultiStockCombo&) = delete;

    // Rows and columns of a cell count by the grid table (unchanged for a count without a
    // row), and the layout code from them.
    void SetViewLayout(std::uint16_t count);
    // A code above 255 is rows (low byte) by columns (high byte), else a cell count; a code
    // that gives no cells or more than 8 rows or columns becomes 0x0202.
    void ApplyLayoutCode(std::uint32_t code);
    void InitParams(const TextParams& params);

    // Cells and layout.
    bool CreateCells(const TextParams& params);
    void ChangeCellCycle(int index, const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window);
    void RecalcLayout();
    // The information panels' side as the property manager read it last.
    void ApplyInfoSide();
    void UpdateCellVisibility();

    // Window operations.
    void SetParent(HWND parent) override;
    void Redraw() override;
    void Show(bool show) override;
    void Move(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    HWND GetHandle() const override;
    void PreDestroy(const TextMap& params) override;
    virtual BOOL ForwardToActiveCell(MSG* msg);

    // The stock list and its pages. BuildStockList holds m_lock throughout, its ShowPage too,
    // whose cells may call back into the window.
    void SetActiveBlock(const std::wstring& name);
    void BuildStockList(bool notify, bool useSaved);
    // Appends the stocks of an array, or of an object's member values; members that are no
    // texts are skipped, any other value adds nothing.
    static void JsonToStockList(const Json::Value& value, std::vector<Veko::STKPTR>& stocks);
    void ShowPage(int delta, bool subscribeNow);
    void ChangeCellStocks(const Json::Value& command);
    void ToFirstStock();
    void ToLastStock();
    void StepStock(bool forward);

    // The frame's commands, the saved view state, the active cell and its linkage.
    std::shared_ptr<std::wstring> DoCommand(const std::wstring& command, const TextMap& params) override;
    void UpdateState(const TextMap& params);
    void SaveViewState();
    virtual void SetActiveCell(int index);
    void RefreshCustomBlockIds();
    bool IsQuoteLevelApplicable();
    void SetQuoteLevel(int level);

    // The views: building one from its type, switching between the two multi-stock types,
    // another grid, and what the bar and the saved state ask.
    bool BuildLayout(const TextParams& params, const std::wstring& type);
    bool SwitchViewType(const TextParams& params, const std::wstring& type);
    void ChangeViewLayout(std::uint16_t code);
    void ActivateCurrentCell();
    // Pages of the stock list; false without stocks.
    bool GetPageInfo(int& page, int& pages) const;
    int GetPageCellCount() const;
    std::wstring GetViewCountKey() const;
    std::wstring GetViewPageKey() const;

    // The keys and the wheel that PreTranslateMessage hands over; true (1) when consumed.
    // OnPageKeyUp takes the key-ups of Page Up to Right.
    bool OnKeyDown(UINT key);
    bool OnPageKeyUp(UINT key);
    int OnWheel(short delta, POINT point);
    // A negative index selects no cell.
    void SelectCell(int index);
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> GetActiveChart() const;

    // The context menu: the chart under the mouse may take it whole; the rows of the charts'
    // own items come back here too and are passed on to the active chart.
    std::shared_ptr<MenuRows> BuildMenu(HMENU menu, std::int32_t firstId, std::int32_t x, std::int32_t y,
                                        const MenuRows& rows) override;
    int OnMenuCommand(TextMap row, std::int32_t value) override;
    Veko::STKPTR GetSelectedStock() const;
    void InsertCustomStock(const Veko::STKPTR& stock, const std::wstring& blockId);
    void RemoveCustomStock(const Veko::STKPTR& stock, const std::wstring& blockId);
    void ToggleInfoWindow();
    void SetInfoWindowsActive(bool active);

    // The Function commands (always null) and what they use.
    Json::Value Do(const Json::Value& input) override;
    virtual void ChangeViewCycle(const Json::Value& command);
    void ReplaceCellChart(int index, const std::wstring& type, TextParams params);
    int GetActiveGraphIdx(int index);

    // The view history behind UndoCW and RedoCW.
    bool UndoWindow(TextMap& params) override { return UndoView(params); }
    bool RedoWindow(TextMap& params) override { return RedoView(params); }
    virtual bool UndoView(TextMap& params);
    virtual bool RedoView(TextMap& params);
    void ToggleKLineTrend();
    void PushUndoView(const std::wstring& type);
    void PushRedoView(const std::wstring& type);
    bool SwitchViewTypeRecorded(const std::wstring& type, const TextParams& params);
    bool SwitchViewTypeBack(const std::wstring& type, const TextParams& params);

    // The normal centre's notifications: posted from its worker to the user-interface thread
    // (30002 to the customer), then handled there.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    virtual void OnQueuedMsg(int number, const Json::Value& value);

    // The frame's type change; true when the window now shows that type.
    bool ChangeWindow(std::wstring type, TextMap* params) override;
    bool ChangeViewType(const std::wstring& type, const TextParams& params);
    bool IsType(const std::wstring& type) override;
    RECT GetRect() override;
    bool GetParam(Json::Value& param) override;

    // The frames blank the cells that show no stock.
    int GetItemCount() const override { return static_cast<int>(m_shownStocks.size()); }

    // The window's state.
    CDlgButtonBar* m_pButtonBar { nullptr };
    std::vector<Veko::STKPTR> m_shownStocks;
    CMulComboUI* m_pUI { nullptr };
    std::vector<CellWindows> m_cells;
    std::wstring m_viewType;
    std::vector<CDlgTemplate*> m_cellFrames;
    bool m_notInChildFrame { false };
    Veko::Utility::RecMutex m_lock;
    std::vector<std::wstring> m_undoViews, m_redoViews;
    std::vector<std::wstring> m_customBlockIds;
    bool m_infoLeft { false };
    std::unique_ptr<SettingsReadListener> m_settingsListener;
    int m_quoteLevel { 0 };
    bool m_showInfo { false };
    bool m_specialMax { false };
    // Set when a restore's MaximizeEvent went back a step itself, so that the undo that asked
    // for the restore takes no second step.
    bool m_restoreStepped { false };
    int m_activeCell { -1 };
    int m_rows { 0 }, m_cols { 0 };
    std::vector<Veko::STKPTR> m_stocks;
    std::vector<Veko::STKPTR> m_navStocks;
    Veko::STKPTR m_activeStock;
    std::uint16_t m_cellCount { 4 };
    std::uint16_t m_layoutCode { DefaultLayoutCode };
    int m_firstIndex { -1 };
    bool m_atLastPage { false };
    bool m_atFirstPage { true };
    std::wstring m_klineCycle;
    std::wstring m_currIndex;
    std::wstring m_activeBlock;
    int m_klineInterval { 0 };
    int m_wheelMode { 1 };
    std::wstring m_pageId;
    bool m_forwardCommands { true };
    ComboMouseMoveHandle m_mouseMoveHandle { this };
    std::map<std::uint16_t, std::vector<std::wstring>> m_multiCycleIndex;

private:
    void ReadOptions(const TextParams& params);
    void ReadMultiCycleIndex(const Json::Value& table);
    // The cycle list of the current page size: the options' list, or the built-in one when the
    // options list none (or an empty one) for that size.
    const std::vector<std::wstring>* CycleList() const;
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> MakeCellWindow(const std::wstring& type, TextParams& params);
    void SendWindowMgr(const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& window);
    void ReadSavedLayout();
    void PlaceCell(int index, const RECT& cell, int panelWidth);
    bool MultiCycleView() const;
    // The stock of the first active cell that shows one; the empty key otherwise.
    Veko::STKPTR ActiveCellStock() const;
    void WriteActiveStock(const Veko::STKPTR& stock);
    void ClearCells();

    // The host record of the cell frames.
    ElementHost m_frameHost;
};

// The index-tree dialog's target: the multi-stock window that last opened it.
CWMultiStockCombo* GetIndexTreeTarget();
void SetIndexTreeTarget(CWMultiStockCombo* window);

// The provider's maker of the six multi-stock types.
Veko::Kernel::ContentWindow* MakeMultiStockCombo(const Veko::Interface::ContentWindowParams& params);

}  // namespace zrgraph
