// CExplorer_web: the window through which the news pages show HTML, a thin wrapper of the
// platform's web view control (platform/web.h). A window that could not be made (a desktop
// without the web library) has no handle; callers check it.
//
// User-interface thread only.
#pragma once

#include <string>

#include "platform/afx/afxwnd.h"

namespace zrfunc {

class CExplorer_web : public CWnd {
    DECLARE_DYNCREATE(CExplorer_web)
public:
    CExplorer_web() = default;
    ~CExplorer_web() override = default;

    // The class name is not read: the window is always a web view.
    BOOL Create(LPCWSTR lpszClassName, LPCWSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                UINT nID, CCreateContext* pContext = nullptr) override;
    // Shows the page at `address`, a local file's path.
    void Navigate(const std::wstring& address);
    void Destroy();
};

}  // namespace zrfunc
