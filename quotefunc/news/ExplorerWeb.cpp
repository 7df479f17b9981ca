/*
 * Makes a window of the platform's web view class and passes page addresses on to it; without a
 * window handle a navigation is dropped.
 */
#include "news/ExplorerWeb.h"

#include "platform/web.h"

namespace zrfunc {

IMPLEMENT_DYNCREATE(CExplorer_web, CWnd)

BOOL CExplorer_web::Create(LPCWSTR, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID,
                           CCreateContext* pContext)
{
    return CWnd::Create(platform::web::WebViewClass, lpszWindowName, dwStyle, rect, pParentWnd, nID, pContext);
}

void CExplorer_web::Navigate(const std::wstring& address)
{
    if (m_hWnd) platform::web::Navigate(m_hWnd, address);
}

void CExplorer_web::Destroy() { DestroyWindow(); }

}  // namespace zrfunc
