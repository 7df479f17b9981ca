// CDlgNotice: the modal, resizable dialog of announcements (template 9007). Mode 1 shows one
// message in a read-only text box with an OK button; mode 2 a list of notices ({"Caption",
// "Source", "DeadLine" (a decimal yyyymmdd; 0, empty or missing: none), "Content"}) with the
// captions on the left, the shown notice's text on the right, its source and expiry above, and
// previous and next buttons that wrap around. Any other mode shows nothing. The caller fills
// the public fields before DoModal. UI thread only.
#pragma once

#include "controls/VkButton.h"
#include "controls/VkDlg.h"
#include "controls/VkStatic.h"
#include "platform/afx/afxctrls.h"
#include "sdk/json/value.h"

class ZRCTRLS_API CDlgNotice : public CVkDlg {
public:
    static constexpr UINT TemplateId = 9007;
    enum ControlId : UINT {
        IdSingleOk = 1174,
        IdPrevious = 1173,
        IdNext = 9006,
        IdList = 9005,
        IdText = 9010,
        IdSourceLabel = 9009,
        IdSource = 9008,
        IdExpiry = 9007,
    };

    CDlgNotice();
    ~CDlgNotice() override;

    BOOL OnInitDialog() override;

    int m_nMode { 0 };  // 1 one message, 2 the list
    Json::Value m_notices;
    CString m_strContent;  // mode 1's text; in mode 2 the shown notice's
    CString m_strCaption;  // mode 1's window text
    int m_nCurIndex { 0 };

protected:
    void DoDataExchange(CDataExchange* dx) override;

    // Selects entry i and shows its source, text, caption (when not empty) and expiry.
    void ShowNotice(int index);
    // The text box beside the list, or over the whole width in mode 1.
    void PlaceText();
    int NoticeCount() const;

    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnOk();
    afx_msg void OnPrevious();
    afx_msg void OnNext();
    afx_msg void OnSelectNotice();
    DECLARE_MESSAGE_MAP()

    CVkButton m_btnSingleOk;
    CVkButton m_btnOk;
    CVkButton m_btnPrevious;
    CVkButton m_btnNext;
    CListBox m_list;
    CEdit m_edit;
    CVkStatic m_stSourceLabel;
    CVkStatic m_stSource;
    CVkStatic m_stExpiry;
};
