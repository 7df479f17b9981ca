#include "tools/alarms/DlgAddAlertNormal.h"

#include <cmath>
#include <cstdlib>

#include "controls/VKUIFunctions.h"
#include "platform/format.h"
#include "sdk/component/AdvanceDataSvcI.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/CloudServiceI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/ItemData.h"
#include "sdk/util/JsonConvert.h"
#include "sdk/util/JsonGetters.h"
#include "sdk/util/TextFormat.h"
#include "tools/alarms/AlarmSound.h"
#include "tools/alarms/ConditionOrderRequests.h"
#include "tools/shell/QuoteOptions.h"

namespace zrtools {

namespace {

namespace Interface = Veko::Interface;

constexpr const wchar_t* RiseColour = L"交易面板盘口上涨";
constexpr const wchar_t* FallColour = L"交易面板盘口下跌";
constexpr const wchar_t* EvenColour = L"交易面板盘口平盘";
constexpr const wchar_t* TitleColour = L"交易面板盘口标题";
constexpr const wchar_t* VolumeColour = L"交易面板盘口成交量";
constexpr const wchar_t* ChangeModeKey = L"内容窗口.公共参数.合约计算涨跌方式";

Veko::Utility::Handle<Interface::BaseQuoteDataSvcI> ItemTables()
{
    return Veko::Kernel::GetNamedService<Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
}

}  // namespace

Json::Value ChosenConditions(const Json::Value& record)
{
    if (!record.isObject()) return {};
    const Json::Value list = JsonGetValue(record, L"ConditionList", Json::Value());
    const int chosen = JsonGetInt(record, L"ConditionChoiced", 0);
    if (!list.isArray() || chosen <= 0 || chosen > static_cast<int>(list.size())) return {};
    const Json::Value& set = list[static_cast<unsigned>(chosen - 1)];
    return set.isObject() ? set : Json::Value();
}

double LeadingValue(const std::wstring& text)
{
    wchar_t* end = nullptr;
    const double value = std::wcstod(text.c_str(), &end);
    return end == text.c_str() || !std::isfinite(value) ? 0 : value;
}

void CDlgAddAlertNormal::MyQuoteSubscriber::SetWindow(HWND window) { m_window = static_cast<std::uint32_t>(window); }

void CDlgAddAlertNormal::MyQuoteSubscriber::OnQuoteUpdate(const Veko::QuotePush* push, const Json::Value&)
{
    const std::uint32_t window = m_window;
    if (!push || !window || !IsStockWanted(push->Stock, false)) return;
    if (m_pending.Add(push->Stock)) ::PostMessageW(HWND(window), QuoteArrivedMsg, 0, 0);
}

BEGIN_MESSAGE_MAP(CDlgAddAlertNormal, CDialog)
    ON_COMMAND_RANGE(20009, 20013, OnBox)
    ON_BN_CLICKED(CDlgAddAlertNormal::ListenId, OnListen)
    ON_BN_CLICKED(CDlgAddAlertNormal::BrowseId, OnBrowse)
    ON_MESSAGE(CDlgAddAlertNormal::QuoteArrivedMsg, OnQuoteArrived)
    ON_MESSAGE(CDlgAddAlertNormal::CloudAnswerMsg, OnCloudAnswer)
END_MESSAGE_MAP()

CDlgAddAlertNormal::CDlgAddAlertNormal(const Json::Value& alarm, CWnd* parent) : m_alarm(alarm)
{
    InitModalIndirect(&Template(), parent);
    if (const auto cloud = Veko::Kernel::GetNamedService<Interface::CloudServiceI, L"CloudService">())
        m_conditionOrderUrl = JsonGetWString(cloud->GetCloudConfig(), L"ConditionOrderURL", L"");
}

CDlgAddAlertNormal::~CDlgAddAlertNormal()
{
    if (!m_subscriber) return;
    m_subscriber->SetWindow(HWND());
    m_subscriber->Unsubscribe();
    m_subscriber = {};
}

const platform::DialogTemplate& CDlgAddAlertNormal::Template()
{
    static const platform::DialogTemplate dialog = [] {
        platform::DialogTemplate t(TemplateId, 199, 184, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
        t.Caption(L"修改预警条件").Font(L"宋体", 11);
        constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT;
        t.Control(CodeId, L"Static", L"", label, 5, 5, 69, 8);
        t.Control(NameId, L"Static", L"", label, 5, 20, 69, 8);
        t.Control(NowId, L"Static", L"--", label, 77, 4, 59, 8);
        t.Control(ChangeId, L"Static", L"--", label, 138, 4, 59, 8);
        t.Control(PercentId, L"Static", L"--", label, 77, 20, 59, 8);
        t.Control(VolumeId, L"Static", L"--", label, 138, 20, 59, 8);
        t.Control(-1, L"Button", L"", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 4, 29, 191, 132);
        static const wchar_t* const boxes[] = { L"价格上限", L"价格下限", L"现手上限", L"成交量上限", L"持仓上限" };
        static const int tops[] = { 39, 54, 70, 86, 102 };
        for (int i = 0; i < 5; ++i) {
            t.Control(AlarmLimits[i].box, L"Button", boxes[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 11,
                      tops[i] + 1, i == 3 ? 56 : 48, 10);
            const DWORD digits = AlarmLimits[i].price ? ES_AUTOHSCROLL : ES_NUMBER;
            t.Control(AlarmLimits[i].input, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | digits, 68,
                      tops[i], 119, 12);
        }
        t.Control(-1, L"Static", L"预警声音(如不填则播放默认提示音）:", label, 11, 126, 134, 8);
        t.Control(SoundId, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 11, 141, 134, 12);
        t.Control(ListenId, L"Button", L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW, 147, 140, 13, 12);
        t.Control(BrowseId, L"Button", L"浏览", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 162, 140, 28, 12);
        t.Control(IDOK, L"Button", L"确定", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 108, 164, 42, 14);
        t.Control(IDCANCEL, L"Button", L"取消", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 154, 164, 42, 14);
        return t;
    }();
    return dialog;
}

BOOL CDlgAddAlertNormal::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int i = 0; i < 5; ++i) {
        m_inputs[i].SubclassDlgItem(AlarmLimits[i].input, this);
        m_inputs[i].SetLimitText(InputLimit);
    }
    static const int cells[] = { NowId, ChangeId, PercentId, VolumeId };
    for (int i = 0; i < 4; ++i) m_cells[i].SubclassDlgItem(cells[i], this);
    m_listen.SubclassDlgItem(ListenId, this);
    for (const wchar_t* name : { RiseColour, FallColour, EvenColour, TitleColour, VolumeColour }) {
        COLORREF colour = 0;
        GetThemeColor(colour, name);
        m_colours[name] = colour;
    }
    SetWindowText(m_caption.c_str());
    m_subscriber = Veko::Utility::Handle<MyQuoteSubscriber>(new MyQuoteSubscriber);
    m_subscriber->SetWindow(GetSafeHwnd());
    m_subscriber->Subscribe();
    for (CAmountEdit& input : m_inputs) input.SetReadOnly(TRUE);
    VKUI_InitBtnWithImage2_Ex(&m_listen, L"控件公共", L"预警试听按钮", 3, 0);
    SetDlgItemText(SoundId, DefaultAlarmSound);

    const auto data = ItemTables();
    const auto item = data ? data->GetItemData(m_stock) : nullptr;
    if (item) {
        SetDlgItemText(CodeId, item->BRCode.c_str());
        SetDlgItemText(NameId, item->Name.c_str());
        m_subscriber->ClearStocks();
        const auto subscriptions = Veko::Kernel::GetNamedService<Interface::QuoteSubscribeSvcI, L"QuoteSubscribeSvc">();
        if (subscriptions) subscriptions->RefreshSubscriptions(Json::Value());
        m_subscriber->AddStock(m_stock);
        if (subscriptions) subscriptions->RefreshSubscriptions(Json::Value());
        LoadConditions();
        m_changeMode = JsonGetInt(QuoteOptions(), ChangeModeKey, 1);
    }
    RefreshQuote();
    return TRUE;
}

void CDlgAddAlertNormal::LoadConditions()
{
    const Json::Value conditions = ChosenConditions(m_alarm);
    if (conditions.isNull()) return;
    const auto data = ItemTables();
    const auto item = data ? data->GetItemData(m_stock) : nullptr;
    const int decimals = item ? item->Deci : 0;
    for (int i = 0; i < 5; ++i) {
        const Json::Value limit = JsonGetValue(conditions, AlarmLimits[i].key, Json::Value());
        const bool enabled = JsonGetBool(limit, L"Enabled", false);
        const double value = JsonGetDouble(limit, L"Value", 0);
        CheckDlgButton(AlarmLimits[i].box, enabled ? BST_CHECKED : BST_UNCHECKED);
        m_inputs[i].SetReadOnly(enabled ? FALSE : TRUE);
        std::wstring text = DoubleToWString(AlarmLimits[i].price ? decimals : 0, value);
        if (!enabled && text == L"0") text.clear();
        m_inputs[i].SetWindowText(text.c_str());
    }
    const Json::Value sound = JsonGetValue(JsonGetValue(m_alarm, L"AlertAction", Json::Value()), L"PlaySound", Json::Value());
    SetDlgItemText(SoundId, JsonGetWString(sound, L"File", DefaultAlarmSound).c_str());
}

COLORREF CDlgAddAlertNormal::ThemeColour(const wchar_t* name) const
{
    const auto found = m_colours.find(name);
    return found == m_colours.end() ? 0 : found->second;
}

void CDlgAddAlertNormal::RefreshQuote()
{
    const auto data = ItemTables();
    const auto item = data ? data->GetItemData(m_stock) : nullptr;
    if (!item) return;
    ++m_refreshes;
    Veko::DynItemData quote;
    data->CopyQuote(m_stock, &quote, sizeof(quote));
    static const wchar_t* const labels[] = { L"最新：", L"涨跌：", L"幅度：", L"成交量：" };
    const COLORREF title = ThemeColour(TitleColour);
    for (int i = 0; i < 4; ++i) {
        m_cells[i].SetText(0, labels[i]);
        m_cells[i].SetColorText(0, title, nullptr);
    }
    const auto value = [&](int cell, const std::wstring& text, COLORREF colour) {
        m_cells[cell].SetText(1, text);
        m_cells[cell].SetColorText(1, colour, nullptr);
        m_cells[cell].Invalidate();
    };
    if (quote.Now == 0) {
        for (int i = 0; i < 4; ++i) value(i, L"---", title);
        return;
    }
    std::int64_t reference = quote.LastClear;
    if (const auto advance = Veko::Kernel::GetNamedService<Interface::AdvanceDataSvcI, L"AdvanceDataSvc">())
        reference = advance->GetRefPriceByKind(m_stock, m_changeMode);
    const std::int64_t change = std::int64_t(quote.Now) - reference;
    const COLORREF colour = ThemeColour(change >= 1 ? RiseColour : change < 0 ? FallColour : EvenColour);
    // A bad item record may give no rate or unit: those cells show "--" instead of dividing by 0.
    if (item->PriceRate == 0) {
        value(0, L"--", colour);
        value(1, L"--", colour);
    } else {
        value(0, DoubleToWString(item->Deci, double(quote.Now) / item->PriceRate), colour);
        value(1, DoubleToWString(item->Deci, double(change) / item->PriceRate), colour);
    }
    value(2, reference == 0 ? L"--" : platform::FormatW(L"%.2lf%%", double(change) / double(reference) * 100), colour);
    value(3, item->VolShowUnit == 0 ? L"--" : platform::FormatW(L"%.0f", quote.Volume / item->VolShowUnit),
          ThemeColour(VolumeColour));
}

std::wstring CDlgAddAlertNormal::CellText(int id, int index)
{
    std::wstring text;
    for (int i = 0; i < 4; ++i)
        if (m_cells[i].GetDlgCtrlID() == id) m_cells[i].GetText(index, text);
    return text;
}

LRESULT CDlgAddAlertNormal::OnQuoteArrived(WPARAM, LPARAM)
{
    Veko::STKPTR stock;
    while (m_subscriber && m_subscriber->Take(stock)) RefreshQuote();
    return 0;
}

void CDlgAddAlertNormal::OnBox(UINT id)
{
    for (int i = 0; i < 5; ++i) {
        if (AlarmLimits[i].box != static_cast<int>(id)) continue;
        const bool ticked = IsDlgButtonChecked(id) == BST_CHECKED;
        m_inputs[i].SetReadOnly(ticked ? FALSE : TRUE);
        if (!ticked) m_inputs[i].SetWindowText(L"");
    }
}

void CDlgAddAlertNormal::OnListen()
{
    ListenToAlarmSound(this, EditorText(GetDlgItem(SoundId)), L"指定的声音文件不存在。");
}

void CDlgAddAlertNormal::OnBrowse()
{
    if (const auto chosen = BrowseAlarmSound(this, EditorText(GetDlgItem(SoundId)))) SetDlgItemText(SoundId, chosen->c_str());
}

Json::Value CDlgAddAlertNormal::BuildAlarm()
{
    Json::Value conditions(Json::objectValue);
    for (int i = 0; i < 5; ++i) {
        const std::wstring text = EditorText(&m_inputs[i]);
        Json::Value& limit = conditions[AlarmLimits[i].key];
        limit[L"Enabled"] = IsDlgButtonChecked(AlarmLimits[i].box) == BST_CHECKED && !text.empty();
        const double value = LeadingValue(text);
        if (AlarmLimits[i].price) {
            limit[L"Value"] = value;
        } else {
            // Counts beyond the integer range keep the largest one.
            limit[L"Value"] = Json::Int64(std::llround(std::clamp(value, -9.0e15, 9.0e15)));
        }
    }
    Json::Value alarm(Json::objectValue);
    alarm[L"ConditionList"] = Json::Value(Json::arrayValue);
    alarm[L"ConditionList"].append(conditions);
    std::wstring sound = EditorText(GetDlgItem(SoundId));
    for (wchar_t& c : sound)
        if (c == L'\\') c = L'/';
    Json::Value& action = alarm[L"AlertAction"];
    action[L"PopupTips"][L"Enabled"] = true;
    action[L"PopupTips"][L"Msg"] = L"test";
    action[L"PlaySound"][L"Enabled"] = true;
    action[L"PlaySound"][L"File"] = sound;
    alarm[L"ConditionID"] = m_alarm.isObject() ? JsonGetInt(m_alarm, L"ConditionID", 0) : 0;
    return alarm;
}

void CDlgAddAlertNormal::OnOK()
{
    bool anyText = false;
    for (CAmountEdit& input : m_inputs) anyText = anyText || !EditorText(&input).empty();
    if (!anyText) {
        ShowEditorError(this, L"必须设定至少一项报警条件。");
        return;
    }
    for (int i = 0; i < 5; ++i) {
        if (IsDlgButtonChecked(AlarmLimits[i].box) == BST_CHECKED && EditorText(&m_inputs[i]).empty()) {
            ShowEditorError(this, L"勾选项不能为空");
            return;
        }
    }
    SendAddOrModifyConditionOrder(m_stock, BuildAlarm(), m_conditionOrderUrl, GetSafeHwnd(), m_mode);
}

LRESULT CDlgAddAlertNormal::OnCloudAnswer(WPARAM id, LPARAM answer)
{
    std::unique_ptr<Json::Value> owned(reinterpret_cast<Json::Value*>(answer));
    if (id != AddConditionOrderRequest && id != ModifyConditionOrderRequest) return 0;
    const Json::Value record = owned && owned->isObject() ? *owned : Json::Value();
    if (record.isMember(L"Error")) {
        const std::wstring prefix = id == AddConditionOrderRequest ? L"添加预警单：" : L"修改预警单：";
        VKUI_MsgBox(this, (prefix + JsonGetWString(record, L"Error", L"")).c_str(), L"错误", 0, MB_OK);
    } else {
        const Json::Value content = ParseJsonText(JsonGetWString(record, L"MsgContent", L""));
        std::wstring msg = JsonGetWString(content, L"msg", L"");
        const std::wstring code = JsonGetWString(content, L"code", L"");
        if (const auto at = msg.find(L"条件单"); at != std::wstring::npos) msg.replace(at, 3, L"预警单");
        VKUI_MsgBox(this, msg.c_str(), code == L"0" ? L"提示" : L"错误", 0, MB_OK);
    }
    EndDialog(IDOK);
    return 0;
}

}  // namespace zrtools
