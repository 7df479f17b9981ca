#include "frame/dialogs/DlgUserInfo.h"

#include <string>

#include "frame/app/CZRFrameApp.h"
#include "frame/dialogs/FrameDialogTemplates.h"
#include "platform/clock.h"
#include "platform/format.h"
#include "platform/module.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/SessionI.h"
#include "sdk/component/SessionMgrI.h"
#include "sdk/kernel/JPath.h"
#include "sdk/util/JsonGetters.h"

namespace {

SYSTEMTIME g_frameCreationTime;

std::wstring QuoteServerAddress()
{
    const auto sessions = Veko::Kernel::GetNamedService<Veko::Interface::SessionMgrI, L"QuoteSessionMgr">();
    if (!sessions) return {};
    const auto session = sessions->GetDefaultSession();
    if (!session) return {};
    return JsonGetWString(session->GetSessionInfo(), L"ServerAddr", L"");
}

// yyyymmdd as "yyyy年mm月dd日", read as the unsigned number it is stored as.
std::wstring ExpiryText(int stored)
{
    const unsigned v = static_cast<unsigned>(stored);
    return platform::FormatW(L"%u年%02u月%02u日", v / 10000, (v % 10000) / 100, v % 100);
}

}  // namespace

void RecordFrameCreationTime()
{
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    SetFrameCreationTime(now);
}

void SetFrameCreationTime(const SYSTEMTIME& time) { g_frameCreationTime = time; }

const SYSTEMTIME& GetFrameCreationTime() { return g_frameCreationTime; }

CDlgUserInfo::CDlgUserInfo(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = FrameDialogTemplate(TemplateId);
}

CDlgUserInfo::~CDlgUserInfo() = default;

void CDlgUserInfo::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdIcon, m_stIcon);
}

BOOL CDlgUserInfo::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    if (const HICON icon = ::LoadIconW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(ProgramIconId)))
        m_stIcon.SetIcon(icon);

    const SYSTEMTIME& created = GetFrameCreationTime();
    SetDlgItemText(IdLoginTime, platform::FormatW(L"%04d%02d%02d %02d:%02d:%02d", created.wYear, created.wMonth,
                                                   created.wDay, created.wHour, created.wMinute, created.wSecond)
                                     .c_str());
    SetDlgItemText(IdExpiry, ExpiryText(GetJPathInt(L"jpath://KRLT/Veko/System/Quote/ExpireDate", 0)).c_str());
    SetDlgItemText(IdUser, GetJPathString(L"jpath://KRLT/Veko/System/Quote/QuoteLoginID", L"").c_str());
    SetDlgItemText(IdServer, QuoteServerAddress().c_str());

    if (const CZRFrameApp* app = GetFrameApp()) {
        if (!app->m_userSettings.company.empty()) {
            if (CWnd* label = GetDlgItem(IdCompanyLabel)) label->ShowWindow(SW_SHOW);
            SetDlgItemText(IdCompany, app->m_userSettings.company.c_str());
        }
        SetDlgItemText(IdTelephone, app->m_userSettings.telephone.c_str());
    }
    return TRUE;
}
