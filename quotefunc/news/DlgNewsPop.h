// CDlgNewsPop (template 2004): the modeless pop-up that shows one news article as an HTML
// page. The page text is written to "NewsDetailPop.html" in the user's data folder and the
// web control (2009) opens that file; without a data folder no file is written and the control
// shows an empty page. Closing the pop-up hides it; the next article shows it again.
//
// User-interface thread only.
#pragma once

#include <string>

#include "news/ExplorerWeb.h"
#include "platform/afx/afxdlgs.h"

namespace zrfunc {

class CDlgNewsPop : public CDialogEx {
public:
    static constexpr UINT TemplateId = 2004;
    static constexpr int WebControlId = 2009;

    explicit CDlgNewsPop(CWnd* parent = nullptr);
    ~CDlgNewsPop() override;

    // Modeless, with the parent given at construction.
    BOOL Create();
    void SetTitle(const std::wstring& title);
    // Keeps the page as UTF-8.
    void SetPage(const std::wstring& page);
    // Writes the page file, shows the pop-up, opens the file and captions the pop-up with the
    // title; nothing without the pop-up's or the control's window.
    void ShowPage();

    const std::wstring& PagePath() const { return m_pagePath; }
    CExplorer_web& WebWindow() { return m_web; }

protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSize(UINT type, int cx, int cy);
    DECLARE_MESSAGE_MAP()

private:
    CExplorer_web m_web;
    std::wstring m_pagePath;
    std::string m_page;
    std::wstring m_title;
};

}  // namespace zrfunc
