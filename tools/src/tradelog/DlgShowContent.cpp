/*
 * A modal viewer for one piece of text, shown in a read-only, multi-line edit that follows the
 * window's size. The constructor keeps its own copy of the text and prepares the template; the
 * edit is filled once DoModal has created the window.
 */
#include "tools/tradelog/DlgShowContent.h"

#include <utility>

namespace zrtools {

BEGIN_MESSAGE_MAP(CDlgShowContent, CDialogEx)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgShowContent::CDlgShowContent(std::wstring text, CWnd* parent) : m_text(std::move(text))
{
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgShowContent::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 631, 270,
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"日志内容").Font(L"宋体", 9);
        t.Control(EditId, L"Edit", L"",
                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 2, 2, 627, 266);
        return t;
    }();
    return dialog;
}

BOOL CDlgShowContent::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_edit.SubclassDlgItem(EditId, this);
    m_edit.SetWindowText(m_text.c_str());
    PlaceEdit();
    return TRUE;
}

void CDlgShowContent::OnSize(UINT, int, int)
{
    Default();
    PlaceEdit();
}

void CDlgShowContent::PlaceEdit()
{
    // A size message during creation can come before the edit is attached.
    if (!m_edit.GetSafeHwnd()) return;
    CRect client;
    GetClientRect(&client);
    // Leaves 2 pixels at the left, top and right and none at the bottom: a 400 by 300 client gives
    // an edit of 396 by 298.
    m_edit.MoveWindow(2, 2, client.Width() - 4, client.Height() - 2);
}

}  // namespace zrtools
