// The frame application's navigation pages: system pages opened as navigation pages, and the
// navigation bar's function list, flattened, searched and stepped through.
#include "frame/app/CZRFrameApp.h"
#include "frame/pages/PageFiles.h"
#include "platform/crt.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/json/json_helpers.h"
#include "sdk/json/writer.h"
#include "sdk/util/JsonGetters.h"

namespace {

using Veko::Interface::InstructParams;

// An entry with this id is a placeholder that BuildFunctionList replaces with the own pages.
constexpr int OwnPagesEntryId = 99;

Veko::Utility::Handle<Veko::Interface::InstructSvcI> Instructions()
{
    return Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
}

const Json::Value& FunctionEntries(const Json::Value& navigationBarCfg)
{
    return JsonGetMember(navigationBarCfg, L"功能列表");
}

std::wstring NaviPageIdText(const Json::Value& entry)
{
    return JsonGetWString(JsonGetMember(entry, L"Param"), L"NaviPageID", L"");
}

// Only a boolean or a number says whether an own page is listed; any other kind hides it.
bool IsShown(const Json::Value& page)
{
    const Json::Value& show = JsonGetMember(page, L"Show");
    if (show.isBool()) return show.asBool();
    if (show.isIntegral() || show.isDouble()) return show.asDouble() != 0;
    return false;
}

bool Matches(const FunctionListEntry& entry, int current) { return current == entry.NaviPageID || current == entry.SubPageID; }

}  // namespace

// Opens the first system page whose ID matches; an unknown id or a missing service does nothing.
// An entry without an ID reads as 0.
void CZRFrameApp::ShowSystemNaviPage(int id)
{
    if (!m_systemPageList.isArray()) return;
    const Json::Value* page = nullptr;
    for (const Json::Value& entry : m_systemPageList) {
        if (JsonGetInt(entry, L"ID", 0) != id) continue;
        page = &entry;
        break;
    }
    const auto instructions = Instructions();
    if (!page || !instructions) return;
    InstructParams params { { L"NaviPageID", std::to_wstring(JsonGetInt(*page, L"ID", 0)) },
                            { L"Name", JsonGetWString(*page, L"Name", L"") } };
    const Json::Value& tabs = JsonGetMember(*page, L"TabData");
    if (!tabs.isNull()) {
        params[L"EnableTab"] = L"1";
        // Instruction parameters are texts, so the tab description travels as serialized JSON.
        params[L"TabData"] = Json::FastWriter().write(tabs);
        params[L"TabHeight"] = L"22";
    }
    params[L"AutoSave"] = L"1";
    instructions->Execute(L"ShowNaviPage", params, {});
}

// Compares ids as text, so "07" and "7" are different pages here, although BuildFunctionList would
// turn both into 7.
bool CZRFrameApp::IsNaviPageInFunctionList(const std::wstring& id)
{
    const Json::Value& entries = FunctionEntries(m_navigationBarCfg);
    if (!entries.isArray() && !entries.isObject()) return false;
    for (const Json::Value& entry : entries) {
        // Without this skip, an entry lacking Param would yield an empty id and match a search for
        // an empty text.
        if (JsonGetMember(entry, L"Param").isNull()) continue;
        if (NaviPageIdText(entry) == id) return true;
    }
    return false;
}

// Flattens the configured entries into the list that the next and previous commands step through.
// With entries 1, 99 and 5, and own pages 101 (shown) and 102 (hidden), the list becomes 1, 101,
// 5.
void CZRFrameApp::BuildFunctionList()
{
    m_functionList.clear();
    const Json::Value& entries = FunctionEntries(m_navigationBarCfg);
    if (!entries.isArray() && !entries.isObject()) return;
    for (const Json::Value& entry : entries) {
        FunctionListEntry item { JsonGetWString(entry, L"Name", L""), _wtoi(NaviPageIdText(entry).c_str()), 0 };
        if (item.NaviPageID != OwnPagesEntryId) {
            m_functionList.push_back(std::move(item));
            continue;
        }
        const Json::Value& ownPages = GetSharedPageList();
        // With no own page list at all the placeholder itself stays as an entry; with a list whose
        // PageCfg is not an array it is left out.
        if (ownPages.isNull()) {
            m_functionList.push_back(std::move(item));
            continue;
        }
        const Json::Value& pages = JsonGetMember(ownPages, L"PageCfg");
        if (!pages.isArray()) continue;
        for (const Json::Value& page : pages) {
            if (!IsShown(page)) continue;
            m_functionList.push_back({ JsonGetWString(page, L"Name", L""), JsonGetInt(page, L"ID", 0), 0 });
        }
    }
}

// Opens the page by instruction first and then posts a message that it was shown. Without the
// instruction service neither happens, so no message goes out for a page that was not requested.
void CZRFrameApp::ShowFunctionListEntry(const FunctionListEntry& entry)
{
    const auto instructions = Instructions();
    if (!instructions) return;
    const std::wstring id = std::to_wstring(entry.NaviPageID);
    instructions->Execute(L"ShowNaviPage", { { L"NaviPageID", id }, { L"Name", entry.Name } }, {});
    Json::Value body(Json::objectValue);
    body[L"NaviPageID"] = id;
    body[L"NaviName"] = entry.Name;
    PostJsonMsgMove(MsgNaviPageShown, std::move(body));
}

void CZRFrameApp::ShowNextNaviPage()
{
    // The list is built only while it is empty, so later configuration changes show up here only
    // after BuildFunctionList runs again or the list is cleared.
    if (m_functionList.empty()) BuildFunctionList();
    if (m_functionList.empty()) return;
    for (std::size_t i = 0; i < m_functionList.size(); ++i) {
        if (!Matches(m_functionList[i], m_nCurrentNaviPageID)) continue;
        // The remainder wraps the last entry round to the first: with three entries, index 2 leads
        // to (2 + 1) % 3 = 0.
        ShowFunctionListEntry(m_functionList[(i + 1) % m_functionList.size()]);
        return;
    }
    // The current page is not in the list, so stepping forward starts at its beginning.
    ShowFunctionListEntry(m_functionList.front());
}

void CZRFrameApp::ShowPrevNaviPage()
{
    if (m_functionList.empty()) BuildFunctionList();
    if (m_functionList.empty()) return;
    // The index is unsigned, so it is tested before being lowered: the loop visits size - 1 down
    // to 0 and then stops. If several entries match, the last one counts, whereas ShowNextNaviPage
    // takes the first.
    for (std::size_t i = m_functionList.size(); i-- > 0;) {
        if (!Matches(m_functionList[i], m_nCurrentNaviPageID)) continue;
        // Index 0 is handled apart because 0 - 1 would wrap to a huge unsigned value; it leads to
        // the last entry.
        ShowFunctionListEntry(m_functionList[i == 0 ? m_functionList.size() - 1 : i - 1]);
        return;
    }
    ShowFunctionListEntry(m_functionList.back());
}
