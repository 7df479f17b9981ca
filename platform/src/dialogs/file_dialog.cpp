// The open and save file dialogs.
#include <algorithm>
#include <cwctype>
#include <filesystem>
#include <system_error>

#include "common_dialog.h"
#include "platform/codec.h"

namespace fs = std::filesystem;

namespace {

// Posted by the dialog to itself in WM_INITDIALOG when an answer was scripted, so the answer runs
// from the modal loop once the controls exist.
constexpr UINT kFileDialogAnswerMessage = WM_USER + 0x71;

struct FilterEntry {
    std::wstring description;
    std::vector<std::wstring> patterns;
};

// Splits the Win32 filter block, pairs of 0-terminated texts closed by an empty one.
// L"Images\0*.png;*.jpg\0All\0*.*\0" gives two entries, the first with two patterns. A null filter
// gives none, and a description with no pattern text after it ends the parse and is dropped.
std::vector<FilterEntry> ParseFilter(LPCWSTR filter)
{
    std::vector<FilterEntry> out;
    if (!filter) return out;
    for (const wchar_t* p = filter; *p;) {
        std::wstring description = p;
        p += description.size() + 1;
        if (!*p) break;
        std::wstring patterns = p;
        p += patterns.size() + 1;
        FilterEntry entry { description, {} };
        size_t start = 0;
        // `<=` lets the last piece end the loop: for "*.png;*.jpg" (11 characters) start goes 0,
        // 6, 12. Empty pieces, as from a trailing ";", are skipped below.
        while (start <= patterns.size()) {
            size_t end = patterns.find(L';', start);
            if (end == std::wstring::npos) end = patterns.size();
            std::wstring one = patterns.substr(start, end - start);
            if (!one.empty()) entry.patterns.push_back(one);
            start = end + 1;
        }
        out.push_back(std::move(entry));
    }
    return out;
}

// Windows' wildcards, without regard to case; "*.*" also matches names without a dot.
bool Matches(const std::wstring& name, const std::wstring& pattern)
{
    // Needed as a case of its own: the loop below would demand a real dot, so "README" would fail
    // "*.*".
    if (pattern == L"*.*" || pattern == L"*") return true;
    // `star` is the last "*" seen and `mark` the place in the name where its match ends. On a
    // mismatch the "*" swallows one character more and matching resumes behind it. "ab.txt"
    // against "*.txt": "a" and "b" fail against ".", moving mark to 1 and then 2, after which
    // ".txt" matches to the end.
    size_t n = 0, p = 0, star = std::wstring::npos, mark = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || std::towlower(pattern[p]) == std::towlower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            star = p++;
            mark = n;
        } else if (star != std::wstring::npos) {
            p = star + 1;
            n = ++mark;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    // The name is used up here, so whatever is left of the pattern after trailing stars means no
    // match.
    return p == pattern.size();
}

bool HasWildcard(const std::wstring& text) { return text.find_first_of(L"*?") != std::wstring::npos; }

struct Entry {
    std::wstring name;
    bool folder { false };
};

// State of one dialog run. It lives on the stack of RunFileDialog, which fills it before the modal
// loop and reads `chosen`, `filterIndex` and `readOnly` after it; FileDialogProc reaches it
// through DWLP_USER.
struct FileDialog {
    OPENFILENAMEW* ofn { nullptr };
    bool save { false };
    std::wstring caption;
    std::wstring folder;
    std::vector<FilterEntry> filters;
    int filterIndex { 0 };
    std::wstring customPattern;  // a pattern typed as the file name
    std::vector<Entry> entries;
    bool scripted { false };
    platform::DialogAnswer answer;
    std::wstring chosen;
    bool readOnly { false };
};

std::vector<std::wstring> ActivePatterns(const FileDialog& d)
{
    // A typed pattern beats the chosen file type until another type is picked, which clears it.
    // Without filters, or with an index outside them (CB_GETCURSEL gives -1 for no selection),
    // every file is listed.
    if (!d.customPattern.empty()) return { d.customPattern };
    if (d.filterIndex >= 0 && d.filterIndex < static_cast<int>(d.filters.size())) return d.filters[d.filterIndex].patterns;
    return { L"*.*" };
}

// Rereads d.folder and rebuilds `entries` and the list box together. Patterns apply to files;
// folders are listed whatever their names. A folder that can't be read shows no content but still
// gets its ".." row, so the user can leave it.
void Fill(HWND dialog, FileDialog& d)
{
    d.entries.clear();
    std::error_code error;
    std::vector<Entry> folders;
    std::vector<Entry> files;
    auto patterns = ActivePatterns(d);
    for (fs::directory_iterator it(platform::WideToUtf8(d.folder), fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        std::wstring name = platform::Utf8ToWide(it->path().filename().string());
        if (it->is_directory(error)) {
            folders.push_back({ name, true });
        } else if (std::any_of(patterns.begin(), patterns.end(), [&](const std::wstring& p) { return Matches(name, p); })) {
            files.push_back({ name, false });
        }
    }
    // Plain code unit order, so "Zoo" comes before "apple".
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(folders.begin(), folders.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    // The comparison with "/" relies on d.folder being normalised.
    if (d.folder != L"/") d.entries.push_back({ L"..", true });
    d.entries.insert(d.entries.end(), folders.begin(), folders.end());
    d.entries.insert(d.entries.end(), files.begin(), files.end());

    HWND list = GetDlgItem(dialog, kFileDialogListId);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    // Row n of the list must stay entries[n], because FileDialogProc looks up a clicked row by its
    // index. The brackets exist in the shown text alone; the list has no LBS_SORT, which would
    // break the pairing.
    for (const Entry& e : d.entries) {
        std::wstring shown = e.folder ? L"[" + e.name + L"]" : e.name;
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
    }
    SetDlgItemTextW(dialog, kFileDialogFolderId, d.folder.c_str());
}

// Resolves "." and ".." by text alone, without asking the disk, and drops trailing slashes:
// "/a/b/../c/" becomes "/a/c". The root keeps its slash and an empty path becomes "/".
std::wstring Normalised(const std::wstring& path)
{
    std::wstring out = platform::Utf8ToWide(fs::path(platform::WideToUtf8(path)).lexically_normal().string());
    while (out.size() > 1 && out.back() == L'/') out.pop_back();
    return out.empty() ? L"/" : out;
}

std::wstring Join(const std::wstring& folder, const std::wstring& name)
{
    // An absolute name replaces the folder. Otherwise the two are joined, with "/" handled apart
    // to avoid "//x". The ".." row needs no special code: Join("/home/me", "..") is "/home".
    if (!name.empty() && name[0] == L'/') return Normalised(name);
    return Normalised(folder == L"/" ? L"/" + name : folder + L"/" + name);
}

bool IsFolder(const std::wstring& path)
{
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing through the
    // dialog procedure.
    return fs::is_directory(platform::WideToUtf8(path), error);
}

bool Exists(const std::wstring& path)
{
    std::error_code error;
    return fs::exists(platform::WideToUtf8(path), error);
}

// Expects a normalised folder, as Join returns it. A typed pattern is kept, so it goes on
// filtering in the new folder.
void Navigate(HWND dialog, FileDialog& d, const std::wstring& folder)
{
    d.folder = folder;
    Fill(dialog, d);
}

std::wstring DefaultExtension(const FileDialog& d)
{
    // Examples: "txt" and "*.txt" give "txt"; "*.*" leaves "*", which is a wildcard and so counts
    // as no extension; a null lpstrDefExt gives none either.
    std::wstring ext = d.ofn->lpstrDefExt ? d.ofn->lpstrDefExt : L"";
    // Some callers pass a pattern such as "*.png": the extension is what follows the dot.
    if (auto dot = ext.rfind(L'.'); dot != std::wstring::npos) ext = ext.substr(dot + 1);
    return HasWildcard(ext) ? L"" : ext;
}

// The dialog's OK: a folder opens, a pattern filters, a file name is checked and chosen.
bool TryOk(HWND dialog, FileDialog& d)
{
    // True means that `chosen` and `readOnly` are set and the caller may end the dialog with IDOK.
    // False means the input was empty, was used to filter or navigate, or was refused; the caller
    // decides whether the dialog stays open.
    wchar_t buffer[4096] {};
    GetDlgItemTextW(dialog, kFileDialogNameId, buffer, 4096);
    std::wstring name = buffer;
    while (!name.empty() && std::iswspace(name.back())) name.pop_back();
    while (!name.empty() && std::iswspace(name.front())) name.erase(name.begin());
    if (name.empty()) return false;
    if (HasWildcard(name)) {
        d.customPattern = name;
        Fill(dialog, d);
        return false;
    }
    std::wstring full = Join(d.folder, name);
    // Tested before the default extension is added, so typing the name of an existing folder
    // "docs" in a save dialog opens it rather than choosing "docs.txt".
    if (IsFolder(full)) {
        SetDlgItemTextW(dialog, kFileDialogNameId, L"");
        Navigate(dialog, d, full);
        return false;
    }
    std::wstring fileName = full.substr(full.rfind(L'/') + 1);
    // With default extension "txt", "report" is saved as "report.txt", while "v1.2" already has a
    // dot and stays. This must precede the existence checks, so that the overwrite question is
    // about the file really returned.
    if (d.save && fileName.find(L'.') == std::wstring::npos && !DefaultExtension(d).empty())
        full += L"." + DefaultExtension(d);
    // At least one character is kept, so the parent of "/a.txt" is "/" and not an empty path.
    std::wstring parent = full.substr(0, std::max<size_t>(full.rfind(L'/'), 1));
    // Checked for open and save alike, whatever the flags say.
    if (!IsFolder(parent)) {
        MessageBoxW(dialog, (full + L"\n路径不存在。\n请检查路径是否正确，然后重试。").c_str(), d.caption.c_str(), MB_OK | MB_ICONWARNING);
        return false;
    }
    bool exists = Exists(full);
    DWORD flags = d.ofn->Flags;
    // Comes before the create question: when opening with both flags set, a missing file is
    // refused without asking.
    if (!d.save && !exists && (flags & OFN_FILEMUSTEXIST)) {
        MessageBoxW(dialog, (full + L"\n找不到文件。\n请检查文件名是否正确，然后重试。").c_str(), d.caption.c_str(),
                    MB_OK | MB_ICONWARNING);
        return false;
    }
    if (!exists && (flags & OFN_CREATEPROMPT) &&
        MessageBoxW(dialog, (full + L"\n该文件不存在。\n要创建该文件吗?").c_str(), d.caption.c_str(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    // "No" is the default button, so a hasty Enter keeps the existing file.
    if (d.save && exists && (flags & OFN_OVERWRITEPROMPT) &&
        MessageBoxW(dialog, (full.substr(full.rfind(L'/') + 1) + L" 已存在。\n要替换它吗?").c_str(), L"确认另存为",
                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
        return false;
    d.chosen = full;
    d.readOnly = IsDlgButtonChecked(dialog, kFileDialogReadOnlyId) == BST_CHECKED;
    return true;
}

INT_PTR FileDialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer.
    auto* d = reinterpret_cast<FileDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (msg) {
    case WM_INITDIALOG: {
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
        d = reinterpret_cast<FileDialog*>(lParam);
        HWND types = GetDlgItem(dialog, kFileDialogTypeId);
        for (const auto& f : d->filters) SendMessageW(types, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(f.description.c_str()));
        SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(d->filterIndex), 0);
        if (d->ofn->Flags & OFN_READONLY) CheckDlgButton(dialog, kFileDialogReadOnlyId, BST_CHECKED);
        Fill(dialog, *d);
        SendMessageW(dialog, WM_NEXTDLGCTL, static_cast<WPARAM>(GetDlgItem(dialog, kFileDialogNameId).value), TRUE);
        // Posted rather than sent, so that the dialog doesn't end inside its own initialisation.
        if (d->scripted) PostMessageW(dialog, kFileDialogAnswerMessage, 0, 0);
        // FALSE because the focus was just put on the name box; TRUE would let the dialog manager
        // choose the first tab stop.
        return FALSE;
    }
    case kFileDialogAnswerMessage:
        // The path goes through the name box and TryOk like typed text, so folders, patterns and
        // prompts act as usual. Message boxes raised there take their answers from the same queue:
        // a path that triggers the overwrite question needs an IDYES queued behind it.
        if (d->answer.result == IDOK) {
            SetDlgItemTextW(dialog, kFileDialogNameId, d->answer.path.c_str());
            // A scripted answer the dialog refuses ends it as cancelled, so no test waits for input.
            EndDialog(dialog, TryOk(dialog, *d) ? IDOK : IDCANCEL);
        } else {
            EndDialog(dialog, IDCANCEL);
        }
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(static_cast<DWORD>(wParam));
        WORD code = HIWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
            if (TryOk(dialog, *d)) EndDialog(dialog, IDOK);
        } else if (id == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
        } else if (id == kFileDialogTypeId && code == CBN_SELCHANGE) {
            d->filterIndex = static_cast<int>(SendDlgItemMessageW(dialog, kFileDialogTypeId, CB_GETCURSEL, 0, 0));
            d->customPattern.clear();
            Fill(dialog, *d);
        } else if (id == kFileDialogListId && (code == LBN_SELCHANGE || code == LBN_DBLCLK)) {
            int at = static_cast<int>(SendDlgItemMessageW(dialog, kFileDialogListId, LB_GETCURSEL, 0, 0));
            if (at < 0 || at >= static_cast<int>(d->entries.size())) return TRUE;
            // A copy, since Navigate and TryOk may refill `entries`, which would invalidate a
            // reference.
            Entry e = d->entries[at];
            // Must come before the double-click branch, because TryOk reads the name back from the
            // edit box.
            if (!e.folder) SetDlgItemTextW(dialog, kFileDialogNameId, e.name.c_str());
            if (code == LBN_DBLCLK) {
                if (e.folder) Navigate(dialog, *d, Join(d->folder, e.name));
                else if (TryOk(dialog, *d)) EndDialog(dialog, IDOK);
            }
        }
        return TRUE;
    }
    default: return FALSE;
    }
}

BOOL RunFileDialog(OPENFILENAMEW* ofn, bool save)
{
    // Cleared first, so a FALSE return with code 0 means the user cancelled and other codes mean a
    // failure.
    platform::dialogs::SetCommonDialogError(0);
    // Accepts the shorter structure that lacks the last pointer and two DWORDs.
    if (!ofn || ofn->lStructSize < sizeof(OPENFILENAMEW) - sizeof(void*) - 2 * sizeof(DWORD)) {
        platform::dialogs::SetCommonDialogError(CDERR_STRUCTSIZE);
        return FALSE;
    }
    FileDialog d;
    d.ofn = ofn;
    d.save = save;
    d.caption = ofn->lpstrTitle ? ofn->lpstrTitle : save ? L"另存为" : L"打开";
    d.filters = ParseFilter(ofn->lpstrFilter);
    // nFilterIndex counts from 1: 3 becomes index 2. 0 and numbers past the last filter select the
    // first.
    d.filterIndex = ofn->nFilterIndex > 0 ? static_cast<int>(ofn->nFilterIndex) - 1 : 0;
    if (d.filterIndex >= static_cast<int>(d.filters.size())) d.filterIndex = 0;
    std::error_code error;
    std::wstring start = ofn->lpstrInitialDir && *ofn->lpstrInitialDir ? ofn->lpstrInitialDir : L".";
    // A relative start is taken from the current directory: "." under "/home/me" becomes
    // "/home/me/." and is normalised to "/home/me".
    if (start[0] != L'/') start = platform::Utf8ToWide(fs::current_path(error).string()) + L"/" + start;
    d.folder = Normalised(start);
    // The initial name may carry a folder or be a pattern.
    std::wstring initial = ofn->lpstrFile && ofn->nMaxFile ? ofn->lpstrFile : L"";
    if (auto slash = initial.rfind(L'/'); slash != std::wstring::npos) {
        // The slash stays in the piece so that "/a.txt" yields "/" and not an empty name. From
        // "/home/me", "sub/a.txt" starts in "/home/me/sub" with "a.txt" in the name box; if that
        // folder doesn't exist, the start folder stays and the name is still used.
        std::wstring folder = Join(d.folder, initial.substr(0, slash + 1));
        if (IsFolder(folder)) d.folder = folder;
        initial = initial.substr(slash + 1);
    }
    if (!IsFolder(d.folder)) d.folder = L"/";
    if (HasWildcard(initial)) {
        d.customPattern = initial;
        initial.clear();
    }
    // Taken after the structure check, so a refused call uses up no answer, and before the dialog
    // runs, so its message boxes get the answers that follow.
    d.scripted = platform::dialogs::TakeScriptedAnswer(d.answer);

    const DWORD kLabel = WS_VISIBLE;
    platform::DialogTemplate t(0, 280, 180, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER);
    t.Caption(d.caption).Font(L"宋体", 9);
    t.Control(-1, L"Static", L"查找范围(&I):", kLabel, 7, 8, 50, 10);
    t.Control(kFileDialogFolderId, L"Edit", L"", WS_VISIBLE | WS_BORDER | ES_READONLY | ES_AUTOHSCROLL, 60, 6, 213, 12);
    t.Control(kFileDialogListId, L"ListBox", L"", WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 7, 22, 266, 100);
    t.Control(-1, L"Static", L"文件名(&N):", kLabel, 7, 130, 50, 10);
    t.Control(kFileDialogNameId, L"Edit", initial, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 60, 128, 150, 12);
    t.Control(-1, L"Static", L"文件类型(&T):", kLabel, 7, 146, 50, 10);
    t.Control(kFileDialogTypeId, L"ComboBox", L"", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 60, 144, 150, 80);
    // The box is created even when hidden, so its state can still be set and read; a hidden box
    // hands an incoming OFN_READONLY back unchanged.
    DWORD readOnly = (save || (ofn->Flags & OFN_HIDEREADONLY)) ? 0 : WS_VISIBLE;
    t.Control(kFileDialogReadOnlyId, L"Button", L"以只读方式打开(&R)", readOnly | WS_TABSTOP | BS_AUTOCHECKBOX, 60, 162, 100, 10);
    t.Control(IDOK, L"Button", save ? L"保存(&S)" : L"打开(&O)", WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 220, 127, 53, 14);
    t.Control(IDCANCEL, L"Button", L"取消", WS_VISIBLE | WS_TABSTOP, 220, 143, 53, 14);

    INT_PTR result = DialogBoxIndirectParamW(HINSTANCE(), &t, ofn->hwndOwner, FileDialogProc, reinterpret_cast<LPARAM>(&d));
    if (result == -1) {
        platform::dialogs::SetCommonDialogError(CDERR_INITIALIZATION);
        return FALSE;
    }
    // On cancel nothing in `ofn` has been changed.
    if (result != IDOK) return FALSE;

    const std::wstring& path = d.chosen;
    if (!ofn->lpstrFile || path.size() + 1 > ofn->nMaxFile) {
        // Too small: the first two characters tell the size needed, as Windows does.
        if (ofn->lpstrFile && ofn->nMaxFile >= 2) {
            // A 20-character path needs 21 with its terminator, so a buffer of 20 gets 21 here.
            ofn->lpstrFile[0] = static_cast<wchar_t>((path.size() + 1) & 0xFFFF);
            ofn->lpstrFile[1] = 0;
        }
        platform::dialogs::SetCommonDialogError(FNERR_BUFFERTOOSMALL);
        return FALSE;
    }
    std::copy(path.begin(), path.end(), ofn->lpstrFile);
    ofn->lpstrFile[path.size()] = 0;
    // The path is absolute, so a slash is always found. "/docs/a.txt" gives nFileOffset 6 and
    // nFileExtension 8, the character after the dot.
    size_t offset = path.rfind(L'/') + 1;
    ofn->nFileOffset = static_cast<WORD>(offset);
    size_t dot = path.rfind(L'.');
    // The dot must lie beyond the first character of the name: "/v1.2/readme" and "/docs/.profile"
    // both give 0.
    ofn->nFileExtension = static_cast<WORD>(dot != std::wstring::npos && dot > offset ? dot + 1 : 0);
    if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
        std::wstring title = path.substr(offset);
        // Unlike the full path, a title that is too long is cut rather than refused: "a.txt" in a
        // buffer of 5 becomes "a.tx".
        size_t n = std::min<size_t>(title.size(), ofn->nMaxFileTitle - 1);
        std::copy_n(title.begin(), n, ofn->lpstrFileTitle);
        ofn->lpstrFileTitle[n] = 0;
    }
    if (!d.filters.empty()) ofn->nFilterIndex = static_cast<DWORD>(d.filterIndex + 1);
    // Other flag bits are kept, and a save leaves Flags alone.
    if (!save) ofn->Flags = d.readOnly ? (ofn->Flags | OFN_READONLY) : (ofn->Flags & ~OFN_READONLY);
    return TRUE;
}

}  // namespace

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return RunFileDialog(ofn, true); }
