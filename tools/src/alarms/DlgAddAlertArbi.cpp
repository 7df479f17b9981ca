#include "tools/alarms/DlgAddAlertArbi.h"

#include <ctime>

#include "controls/VKUIFunctions.h"
#include "platform/format.h"
#include "sdk/component/AlarmMgrI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/ModuleInfo.h"
#include "sdk/util/TextFormat.h"
#include "tools/alarms/AlarmSound.h"
#include "tools/alarms/ConditionOrderRequests.h"
#include "tools/alarms/DlgAddAlertNormal.h"

namespace zrtools {

namespace {

namespace Interface = Veko::Interface;

struct PriceType {
    const wchar_t* text;
    int value;
};
constexpr PriceType PriceTypes[] = { { L"最新价价差", 1 }, { L"买价价差", 2 }, { L"卖价价差", 3 } };

std::wstring LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    return platform::FormatW(L"%4d-%02d-%02d %02d:%02d:%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                             local.tm_hour, local.tm_min, local.tm_sec);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAddAlertArbi, CDialog)
    ON_COMMAND_RANGE(CDlgAddAlertArbi::UpBoxId, CDlgAddAlertArbi::DownBoxId, OnBox)
    ON_BN_CLICKED(CDlgAddAlertArbi::ListenId, OnListen)
    ON_BN_CLICKED(CDlgAddAlertArbi::BrowseId, OnBrowse)
END_MESSAGE_MAP()

CDlgAddAlertArbi::CDlgAddAlertArbi(const Json::Value& alarm, CWnd* parent) : m_alarm(alarm)
{
    InitModalIndirect(&Template(), parent);
}

const platform::DialogTemplate& CDlgAddAlertArbi::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 293, 194, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"修改预警条件").Font(L"宋体", 11);
        constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
        constexpr DWORD input = WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
        t.Control(TitleId, L"Static", L"", label, 20, 18, 208, 18);
        t.Control(-1, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 5, 32, 275, 134);
        t.Control(-1, L"Static", L"价格", label, 23, 44, 17, 8);
        t.Control(PriceTypeId, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWNLIST | WS_VSCROLL, 45, 41,
                  61, 30);
        t.Control(UpBoxId, L"Button", L"价格上限", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 23, 69, 48, 10);
        t.Control(DownBoxId, L"Button", L"价格下限", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 23, 88, 48, 10);
        t.Control(UpInputId, L"Edit", L"", input, 72, 67, 126, 14);
        t.Control(DownInputId, L"Edit", L"", input, 72, 86, 126, 14);
        t.Control(-1, L"Static", L"预警声音(如不填则播放默认提示音）:", label, 22, 119, 134, 8);
        t.Control(SoundId, L"Edit", L"", input, 20, 134, 142, 14);
        t.Control(ListenId, L"Button", L"听", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 167, 134, 19, 14);
        t.Control(BrowseId, L"Button", L"浏览", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 191, 134, 50, 14);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 158, 171, 50, 14);
        t.Control(IDCANCEL, L"Button", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 212, 171, 50, 14);
        return t;
    }();
    return dialog;
}

BOOL CDlgAddAlertArbi::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_up.SubclassDlgItem(UpInputId, this);
    m_down.SubclassDlgItem(DownInputId, this);
    m_priceType.SubclassDlgItem(PriceTypeId, this);
    m_listen.SubclassDlgItem(ListenId, this);
    m_priceType.ResetContent();
    for (const PriceType& type : PriceTypes) m_priceType.SetItemData(m_priceType.AddString(type.text), type.value);
    m_priceType.SetCurSel(0);
    m_up.SetReadOnly(TRUE);
    m_down.SetReadOnly(TRUE);
    VKUI_InitBtnWithImage2(&m_listen, L"控件公共", L"预警试听按钮", 0);
    SetDlgItemText(SoundId, DefaultAlarmSound);
    const auto data = Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (const auto item = data ? data->GetItemData(m_stock) : nullptr)
        SetDlgItemText(TitleId, (item->Name + L"(" + item->VKCode + L")").c_str());
    const Json::Value sound = JsonGetValue(JsonGetValue(m_alarm, L"AlertAction", Json::Value()), L"PlaySound", Json::Value());
    const std::wstring file = JsonGetWString(sound, L"File", L"");
    const Json::Value conditions = ChosenConditions(m_alarm);
    if (conditions.isNull()) return TRUE;
    const std::pair<int, CAmountEdit*> limits[] = { { UpBoxId, &m_up }, { DownBoxId, &m_down } };
    const wchar_t* keys[] = { L"PriceUpLimit", L"PriceDownLimit" };
    for (int i = 0; i < 2; ++i) {
        const Json::Value limit = JsonGetValue(conditions, keys[i], Json::Value());
        const bool enabled = JsonGetBool(limit, L"Enabled", false);
        std::wstring text = DoubleToWString(-1, JsonGetDouble(limit, L"Value", 0));
        if (text == L"0") text.clear();
        CheckDlgButton(limits[i].first, enabled ? BST_CHECKED : BST_UNCHECKED);
        limits[i].second->SetReadOnly(enabled ? FALSE : TRUE);
        limits[i].second->SetWindowText(text.c_str());
    }
    SetDlgItemText(SoundId, file.c_str());
    return TRUE;
}

void CDlgAddAlertArbi::OnBox(UINT id)
{
    CAmountEdit& input = id == UpBoxId ? m_up : m_down;
    const bool ticked = IsDlgButtonChecked(id) == BST_CHECKED;
    input.SetReadOnly(ticked ? FALSE : TRUE);
    if (!ticked) input.SetWindowText(L"");
}

void CDlgAddAlertArbi::OnListen()
{
    ListenToAlarmSound(this, EditorText(GetDlgItem(SoundId)), L"指定的声音文件不存在。。");
}

void CDlgAddAlertArbi::OnBrowse()
{
    if (const auto chosen = BrowseAlarmSound(this, EditorText(GetDlgItem(SoundId)))) SetDlgItemText(SoundId, chosen->c_str());
}

void CDlgAddAlertArbi::OnOK()
{
    const std::wstring up = EditorText(&m_up), down = EditorText(&m_down);
    if (up.empty() && down.empty()) {
        ShowEditorError(this, L"必须设定至少一项报警条件。");
        return;
    }
    if ((IsDlgButtonChecked(UpBoxId) == BST_CHECKED && up.empty()) ||
        (IsDlgButtonChecked(DownBoxId) == BST_CHECKED && down.empty())) {
        ShowEditorError(this, L"勾选项不能为空");
        return;
    }
    HandOver();
    EndDialog(IDOK);
}

void CDlgAddAlertArbi::HandOver()
{
    const auto manager = Veko::Kernel::GetNamedService<Interface::AlarmMgrI, L"AlarmMgr">();
    if (!manager) return;
    const auto data = Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    const auto item = data ? data->GetItemData(m_stock) : nullptr;
    if (!item) return;
    if (m_alarm.isObject() && !manager->GetAlarm(m_alarm, 0).isNull()) manager->DeleteAlarm(m_alarm, 0);
    const int selected = m_priceType.GetCurSel();
    const int priceType = selected < 0 ? 0 : static_cast<int>(m_priceType.GetItemData(selected));
    Json::Value conditions(Json::objectValue);
    const std::pair<const wchar_t*, std::pair<int, CAmountEdit*>> limits[] = {
        { L"PriceUpLimit", { UpBoxId, &m_up } }, { L"PriceDownLimit", { DownBoxId, &m_down } } };
    for (const auto& [key, control] : limits) {
        Json::Value& limit = conditions[key];
        limit[L"Enabled"] = IsDlgButtonChecked(control.first) == BST_CHECKED;
        limit[L"Value"] = LeadingValue(EditorText(control.second));
        limit[L"PriceType"] = priceType;
    }
    Json::Value record(Json::objectValue);
    record[L"Id"] = CreateGuidString();
    record[L"Stock"][L"MarketID"] = item->MarketID;
    record[L"Stock"][L"VKCode"] = item->VKCode;
    record[L"ConditionChoiced"] = 1;
    record[L"ConditionList"] = Json::Value(Json::arrayValue);
    record[L"ConditionList"].append(conditions);
    record[L"AlertAction"][L"PopupTips"][L"Enabled"] = true;
    record[L"AlertAction"][L"PopupTips"][L"Msg"] = L"test";
    record[L"AlertAction"][L"PlaySound"][L"Enabled"] = true;
    record[L"AlertAction"][L"PlaySound"][L"File"] = EditorText(GetDlgItem(SoundId));
    record[L"CreateTime"] = LocalNow();
    record[L"UpdateTime"] = LocalNow();
    manager->AddAlarm(record, 0);
}

}  // namespace zrtools
