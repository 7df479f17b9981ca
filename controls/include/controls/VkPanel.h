// CVkPanel: a two-way tree that divides a host window's client area. A node is empty, a leaf
// that lays one child window (its business window) over its rectangle, or a split that divides
// its rectangle between two sub-panels along a splitter, proportionally or fixed in pixels from
// either edge; a sub-panel can be hidden, a fixed size locked and unlocked from a leaf, and the
// tree written as a layout text. The panel is no window: its host forwards mouse messages
// (PreTranslateMessage), cursor queries (OnSetCursor, or through the cursor hook: WM_SETCURSOR
// of any window below a host answering 5145 becomes 5144 to that host) and painting (Draw).
//
// Type bits: kind (0 empty, 1 leaf, 2 split with a fixed splitter, 3 split that can be
// dragged), orientation (4: side by side, the first on the left; 8: stacked, the first on top)
// and position mode (0x00 the first's share, 0x10 the second's size in pixels, 0x20 the
// first's). All rectangles are in the host's client coordinates.
//
// Sub-panels and the split cursor are owned; copies are deep. Business windows and the host are
// borrowed. UI thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxstr.h"
#include "platform/afx/afxwin.h"

class CVkDlgGroup;

class ZRCTRLS_API CVkPanel {
public:
    enum : int {
        KindMask = 0x03,
        KindEmpty = 0,
        KindLeaf = 1,
        KindFixed = 2,
        KindDraggable = 3,
        OrientationMask = 0x0C,
        SideBySide = 4,
        Stacked = 8,
        ModeMask = 0x30,
        ModeShare = 0x00,
        ModeFixedSecond = 0x10,
        ModeFixedFirst = 0x20,
    };
    // A host answers the first non-zero; the second asks it to set the cursor (wParam and lParam
    // of the WM_SETCURSOR), non-zero when it did.
    static constexpr UINT IsPanelWndMsg = 5145;
    static constexpr UINT SetPanelCursorMsg = 5144;
    static constexpr LONG LeafMinSize = 5;
    static constexpr LONG LeafMaxSize = 0x3FFFFFFF;
    static constexpr int SplitterHalfWidth = 2;

    CVkPanel(CWnd* host, CVkPanel* parent);
    // The copy owns copies of the sub-panels (their parent the copy) and of the split cursor.
    CVkPanel(const CVkPanel& other);
    // As the copy; the target keeps its own parent.
    CVkPanel& operator=(const CVkPanel& other);
    virtual ~CVkPanel();

    // Kinds 0 and 1 drop what the node held. A split (orientation 4 or 8, mode 0x00, 0x10 or
    // 0x20) gets two new empty sub-panels and is laid out. A non-finite position is refused;
    // shares are held to [0, 1], pixel sizes to [0, 0x3FFFFFFF]. False, nothing changed, for
    // anything else.
    bool SetType(int type, double position);
    int GetType() const { return m_nType; }
    double GetPos() const { return m_dPos; }
    // Splits only: -1 keeps the position; a hidden sub-panel shows again.
    void SetPos(double position);

    // Of a split, else null.
    CVkPanel* GetPanel1() const;
    CVkPanel* GetPanel2() const;
    CVkPanel* GetParentPanel() const { return m_pParent; }
    // Of a leaf, else null.
    CWnd* GetDlg() const;
    void GetRect(RECT* rect) const;
    // Leaves only.
    bool SetDlgBusiness(CWnd* window);
    void MovePanel(const RECT* rect);
    // False for an empty node.
    bool GetLimitSize(SIZE& least, SIZE& most) const;

    // Splits only: 0 shows both, 1 or 2 hides that one.
    void HideSubPanel(int which);
    BOOL IsSubPanelVisable(int which) const;
    BOOL IsSubPanelVisable(const CVkPanel* panel) const;
    // No ancestor hides the branch that leads here.
    BOOL IsVisable() const;
    // Splits only: the other sub-panel's content takes this node's place.
    void DelSubPanel(int which);

    // Orientation 4 or 8: fixing the nearest proportional split of that orientation on this
    // branch's side (and back).
    bool LockPanelSize(int orientation);
    void UnLockPanelSize(int orientation);
    bool IsLecked(int orientation) const;
    bool CanLockPanelSize(int orientation) const;

    CVkPanel* GetPanelFromPoint(POINT point);

    // The host's messages before dispatch: dragging the splitter. TRUE when taken.
    BOOL PreTranslateMessage(MSG* msg);
    BOOL OnSetCursor(WPARAM wParam, LPARAM lParam);
    // The bottom and right border lines of every shown leaf, empty node and hiding split.
    void Draw(HDC dc);

    // This node and every node below it.
    void SetBorderColor(COLORREF color);
    void SetSplitColor(COLORREF color);
    void SetBkColor(COLORREF color);
    void EnableDrawBk(bool draw);
    COLORREF GetBkColor() const { return m_clrBk; }
    bool IsDrawBk() const { return m_bDrawBk; }

    static void DrawLine(HDC dc, int x1, int y1, int x2, int y2, int penStyle, int penWidth, COLORREF color, int rop);
    static void FillSolidRect(HDC dc, const RECT& rect, COLORREF color);

    // Leaf texts.
    void SetModuleName(const CString& name) { m_strModuleName = name; }
    CString GetModuleName() const { return m_strModuleName; }
    // Clears the flags.
    void SetFuncStr(const CString& text);
    // The function text with the present flags in place of the last ones given out (appended
    // after "-" when they were not in it); the stored text keeps the change.
    CString GetFuncStr();
    void SetFuncFlagStr(const CString& flags) { m_strFuncFlag = flags; }
    CString GetFuncFlagStr() const { return m_strFuncFlag; }
    // Appends the flag unless the flags hold it already.
    void AddFuncFlag(const CString& flag);
    void DelFuncFlag(const CString& flag);
    CString GetGroupIDStr() const;
    // The module number, the first number, the group identifier.
    int GetContainerNo() const { return m_nContainerNo; }
    int GetContainerType() const { return m_nContainerType; }
    void SetGroupID(int group) { m_nGroupID = group; }

    // Appends the node's layout: "C<module>" per leaf, "<type>:<position>,(<first>),(<second>)"
    // per split, nothing for an empty node; and one module entry per leaf,
    // "C<module>=<first>,<second>,<function>,<group>~". Always 0.
    static int Panel2Str(CVkPanel* node, CString& structure, CString& modules);

    // Once per process on the calling thread; every install is matched by one removal, the
    // last of which takes the hook away.
    static void SetCursorHook();
    static void UnCursorHook();
    static bool IsCursorHooked();
    static LRESULT VKCallWndRetProc(int code, WPARAM wParam, LPARAM lParam);

protected:
    // The theme's split cursor for the orientation ("交易" skins), null without its file.
    HCURSOR LoadSplitCursor(int orientation);
    void InitSplitInfo();
    void AdjustLayout();
    // The 1-pixel exclusive-or line across the panel at the point: drawn twice, it is gone.
    void DrawSpliter(POINT point);
    // Hidden (false): every leaf reached gets an empty rectangle, so it is placed again later.
    void ShowPanel(bool show);
    void Release();

private:
    friend class CVkDlgGroup;

    int Kind() const { return m_nType & KindMask; }
    int Orientation() const { return m_nType & OrientationMask; }
    int Mode() const { return m_nType & ModeMask; }
    bool IsSplit() const { return Kind() >= KindFixed; }
    // Of this node's rectangle along its orientation.
    LONG Extent() const;
    void Relayout();
    // The first sub-panel's share for a split at `split` between `low` and `high`.
    double ShareAt(LONG split, LONG low, LONG high) const;
    void CopyFrom(const CVkPanel& other);
    void ReplaceCursor(HCURSOR cursor);
    // The sub-panels a point may reach: both, or the one shown.
    bool Reaches(const CVkPanel* sub) const;
    // Walks up from this node to the nearest split of the orientation for which `decide`
    // answers other than "go on"; see the locking operations.
    template <class Decide>
    bool FromNearestSplit(int orientation, Decide decide) const;
    // This node, then every node below it.
    template <class Apply>
    void ForSubTree(Apply apply);

    CVkPanel* m_pPanel1 { nullptr };
    CVkPanel* m_pPanel2 { nullptr };
    CVkPanel* m_pParent { nullptr };
    CWnd* m_pDlgBusiness { nullptr };
    CWnd* m_pHost { nullptr };
    COLORREF m_clrSplit { 0xF0F0F0 };
    COLORREF m_clrBorder { 0xF0F0F0 };
    COLORREF m_clrBk { 0 };
    bool m_bDrawBk { false };
    HCURSOR m_hSplitCursor;
    RECT m_rcPanel {};
    POINT m_ptSplit {};
    RECT m_rcSplitter {};
    RECT m_rcDragRange {};
    int m_nType { 0 };
    BOOL m_bDragging { FALSE };
    int m_nHidden { 0 };
    double m_dPos { 0 };
    // Leaf attributes.
    int m_nContainerType { 0 };  // the first number
    int m_nContainerNo { 0 };    // the module number
    int m_nContainerParam { 0 }; // the second number
    CString m_strFunc;
    CString m_strFuncFlagLast;
    CString m_strFuncFlag;
    CString m_strModuleName;
    int m_nGroupID { 0 };
    int m_nReserved { 0 };
};
