/*
 * Remembers the page window named in the creation parameters and answers GetParent with it, while
 * SetParent, Show and Move are accepted without effect.
 */
#include "shell/WTReport.h"

#include "platform/afx/afxwin.h"
#include "platform/crt.h"
#include "shell/CMsg.h"

namespace zrfunc {

CWTReport::CWTReport(const Veko::Interface::ContentWindowParams& params)
{
    // The dialog's resources are the component's own.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    const auto found = params.find(L"PageHwnd");
    const std::wstring page = found == params.end() ? std::wstring() : found->second;
    // The handle arrives as decimal text: "1234" gives the window handle 0x4D2, while empty text
    // gives 0 and so a null handle.
    m_pageWnd = HWND(static_cast<std::intptr_t>(_wtoi(page.c_str())));
}

CWTReport::~CWTReport() = default;

void CWTReport::SetParent(HWND) {}

HWND CWTReport::GetParent(std::int32_t) { return m_pageWnd; }

void CWTReport::Show(bool) {}

void CWTReport::Move(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {}

void CWTReport::PreDestroy(const TextMap&)
{
    // The handles released below may be the last ones.
    const Veko::Utility::Handle<Veko::Interface::ContentWindowI> keep(this);
    CMsg::GetInstance()->RemoveWindow(keep);
    // Clears the window's handle to itself; `keep` holds the object alive until this function
    // returns.
    SetAttachedHandle({});
}

Json::Value CWTReport::Do(const Json::Value&) { return {}; }

}  // namespace zrfunc
