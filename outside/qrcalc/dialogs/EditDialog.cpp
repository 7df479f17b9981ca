/*
 * Lets the user edit one formula and writes it to a file in the user folder. OpenFormulaEditor
 * turns the indicator's file into a draft, and the dialog fills its controls from that draft. OK
 * reads the controls into a fresh draft, which has to pass the name test, CheckDraft and Save in
 * that order; a failure at any of them leaves the dialog open with the user's input intact. A
 * successful save reloads the process-wide catalogue before the dialog closes.
 */
#include "EditDialog.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "Compiler.h"
#include "DialogKit.h"
#include "FormulaDialogs.h"
#include "Indicator.h"
#include "Text.h"
#include "platform/codec.h"
#include "platform/file_replace.h"
#include "platform/format.h"
#include "platform/windlg.h"

namespace qrcalc::dialogs {

namespace editdlg {

constexpr DWORD Shown = WS_CHILD | WS_VISIBLE;
constexpr DWORD Tab = Shown | WS_TABSTOP;
constexpr DWORD Field = Tab | WS_BORDER | ES_AUTOHSCROLL;
// ES_WANTRETURN lets Enter start a new line in these fields instead of pressing the default
// button.
constexpr DWORD Text = Tab | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
constexpr short RowTop = 52;
constexpr short RowHeight = 13;
// One bit of the draft's flags; ReadDraft changes this bit alone.
constexpr std::uint16_t HiddenFlag = 0x10;

// The order is part of the data: a draft's place is the position here plus one, so the first entry
// is place 1. Reordering the names would change what saved choices mean.
constexpr const wchar_t* PlaceNames[] = { L"副图", L"主图", L"替代K线", L"主图叠加", L"副图叠加", L"仅副图叠加" };

platform::DialogTemplate MakeTemplate()
{
    platform::DialogTemplate t(0, 512, 300);
    t.Caption(EditCaption).Font(L"宋体", 9);
    t.Control(-1, L"Static", L"名称", Shown, 7, 9, 26, 10);
    t.Control(IDC_EDIT_NAME, L"Edit", L"", Field, 35, 7, 72, 12);
    t.Control(-1, L"Static", L"描述", Shown, 114, 9, 24, 10);
    t.Control(IDC_EDIT_TITLE, L"Edit", L"", Field, 140, 7, 200, 12);
    t.Control(-1, L"Static", L"分组", Shown, 7, 26, 26, 10);
    t.Control(IDC_EDIT_GROUP, L"ComboBox", L"", Tab | WS_VSCROLL | CBS_DROPDOWNLIST, 35, 24, 72, 120);
    t.Control(-1, L"Static", L"位置", Shown, 114, 26, 24, 10);
    t.Control(IDC_EDIT_PLACE, L"ComboBox", L"", Tab | WS_VSCROLL | CBS_DROPDOWNLIST, 140, 24, 80, 120);
    t.Control(IDC_EDIT_UNLISTED, L"Button", L"不在菜单中列出", Tab | BS_AUTOCHECKBOX, 230, 26, 80, 10);
    t.Control(IDC_EDIT_HIDDEN, L"Button", L"隐藏", Tab | BS_AUTOCHECKBOX, 315, 26, 40, 10);
    t.Control(-1, L"Static", L"参数", Shown, 7, 42, 60, 10);
    t.Control(-1, L"Static", L"缺省", Shown, 70, 42, 37, 10);
    t.Control(-1, L"Static", L"最小", Shown, 110, 42, 37, 10);
    t.Control(-1, L"Static", L"最大", Shown, 150, 42, 37, 10);
    t.Control(-1, L"Static", L"隐藏", Shown, 189, 42, 20, 10);
    // Row i uses the first identifier of each column plus i, so each column needs DraftParamRows
    // consecutive identifiers. Row 2 sits at 52 + 2 * 13 = 78 dialog units.
    for (int i = 0; i < DraftParamRows; ++i) {
        const auto y = static_cast<short>(RowTop + i * RowHeight);
        t.Control(IDC_EDIT_PNAME0 + i, L"Edit", L"", Field, 7, y, 60, 12);
        t.Control(IDC_EDIT_PDEFAULT0 + i, L"Edit", L"", Field, 70, y, 37, 12);
        t.Control(IDC_EDIT_PMIN0 + i, L"Edit", L"", Field, 110, y, 37, 12);
        t.Control(IDC_EDIT_PMAX0 + i, L"Edit", L"", Field, 150, y, 37, 12);
        t.Control(IDC_EDIT_PHIDDEN0 + i, L"Button", L"", Tab | BS_AUTOCHECKBOX, 192, static_cast<short>(y + 1), 10, 10);
    }
    // The reference line field moves down with the number of parameter rows, while the right
    // column, the buttons and the dialog's height are fixed numbers.
    const auto refTop = static_cast<short>(RowTop + DraftParamRows * RowHeight + 4);
    t.Control(-1, L"Static", L"参考线", Shown, 7, static_cast<short>(refTop + 2), 30, 10);
    t.Control(IDC_EDIT_REFLINES, L"Edit", L"", Field, 40, refTop, 167, 12);
    t.Control(-1, L"Static", L"公式", Shown, 215, 42, 60, 10);
    t.Control(IDC_EDIT_BODY, L"Edit", L"", Text | WS_HSCROLL, 215, 52, 290, 152);
    t.Control(-1, L"Static", L"用法", Shown, 215, 208, 60, 10);
    t.Control(IDC_EDIT_HELP, L"Edit", L"", Text, 215, 218, 290, 52);
    t.Control(IDC_EDIT_TEST, L"Button", L"测试公式", Tab, 215, 279, 60, 14);
    t.Control(IDOK, L"Button", L"确定", Tab | BS_DEFPUSHBUTTON, 395, 279, 52, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Tab, 453, 279, 52, 14);
    return t;
}

// Gives nothing for a path that is missing, is not a regular file, is larger than MaxSourceBytes
// or fails while being read. The size is tested before any content is loaded.
std::optional<std::wstring> ReadFormulaFile(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::size_t>(info.st_size) > MaxSourceBytes)
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) return std::nullopt;
    std::string_view text(bytes);
    // A UTF-8 byte order mark would otherwise become the first character of the formula.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return platform::Utf8ToWide(text);
}

std::string InFolder(const std::string& folder, const std::string& file)
{
    return folder.empty() || folder.back() == '/' ? folder + file : folder + "/" + file;
}

}  // namespace editdlg

// A name's position in the result is its group number, which the combo box then uses as its row. A
// group without a name therefore keeps its place as an empty string, so the groups after it do not
// shift.
std::vector<std::wstring> CatalogueGroupNames()
{
    std::vector<std::wstring> names;
    const int count = ProcessCatalogue().GetGroupNum(1);
    for (int g = 0; g < count; ++g) {
        const char* name = ProcessCatalogue().GetGroupName(1, g);
        names.push_back(name ? platform::GbkToWide(name) : std::wstring());
    }
    return names;
}

// The dialog is given a bare pointer to the template, so the template is a member and lives as
// long as the dialog does. The group names are taken once, which keeps the combo's rows and the
// names given to CheckDraft in step.
CFormulaEditDlg::CFormulaEditDlg(int number, FormulaDraft draft, std::optional<IndicatorOrigin> origin, CWnd* parent)
    : m_number(number), m_draft(std::move(draft)), m_origin(std::move(origin)), m_groups(CatalogueGroupNames()),
      m_template(std::make_unique<platform::DialogTemplate>(editdlg::MakeTemplate()))
{
    InitModalIndirect(m_template.get(), parent);
}

CFormulaEditDlg::~CFormulaEditDlg() = default;

BOOL CFormulaEditDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const HWND self = GetSafeHwnd();
    SetControlText(self, IDC_EDIT_NAME, m_draft.name);
    SetControlText(self, IDC_EDIT_TITLE, m_draft.title);
    for (const std::wstring& group : m_groups) ::SendDlgItemMessageW(self, IDC_EDIT_GROUP, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(group.c_str()));
    ::SendDlgItemMessageW(self, IDC_EDIT_GROUP, CB_SETCURSEL, static_cast<WPARAM>(m_draft.group), 0);
    for (const wchar_t* place : editdlg::PlaceNames) ::SendDlgItemMessageW(self, IDC_EDIT_PLACE, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(place));
    ::SendDlgItemMessageW(self, IDC_EDIT_PLACE, CB_SETCURSEL, static_cast<WPARAM>(m_draft.place - 1), 0);
    ::CheckDlgButton(self, IDC_EDIT_UNLISTED, m_draft.listed ? BST_UNCHECKED : BST_CHECKED);
    ::CheckDlgButton(self, IDC_EDIT_HIDDEN, m_draft.flags & editdlg::HiddenFlag ? BST_CHECKED : BST_UNCHECKED);
    // A draft with fewer parameters than rows leaves the remaining rows blank.
    for (int i = 0; i < DraftParamRows && i < static_cast<int>(m_draft.params.size()); ++i) {
        const DraftParam& param = m_draft.params[i];
        SetControlText(self, IDC_EDIT_PNAME0 + i, param.name);
        SetControlText(self, IDC_EDIT_PDEFAULT0 + i, param.defaultValue);
        SetControlText(self, IDC_EDIT_PMIN0 + i, param.minValue);
        SetControlText(self, IDC_EDIT_PMAX0 + i, param.maxValue);
        ::CheckDlgButton(self, IDC_EDIT_PHIDDEN0 + i, param.hidden ? BST_CHECKED : BST_UNCHECKED);
    }
    SetControlText(self, IDC_EDIT_REFLINES, m_draft.refLines);
    // The statements may be long: the check, not the edit, tells when they are too long.
    ::SendDlgItemMessageW(self, IDC_EDIT_BODY, EM_SETLIMITTEXT, 0, 0);
    ::SendDlgItemMessageW(self, IDC_EDIT_HELP, EM_SETLIMITTEXT, 0, 0);
    SetControlText(self, IDC_EDIT_BODY, m_draft.body);
    SetControlText(self, IDC_EDIT_HELP, m_draft.help);
    // TRUE leaves it to the system to put the focus on the first control that takes it.
    return TRUE;
}

// Builds a new draft from the controls and leaves m_draft alone. It starts as a copy of m_draft,
// so whatever has no control of its own keeps its value.
FormulaDraft CFormulaEditDlg::ReadDraft() const
{
    const HWND self = GetSafeHwnd();
    FormulaDraft draft = m_draft;
    draft.name = ControlText(self, IDC_EDIT_NAME);
    draft.title = ControlText(self, IDC_EDIT_TITLE);
    const auto group = ::SendDlgItemMessageW(self, IDC_EDIT_GROUP, CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when nothing is selected; the draft then keeps the group it had.
    if (group >= 0) draft.group = static_cast<int>(group);
    const auto place = ::SendDlgItemMessageW(self, IDC_EDIT_PLACE, CB_GETCURSEL, 0, 0);
    if (place >= 0) draft.place = static_cast<int>(place) + 1;
    draft.listed = ::IsDlgButtonChecked(self, IDC_EDIT_UNLISTED) != BST_CHECKED;
    // Flags of 0x13 become 0x03 when the box is cleared, and the other bits survive. The cast is
    // needed because the bit operations promote to int.
    draft.flags = static_cast<std::uint16_t>(::IsDlgButtonChecked(self, IDC_EDIT_HIDDEN) == BST_CHECKED
                                                 ? draft.flags | editdlg::HiddenFlag
                                                 : draft.flags & ~editdlg::HiddenFlag);
    draft.params.clear();
    // Blank rows are added too, so the entry at i is always what row i shows.
    for (int i = 0; i < DraftParamRows; ++i)
        draft.params.push_back({ ControlText(self, IDC_EDIT_PNAME0 + i), ControlText(self, IDC_EDIT_PDEFAULT0 + i),
                                 ControlText(self, IDC_EDIT_PMIN0 + i), ControlText(self, IDC_EDIT_PMAX0 + i),
                                 ::IsDlgButtonChecked(self, IDC_EDIT_PHIDDEN0 + i) == BST_CHECKED });
    draft.refLines = ControlText(self, IDC_EDIT_REFLINES);
    draft.body = ControlText(self, IDC_EDIT_BODY);
    draft.help = ControlText(self, IDC_EDIT_HELP);
    return draft;
}

// The test button runs the same name test and check as OK on what the controls hold now, but saves
// nothing. Other commands, OK and Cancel among them, go to the base class.
BOOL CFormulaEditDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_EDIT_TEST && HIWORD(wParam) == BN_CLICKED) {
        const FormulaDraft draft = ReadDraft();
        if (NameAcceptable(draft.name)) Notice(GetSafeHwnd(), DescribeCheck(CheckDraft(draft, m_groups)));
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Save turns the name into a file name, hence the ban on path characters. On refusal the user is
// told why and the focus goes to the name field.
bool CFormulaEditDlg::NameAcceptable(const std::wstring& name)
{
    if (IsSafeIndicatorName(name, MaxIndicatorNameBytes)) return true;
    Notice(GetSafeHwnd(), L"指标名称不能为空，不能含有“/”“\\”“:”或“..”，最长16个字节。", MB_OK | MB_ICONWARNING);
    GotoDlgCtrl(CWnd::FromHandle(::GetDlgItem(GetSafeHwnd(), IDC_EDIT_NAME)));
    return false;
}

// Only the base class's OnOK ends the dialog, so each early return keeps it open for another try.
void CFormulaEditDlg::OnOK()
{
    const FormulaDraft draft = ReadDraft();
    if (!NameAcceptable(draft.name)) return;
    const DraftCheck check = CheckDraft(draft, m_groups);
    if (!check.ok) {
        Notice(GetSafeHwnd(), DescribeCheck(check), MB_OK | MB_ICONWARNING);
        return;
    }
    if (!Save(check, draft.name)) return;
    CDialog::OnOK();
}

// Writes the bytes that CheckDraft produced rather than reading the controls again, so what
// reaches the disk is what was checked. False means nothing was written, and the user has been
// told or has declined.
bool CFormulaEditDlg::Save(const DraftCheck& check, const std::wstring& name)
{
    const HWND self = GetSafeHwnd();
    const std::string userFolder = ProcessCatalogue().Settings().userFolder;
    if (userFolder.empty()) {
        Notice(self, L"没有用户指标目录，公式无法保存。", MB_OK | MB_ICONWARNING);
        return false;
    }
    const tag_INDEXINFO* existing = ProcessCatalogue().GetIndexInfo(name);
    // The formula being edited may of course keep its own name. A new one has number 0, so a
    // listed indicator with that name and any other number blocks it.
    if (existing && existing->id != m_number) {
        Notice(self, platform::FormatW(L"已有名为%s的指标。", name.c_str()), MB_OK | MB_ICONWARNING);
        return false;
    }
    // The same name keeps its file's name; another name gets a file of its own, never one that is there.
    std::string file;
    // A new formula has no origin, so it always takes the branch below that names a new file.
    if (m_origin) {
        const std::wstring stem = platform::Utf8ToWide(std::filesystem::path(m_origin->file).stem().string());
        if (FoldName(stem) == FoldName(name)) file = m_origin->file;
    }
    if (file.empty()) {
        file = platform::WideToUtf8(name) + ".vkf";
        std::error_code ignored;
        // With an error code the test does not throw; a path that cannot be examined counts as
        // absent, and the write below reports the trouble.
        if (std::filesystem::exists(editdlg::InFolder(userFolder, file), ignored)) {
            Notice(self, platform::FormatW(L"用户指标目录中已有文件%s。", platform::Utf8ToWide(file).c_str()), MB_OK | MB_ICONWARNING);
            return false;
        }
    }
    // The target is always the user folder, even when the formula was read from another one, so
    // editing an indicator that is not the user's own creates a user copy and leaves its source
    // file as it was.
    const std::string path = editdlg::InFolder(userFolder, file);
    // A user file of this name that is not the one edited did not compile: it goes only when the user says so.
    std::error_code ignored;
    // The conditions run from left to right, so the question appears only when such a file is
    // really there; any answer but Yes stops the save.
    if (m_origin && !m_origin->user && std::filesystem::exists(path, ignored) &&
        Notice(self, platform::FormatW(L"用户指标目录中的%s无法编译，用这个公式替换它？", platform::Utf8ToWide(file).c_str()),
               MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    if (!platform::ReplaceFileBytes(path, check.utf8, platform::FileReplacement::Wait::Yes)) {
        Notice(self, L"公式无法保存：用户指标目录不可写。", MB_OK | MB_ICONWARNING);
        return false;
    }
    // Comes after the write so that the catalogue reads the new file; a failed write returns
    // before it.
    ProcessCatalogue().Reload();
    return true;
}

// Number 0 starts a new formula in `group`; for any other number `group` is ignored, since the
// draft comes from the indicator. Answers 1 only when a save went through, and 0 on cancel, an
// unknown number or an unreadable file.
int OpenFormulaEditor(int number, int group, CWnd* parent)
{
    FormulaDraft draft;
    std::optional<IndicatorOrigin> origin;
    if (number != 0) {
        const std::shared_ptr<const Indicator> indicator = ProcessCatalogue().FindIndicator(number);
        origin = ProcessCatalogue().Origin(number);
        if (!indicator || !origin) return 0;
        const auto text = editdlg::ReadFormulaFile(editdlg::InFolder(origin->folder, origin->file));
        if (!text) {
            Notice(parent ? parent->GetSafeHwnd() : HWND(), L"公式文件无法读取。", MB_OK | MB_ICONWARNING);
            return 0;
        }
        // The draft is made from both the compiled indicator and its source text, so both must
        // have been found by now.
        draft = DraftOf(*indicator, *text);
    } else {
        draft.group = group;
    }
    CFormulaEditDlg dialog(number, std::move(draft), std::move(origin), parent);
    return dialog.DoModal() == IDOK ? 1 : 0;
}

int RunEditDialog(int number)
{
    // Zero would mean a new formula to OpenFormulaEditor, so it is turned away here along with
    // negative numbers.
    if (number <= 0) return 0;
    return OpenFormulaEditor(number, 0, DialogOwner());
}

}  // namespace qrcalc::dialogs
