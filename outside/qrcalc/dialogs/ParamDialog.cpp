/*
 * Builds a dialog template sized to the indicator's visible parameters, fills it from the stored
 * values and writes the edited ones back through the process's catalogue. The steps are tied
 * together by m_rows: controls are numbered by row, and filling, resetting and saving reach the
 * parameter through m_rows[row]. OnOK checks every field before it stores any and closes the
 * dialog only after a successful save, so a 1 from RunParamDialog means the values were stored.
 */
#include "ParamDialog.h"

#include "Catalogue.h"
#include "DialogKit.h"
#include "FormulaDialogs.h"
#include "Indicator.h"
#include "platform/codec.h"
#include "platform/format.h"
#include "platform/windlg.h"

namespace qrcalc::dialogs {

namespace paramdlg {

constexpr DWORD Shown = WS_CHILD | WS_VISIBLE;
constexpr DWORD Tab = Shown | WS_TABSTOP;
// Dialog units, not pixels: a field 12 high in a row of 16 leaves a gap of 4.
constexpr short RowHeight = 16;
constexpr short FirstRow = 24;

platform::DialogTemplate MakeTemplate(int rows)
{
    // Three rows give 24 + 48 + 6 = 78: the check box stands at 78, the buttons run from 96 to
    // 110, and the dialog is 118 high.
    const short bottom = static_cast<short>(FirstRow + rows * RowHeight + 6);
    platform::DialogTemplate t(0, 236, static_cast<short>(bottom + 40));
    t.Caption(ParamCaption).Font(L"宋体", 9);
    t.Control(IDC_PARAM_TITLE, L"Static", L"", Shown | SS_LEFT, 7, 7, 222, 10);
    // Ids count up from three bases, so the bases must lie at least as far apart as the largest
    // number of rows.
    for (int i = 0; i < rows; ++i) {
        const auto y = static_cast<short>(FirstRow + i * RowHeight);
        t.Control(IDC_PARAM_NAME0 + i, L"Static", L"", Shown | SS_RIGHT, 7, static_cast<short>(y + 2), 60, 10);
        t.Control(IDC_PARAM_VALUE0 + i, L"Edit", L"", Tab | WS_BORDER | ES_AUTOHSCROLL, 72, y, 60, 12);
        t.Control(IDC_PARAM_RANGE0 + i, L"Static", L"", Shown | SS_LEFT, 138, static_cast<short>(y + 2), 91, 10);
    }
    t.Control(IDC_PARAM_SAME, L"Button", L"所有周期相同", Tab | BS_AUTOCHECKBOX, 7, bottom, 100, 10);
    t.Control(IDC_PARAM_DEFAULTS, L"Button", L"恢复缺省", Tab, 7, static_cast<short>(bottom + 18), 56, 14);
    t.Control(IDOK, L"Button", L"确定", Tab | BS_DEFPUSHBUTTON, 116, static_cast<short>(bottom + 18), 54, 14);
    t.Control(IDCANCEL, L"Button", L"取消", Tab, 175, static_cast<short>(bottom + 18), 54, 14);
    return t;
}

// OnOK also uses this text as the key in the store, so changing the conversion would change where
// values are kept.
std::wstring ParamName(const IndicatorParam& param) { return platform::GbkToWide(param.name); }

}  // namespace paramdlg

CFormulaParamDlg::CFormulaParamDlg(std::shared_ptr<const Indicator> indicator, unsigned short periodCode, CWnd* parent)
    : m_indicator(std::move(indicator)), m_periodCode(periodCode)
{
    // With three parameters of which the second is hidden, m_rows is {0, 2}, and row 1 edits
    // parameter 2.
    for (std::size_t i = 0; i < m_indicator->params.size(); ++i)
        if (!m_indicator->params[i].hidden) m_rows.push_back(static_cast<int>(i));
    // Needs m_rows complete, since its size sets the number of controls; as a member, the template
    // lives as long as the dialog that is given its pointer.
    m_template = std::make_unique<platform::DialogTemplate>(paramdlg::MakeTemplate(static_cast<int>(m_rows.size())));
    InitModalIndirect(m_template.get(), parent);
}

CFormulaParamDlg::~CFormulaParamDlg() = default;

BOOL CFormulaParamDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    const HWND self = GetSafeHwnd();
    const std::wstring name = platform::GbkToWide(m_indicator->name);
    SetControlText(self, IDC_PARAM_TITLE, name + L"  " + platform::GbkToWide(m_indicator->title));
    const ParamStore stored = ProcessCatalogue().Params();
    const bool perPeriodCode = m_periodCode < IndexPeriodCodes;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const IndicatorParam& param = m_indicator->params[m_rows[row]];
        const int id = static_cast<int>(row);
        SetControlText(self, IDC_PARAM_NAME0 + id, paramdlg::ParamName(param));
        // Codes from 20 up are looked up as -1, the key under which OnOK stores a value for every
        // period.
        const ParamStore::Value value = stored.Resolve(name, param, perPeriodCode ? m_periodCode : -1);
        SetControlText(self, IDC_PARAM_VALUE0 + id, NumberText(value.useDefault ? param.defaultValue : value.value));
        SetControlText(self, IDC_PARAM_RANGE0 + id, L"(" + NumberText(param.minValue) + L" - " + NumberText(param.maxValue) + L")");
    }
    // Values of single period codes already stored: the user keeps working per period.
    const bool same = !perPeriodCode || !stored.HoldsPeriodValues(name);
    ::CheckDlgButton(self, IDC_PARAM_SAME, same ? BST_CHECKED : BST_UNCHECKED);
    // A code outside the table can only be given a value for every period.
    if (!perPeriodCode) ::EnableWindow(::GetDlgItem(self, IDC_PARAM_SAME), FALSE);
    return TRUE;
}

BOOL CFormulaParamDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDC_PARAM_DEFAULTS && HIWORD(wParam) == BN_CLICKED) {
        RestoreDefaults();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

// Changes only the text of the fields; nothing is stored until OK, and the check box stays as it
// is.
void CFormulaParamDlg::RestoreDefaults()
{
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        SetControlText(GetSafeHwnd(), IDC_PARAM_VALUE0 + static_cast<int>(row),
                       NumberText(m_indicator->params[m_rows[row]].defaultValue));
}

void CFormulaParamDlg::OnOK()
{
    const HWND self = GetSafeHwnd();
    std::vector<double> values;
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        const IndicatorParam& param = m_indicator->params[m_rows[row]];
        const int id = IDC_PARAM_VALUE0 + static_cast<int>(row);
        const auto value = ParseTypedNumber(ControlText(self, id));
        // Both limits are allowed: for a range of 1 to 100, 1 and 100 pass, while 0, 101 or text
        // that does not parse keeps the dialog open.
        if (!value || *value < param.minValue || *value > param.maxValue) {
            Notice(self,
                   platform::FormatW(L"参数%s应是%s到%s之间的数。", paramdlg::ParamName(param).c_str(),
                                     NumberText(param.minValue).c_str(), NumberText(param.maxValue).c_str()),
                   MB_OK | MB_ICONWARNING);
            const HWND field = ::GetDlgItem(self, id);
            GotoDlgCtrl(CWnd::FromHandle(field));
            return;
        }
        values.push_back(*value);
    }
    const bool same = ::IsDlgButtonChecked(self, IDC_PARAM_SAME) == BST_CHECKED || m_periodCode >= IndexPeriodCodes;
    const std::wstring name = platform::GbkToWide(m_indicator->name);
    // Works on the store handed in, not on the copy OnInitDialog read, and leaves hidden
    // parameters alone.
    const bool saved = ProcessCatalogue().UpdateParams([&](ParamStore& store) {
        for (std::size_t row = 0; row < m_rows.size(); ++row) {
            const std::wstring param = paramdlg::ParamName(m_indicator->params[m_rows[row]]);
            if (same) {
                store.Set(name, param, -1, values[row]);
                // Clears codes 0 to 19, so that no older value for a single period remains beside
                // the common one.
                for (int code = 0; code < IndexPeriodCodes; ++code) store.Remove(name, param, code);
            } else {
                // The value under -1 and those of other codes stay as they were.
                store.Set(name, param, m_periodCode, values[row]);
            }
        }
    });
    if (!saved) {
        Notice(self, L"参数无法保存：用户指标目录不可写，或其中的参数文件无法读取。", MB_OK | MB_ICONWARNING);
        return;
    }
    CDialog::OnOK();
}

int RunParamDialog(int number, unsigned short periodCode)
{
    // The shared pointer keeps the indicator alive while the dialog is open, even if the catalogue
    // lets go of it.
    const std::shared_ptr<const Indicator> indicator = ProcessCatalogue().FindIndicator(number);
    if (!indicator) return 0;
    CFormulaParamDlg dialog(indicator, periodCode, DialogOwner());
    return dialog.DoModal() == IDOK ? 1 : 0;
}

}  // namespace qrcalc::dialogs
