// CDlgFrame: the program's main window. The frame service runs it as a modal dialog after the
// login; its modal loop is the program's main loop. It has no caption: its client area is the
// frame layout, a split layout tree whose leaf cells hold the frame's own content windows (title
// bar, toolbars, navigation bar, page desktop, status bar, ...), each through a holder that the
// frame registers in the FrameRegistry under the cell's module name.
//
// Its parts live in several files: the window itself (DlgFrame.cpp: construction, creation,
// initialisation, start-up work, painting, sizing limits, hit testing, saving the placement),
// the frame layout (FrameLayout.cpp), the frame-cell operations and the messages and keys (files
// of their own).
//
// Threads: everything runs on the user-interface thread except OnVekoNotify, which comes on a
// normal-centre worker and only posts window messages to the frame (values it hands on travel in
// the receiver's mailboxes, never in fields the window reads); the trade-shortcut flag is the
// one field a worker writes, and it is atomic.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "frame/main/LayoutTree.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"
#include "sdk/window/MsgReceiver.h"

class CMvSplitter;
class CTransparentImage;
class ContentWindowHolder;
struct LayoutNode;
struct MSG;

// Window messages of the main frame.
inline constexpr UINT FrameNamedWindowMsg = 2005;     // wParam CWnd** to fill, lParam const wchar_t* name
inline constexpr UINT FrameCollapsePlaceMsg = 2008;   // place the collapse button from the offsets
inline constexpr UINT FrameCollapseShowMsg = 2009;    // wParam 1 show, 0 hide
inline constexpr UINT FrameCollapseHeightMsg = 2010;  // wParam the height offset
inline constexpr UINT FrameNoticeMsg = 9913;          // wParam a heap Json::Value* the frame frees
inline constexpr UINT FrameMoveToMsg = 10099;         // wParam x, lParam y
inline constexpr UINT FrameForwardedMsg = 11040;      // wParam the message number
inline constexpr UINT FrameShowCellMsg = 20000;       // frame-cell operations: wParam the holder,
inline constexpr UINT FrameHideCellMsg = 20001;       // lParam a string-table id or 0
inline constexpr UINT FrameMinimiseCellMsg = 20002;
inline constexpr UINT FrameMaximiseCellMsg = 20003;
inline constexpr UINT FramePopOutCellMsg = 20004;
inline constexpr UINT FramePushInCellMsg = 20005;
inline constexpr UINT FrameCloseCellMsg = 20006;
inline constexpr UINT FrameResizeCellMsg = 20007;
inline constexpr UINT FrameRestoreCellMsg = 20008;
inline constexpr UINT FrameFixHeightMsg = 20009;
inline constexpr UINT FrameShowHideCellsMsg = 20010;
inline constexpr UINT FrameStartupWorkMsg = 30000;
inline constexpr UINT FrameOptionsChangedMsg = 30002;
inline constexpr UINT FrameTopmostMsg = 30003;        // wParam 1 topmost, 0 not
inline constexpr UINT EscKeyQueryMsg = 22101;         // wParam VK_ESCAPE, lParam int* result

inline constexpr UINT_PTR FrameTimerId = 153;
inline constexpr int BossKeyId = 9912;
// The frame's minimum tracking size.
inline constexpr int FrameMinTrackWidth = 600;
inline constexpr int FrameMinTrackHeight = 400;

// Normal-centre messages the frame posts or sends.
inline constexpr std::uint32_t MsgFrameCWChanged = 10000011;
inline constexpr std::uint32_t MsgFrameInitialised = 10000551;
inline constexpr std::uint32_t MsgFrameStartupDone = 10000565;
inline constexpr std::uint32_t MsgFrameMaximized = 10000566;
inline constexpr std::uint32_t MsgNavigationBarOpened = 10000507;
inline constexpr std::uint32_t MsgMainFrameDisabled = 58007031;
inline constexpr std::uint32_t MsgMainFrameEnabled = 58007032;

// Shared-data addresses the frame reads.
inline constexpr const wchar_t* FrameResizableAddress = L"jpath://KRLP/Veko/System/Mainframe/Parameters/Resizable";

class CDlgFrame;
// The frame service's default maker of the main frame.
std::unique_ptr<CDialog> MakeMainFrame();

class CDlgFrame : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    static constexpr UINT TemplateId = 153;

    // Registers the frame's messages and reads the resizable flag.
    CDlgFrame();
    ~CDlgFrame() override;
    CDlgFrame(const CDlgFrame&) = delete;
    CDlgFrame& operator=(const CDlgFrame&) = delete;

    virtual void RegisterFrameMessages();
    virtual void UnregisterFrameMessages();
    // Modeless, from template 153, with an empty rectangle.
    virtual BOOL CreateFrameWindow();
    virtual void SetScreenName(const std::wstring& name) { m_screenName = name; }
    virtual void ClearScreenName() { m_screenName.clear(); }
    virtual std::wstring GetScreenName() const { return m_screenName; }

    BOOL OnInitDialog() override;
    // Called by the exit and restart instructions before they close the frame.
    void SaveFramePlacement();

    // The frame layout.
    // Builds the tree from a "Layout" node, making every leaf's holder and its window.
    void BuildFrameLayout(const Json::Value& layout);
    // Looks every border colour name up in the frame theme.
    void ResolveBorderColours();
    // SetNodeRect of the root in the layout rectangle.
    void LayOutFrame();
    // Writes "LayoutCfg" {InitWinSize, Layout} into the layout store and the frame layout file.
    void SaveFrameLayout();
    // Split-line handling of the pre-translation: the point in client coordinates; true when
    // the message was handled.
    bool HandleSplitLine(UINT message, WPARAM keys, POINT point);
    // The node holding the holder; null for none.
    LayoutNode* FindNodeOfHolder(const ContentWindowHolder* holder) const;
    // The parameter text of a string-table id, removed from the table; empty for 0.
    static std::wstring TakeParameterText(LPARAM id);
    // The restore rectangle parsed from the option text; all zeros when less than 50 high.
    static RECT ParseRestoreRect(std::wstring& optionText);

    // frame-cell operations
    void ShowHideCell(ContentWindowHolder* holder, bool show, bool layOut);
    void MinMaxCell(ContentWindowHolder* holder, bool maximise);
    // `position` {Left, Top, Width, Height} as decimal texts, or null.
    void PopCell(ContentWindowHolder* holder, bool out, const Json::Value& position);
    void CloseCell(ContentWindowHolder* holder);
    void RestoreCell(ContentWindowHolder* holder);
    // {ShowCWs, HideCWs, ReverseOperation}; nothing for null.
    void ShowHideCells(const Json::Value& lists);
    // Sends MsgFrameCWChanged synchronously.
    void AnnounceFrameCW(const std::wstring& operation, const std::wstring& name, const std::wstring& state);
    void ApplyNavigationBarShowStatus();

    // messages and keys
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    bool HandleShortcutKey(MSG* msg);
    // Moves the collapse button beside the navigation bar from the offsets.
    void PlaceCollapseButton();
    // Process-wide: the boss key's shown flag (true at start) and the first-ESC flag.
    static bool IsBossKeyShown();
    static void ResetKeyStatesForTesting();
    // The process's notice window (a zrframe::CDlgNotice), null before the first notice.
    static CWnd* GetNoticeWindow();

    // State the frame's parts and the tests read.
    LayoutNode* GetLayoutRoot() const { return m_root.get(); }
    const RECT& GetClientRectCached() const { return m_clientRect; }
    const RECT& GetLayoutRect() const { return m_layoutRect; }
    const RECT& GetRestoreRect() const { return m_restoreRect; }
    const RECT& GetTradeWindowRect() const { return m_tradeRect; }
    bool IsResizable() const { return m_resizable; }
    bool IsDragging() const { return m_dragging; }
    LayoutNode* GetMaximisedNode() const { return m_maximisedNode; }
    CMvSplitter* GetSplitter() const { return m_splitter.get(); }
    CTransparentImage* GetCollapseButton() const { return m_collapseButton.get(); }
    const std::map<std::wstring, COLORREF>& GetBorderColours() const { return m_borderColours; }
    const std::set<ContentWindowHolder*>& GetPoppedOut() const { return m_poppedOut; }
    bool IsFirstShowPending() const { return m_firstShowPending; }
    bool IsFirstSizePending() const { return m_firstSizePending; }
    bool IsTradeShortcutOn() const { return m_tradeShortcut.load(); }

protected:
    void OnOK() override;
    void OnCancel() override;

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* info);
    afx_msg void OnNcLButtonDblClk(UINT hitTest, CPoint point);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    LRESULT OnSizingMsg(WPARAM side, LPARAM rect);
    LRESULT OnMoveToMsg(WPARAM x, LPARAM y);
    LRESULT OnDeferredCallMsg(WPARAM id, LPARAM);
    LRESULT OnNamedWindowMsg(WPARAM out, LPARAM name);
    LRESULT OnResizeCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnFixHeightMsg(WPARAM holder, LPARAM text);
    LRESULT OnStartupWorkMsg(WPARAM, LPARAM);
    LRESULT OnThemeChangedMsg(WPARAM, LPARAM);

    // frame-cell operations
    LRESULT OnShowCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnHideCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnMinimiseCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnMaximiseCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnPopOutCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnPushInCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnCloseCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnRestoreCellMsg(WPARAM holder, LPARAM text);
    LRESULT OnShowHideCellsMsg(WPARAM, LPARAM text);

    // messages and keys
    LRESULT OnOptionsChangedMsg(WPARAM, LPARAM);
    LRESULT OnTopmostMsg(WPARAM topmost, LPARAM);
    LRESULT OnCollapsePlaceMsg(WPARAM, LPARAM);
    LRESULT OnCollapseShowMsg(WPARAM show, LPARAM);
    LRESULT OnCollapseHeightMsg(WPARAM height, LPARAM);
    LRESULT OnNoticeMsg(WPARAM, LPARAM json);
    LRESULT OnForwardedMsg(WPARAM msgId, LPARAM json);
    LRESULT OnHotKeyMsg(WPARAM id, LPARAM);
    LRESULT OnMovingMsg(WPARAM side, LPARAM rect);
    LRESULT OnHelpMsg(WPARAM, LPARAM);
    afx_msg void OnSysCommand(UINT command, LPARAM lParam);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimised);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnMove(int x, int y);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnEnable(BOOL enabled);
    DECLARE_MESSAGE_MAP()

    // Initialisation steps.
    void ApplyTradeWindowPlacements();
    void ApplyLayoutCfg(const Json::Value& layoutCfg, bool& placed);
    void PlaceFromInitWinSize(const Json::Value& size, bool& placed);
    void StartNoticeSession();
    void CreateCollapseButton();
    // Start-up work steps.
    void ReopenChildWindows();
    void StartCloudAutoLogin();
    // The leaf hooks of the frame's tree.
    void OnLeafRead(LayoutNode& leaf);
    void PublishCellStatus(const LayoutNode& leaf);
    void FreeFrameLayout();
    void DrawDragLine(int edge, const LayoutNode& node, POINT at);
    bool IsMainTradeWindowNear(POINT screen) const;

    // The layout.
    std::unique_ptr<LayoutNode> m_root;
    LayoutHooks m_hooks;
    std::unique_ptr<CMvSplitter> m_splitter;
    RECT m_clientRect {};
    RECT m_layoutRect {};
    // The split line being dragged.
    bool m_dragging { false };
    POINT m_dragPoint {};
    int m_dragEdge { 0 };
    LayoutNode* m_dragNode { nullptr };
    LayoutNode* m_maximisedNode { nullptr };
    std::map<std::wstring, COLORREF> m_borderColours;

    // The window.
    bool m_resizable { true };
    bool m_firstShowPending { true };
    bool m_firstSizePending { true };
    RECT m_restoreRect {};
    RECT m_tradeRect {};
    std::wstring m_screenName;

    // The collapse button and its placement beside the navigation bar (user-interface thread).
    std::unique_ptr<CTransparentImage> m_collapseButton;
    int m_collapseX { 1 };
    int m_collapseY { 0 };
    int m_collapseHeight { 0 };
    bool m_collapseHover { false };

    // frame-cell operations
    std::set<ContentWindowHolder*> m_poppedOut;

    // messages and keys
    std::atomic<bool> m_tradeShortcut { false };
    POINT m_lastCursor {};
    // Worker bodies posted as FrameForwardedMsg and not read yet: the ones whose messages went
    // with the window are freed with the frame.
    std::mutex m_forwardedLock;
    std::set<Json::Value*> m_forwarded;
};
