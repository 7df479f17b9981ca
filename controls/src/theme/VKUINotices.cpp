#include <memory>

#include "controls/DlgFlushMsgBox.h"
#include "controls/DlgFlushMsgBox2.h"
#include "controls/DlgNotice.h"
#include "controls/VKUIFunctions.h"
#include "dialogs/OpenDialogs.h"
#include "platform/afx/afxres.h"

namespace {

// The window object of the parent's handle; none for a null parent.
CWnd* OwnerOf(CWnd* parent)
{
    const HWND handle = parent ? parent->GetSafeHwnd() : HWND();
    return handle && ::IsWindow(handle) ? CWnd::FromHandle(handle) : nullptr;
}

// Made modeless under the owner, kept by its registry until it hands itself back; -1 when its
// window cannot be made.
template <class Notice>
int OpenNotice(std::unique_ptr<Notice> notice, CWnd* owner, zrctrls::OpenDialogs<Notice>& open)
{
    if (!notice->CreateIndirect(notice->m_lpDialogTemplate, owner)) return -1;
    Notice* shown = notice.release();
    open.Add(shown);
    shown->ShowWindow(SW_SHOW);
    shown->CenterWindow(owner);
    return 0;
}

}  // namespace

extern "C" int VKUI_FlushMsgBox(CWnd* parent, CString text, CString caption, COLORREF color)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWnd* owner = OwnerOf(parent);
    return OpenNotice(std::make_unique<CDlgFlushMsgBox>(owner, text, caption, color), owner, zrctrls::OpenNotices());
}

extern "C" int VKUI_FlushMsgBoxEx(CWnd* parent, Json::Value content, CString caption)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    return OpenNotice(std::make_unique<CDlgFlushMsgBox>(parent, content, caption), parent, zrctrls::OpenNotices());
}

extern "C" int VKUI_FlushMsgBox2(CWnd* parent, const CString& text, const CString& caption, COLORREF color)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CWnd* owner = OwnerOf(parent);
    return OpenNotice(std::make_unique<CDlgFlushMsgBox2>(owner, text, caption, color), owner, zrctrls::OpenNotices2());
}

extern "C" void VKUI_PopNotice(int displayKind, CString title, CString content)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgNotice notice;
    notice.m_nMode = displayKind;
    notice.m_strCaption = title;
    notice.m_strContent = content;
    notice.DoModal();
}

extern "C" void VKUI_PopNotices(int displayKind, const Json::Value& notices)
{
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    CDlgNotice notice;
    notice.m_nMode = displayKind;
    notice.m_notices = notices;
    notice.DoModal();
}
