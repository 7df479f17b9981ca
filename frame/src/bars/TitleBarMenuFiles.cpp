/*
 * Builds the title bar's drop-down menus as JSON trees and moves two configuration files between
 * disk and memory. LoadToolMenuFile fills the shared title menu list; the Expand functions then
 * walk such a tree, find nodes by their "Call" text and give them a generated "Menu" of blocks,
 * indicators or user pages. The walks stop at CTitleBarMenus::MaxDepth, so a deeply nested
 * configuration cannot recurse without end. Page configuration is loaded into the frame
 * application object and saved from there, and two flags from loading decide whether a save may
 * write at all.
 */
#include "frame/bars/TitleBarMenuFiles.h"

#include <filesystem>

#include "frame/app/CZRFrameApp.h"
#include "frame/common/CalcIndexAdaptor.h"
#include "frame/common/TitleBarMenus.h"
#include "frame/menus/BlockMenu.h"
#include "frame/pages/PageFiles.h"
#include "platform/codec.h"
#include "platform/paths.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/files/JsonFile.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/quote/Block.h"
#include "sdk/ui/MarketTree.h"
#include "sdk/util/CodePage.h"

// The whole file as it was read. Its "Menus" member is copied into g_jsonTitleMenus, so a change
// to one does not show in the other until RefreshBuiltInMenus copies the list back.
Json::Value g_jsonToolMenuFile;
// The working list of title menus: the tool buttons are created from it, and opening or refreshing
// a menu looks its element up here.
Json::Value g_jsonTitleMenus;

namespace {

constexpr std::int16_t IndicatorKind = 1;
// Set by LoadPageCfg and read by SavePageCfg, so the verdict reached while reading holds for every
// later save until the next load.
bool g_pageCfgUntouchable = false;
// Written back only after it was read: a bar whose window never opened leaves the file alone.
bool g_pageCfgLoaded = false;

bool CallIs(const Json::Value& node, const wchar_t* name) { return MenuText(node, L"Call") == name; }

template <class F>
void WalkChildren(Json::Value& node, int depth, const F& expand)
{
    // Children sit one level deeper, and an expander refuses a node at MaxDepth itself, so the
    // walk ends here rather than visit them for nothing.
    if (!node.isObject() || !node.isMember(L"Menu") || depth + 1 >= CTitleBarMenus::MaxDepth) return;
    ForEachMenuElement(node[L"Menu"], [&](Json::Value& child) { expand(child, depth + 1); });
}

Json::Value Splitter()
{
    Json::Value item(Json::objectValue);
    item[L"Name"] = L"Splitter";
    return item;
}

// "Menu" as an array to append to (a node's other "Menu" types start afresh).
Json::Value& MenuArray(Json::Value& node)
{
    Json::Value& menu = node[L"Menu"];
    if (!menu.isArray()) menu = Json::Value(Json::arrayValue);
    return menu;
}

bool Listed(const CalcIndexFields& fields, int group)
{
    // The group is narrowed to 16 bits to match the record's field, so a group id of -1 would
    // compare as 65535. Any one of the hidden flags is enough to keep an indicator out of the
    // menus.
    return fields.kind == IndicatorKind && fields.group == static_cast<std::uint16_t>(group) &&
           (fields.flags & calcindex::HiddenFlags) == 0;
}

// Appends the indicators of `group` to `menu`; how many.
int AppendGroupIndicators(Json::Value& menu, int group, bool main, bool overlay)
{
    int added = 0;
    const int count = CalcIndexAdaptor::GetIndexCount();
    for (int position = 0; position <= count; ++position) {
        CalcIndexFields fields;
        // Positions that give no readable record are skipped, not treated as the end of the list,
        // and they do not count towards the result.
        if (!ReadCalcIndexInfo(CalcIndexAdaptor::GetIndexInfo(position), fields) || !Listed(fields, group)) continue;
        if (main && fields.name == "套利分析") continue;
        if (overlay && fields.overlay != 2 && fields.overlay != 4) continue;
        menu.append(MakeIndexMenuItem(fields.desc, fields.name, fields.name, overlay));
        ++added;
    }
    return added;
}

// A generator that clears and fills its own node, or else walks the node's children.
void ExpandOwnNode(Json::Value& node, int depth, const wchar_t* call, void (*self)(Json::Value&, int),
                   void (*build)(Json::Value&))
{
    if (!node.isObject() || depth >= CTitleBarMenus::MaxDepth) return;
    if (!CallIs(node, call)) return WalkChildren(node, depth, self);
    // The old children go before the new ones are built, so expanding the same node again on a
    // later refresh gives no duplicates. The generated children are not walked afterwards.
    node[L"Menu"] = Json::Value(Json::arrayValue);
    build(node);
}

Json::Value GroupItem(int group)
{
    Json::Value item(Json::objectValue);
    std::wstring name;
    GetCalcGroupName(IndicatorKind, group, name);
    item[L"Name"] = name;
    item[L"Menu"] = Json::Value(Json::arrayValue);
    return item;
}

}  // namespace

std::wstring ToolMenuPath() { return platform::JoinPath(platform::GetCfgFolder(), L"\\UICfg\\ToolMenu.json"); }

// Fills the shared list and the two outputs. When the file cannot be read as JSON,
// g_jsonTitleMenus keeps its former content, but specialFunc is assigned in either case.
// call47Menu changes only when an element with CtrlID 47 has an array as its "Menu"; with several
// of them the last one wins.
void LoadToolMenuFile(const std::wstring& path, Json::Value& specialFunc, Json::Value& call47Menu)
{
    g_jsonToolMenuFile = Veko::Utility::ReadJsonFile(path, {});
    if (!g_jsonToolMenuFile.isNull()) {
        g_jsonTitleMenus = MenuMember(g_jsonToolMenuFile, L"Menus");
        // The overrides go into the working list after the copy, so g_jsonToolMenuFile still holds
        // the menus as they were read.
        if (CZRFrameApp* app = GetFrameApp()) app->ApplyToolMenuOverrides(g_jsonTitleMenus);
    }
    specialFunc = MenuMember(g_jsonToolMenuFile, L"SpecialFunc");
    ForEachMenuElement(specialFunc, [&](const Json::Value& element) {
        if (MenuNumber(element, L"CtrlID") == 47 && MenuMember(element, L"Menu").isArray())
            call47Menu = element[L"Menu"];
    });
}

void ExpandBlockMenu(Json::Value& node, int depth)
{
    if (!node.isObject() || depth >= CTitleBarMenus::MaxDepth) return;
    if (CallIs(node, L"CreateBlockMenu")) {
        const auto base = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
        if (base) {
            Veko::Utility::Handle<MarketTree> tree(new MarketTree);
            tree->Clear();
            // The roots are read straight after this call, so the tree has to be filled by the
            // time it returns.
            base->SetUserMarketListener(tree);
            Json::Value menu(Json::arrayValue);
            for (const MarketTreeNode& root : tree->roots) menu.append(BuildBlockMenu(root));
            node[L"Menu"] = menu;
        }
        Json::Value& menu = MenuArray(node);
        menu.append(Splitter());
        const wchar_t* titles[] = { L"地域板块", L"行业板块", L"主题板块" };
        const wchar_t* values[] = { L"地域", L"行业", L"主题" };
        bool anyCategory = false;
        for (int i = 0; i < 3; ++i) {
            Json::Value category = BuildBlockCategory(L"栏目抬头", values[i], titles[i]);
            // BuildBlockCategory leaves "Menu" out when a category has no blocks. These three are
            // then dropped, and the closing splitter is added only if at least one of them stayed.
            if (!category.isMember(L"Menu")) continue;
            menu.append(category);
            anyCategory = true;
        }
        if (anyCategory) menu.append(Splitter());
        // The user's own blocks are listed even when there are none, unlike the three categories
        // above, so the heading is there with no sub-menu.
        menu.append(BuildBlockCategory(L"板块分类", L"自定义板块", L"自定义板块"));
    }
    // Runs for a block menu node as well, so items nested in what was just built are visited too;
    // the other expanders stop at their own node.
    WalkChildren(node, depth, [](Json::Value& child, int d) { ExpandBlockMenu(child, d); });
}

Json::Value BuildBlockCategory(const std::wstring& key, const std::wstring& value, const std::wstring& title)
{
    Json::Value category(Json::objectValue);
    category[L"Name"] = title;
    const auto base = Veko::Kernel::GetNamedService<Veko::Interface::BaseQuoteDataSvcI, L"BaseQuoteDataSvc">();
    if (!base) return category;
    Json::Value items(Json::arrayValue);
    for (const std::wstring& id : base->FindBlocks({ { key, value } })) {
        const auto block = base->FindBlock(id);
        if (!block) continue;  // a listed block the service no longer holds
        // Only the combination is skipped: an empty block with an ordinary id is still listed, and
        // so is a "Special" block that holds stocks.
        if (block->GetStocks().empty() && id.find(L"Special") != std::wstring::npos) continue;
        items.append(MakeBlockMenuItem(block->GetName(), block->GetIdentity()));
    }
    if (items.size() > 0) category[L"Menu"] = items;
    return category;
}

// The description is converted from GBK and becomes the visible text, while the name and the
// identity go through the ANSI conversion. "Overlap" is present only for overlay items, as the
// text "true" and not as a boolean.
Json::Value MakeIndexMenuItem(const std::string& gbkDesc, const std::string& name, const std::string& identity,
                              bool overlap)
{
    Json::Value item(Json::objectValue);
    item[L"Name"] = GbkToWide(gbkDesc.c_str());
    item[L"Call"] = L"ChangeTechIndex";
    item[L"HotKeyDesc"] = AnsiToWide(name);
    Json::Value params(Json::objectValue);
    params[L"Identity"] = AnsiToWide(identity);
    params[L"InstructFrom"] = L"SearchResult";
    if (overlap) params[L"Overlap"] = L"true";
    item[L"Param"] = params;
    return item;
}

// The first group, at position 0, belongs to the main chart and its indicators are listed flat,
// without a group heading. If that group has no name, nothing is added.
void BuildMainIndexItems(Json::Value& node)
{
    const int group = CalcIndexAdaptor::GetGroupID(IndicatorKind, 0);
    if (!CalcIndexAdaptor::GetGroupName(IndicatorKind, group)) return;
    AppendGroupIndicators(MenuArray(node), group, true, false);
}

void BuildSubIndexItems(Json::Value& node)
{
    Json::Value& menu = MenuArray(node);
    const int groups = CalcIndexAdaptor::GetGroupNum(IndicatorKind);
    // Starts at 1 because group 0 is offered by the main chart menu: with 4 groups, 1, 2 and 3
    // become sub-menus. A group without listed indicators still gets its heading here.
    for (int i = 1; i < groups; ++i) {
        Json::Value item = GroupItem(i);
        AppendGroupIndicators(item[L"Menu"], CalcIndexAdaptor::GetGroupID(IndicatorKind, i), false, false);
        menu.append(item);
    }
}

void ExpandMainIndexMenu(Json::Value& node, int depth)
{
    ExpandOwnNode(node, depth, L"SelectKMainIndex", &ExpandMainIndexMenu, &BuildMainIndexItems);
}

void ExpandSubIndexMenu(Json::Value& node, int depth)
{
    ExpandOwnNode(node, depth, L"SelectIndex", &ExpandSubIndexMenu, &BuildSubIndexItems);
}

namespace {
void BuildOverlayItems(Json::Value& node)
{
    Json::Value& menu = MenuArray(node);
    const int groups = CalcIndexAdaptor::GetGroupNum(IndicatorKind);
    for (int i = 0; i < groups; ++i) {
        Json::Value item = GroupItem(i);
        // Unlike the sub-chart menu, this one covers group 0 too and leaves out a group in which
        // no indicator can be overlaid.
        if (AppendGroupIndicators(item[L"Menu"], CalcIndexAdaptor::GetGroupID(IndicatorKind, i), false, true) > 0)
            menu.append(item);
    }
}
}  // namespace

void ExpandOverlayIndexMenu(Json::Value& node, int depth)
{
    ExpandOwnNode(node, depth, L"OlvpIndex", &ExpandOverlayIndexMenu, &BuildOverlayItems);
}

void BuildUserPageItems(Json::Value& node)
{
    Json::Value& menu = MenuArray(node);
    const Json::Value& pages = GetSharedPageList();
    ForEachMenuElement(MenuMember(pages, L"PageCfg"), [&](const Json::Value& entry) {
        const Json::Value& show = MenuMember(entry, L"Show");
        // Only a real boolean true shows a page; a missing "Show", the number 1 or the text "true"
        // all hide it.
        if (!show.isBool() || !show.asBool()) return;
        Json::Value item(Json::objectValue);
        const std::wstring name = MenuText(entry, L"Name");
        item[L"Name"] = name;
        item[L"Call"] = L"ShowNaviPage";
        Json::Value params(Json::objectValue);
        params[L"Name"] = name;
        params[L"NaviPageID"] = std::to_wstring(MenuNumber(entry, L"ID"));
        item[L"Param"] = params;
        menu.append(item);
    });
}

void ExpandUserPageMenu(Json::Value& node, int depth)
{
    ExpandOwnNode(node, depth, L"CreateUserPageMenu", &ExpandUserPageMenu, &BuildUserPageItems);
}

// Each expander reacts to a different "Call" text, so one element passes through all five and each
// changes only its own nodes.
void ExpandAllMenus(Json::Value& menuList)
{
    ForEachMenuElement(menuList, [](Json::Value& element) {
        ExpandBlockMenu(element);
        ExpandMainIndexMenu(element);
        ExpandSubIndexMenu(element);
        ExpandOverlayIndexMenu(element);
        ExpandUserPageMenu(element);
    });
}

// Gives back the file's content and a separate copy of its "PageCfg" entries. The list stays null,
// not an empty array, when there are no entries.
void LoadPageCfgFile(const std::wstring& path, Json::Value& file, Json::Value& list, bool& untouchable)
{
    file = Veko::Utility::ReadJsonFile(path, {});
    std::error_code ignored;
    // A file that is there but no JSON object is the user's to mend: it is never overwritten.
    untouchable = !file.isObject() && std::filesystem::exists(platform::WideToUtf8(path), ignored);
    if (!file.isObject()) file = Json::Value();
    list = Json::Value();
    ForEachMenuElement(MenuMember(file, L"PageCfg"), [&](const Json::Value& entry) {
        if (list.isNull()) list = Json::Value(Json::arrayValue);
        list.append(entry);
    });
}

// Replaces only the "PageCfg" member, so other members read from the file are written back with
// it. Returns false without touching the disk for an untouchable file; a file that did not exist
// starts as a new object.
bool SavePageCfgFile(const std::wstring& path, Json::Value& file, const Json::Value& list, bool untouchable)
{
    if (untouchable) return false;
    if (!file.isObject()) file = Json::Value(Json::objectValue);
    file[L"PageCfg"] = list;
    return Veko::Utility::WriteJsonFile(path, file, {});
}

namespace {
std::wstring PageCfgPath() { return platform::JoinPath(platform::GetCfgFolder(), L"\\UICfg\\PageCfg.json"); }
}  // namespace

void LoadPageCfg()
{
    CZRFrameApp* app = GetFrameApp();
    if (!app) return;
    LoadPageCfgFile(PageCfgPath(), app->m_systemPageFile, app->m_systemPageList, g_pageCfgUntouchable);
    g_pageCfgLoaded = true;
}

void SavePageCfg()
{
    CZRFrameApp* app = GetFrameApp();
    if (!app || !g_pageCfgLoaded) return;
    SavePageCfgFile(PageCfgPath(), app->m_systemPageFile, app->m_systemPageList, g_pageCfgUntouchable);
}
