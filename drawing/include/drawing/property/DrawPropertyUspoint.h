// CDrawPropertyUspoint: the anchor page's editor. One row per anchor of the drawing: a date
// picker, a time picker and a price box, with a hidden note under the pickers. While the user
// edits, a date-time whose focus leaves its pair of pickers is moved onto the chart's nearest bar
// (the note shows under that row only), and the prices are rewritten in the chart's decimals
// whenever the focus moves between row controls. ApplyAnchors writes the changed anchors back.
//
// An anchor counts as changed when a date-time field differs or its price by 1e-12 or more. A
// row whose controls still show what they were given keeps its anchor as stored, so a price
// with more decimals than the chart's, a NaN, or a date the pickers cannot show is never
// rewritten unasked: such a row is neither snapped nor reformatted until the user edits it.
// Without a transform nothing is snapped.
//
// User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/geometry/Geometry.h"
#include "drawing/property/ParamControlKind.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "sdk/component/CoordTransI.h"
#include "sdk/core/Handle.h"

class CScrollBar;

namespace Veko::LineKit {

class EntityImplBase;

class CDrawPropertyUspoint : public CDialogEx {
    DECLARE_DYNAMIC(CDrawPropertyUspoint)
public:
    static constexpr UINT TemplateId = 3201;
    static constexpr int RowHeight = 40;
    static constexpr const wchar_t* SnapNote = L"调整为最近有效时间";

    CDrawPropertyUspoint();
    ~CDrawPropertyUspoint() override;

    // Before creation, in this order.
    void SetEntityImpl(std::shared_ptr<EntityImplBase> impl);
    void SetCoordTrans(Utility::Handle<CoordTransI> transform) { m_transform = std::move(transform); }
    void SetDecimals(int decimals);
    BOOL Create(CWnd* parent);

    // Writes each changed anchor into the drawing, placed again from its date-time and price;
    // true when one changed.
    bool ApplyAnchors();

    struct RowControls {
        int date { 0 };
        int time { 0 };
        int price { 0 };
        int note { 0 };
    };
    const std::vector<RowControls>& Rows() const { return m_rowIds; }
    const std::vector<std::vector<ParamControl>>& RowRecords() const { return m_rows; }
    CWnd* Control(int id) const;
    CScrollBar* ScrollBar() const { return m_scrollBar.get(); }
    int ContentHeight() const { return m_y; }
    // What the user's moves trigger, for the page and the tests.
    void SnapDateTimes();
    void ReformatPrices();

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct Shown {
        SYSTEMTIME date {};
        SYSTEMTIME time {};
        bool dateSet { false };
        bool timeSet { false };
        // Both pickers show the anchor; false when it names a date-time they cannot show.
        bool fromAnchor { false };
        std::wstring price;
    };

    void BuildRow(const Interface::UsrPoint& anchor);
    int NextId(int base) { return base + ++m_counter; }
    Utility::VirDate ReadDateTime(const RowControls& row) const;
    double ReadPrice(const RowControls& row) const;
    std::wstring FormatPrice(double price) const;
    void ShowNoteOf(size_t row);
    // The row's pickers still show what they showed when the row was built.
    bool PickersUntouched(size_t row) const;
    // The row and the kind of the row control that has the focus; false when none has.
    bool FocusedRowControl(int& id, size_t& row) const;

    std::shared_ptr<EntityImplBase> m_impl;
    Utility::Handle<CoordTransI> m_transform;
    int m_decimals { 2 };
    std::vector<Interface::UsrPoint> m_anchors;
    std::vector<Interface::UsrPoint> m_edited;
    std::vector<std::vector<ParamControl>> m_rows;
    std::vector<RowControls> m_rowIds;
    std::vector<Shown> m_shown;
    std::map<int, std::unique_ptr<CWnd>> m_windows;
    std::unique_ptr<CScrollBar> m_scrollBar;
    CFont m_font;
    CFont m_noteFont;
    int m_counter { 0 };
    int m_y { 0 };
    int m_lastFocus { 0 };
};

}  // namespace Veko::LineKit
