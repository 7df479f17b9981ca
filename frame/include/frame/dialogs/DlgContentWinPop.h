// CDlgContentWinPop (template 2008): the window a content window is popped out into. It only
// keeps the hosted window filling its client area and lets it paint; the page desktop sets the
// reference to its handle before it creates the dialog, moves the content window in and puts
// it back. The dialog neither owns nor releases the content window.
//
// User-interface thread only.
#pragma once

#include "platform/afx/afxdlgs.h"
#include "sdk/core/Handle.h"

namespace Veko::Interface {
class ContentWindowI;
}

class CDlgContentWinPop : public CDialogEx {
public:
    using ContentWindowHandle = Veko::Utility::Handle<Veko::Interface::ContentWindowI>;
    static constexpr UINT TemplateId = 2008;

    explicit CDlgContentWinPop(CWnd* parent = nullptr);
    ~CDlgContentWinPop() override;

    // The page's handle, borrowed; null or an empty handle hosts nothing.
    void SetContentWindow(ContentWindowHandle* window) { m_pContentWindow = window; }

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    Veko::Interface::ContentWindowI* Hosted() const;

    ContentWindowHandle* m_pContentWindow { nullptr };
};
