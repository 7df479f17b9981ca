// CDlgOptStgySys: the system strategy panel, the catalogue's first page: one header row per
// category (in the order of their names), under it the category's templates two to a row (in
// file order), each with its icon and name. A click selects a template and tells the parent
// (WM_COMMAND, 5000 with code 1); a mouse resting for 400 ms shows the template's description in
// the tip window; its own scroll bar and the wheel scroll it. A child dialog of template 5001.
// UI thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "controls/CustomScrollBar.h"
#include "options/strategy/engine/StrategyRecords.h"
#include "options/strategy/lists/DlgOptStgyTip.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgySys : public CDialog {
public:
    static constexpr UINT TemplateId = 5001;
    static constexpr UINT ControlId = 5000;
    static constexpr UINT_PTR TipTimer = 1000;
    static constexpr UINT TipDelayMs = 400;

    struct Item {
        std::wstring name;
        RECT rect {};   // content coordinates
        int id { 0 };   // group index | item index << 16
        int icon { -1 };
        std::wstring description;
    };
    struct Group {
        std::wstring name;
        std::vector<Item> items;
    };

    CDlgOptStgySys();
    ~CDlgOptStgySys() override;

    BOOL Create(CWnd* parent);
    void LoadSystemStrategies();
    void AddGroup(const std::wstring& category);
    // Dropped when no group has the template's category.
    void AddItem(const StrategyTemplate& strategy);
    void LayoutItems(int width);
    // The selected item's category and name in a new template; nothing without groups.
    void GetSelectedTemplate(StrategyTemplate& out) const;
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    // The item at a point of the client area; null for none.
    const Item* ItemAt(POINT client) const;
    // Where an item's name starts, from its left edge.
    int TextIndent(const Item& item) const;

    int scrollOffset { 0 };
    CCustomScrollBar scrollBar { 1 };
    POINT lastMouse { -1, -1 };
    DWORD lastMoveTick { 0 };
    bool tipShown { false };
    bool mouseTracked { false };
    RECT client {};
    int selectedId { 0 };
    RECT clickedRect {};
    int notifyId { static_cast<int>(ControlId) };
    std::vector<std::unique_ptr<Group>> groups;
    int contentHeight { 0 };
    int iconSize { 16 };
    CDlgOptStgyTip tip;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT create);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg LRESULT OnMouseLeave(WPARAM, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    DECLARE_MESSAGE_MAP()

private:
    static void OnScroll(void* panel, CCustomScrollBar* bar, int vertical, int position);
    void RepaintContent();
    void PaintItems(HDC dc);
    int RowHeight() const;
};

}  // namespace zrfunc::stgy
