/*
 * Runs the modal dialog for the smallest deal size to list and for the check box that makes it
 * persistent. RunBigDealCommand asks the window for its current standard, opens the dialog with it
 * and, after an OK that changed something, announces the change. DoDataExchange moves standard and
 * persistent to and from the controls. OnOK writes them into the global options, when that service
 * is present, before the dialog closes and the announcement goes out.
 */
#include "charts/infopanels/DlgBigDealCfg.h"

#include <algorithm>
#include <climits>

#include "charts/infopanels/ItemInfoGraph.h"
#include "platform/afx/afxmsg.h"
#include "platform/commctrl.h"
#include "platform/windlg.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/window/ContentWindowI.h"

namespace zrgraph {

namespace {

constexpr const wchar_t* BigDealCfgSection = L"大单提取配置";
constexpr const wchar_t* BigDealCfgStandardKey = L"大单提取.标准";
constexpr const wchar_t* BigDealCfgPersistentKey = L"大单提取.持久";

auto BigDealCfgOptions() { return Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">(); }

const platform::DialogTemplate* BigDealCfgTemplate()
{
    // Built on first use and kept for the life of the process, since each dialog points
    // m_lpDialogTemplate at this one object.
    static const platform::DialogTemplate* const made = [] {
        auto* t = new platform::DialogTemplate(BigDealCfgTemplateId, 155, 81, 0x80C800C0);
        t->Caption(L"大单提取").Font(L"宋体", 11);
        t->Control(-1, L"STATIC", L"现手大于等于以下标准时才在明细中显示：", WS_CHILD | WS_VISIBLE, 7, 8, 150, 8);
        t->Control(-1, L"STATIC", L"大单标准：", WS_CHILD | WS_VISIBLE, 7, 26, 41, 8);
        t->Control(BigDealStandardEdit, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | 0x2080, 51, 23, 93, 12);
        t->Control(BigDealStandardSpin, UPDOWN_CLASSW, L"", WS_CHILD | WS_VISIBLE | 0x36, 116, 24, 8, 13);
        t->Control(BigDealPersistentCheck, L"BUTTON", L"大单提取功能始终有效", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                   7, 44, 96, 10);
        t->Control(IDOK, L"BUTTON", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 55, 61, 45, 14);
        return t;
    }();
    return made;
}

// A stored value that is no number counts as 0; the stored standard is written unsigned.
long long BigDealCfgStored(const Json::Value& section, const wchar_t* key)
{
    // The signed test comes first because it also accepts unsigned values that fit: a stored 500
    // comes back as 500. What passes just the unsigned test is above LLONG_MAX and is cut to it.
    const Json::Value value = JsonGetValue(section, key, Json::Value());
    if (value.isInt64()) return value.asInt64();
    if (value.isUInt64()) return LLONG_MAX;
    return 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgBigDealCfg, CDialogEx)
ON_BN_CLICKED(IDOK, OnConfirm)
END_MESSAGE_MAP()

CDlgBigDealCfg::CDlgBigDealCfg(CWnd* parent, unsigned int current) : CDialogEx(BigDealCfgTemplateId, parent)
{
    m_lpDialogTemplate = BigDealCfgTemplate();
    if (const auto options = BigDealCfgOptions()) {
        const Json::Value section = JsonGetValue(options->GetOptions(), BigDealCfgSection, Json::Value());
        standard = static_cast<unsigned int>(CItemInfoGraph::ClampBigDealStandard(BigDealCfgStored(section, BigDealCfgStandardKey)));
        persistent = BigDealCfgStored(section, BigDealCfgPersistentKey) != 0 ? 1 : 0;
    }
    // The edit starts from the caller's value, not the stored one; the check box starts from the
    // stored section.
    standard = static_cast<unsigned int>(CItemInfoGraph::ClampBigDealStandard(current));
    changed = false;
}

void CDlgBigDealCfg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, BigDealStandardSpin, m_spin);
    DDX_Control(pDX, BigDealStandardEdit, m_edit);
    DDX_Text(pDX, BigDealStandardEdit, standard);
    DDX_Check(pDX, BigDealPersistentCheck, persistent);
}

BOOL CDlgBigDealCfg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    SendDlgItemMessage(BigDealStandardSpin, UDM_SETRANGE32, 0, CItemInfoGraph::MaxBigDealStandard);
    return TRUE;
}

void CDlgBigDealCfg::OnConfirm() { OnOK(); }

void CDlgBigDealCfg::OnOK()
{
    CString text;
    m_edit.GetWindowText(text);
    // An emptied edit counts as 0; left empty, it would be refused by UpdateData below.
    if (text.str().empty()) m_edit.SetWindowText(L"0");
    const unsigned int before = standard;
    // Text that is no unsigned number is refused with a message and the dialog stays.
    if (!UpdateData(TRUE)) return;
    // The edit takes more digits than the spin's range: the list never sees more than the range.
    standard = std::min<unsigned int>(standard, CItemInfoGraph::MaxBigDealStandard);
    if (const auto options = BigDealCfgOptions()) {
        Json::Value tree = options->GetOptions();
        if (!tree.isObject()) tree = Json::Value(Json::objectValue);
        Json::Value section = JsonGetValue(tree, BigDealCfgSection, Json::Value());
        if (!section.isObject()) section = Json::Value(Json::objectValue);
        bool marked = false;
        if (BigDealCfgStored(section, BigDealCfgPersistentKey) != persistent) {
            section[BigDealCfgPersistentKey] = persistent;
            marked = true;
        }
        // The number is stored for the persistent case alone: 500 with the box ticked is kept as
        // 500, with it cleared as 0.
        const unsigned int kept = persistent ? standard : 0;
        if (BigDealCfgStored(section, BigDealCfgStandardKey) != static_cast<long long>(kept)) {
            section[BigDealCfgStandardKey] = Json::UInt(kept);
            marked = true;
        }
        if (marked) {
            changed = true;
            tree[BigDealCfgSection] = section;
            options->SetOptions(tree);
        }
    }
    // Covers a new number that leaves the options untouched: with the box cleared, going from 100
    // to 200 stores 0 as before, yet the window must hear of it.
    if (standard != before) changed = true;
    // Closes directly: another UpdateData here would read the edit's text again and undo the
    // clamp.
    EndDialog(IDOK);
}

bool RunBigDealCommand(Veko::Interface::ContentWindowI& itemInfo, CWnd* parent)
{
    const auto answer = itemInfo.DoCommand(L"GetBigDealValue", {});
    const int current = answer ? CItemInfoGraph::ParseBigDealStandard(*answer) : 0;
    CDlgBigDealCfg dialog(parent, static_cast<unsigned int>(current));
    if (dialog.DoModal() != IDOK || !dialog.changed) return false;
    // A standard that is not persistent travels to this window inside the command. The broadcast
    // carries an empty object, so its receivers get no number from it.
    if (!dialog.persistent) itemInfo.DoCommand(L"BigDealChanged", { { L"Value", std::to_wstring(dialog.standard) } });
    else SendJsonMsg(BigDealSettingsChanged, Json::Value(Json::objectValue));
    return true;
}

}  // namespace zrgraph
