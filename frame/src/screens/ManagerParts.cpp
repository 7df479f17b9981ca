/*
 * Small helpers for dialogs built around a list: reading the id behind a row, asking for a new
 * name, and picking a file to write or read. The functions that ask the user return false when the
 * dialog is not closed with OK, and the output arguments then keep their old values.
 */
#include "frame/screens/ManagerParts.h"

#include <cstdint>

#include "frame/dialogs/DlgSetName.h"
#include "frame/screens/ScreenFiles.h"
#include "platform/afx/afxcmn.h"
#include "platform/afx/afxdlgs.h"
#include "platform/commdlg.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserBehaviorSvcI.h"
#include "sdk/util/JsonGetters.h"

// Item data is pointer-sized. Cutting it to 32 bits first lets a negative id survive the round
// trip: stored as 0xFFFFFFFF, it comes back as -1.
int RowId(const CListCtrl& list, int row) { return static_cast<int>(static_cast<std::uint32_t>(list.GetItemData(row))); }

bool AskNewName(CWnd* parent, const wchar_t* caption, const std::wstring& name, std::wstring& newName,
                std::wstring& newSpell)
{
    CDlgSetName dialog(parent);
    dialog.SetCaption(caption);
    dialog.SetName(name);
    if (dialog.DoModal() != IDOK) return false;
    newName = JsonGetWString(dialog.GetResult(), L"NewName", L"");
    newSpell = JsonGetWString(dialog.GetResult(), L"NewSpell", L"");
    return true;
}

bool ExportJsonFile(CWnd* parent, const wchar_t* filter, const std::wstring& extension, const std::wstring& source)
{
    CFileDialog dialog(FALSE, nullptr, nullptr, OFN_HIDEREADONLY, filter, parent);
    if (dialog.DoModal() != IDOK) return false;
    // The dialog is given no default extension, so it is added here unless the path already ends
    // in it: with ".json", "a" becomes "a.json" and "a.json" stays.
    CopyJsonValue(source, WithExtension(dialog.GetPathName().GetString(), extension));
    return true;
}

bool ChooseImportFile(CWnd* parent, const wchar_t* filter, const std::wstring& extension, const wchar_t* refusal,
                      std::wstring& path, std::wstring& fileName)
{
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter, parent);
    if (dialog.DoModal() != IDOK) return false;
    const std::wstring name = dialog.GetFileName().GetString();
    if (name.find(extension) == std::wstring::npos) {
        ::MessageBoxW(parent ? parent->GetSafeHwnd() : HWND(), refusal, L"提示", MB_OK | MB_ICONINFORMATION);
        return false;
    }
    path = dialog.GetPathName().GetString();
    fileName = name;
    return true;
}
