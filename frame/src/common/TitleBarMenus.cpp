#include "frame/common/TitleBarMenus.h"

#include <cwchar>

#include "charts/menu/MenuWnd.h"
#include "frame/options/FrameOptions.h"
#include "sdk/component/ContentWindowSvcI.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/window/ContentWindowI.h"

namespace {

constexpr wchar_t SplitterName[] = L"Splitter";

template <class V, class F>
void VisitElements(V& menu, const F& visit)
{
    if (menu.isArray()) {
        for (Json::ArrayIndex i = 0; i < menu.size(); ++i) visit(menu[i]);
    } else if (menu.isObject()) {
        for (const std::wstring& name : menu.getMemberNames()) visit(menu[name]);
    }
}

std::wstring HotKeyText(const Json::Value& item)
{
    std::wstring text = MenuText(item, L"HotKeyDesc");
    const auto shortcuts = Veko::Kernel::GetNamedService<Veko::Interface::ShortcutSvcI, L"ShortcutSvc">();
    if (shortcuts) {
        std::wstring answer = shortcuts->GetShortcutText(MenuText(item, L"Name"));
        if (!answer.empty()) text = std::move(answer);
    }
    return text;
}

std::wstring Caption(const Json::Value& item)
{
    const Json::Value& textInfo = MenuMember(item, L"TextInfo");
    const std::wstring state = MenuText(textInfo, L"TextState");
    if (state.empty()) return MenuText(item, L"Name");
    std::wstring caption;
    bool found = false;
    VisitElements(MenuMember(textInfo, L"DefinedTextDesc"), [&](const Json::Value& desc) {
        if (!found && MenuText(desc, L"DefinedState") == state) {
            caption = MenuText(desc, L"DefinedDesc");
            found = true;
        }
    });
    return caption;
}

bool Checked(const Json::Value& item, const Json::Value& stateSource)
{
    const Json::Value& check = MenuMember(item, L"CheckInfo");
    const std::wstring defined = MenuText(check, L"DefinedCheckState");
    const std::wstring state = MenuText(check, L"CheckState");
    if (!state.empty() && state == defined) return true;
    const std::wstring key = MenuText(check, L"StateKey");
    if (key.empty()) return false;
    const std::wstring held = MenuText(stateSource, key.c_str());
    return !held.empty() && held == defined;
}

// The active content window's parameters, or null.
Json::Value ActiveWindowParams()
{
    const auto windows = Veko::Kernel::GetNamedService<Veko::Interface::ContentWindowSvcI, L"ContentWindowSvc">();
    if (!windows) return {};
    const auto active = windows->GetActiveWindow();
    if (!active) return {};
    Json::Value params;
    if (!active->GetParam(params)) return {};
    return params;
}

bool HasSubItems(const Json::Value& item)
{
    bool any = false;
    VisitElements(MenuMember(item, L"Menu"), [&](const Json::Value&) { any = true; });
    return any;
}

void Append(CMenuWnd& menu, int parentId, const Json::Value& item, HWND owner, bool separator, const Json::Value& source)
{
    const std::wstring caption = separator ? std::wstring() : Caption(item);
    const std::wstring hotKey = HotKeyText(item);
    const std::wstring image = MenuText(item, L"Image");
    menu.AppendItem(parentId, caption.c_str(), MenuItemId(item), static_cast<int>(owner), HasSubItems(item),
                    separator ? MenuItemSeparator : BYTE(0), FrameOptions::Values().menuItemHeight, 0,
                    Checked(item, source) ? 1 : 0, 0, image.empty() ? nullptr : image.c_str(),
                    separator ? nullptr : hotKey.c_str());
}

}  // namespace

void ForEachMenuElement(const Json::Value& menu, const std::function<void(const Json::Value&)>& visit)
{
    VisitElements(menu, visit);
}

void ForEachMenuElement(Json::Value& menu, const std::function<void(Json::Value&)>& visit) { VisitElements(menu, visit); }

const Json::Value& MenuMember(const Json::Value& object, const wchar_t* key)
{
    if (!object.isObject()) return Json::Value::null;
    return object[key];
}

std::wstring MenuText(const Json::Value& object, const wchar_t* key)
{
    const Json::Value& value = MenuMember(object, key);
    return value.isString() ? value.asString() : std::wstring();
}

int MenuNumber(const Json::Value& object, const wchar_t* key)
{
    const Json::Value& value = MenuMember(object, key);
    if (value.isInt()) return value.asInt();
    if (value.isUInt() || value.isIntegral() || value.isDouble()) {
        const double number = value.asDouble();
        if (number >= -2147483648.0 && number <= 2147483647.0) return static_cast<int>(number);
    }
    return 0;
}

int MenuItemId(const Json::Value& item)
{
    const Json::Value& id = MenuMember(item, L"id");
    if (id.isIntegral()) return MenuNumber(item, L"id");
    if (!id.isString()) return 0;
    // Decimal text only; anything else is 0.
    const std::wstring text = id.asString();
    if (text.empty() || text.size() > 10) return 0;
    long long value = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        value = value * 10 + (c - L'0');
    }
    return value > 2147483647LL ? 0 : static_cast<int>(value);
}

MenuChoice SelectMenuEntry(const Json::Value& item, Json::Value& entry)
{
    const Json::Value& operations = MenuMember(item, L"Operation");
    auto pick = [&](const wchar_t* stateKey, const std::wstring& state) {
        bool found = false;
        VisitElements(operations, [&](const Json::Value& candidate) {
            if (!found && MenuText(candidate, stateKey) == state) {
                entry = candidate;
                found = true;
            }
        });
        return found;
    };
    const std::wstring checkState = MenuText(MenuMember(item, L"CheckInfo"), L"CheckState");
    if (!checkState.empty() && pick(L"CheckState", checkState)) return MenuChoice::Entry;
    const std::wstring textState = MenuText(MenuMember(item, L"TextInfo"), L"TextState");
    if (!textState.empty() && pick(L"TextState", textState)) return MenuChoice::Entry;
    if (!MenuText(item, L"Call").empty()) {
        entry = item;
        return MenuChoice::Item;
    }
    return MenuChoice::Nothing;
}

std::wstring CTitleBarMenus::NextId() { return std::to_wstring(++m_nIdCounter); }

void CTitleBarMenus::NumberMenuItems(Json::Value& item, int& counter, int depth)
{
    if (!item.isObject() || depth >= MaxDepth) return;
    item[L"id"] = std::to_wstring(++counter);
    VisitElements(item[L"Menu"], [&](Json::Value& child) { NumberMenuItems(child, counter, depth + 1); });
}

void CTitleBarMenus::NumberAllMenus(Json::Value& menuList, Json::Value& call47Menu)
{
    VisitElements(menuList, [&](Json::Value& element) { NumberMenuItems(element, m_nIdCounter); });
    VisitElements(call47Menu, [&](Json::Value& element) { NumberMenuItems(element, m_nIdCounter); });
}

void CTitleBarMenus::AppendMenuItems(CMenuWnd& menu, int parentId, const Json::Value& item, HWND owner, int depth)
{
    if (!item.isObject() || depth >= MaxDepth) return;
    Json::Value source;
    if (MenuMember(item, L"FetchAndUpdateState").isBool() && item[L"FetchAndUpdateState"].asBool())
        source = ActiveWindowParams();
    const bool separator = MenuText(item, L"Type") == SplitterName || MenuText(item, L"Name") == SplitterName;
    Append(menu, parentId, item, owner, separator, source);
    const int id = MenuItemId(item);
    VisitElements(MenuMember(item, L"Menu"), [&](const Json::Value& sub) {
        if (!sub.isObject()) return;
        Append(menu, id, sub, owner, MenuText(sub, L"Type") == SplitterName, source);
        if (depth + 1 >= MaxDepth) return;
        const int subId = MenuItemId(sub);
        VisitElements(MenuMember(sub, L"Menu"),
                      [&](const Json::Value& element) { AppendMenuItems(menu, subId, element, owner, depth + 2); });
    });
}

void CTitleBarMenus::RegisterItemStates(const Json::Value& item, const Json::Value& queryBody, int depth)
{
    if (!item.isObject() || depth >= MaxDepth) return;
    const wchar_t* blocks[] = { L"TextInfo", L"CheckInfo", L"EnableInfo" };
    for (const wchar_t* block : blocks) {
        const Json::Value& info = MenuMember(item, block);
        const int stateMsg = MenuNumber(info, L"StateMsg");
        if (stateMsg != 0) RegisterStateMsg(static_cast<std::uint32_t>(stateMsg));
        const int queryMsg = MenuNumber(info, L"QueryMsg");
        if (queryMsg != 0 && postQuery) {
            const bool text = std::wcscmp(block, L"TextInfo") == 0;
            postQuery(static_cast<std::uint32_t>(queryMsg), text ? queryBody : Json::Value(), text);
        }
    }
    VisitElements(MenuMember(item, L"Menu"), [&](const Json::Value& sub) { RegisterItemStates(sub, queryBody, depth + 1); });
}

void CTitleBarMenus::RegisterStateMsg(std::uint32_t number)
{
    if (!m_setStateMsgs.insert(static_cast<int>(number)).second) return;
    if (registerMsg) registerMsg(number);
}

void CTitleBarMenus::OnStateMessage(std::uint32_t number, const Json::Value& body, Json::Value& menuList)
{
    VisitElements(menuList, [&](Json::Value& element) { ApplyStateMessage(number, element, body); });
}

void CTitleBarMenus::ApplyStateMessage(std::uint32_t number, Json::Value& item, const Json::Value& body, int depth)
{
    if (!item.isObject() || depth >= MaxDepth) return;
    const std::wstring state = MenuText(body, L"State");
    const struct {
        const wchar_t* block;
        const wchar_t* member;
    } blocks[] = { { L"CheckInfo", L"CheckState" }, { L"TextInfo", L"TextState" }, { L"EnableInfo", L"EnableState" } };
    for (const auto& [block, member] : blocks) {
        const int stateMsg = MenuNumber(MenuMember(item, block), L"StateMsg");
        if (stateMsg != 0 && static_cast<std::uint32_t>(stateMsg) == number) item[block][member] = state;
    }
    if (item.isMember(L"Menu"))
        VisitElements(item[L"Menu"], [&](Json::Value& sub) { ApplyStateMessage(number, sub, body, depth + 1); });
}
