// The trade operation dialog bases: identity, request and smart-order bookkeeping, the answer
// filter, the keys, the over-close check and the contract announcement.
#include "controls/VkDlgOperate.h"

#include "controls/OrderUniformControl.h"
#include "controls/VKTCtrlConfig.h"
#include "controls/VKTCtrlConfig2.h"
#include "platform/crt.h"
#include "sdk/component/ActivityMgrSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/VKTConfigI.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

IMPLEMENT_DYNAMIC(CVkDlgOperate2, CDialogEx)
IMPLEMENT_DYNAMIC(CVkDlgOperate, CDialogEx)

namespace {

constexpr const wchar_t* OperateTradeBackColor = L"交易区域背景颜色";
constexpr const wchar_t* OperateFontName = L"通用文字字体";
// Frame styles that make sense for a top-level dialog only. OperateStripChildStyles removes them
// when the dialog sits inside another window.
constexpr DWORD OperateChildStyles = WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD OperateChildExStyles = WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME;
constexpr std::int32_t OperateLinkageGroup = 1003;

// A request without field 5 gives -1, and text that is not a number gives 0 from _wtoi. Neither
// passes the test for a positive number in OperateStoreReqNo.
long OperateReqNoOf(const Json::Value& request) { return _wtoi(JsonGetWString(request, L"5", L"-1").c_str()); }

void OperateStoreReqNo(std::map<long, Json::Value>& requests, const Json::Value& request)
{
    const long number = OperateReqNoOf(request);
    // A request stored under a number already in the map replaces the earlier one.
    if (number > 0) requests[number] = request;
}

// Returns a copy, and a null value when the key is absent. Callers use isNull as their test for
// "not ours".
Json::Value OperateFind(const auto& map, const auto& key)
{
    const auto found = map.find(key);
    return found == map.end() ? Json::Value() : found->second;
}

// The filter both generations share: the dialog's own requests and smart orders are erased
// through its overridable operations.
template <class Dialog>
bool OperateFilterMessage(Dialog& dialog, const Json::Value& account, long id, const Json::Value& pair)
{
    // The pair is an array of payload and extra, of which the filter needs the first. Any other
    // shape gives a null payload.
    const Json::Value payload = pair.isArray() && pair.size() > 0 ? pair[0u] : Json::Value();
    if (id == CVkDlgOperate2::StepAnswerMsg) {
        const Json::Value none;
        // The answer's account must equal the dialog's own. A field absent on both sides compares
        // equal, as null against null.
        if (JsonGetValue(payload, L"AccountID", none) != JsonGetValue(account, L"EAccountID", none)) return false;
        const Json::Value raw = JsonGetValue(payload, L"RawContent", none);
        const Json::Value request = raw.isArray() && raw.size() > 0 ? raw[0u] : Json::Value();
        // Without a request number there is nothing to match, so the answer is let through.
        if (!request.isObject() || !request.isMember(L"5")) return true;
        const long number = OperateReqNoOf(request);
        // Request numbers are used up: an answer with number 42 passes once if 42 was stored, and
        // a second one is refused because the entry is gone.
        if (dialog.GetReqNo(number).isNull()) return false;
        dialog.EraseReqNo(number);
        return true;
    }
    if (id == CVkDlgOperate2::SmartOrderNoticeMsg) {
        // The notice names the order by SmartOrderId, while SaveStrategyOrder files it under its
        // OrderId, so the two must hold the same text for a match.
        const std::wstring order = JsonGetWString(payload, L"SmartOrderId", L"");
        if (dialog.GetStrategyOrder(order).isNull()) return false;
        dialog.EraseStrategyOrder(order);
        return true;
    }
    return true;
}

// WM_SYSKEYDOWN is included so that keys pressed with Alt held are treated alike.
bool OperateIsKeyDown(const MSG* msg) { return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN); }

// Tab or Enter: handled without a focused window; on the last control before operating, Tab
// moves on (not handled) and Enter operates; elsewhere `elsewhere` answers.
template <class Dialog, class Elsewhere>
BOOL OperateTabOrEnter(Dialog& dialog, unsigned key, Elsewhere&& elsewhere)
{
    const HWND focus = ::GetFocus();
    if (!focus) return TRUE;
    // The two generations differ in this callback: CVkDlgOperate2 passes on what KeyUpOrDown
    // answers, while CVkDlgOperate swallows the key in any case.
    if (!dialog.IsLastFocusBeforeOperate(::GetDlgCtrlID(focus))) return elsewhere();
    if (key == VK_TAB) return FALSE;
    dialog.StartOperate();
    return TRUE;
}

void OperateStripChildStyles(CWnd& dialog)
{
    if (!(dialog.GetStyle() & WS_CHILD)) return;
    dialog.ModifyStyle(OperateChildStyles, 0);
    dialog.ModifyStyleEx(OperateChildExStyles, 0);
}

}  // namespace

// ---- CVkDlgOperate2 ----

CVkDlgOperate2::CVkDlgOperate2(UINT templateId, CWnd* parent) : CVkDlg2(templateId, parent) {}

CVkDlgOperate2::~CVkDlgOperate2()
{
    // WM_SETFONT does not hand a font over to the control, so the dialog still owns both fonts and
    // frees them here.
    if (m_hFirstFont) DeleteObject(m_hFirstFont);
    if (m_hCtrlFont) DeleteObject(m_hCtrlFont);
}

void CVkDlgOperate2::SetMenuInfo(long menuId, const CString& text, DWORD data)
{
    m_nMenuId = menuId;
    m_strMenuText = text;
    m_dwMenuData = data;
}

void CVkDlgOperate2::SetFuncStr(const wchar_t* text) { m_strFuncStr = text ? text : L""; }
void CVkDlgOperate2::SetExtStr(const wchar_t* text) { m_strExtStr = text ? text : L""; }
void CVkDlgOperate2::SetMenuFuncKey(const wchar_t* key) { m_strMenuFuncKey = key ? key : L""; }

void CVkDlgOperate2::SetAccountType(long type)
{
    // A negative type leaves the present one in force.
    if (type >= 0) m_nAccountType = type;
}

void CVkDlgOperate2::InitParam()
{
    GetThemeColor(m_clrTradeBack, OperateTradeBackColor);
    SetBackgroundColor(m_clrTradeBack);
}

void CVkDlgOperate2::SetReqNo(Json::Value& request) { OperateStoreReqNo(m_mapReqNo, request); }
Json::Value CVkDlgOperate2::GetReqNo(long number) { return OperateFind(m_mapReqNo, number); }
void CVkDlgOperate2::EraseReqNo(long number) { m_mapReqNo.erase(number); }

void CVkDlgOperate2::SaveStrategyOrder(Json::Value& order)
{
    // An order without an OrderId is stored under the empty text, where the next such order
    // replaces it.
    m_mapStrategyOrders[JsonGetWString(order, L"OrderId", L"")] = order;
}

void CVkDlgOperate2::EraseStrategyOrder(const std::wstring& id) { m_mapStrategyOrders.erase(id); }
Json::Value CVkDlgOperate2::GetStrategyOrder(const std::wstring& id) { return OperateFind(m_mapStrategyOrders, id); }

bool CVkDlgOperate2::OnSubVekoMsg(long id, const Json::Value& pair)
{
    return OperateFilterMessage(*this, m_jsonOperAccount, id, pair);
}

// Decides how many lots a closing order may carry. On true, quantity holds the number to use; on
// false the user declined and quantity is left as it was.
bool CVkDlgOperate2::ConfirmOverClose(const Json::Value& positions, int direction, int wanted, int& quantity)
{
    // The direction is a character code, so a buy is L'0', which is 48 and not 0. Any other
    // direction is accepted with the wanted quantity, without looking at positions.
    if (direction != L'0' && direction != L'1') {
        quantity = wanted;
        return true;
    }
    // A buy closes sell positions and a sell closes buy positions.
    const std::wstring opposite = direction == L'0' ? L"1" : L"0";
    long sums[3] {};
    if (positions.isArray() || positions.isObject()) {
        for (const Json::Value& record : positions) {
            if (JsonGetWString(record, L"112", L"-1") != opposite) continue;
            const std::wstring kind = JsonGetWString(record, L"742", L"-1");
            if (kind != L"0" && kind != L"1" && kind != L"2") continue;
            // What can be closed in a record is field 135 less field 145: 10 and 3 leave 7. Absent
            // fields count as 0.
            const long closable = _wtoi(JsonGetWString(record, L"135", L"0").c_str()) -
                                  _wtoi(JsonGetWString(record, L"145", L"0").c_str());
            // The test on kind above keeps this index within 0 to 2.
            sums[kind[0] - L'0'] += closable;
        }
    }
    // Kind 0 stands alone when it has at least one lot; otherwise kinds 1 and 2 are added. Sums of
    // 5, 3, 4 give 5, and sums of 0, 3, 4 give 7. With a total of 5, a wanted 6 leads to the
    // question, and Yes makes it 5.
    const long total = sums[0] >= 1 ? sums[0] : sums[1] + sums[2];
    // The wanted quantity stands when it can be closed; only a larger one becomes the total.
    if (wanted <= total) {
        quantity = wanted;
        return true;
    }
    CString text;
    text.Format(L"您目前有%d手可用持仓，是否按可用手数平仓？", static_cast<int>(total));
    if (AskOrderQuestionBox(m_hWnd, static_cast<const wchar_t*>(text), COrderUniformControl::QuestionStyle, 0) !=
        IDYES)
        return false;
    quantity = static_cast<int>(total);
    return true;
}

void CVkDlgOperate2::CallStockChangeInstruct(const Veko::STKPTR& stock, const Json::Value& params)
{
    const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    if (!activities) return;
    // A missing trade configuration raises here, as callers expect.
    if (!Veko::Kernel::GetNamedService<Veko::Interface::VKTConfigI, L"VKTConfig">()->IsLinkageOn()) return;
    // Works on a copy, so the caller's params stay unchanged. Anything but an object is replaced
    // by an empty one, because members can be set on an object only.
    Json::Value announced = params.isObject() ? params : Json::Value(Json::objectValue);
    announced[L"BroadCast"] = true;
    announced[L"Promoter"] = L"VkDlgOperate";
    activities->DoLinkageActivity(stock, L"", 0);
    activities->SetGroupStock(stock, OperateLinkageGroup, 0, announced);
}

void CVkDlgOperate2::MakeFonts()
{
    LOGFONTW font {};
    GetThemeFont(font, OperateFontName);
    // The sign of lfHeight survives the scaling, and with it the meaning of the height: -12 at a
    // scale of 1.25 gives -15.
    const int height = static_cast<int>(font.lfHeight * GetDpiScaleY());
    for (HFONT* made : { &m_hFirstFont, &m_hCtrlFont }) {
        // Frees the previous font so that the function can be called again. Controls then hold a
        // deleted handle until they are sent WM_SETFONT anew.
        if (*made) DeleteObject(*made);
        *made = CreateFontW(height, 0, 0, 0, font.lfWeight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, font.lfFaceName);
    }
}

BOOL CVkDlgOperate2::OnInitDialog()
{
    CVkDlg2::OnInitDialog();
    OperateStripChildStyles(*this);
    // The fonts come before the InitUI and InitWindow hooks, so those can already use them.
    MakeFonts();
    InitUI();
    InitParam();
    InitWindow();
    SetHint();
    // Runs after the hooks so that controls they create get the font too. The walk covers direct
    // children, not the windows inside them.
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        ::SendMessageW(child, WM_SETFONT, static_cast<WPARAM>(m_hCtrlFont.value), TRUE);
    // The derived dialog places the focus itself.
    return FALSE;
}

BOOL CVkDlgOperate2::PreTansMsg(MSG* msg)
{
    if (!OperateIsKeyDown(msg)) return FALSE;
    const auto key = static_cast<unsigned>(msg->wParam);
    // TRUE swallows the arrow key and FALSE lets it go on to the focused control; KeyUpOrDown
    // decides which.
    if (key == VK_UP || key == VK_DOWN) return KeyUpOrDown(key);
    if (key != VK_TAB && key != VK_RETURN) return FALSE;
    return OperateTabOrEnter(*this, key, [&] { return KeyUpOrDown(key); });
}

BOOL CVkDlgOperate2::PreTranslateMessage(MSG* msg)
{
    // The keys are taken before the base class sees them, since standard dialog handling would use
    // Tab and Enter itself.
    if (PreTansMsg(msg)) return TRUE;
    return CVkDlg2::PreTranslateMessage(msg);
}

LRESULT CVkDlgOperate2::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Controls inside ask for it to take the second-generation look.
    if (message == UiVersionQueryMsg) return m_nUIVersion;
    return CVkDlg2::WindowProc(message, wParam, lParam);
}

// ---- CVkDlgOperate ----

CVkDlgOperate::CVkDlgOperate(UINT templateId, CWnd* parent) : CVkDlg(templateId, parent) {}

CVkDlgOperate::~CVkDlgOperate() = default;

void CVkDlgOperate::SetMenuInfo(long menuId, CString text, DWORD data)
{
    m_nMenuId = menuId;
    m_strMenuText = text;
    m_dwMenuData = data;
}

void CVkDlgOperate::SetFuncStr(wchar_t* text) { m_strFuncStr = text ? text : L""; }
void CVkDlgOperate::SetExtStr(wchar_t* text) { m_strExtStr = text ? text : L""; }
void CVkDlgOperate::SetMenuFuncKey(wchar_t* key) { m_strMenuFuncKey = key ? key : L""; }

void CVkDlgOperate::SetAccountType(long type)
{
    if (type >= 0) m_nAccountType = type;
}

void CVkDlgOperate::InitUI()
{
    // The first generation takes its background from the shared control configuration, whereas
    // CVkDlgOperate2 reads it from the theme in InitParam.
    m_clrTradeBack = CVKTCtrlConfig::m_clrTradeBack;
    SetBackgroundColor(m_clrTradeBack);
}

// Counterpart of SleepAction: centre messages are subscribed on waking and dropped on sleeping.
// The flag is not tested, so a second call in a row subscribes again.
void CVkDlgOperate::ActiveAction()
{
    m_bActive = true;
    SubscribeMsg();
}

void CVkDlgOperate::SleepAction()
{
    m_bActive = false;
    UnSubscribeMsg();
}

void CVkDlgOperate::SetReqNo(Json::Value& request) { OperateStoreReqNo(m_mapReqNo, request); }
Json::Value CVkDlgOperate::GetReqNo(long number) { return OperateFind(m_mapReqNo, number); }
void CVkDlgOperate::EraseReqNo(long number) { m_mapReqNo.erase(number); }

void CVkDlgOperate::SaveStrategyOrder(Json::Value& order)
{
    m_mapStrategyOrders[JsonGetWString(order, L"OrderId", L"")] = order;
}

Json::Value CVkDlgOperate::GetStrategyOrder(std::wstring id) { return OperateFind(m_mapStrategyOrders, id); }
void CVkDlgOperate::EraseStrategyOrder(std::wstring id) { m_mapStrategyOrders.erase(id); }

bool CVkDlgOperate::OnVekoMsg(unsigned wParam, long lParam, unsigned long& id, Json::Value*& pair)
{
    id = wParam;
    // The message parameter carries a pointer to the pair. It is handed back through the reference
    // and not freed here; a null pointer is filtered as a null value.
    pair = reinterpret_cast<Json::Value*>(static_cast<std::intptr_t>(lParam));
    return OperateFilterMessage(*this, m_jsonOperAccount, static_cast<long>(id), pair ? *pair : Json::Value());
}

void CVkDlgOperate::CallStockChangeInstruct(std::wstring stockText)
{
    // With linkage on, the change goes out twice: as an instruction and as a linkage activity. If
    // the activity service is absent, the instruction has already been sent.
    if (!m_bLinkage) return;
    const auto instructions = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    if (!instructions) return;
    const Veko::Interface::InstructParams params { { L"Stock", stockText },
                                                   { L"CWID", L"VKTFrame" },
                                                   { L"Enter", L"true" },
                                                   { L"Channel", L"0" } };
    instructions->Execute(L"AnnounceStockChanged", params, {});
    const auto activities = Veko::Kernel::GetNamedService<Veko::Interface::ActivityMgrSvcI, L"ActivityMgrSvc">();
    if (!activities) return;
    Json::Value activity(Json::objectValue);
    activity[L"ActivityParam"][L"Stock"] = stockText;
    activity[L"ActivityParam"][L"CWID"] = L"VKTFrame";
    activity[L"Function"] = L"Linkage";
    activities->DoFunctionActivity(activity);
}

BOOL CVkDlgOperate::OnInitDialog()
{
    CVkDlg::OnInitDialog();
    OperateStripChildStyles(*this);
    InitUI();
    InitParam();
    InitWindow();
    SetHint();
    return FALSE;
}

BOOL CVkDlgOperate::PreTansMsg(MSG* msg)
{
    if (!OperateIsKeyDown(msg)) return FALSE;
    const auto key = static_cast<unsigned>(msg->wParam);
    if (key == VK_UP || key == VK_DOWN) {
        // The arrow keys are swallowed whatever KeyUpOrDown does, unlike in CVkDlgOperate2.
        KeyUpOrDown(key);
        return TRUE;
    }
    if (key != VK_TAB && key != VK_RETURN) return FALSE;
    return OperateTabOrEnter(*this, key, [&] {
        KeyUpOrDown(key);
        return TRUE;
    });
}

BOOL CVkDlgOperate::PreTranslateMessage(MSG* msg)
{
    if (PreTansMsg(msg)) return TRUE;
    return CVkDlg::PreTranslateMessage(msg);
}
