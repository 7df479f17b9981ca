// CDrawPropertyDlg: the modal dialog "画线属性" in which the user edits one drawing: its name,
// its parameters ("参数") and its anchors ("定位点"). Nothing reaches the drawing before OK; OK
// applies the parameters, the anchors and the name, and when any of them changed stores the
// drawing again and repaints the current chart view. Cancel writes nothing.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include "drawing/property/DrawPropertyPages.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "platform/afx/afxslider.h"
#include "sdk/component/CoordTransI.h"
#include "sdk/core/Handle.h"

namespace Veko::LineKit {

class EntityI;
class EntityImplI;
class ParameterSetI;

class CDrawPropertyDlg : public CDialogEx {
    DECLARE_DYNAMIC(CDrawPropertyDlg)
public:
    static constexpr UINT TemplateId = 3003;
    static constexpr int TabId = 3131;
    static constexpr int NameId = 3132;
    static constexpr int NameLabelId = 3133;
    static constexpr COLORREF Face = 0xE6E6E6;
    static constexpr COLORREF Frame = 0xD8D8D8;

    explicit CDrawPropertyDlg(CWnd* parent = nullptr);
    ~CDrawPropertyDlg() override;

    void SetParameterSet(std::shared_ptr<ParameterSetI> parameters) { m_parameters = std::move(parameters); }
    void SetEntityImpl(std::shared_ptr<EntityImplI> impl) { m_impl = std::move(impl); }
    void SetEntity(std::shared_ptr<EntityI> entity) { m_entity = std::move(entity); }
    void SetCoordTrans(Utility::Handle<CoordTransI> transform) { m_transform = std::move(transform); }
    void SetChartKey(const std::wstring& chartKey) { m_chartKey = chartKey; }
    void SetIdentity(const std::wstring& identity) { m_identity = identity; }
    void SetPrecision(int precision) { m_precision = precision; }

    DlgTabParam& ParamPage() { return m_paramPage; }
    DlgTabPoint& PointPage() { return m_pointPage; }
    CTabCtrl& Tabs() { return m_tabs; }
    // Where the pages stand, in the tab control's client coordinates.
    CRect PageRect();

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnTabChanged(NMHDR* pNMHDR, LRESULT* pResult);
    DECLARE_MESSAGE_MAP()

private:
    std::shared_ptr<ParameterSetI> m_parameters;
    std::shared_ptr<EntityImplI> m_impl;
    std::shared_ptr<EntityI> m_entity;
    Utility::Handle<CoordTransI> m_transform;
    std::wstring m_chartKey;
    std::wstring m_identity;
    int m_precision { 2 };
    CTabCtrl m_tabs;
    DlgTabParam m_paramPage;
    DlgTabPoint m_pointPage;
    CBrush m_faceBrush;
};

}  // namespace Veko::LineKit
