/*
 * Shows the theme service's schemes in a combo and, for the chosen one, the colours or pens of one
 * item group in an owner-drawn list, with a strip below it to switch groups. Clicks on cells of a
 * non-system scheme gather edits in two maps, keyed by scheme and then by item. Drawing looks in
 * these maps first and then asks the theme service, so unsaved edits show at once. OnOK hands the
 * edits to the service and saves the schemes, while copying and deleting a scheme go to the
 * service immediately. An empty scheme identity means that nothing is selected.
 */
#include "settings/colors/DlgSetColor.h"

#include <cwchar>

#include "platform/afx/afxdlgs.h"
#include "platform/winuser_controls.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/ThemeSvcI.h"
#include "sdk/files/JsonFile.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/ui/ThemeValues.h"
#include "sdk/util/DpiScale.h"
#include "sdk/util/TextFormat.h"
#include "platform/paths.h"
#include "settings/colors/DlgColorCfgName.h"
#include "settings/dialog/PageControls.h"
#include "settings/shell/SettingsTemplates.h"

namespace zrconfig {

namespace {

using Veko::Interface::ThemeSvcI;
using TextMap = ThemeSvcI::TextMap;

constexpr int HintId = 12066;

Veko::Utility::Handle<ThemeSvcI> Themes() { return Veko::Kernel::GetNamedService<ThemeSvcI, L"ThemeSvc">(); }

TextMap ForTheme(const std::wstring& identity) { return { { L"ThemeID", identity } }; }

// The key of an item's pen, both in the theme's "Pen" values and in m_penEdits: "最新价线" gives
// "最新价线画笔". Colour edits use the bare item name instead.
std::wstring PenKey(const std::wstring& item) { return item + L"画笔"; }

// The member values of a group that are texts, in order; an array's elements or an object's
// member values alike.
std::vector<std::wstring> GroupTexts(const Json::Value& group)
{
    // Members that are not texts are left out without a gap, so a list row counts texts only, not
    // places in the file's group.
    std::vector<std::wstring> items;
    if (!group.isArray() && !group.isObject()) return items;
    for (const Json::Value& item : group)
        if (item.isString()) items.push_back(item.asString());
    return items;
}

// GroupItems returns a reference, so its answer for an unknown title must outlive the call.
const std::vector<std::wstring> NoItems;

}  // namespace

CDlgSetColor::CDlgSetColor() : CSettingsPage(TemplateId)
{
    m_rowHeight = ScaleY(20);
    m_headHeight = ScaleY(20);
    m_comboItemHeight = ScaleY(18);
    m_stripHeight = ScaleY(25);
}

CDlgSetColor::~CDlgSetColor() = default;

platform::DialogTemplate CDlgSetColor::Template()
{
    constexpr DWORD Visible = WS_CHILD | WS_VISIBLE;
    constexpr DWORD Tab = Visible | WS_TABSTOP;
    platform::DialogTemplate t = PageTemplate(TemplateId);
    t.Control(-1, L"Static", L"配色方案", Visible, 8, 9, 36, 8);
    t.Control(SchemeListId, L"ComboBox", L"", Tab | WS_VSCROLL | CBS_DROPDOWNLIST, 46, 6, 120, 120);
    t.Control(CopyId, L"Button", L"另存方案", Tab, 174, 5, 50, 14);
    t.Control(DeleteId, L"Button", L"删除方案", Tab, 230, 5, 50, 14);
    // Has no WS_VISIBLE: the control only reserves the rectangle in which OnInitDialog creates the
    // list.
    t.Control(PlaceholderId, L"Static", L"Static", WS_CHILD, 8, 24, 306, 200);
    t.Control(HintId, L"Static", L"(需另存为自定义方案才能修改)", Visible, 8, 248, 200, 8);
    return t;
}

std::wstring CDlgSetColor::ColourText(COLORREF c)
{
    // A COLORREF holds red in its low byte, the text holds red first, so the outer bytes change
    // places. RGB(255, 128, 0) is 0x000080FF; its parts become 0xFF0000, 0x8000 and 0, and the
    // text is "0xff8000".
    const unsigned rgb = ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    return FormatText(L"0x%06x", rgb);
}

BOOL CDlgSetColor::OnInitDialog()
{
    CSettingsPage::OnInitDialog();
    m_widthCombo.Make(this, WidthComboId, 40, 260, m_comboItemHeight);
    m_widthCombo.Fill(CLineCombox::WidthKind);
    m_styleCombo.Make(this, StyleComboId, 85, 260, m_comboItemHeight);
    m_styleCombo.Fill(CLineCombox::StyleKind);

    if (const auto themes = Themes()) {
        m_ids = themes->GetThemeList();
        for (const std::wstring& identity : m_ids ? *m_ids : std::vector<std::wstring>()) {
            const auto info = themes->GetThemeInfo(identity);
            // The presence of "System" makes a theme a system scheme, whatever its value. The set
            // answers IsSystemScheme; the vector keeps the service's order, whose first entry
            // OnDelete falls back to.
            if (!info || !info->count(L"Name") || !info->count(L"System")) continue;
            m_systemOrder.push_back(identity);
            m_system.insert(identity);
        }
        const auto current = themes->GetCurrentThemeId();
        FillSchemes(current ? *current : std::wstring());
    }

    RECT place {};
    if (CWnd* placeholder = GetDlgItem(PlaceholderId)) {
        // GetWindowRect answers in screen coordinates, but the list and the strip are placed in
        // the page's client coordinates.
        placeholder->GetWindowRect(&place);
        ScreenToClient(&place);
    }
    m_list.Create(place, this, ItemListId);
    m_list.OwerDrawData();
    m_list.SetColorScheme(100);
    m_list.DrawBKDefault();
    m_list.SetAlternateDrawBk();
    m_list.SetItemHeight(m_rowHeight);
    m_list.SetTitleHeight(m_headHeight);
    // DrawCell is static and reaches the page through its user pointer, which it casts back to
    // CDlgSetColor; the pointer given here must therefore be the page itself.
    m_list.SetvoidPoint(this);
    m_list.m_pfnDrawCell = &CDlgSetColor::DrawCell;
    m_list.m_pfnDrawHead = &CDlgSetColor::DrawHead;
    m_list.ShowWindow(SW_SHOW);
    m_strip.SetRect(RECT { place.left, place.bottom + 2, place.right, place.bottom + 2 + m_stripHeight }, m_stripHeight);
    // Sets the plain columns first because ReadGroups returns before SelectGroup when the file has
    // no "Color" object; the list then still has its headings.
    SetColumns(false);
    ReadGroups();
    return TRUE;
}

// Refills the combo from a fresh theme list and selects the given scheme. When `select` is empty
// or not among the named themes, no row is selected and SelectedScheme answers empty.
void CDlgSetColor::FillSchemes(const std::wstring& select)
{
    const auto themes = Themes();
    if (!themes) return;
    m_ids = themes->GetThemeList();
    CComboBox* list = static_cast<CComboBox*>(GetDlgItem(SchemeListId));
    if (!list) return;
    list->ResetContent();
    for (std::size_t i = 0; m_ids && i < m_ids->size(); ++i) {
        const auto info = themes->GetThemeInfo((*m_ids)[i]);
        if (!info || !info->count(L"Name")) continue;
        const int index = list->AddString(info->at(L"Name").c_str());
        // The item data is the index in m_ids, which differs from the combo row once a theme
        // without a name is skipped: with three themes and the second unnamed, the third stands in
        // row 1 with data 2.
        list->SetItemData(index, static_cast<DWORD_PTR>(i));
        if ((*m_ids)[i] == select) list->SetCurSel(index);
    }
}

// Loads the groups from "UICfg/ThemeModifyItem.json": each member of its "Color" object is a
// group, with the member's name as title and its texts as items. Without that object the groups
// and the strip stay empty.
void CDlgSetColor::ReadGroups()
{
    const Json::Value file =
        Veko::Utility::ReadJsonFile(platform::JoinPath(GetCfgFolder(), L"UICfg/ThemeModifyItem.json"), {});
    const Json::Value colour = file.isObject() ? file.get(L"Color", Json::Value()) : Json::Value();
    m_groups.clear();
    m_groupOrder.clear();
    m_strip.Clear();
    if (!colour.isObject()) return;
    for (auto it = colour.begin(); it != colour.end(); ++it) {
        const std::wstring title = it.name();
        // Should several titles carry the mark, the last one stays as m_lineGroupTitle;
        // SelectGroup tests the title itself, so each such group is still shown in line mode.
        if (title.find(LineGroupMark) != std::wstring::npos) {
            m_lineGroupTitle = title;
            m_lineGroup = *it;
        }
        m_groups[title] = GroupTexts(*it);
        m_groupOrder.push_back(title);
        // Name and caption are the same text, so the strip's selected name can go straight to
        // SelectGroup as the key of m_groups.
        m_strip.Add(title, title);
    }
    if (!m_groupOrder.empty()) SelectGroup(m_groupOrder.front());
}

// The reference points into m_groups and is valid only until ReadGroups clears the map.
const std::vector<std::wstring>& CDlgSetColor::GroupItems(const std::wstring& title) const
{
    const auto found = m_groups.find(title);
    return found == m_groups.end() ? NoItems : found->second;
}

// Rebuilds the columns for a mode. The unscaled widths add up to 450 either way, 50 + 340 + 60 or
// 50 + 240 + 80 + 80, so the line style column takes its room from the item column.
void CDlgSetColor::SetColumns(bool lineMode)
{
    m_list.ResetColumn();
    const auto column = [&](const wchar_t* title, int width) {
        wchar_t text[32] {};
        // Copying at most 31 characters leaves the last zero of the buffer as terminator, which
        // wcsncpy does not write itself for a longer title.
        std::wcsncpy(text, title, 31);
        m_list.AddColumn(text, ScaleX(width), DT_CENTER | DT_SINGLELINE | DT_VCENTER, DT_LEFT | DT_SINGLELINE | DT_VCENTER);
    };
    column(L"序号", 50);
    column(L"配置项", lineMode ? 240 : 340);
    column(L"颜色", lineMode ? 80 : 60);
    if (lineMode) column(L"线型", 80);
}

void CDlgSetColor::SelectGroup(const std::wstring& title)
{
    // The group and the mode are set before the columns and the row count, because drawing takes
    // its item from m_currentGroup and chooses between pen and colour by m_lineMode.
    m_currentGroup = title;
    m_lineMode = title.find(LineGroupMark) != std::wstring::npos;
    SetColumns(m_lineMode);
    m_list.SetItemCount(static_cast<int>(GroupItems(title).size()), TRUE);
    Redraw();
}

void CDlgSetColor::ModeFourStep()
{
    ++m_modeFourSteps;
    // The strip's selection and the list's group are separate states, so both are moved to the
    // line group.
    m_strip.SelectByName(m_lineGroupTitle);
    SelectGroup(m_lineGroupTitle);
}

std::wstring CDlgSetColor::SelectedScheme() const
{
    // The list helpers take a page that is not const; the cast is only for reading the selection
    // and its item data.
    auto* self = const_cast<CDlgSetColor*>(this);
    const int selected = ListSelection(*self, SchemeListId);
    if (selected < 0 || !m_ids) return {};
    const std::size_t index = ListItemData(*self, SchemeListId, selected);
    return index < m_ids->size() ? (*m_ids)[index] : std::wstring();
}

bool CDlgSetColor::IsSystemScheme(const std::wstring& identity) const { return m_system.count(identity) != 0; }

// The item name of a row in the current group. A row outside the group, -1 included, gives the
// empty text, which the click and commit paths take as nothing to edit.
std::wstring CDlgSetColor::RowItem(int row) const
{
    const std::vector<std::wstring>& items = GroupItems(m_currentGroup);
    return row >= 0 && row < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(row)] : std::wstring();
}

COLORREF CDlgSetColor::ItemColour(const std::wstring& item) const
{
    const std::wstring scheme = SelectedScheme();
    // An unsaved edit of the selected scheme wins over the stored theme. It is kept as the text
    // that will be saved, so it is parsed with the same reader as the theme's own value.
    if (const auto edits = m_colourEdits.find(scheme); edits != m_colourEdits.end()) {
        if (const auto edit = edits->second.find(item); edit != edits->second.end())
            return ParseColorValue({ { L"Color", edit->second } }, L"Color");
    }
    const auto themes = Themes();
    const auto values = themes ? themes->GetThemeItem(L"Color", item, ForTheme(scheme)) : nullptr;
    // An item the theme does not have shows as 0, which is black.
    return values ? ParseColorValue(*values, L"Color") : 0;
}

CDlgSetColor::Pen CDlgSetColor::ThemePen(const std::wstring& identity, const std::wstring& item) const
{
    const auto themes = Themes();
    const auto read = [&](const std::wstring& key) {
        Pen pen;
        const auto values = themes ? themes->GetThemeItem(L"Pen", key, ForTheme(identity)) : nullptr;
        if (!values || values->empty()) return pen;
        pen.colour = ParseColorValue(*values, L"颜色");
        pen.style = values->count(L"线型") ? WStringToInt(values->at(L"线型")) : 0;
        pen.width = values->count(L"宽度") ? WStringToInt(values->at(L"宽度")) : 0;
        // Styles 0 to 4 are the GDI pens from PS_SOLID to PS_DASHDOTDOT. Any other number becomes
        // solid; 5, for one, is PS_NULL and would draw nothing.
        if (pen.style < 0 || pen.style > 4) pen.style = 0;
        return pen;
    };
    Pen pen = read(PenKey(item));
    // The last-price line's pen may stand under its name alone.
    if (pen.width == 0 && item == L"最新价线") pen = read(item);
    return pen;
}

CDlgSetColor::Pen CDlgSetColor::ItemPen(const std::wstring& item) const
{
    const std::wstring scheme = SelectedScheme();
    // A pen edit holds the whole pen, so once there is one, none of colour, style and width comes
    // from the theme any more.
    if (const auto edits = m_penEdits.find(scheme); edits != m_penEdits.end()) {
        if (const auto edit = edits->second.find(PenKey(item)); edit != edits->second.end()) return edit->second;
    }
    return ThemePen(scheme, item);
}

void CDlgSetColor::DrawHead(HDC dc, UINT, RECT& rect, const OwnerDrawColumn* column, UINT, CWnd*)
{
    if (!column) return;
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawTextW(dc, column->title, -1, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

void CDlgSetColor::DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd*, void* user, CVkOwnerDrawList*)
{
    auto* page = static_cast<CDlgSetColor*>(user);
    if (!page || !rect) return;
    const std::wstring item = page->RowItem(row);
    RECT r = *rect;
    ::SetBkMode(dc, TRANSPARENT);
    // The previous font is selected back at the end only when a font was given; otherwise this
    // value is a mere placeholder.
    const auto oldFont = font ? ::SelectObject(dc, font) : platform::AnyGdiObject();
    if (column == 0) {
        const std::wstring number = std::to_wstring(row + 1);
        ::DrawTextW(dc, number.c_str(), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    } else if (column == 1) {
        ::DrawTextW(dc, item.c_str(), -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    } else if (column == ColourColumn) {
        const COLORREF colour = page->m_lineMode ? page->ItemPen(item).colour : page->ItemColour(item);
        RECT swatch { r.left + 4, r.top + 3, r.right - 4, r.bottom - 3 };
        // Made anew for every cell drawn, so it must be deleted here, or each repaint would leak
        // GDI objects.
        const HBRUSH brush = ::CreateSolidBrush(colour);
        ::FillRect(dc, &swatch, brush);
        ::DeleteObject(brush);
    } else if (column == StyleColumn && page->m_lineMode) {
        // The sample is drawn with width 1, not the pen's stored width: CreatePen gives dashed and
        // dotted lines only up to that width.
        const HPEN pen = ::CreatePen(page->ItemPen(item).style, 1, RGB(0, 0, 0));
        // The old pen is kept to be selected back first, since a pen must not be deleted while it
        // is selected into a device context.
        const auto old = ::SelectObject(dc, pen);
        const int middle = (r.top + r.bottom) / 2;
        ::MoveToEx(dc, r.left + 5, middle, nullptr);
        ::LineTo(dc, r.right - 5, middle);
        ::SelectObject(dc, old);
        ::DeleteObject(pen);
    }
    if (font) ::SelectObject(dc, oldFont);
}

void CDlgSetColor::OnCellClicked(int column, int row)
{
    // Must come before m_clicked is overwritten: the commit writes the combo's choice to the row
    // that m_clicked still names, the one the combo was opened on.
    CommitLineCombo();
    m_clicked = POINT { column, row };
    const std::wstring scheme = SelectedScheme();
    const std::wstring item = RowItem(row);
    // System schemes are read-only here, so a click on one starts no edit; the user has to copy
    // the scheme first.
    if (scheme.empty() || IsSystemScheme(scheme) || item.empty()) return;
    if (column == ColourColumn) {
        CColorDialog dialog(m_lineMode ? ItemPen(item).colour : ItemColour(item), CC_FULLOPEN, this);
        if (dialog.DoModal() != IDOK) return;
        const COLORREF colour = dialog.GetColor();
        if (m_lineMode) {
            // Starts from the full current pen so that its style and width survive in the edit
            // when only the colour changes.
            Pen pen = ItemPen(item);
            pen.colour = colour;
            m_penEdits[scheme][PenKey(item)] = pen;
        } else {
            m_colourEdits[scheme][item] = ColourText(colour);
        }
        Redraw();
    } else if (column == StyleColumn && m_lineMode && m_styleCombo.GetSafeHwnd()) {
        // The cell's rectangle is relative to the list, while the combo is placed relative to the
        // page. The 2 makes MapWindowPoints convert both corners of the rectangle.
        RECT cell = m_list.GetCellRect(POINT { column, row });
        ::MapWindowPoints(m_list.GetSafeHwnd(), GetSafeHwnd(), reinterpret_cast<POINT*>(&cell), 2);
        ::SetWindowPos(m_styleCombo.GetSafeHwnd(), HWND_TOP, cell.left, cell.top, cell.right - cell.left, cell.bottom - cell.top,
                       SWP_SHOWWINDOW);
        // Preselects the current style, so that closing the combo without a new choice commits the
        // style the pen already has.
        m_styleCombo.SelectData(ItemPen(item).style);
    }
}

// Hides the line combos and, if the style combo was open on a style cell, enters its choice as a
// pen edit. With no combo open it changes nothing, so callers need not check first.
void CDlgSetColor::CommitLineCombo()
{
    // Read before the loop below, because hiding the window clears WS_VISIBLE.
    const bool open = m_styleCombo.GetSafeHwnd() && (m_styleCombo.GetStyle() & WS_VISIBLE);
    for (CLineCombox* combo : { &m_widthCombo, &m_styleCombo })
        if (combo->GetSafeHwnd()) combo->ShowWindow(SW_HIDE);
    if (!open || m_clicked.x != StyleColumn) return;
    const std::wstring scheme = SelectedScheme();
    const std::wstring item = RowItem(m_clicked.y);
    if (scheme.empty() || IsSystemScheme(scheme) || item.empty() || m_lineGroupTitle.empty()) return;
    Pen pen = ItemPen(item);
    // A negative value means no selection; the pen then keeps its style.
    if (const int style = m_styleCombo.SelectedData(); style >= 0) pen.style = style;
    m_penEdits[scheme][PenKey(item)] = pen;
    Redraw();
}

void CDlgSetColor::Redraw()
{
    if (m_list.GetSafeHwnd()) m_list.Invalidate(TRUE);
    m_strip.Redraw();
}

void CDlgSetColor::OnCopy()
{
    const int selected = ListSelection(*this, SchemeListId);
    const std::wstring scheme = SelectedScheme();
    const auto themes = Themes();
    if (selected < 0 || scheme.empty() || !themes) return;
    CDlgColorCfgName naming(this);
    naming.initialName = L"自定义-" + ListItemText(*this, SchemeListId, selected);
    if (naming.DoModal() != IDOK) return;
    // Copies the theme as the service holds it. Unsaved edits stay in the maps under the source
    // scheme's identity and are not passed to the copy.
    const auto copy = themes->CopyTheme(scheme, naming.resultName);
    // The service answers an identity even when it copied nothing: only a listed one counts.
    if (!copy || copy->empty() || !themes->GetThemeInfo(*copy)) return;
    FillSchemes(*copy);
    Redraw();
}

void CDlgSetColor::OnDelete()
{
    const std::wstring scheme = SelectedScheme();
    const auto themes = Themes();
    if (scheme.empty() || !themes) return;
    if (IsSystemScheme(scheme)) {
        ::MessageBoxW(GetSafeHwnd(), L"系统方案不能删除", L"提示", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // MB_DEFBUTTON2 puts the default on cancel, so a stray Enter deletes nothing.
    if (::MessageBoxW(GetSafeHwnd(), L"确认删除该方案", L"确认", MB_OKCANCEL | MB_ICONINFORMATION | MB_DEFBUTTON2) != IDOK) return;
    // Asked before the removal, while the service can still name the scheme as the current one;
    // afterwards a first system scheme takes its place.
    const auto current = themes->GetCurrentThemeId();
    const bool wasCurrent = current && *current == scheme;
    themes->RemoveTheme(scheme);
    // Without erasing its edits, OnOK would later set values on and save a scheme that has been
    // removed.
    m_colourEdits.erase(scheme);
    m_penEdits.erase(scheme);
    if (wasCurrent && !m_systemOrder.empty()) themes->SetCurrentTheme(m_systemOrder.front());
    FillSchemes(std::wstring());
    SelectListItem(*this, SchemeListId, 0);
    Redraw();
}

void CDlgSetColor::OnOK()
{
    const auto themes = Themes();
    if (!themes || !m_ids) return;
    // A style combo may still be open when OK is pressed; committing it now puts its choice into
    // m_penEdits before that map is written below.
    if (m_lineMode) CommitLineCombo();
    const std::wstring selected = SelectedScheme();
    if (!selected.empty()) themes->SetCurrentTheme(selected);
    // Goes through the edits of all schemes, not just the selected one, since the user may have
    // edited several before pressing OK. Only the changed items are handed over.
    for (const auto& [scheme, edits] : m_colourEdits) {
        if (IsSystemScheme(scheme) || edits.empty()) continue;
        themes->SetThemeItemValues(L"Color", L"", TextMap(edits.begin(), edits.end()), ForTheme(scheme));
        themes->SaveTheme(scheme);
    }
    for (const auto& [scheme, pens] : m_penEdits) {
        if (IsSystemScheme(scheme) || pens.empty()) continue;
        for (const auto& [key, pen] : pens) {
            // The three names are those that ThemePen reads back. The key already carries the "画笔"
            // ending from PenKey and must not get it twice.
            Json::Value value(Json::objectValue);
            value[L"宽度"] = pen.width;
            value[L"线型"] = pen.style;
            value[L"颜色"] = ColourText(pen.colour);
            themes->SetThemeItemJson(L"Pen", key, value, ForTheme(scheme));
        }
        themes->SaveTheme(scheme);
    }
    // Posted after the last save and even without any edit, since the current theme may have
    // changed on its own.
    PostJsonMsg(Veko::Interface::MsgThemeChanged, Json::Value());
}

BOOL CDlgSetColor::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    // A non-zero lParam is the window of a control that notifies; menu and accelerator commands
    // carry 0 and go to the base class.
    if (lParam && id == SchemeListId && code == CBN_SELCHANGE) {
        // Redrawing is enough: the items are the same for every scheme, and each cell asks for the
        // selected scheme when drawn. The scheme becomes the current theme only in OnOK.
        Redraw();
        return TRUE;
    }
    if (lParam && code == BN_CLICKED && id == CopyId) {
        OnCopy();
        return TRUE;
    }
    if (lParam && code == BN_CLICKED && id == DeleteId) {
        OnDelete();
        return TRUE;
    }
    return CSettingsPage::OnCommand(wParam, lParam);
}

LRESULT CDlgSetColor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case OwnerDrawListMsg:
        // Acts only on messages from the page's own list; the clicked cell is not in the message
        // and is asked of the list.
        if (wParam == 1 && reinterpret_cast<CVkOwnerDrawList*>(lParam) == &m_list) {
            const POINT cell = m_list.GetNowDownCell();
            OnCellClicked(cell.x, cell.y);
        }
        return 0;
    case OwnerDrawListMsg + 1:
        CommitLineCombo();
        return 0;
    // A click on a child window does not reach the page as a mouse message, but its parent gets
    // this notice. It closes an open style combo when the click falls outside it.
    case WM_PARENTNOTIFY: {
        const UINT event = LOWORD(wParam);
        if (event != WM_LBUTTONDOWN && event != WM_LBUTTONUP && event != WM_RBUTTONDOWN && event != WM_RBUTTONUP) break;
        // Coordinates are signed 16-bit values: a point 5 pixels left of the client area arrives
        // as 0xFFFB and must become -5, not 65531.
        const POINT at { static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)) };
        RECT combo {};
        if (m_styleCombo.GetSafeHwnd() && (m_styleCombo.GetStyle() & WS_VISIBLE)) {
            m_styleCombo.GetWindowRect(&combo);
            ScreenToClient(&combo);
            if (!::PtInRect(&combo, at)) CommitLineCombo();
        }
        break;
    }
    case WM_MOUSEMOVE: {
        // Windows sends WM_MOUSELEAVE only on request and once per request, so tracking is asked
        // for again on each move; without it the strip would not learn that the mouse has left.
        TRACKMOUSEEVENT track { sizeof(TRACKMOUSEEVENT), TME_LEAVE, GetSafeHwnd(), 0 };
        ::TrackMouseEvent(&track);
        m_strip.OnMouseMove(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        break;
    }
    case WM_MOUSELEAVE: m_strip.OnMouseLeave(); break;
    case WM_LBUTTONUP:
        if (m_strip.OnLButtonUp(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))))
            SelectGroup(m_strip.SelectedName());
        break;
    case WM_PAINT: {
        // The page paints first and the strip is drawn on top; in the other order the page's
        // painting could cover it.
        const LRESULT result = CSettingsPage::WindowProc(message, wParam, lParam);
        m_strip.Redraw();
        return result;
    }
    default: break;
    }
    return CSettingsPage::WindowProc(message, wParam, lParam);
}

}  // namespace zrconfig
