#include "options/strategy/widgets/DlgOptStgyFilterCfg.h"

#include "dialogs/ZRFuncDialogTemplates.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace zrfunc::stgy {

BEGIN_MESSAGE_MAP(CDlgOptStgyFilterCfg, CDialogEx)
    ON_BN_CLICKED(CDlgOptStgyFilterCfg::VolumeCheckId, OnFilterClicked)
    ON_BN_CLICKED(CDlgOptStgyFilterCfg::OpenInterestCheckId, OnFilterClicked)
END_MESSAGE_MAP()

CDlgOptStgyFilterCfg::CDlgOptStgyFilterCfg(CWnd* parent) : CDialogEx(TemplateId, parent)
{
    m_lpDialogTemplate = ZRFuncDialogTemplate(TemplateId);
    Load();
}

CDlgOptStgyFilterCfg::~CDlgOptStgyFilterCfg() = default;

void CDlgOptStgyFilterCfg::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Check(pDX, VolumeCheckId, volumeFilterOn);
    DDX_Text(pDX, VolumeEditId, minVolume);
    DDV_MinMaxInt(pDX, minVolume, 0, MaxMinimum);
    DDX_Check(pDX, OpenInterestCheckId, openInterestFilterOn);
    DDX_Text(pDX, OpenInterestEditId, minOpenInterest);
    DDV_MinMaxInt(pDX, minOpenInterest, 0, MaxMinimum);
}

BOOL CDlgOptStgyFilterCfg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    for (const UINT spin : { VolumeSpinId, OpenInterestSpinId })
        if (CWnd* control = GetDlgItem(static_cast<int>(spin)))
            ::SendMessageW(control->GetSafeHwnd(), UDM_SETRANGE32, 0, MaxMinimum);
    EnableMinimums();
    return TRUE;
}

void CDlgOptStgyFilterCfg::EnableMinimums()
{
    const std::pair<UINT, std::pair<UINT, UINT>> filters[] = { { VolumeCheckId, { VolumeEditId, VolumeSpinId } },
                                                               { OpenInterestCheckId, { OpenInterestEditId, OpenInterestSpinId } } };
    for (const auto& [check, controls] : filters) {
        const BOOL on = IsDlgButtonChecked(static_cast<int>(check)) == BST_CHECKED;
        for (const UINT id : { controls.first, controls.second })
            if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(on);
    }
}

// Only the check boxes are read: reading the minimums would check them on a click.
void CDlgOptStgyFilterCfg::OnFilterClicked() { EnableMinimums(); }

void CDlgOptStgyFilterCfg::OnOK()
{
    for (const UINT id : { VolumeEditId, OpenInterestEditId }) {
        CString text;
        GetDlgItemText(static_cast<int>(id), text);
        if (text.IsEmpty()) SetDlgItemText(static_cast<int>(id), L"0");
    }
    if (!UpdateData(TRUE)) return;
    changed = StoreChanges();
    CDialogEx::OnOK();
}

bool CDlgOptStgyFilterCfg::StoreChanges()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return false;
    Json::Value tree = options->GetOptions(Json::Value());
    if (!tree.isObject()) tree = Json::Value(Json::objectValue);
    Json::Value member = JsonGetValue(tree, FilterOptionsMember, Json::Value());
    bool any = false;
    const std::pair<const wchar_t*, std::int32_t> values[] = {
        { VolumeFilterKey, volumeFilterOn },
        { OpenInterestFilterKey, openInterestFilterOn },
        { MinVolumeKey, minVolume },
        { MinOpenInterestKey, minOpenInterest },
    };
    for (const auto& [key, value] : values) {
        if (JsonGetInt(member, key, 0) == value) continue;
        // A member that is no object holds no setting: it becomes the object of the settings.
        if (!member.isObject()) member = Json::Value(Json::objectValue);
        member[key] = value;
        any = true;
    }
    if (!any) return false;
    tree[FilterOptionsMember] = member;
    options->SetOptions(tree);
    return true;
}

}  // namespace zrfunc::stgy
