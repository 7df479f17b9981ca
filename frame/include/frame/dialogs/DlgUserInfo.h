// CDlgUserInfo ("用户信息", template 20021): who is logged in to which quote server, since when
// the main frame runs, until when the quote access runs, and the operator's contact lines.
// Shown modally by the frame's "ShowUserInfo". User-interface thread only.
#pragma once

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

// The local time the main frame window was created; all zero until the frame records it.
void RecordFrameCreationTime();
void SetFrameCreationTime(const SYSTEMTIME& time);
const SYSTEMTIME& GetFrameCreationTime();

class CDlgUserInfo : public CDialogEx {
public:
    static constexpr UINT TemplateId = 20021;
    enum ControlId : int {
        IdIcon = 2008,
        IdProduct = 2018,
        IdServer = 2014,
        IdUser = 2015,
        IdLoginTime = 2017,
        IdExpiry = 2016,
        IdCompanyLabel = 2021,
        IdCompany = 2013,
        IdTelephone = 2012,
    };

    explicit CDlgUserInfo(CWnd* parent = nullptr);
    ~CDlgUserInfo() override;

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;

    CStatic m_stIcon;
};
