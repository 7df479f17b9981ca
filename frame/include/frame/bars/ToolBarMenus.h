// The toolbar's three pop-up menus: the function selection (the expand button), the cycle menu
// (a "周期变换" button) and the user-cycle menu (a "自定义周期" button). Each opening builds the
// items afresh (a closed menu keeps none) from the toolbar configuration and the user's cycles
// (the global options' "Menu"), then shows them at the pointer.
//
// The item lists are built apart from the menus that show them, so what a menu offers reads the
// same with or without a window.
//
// User-interface thread only, as the toolbar and its menus are.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

class CDlgToolBar;
class CMenuWnd;

// One item as a menu takes it: under the sub-menu item `parent` (0: the top level).
struct ToolBarMenuItem {
    int parent { 0 };
    std::wstring text;
    int id { 0 };
    bool hasSubMenu { false };
    // 0 or 1 a check box; NoCheck none.
    int check { 255 };

    static constexpr int NoCheck = 255;
    bool operator==(const ToolBarMenuItem&) const = default;
};

// The ids of the two fixed items of the last cycle menu opened.
struct CycleMenuFixedIds {
    int manager { 1 };
    int addCycle { 2 };
};

inline constexpr int DrawingMenuId = 998;
inline constexpr int CycleFunctionsMenuId = 999;

// The function selection of a screen: "弹出" and "展开" left out, drawing-line functions
// (UIDs 500 to 699) under "画线分析" in their groups (640 to 699 directly under it), UIDs from
// 1000 under "周期", the rest at the top level.
std::vector<ToolBarMenuItem> FunctionMenuItems(int screen);
// The system cycles, the last a sub-menu with the user cycles and the two fixed items.
std::vector<ToolBarMenuItem> CycleMenuItems(const Json::Value& sysCycles, const Json::Value& userCycles,
                                            CycleMenuFixedIds& fixedIds);
// The user cycles, then "增加自定义周期" and "周期管理" numbered after the last cycle's UID.
std::vector<ToolBarMenuItem> UserCycleMenuItems(const Json::Value& userCycles, CycleMenuFixedIds& fixedIds);
// The user's own cycles: the global options' "Menu" array; an empty array when it is missing,
// not an array, or the service is not there.
Json::Value ReadUserCycles();

class ToolBarMenus {
public:
    enum class Kind { Functions, Cycles, UserCycles };

    explicit ToolBarMenus(CDlgToolBar& toolbar);
    ~ToolBarMenus();
    ToolBarMenus(const ToolBarMenus&) = delete;
    ToolBarMenus& operator=(const ToolBarMenus&) = delete;

    // Builds the menu and shows it at the screen point.
    void Open(Kind kind, POINT screenPoint);
    // What a chosen item does (the menus' command callback); id 0 is a menu closed without a
    // choice and does nothing.
    void OnFunctionChosen(int id);
    void OnCycleChosen(int id);
    void OnUserCycleChosen(int id);

    const CycleMenuFixedIds& FixedIds() const { return m_fixedIds; }
    // The menu of a kind; made on first use.
    CMenuWnd& Menu(Kind kind);

private:
    // "周期管理" and "增加自定义周期" post their window messages to the toolbar; false for other ids.
    bool RunFixedItem(int id);
    // The record of a cycle, with "Interval", "Cycle" and "Assigned" added, to "ChangeCycle",
    // then the keyboard focus to the active window.
    void ChangeCycle(int id, const Json::Value& record);

    CDlgToolBar& m_toolbar;
    std::unique_ptr<CMenuWnd> m_menus[3];
    CycleMenuFixedIds m_fixedIds;
};
