// CDialog and CDialogEx over the dialog manager, and dialog data exchange.
//
// A dialog's template is a platform::DialogTemplate: given directly, or registered in code
// as a dialog resource of the module (CModuleResources::Add with AfxResourceKind::Dialog).
// The dialog object is attached to its window before WM_NCCREATE; WM_INITDIALOG runs
// OnInitDialog, whose default loads the controls through UpdateData(FALSE). UI thread only.
#pragma once

#include <vector>

#include "platform/afx/afxwnd.h"
#include "platform/windlg.h"

class CDialog;

// One pass of dialog data exchange: loads the controls (m_bSaveAndValidate FALSE) or
// reads and checks them (TRUE). Fail() tells no more (the routine that failed already did),
// puts the focus back on the last control prepared and stops UpdateData.
class CDataExchange {
public:
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl;
    BOOL m_bEditLastControl { FALSE };

    CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}

    HWND PrepareCtrl(int nIDC);
    HWND PrepareEditCtrl(int nIDC);
    [[noreturn]] void Fail();
};

// Binds a control object to the dialog's control (subclassing it on the first pass).
void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);  // DWORD too
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
// BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
// nIDC is the first radio button of a group (WS_GROUP); value is the checked one's index
// in the group, -1 for none.
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);

// A message box captioned with the application's name.
int AfxMessageBox(LPCWSTR lpszText, UINT nType = MB_OK, UINT nIDHelp = 0);
int AfxMessageBox(UINT nIDPrompt, UINT nType = MB_OK, UINT nIDHelp = -1);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog();
    explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CDialog(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CDialog() override;

    // Modeless.
    virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    virtual BOOL Create(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    virtual BOOL CreateIndirect(const platform::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
    // Modal: the parent (or the main window) is disabled during the run. Answers the result
    // given to EndDialog, or -1 when the dialog could not be created.
    virtual INT_PTR DoModal();
    BOOL InitModalIndirect(const platform::DialogTemplate* lpDialogTemplate, CWnd* pParentWnd = nullptr);
    void EndDialog(int nResult);

    void MapDialogRect(LPRECT lpRect) const;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* pWndCtrl);
    void SetDefID(UINT nID);
    DWORD GetDefID() const;

    virtual BOOL OnInitDialog();
    BOOL PreTranslateMessage(MSG* pMsg) override;

    UINT m_nIDHelp { 0 };
    LPCWSTR m_lpszTemplateName { nullptr };
    const platform::DialogTemplate* m_lpDialogTemplate { nullptr };
    CWnd* m_pParentWnd { nullptr };

protected:
    virtual void OnOK();
    virtual void OnCancel();
    // Around the modal run.
    virtual void PreInitDialog();

    afx_msg LRESULT HandleInitDialog(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // The template to create from: the one given, else the registered resource.
    const platform::DialogTemplate* FindTemplate() const;
    BOOL CreateFromTemplate(const platform::DialogTemplate* dialogTemplate, HWND parent);
    std::wstring m_templateName;  // keeps a text template name alive
};

// The extended dialog: a background colour or picture of its own.
class CDialogEx : public CDialog {
    DECLARE_DYNAMIC(CDialogEx)
public:
    CDialogEx() = default;
    explicit CDialogEx(UINT nIDTemplate, CWnd* pParentWnd = nullptr) : CDialog(nIDTemplate, pParentWnd) {}
    explicit CDialogEx(LPCWSTR lpszTemplateName, CWnd* pParentWnd = nullptr) : CDialog(lpszTemplateName, pParentWnd) {}
    ~CDialogEx() override;

    void SetBackgroundColor(COLORREF color, BOOL bRepaint = TRUE);
    void SetBackgroundImage(HBITMAP hBitmap, BOOL bAutoDestroy = TRUE, BOOL bRepaint = TRUE);

protected:
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
    DECLARE_MESSAGE_MAP()

private:
    HBRUSH m_brBkgr;
    HBITMAP m_hBkgrBitmap;
    BOOL m_bAutoDestroyBmp { FALSE };
};
