/*
 * Two dialog classes, one on CDialogEx and one on CShadowDlg, that pass their creation,
 * initialisation and sizing to the shared steps in `dialogs`. m_bInitDone keeps layout and size
 * limits out of action until OnInitDialog has finished. On destruction both drop their anchors;
 * the first may also save its window rectangle, and the second removes its shadows.
 */
#include "controls/ResizableDialog.h"

#include "ResizableSteps.h"

// ---- CResizableDialog ----

BEGIN_MESSAGE_MAP(CResizableDialog, CDialogEx)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CResizableDialog::CResizableDialog(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}
CResizableDialog::~CResizableDialog() = default;

// Loads the stored rectangle at once; OnDestroy later saves under the same section and flag.
void CResizableDialog::EnableSaveRestore(LPCWSTR section, BOOL rectOnly)
{
    m_sSection = section;
    m_bRectOnly = rectOnly;
    m_bEnableSaveRestore = TRUE;
    LoadWindowRect(m_sSection, m_bRectOnly);
}

BOOL CResizableDialog::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    dialogs::ResizableInitDone(*this, *this, *this);
    // Set only after the opening size has become the minimum, since size messages already arrive
    // while the dialog is being created.
    m_bInitDone = TRUE;
    return TRUE;
}

CWnd* CResizableDialog::GetResizableWnd() const { return const_cast<CResizableDialog*>(this); }

// Default() is evaluated as an argument, so the default handling has run before the step begins.
int CResizableDialog::OnCreate(LPCREATESTRUCT) { return dialogs::ResizableCreate(*this, *this, Default()); }

void CResizableDialog::OnSize(UINT type, int, int)
{
    Default();
    dialogs::ResizableSize(*this, type, m_bInitDone, *this, *this);
}

void CResizableDialog::OnGetMinMaxInfo(MINMAXINFO* info)
{
    Default();
    if (m_bInitDone) MinMaxInfo(info);
}

BOOL CResizableDialog::OnEraseBkgnd(CDC* dc)
{
    ClipChildren(dc);
    return CDialogEx::OnEraseBkgnd(dc);
}

void CResizableDialog::OnDestroy()
{
    // Saved first, while the window and its rectangle still exist.
    if (m_bEnableSaveRestore) SaveWindowRect(m_sSection, m_bRectOnly);
    RemoveAllAnchors();
    Default();
}

// ---- CResizableDialog2 ----

BEGIN_MESSAGE_MAP(CResizableDialog2, CShadowDlg)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_GETMINMAXINFO()
ON_WM_ERASEBKGND()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CResizableDialog2::CResizableDialog2(UINT templateId, CWnd* parent) : CShadowDlg(templateId, parent) {}
CResizableDialog2::~CResizableDialog2() = default;

BOOL CResizableDialog2::OnInitDialog()
{
    CShadowDlg::OnInitDialog();
    dialogs::ResizableInitDone(*this, *this, *this);
    m_bInitDone = TRUE;
    return TRUE;
}

CWnd* CResizableDialog2::GetResizableWnd() const { return const_cast<CResizableDialog2*>(this); }

int CResizableDialog2::OnCreate(LPCREATESTRUCT) { return dialogs::ResizableCreate(*this, *this, Default()); }

void CResizableDialog2::OnSize(UINT type, int, int)
{
    Default();
    dialogs::ResizableSize(*this, type, m_bInitDone, *this, *this);
}

void CResizableDialog2::OnGetMinMaxInfo(MINMAXINFO* info)
{
    Default();
    if (m_bInitDone) MinMaxInfo(info);
}

BOOL CResizableDialog2::OnEraseBkgnd(CDC* dc)
{
    ClipChildren(dc);
    // The base is not called to erase, unlike in CResizableDialog.
    return TRUE;
}

void CResizableDialog2::OnDestroy()
{
    RemoveAllAnchors();
    // This class's own WM_DESTROY entry takes the place of CShadowDlg's handler, so the shadows
    // must be destroyed here.
    DestroyShadows();
    Default();
}
