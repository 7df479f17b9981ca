// CDlgSetColor: the page "颜色设置" of the common root. It picks the current colour scheme (a
// theme of the theme service), copies a scheme under a new name, deletes a user scheme and
// edits a user scheme's colours item by item, and for the charts' lines their pens (colour and
// style). What can be edited comes from "UICfg/ThemeModifyItem.json": one group per member of
// its "Color", shown in the tab strip under the list; the group whose title holds
// "功能线配色及线型" is the line group, whose items are pens stored under the item's name
// followed by "画笔". System schemes can be chosen but not changed or deleted.
//
// Copies and deletions act on the theme service at once; colour and pen edits stay in the page,
// kept per scheme identity, until the dialog's OK stores them, makes the chosen scheme current
// and posts MsgThemeChanged.
//
// Threads: the user-interface thread.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "controls/VkOwnerDrawList.h"
#include "platform/windlg.h"
#include "sdk/json/value.h"
#include "settings/colors/LineCombox.h"
#include "settings/colors/SchemeTabStrip.h"
#include "settings/dialog/SettingsPage.h"

namespace zrconfig {

inline constexpr const wchar_t* LineGroupMark = L"功能线配色及线型";

class CDlgSetColor : public CSettingsPage {
public:
    static constexpr UINT TemplateId = 101;
    static constexpr int SchemeListId = 12060;
    static constexpr int CopyId = 12061;
    static constexpr int DeleteId = 12062;
    static constexpr int PlaceholderId = 12063;
    static constexpr int ItemListId = 3005;
    static constexpr int StyleComboId = 11002;
    static constexpr int WidthComboId = 11001;
    static constexpr int ColourColumn = 2;
    static constexpr int StyleColumn = 3;

    struct Pen {
        COLORREF colour { 0 };
        int style { 0 };
        int width { 0 };
        bool operator==(const Pen&) const = default;
    };

    CDlgSetColor();
    ~CDlgSetColor() override;

    static platform::DialogTemplate Template();

    void OnOK() override;
    // Opened from "设置显示颜色和线型": the line group is shown.
    void ModeFourStep();
    void SelectGroup(const std::wstring& title);

    // The "0x%06x" text of a colour as red, green, blue.
    static std::wstring ColourText(COLORREF colour);

    // The selected scheme's identity, empty for none.
    std::wstring SelectedScheme() const;
    bool IsSystemScheme(const std::wstring& identity) const;
    const std::wstring& CurrentGroup() const { return m_currentGroup; }
    bool LineMode() const { return m_lineMode; }
    const std::vector<std::wstring>& GroupItems(const std::wstring& title) const;
    // What a cell shows: the edits of the selected scheme, else its theme values.
    COLORREF ItemColour(const std::wstring& item) const;
    Pen ItemPen(const std::wstring& item) const;
    const std::map<std::wstring, std::map<std::wstring, std::wstring>>& ColourEdits() const { return m_colourEdits; }
    const std::map<std::wstring, std::map<std::wstring, Pen>>& PenEdits() const { return m_penEdits; }
    CVkOwnerDrawList& ItemList() { return m_list; }
    CLineCombox& StyleCombo() { return m_styleCombo; }
    SchemeTabStrip& TabStrip() { return m_strip; }
    int ModeFourSteps() const { return m_modeFourSteps; }

    // A click on a cell of the item list, as the list reports it.
    void OnCellClicked(int column, int row);
    // A click elsewhere: an open style combo commits.
    void CommitLineCombo();

protected:
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FillSchemes(const std::wstring& select);
    void ReadGroups();
    void SetColumns(bool lineMode);
    void OnCopy();
    void OnDelete();
    void Redraw();
    void PlaceList();
    std::wstring RowItem(int row) const;
    Pen ThemePen(const std::wstring& identity, const std::wstring& item) const;
    static void DrawCell(HDC dc, int row, int column, RECT* rect, HFONT font, CWnd* owner, void* user, CVkOwnerDrawList* list);
    static void DrawHead(HDC dc, UINT index, RECT& rect, const OwnerDrawColumn* column, UINT format, CWnd* owner);

    std::shared_ptr<std::vector<std::wstring>> m_ids;
    std::vector<std::wstring> m_systemOrder;
    std::set<std::wstring> m_system;
    std::map<std::wstring, std::vector<std::wstring>> m_groups;
    std::vector<std::wstring> m_groupOrder;
    SchemeTabStrip m_strip { this };
    std::wstring m_currentGroup;
    std::wstring m_lineGroupTitle;
    Json::Value m_lineGroup;
    bool m_lineMode { false };
    std::map<std::wstring, std::map<std::wstring, std::wstring>> m_colourEdits;
    std::map<std::wstring, std::map<std::wstring, Pen>> m_penEdits;
    POINT m_clicked { -1, -1 };
    int m_rowHeight { 20 };
    int m_headHeight { 20 };
    int m_comboItemHeight { 18 };
    int m_stripHeight { 25 };
    CVkOwnerDrawList m_list;
    CLineCombox m_widthCombo;
    CLineCombox m_styleCombo;
    int m_modeFourSteps { 0 };
};

}  // namespace zrconfig
