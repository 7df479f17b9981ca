// CDlgSetName (template 102): asks for the name of a page or screen (at most 8 characters)
// under a caption the caller chooses, and answers the trimmed name with its pinyin
// abbreviation. Modal; user-interface thread only.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"
#include "sdk/json/value.h"

class CDlgSetName : public CDialogEx {
public:
    static constexpr UINT TemplateId = 102;
    static constexpr int IdName = 1000;
    static constexpr int MaxNameLength = 8;

    explicit CDlgSetName(CWnd* parent = nullptr);
    ~CDlgSetName() override;

    void SetName(const std::wstring& name) { m_strName = name.c_str(); }
    void SetCaption(const std::wstring& caption) { m_strCaption = caption; }
    // After IDOK: the trimmed name.
    std::wstring GetName() const { return m_strName.GetString(); }
    // After IDOK: {"NewName": the name, "NewSpell": its abbreviation, or the name without one}.
    const Json::Value& GetResult() const { return m_jsonResult; }

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* dx) override;
    void OnOK() override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    CString m_strName;
    std::wstring m_strCaption;
    Json::Value m_jsonResult;
    HICON m_hIcon;
    CEdit m_editName;
};
