// CDlgDockBar: the docking container, a dialog (template 7006) that shows a layout tree
// (DockLayoutTree.h): one frame (CVekoForm) per pane, placed at the pane's frame rectangle,
// pane outlines and edge lines, edge drags with an exclusive-or guide line, pop-out windows
// (process-wide, PopOutTable.h) and the pane commands that other windows send it:
//
//   40050 DockTogglePopupMsg     wParam a window inside a pane or 0, lParam a frame or 0; pops the
//                                pane out or pushes it back in: 0, or 1 when nothing was done
//   40051/40052 DockSplit...Msg  splits the active pane, the new pane below / to the right: 1
//   40053 DockToggleMaximiseMsg  lParam a frame; activates its pane and toggles maximised: 1
//   40054 DockToggleFoldMsg      lParam a frame; folds or unfolds its pane's sibling: 1
//   40055 DockClosePaneMsg       closes the active pane: 1 without an active frame, else 0
//   40070/40071 DockFrameBack/ForwardMsg  the active frame's navigation: 1
//   40090 DockReloadColorsMsg    LoadThemeColors: 1
//   40092 DockActivatePaneMsg    lParam a frame, or 0 for the active or first pane: 1
//   40094 DockChangeLayoutMsg    lParam a wide text (the layout tag) or 0; asks the owner: 1
//   40095 DockLoadLayoutMsg      lParam the layout JSON, or 0 for the pending layout: 1
//
// A frame named in lParam counts only when it is one of this container's (or, for 40050, on
// this container's record in the pop-out table); any other value does nothing.
//
// The active pane's frame is kept in the active-window registry under "复合窗口_当前活动窗口_"
// and the container's handle in decimal; the container writes it whenever it activates a pane
// and removes it when its window goes.
//
// Threads: windows, loading and the pane commands on the user-interface thread. The message
// centre's notifications (theme changed, trade windows shown, frame colours, content-window
// states) run on its delivering thread under the receiver's lock: they post to the window or run
// an instruction, and touch no frame there.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "combopanel/dock/DockLayoutTree.h"
#include "combopanel/dock/MvSplitter.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"
#include "sdk/window/ContentWindowI.h"
#include "sdk/window/MsgReceiver.h"

namespace vktframe {

class CVekoForm;

inline constexpr const wchar_t* ActiveFrameNamePrefix = L"复合窗口_当前活动窗口_";

class CDlgDockBar : public CDialogEx, public Veko::Kernel::MsgReceiver {
public:
    using TextMap = std::map<std::wstring, std::wstring>;

    // Template 7006; the derived combination panel gives its own.
    explicit CDlgDockBar(UINT templateId = 7006);
    ~CDlgDockBar() override;

    // A modeless child of `parent`.
    BOOL Create(CWnd* parent);

    virtual void ReleaseOwner();
    // The colour table and the border colours through the theme, then a repaint.
    virtual void LoadThemeColors();

    void SetOwner(Veko::Utility::Handle<Veko::Interface::ContentWindowI> owner);
    // Every pane's entries refreshed from its frame, then the stored form; null without a tree.
    Json::Value Save();
    // "ChangeActiveView" is offered to each frame's content until one answers; null.
    Json::Value Do(const Json::Value& params);
    Json::Value FrameBack(const TextMap& params);
    Json::Value FrameForward(const TextMap& params);

    BOOL PreTranslateMessage(MSG* msg) override;
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value& extra) override;

    // What tests and the panels look at.
    const DockLayoutTree& Tree() const { return m_tree; }
    DockLayoutTree& Tree() { return m_tree; }
    // Null when the pane has no frame or the frame is none of this container's.
    CVekoForm* FrameOf(const DockNode* pane) const;
    DockNode* PaneOf(const CVekoForm* frame) const;
    // In the tree's order, first child before second.
    std::vector<CVekoForm*> Frames() const;
    const Json::Value& PendingLayout() const { return m_pendingLayout; }
    CVekoForm* ActiveFrame() const;
    bool IsDragging() const { return m_dragging; }
    const RECT& ClientArea() const { return m_client; }

protected:
    BOOL OnInitDialog() override;
    // Where the panes lie within the client area; the panel keeps a title strip above them.
    virtual RECT PaneArea(const RECT& client) const { return client; }
    // A layout (null: the pending one) loaded as DockLoadLayoutMsg does; `waits` lets a root
    // naming another window in "WaitForOtherCW" wait.
    void LoadLayout(const Json::Value* layout, bool waits);
    // The root set to the pane area and every docked frame placed.
    void LayOut();
    void PaintPanes(HDC dc);
    void RefreshClientArea();

    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
    afx_msg LRESULT OnParentNotify(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnTogglePopup(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSplitStacked(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSplitSideBySide(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToggleMaximise(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnToggleFold(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnClosePane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFrameBack(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFrameForward(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnReloadColors(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnActivatePane(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnChangeLayout(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadLayout(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFrameBkColor(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

    // The window handle as the message centre's threads may read it.
    HWND WindowForPosting() const;
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI>& Owner() const { return m_owner; }

private:
    struct Pane {
        DockNode* node;
        std::unique_ptr<CVekoForm> frame;
    };

    // The frame of one of this container's panes, or a frame on this container's pop-out record;
    // null for any other value.
    CVekoForm* KnownFrame(LPARAM value) const;
    std::wstring ActiveFrameName() const;
    // The registry's value, whosever it is; 0 without one.
    std::uintptr_t RegisteredActiveFrame() const;
    void SetActiveFrame(CVekoForm* frame);
    void ActivatePane(DockNode* pane);
    void FocusFrame(CVekoForm* frame);
    // A frame for the pane as loading gives one (the empty entry first for none).
    void GiveFrame(DockNode& pane);
    void DestroyFrame(std::unique_ptr<CVekoForm> frame);
    LRESULT TogglePopup(CVekoForm* frame, DockNode* pane);
    LRESULT PopOut(CVekoForm& frame, DockNode& pane);
    void PushIn(CVekoForm& frame, DockNode* pane);
    void AfterToggle(DockNode* pane);
    void SplitActivePane(int mode);
    void ResolveBorderColours();
    void RunTradeMainShow();
    // The drag's guide line at the node's dragged edge.
    void DrawGuideLine();
    void EndDrag();
    static LRESULT PopOutProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    const UINT m_templateId;
    Veko::Utility::Handle<Veko::Interface::ContentWindowI> m_owner;
    DockLayoutTree m_tree;
    RECT m_client {};
    Json::Value m_pendingLayout;
    std::atomic<bool> m_layoutPending { false };
    std::vector<Pane> m_panes;
    COLORREF m_outlineColour { RGB(58, 64, 72) };
    COLORREF m_hintTextColour { RGB(200, 204, 210) };
    COLORREF m_hintOutlineColour { RGB(90, 96, 104) };
    DockNode* m_dragNode { nullptr };
    int m_dragEdge { 0 };
    POINT m_dragPoint {};
    bool m_dragging { false };
    CMvSplitter m_guide;
    mutable std::mutex m_windowLock;
    HWND m_window;
};

}  // namespace vktframe
