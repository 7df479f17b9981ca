/*
 * Asks the user to pick one of two sides in a small dialog with two coloured buttons. The template
 * is built in code and handed over in the constructor; once the window exists, texts held in the
 * members replace the template's captions. Either button stores its answer in m_choice and ends
 * the dialog with IDOK, so m_choice, not the dialog result, tells the two sides apart.
 */
#include "charts/tradelines/DlgDrawOrderCloseSelect.h"

#include "platform/afx/afxmsg.h"
#include "platform/windlg.h"
#include "platform/winuser_controls.h"

namespace {

const platform::DialogTemplate* CloseSelectTemplate()
{
    using D = CDlgDrawOrderCloseSelect;
    // Built on the first call and kept until the program ends, so the pointer a dialog holds stays
    // valid.
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(D::TemplateId, 123, 34,
                                               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t->Caption(L"平仓").Font(L"宋体", 11);
        const DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
        t->Control(D::IdLeft, L"BUTTON", L"平多", button, 7, 7, 50, 20);
        t->Control(D::IdRight, L"BUTTON", L"平空", button, 65, 7, 50, 20);
        return t;
    }();
    return made;
}

void StyleChoiceButton(CVkImageButton& button, COLORREF back, COLORREF hover, COLORREF pressed)
{
    button.SetType(2);
    button.SetCorner(0, 0);
    button.SetTextColor(RGB(255, 255, 255));
    button.SetSelectTextColor(RGB(255, 255, 255));
    button.SetBtnBKColor(back);
    button.SetBtnHoverBKColor(hover);
    button.SetBtnDwonBKColor(pressed);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDrawOrderCloseSelect, CDialogEx)
    ON_BN_CLICKED(CDlgDrawOrderCloseSelect::IdLeft, OnLeft)
    ON_BN_CLICKED(CDlgDrawOrderCloseSelect::IdRight, OnRight)
END_MESSAGE_MAP()

CDlgDrawOrderCloseSelect::CDlgDrawOrderCloseSelect(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = CloseSelectTemplate();
}

void CDlgDrawOrderCloseSelect::DoDataExchange(CDataExchange* dx)
{
    CDialogEx::DoDataExchange(dx);
    DDX_Control(dx, IdLeft, m_btnLeft);
    DDX_Control(dx, IdRight, m_btnRight);
}

BOOL CDlgDrawOrderCloseSelect::OnInitDialog()
{
    // The base call runs DoDataExchange, which attaches the button members; before it they have no
    // window to take a text.
    CDialogEx::OnInitDialog();
    SetWindowText(m_caption.c_str());
    m_btnLeft.SetWindowText(m_leftText.c_str());
    m_btnRight.SetWindowText(m_rightText.c_str());
    StyleChoiceButton(m_btnLeft, RGB(202, 21, 22), RGB(229, 37, 37), RGB(153, 12, 12));
    StyleChoiceButton(m_btnRight, RGB(54, 136, 22), RGB(68, 174, 27), RGB(40, 106, 13));
    return TRUE;
}

void CDlgDrawOrderCloseSelect::OnLeft()
{
    m_choice = 1;
    EndDialog(IDOK);
}

void CDlgDrawOrderCloseSelect::OnRight()
{
    m_choice = 0;
    EndDialog(IDOK);
}
