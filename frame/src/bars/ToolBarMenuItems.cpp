// What the toolbar's menus offer, built from the configuration and the user's cycles.
#include <set>

#include "frame/bars/ToolBarMenus.h"
#include "frame/panels/ToolbarCfg.h"
#include "sdk/component/GlobalOptionSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/util/JsonGetters.h"

namespace {

// Both ends of the range are inclusive. The id is that of the sub-menu heading and equals the
// first UID of the range, so a heading and a tool can share a number.
struct DrawingGroup {
    int first;
    int last;
    const wchar_t* title;
    int id;
};

constexpr DrawingGroup DrawingGroups[] = {
    { 500, 509, L"趋势线", 500 },   { 510, 519, L"通道线", 510 }, { 520, 529, L"波浪线", 520 },
    { 530, 549, L"分割线", 530 },   { 550, 569, L"周期线", 550 }, { 570, 579, L"角度线", 570 },
    { 580, 589, L"叉状线", 580 },   { 590, 599, L"多边形线", 590 }, { 600, 619, L"弧形线", 600 },
    { 620, 629, L"标注", 620 },     { 630, 639, L"画线管理", 630 },
};
constexpr int FirstDrawingUid = 500;
// Reaches further than the table of groups: UIDs 640 to 699 count as drawing tools but belong to
// no group.
constexpr int LastDrawingUid = 699;
constexpr int FirstCycleFunctionUid = 1000;

// For example, 545 falls into 530 to 549 and gives "分割线", while 640 gives null.
const DrawingGroup* GroupOf(int uid)
{
    for (const DrawingGroup& group : DrawingGroups)
        if (uid >= group.first && uid <= group.last) return &group;
    return nullptr;
}

ToolBarMenuItem SubMenu(int parent, const std::wstring& text, int id)
{
    return { parent, text, id, true, ToolBarMenuItem::NoCheck };
}

// Adds the cycles in their stored order. A UID of 0 is left out because the handlers of a choice
// take id 0 as nothing chosen.
void AppendUserCycles(std::vector<ToolBarMenuItem>& items, int parent, const Json::Value& userCycles)
{
    if (!userCycles.isArray()) return;
    for (const Json::Value& cycle : userCycles) {
        // A cycle without an integer UID could never be chosen.
        if (!cycle.isObject() || !cycle.get(L"UID", Json::Value()).isIntegral() || JsonGetInt(cycle, L"UID", 0) == 0) continue;
        items.push_back({ parent, JsonGetWString(cycle, L"Name", L""), JsonGetInt(cycle, L"UID", 0), false,
                          ToolBarMenuItem::NoCheck });
    }
}

}  // namespace

// Sorts the screen's buttons into sub-menus by UID: 1000 and above under "周期", 500 to 699 under
// "画线分析", the rest at the top level. UID 510, for instance, ends up under "画线分析" and there under
// "通道线".
std::vector<ToolBarMenuItem> FunctionMenuItems(int screen)
{
    const ToolbarCfg& cfg = ToolbarCfg::Instance();
    std::vector<ToolBarMenuItem> items;
    std::set<int> subMenus;
    const auto ensureSubMenu = [&](int parent, const std::wstring& text, int id) {
        // The set lets each heading in once, just before its first item, so a parent comes before
        // its children in the list and a sub-menu without items does not appear.
        if (subMenus.insert(id).second) items.push_back(SubMenu(parent, text, id));
    };
    for (const Json::Value& record : cfg.GetScreenButtons(screen)) {
        if (!record.isObject()) continue;
        const std::wstring desc = JsonGetWString(record, L"Desc", L"");
        if (desc == L"弹出" || desc == L"展开") continue;
        const int uid = JsonGetInt(record, L"UID", 0);
        int parent = 0;
        if (uid >= FirstCycleFunctionUid) {
            ensureSubMenu(0, L"周期", CycleFunctionsMenuId);
            parent = CycleFunctionsMenuId;
        } else if (uid >= FirstDrawingUid && uid <= LastDrawingUid) {
            ensureSubMenu(0, L"画线分析", DrawingMenuId);
            parent = DrawingMenuId;
            // Drawing tools of no group sit directly under "画线分析".
            if (const DrawingGroup* group = GroupOf(uid)) {
                ensureSubMenu(DrawingMenuId, group->title, group->id);
                parent = group->id;
            }
        }
        // A tool the user has switched on gets 1 and one switched off gets 0, which differs from
        // the NoCheck of headings.
        items.push_back({ parent, desc, uid, false, cfg.IsUserTool(screen, uid) ? 1 : 0 });
    }
    return items;
}

// The last system cycle is turned into a sub-menu that holds the user's cycles and the two fixed
// items; those before it are plain items. With three records, two are plain and the third is the
// heading. Without any record the menu is empty and offers no fixed items either.
std::vector<ToolBarMenuItem> CycleMenuItems(const Json::Value& sysCycles, const Json::Value& userCycles,
                                            CycleMenuFixedIds& fixedIds)
{
    std::vector<ToolBarMenuItem> items;
    // Only objects are collected, so the last one is the last usable record even if other values
    // follow it. The pointers lead into sysCycles, which outlives them here.
    std::vector<const Json::Value*> records;
    if (sysCycles.isArray())
        for (const Json::Value& record : sysCycles)
            if (record.isObject()) records.push_back(&record);
    fixedIds = CycleMenuFixedIds {};
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Json::Value& record = *records[i];
        const std::wstring desc = JsonGetWString(record, L"Desc", L"");
        const int id = JsonGetInt(record, L"CtrlID", 0);
        if (i + 1 < records.size()) {
            items.push_back({ 0, desc, id, false, ToolBarMenuItem::NoCheck });
            continue;
        }
        items.push_back(SubMenu(0, desc, id));
        AppendUserCycles(items, id, userCycles);
        items.push_back({ id, L"增加自定义周期", fixedIds.addCycle, false, ToolBarMenuItem::NoCheck });
        items.push_back({ id, L"周期管理", fixedIds.manager, false, ToolBarMenuItem::NoCheck });
    }
    return items;
}

std::vector<ToolBarMenuItem> UserCycleMenuItems(const Json::Value& userCycles, CycleMenuFixedIds& fixedIds)
{
    std::vector<ToolBarMenuItem> items;
    AppendUserCycles(items, 0, userCycles);
    // The fixed items follow the last cycle's UID; small or missing UIDs give 1 and 2.
    const long long last = items.empty() ? 0 : items.back().id;
    // A last UID of 41 gives 42 and 43. A negative UID, or one so large that adding 2 would pass
    // INT32_MAX, falls back to the defaults; the sum is taken in 64 bits, so the test itself
    // cannot overflow.
    fixedIds = last + 1 < 1 || last + 2 > INT32_MAX ? CycleMenuFixedIds {}
                                                    : CycleMenuFixedIds { static_cast<int>(last + 1), static_cast<int>(last + 2) };
    items.push_back({ 0, L"增加自定义周期", fixedIds.addCycle, false, ToolBarMenuItem::NoCheck });
    items.push_back({ 0, L"周期管理", fixedIds.manager, false, ToolBarMenuItem::NoCheck });
    return items;
}

// Returns an array in every case, empty when the service, its tree or the "Menu" member is
// missing, so callers can loop over it unchecked.
Json::Value ReadUserCycles()
{
    const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
    const Json::Value tree = options ? options->GetOptions(Json::Value()) : Json::Value();
    const Json::Value cycles = tree.isObject() ? tree.get(L"Menu", Json::Value()) : Json::Value();
    return cycles.isArray() ? cycles : Json::Value(Json::arrayValue);
}
