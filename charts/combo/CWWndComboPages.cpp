// The combined window's page types: which inner windows each one shows, its linkage level, the
// change of page type and the page parameters written into the persistent data on a change.
#include <cwctype>

#include "WndComboData.h"
#include "charts/combo/CWWndCombo.h"
#include "charts/combo/ComboUI.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/json/reader.h"
#include "sdk/util/JsonGetters.h"

namespace combopages {

// A null leftTop or right means that the page has no such part. accepted is read by IsType alone,
// so SwitchLayout also takes a type marked false. level is the linkage level used when none is
// configured.
struct PageLayout {
    const wchar_t* type;
    bool accepted;
    std::int32_t level;
    const wchar_t* leftTop;
    const wchar_t* right;
};

constexpr PageLayout Layouts[] = {
    { L"VekoTrend", true, 0, L"TrendChart", L"ItemInfo" },
    { L"VekoTick", true, 0, L"TickWindow", L"ItemInfo" },
    { L"VekoKLine", true, 0, L"KLineChart", L"ItemInfo" },
    { L"VekoReport", true, 2, L"ReportChart", nullptr },
    { L"VekoOptionTReport", true, 1, L"OptionTReportChart", nullptr },
    { L"VekoTransactionDetail", true, 0, L"TransactionDetail", L"ItemInfo" },
    { L"VekoPriceVolumeDetail", true, 0, L"PriceVolumeDetail", L"ItemInfo" },
    { L"VekoKLineF1", true, 0, L"KLineF1Chart", L"ItemInfo" },
    { L"VekoItemInfo", true, 0, L"ItemInfo", nullptr },
    { L"VekoBasicInfo", true, 0, L"F10", nullptr },
    { L"VekoOptionStrategy", true, 2, L"OptionStrategy", nullptr },
    { L"VekoArbCalendarSpreadReport", false, 2, L"ArbCalendarSpreadReportChart", nullptr },
    { L"MiniQuotatioList", false, 0, nullptr, nullptr },
};

const PageLayout* FindLayout(const std::wstring& type)
{
    // Names have to match exactly, case included. The result points into the constant table and
    // stays valid throughout; an unknown type gives null.
    for (const PageLayout& layout : Layouts)
        if (type == layout.type) return &layout;
    return nullptr;
}

bool EqualsNoCase(const std::wstring& a, const wchar_t* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i]; ++i)
        if (std::towlower(a[i]) != std::towlower(b[i])) return false;
    // Both texts must have ended, so "true" and "true " differ.
    return i == a.size() && !b[i];
}

// "a,,b" gives three parts, the middle one empty.
Json::Value BlockObjects(const std::wstring& text)
{
    // An empty text gives one block with an empty BlockID, not an empty array.
    Json::Value blocks(Json::arrayValue);
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(L',', start);
        Json::Value block(Json::objectValue);
        block[L"BlockID"] = text.substr(start, comma == std::wstring::npos ? std::wstring::npos : comma - start);
        blocks.append(std::move(block));
        if (comma == std::wstring::npos) break;
        start = comma + 1;
    }
    return blocks;
}

// Null for a text that is not JSON.
Json::Value ParseOrNull(const std::wstring& text)
{
    Json::Value value;
    // A fresh null is returned instead of value, so nothing half read from a broken text gets out.
    if (!Json::Reader().parse(text, value)) return Json::Value();
    return value;
}

// The first "BlockID" of a non-empty array; false for anything else.
bool FirstBlockOf(const Json::Value& list, std::wstring& first)
{
    // On false the caller's text is left untouched, and ReapplyParams relies on this when it tries
    // two lists in turn. An array whose first entry has no BlockID gives true and an empty text.
    if (!list.isArray() || list.size() == 0) return false;
    first = JsonGetWString(list[0u], L"BlockID", L"");
    return true;
}

}  // namespace combopages

bool CWWndCombo::IsType(const std::wstring& type)
{
    const combopages::PageLayout* layout = combopages::FindLayout(type);
    return layout && layout->accepted;
}

std::int32_t CWWndCombo::PageLevel(const std::wstring& type)
{
    // The sources rank from weak to strong: 0, the table, m_cwLevels, and CWLevel in the
    // persistent data. VekoReport has 2 in the table; with 1 configured and a stored CWLevel of 3
    // the result is 3.
    const auto configured = m_cwLevels.find(type);
    std::int32_t level = configured != m_cwLevels.end() ? configured->second : 0;
    if (configured == m_cwLevels.end()) {
        if (const combopages::PageLayout* layout = combopages::FindLayout(type)) level = layout->level;
    }
    if (!m_persistentUnit) m_persistentUnit = GetPersistentDataUnit(0);
    if (m_persistentUnit) {
        const Json::Value* data = m_persistentUnit->Lock();
        if (data) level = JsonGetInt(*data, L"CWLevel", level);
        // Every Lock needs its Unlock, also when it returned no data, so nothing may return from
        // between them.
        m_persistentUnit->Unlock();
    }
    return level;
}

// Changes the inner windows, the link group and the page type. m_pageType holds the old page until
// the end, because the rule on detail pages below asks where the change comes from.
bool CWWndCombo::SwitchLayout(const TextMap& params, std::wstring type)
{
    if (type.empty()) return false;
    // The detail pages belong to the charts they come from.
    if (type == L"VekoTransactionDetail" && m_pageType != L"VekoTrend" && m_pageType != L"VekoTick" &&
        m_pageType != L"VekoPriceVolumeDetail")
        type = L"VekoTrend";
    else if (type == L"VekoKLineF1" && m_pageType != L"VekoKLine")
        type = L"VekoKLine";
    const combopages::PageLayout* layout = combopages::FindLayout(type);
    TextMap map;
    if (layout && layout->leftTop) map[L"LeftTop"] = layout->leftTop;
    if (layout && layout->right) map[L"Right"] = layout->right;
    if (type == L"MiniQuotatioList") m_showQuotationList = true;

    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    // The inner types are checked before any window is touched, so a type the service does not
    // list refuses the change while the old page is still whole. Without the service or its list
    // the check is skipped.
    if (const auto rows = service ? service->GetWindowTypes() : nullptr) {
        for (const wchar_t* key : { L"LeftTop", L"Right" }) {
            const auto inner = map.find(key);
            if (inner == map.end()) continue;
            bool registered = false;
            for (const auto& row : *rows) {
                const auto name = row.find(L"Type");
                if (name != row.end() && name->second == inner->second) registered = true;
            }
            if (!registered) return false;
        }
    }

    if (type != L"MiniQuotatioList") {
        // An unknown type has no layout and so an empty map, and is refused here.
        if (map.empty()) return false;
        // The group must be set before SetInnerWindows, which passes GetLinkGroup() on to both
        // windows.
        SetLinkGroup(PageLevel(type));
        // These keys are passed on even when empty; those of the next loop only when they have a
        // text.
        for (const wchar_t* key : { L"Cycle", L"Interval", L"EnableSimple" }) {
            const auto given = params.find(key);
            if (given != params.end()) map[key] = given->second;
        }
        for (const wchar_t* key : { L"DBOP", L"ShowQList", L"PageHwnd", L"InChildFrame" }) {
            const auto given = params.find(key);
            if (given != params.end() && !given->second.empty()) map[key] = given->second;
        }
        if (combodata::Param(params, L"ShowQList") == L"false") m_quotationListAllowed = false;
        if (!SetInnerWindows(map)) return false;
    } else {
        // SetInnerWindows is left out on purpose of the map: an empty one would make it drop both
        // inner windows.
        SetLinkGroup(PageLevel(type));
    }
    // Reached only when nothing was refused, so after a false result the window still reports its
    // old type.
    m_pageType = type;
    SetType(type);
    PostJsonMsg(10000008, Json::Value());
    return true;
}

bool CWWndCombo::ApplyPageType(const TextMap& params, std::wstring type)
{
    // A window locked against page changes still accepts them while it is maximised.
    if (!m_enableChangeCW && !m_maximized) return false;
    CreateQuotationList(type);
    if (type == L"VekoTransactionDetail") {
        // The same request means another page depending on the origin: from the K-line page it
        // becomes VekoKLineF1. From a page without transaction details nothing changes, and the
        // answer is true only if VekoKLineF1 is already shown.
        if (m_pageType == L"VekoKLine") type = L"VekoKLineF1";
        else if (m_pageType != L"VekoTrend" && m_pageType != L"VekoTick" && m_pageType != L"VekoPriceVolumeDetail")
            return m_pageType == L"VekoKLineF1";
    }
    if (!SwitchLayout(params, type)) return false;
    if (!m_persistentUnit) m_persistentUnit = GetPersistentDataUnit(0);
    if (m_persistentUnit) {
        Json::Value* data = m_persistentUnit->Lock();
        // The parameters may change m_linkageGroup and the stored blocks, so they are written
        // before the relinking and before NewParam is sent.
        if (data && combodata::MakeObject(*data)) ApplyPageParams(*data, params);
        m_persistentUnit->Unlock();
    }
    RelinkInnerWindows();
    RefreshAfterSwitch();
    return true;
}

void CWWndCombo::RelinkAll(std::int32_t group)
{
    const ContentWindowHandle self(this);
    // All three are removed before the first is added again, so no window of this page stays in
    // the old group while another is already in the new one.
    for (const ContentWindowHandle& window : { m_rightWindow, m_leftTopWindow, self })
        if (window) RemoveLinkageAcceptor(window);
    for (const ContentWindowHandle& window : { m_leftTopWindow, m_rightWindow, self })
        if (window) AddLinkageAcceptor(group, window);
}

void CWWndCombo::RefreshAfterSwitch()
{
    const HWND host = m_pUI ? m_pUI->m_hwnd : HWND();
    // Graph pages get their parent before the new parameters, other pages after them; keep the two
    // orders apart.
    if (IsGraphWindow()) {
        SetParent(host);
        DoCommand(L"NewParam", {});
    } else {
        DoCommand(L"NewParam", {});
        SetParent(host);
    }
    // Relayout comes last because it sets the panel's visibility and state again from the
    // persistent data, once the page has its size.
    Show(true);
    Relayout();
}

void CWWndCombo::ApplyPageParams(Json::Value& data, const TextMap& params)
{
    // A key that is present but empty still overwrites the stored list, while an absent key leaves
    // it alone. The two active keys below follow the same rule.
    if (const auto blocks = params.find(L"Blocks"); blocks != params.end())
        data[L"Blocks"] = combopages::BlockObjects(blocks->second);
    for (const wchar_t* key : { L"ActiveBlock", L"ActiveStock" }) {
        if (const auto given = params.find(key); given != params.end()) data[key] = given->second;
    }
    if (const auto interrupt = params.find(L"InterruptLinkage");
        interrupt != params.end() && combopages::EqualsNoCase(interrupt->second, L"true")) {
        // The member and the stored value are changed together so that they agree. A text other
        // than "true" does not bring an earlier group back.
        m_linkageGroup = 1002;
        data[L"LinkageGroup"] = 1002;
    }
    // Without the key the flag stays as it is; any text but "true" switches it off.
    if (const auto enable = params.find(L"EnableChangeStock"); enable != params.end())
        m_changeStockEnabled = combopages::EqualsNoCase(enable->second, L"true");
}

// Writes a JSON set of parameters into the persistent data of the page already shown, then has it
// reload. Unlike ApplyPageParams it changes no page type and can drop the active stock when a new
// block list arrives.
void CWWndCombo::ReapplyParams(const Json::Value& params)
{
    if (!m_persistentUnit) m_persistentUnit = GetPersistentDataUnit(0);
    const bool object = params.isObject();
    // The object test comes first, since asking a value of another kind for a member is an error
    // in the JSON library.
    const auto has = [&](const wchar_t* key) { return object && params.isMember(key); };
    const auto text = [&](const wchar_t* key, const wchar_t* fallback) { return JsonGetWString(params, key, fallback); };
    bool relink = false;
    if (m_persistentUnit) {
        Json::Value* data = m_persistentUnit->Lock();
        if (data && combodata::MakeObject(*data)) {
            for (const wchar_t* key : { L"ActiveStock", L"ActiveBlock" })
                if (has(key)) (*data)[key] = text(key, L"");
            if (has(L"Blocks")) (*data)[L"Blocks"] = combopages::BlockObjects(text(L"Blocks", L""));
            // Only the exact text interrupts here.
            if (text(L"InterruptLinkage", L"FALSE") == L"TRUE") {
                m_linkageGroup = 1002;
                (*data)[L"LinkageGroup"] = 1002;
                // The relinking only gets noted here and is done after Unlock, so the activity
                // service is not called while the data is locked.
                relink = true;
            }
            // A missing key counts as TRUE here, so a call without it switches stock changes back
            // on.
            m_changeStockEnabled = combopages::EqualsNoCase(text(L"EnableChangeStock", L"TRUE"), L"TRUE");
            // Only a block list re-initialises: the desktop's view menu hands every change the
            // two keys, as "null" when its entry names none, and that change keeps its stock.
            bool reinit = false;
            std::wstring firstBlock;
            if (has(L"ReInitBlocks")) {
                const std::wstring blocks = text(L"ReInitBlocks", L"");
                (*data)[L"ReInitBlocks"] = blocks;
                // The text "null" and a text that is not JSON both give null and do not
                // re-initialise. "[]" does, with an empty first block, and [{"BlockID":"A"}] does
                // with "A".
                const Json::Value list = combopages::ParseOrNull(blocks);
                combopages::FirstBlockOf(list, firstBlock);
                reinit = !list.isNull();
            }
            if (has(L"Assigned")) {
                (*data)[L"Assigned"] = params[L"Assigned"];
                // The cycle is stored under another name than it is given, CurrentCycle, while
                // Interval keeps its name. Both are taken over only together with Assigned.
                if (has(L"Cycle")) (*data)[L"CurrentCycle"] = params[L"Cycle"];
                if (has(L"Interval")) (*data)[L"Interval"] = params[L"Interval"];
            }
            if (has(L"ReInitMultiBlocks")) {
                const std::wstring blocks = text(L"ReInitMultiBlocks", L"");
                (*data)[L"ReInitMultiBlocks"] = blocks;
                const Json::Value list = combopages::ParseOrNull(blocks);
                // When both lists have entries the first block of this one wins; an empty or
                // broken list leaves the earlier one in place.
                combopages::FirstBlockOf(list, firstBlock);
                reinit = reinit || !list.isNull();
            }
            if (reinit) {
                // This has to stay behind the copying of ActiveStock and ActiveBlock above,
                // because a new block list overrules both, even when the same call supplied them.
                data->removeMember(L"ActiveStock");
                (*data)[L"ActiveBlock"] = firstBlock;
            }
        }
        m_persistentUnit->Unlock();
    }
    if (relink) RelinkAll(1002);
    // Sent even when there is no persistent data, and after the relinking, so the reload already
    // runs in the new group.
    DoCommand(L"NewParam", {});
}
