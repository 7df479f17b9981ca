// The framework's file and colour dialogs over the common dialogs.
#include <algorithm>

#include "platform/afx/afxapp.h"
#include "platform/afx/afxdlgs.h"

// Wraps the system file, colour and print dialogs in classes that fill a Windows structure in the
// constructor, run the dialog in DoModal and read the results back out of that structure. The
// owner window is looked up only when DoModal runs, so the main window may be created after the
// dialog object. Each DoModal maps a zero return to IDCANCEL, which therefore covers failure as
// well as the user cancelling.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CPrintDialog, CCommonDialog)

HWND CCommonDialog::OwnerWindow() const
{
    // An explicit parent wins; the application's main window is only the fallback.
    if (m_pParentWnd) return SafeHwnd(m_pParentWnd);
    CWnd* main = AfxGetMainWnd();
    return SafeHwnd(main);
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCWSTR lpszDefExt, LPCWSTR lpszFileName, DWORD dwFlags,
                         LPCWSTR lpszFilter, CWnd* pParentWnd, DWORD, BOOL)
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    if (lpszFilter) {
        // "a|b|c|d||" becomes "a\0b\0c\0d\0\0".
        m_filter = lpszFilter;
        // The system reads the filter as a run of strings ended by an empty one. The two
        // terminators added below close the list even when the caller leaves off the trailing
        // bars: "a|b" becomes "a\0b\0\0".
        std::replace(m_filter.begin(), m_filter.end(), L'|', L'\0');
        m_filter.push_back(L'\0');
        m_filter.push_back(L'\0');
    }
    if (lpszDefExt) m_defExt = lpszDefExt;
    if (lpszFileName) {
        std::wstring name = lpszFileName;
        // Longer names are cut to MAX_PATH - 1 characters, leaving room for the terminator.
        size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::copy_n(name.begin(), n, m_szFileName);
        m_szFileName[n] = 0;
    }
    m_ofn.Flags = dwFlags | OFN_EXPLORER | OFN_ENABLESIZING;
    // This buffer carries the suggested name in and the selected path out, so after a successful
    // DoModal the initial name is gone.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = MAX_PATH;
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
}

INT_PTR CFileDialog::DoModal()
{
    m_ofn.hwndOwner = OwnerWindow();
    // The strings may have moved with the object since construction.
    m_ofn.lpstrFilter = m_filter.empty() ? nullptr : m_filter.c_str();
    m_ofn.lpstrDefExt = m_defExt.empty() ? nullptr : m_defExt.c_str();
    const BOOL ok = m_bOpenFileDialog ? ::GetOpenFileNameW(&m_ofn) : ::GetSaveFileNameW(&m_ofn);
    return ok ? IDOK : IDCANCEL;
}

// Reads through the structure's pointer, so this getter and the ones built on the path follow
// whatever buffer it refers to.
CString CFileDialog::GetPathName() const { return CString(m_ofn.lpstrFile ? m_ofn.lpstrFile : L""); }

CString CFileDialog::GetFileName() const
{
    std::wstring path = m_ofn.lpstrFile ? m_ofn.lpstrFile : L"";
    // Only '/' counts as a separator: "/a/b.txt" gives "b.txt", and a path without one is returned
    // whole.
    return CString(path.substr(path.rfind(L'/') == std::wstring::npos ? 0 : path.rfind(L'/') + 1).c_str());
}

CString CFileDialog::GetFileExt() const
{
    std::wstring name = GetFileName().GetString();
    // The last dot decides, so "x.tar.gz" has the extension "gz"; a name without a dot has none.
    size_t dot = name.rfind(L'.');
    return CString(dot == std::wstring::npos ? L"" : name.substr(dot + 1).c_str());
}

CString CFileDialog::GetFileTitle() const
{
    std::wstring name = GetFileName().GetString();
    size_t dot = name.rfind(L'.');
    // With no dot, npos makes substr keep the whole name. "x.tar.gz" gives "x.tar", and ".rc"
    // gives an empty title.
    return CString(name.substr(0, dot).c_str());
}

CString CFileDialog::GetFolderPath() const
{
    std::wstring path = m_ofn.lpstrFile ? m_ofn.lpstrFile : L"";
    size_t slash = path.rfind(L'/');
    if (slash == std::wstring::npos) return CString();
    // A file directly under the root keeps "/" as its folder, where cutting at the slash would
    // leave nothing: "/b.txt" gives "/", "/a/b.txt" gives "/a".
    return CString(slash == 0 ? L"/" : path.substr(0, slash).c_str());
}

COLORREF* CColorDialog::GetSavedCustomColors()
{
    // The array is static because ChooseColorW writes the user's custom colours back into it;
    // every colour dialog shares them until the process ends.
    static COLORREF colors[16] = { RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255),
                                   RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 255) };
    return colors;
}

CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    m_cc.Flags = dwFlags;
    m_cc.lpCustColors = GetSavedCustomColors();
    // Zero, which is also black, means no initial colour here. To preselect black, call
    // SetCurrentColor, which sets CC_RGBINIT for any value.
    if (clrInit != 0) {
        m_cc.rgbResult = clrInit;
        m_cc.Flags |= CC_RGBINIT;
    }
}

void CColorDialog::SetCurrentColor(COLORREF clr)
{
    m_cc.rgbResult = clr;
    m_cc.Flags |= CC_RGBINIT;
}

INT_PTR CColorDialog::DoModal()
{
    m_cc.hwndOwner = OwnerWindow();
    return ::ChooseColorW(&m_cc) ? IDOK : IDCANCEL;
}

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd) : CCommonDialog(pParentWnd)
{
    // PD_PRINTSETUP is added to the caller's flags, so the other options still apply to the setup
    // dialog.
    m_pd.Flags = dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0);
    m_pd.nCopies = 1;
}

INT_PTR CPrintDialog::DoModal()
{
    m_pd.hwndOwner = OwnerWindow();
    return ::PrintDlgW(&m_pd) ? IDOK : IDCANCEL;
}

HDC CPrintDialog::GetPrinterDC() const
{
    // hDC is handed out only when PD_RETURNDC was requested; otherwise the result is null.
    return (m_pd.Flags & PD_RETURNDC) ? m_pd.hDC : HDC();
}
