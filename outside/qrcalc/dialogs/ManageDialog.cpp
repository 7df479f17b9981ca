/*
 * Runs the indicator manager: a list of groups, a list of the chosen group's rows and buttons that
 * act on the selected row. Selecting a group makes FillRows rebuild m_rows through ManagerRows,
 * which joins the catalogue with the files found in the user and system folders; EnableButtons
 * then follows the selected row. The list box and m_rows share one order, so a list index is also
 * an index into m_rows. Creating, editing or deleting sets m_changed and refills the rows, and
 * RunManageDialog returns that flag.
 */
#include "ManageDialog.h"

#include <dirent.h>
#include <filesystem>
#include <map>

#include "Catalogue.h"
#include "DialogKit.h"
#include "EditDialog.h"
#include "FormulaDialogs.h"
#include "HelpDialog.h"
#include "Indicator.h"
#include "ParamDialog.h"
#include "Text.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/windlg.h"

namespace qrcalc::dialogs {

namespace managedlg {

constexpr DWORD Shown = WS_CHILD | WS_VISIBLE;
constexpr DWORD Tab = Shown | WS_TABSTOP;
constexpr const wchar_t* ErrorsGroup = L"出错的公式";

platform::DialogTemplate MakeTemplate()
{
    platform::DialogTemplate t(0, 492, 224);
    t.Caption(ManageCaption).Font(L"宋体", 9);
    t.Control(IDC_MANAGE_GROUPS, L"ListBox", L"", Tab | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 7, 7, 80, 210);
    t.Control(IDC_MANAGE_LIST, L"ListBox", L"", Tab | WS_BORDER | WS_VSCROLL | WS_HSCROLL | LBS_NOTIFY, 92, 7, 330, 210);
    const struct {
        int id;
        const wchar_t* text;
    } buttons[] = { { IDC_MANAGE_NEW, L"新建" },     { IDC_MANAGE_EDIT, L"修改" },           { IDC_MANAGE_DELETE, L"删除" },
                    { IDC_MANAGE_RESTORE, L"恢复系统公式" }, { IDC_MANAGE_PARAM, L"参数" }, { IDC_MANAGE_HELP, L"用法" } };
    // Buttons step down by 19 units from 7, so the six stand at 7, 26, 45, 64, 83 and 102, clear
    // of the close button at 203.
    short y = 7;
    for (const auto& button : buttons) {
        t.Control(button.id, L"Button", button.text, Tab, 429, y, 56, 14);
        y = static_cast<short>(y + 19);
    }
    // Closing carries IDCANCEL, so the dialog's own result says nothing about changes;
    // RunManageDialog asks Changed() instead.
    t.Control(IDCANCEL, L"Button", L"关闭", Tab, 429, 203, 56, 14);
    return t;
}

// Places count from 1 while the table counts from 0: place 2 reads Names[1]. A number outside 1 to
// 6 is shown as digits.
std::wstring PlaceName(int place)
{
    static const wchar_t* const Names[] = { L"副图", L"主图", L"替代K线", L"主图叠加", L"副图叠加", L"仅副图叠加" };
    return place >= 1 && place <= 6 ? Names[place - 1] : std::to_wstring(place);
}

// A line of 0 or less means the error has no place in the text, so only its message is shown.
std::wstring ErrorText(const FileError& error)
{
    if (error.pos.line > 0)
        return platform::FormatW(L"第%d行第%d列：%s", error.pos.line, error.pos.column, error.message.c_str());
    return error.message;
}

// The indicator files of a folder by their folded stems.
std::map<std::wstring, std::wstring> FilesByKey(const std::string& folder)
{
    // Stays empty when the folder is unset or cannot be opened, which the callers read as having
    // no files there.
    std::map<std::wstring, std::wstring> files;
    if (folder.empty()) return files;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return files;
    while (const dirent* entry = ::readdir(dir)) {
        const std::wstring name = platform::Utf8ToWide(entry->d_name);
        // A name of four characters or fewer could hold only the extension and no stem, so it is
        // passed over before the substr.
        if (name.size() <= 4 || FoldName(name.substr(name.size() - 4)) != L".VKF") continue;
        // emplace keeps the first entry when two file names fold to the same key.
        files.emplace(FoldName(name.substr(0, name.size() - 4)), name);
    }
    ::closedir(dir);
    return files;
}

// Folds as FilesByKey does, so the results can be looked up in its maps. A name without the
// extension is folded whole.
std::wstring KeyOfFile(const std::wstring& file)
{
    if (file.size() > 4 && FoldName(file.substr(file.size() - 4)) == L".VKF") return FoldName(file.substr(0, file.size() - 4));
    return FoldName(file);
}

}  // namespace managedlg

std::vector<std::wstring> ManagerGroups()
{
    std::vector<std::wstring> groups = CatalogueGroupNames();
    // The errors group must stay last: ManagerRows recognises it by an index equal to the
    // catalogue's group count, and EnableButtons bars new formulas there by the same count.
    groups.push_back(managedlg::ErrorsGroup);
    return groups;
}

// Reads both folders afresh on each call, so userFile and systemFile tell what is on disk now, not
// what the catalogue last loaded.
std::vector<ManagerRow> ManagerRows(int group)
{
    using namespace managedlg;
    const Catalogue& catalogue = ProcessCatalogue();
    const CatalogueSettings settings = catalogue.Settings();
    const auto userFiles = FilesByKey(settings.userFolder);
    const auto systemFiles = FilesByKey(settings.systemFolder);
    const std::vector<FileError> errors = catalogue.Errors();
    std::vector<ManagerRow> rows;
    const int groupCount = catalogue.GetGroupNum(1);
    if (group == groupCount) {
        for (const FileError& error : errors) {
            ManagerRow row;
            const std::wstring key = KeyOfFile(error.file);
            // The file may be either folder's: only a user file of that very name can go.
            if (const auto found = userFiles.find(key); found != userFiles.end() && found->second == error.file) row.userFile = error.file;
            // Tells whether a system file has the same key, which may be the failing file itself.
            // The row gets no indicator number, as there is no compiled indicator to edit or show.
            row.systemFile = systemFiles.count(key) != 0;
            row.text = error.file + L"  " + ErrorText(error);
            rows.push_back(std::move(row));
        }
        return rows;
    }
    const int count = catalogue.GetIndexCount();
    // Indicator numbers start at 1, so the count itself is the last valid one.
    for (int number = 1; number <= count; ++number) {
        const std::shared_ptr<const Indicator> indicator = catalogue.FindIndicator(number);
        const auto origin = catalogue.Origin(number);
        if (!indicator || !origin || indicator->group != group) continue;
        ManagerRow row;
        row.number = number;
        if (const auto found = userFiles.find(indicator->key); found != userFiles.end()) row.userFile = found->second;
        row.systemFile = systemFiles.count(indicator->key) != 0;
        row.text = platform::GbkToWide(indicator->name) + L"  " + platform::GbkToWide(indicator->title) + L"  " +
                   PlaceName(indicator->place) + L"  " + (origin->user ? L"用户" : L"系统");
        // A failing file with the same key is named on the indicator's row too, so a broken user
        // copy can be seen beside the indicator that is in use under that key.
        for (const FileError& error : errors)
            if (KeyOfFile(error.file) == indicator->key) row.text += L"  " + error.file + L" " + ErrorText(error);
        rows.push_back(std::move(row));
    }
    return rows;
}

CFormulaManageDlg::CFormulaManageDlg(CWnd* parent) : m_template(std::make_unique<platform::DialogTemplate>(managedlg::MakeTemplate()))
{
    InitModalIndirect(m_template.get(), parent);
}

CFormulaManageDlg::~CFormulaManageDlg() = default;

BOOL CFormulaManageDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The order matters: the groups must be there before one can be selected, and FillRows reads
    // that selection. LB_SETCURSEL sends no LBN_SELCHANGE, so the rows have to be filled
    // explicitly.
    FillGroups();
    ::SendDlgItemMessageW(GetSafeHwnd(), IDC_MANAGE_GROUPS, LB_SETCURSEL, 0, 0);
    FillRows(0);
    return TRUE;
}

void CFormulaManageDlg::FillGroups()
{
    const HWND self = GetSafeHwnd();
    // Read before the reset, which clears the selection. It is negative when nothing was selected,
    // as on the first fill, and then nothing is restored.
    const int kept = SelectedGroup();
    ::SendDlgItemMessageW(self, IDC_MANAGE_GROUPS, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& group : ManagerGroups())
        ::SendDlgItemMessageW(self, IDC_MANAGE_GROUPS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.c_str()));
    if (kept >= 0) ::SendDlgItemMessageW(self, IDC_MANAGE_GROUPS, LB_SETCURSEL, static_cast<WPARAM>(kept), 0);
}

int CFormulaManageDlg::SelectedGroup() const
{
    return static_cast<int>(::SendDlgItemMessageW(GetSafeHwnd(), IDC_MANAGE_GROUPS, LB_GETCURSEL, 0, 0));
}

// Replaces m_rows, so a pointer obtained from Selected() before this call must not be used after
// it.
void CFormulaManageDlg::FillRows(int keepSelection)
{
    const HWND self = GetSafeHwnd();
    const int group = SelectedGroup();
    m_rows = group >= 0 ? ManagerRows(group) : std::vector<ManagerRow>();
    ::SendDlgItemMessageW(self, IDC_MANAGE_LIST, LB_RESETCONTENT, 0, 0);
    for (const ManagerRow& row : m_rows)
        ::SendDlgItemMessageW(self, IDC_MANAGE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.text.c_str()));
    // The clamp keeps the selection near its old place: deleting the last of 5 rows passes 4, and
    // with 4 rows left it selects 3. A passed -1 selects row 0. An empty list is excluded because
    // the upper bound would be -1, below the lower one.
    if (!m_rows.empty())
        ::SendDlgItemMessageW(self, IDC_MANAGE_LIST, LB_SETCURSEL,
                              static_cast<WPARAM>(std::clamp(keepSelection, 0, static_cast<int>(m_rows.size()) - 1)), 0);
    // Setting the selection by message raises no notification, so the buttons are brought up to
    // date here.
    EnableButtons();
}

// The pointer leads into m_rows and holds until the next FillRows. Without a selection the list
// box returns a negative value, which gives nullptr.
const ManagerRow* CFormulaManageDlg::Selected() const
{
    const auto at = ::SendDlgItemMessageW(GetSafeHwnd(), IDC_MANAGE_LIST, LB_GETCURSEL, 0, 0);
    return at >= 0 && at < static_cast<LRESULT>(m_rows.size()) ? &m_rows[static_cast<std::size_t>(at)] : nullptr;
}

void CFormulaManageDlg::EnableButtons()
{
    const HWND self = GetSafeHwnd();
    const ManagerRow* row = Selected();
    // Rows of the errors group fail this test, so they can at most be deleted or restored.
    const bool indicator = row && row->number > 0;
    auto enable = [&](int id, bool on) { ::EnableWindow(::GetDlgItem(self, id), on ? TRUE : FALSE); };
    enable(IDC_MANAGE_NEW, SelectedGroup() >= 0 && SelectedGroup() < ProcessCatalogue().GetGroupNum(1));
    enable(IDC_MANAGE_EDIT, indicator);
    enable(IDC_MANAGE_PARAM, indicator);
    enable(IDC_MANAGE_HELP, indicator);
    enable(IDC_MANAGE_DELETE, row && !row->userFile.empty());
    // Restoring needs both files: a user file to remove and a system file to take its place.
    enable(IDC_MANAGE_RESTORE, row && !row->userFile.empty() && row->systemFile);
}

// Deleting and restoring do the same work and differ only in the question asked. Once the user
// file is gone, the reload finds the system file of that key, if there is one.
void CFormulaManageDlg::RemoveUserFile(bool restore)
{
    const ManagerRow* row = Selected();
    if (!row || row->userFile.empty()) return;
    const HWND self = GetSafeHwnd();
    const std::wstring question = restore ? platform::FormatW(L"删除用户的%s，恢复系统公式？", row->userFile.c_str())
                                          : platform::FormatW(L"删除用户公式%s？", row->userFile.c_str());
    if (Notice(self, question, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    const std::string folder = ProcessCatalogue().Settings().userFolder;
    std::error_code error;
    // The error_code form reports failure without throwing. A file that is already gone is not an
    // error, so the reload below still brings the list up to date.
    std::filesystem::remove(std::filesystem::path(folder) / platform::WideToUtf8(row->userFile), error);
    if (error) {
        Notice(self, platform::FormatW(L"无法删除%s。", row->userFile.c_str()), MB_OK | MB_ICONWARNING);
        return;
    }
    m_changed = true;
    // Must come before FillRows, which takes its rows from the catalogue. The row pointer is not
    // used after this point.
    ProcessCatalogue().Reload();
    const auto at = static_cast<int>(::SendDlgItemMessageW(self, IDC_MANAGE_LIST, LB_GETCURSEL, 0, 0));
    FillRows(at);
}

BOOL CFormulaManageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (id == IDC_MANAGE_GROUPS && code == LBN_SELCHANGE) {
        FillRows(0);
        return TRUE;
    }
    if (id == IDC_MANAGE_LIST && code == LBN_SELCHANGE) {
        EnableButtons();
        return TRUE;
    }
    // Past this line only button clicks are handled; other notifications go to the base class.
    if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
    const ManagerRow* row = Selected();
    // The number and list index are copied before a dialog opens, because FillRows later replaces
    // the rows that the pointer leads into.
    const int number = row ? row->number : 0;
    const int at = static_cast<int>(::SendDlgItemMessageW(GetSafeHwnd(), IDC_MANAGE_LIST, LB_GETCURSEL, 0, 0));
    switch (id) {
    case IDC_MANAGE_NEW:
        if (OpenFormulaEditor(0, SelectedGroup(), this)) {
            m_changed = true;
            FillRows(at);
        }
        return TRUE;
    case IDC_MANAGE_EDIT:
        // The group argument matters only for a new formula, so 0 is passed along with an existing
        // number.
        if (number > 0 && OpenFormulaEditor(number, 0, this)) {
            m_changed = true;
            // Saved under another group or name, the row may have moved.
            FillRows(at);
        }
        return TRUE;
    case IDC_MANAGE_DELETE: RemoveUserFile(false); return TRUE;
    case IDC_MANAGE_RESTORE: RemoveUserFile(true); return TRUE;
    case IDC_MANAGE_PARAM:
        // No chart, no period: code 0, as the indicator layers open it.
        if (const auto indicator = ProcessCatalogue().FindIndicator(number)) {
            CFormulaParamDlg dialog(indicator, 0, this);
            // The rows are not refilled, since their text holds no parameter values.
            if (dialog.DoModal() == IDOK) m_changed = true;
        }
        return TRUE;
    case IDC_MANAGE_HELP:
        if (number > 0) OpenFormulaHelp(number, this);
        return TRUE;
    // The close button's IDCANCEL ends up here, and the base class closes the dialog.
    default: return CDialog::OnCommand(wParam, lParam);
    }
}

int RunManageDialog()
{
    CFormulaManageDlg dialog(DialogOwner());
    dialog.DoModal();
    return dialog.Changed() ? 1 : 0;
}

}  // namespace qrcalc::dialogs
