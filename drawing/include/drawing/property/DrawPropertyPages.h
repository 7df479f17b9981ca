// The two pages of the drawing property dialog's tab control. DlgTabParam ("参数") holds the
// parameter editor under the headings of a pen row's columns; DlgTabPoint ("定位点") holds the
// anchor editor under its headings. Each page is a child dialog that puts its editor over the
// rectangle of its hidden placeholder and hands the drawing's data on to it.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "drawing/property/DrawPropertyParamDlg.h"
#include "drawing/property/DrawPropertyUspoint.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/component/CoordTransI.h"
#include "sdk/core/Handle.h"

namespace Veko::LineKit {

class EntityImplBase;
class ParameterSetI;

class DlgTabParam : public CDialogEx {
    DECLARE_DYNAMIC(DlgTabParam)
public:
    static constexpr UINT TemplateId = 3006;
    static constexpr int PlaceholderId = 3129;

    DlgTabParam();
    ~DlgTabParam() override;

    void SetParameterSet(std::shared_ptr<ParameterSetI> parameters) { m_parameters = std::move(parameters); }
    BOOL Create(CWnd* parent);
    // True when a parameter changed.
    bool Apply() { return m_editor.Apply(); }
    CDrawPropertyParamDlg& Editor() { return m_editor; }
    CStatic& Heading(int i) { return m_headings[i]; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    std::shared_ptr<ParameterSetI> m_parameters;
    CDrawPropertyParamDlg m_editor;
    CStatic m_headings[3];
};

class DlgTabPoint : public CDialogEx {
    DECLARE_DYNAMIC(DlgTabPoint)
public:
    static constexpr UINT TemplateId = 3007;
    static constexpr int PlaceholderId = 3130;

    DlgTabPoint();
    ~DlgTabPoint() override;

    void SetAnchorSource(int decimals, std::shared_ptr<EntityImplBase> impl, Utility::Handle<CoordTransI> transform);
    BOOL Create(CWnd* parent);
    CDrawPropertyUspoint& Editor() { return m_editor; }
    CStatic& Heading(int i) { return m_headings[i]; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

private:
    CDrawPropertyUspoint m_editor;
    std::shared_ptr<EntityImplBase> m_impl;
    Utility::Handle<CoordTransI> m_transform;
    int m_decimals { 2 };
    CStatic m_headings[2];
};

}  // namespace Veko::LineKit
