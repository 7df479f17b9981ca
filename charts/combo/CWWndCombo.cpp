/*
 * Builds and tears down a composite window made of a left-top content window, a right content
 * window and an optional quotation list. The constructor reads the global options first, then the
 * start parameters and the cell's persistent data, so that a cell's own settings can replace the
 * global ones. PreDestroy cuts the callbacks and linkage and lets the parts go; the destructor
 * then frees what is left. The choice to show the list is kept either in the cell's user data or
 * in the global options, and m_hasUserData decides which.
 */
#include "charts/combo/CWWndCombo.h"

#include <cmath>

#include "charts/combo/ComboUI.h"
#include "charts/combo/SettingsReadListener.h"
#include "WndComboData.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/ZRGraphApp.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "platform/afx/afxwnd.h"
#include "platform/crt.h"
#include "sdk/component/CGlobalOptionDataRef.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/data/StockListUnit.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/JsonGetters.h"

using ComboTextMap = CWWndCombo::TextMap;

namespace combodata {

std::wstring Param(const ComboTextMap& params, const wchar_t* key)
{
    const auto found = params.find(key);
    return found == params.end() ? std::wstring() : found->second;
}

// The text is read as a 64-bit number and cut to its low 32 bits, the part of a window handle that
// carries meaning. Empty or non-numeric text gives a null handle, and "4294967298" gives 2.
HWND HandleFromText(const std::wstring& text)
{
    return HWND(static_cast<std::uint32_t>(_wtoi64(text.c_str())));
}

// Only null is turned into an object. An array, text or number is left as it is and answered with
// false, so callers must test the result before they use a key.
bool MakeObject(Json::Value& value)
{
    if (value.isNull()) value = Json::Value(Json::objectValue);
    return value.isObject();
}

// Returns false and writes nothing when the unit is missing or its data is neither null nor an
// object. Unlock runs on both outcomes, so each Lock is paired.
bool SetMember(const Veko::Utility::Handle<Veko::Utility::JsonDataUnit>& unit, const wchar_t* key, Json::Value member)
{
    if (!unit) return false;
    Json::Value* data = unit->Lock();
    const bool written = data && MakeObject(*data);
    if (written) (*data)[key] = std::move(member);
    unit->Unlock();
    return written;
}

// The state travels as the text "true" or "false", not as a JSON boolean, so a receiver has to
// compare texts.
Json::Value StateBody(bool on)
{
    Json::Value body(Json::objectValue);
    body[L"State"] = on ? L"true" : L"false";
    return body;
}

}  // namespace combodata

CWWndCombo::CWWndCombo(const TextMap& params)
{
    for (std::uint32_t id : { ComboTrendFirstAsk, ComboTickFirstAsk, ComboOptionsChangedMsg }) AddMsg(id);
    m_infoOnLeft = GetUIPropertyMgr()->settings.infoWindowLeft;
    // The listener calls back into this object through the captured pointer, so PreDestroy resets
    // it before the parts go.
    m_settingsListener = std::make_unique<SettingsReadListener>([this] { ApplyInfoSide(); });

    if (const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">()) {
        Json::Value section;
        if (const auto reference = options->GetOptionDataRef()) {
            const Json::Value* tree = reference->GetValue();
            if (tree && tree->isObject()) section = tree->get(L"行情配置", Json::Value());
        }
        m_trendFirst = JsonGetBool(section, L"内容窗口.走势优先", true);
        m_tickFirst = JsonGetBool(section, L"内容窗口.闪电图优先", false);
        m_addInfoMenuItems = JsonGetBool(section, L"加入系统右键菜单【信息窗口显隐/联动/属性】", true);
        m_wheelMode = JsonGetInt(section, L"内容窗口.公共参数.鼠标滚动的操作", 1);
        // The stored width is in unscaled units and is scaled here once; the default of 237 goes
        // through the same scaling.
        m_quotationListWidth = ScaleX(JsonGetInt(section, L"左侧行情列表宽度", 237));
        m_showQuotationList = JsonGetBool(section, L"显示左侧行情列表", false);
    }

    if (const zrgraph::CZRGraphApp* app = zrgraph::CZRGraphApp::Instance()) {
        const Json::Value& config = app->RelativeWinCfg();
        const Json::Value levels = config.isObject() ? config.get(L"CWLevel", Json::Value()) : Json::Value();
        if (levels.isObject()) {
            for (const std::wstring& name : levels.getMemberNames()) {
                const Json::Value& level = levels[name];
                // A level that is no integer is still entered under its name, with the value 0.
                m_cwLevels[name] = level.isInt() ? level.asInt() : 0;
            }
        }
    }

    // Sent only after the options are read, so the first announcement carries the stored choice.
    // Later questions are answered from the same fields in OnVekoNotify.
    PostJsonMsg(ComboTrendFirstState, combodata::StateBody(m_trendFirst));
    PostJsonMsg(ComboTickFirstState, combodata::StateBody(m_tickFirst));

    m_pageHwndText = combodata::Param(params, L"PageHwnd");
    if (!m_pageHwndText.empty()) {
        m_inChildFrame = _wtoi(combodata::Param(params, L"InChildFrame").c_str()) != 0;
        // A permanent object only: a temporary wrapper goes when the thread is next idle.
        m_pageWnd = CWnd::FromHandlePermanent(combodata::HandleFromText(m_pageHwndText));
    }
    InitFromParams(params);
    CreateQuotationList(combodata::Param(params, L"Type"));
}

// m_pUI outlives PreDestroy and is freed only here. The list is usually gone by then, and deleting
// the null pointer PreDestroy left does nothing.
CWWndCombo::~CWWndCombo()
{
    delete m_pUI;
    m_pUI = nullptr;
    delete m_pQuotationList;
    m_pQuotationList = nullptr;
    m_leftTopWindow = ContentWindowHandle();
    m_rightWindow = ContentWindowHandle();
}

void CWWndCombo::InitFromParams(const TextMap& params)
{
    const std::wstring persistentId = combodata::Param(params, L"PersistentDataID");
    if (!persistentId.empty()) SetPersistentDataID(persistentId);
    const std::wstring transientId = combodata::Param(params, L"TransientDataID");
    if (!transientId.empty()) SetTransientDataID(transientId);
    m_pageId = combodata::Param(params, L"PageID");
    // There are three cases: no key gives group 1002, an empty text leaves the member as it was,
    // and "7" gives 7.
    const auto group = params.find(L"LinkageGroup");
    if (group == params.end()) m_linkageGroup = 1002;
    else if (!group->second.empty()) m_linkageGroup = _wtoi(group->second.c_str());
    m_pageHwnd = combodata::HandleFromText(combodata::Param(params, L"PageHwnd"));

    m_pUI = new CComboUI;
    m_pUI->m_owner = ContentWindowHandle(this);

    m_persistentUnit = GetPersistentDataUnit(0);
    if (m_persistentUnit) {
        // This is a copy, so the writes to the unit below, here and in ReadUserData, do not show
        // up in it.
        const Json::Value data = m_persistentUnit->GetData();
        m_pUI->m_contentId = JsonGetInt(data, L"ContentID", 0);
        m_simple = JsonGetBool(data, L"Simple", false);
        m_specialMax = JsonGetBool(data, L"SpecialMax", false);
        m_enableChangeCW = JsonGetBool(data, L"EnableChangeCW", true);
        ReadUserData(data);
        combodata::SetMember(m_persistentUnit, L"LinkageGroup", Json::Value(m_linkageGroup));
    }
    if (Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">())
        SwitchLayout(params, combodata::Param(params, L"Type"));
}

// Needs m_persistentUnit to be set, because the panel's saved visibility is copied from UserData
// into the unit's ItemInfoVisible, the member that the ShowItemInfo command toggles.
void CWWndCombo::ReadUserData(const Json::Value& persistent)
{
    if (!persistent.isObject() || !persistent.isMember(L"UserData")) return;
    const Json::Value& userData = persistent[L"UserData"];
    if (userData.isObject() && userData.isMember(L"ShowQuotationList"))
        m_showQuotationList = JsonGetBool(userData, L"ShowQuotationList", false);
    if (userData.isObject() && userData.isMember(L"ShowItemInfo"))
        combodata::SetMember(m_persistentUnit, L"ItemInfoVisible", Json::Value(JsonGetBool(userData, L"ShowItemInfo", false)));
    // Set as soon as the UserData member exists, even if it is no object. From then on
    // ToggleQuoteList leaves the global option alone and WriteUserData saves the choice with the
    // cell.
    m_hasUserData = true;
}

void CWWndCombo::PreDestroy(const TextMap& params)
{
    // Messages and the settings listener are stopped first, so that neither starts a relayout
    // while the parts are being taken down.
    RemoveAllMsgs();
    m_settingsListener.reset();
    if (const auto transient = GetTransientDataUnit(0)) {
        Json::Value* data = transient->Lock();
        if (data && data->isObject() && data->isMember(L"Stocks")) {
            const Json::Value stocks = (*data)[L"Stocks"];
            // A list's key: the list goes with the cell's windows. Other numbers are only
            // cleared; other texts are nobody's list here and stay.
            if (IsStockListUnit(stocks)) {
                DropStockListUnit(stocks);
                (*data)[L"Stocks"] = 0;
            } else if (stocks.isInt64() && stocks.asInt64() != 0) {
                (*data)[L"Stocks"] = 0;
            }
        }
        transient->Unlock();
    }
    m_ownStocksKey.clear();
    if (m_pUI) m_pUI->m_owner = ContentWindowHandle();
    // Linkage is removed while the handles still name the windows; once they are cleared below
    // there would be nothing to remove by.
    RemoveLinkageAcceptor(m_leftTopWindow);
    RemoveLinkageAcceptor(m_rightWindow);
    if (m_leftTopWindow) {
        m_leftTopWindow->PreDestroy(params);
        m_leftTopWindow = ContentWindowHandle();
    }
    if (m_rightWindow) {
        m_rightWindow->PreDestroy(params);
        m_rightWindow = ContentWindowHandle();
    }
    delete m_pQuotationList;
    m_pQuotationList = nullptr;
}

void CWWndCombo::ToggleQuoteList()
{
    // A simple window has its list switched only while it is maximized.
    if (m_simple && !m_maximized) return;
    if (m_pQuotationList) {
        m_showQuotationList = !m_showQuotationList;
        m_pQuotationList->SetVisible(m_showQuotationList);
    }
    Relayout();
    if (m_hasUserData) return;
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    // The tree is read, one member is changed and the whole tree is handed back, so the other
    // options in it return as they were read.
    Json::Value tree = options->GetOptions(Json::Value());
    if (!combodata::MakeObject(tree)) return;
    Json::Value& section = tree[L"行情配置"];
    if (!combodata::MakeObject(section)) return;
    section[L"显示左侧行情列表"] = m_showQuotationList;
    options->SetOptions(tree, Json::Value());
}

namespace zrgraph {

Veko::Kernel::ContentWindow* MakeWndComboWindow(const Veko::Interface::ContentWindowParams& params)
{
    return new CWWndCombo(params);
}

}  // namespace zrgraph
