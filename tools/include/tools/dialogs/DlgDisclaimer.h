// CDlgDisclaimer (template 12003): a notice file (UTF-8) in a read-only rich edit, its first
// line in 宋体 15 points black, and the agreement box "我已知晓并同意，不再提示。". Shown without
// "Opt" it is the gate of the program: "确定" is enabled only while the box is ticked and stores
// the agreement ("同意公司免责条款，并继续使用" of "行情配置"); Esc closes the main window. With
// "Opt" it only shows the notice again: the box cannot change and Esc just closes it.
//
// Threads: the user-interface thread.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"
#include "platform/afx/afxdlgs.h"

namespace zrtools {

inline constexpr const wchar_t* DisclaimerAgreedKey = L"同意公司免责条款，并继续使用";
inline constexpr const wchar_t* DefaultNoticePath = L"..//cfg//Help//Notice.ini";
// Notice files are small texts; a bigger one shows only this much.
inline constexpr std::size_t NoticeLimit = 1 << 20;

class CDlgDisclaimer : public CDialog {
public:
    static constexpr int TemplateId = 12003;
    static constexpr int NoticeId = 12020;
    static constexpr int AgreeId = 20009;

    explicit CDlgDisclaimer(CWnd* parent = nullptr);

    static const platform::DialogTemplate& Template();
    void SetTitle(const std::wstring& title) { m_title = title; }
    // A path relative to the program folder, with either separator.
    void SetPath(const std::wstring& path) { m_path = path; }
    void SetOpt(const std::wstring& opt) { m_opt = opt; }

    // The notice as the dialog shows it: the file decoded from UTF-8 (at most NoticeLimit bytes),
    // empty when it cannot be read.
    static std::wstring ReadNotice(const std::wstring& path);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnAgreeClicked();
    DECLARE_MESSAGE_MAP()

private:
    void FormatFirstLine();

    std::wstring m_path;
    std::wstring m_title { L"提示" };
    std::wstring m_opt;
    int m_agreed { 0 };
};

}  // namespace zrtools
