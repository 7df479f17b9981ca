// Submenus that the K-line chart's own menus, its context menu and the time-sharing chart's
// context menu share. Each appends one submenu item to `*parent`; every item that can be chosen
// or opens a submenu gets the attribute map at its position in `attrs`, its command identifier
// being `*baseId` plus that position and its item data the position. `item` is filled for each
// insertion; `attr` is the template of the submenu items' maps (its "Identity" is changed).
//
// The indicator lists come from the formula engine's catalogue. User-interface thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/winmenu.h"

class CKLineWindowSingleGraph;
namespace Veko {
class STKPTR;
}

using MenuAttributes = std::map<std::wstring, std::wstring>;

// "叠加主图指标" (forSubGraph 0: placement codes 2 and 4) or "叠加副图指标" (1, 5 and 6) with
// the engine's groups under "选择指标" and "清空叠加指标"; indicator items are
// {"Identity": name, "Type": "叠加指标"}.
void BuildOverlayIndexMenu(HMENU* parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int* baseId,
                           MenuAttributes& attr, int forSubGraph);
// "技术分析": every listed indicator by group, {"Identity": name, "Type": "指标"}; with
// skipSpecialGroups the groups "特色指标" and "其他类型" are left out.
void BuildTechIndexMenu(HMENU* parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int* baseId,
                        MenuAttributes& attr, int skipSpecialGroups);
// "自定义周期": the user's cycles of the options' "Menu" list, items of "Type" "SelfCycleList"
// whose "Data" is the entry's "Param" with "Cycle" and "Interval" added, as JSON text.
void BuildCustomCycleMenu(MenuAttributes& attr, MENUITEMINFOW* item, int baseId, std::vector<MenuAttributes>& attrs,
                          HMENU parent);

// Appends one string item (a submenu item when `submenu` is set) at the end of `menu` with the
// identifier base + attrs.size() and that size as item data, then appends `itemAttr`.
void AppendMenuAttributeItem(HMENU menu, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int baseId,
                             const std::wstring& text, const MenuAttributes& itemAttr, HMENU submenu = HMENU(),
                             UINT state = 0);
// "分时主图坐标" of the time-sharing chart: "普通坐标" (checked when `normal`), "满占坐标" (checked
// otherwise), a separator and "反转坐标" (checked when `reversed`), appended to `parent`.
void BuildTrendCoordinateMenu(HMENU parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int baseId,
                              MenuAttributes& attr, bool reversed, bool normal);
// "商品叠加": each overlaid instrument checked ({"Identity": its BRCode, "Type": "已叠加的品种"}),
// then "选择叠加品种" and "清空叠加品种". The trend form's overlay items also carry "STK".
void BuildOverlayStockMenu(CKLineWindowSingleGraph& chart, HMENU* parent, MENUITEMINFOW* item,
                           std::vector<MenuAttributes>& attrs, int* baseId, MenuAttributes& attr);
void BuildTrendOverlayStockMenu(HMENU* parent, MENUITEMINFOW* item, std::vector<MenuAttributes>& attrs, int* baseId,
                                MenuAttributes& attr, const std::vector<Veko::STKPTR>& overlays);
// "主图形态": the listed indicators of the engine's first group (never "套利分析" itself), those of
// pane 0 checked; items {"Identity": name, "Type": "指标"}. Nothing without a group.
void BuildMainPatternMenu(CKLineWindowSingleGraph& chart, HMENU* parent, MENUITEMINFOW* item,
                          std::vector<MenuAttributes>& attrs, int* baseId, MenuAttributes& attr);
