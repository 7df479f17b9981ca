// CHVekoScrollBar and CVVekoScrollBar: the window-less scroll bars of the Veko controls. A bar
// lives inside its owner (by value), occupies a strip of the owner's client area, draws from
// the theme store's scroll-bar bitmaps into its own bitmap and takes the mouse messages that
// fall on it by subclassing the owner's window. It reports to the owner as the owner's own
// scroll bar would: WM_HSCROLL / WM_VSCROLL, position in the high word, code in the low word,
// lParam 0. Presses on an arrow or the track repeat every 200 ms with the owner's timers
// 200 to 203. UI thread only; the maps of subclassed owners are unlocked.
#pragma once

#include <map>

#include "controls/ControlsExport.h"
#include "platform/wingdi.h"
#include "platform/winuser.h"
#include "platform/winuser_controls.h"

class CWnd;
class CDC;
class CVekoScrollBarBase;

// A subclassed owner: the bar that takes its mouse messages and the owner's procedure before it.
struct VekoBarHook {
    CVekoScrollBarBase* bar;
    WNDPROC previous;
};

class ZRCTRLS_API CVekoScrollBarBase {
public:
    static constexpr UINT_PTR TimerLineBack = 200;
    static constexpr UINT_PTR TimerLineForward = 201;
    static constexpr UINT_PTR TimerPageBack = 202;
    static constexpr UINT_PTR TimerPageForward = 203;
    static constexpr UINT RepeatMs = 200;
    static constexpr int WheelStep = 3;

    virtual ~CVekoScrollBarBase();
    CVekoScrollBarBase(const CVekoScrollBarBase&) = delete;
    CVekoScrollBarBase& operator=(const CVekoScrollBarBase&) = delete;

    // Takes the bottom (vertical bar: right) strip of `r`, one thickness across, and
    // subclasses the owner's window.
    virtual BOOL Create(const RECT& r, CWnd* owner) = 0;
    virtual void DrawMem();
    virtual void CalcLayout();

    void Move(RECT* r);
    int GetScrollPos() const { return m_nPos; }
    int SetScrollPos(int pos, BOOL redraw);
    void GetScrollRange(int* min, int* max) const;
    void SetScrollRange(int min, int max, BOOL redraw);
    BOOL SetScrollInfo(SCROLLINFO* info, BOOL redraw);
    BOOL GetScrollInfo(SCROLLINFO* info, UINT mask) const;
    // Copies the bar's picture to its place on `dc`; the rectangle is not used.
    void Draw(CDC* dc, RECT* unused);
    void Draw(HDC dc);
    void GetClientRect(RECT* r) const { *r = m_rcLocal; }
    void ScreenToClient(POINT* p) const;
    void ClientToScreen(RECT* r) const;
    void Invalidate() const;
    void SetTimer(UINT id, UINT ms) const;
    void KillTimer(UINT id) const;
    void NotifyParent(int pos, WORD code) const;

    // What the owner's subclass procedure does with one message; `previous` answers what the
    // bar leaves to the owner.
    LRESULT OwnerMessage(WNDPROC previous, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_hOwner {};
    RECT m_rcBar {};
    RECT m_rcLocal {};
    int m_nThickness { 0 };
    int m_nPos { 0 };
    int m_nPage { 1 };
    int m_nMin { 0 };
    int m_nMax { 0 };
    int m_nThumbLen { 0 };
    int m_nTrackLen { 0 };
    int m_nMinThumbLen { 0 };
    // Stays 0 until a layout with a page smaller than the range; a drag needs it above 0.
    double m_dPixelsPerUnit { 0.0 };
    int m_nDragOffset { 0 };
    RECT m_rcArrow1 {};
    RECT m_rcArrow2 {};
    RECT m_rcThumb {};
    bool m_bDragging { false };
    POINT m_ptLast {};
    int m_nHoverPart { 0 };
    HBITMAP m_bmpMem {};

protected:
    explicit CVekoScrollBarBase(bool vertical);

    // The place of a position along the bar and back (Pos2X / X2Pos and the vertical pair).
    int PosToCoord(int pos) const;
    int CoordToPos(int coord) const;
    bool PageCoversRange() const { return m_nMax + 1 - m_nMin <= m_nPage; }

    // Geometry from an owner rectangle, layout, then subclassing through `map`.
    using OwnerMap = std::map<HWND, VekoBarHook>;
    BOOL Attach(const RECT& r, CWnd* owner, OwnerMap& map, WNDPROC procedure);
    void Detach(OwnerMap& map);

private:
    int Along(POINT p) const { return m_vertical ? p.y : p.x; }
    void Place(const RECT& r);
    int HitPart(POINT p) const;  // 1, 2 arrows, 3 thumb, 4 track before, 5 track after, 0 none
    POINT CursorInBar() const;
    // The pointer in bar coordinates when it is over the owner window itself, else a point
    // outside the bar.
    POINT HoveringCursor() const;
    void Refresh();
    void ChangePos(int pos, WORD code);
    bool StepFor(UINT_PTR timer);
    void LeftDown(POINT p);
    void LeftUp();
    void EndPress();
    void MouseMove(POINT p);
    void Timer(UINT_PTR id);
    void Wheel(short delta);
    void PaintInto(HDC dc);

    bool m_vertical;
    UINT m_timers { 0 };  // bit n: timer 200 + n runs for this bar
    bool m_pressed { false };
};

class ZRCTRLS_API CHVekoScrollBar : public CVekoScrollBarBase {
public:
    CHVekoScrollBar();
    ~CHVekoScrollBar() override;
    BOOL Create(const RECT& r, CWnd* owner) override;
    virtual int Pos2X(int pos) { return PosToCoord(pos); }
    virtual int X2Pos(int x) { return CoordToPos(x); }
};

class ZRCTRLS_API CVVekoScrollBar : public CVekoScrollBarBase {
public:
    CVVekoScrollBar();
    ~CVVekoScrollBar() override;
    BOOL Create(const RECT& r, CWnd* owner) override;
    virtual int Pos2Y(int pos) { return PosToCoord(pos); }
    virtual int Y2Pos(int y) { return CoordToPos(y); }
};

// One entry per subclassed owner window: the bar and the owner's procedure before it.
ZRCTRLS_API extern std::map<HWND, VekoBarHook> g_HSBObjs;
ZRCTRLS_API extern std::map<HWND, VekoBarHook> g_VSBObjs;

LRESULT HVekoScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT VVekoScrollBarWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
