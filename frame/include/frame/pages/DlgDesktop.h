// CDlgDesktop: the page desktop, the window that shows one page. A page is a split layout tree
// whose leaf cells each hold one content-window holder; the desktop loads the page from its
// page file or the page cache, builds the holders, places them, paints the cell borders (or
// the empty-cell hint), keeps the focused cell, splits, closes, maximises and pops out cells,
// drags the splitter bars, runs the quote-cycling, autosave and hover timers, saves and prints.
//
// Threads: everything runs on the user-interface thread except OnVekoNotify, which comes on a
// normal-centre worker and only puts the message into the receiver's mailbox (m_itemPool) and
// posts DesktopNotifyMsg. 10000862 is sent: the worker waits on m_sentLock until the window has
// handled it, or until the desktop goes, which cancels the wait before it detaches (a plain
// cross-thread send would hold the receiver's lock while the window's thread waits for that
// lock in DetachHandler). A message that arrives before the window exists or after it died is
// dropped with its item.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "frame/pages/VekoDlg.h"
#include "platform/winuser.h"
#include "sdk/core/Handle.h"
#include "sdk/json/value.h"
#include "sdk/window/ContentWindowHandOff.h"

class CMvSplitter;
class ContentWindowHolder;
struct LayoutNode;
namespace Veko::Kernel {
class ContentWindow;
}
namespace Veko::Interface {
class ContentWindowI;
}

// Window messages of the desktop; cell requests carry the holder in lParam.
inline constexpr UINT DesktopSplitRowsFirst = 1055;    // split mode 1 (1055, 1059, 1060)
inline constexpr UINT DesktopSplitColumns = 1056;      // split mode 2 (1056, 1057, 1058)
inline constexpr UINT DesktopMaximiseCell = 1061;
inline constexpr UINT DesktopCloseCell = 1062;
inline constexpr UINT DesktopPrint = 1063;
inline constexpr UINT DesktopPopOut = 1028;
inline constexpr UINT DesktopFocusCell = 10000;
inline constexpr UINT DesktopAutoSave = 10001;
inline constexpr UINT DesktopCycleStep = 20001;
inline constexpr UINT DesktopLoadPage = 20003;
inline constexpr UINT DesktopToggleAutoSave = 20004;
inline constexpr UINT DesktopNotifyMsg = 11040;
// Hand-offs for a content window, from any thread: wParam a heap-held counted handle
// (ContentWindowHandOff), lParam a heap block or null; the desktop frees both.
inline constexpr UINT DesktopWindowMsgFirst = 11025;  // 11025 to 11027: the window's OnMsg
inline constexpr UINT DesktopWindowMsgLast = 11027;
inline constexpr UINT DesktopFocusWindowMsg = 11028;
inline constexpr UINT DesktopNaviPage = 20005;        // lParam a heap JSON array (Json::Value*)
inline constexpr UINT DesktopFullScreen = 30011;
inline constexpr UINT DesktopMaxOrRestore = 30111;    // wParam a wide text, "MAX" or "Normal"
inline constexpr UINT DesktopAskMaximised = 30112;    // wParam "MAX", lParam a byte to write
inline constexpr UINT DesktopTransferMsg = 30113;
inline constexpr UINT DesktopSwitchChart = 40000;
// Window command: maximise or restore the target cell.
inline constexpr UINT DesktopMaximiseCommand = 102;
// The first identifiers of the context menu's rows.
inline constexpr UINT DesktopRowBase = 261;
inline constexpr UINT ContentRowBase = 1262;
inline constexpr UINT ChangeViewFirst = 110;
inline constexpr UINT ChangeViewLast = 250;
inline constexpr int ChangeViewMenuDepth = 16;
inline constexpr const wchar_t* FullScreenTipText = L"全屏显示情况下，按Ctrl+P热键还原窗口显示";

// Window timers.
inline constexpr UINT_PTR AutoSaveTimerId = 10000;
inline constexpr UINT_PTR HoverPollTimerId = 20000;
inline constexpr UINT HoverPollPeriod = 300;

// Normal-centre messages of the desktop.
inline constexpr std::uint32_t MsgReportCycleState = 10000502;
inline constexpr std::uint32_t MsgCycleState = 10000503;
inline constexpr std::uint32_t MsgReportAutoSave = 10000504;
inline constexpr std::uint32_t MsgAutoSaveState = 10000505;
inline constexpr std::uint32_t MsgOptionsChanged = 10000704;
inline constexpr std::uint32_t MsgDesktopSent = 10000862;
inline constexpr std::uint32_t MsgCrossCursorOption = 10000863;

// Autosave periods outside this range are clamped: 0 would rewrite the page file without pause
// and the product in milliseconds overflows above 35791 minutes.
inline constexpr int MinAutoSaveMinutes = 1;
inline constexpr int MaxAutoSaveMinutes = 1440;

// Pages 1 to 999 come with the installation.
bool IsSystemPageId(int pageId);
// The entry a cell without one gets; its data is null on a system page.
Json::Value DefaultContentEntry(int naviPageId);
// The hint of an empty cell over `rect` of the window, with the frame theme's colours.
void DrawEmptyCellHint(HWND window, const RECT& rect);
// The hint's box for a text of `textWidth` pixels, with "点" measuring w × h.
RECT EmptyCellHintBox(const RECT& rect, int textWidth, int w, int h);

class CDlgDesktop : public CVekoDlg {
public:
    using TextMap = std::map<std::wstring, std::wstring>;
    using MenuRows = std::vector<TextMap>;

    CDlgDesktop();
    ~CDlgDesktop() override;

    void RegisterMessages() override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // Loads the page named by the page record (message 20003).
    void OnLoadPage();
    // Builds the holders of the node's leaves.
    void BuildContentWindows(LayoutNode& node);
    void Relayout();
    void FocusCell(LayoutNode* node);
    Json::Value BuildPageConfig();
    void SavePage(int pageId, LayoutNode* root);
    ContentWindowHolder* FindHolder(const LayoutNode* node) const;
    LayoutNode* FindNode(const ContentWindowHolder* holder) const;
    static LayoutNode* FirstLeaf(LayoutNode* node);
    void DestroyHolders();
    bool IsInScreenWindow() const { return inScreenWindow; }
    LayoutNode* FindNodeOfWindow(const Veko::Interface::ContentWindowI* window) const;
    LayoutNode* FindNodeByButton(HWND button) const;
    LayoutNode* FindNodeByWindowHandle(HWND window) const;
    bool HasLiveContentWindow() const;
    // Whether any cell holds a content window, also one whose handle is no window of its own
    // (a chart's is an element of its host).
    bool HoldsContentWindow() const;

    // Timers, cycling and autosave.
    void ReadDesktopOptions();
    void SetupCycleTimer();
    void ReloadCycleOptions();
    void OnCycleTimer(const Json::Value& body);
    void CycleStep();
    void SetAutoSave(bool on);
    void ToggleAutoSave();
    void AutoSaveTick();
    void HoverPoll();
    // Message 10000863: the process-wide cross-cursor linkage flag from the options.
    void ReadCrossCursorOption();

    // Pointer handling, in client coordinates.
    bool TrackPointer(UINT keys, POINT point);
    bool BeginSplitterDrag(POINT point);
    bool EndSplitterDrag(POINT point);
    void RouteToGraphWindow(MSG* msg, POINT point, bool& handled);
    void RouteToCell(MSG* msg, POINT point, bool& handled);

    // Pop-out.
    void TogglePopOut(ContentWindowHolder* holder);
    int CountEmbeddedCells() const;

    // The context menu: false when no target cell with a holder exists (no menu).
    virtual bool BuildContentWindowMenu(HMENU menu, HWND clicked, POINT screen, MenuRows& rows);
    virtual void OnContentWindowMenuCommand(HMENU menu, UINT id, MenuRows& rows);
    // The cell with the keyboard focus, else the one under the cursor, else the focused one.
    LayoutNode* FindTargetCell() const;
    // Identifier -> entry of the relative-window configuration with "MenuParam"; rebuilt with
    // every menu.
    const std::map<UINT, Json::Value>& GetMenuCommands() const { return menuCommands; }

    BOOL PreTranslateMessage(MSG* msg) override;

    // Page operations of the frame's instructions, the main frame and the screen windows.
    void LoadPage(int pageId, bool userPage, bool rebuild, const Json::Value& extraEntry);
    void RestorePage();
    // Message 20005's element: {"NaviPageID": text, "TemplateCfg": ...}.
    void ShowNaviPage(const Json::Value& element);
    // A cell shows another type than its node records, or a cell is maximised.
    bool IsPageModified() const;
    void EnterFullScreen();
    void LeaveFullScreen(bool showParent);
    bool IsFullScreen() const { return fullScreen; }
    void UpdateState(bool active, LayoutNode* subtree);
    void HidePopups();
    void SaveAllParams();
    void SaveIfUserPage();
    void SaveIfUserSubPage();
    int GetSavedAsPageId() const { return savedAsPageId; }
    bool IsModifiedSystemPage(int pageId) const { return layoutModified && IsSystemPageId(pageId); }
    const std::wstring& GetPageId() const { return naviPageIdText; }
    LayoutNode* GetLayoutRoot() const { return rootNode.get(); }
    void SetFocusContentWindow();
    bool TestLinkageState(int bit) const;
    void ApplyFunction(LayoutNode* subtree, const TextMap& params, const std::wstring& function);
    void ChangeChartsType(LayoutNode* subtree, const std::wstring& type, const TextMap& params);
    void ApplyFunctionToCharts(LayoutNode* subtree, const std::wstring& function);
    bool HasChartCell(LayoutNode* subtree) const;
    void ChangeCycle(const TextMap& params);
    void ChangeTechIndex(const TextMap& params);
    bool RouteToKLineCells(LayoutNode* subtree, MSG* msg);

    // What the owner sets before the window is made.
    Veko::Utility::Handle<Veko::Kernel::ContentWindow> wrapperWindow;
    int naviPageId { -1 };
    bool inScreenWindow { false };
    bool registersAsCurrent { true };
    bool setsCurrentGroup { false };
    Json::Value pageContext;
    Json::Value switchRequest;
    std::wstring naviPageIdText;

    // State the frame's other windows and the tests read.
    LayoutNode* GetRoot() const { return rootNode.get(); }
    ContentWindowHolder* GetFocusedHolder() const { return focusedHolder; }
    ContentWindowHolder* GetLastGraphHolder() const { return lastGraphHolder; }
    const RECT& GetClientRectCached() const { return clientRect; }
    CMvSplitter* GetSplitterOverlay() const { return splitterOverlay.get(); }
    bool IsDragActive() const { return dragActive; }
    bool IsAutoSaveOn() const { return autoSave; }
    int GetAutoSaveMinutes() const { return autoSaveMinutes; }
    bool IsCycleEnabled() const { return cycleEnabled; }
    int GetCycleSeconds() const { return cycleSeconds; }
    const Json::Value& GetCycleTimerId() const { return cycleTimerId; }
    bool IsLayoutModified() const { return layoutModified; }
    std::map<int, LayoutNode*> pageRoots;
    std::map<int, int> linkageStates;
    std::map<int, bool> sequenceLinkageFlags;
    int savedAsPageId { 0 };

    // The desktop whose window this is; null for any other window.
    static CDlgDesktop* FromWindow(HWND window);

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseHover(UINT flags, CPoint point);
    afx_msg void OnContextMenu(CWnd* window, CPoint point);
    afx_msg void OnMouseLeave();
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT OnWindowMsg11025(WPARAM wParam, LPARAM lParam) { return HandOffToWindow(11025, wParam, lParam); }
    LRESULT OnWindowMsg11026(WPARAM wParam, LPARAM lParam) { return HandOffToWindow(11026, wParam, lParam); }
    LRESULT OnWindowMsg11027(WPARAM wParam, LPARAM lParam) { return HandOffToWindow(11027, wParam, lParam); }
    LRESULT OnFocusWindowMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnNaviPageMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnFullScreenMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnMaxOrRestoreMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnAskMaximisedMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnTransferMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSwitchChartMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnSplitCell(WPARAM wParam, LPARAM lParam, int mode);
    LRESULT OnSplitRows(WPARAM wParam, LPARAM lParam) { return OnSplitCell(wParam, lParam, 1); }
    LRESULT OnSplitColumns(WPARAM wParam, LPARAM lParam) { return OnSplitCell(wParam, lParam, 2); }
    LRESULT OnMaximiseCell(WPARAM wParam, LPARAM lParam);
    LRESULT OnCloseCell(WPARAM wParam, LPARAM lParam);
    LRESULT OnPrint(WPARAM wParam, LPARAM lParam);
    LRESULT OnPopOut(WPARAM wParam, LPARAM lParam);
    LRESULT OnFocusCellMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnAutoSaveMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnCycleStepMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnLoadPageMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnToggleAutoSaveMsg(WPARAM wParam, LPARAM lParam);
    LRESULT OnThemeChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotifyMsg(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    LRESULT HandOffToWindow(UINT message, WPARAM wParam, LPARAM lParam);
    // 10000862: the user-behaviour service stops timing how long the page was shown.
    void StopPageTiming();
    void BuildChangeViewMenu(HMENU menu, const Json::Value& entries, const std::shared_ptr<std::vector<TextMap>>& types,
                             const std::wstring& currentType, UINT& nextId, int depth);
    void RunChangeView(UINT id);
    // The message-centre body, on the window's thread.
    void HandleNotify(std::uint32_t msgId, const Json::Value& body);
    // On a worker: posts the item and waits until the window handled it or the desktop goes.
    void SendToWindow(HWND window, std::uint32_t msgId, const Json::Value& payload);
    void CancelSends();
    // The root's rectangle in the client area: one pixel in, three less wide and high, never
    // negative.
    RECT RootRect() const;
    void SetRootRect(const RECT& rect);
    void LayoutAndPlace();
    void AdjustEdges(LayoutNode& node);
    void PlaceCells(LayoutNode& node);
    void PaintBorders(HDC dc, LayoutNode& node);
    void SaveParams(LayoutNode* node);
    Json::Value LayoutCfgOf(int pageId, LayoutNode* root);
    void UpdatePageRoot();
    void SetRoot(std::unique_ptr<LayoutNode> root);
    void ForgetHolder(ContentWindowHolder* holder);
    void PrintDesktop();
    void PopOut(LayoutNode& node, ContentWindowHolder& holder);
    void PutBack(LayoutNode& node, ContentWindowHolder& holder);
    static void OnHolderGone(HWND pageWindow, ContentWindowHolder* holder);
    void PostCycleState();
    // A dead desktop's timer would fire on for ever in the time service.
    void DeleteCycleTimer();

    std::map<const LayoutNode*, ContentWindowHolder*> holderOfNode;
    std::map<const ContentWindowHolder*, LayoutNode*> nodeOfHolder;
    std::map<const Veko::Interface::ContentWindowI*, LayoutNode*> nodeOfWindow;
    ContentWindowHolder* focusedHolder { nullptr };
    ContentWindowHolder* lastGraphHolder { nullptr };
    RECT clientRect {};
    std::unique_ptr<CMvSplitter> splitterOverlay;
    LayoutNode* dragNode { nullptr };
    bool dragActive { false };
    POINT dragPoint {};
    int dragKind { 0 };
    std::unique_ptr<LayoutNode> rootNode;
    bool autoSave { false };
    int autoSaveMinutes { 5 };
    int cycleSeconds { 5 };
    bool cycleEnabled { false };
    Json::Value cycleTimerId;
    bool cycleTimerMsgRegistered { false };
    bool trackArmed { true };
    bool layoutModified { false };
    std::map<UINT, Json::Value> menuCommands;
    bool fullScreen { false };
    WINDOWPLACEMENT savedPlacement {};
    HWND fullScreenParent;
    // The window's handle for the centre's workers; 0 before creation and after destruction.
    std::atomic<std::uint32_t> notifyWindow { 0 };
    // The sent messages' hand-off; m_sentLock guards the two fields below it.
    std::mutex m_sentLock;
    std::condition_variable m_sentHandled;
    std::int32_t m_lastSentHandled { 0 };
    bool m_sendsCancelled { false };
};
