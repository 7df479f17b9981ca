// CDialog and CDialogEx over the dialog manager, and dialog data exchange.
//
// A dialog's template is a platform::DialogTemplate: given directly, or registered in code
// as a dialog resource of the module (CModuleResources::Add with AfxResourceKind::Dialog).
// The dialog object is attached to its window before WM_NCCREATE; WM_INITDIALOG runs
// OnInitDialog, whose default loads the controls through UpdateData(FALSE). UI thread only.
#pragma once

#include <vector>

#include "platform/afx/afxwnd.h"
#include "platform/commdlg.h"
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
// On reading, a value outside [minVal, maxVal] shows the framework's range message and fails
// the exchange at the control the last DDX_Text prepared; call it right after that DDX_Text.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);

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
    CWnd* ParentOrMainWnd() const;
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

// The common dialogs of the framework: each runs its dialog modally and answers IDOK or
// IDCANCEL. The owner is the parent given, else the main window.
class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* pParentWnd) : CDialog(static_cast<UINT>(0), pParentWnd) {}

protected:
    HWND OwnerWindow() const;
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter is "description|patterns|...|" ending in "||"; patterns are separated by ';'.
    explicit CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt = nullptr, LPCWSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr, DWORD dwSize = 0, BOOL bVistaStyle = TRUE);

    INT_PTR DoModal() override;
    CString GetPathName() const;   // the whole path
    CString GetFileName() const;   // the name with its extension
    CString GetFileExt() const;    // the extension without its dot
    CString GetFileTitle() const;  // the name without its extension
    CString GetFolderPath() const;
    BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) ? TRUE : FALSE; }

    OPENFILENAMEW m_ofn;
    BOOL m_bOpenFileDialog;

private:
    std::wstring m_filter;
    std::wstring m_defExt;
    wchar_t m_szFileName[MAX_PATH] {};
    wchar_t m_szFileTitle[MAX_PATH] {};
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF clrInit = 0, DWORD dwFlags = 0, CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }
    void SetCurrentColor(COLORREF clr);
    // The custom colours every colour dialog of the process shares.
    static COLORREF* GetSavedCustomColors();

    CHOOSECOLORW m_cc;
};

// The print dialog. With PD_RETURNDC among the flags, GetPrinterDC answers the printer DC the
// dialog made; the caller deletes it with DeleteDC.
class CPrintDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CPrintDialog)
public:
    explicit CPrintDialog(BOOL bPrintSetupOnly,
                          DWORD dwFlags = PD_ALLPAGES | PD_USEDEVMODECOPIES | PD_NOPAGENUMS | PD_HIDEPRINTTOFILE |
                                          PD_NOSELECTION,
                          CWnd* pParentWnd = nullptr);

    INT_PTR DoModal() override;
    HDC GetPrinterDC() const;
    int GetCopies() const { return m_pd.nCopies; }
    int GetFromPage() const { return m_pd.nFromPage; }
    int GetToPage() const { return m_pd.nToPage; }
    BOOL PrintAll() const { return !PrintRange() && !PrintSelection(); }
    BOOL PrintRange() const { return (m_pd.Flags & PD_PAGENUMS) ? TRUE : FALSE; }
    BOOL PrintSelection() const { return (m_pd.Flags & PD_SELECTION) ? TRUE : FALSE; }
    BOOL PrintToFile() const { return (m_pd.Flags & PD_PRINTTOFILE) ? TRUE : FALSE; }

    PRINTDLGW m_pd;
};
