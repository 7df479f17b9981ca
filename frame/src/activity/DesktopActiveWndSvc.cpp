/*
 * Exposes the shared ActiveWndMgr as a service that stores, finds and removes window values by
 * name; these calls pass straight through, so the values live in that manager and not here.
 */
#include "frame/activity/DesktopActiveWndSvc.h"

#include "frame/activity/ActiveWndMgr.h"

DesktopActiveWndSvc::DesktopActiveWndSvc() : ServiceInterface(L"Veko.Platform.Service.DesktopActiveWndSvc", 1) {}

Json::Value DesktopActiveWndSvc::GetActiveWndInfo() { return {}; }

std::uintptr_t DesktopActiveWndSvc::GetActiveWnd(const std::wstring& name) { return ActiveWndMgr::Instance().Find(name); }

void DesktopActiveWndSvc::RemoveActiveWnd(const std::wstring& name) { ActiveWndMgr::Instance().Remove(name); }

void DesktopActiveWndSvc::SetActiveWnd(const std::wstring& name, std::uintptr_t window)
{
    ActiveWndMgr::Instance().Store(name, window);
}
