/*
 * Shows an article in two stages: the setters only store the title and the page text, and ShowPage
 * then writes the text to a file and points the web control at it. Both setters must therefore run
 * before ShowPage. The file's path is worked out once, when the dialog initialises, and reused for
 * later articles.
 */
#include "news/DlgNewsPop.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "news/NewsService.h"
#include "platform/afx/afxmsg.h"
#include "shell/TextFile.h"

namespace zrfunc {

BEGIN_MESSAGE_MAP(CDlgNewsPop, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgNewsPop::CDlgNewsPop(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
}

CDlgNewsPop::~CDlgNewsPop() = default;

BOOL CDlgNewsPop::Create() { return CDialogEx::CreateIndirect(m_lpDialogTemplate, m_pParentWnd); }

void CDlgNewsPop::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, WebControlId, m_web);
}

BOOL CDlgNewsPop::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    // The base call above runs DoDataExchange, which binds m_web to its control.
    m_pagePath = NewsUserPagePath(L"NewsDetailPop.html");
    return TRUE;
}

void CDlgNewsPop::SetTitle(const std::wstring& title) { m_title = title; }

void CDlgNewsPop::SetPage(const std::wstring& page) { m_page = ToUtf8(page); }

void CDlgNewsPop::ShowPage()
{
    if (!m_hWnd || !::IsWindow(m_hWnd) || !m_web.m_hWnd || !::IsWindow(m_web.m_hWnd)) return;
    if (!m_pagePath.empty()) WriteTextFile(m_pagePath, m_page);
    ShowWindow(SW_SHOWNORMAL);
    m_web.Navigate(m_pagePath);
    SetWindowText(m_title.c_str());
}

void CDlgNewsPop::OnSize(UINT, int, int)
{
    Default();
    // WM_SIZE can arrive before OnInitDialog has bound m_web; there is nothing to place then.
    if (!m_hWnd || !m_web.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    m_web.MoveWindow(&client);
}

}  // namespace zrfunc
