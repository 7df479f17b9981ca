// The combined window's Function commands (Do2I), its normal-centre notifications, its
// window-message entry and the options the notifications make it read again; and the two
// small slots GetParam and GetRect.
#include "charts/combo/CWWndCombo.h"

#include "WndComboData.h"
#include "charts/combo/ComboUI.h"
#include "charts/component/UIPropertyMgr.h"
#include "charts/component/WndMsgAgent.h"
#include "charts/minilist/MiniQuotationListWrap.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/util/JsonGetters.h"

namespace combofunctions {

// The option reload, run on the user-interface thread through the message agent.
inline constexpr UINT ReloadOptionsCall = 3;

// Gives null both for an empty handle and for a window without the command interface. The pointer
// is borrowed: it is good only as long as the window lives.
Veko::Interface::Do2I* CommandsOf(const CWWndCombo::ContentWindowHandle& window)
{
    return window ? dynamic_cast<Veko::Interface::Do2I*>(window.get()) : nullptr;
}

// These types handle ShowItemInfo themselves, so Do hands them the command instead of toggling the
// panel's stored flag.
bool IsChartType(const std::wstring& type)
{
    return type == L"KLineChart" || type == L"TrendChart" || type == L"TickWindow";
}

// On these pages CycleReport goes to the parts; on other pages it moves to the next stock.
bool IsReportPage(const std::wstring& type)
{
    return type == L"VekoReport" || type == L"VekoOptionTReport" || type == L"VekoArbCalendarSpreadReport";
}

std::wstring TextOf(const Json::Value& object, const wchar_t* key, const wchar_t* fallback)
{
    return JsonGetWString(object, key, fallback);
}

}  // namespace combofunctions

// The first matching name decides, and commands handled here answer null. What is not recognised
// goes to the left-top window and then to the right one.
Json::Value CWWndCombo::Do(const Json::Value& input)
{
    const std::wstring function = combofunctions::TextOf(input, L"Function", L"");
    if (function == L"ShowItemInfo") {
        // The first chart that accepts commands takes the request, the left-top window being asked
        // before the right one, and the stored flag is then left alone.
        for (const ContentWindowHandle* window : { &m_leftTopWindow, &m_rightWindow }) {
            if (!*window || !combofunctions::IsChartType((*window)->GetType())) continue;
            if (Veko::Interface::Do2I* commands = combofunctions::CommandsOf(*window)) {
                commands->Do(input);
                return Json::Value();
            }
        }
        // The panel counts as shown until it was hidden once.
        if (const auto unit = GetPersistentDataUnit(0)) {
            Json::Value* data = unit->Lock();
            if (data && combodata::MakeObject(*data)) {
                // Indexing adds the member as null if it is missing. Missing or not a boolean
                // gives false, false gives true, and true gives false.
                const Json::Value& now = (*data)[L"ItemInfoVisible"];
                (*data)[L"ItemInfoVisible"] = now.isBool() ? !now.asBool() : false;
            }
            unit->Unlock();
        }
        // The layout is renewed after the unit is unlocked, so code that reads the new visibility
        // can take the lock itself.
        Relayout();
        Redraw();
        return Json::Value();
    }
    if (function == L"CreateLinkage") {
        std::int32_t group = JsonGetInt(input, L"Group", -1);
        // A missing Group, or -1, stands for the window's own group. The group given here is used
        // for this registration only and is not stored in m_linkageGroup.
        if (group == -1) group = m_linkageGroup;
        AddLinkageAcceptor(group, m_leftTopWindow);
        AddLinkageAcceptor(group, m_rightWindow);
        AddLinkageAcceptor(group, ContentWindowHandle(this));
        return Json::Value();
    }
    if (function == L"DestroyLinkage") {
        RemoveLinkageAcceptor(m_leftTopWindow);
        RemoveLinkageAcceptor(m_rightWindow);
        RemoveLinkageAcceptor(ContentWindowHandle(this));
        return Json::Value();
    }
    if (function == L"Linkage") {
        const std::wstring type = combofunctions::TextOf(input, L"Type", L"Stock");
        const Json::Value param = JsonGetValue(input, L"ActivityParam", Json::Value());
        const std::wstring source = combofunctions::TextOf(param, L"SourceType", L"");
        // A report follows no report: the stock came from one and would go round.
        const std::wstring& own = GetType();
        if ((own == L"VekoReport" || own == L"VekoOptionTReport") && (source == L"ReportChart" || source == L"VekoReport"))
            return Json::Value();
        if (type == L"Stock") {
            // A copy, because the function name has to be set in it; a parameter that is no object
            // is replaced by an empty one.
            Json::Value command = param;
            if (!combodata::MakeObject(command)) command = Json::Value(Json::objectValue);
            command[L"Function"] = L"ChangeStock";
            // The second argument is true for a change that arrived by linkage and false for a
            // direct ChangeStock command, which lets ChangeStock tell the two apart.
            ChangeStock(command, true);
        } else if (type == L"Cycle") {
            ForwardCycleChange(param);
        }
        return Json::Value();
    }
    if (function == L"ChangeStock") {
        ChangeStock(input, false);
        return Json::Value();
    }
    if (function == L"NextStock" || function == L"PrevStock") {
        GoPrevNextStock(function == L"NextStock");
        return Json::Value();
    }
    if (function == L"ChangeBlock") {
        // The page is switched before the block is checked, so an empty BlockID still brings up
        // the report and changes nothing else.
        if (GetType() != L"VekoReport") SwitchPage({}, L"VekoReport");
        const std::wstring block = combofunctions::TextOf(input, L"BlockID", L"");
        if (block.empty()) return Json::Value();
        // Stored as ActiveBlock, the member OnNewParam reads, so the block is found again when the
        // parameters are next applied.
        combodata::SetMember(GetPersistentDataUnit(0), L"ActiveBlock", Json::Value(block));
        Json::Value forwarded = input;
        if (!combodata::MakeObject(forwarded)) forwarded = Json::Value(Json::objectValue);
        forwarded[L"Function"] = L"ChangeBlock";
        // Sorting is translated only if Sort is not zero. For example, Sort 1 with direction
        // "Down" and SortCol 4 is forwarded as direction 1 and column 4. A direction other than
        // "Up" or "Down" is passed on unchanged, and a missing column becomes -1.
        if (JsonGetInt(input, L"Sort", 0) != 0) {
            const std::wstring direction = combofunctions::TextOf(input, L"SortDirection", L"");
            if (direction == L"Up") forwarded[L"SortDirection"] = 0;
            else if (direction == L"Down") forwarded[L"SortDirection"] = 1;
            forwarded[L"SortCol"] = JsonGetInt(input, L"SortCol", -1);
        }
        // Checked after the switch above, since that may have put a different window in this
        // place.
        if (m_leftTopWindow && m_leftTopWindow->GetType() == L"ReportChart") {
            if (Veko::Interface::Do2I* report = combofunctions::CommandsOf(m_leftTopWindow)) report->Do(forwarded);
        }
        return Json::Value();
    }
    TextMap none;
    if (function == L"CycleCW") {
        CycleWindow(none);
        return Json::Value();
    }
    if (function == L"UndoCW") {
        UndoWindow(none);
        return Json::Value();
    }
    if (function == L"RedoCW") {
        RedoWindow(none);
        return Json::Value();
    }
    if (function == L"CycleKLineTrend") {
        CycleKLineTrend();
        return Json::Value();
    }
    if (function == L"BigDeal") {
        ShowBigDealDialog();
        return Json::Value();
    }
    if (function == L"CycleReport" && !combofunctions::IsReportPage(m_pageType)) {
        NextStockByPageKey();
        return Json::Value();
    }
    for (const ContentWindowHandle* window : { &m_leftTopWindow, &m_rightWindow }) {
        Veko::Interface::Do2I* commands = combofunctions::CommandsOf(*window);
        if (!commands) continue;
        // A null answer counts as no answer, so the right window is asked as well and may act on
        // the same command. The first answer that is not null ends the search.
        Json::Value answer = commands->Do(input);
        if (!answer.isNull()) return answer;
    }
    return Json::Value();
}

// A changed option is not read here but posted as a call that comes back through OnMsg. The two
// questions are answered at once from the fields, so until that call has run they still give the
// old state.
void CWWndCombo::OnVekoNotify(std::uint32_t msgId, const Json::Value&, const Json::Value&)
{
    if (msgId == ComboOptionsChangedMsg) {
        GetWndMsgAgent()->PostCall(combofunctions::ReloadOptionsCall, ContentWindowHandle(this), 0, 0);
    } else if (msgId == ComboTrendFirstAsk) {
        PostJsonMsgMove(ComboTrendFirstState, combodata::StateBody(m_trendFirst), this);
    } else if (msgId == ComboTickFirstAsk) {
        PostJsonMsgMove(ComboTickFirstState, combodata::StateBody(m_tickFirst), this);
    }
}

// A result other than zero means handled and stops the search, so the order list, left-top window,
// right window decides who gets a message that several would take.
int CWWndCombo::OnMsg(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Tested before the parts are asked, so that none of them can take this call for a message of
    // its own.
    if (message == combofunctions::ReloadOptionsCall) {
        ReloadWindowOptions();
        return 1;
    }
    // The list's element messages come back here through the agent; each part is offered
    // the message in turn.
    if (m_pQuotationList) {
        if (const int handled = m_pQuotationList->OnMsg(message, nullptr, wParam, lParam)) return handled;
    }
    if (m_leftTopWindow) {
        if (const int handled = m_leftTopWindow->OnMsg(message, wParam, lParam)) return handled;
    }
    if (m_rightWindow) {
        if (const int handled = m_rightWindow->OnMsg(message, wParam, lParam)) return handled;
    }
    return 0;
}

// Reads again only the wheel action and the two first-choice options; the list's width and
// visibility keep the values they got earlier. Without the option service nothing changes.
void CWWndCombo::ReloadWindowOptions()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    if (!options) return;
    const Json::Value tree = options->GetOptions(Json::Value());
    const Json::Value section = JsonGetValue(tree, L"行情配置", Json::Value());
    m_wheelMode = JsonGetInt(section, L"内容窗口.公共参数.鼠标滚动的操作", 1);
    const bool trend = JsonGetBool(section, L"内容窗口.走势优先", true);
    // Only a real change is announced. If the field is true and the option now reads false, one
    // message with "false" goes out, and a second reload with the same option sends none.
    if (trend != m_trendFirst) {
        m_trendFirst = trend;
        PostJsonMsgMove(ComboTrendFirstState, combodata::StateBody(trend), this);
    }
    const bool tick = JsonGetBool(section, L"内容窗口.闪电图优先", false);
    if (tick != m_tickFirst) {
        m_tickFirst = tick;
        PostJsonMsgMove(ComboTickFirstState, combodata::StateBody(tick), this);
    }
}

// Run by the settings listener, which may report settings that have nothing to do with the side;
// the comparison spares a relayout and redraw in that case.
void CWWndCombo::ApplyInfoSide()
{
    const bool infoOnLeft = GetUIPropertyMgr()->settings.infoWindowLeft;
    if (infoOnLeft == m_infoOnLeft) return;
    m_infoOnLeft = infoOnLeft;
    Relayout();
    Redraw();
}

// Both parts fill the same value, the left-top window last, so its entry stands where both assign
// the same member. The answer is true even if there are no parts and the value was not touched.
bool CWWndCombo::GetParam(Json::Value& param)
{
    if (m_rightWindow) m_rightWindow->GetParam(param);
    if (m_leftTopWindow) m_leftTopWindow->GetParam(param);
    return true;
}

// Before the UI object exists the answer is an all-zero rectangle.
RECT CWWndCombo::GetRect() { return m_pUI ? m_pUI->m_rect : RECT {}; }
