// The root element of a mini quote list: it owns the host record, the list, the scroll bar
// state and the owner link (the combined window). User-interface thread.
#pragma once

#include "charts/minilist/MiniListOwner.h"
#include "charts/minilist/MiniQuotationList.h"

class CMiniQuotationListWrap : public CBaseUI {
public:
    // Takes the host window's DC; released in OnDestroyElement and the destructor.
    explicit CMiniQuotationListWrap(HWND hostWindow);
    ~CMiniQuotationListWrap() override;

    int OnDestroyElement() override;
    int PostMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    int SendMsg(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Paint(HDC dc, const RECT* clip) override;
    void SetPos(int x, int y, int width, int height) override;
    void SetVisible(bool visible) override;

    void SetOwner(MiniListOwnerI* owner) { m_combo = owner; }
    MiniListOwnerI* GetOwner() const { return m_combo; }
    CMiniQuotationList& List() { return m_list; }
    QLHost& Host() { return m_host; }

    // The scroll bar as the list drives it.
    void ShowScrollBar(bool shown);
    void SetScrollRange(int count, int page);
    void SetScrollPos(int pos);
    bool IsScrollBarShown() const { return m_scrollBarShown; }
    int ScrollBarWidth() const { return m_scrollBarWidth; }
    int ScrollPos() const { return m_scrollPos; }
    const RECT& ScrollBarRect() const { return m_scrollBarRect; }

    QLHost m_host;
    std::wstring m_sortRequestId;
    CMiniQuotationList m_list;
    MiniListOwnerI* m_combo {};
    RECT m_scrollBarRect {};
    bool m_scrollBarShown { false };
    int m_scrollBarWidth { 16 };
    int m_scrollCount { 0 };
    int m_scrollPage { 0 };
    int m_scrollPos { 0 };
};
