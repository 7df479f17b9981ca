// CDlgOptStgyFilterCfg: the modal dialog "期权策略筛选" over the filter settings: a check box and
// a minimum for the volume and for the open interest, each minimum 0 to 9999999 lots. "确定"
// writes only the keys whose value changed and tells the caller through `changed`. Template
// 4006. UI thread only.
#pragma once

#include "options/strategy/widgets/OptStgyFilterInfo.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc::stgy {

class CDlgOptStgyFilterCfg : public CDialogEx, public _tagOptStgyFilterInfo {
public:
    static constexpr UINT TemplateId = 4006;
    static constexpr UINT VolumeCheckId = 4024, VolumeEditId = 4020, VolumeSpinId = 4021;
    static constexpr UINT OpenInterestCheckId = 4033, OpenInterestEditId = 4022, OpenInterestSpinId = 4023;
    static constexpr int MaxMinimum = 9999999;

    // Loads the stored settings.
    explicit CDlgOptStgyFilterCfg(CWnd* parent = nullptr);
    ~CDlgOptStgyFilterCfg() override;

    BOOL OnInitDialog() override;

    bool changed { false };

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnFilterClicked();
    DECLARE_MESSAGE_MAP()

private:
    void EnableMinimums();
    // The changed keys into the stored options; false when nothing changed or there is no service.
    bool StoreChanges();
};

}  // namespace zrfunc::stgy
