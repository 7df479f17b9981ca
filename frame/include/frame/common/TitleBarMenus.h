// The title bar's JSON menu descriptions: item numbering, building an owner-drawn menu from a
// description, the item states that follow numbered messages, and the rule that picks what a
// chosen item runs. Works on JSON values alone, so it needs no window of its own.
// User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

class CMenuWnd;

// The elements of a "Menu" (an array, or an object walked in key order); none for any other type.
void ForEachMenuElement(const Json::Value& menu, const std::function<void(const Json::Value&)>& visit);
void ForEachMenuElement(Json::Value& menu, const std::function<void(Json::Value&)>& visit);

// Texts and numbers of a description read as the descriptions' defaults: empty, 0, false.
const Json::Value& MenuMember(const Json::Value& object, const wchar_t* key);
std::wstring MenuText(const Json::Value& object, const wchar_t* key);
int MenuNumber(const Json::Value& object, const wchar_t* key);
// An "id" or "CtrlID" text (or number) read as a decimal number; 0 when it is none.
int MenuItemId(const Json::Value& item);

// What a chosen item runs.
enum class MenuChoice {
    Nothing,  // no matching entry and no "Call"
    Entry,    // an "Operation" entry selected by the check or text state
    Item,     // the item's own "Call"
};
MenuChoice SelectMenuEntry(const Json::Value& item, Json::Value& entry);

class CTitleBarMenus {
public:
    static constexpr int FirstIdCounter = 10011;
    // Deeper sub-menus are not walked: a description nested beyond it is cut there.
    static constexpr int MaxDepth = 32;

    // Registers one message number with the owner's message receiver.
    std::function<void(std::uint32_t)> registerMsg;
    // Posts a query on the normal centre: (number, body, with the owner as sender).
    std::function<void(std::uint32_t, const Json::Value&, bool)> postQuery;

    int m_nIdCounter { FirstIdCounter };

    // The next id, written as decimal text.
    std::wstring NextId();
    void NumberMenuItems(Json::Value& item, int& counter, int depth = 0);
    // Every element of the menu list, then of the CtrlID-47 menu, from the id counter.
    void NumberAllMenus(Json::Value& menuList, Json::Value& call47Menu);

    // The item and its direct sub-items, then each sub-item's own sub-items by further calls.
    void AppendMenuItems(CMenuWnd& menu, int parentId, const Json::Value& item, HWND owner, int depth = 0);

    void RegisterItemStates(const Json::Value& item, const Json::Value& queryBody, int depth = 0);
    void RegisterStateMsg(std::uint32_t number);
    const std::set<int>& RegisteredStateMsgs() const { return m_setStateMsgs; }

    void OnStateMessage(std::uint32_t number, const Json::Value& body, Json::Value& menuList);
    static void ApplyStateMessage(std::uint32_t number, Json::Value& item, const Json::Value& body, int depth = 0);

private:
    std::set<int> m_setStateMsgs;
};
