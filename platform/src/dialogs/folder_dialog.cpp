// Browsing for a folder, the errors of the common dialogs, and item lists.
#include <algorithm>
#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <system_error>

#include "common_dialog.h"
#include "platform/codec.h"

namespace fs = std::filesystem;

namespace {

// The dialog posts this to itself when an answer was scripted; handling it ends the dialog.
constexpr UINT kFolderDialogAnswerMessage = WM_USER + 0x73;

// One value for each thread, so dialogs on different threads don't overwrite each other's code.
// The file dialogs set it; browsing for a folder leaves it as it was.
thread_local DWORD t_commonDialogError = 0;

// An item list is a block holding the folder's path as a 0-terminated wide text.
PIDLIST_ABSOLUTE MakeItemList(const std::wstring& path)
{
    // One extra element for the terminator. The block belongs to the caller, who releases it with
    // CoTaskMemFree; null means the allocation failed.
    auto* block = static_cast<wchar_t*>(CoTaskMemAlloc((path.size() + 1) * sizeof(wchar_t)));
    if (!block) return nullptr;
    std::copy(path.begin(), path.end(), block);
    block[path.size()] = 0;
    return reinterpret_cast<PIDLIST_ABSOLUTE>(block);
}

std::wstring FolderDialogNormalised(const std::wstring& path)
{
    // Works on the text alone: "/a/b/.." becomes "/a". That is how Select goes up a level when
    // given the current folder plus "/..".
    std::wstring out = platform::Utf8ToWide(fs::path(platform::WideToUtf8(path)).lexically_normal().string());
    while (out.size() > 1 && out.back() == L'/') out.pop_back();
    return out.empty() ? L"/" : out;
}

bool FolderDialogIsFolder(const std::wstring& path)
{
    std::error_code error;
    return !path.empty() && fs::is_directory(platform::WideToUtf8(path), error);
}

// Lives on the stack of SHBrowseForFolderW during the modal loop. `folder` is both the place shown
// and the result once the dialog ends with IDOK.
struct FolderDialog {
    BROWSEINFOW* bi { nullptr };
    std::wstring folder;
    std::vector<std::wstring> children;  // shown in the list, ".." first below the root
    bool scripted { false };
    platform::DialogAnswer answer;
};

void Notify(HWND dialog, FolderDialog& d, UINT message, LPARAM lParam)
{
    // The callback is optional and its return value is ignored.
    if (d.bi->lpfn) d.bi->lpfn(dialog, message, lParam, d.bi->lParam);
}

// Makes `folder` the current one: rereads its subfolders, refills the list and edit box, then
// tells the callback. Rows and `children` share their indexes, which the double-click handling
// depends on.
void Select(HWND dialog, FolderDialog& d, const std::wstring& folder)
{
    d.folder = FolderDialogNormalised(folder);
    d.children.clear();
    std::error_code error;
    for (fs::directory_iterator it(platform::WideToUtf8(d.folder), fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error))
        if (it->is_directory(error)) d.children.push_back(platform::Utf8ToWide(it->path().filename().string()));
    std::sort(d.children.begin(), d.children.end());
    // Put in after sorting, since a name such as "#tmp" would otherwise come above it.
    if (d.folder != L"/") d.children.insert(d.children.begin(), L"..");
    HWND list = GetDlgItem(dialog, kFolderDialogListId);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    for (const auto& c : d.children) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.c_str()));
    SetDlgItemTextW(dialog, kFolderDialogEditId, d.folder.c_str());
    // The callback sees the new selection as an item list it does not own.
    PIDLIST_ABSOLUTE item = MakeItemList(d.folder);
    // Sent last, when the state, list and edit box already agree, because the callback may message
    // the dialog from here. The item is freed on return, so a callback that wants to keep the path
    // must copy it.
    Notify(dialog, d, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(item));
    CoTaskMemFree(item);
}

INT_PTR FolderDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* d = reinterpret_cast<FolderDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG:
        // Stored before Select, whose callback may send BFFM_ messages that re-enter this
        // procedure and need the pointer.
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        d = reinterpret_cast<FolderDialog*>(lParam);
        Select(dialog, *d, d->folder);
        // Follows the first fill, so a callback that answers with BFFM_SETSELECTIONW replaces the
        // start folder. It has already seen one BFFM_SELCHANGED by then.
        Notify(dialog, *d, BFFM_INITIALIZED, 0);
        if (d->scripted) PostMessageW(dialog, kFolderDialogAnswerMessage, 0, 0);
        return TRUE;
    case kFolderDialogAnswerMessage:
        // A scripted path that is no folder cancels instead of leaving the dialog waiting. Going
        // through Select lets the callback see the change as it would for a user.
        if (d->answer.result == IDOK && FolderDialogIsFolder(d->answer.path)) {
            Select(dialog, *d, d->answer.path);
            EndDialog(dialog, IDOK);
        } else {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    case BFFM_SETSELECTIONW: {
        // A path when wParam is TRUE, else an item list.
        const auto* path = reinterpret_cast<const wchar_t*>(lParam);
        // Both forms can be read alike, because an item list here is itself the path text. A path
        // that is no folder is ignored.
        if (path && FolderDialogIsFolder(path)) Select(dialog, *d, path);
        return TRUE;
    }
    case BFFM_SETSTATUSTEXTW:
        SetDlgItemTextW(dialog, kFolderDialogStatusId, reinterpret_cast<LPCWSTR>(lParam));
        return TRUE;
    case BFFM_ENABLEOK: EnableWindow(GetDlgItem(dialog, IDOK), lParam != 0); return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(static_cast<DWORD>(wParam));
        WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            // A folder typed into the edit box wins over the list's.
            wchar_t typed[4096] {};
            GetDlgItemTextW(dialog, kFolderDialogEditId, typed, 4096);
            // Select keeps the edit box filled even when it is hidden, so without BIF_EDITBOX this
            // normally finds the current folder again. Text that names no folder is passed over
            // and the current folder is returned.
            if (typed[0] && FolderDialogIsFolder(typed)) d->folder = FolderDialogNormalised(typed);
            EndDialog(dialog, IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        } else if (id == kFolderDialogListId && code == LBN_DBLCLK) {
            // Entering a folder takes a double click; a merely highlighted row doesn't change what
            // OK returns. LB_GETCURSEL gives -1 without a selection, hence the lower bound.
            int at = static_cast<int>(SendDlgItemMessageW(dialog, kFolderDialogListId, LB_GETCURSEL, 0, 0));
            if (at >= 0 && at < static_cast<int>(d->children.size()))
                Select(dialog, *d, d->folder == L"/" ? L"/" + d->children[at] : d->folder + L"/" + d->children[at]);
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

}  // namespace

namespace platform::dialogs {
void SetCommonDialogError(DWORD error) { t_commonDialogError = error; }
}  // namespace platform::dialogs

// Reading doesn't clear the code; it stays until the next file dialog on this thread resets it.
DWORD CommDlgExtendedError() { return t_commonDialogError; }

// malloc(0) may return null, so one byte is requested instead and null keeps meaning failure.
void* CoTaskMemAlloc(std::size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void CoTaskMemFree(void* memory) { std::free(memory); }

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path)
{
    if (!pidl || !path) return FALSE;
    const auto* text = reinterpret_cast<const wchar_t*>(pidl);
    size_t length = std::wcslen(text);
    // The caller's buffer is taken to hold MAX_PATH (260) characters including the terminator, so
    // 259 fit and 260 are refused with an empty path.
    if (length >= MAX_PATH) {
        path[0] = 0;
        return FALSE;
    }
    std::wmemcpy(path, text, length + 1);
    return TRUE;
}

PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi)
{
    if (!bi) return nullptr;
    FolderDialog d;
    d.bi = bi;
    std::error_code error;
    // pidlRoot sets where browsing starts, not a limit: the ".." row still leads above it. It must
    // be an item list in the layout of MakeItemList.
    d.folder = bi->pidlRoot ? reinterpret_cast<const wchar_t*>(bi->pidlRoot)
                            : platform::Utf8ToWide(fs::current_path(error).string());
    if (!FolderDialogIsFolder(d.folder)) d.folder = L"/";
    d.scripted = platform::dialogs::TakeScriptedAnswer(d.answer);

    platform::DialogTemplate t(0, 220, 200, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(L"浏览文件夹").Font(L"宋体", 9);
    t.Control(-1, L"Static", bi->lpszTitle ? bi->lpszTitle : L"", WS_VISIBLE | SS_NOPREFIX, 7, 5, 206, 18);
    // The status line and edit box are always created and merely hidden without their flags, so
    // code that sets their text needs no checks.
    t.Control(kFolderDialogStatusId, L"Static", L"", ((bi->ulFlags & BIF_STATUSTEXT) ? WS_VISIBLE : 0) | SS_NOPREFIX, 7, 24,
              206, 9);
    t.Control(kFolderDialogListId, L"ListBox", L"", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 36, 206, 118);
    t.Control(kFolderDialogEditId, L"Edit", L"", ((bi->ulFlags & BIF_EDITBOX) ? WS_VISIBLE : 0) | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL,
              7, 158, 206, 12);
    t.Control(IDOK, L"Button", L"确定", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 106, 178, 50, 14);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP, 163, 178, 50, 14);

    INT_PTR result = DialogBoxIndirectParamW(HINSTANCE(), &t, bi->hwndOwner, FolderDialogProc, reinterpret_cast<LPARAM>(&d));
    // Cancelling and a dialog that couldn't be created both give null.
    if (result != IDOK) return nullptr;
    if (bi->pszDisplayName) {
        // "/home/me" is shown as "me". The root has nothing after its slash, so it is shown as
        // "/". Longer names are cut to 259 characters.
        std::wstring name = d.folder == L"/" ? L"/" : d.folder.substr(d.folder.rfind(L'/') + 1);
        size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::wmemcpy(bi->pszDisplayName, name.c_str(), n);
        bi->pszDisplayName[n] = 0;
    }
    // The caller owns the list, reads it with SHGetPathFromIDListW and frees it with
    // CoTaskMemFree.
    return MakeItemList(d.folder);
}
