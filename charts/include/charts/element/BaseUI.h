// The base of every drawn chart element: a rectangle in the client coordinates of the host
// window, a parent, child elements that see window messages first, element timers and
// coalesced repainting through the message agent, and two click callbacks.
//
// CChildUI enters itself in its parent's child set when it is made and can leave it again.
// Elements do not own their parents or children; an owner that destroys a child while its
// parent lives takes it out of the parent's set first (DetachFromParent for a CChildUI).
//
// User-interface thread only; nothing here is locked.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "platform/wingdi.h"
#include "platform/winuser.h"

// The window that shows an element tree: its handle (for screen points) and the device context
// the tree is repainted on. Owned by the host, alive as long as the tree.
struct ElementHost {
    ElementHost() = default;
    ElementHost(HWND window, HDC context) : hwnd(window), dc(context) {}
    // Takes the window's DC (GetDC); give it back with ReleaseDC.
    explicit ElementHost(HWND window);

    // Gives a DC taken at construction back to the window; afterwards there is none.
    void ReleaseDC();

    HWND hwnd {};
    HDC dc {};
};

class CBaseUI {
public:
    using MouseCallback = std::function<int(UINT flags, POINT point)>;

    CBaseUI(ElementHost* host, CBaseUI* parent);
    CBaseUI(const CBaseUI&) = delete;
    CBaseUI& operator=(const CBaseUI&) = delete;

    // The virtual operations, in this order.
    virtual ~CBaseUI();
    virtual int OnDestroyElement();
    virtual int OnLButtonDown(UINT flags, POINT point);
    virtual int OnLButtonUp(UINT flags, POINT point);
    virtual int OnRButtonDown(UINT flags, POINT point);
    virtual int OnRButtonUp(UINT flags, POINT point);
    virtual int OnLButtonDblClk(UINT flags, POINT point);
    // Screen coordinates.
    virtual int OnMouseWheel(UINT keys, short delta, int x, int y);
    virtual int OnKeyDown(UINT key, UINT repeat, UINT flags);
    virtual int OnKeyUp(UINT key, UINT repeat, UINT flags);
    virtual int PostMsg(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int SendMsg(UINT message, WPARAM wParam, LPARAM lParam);
    virtual int OnMouseMove(UINT flags, POINT point);
    virtual void OnMouseLeave();
    // Numbered element commands; 1 for a handled one.
    virtual int OnMsg(UINT command, void* data, WPARAM wParam, LPARAM lParam);
    // 1 when the message was consumed.
    virtual int HandleMessage(const MSG* message);
    // Whether the element's rectangle meets the clip (a null clip meets everything).
    virtual bool Paint(HDC dc, const RECT* clip);
    virtual void SetPos(int x, int y, int width, int height);
    virtual RECT* GetRect();
    virtual int GetWidth();
    virtual int GetHeight();
    virtual void SetVisible(bool visible);
    virtual bool IsVisible();
    virtual void Repaint();
    virtual void RectToLocal(RECT* rect);
    virtual void PointToLocal(POINT* point);
    virtual void RectToHost(RECT* rect);
    virtual void PointToHost(POINT* point);
    virtual void OnTimer(UINT elementTimerId);
    virtual void Invalidate();

    // Starts one more timer for the id; callers start an id only when it does not run.
    void SetTimer(UINT elementTimerId, UINT period);
    void KillTimer(UINT elementTimerId);
    void SetLButtonDownCallback(MouseCallback callback) { m_lButtonDown = std::move(callback); }
    void SetLButtonUpCallback(MouseCallback callback) { m_lButtonUp = std::move(callback); }

    // A number of its own for each element, never reused while the process runs; the handle
    // that notifications carry as their sender.
    std::int32_t GetElementId() const { return m_id; }
    std::int32_t GetSender() const { return m_sender; }
    void SetSender(std::int32_t sender) { m_sender = sender; }
    bool IsDrawn() const { return m_drawn; }
    void SetDrawn(bool drawn) { m_drawn = drawn; }
    ElementHost* GetHost() const { return m_host; }
    CBaseUI* GetParent() const { return m_parent; }
    // By element id: in the order they were made.
    const std::map<std::int32_t, CBaseUI*>& GetChildren() const { return m_children; }
    void AddChild(CBaseUI* child);
    void RemoveChild(CBaseUI* child);
    const std::set<UINT>& GetTimerIds() const { return m_timerIds; }

    // The message agent's side of repainting.
    bool IsRepaintPending() const { return m_dirty; }
    void ClearRepaintPending() { m_dirty = false; }

protected:
    MouseCallback m_lButtonDown;
    MouseCallback m_lButtonUp;
    RECT m_rect {};
    bool m_visible { true };
    bool m_drawn { false };
    std::int32_t m_sender;
    ElementHost* m_host;
    CBaseUI* m_parent;
    std::map<std::int32_t, CBaseUI*> m_children;
    std::set<UINT> m_timerIds;
    bool m_inRepaintSet { false };
    bool m_dirty { false };

private:
    const std::int32_t m_id;
};

class CChildUI : public CBaseUI {
public:
    // Enters itself in the parent's child set; the parent must not be null.
    CChildUI(ElementHost* host, CBaseUI* parent);

    virtual void DetachFromParent();
};
