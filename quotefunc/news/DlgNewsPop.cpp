#include "news/DlgNewsPop.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "platform/afx/afxmsg.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "shell/TextFile.h"

namespace zrfunc {
namespace {

constexpr wchar_t NewsPopPageFile[] = L"NewsDetailPop.html";

// The user's data folder and the page file in it; empty without a folder.
std::wstring NewsPopPagePath()
{
    const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
    if (!users) return {};
    std::wstring folder = users->GetUserDataPathFor(users->GetUserInfo(Json::Value()), Json::Value());
    while (folder.size() > 1 && (folder.back() == L'/' || folder.back() == L'\\')) folder.pop_back();
    return folder.empty() ? std::wstring() : folder + L"/" + NewsPopPageFile;
}

}  // namespace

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
    m_pagePath = NewsPopPagePath();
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
    if (!m_hWnd || !m_web.m_hWnd) return;
    RECT client;
    GetClientRect(&client);
    m_web.MoveWindow(&client);
}

}  // namespace zrfunc
