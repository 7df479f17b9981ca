// CellTabBar: the strip of tabs above a page cell's content window, each tab one data set of
// the window, with action icons lined up from the strip's right end. It draws straight into
// its parent's window outside WM_PAINT (the retained surface keeps the pixels); painting sets
// the tab and icon rectangles that hit testing reads. Its holder owns it, places it and routes
// the cell's clicks and mouse moves to it.
//
// Tab list, as a cell's "TabData" keeps it: an array (or object) of objects whose members are
// read in key order; an object member is an icon named by its "Icon" text, any other member a
// tab (caption = key, data = value as text). Entries that are not objects are skipped.
//
// User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/wintypes.h"
#include "sdk/json/value.h"

class CellTabBar {
public:
    explicit CellTabBar(HWND parent);

    // Tabs and icons from a tab list.
    void AddEntries(const Json::Value& tabList);
    void AddTab(const std::wstring& caption, const std::wstring& data);
    void AddIcon(const std::wstring& name);
    // Every tab goes, the icons stay; the first tab becomes the selected one.
    void Clear();
    void Paint();
    bool HitTest(int x, int y) const;
    void OnMouseMove(int x, int y);
    // True when the point hit an icon or a tab.
    bool OnClick(int x, int y);
    // Empty when the last click hit no icon.
    std::wstring GetClickedIcon() const;
    std::vector<std::wstring> GetTabDataList() const { return m_tabData; }

    void SetRect(const RECT& rect) { m_rect = rect; }
    const RECT& GetRect() const { return m_rect; }
    void SetHeight(int height) { m_height = height; }
    int GetHeight() const { return m_height; }
    int GetSelectedIndex() const { return m_selectedIndex; }
    void SetSelectedIndex(int index) { m_selectedIndex = index; }
    int GetPreviousIndex() const { return m_previousIndex; }
    int GetHotIndex() const { return m_hotIndex; }
    // Empty text for no such tab.
    std::wstring TabDataAt(int index) const;
    const std::vector<std::wstring>& GetCaptions() const { return m_captions; }
    const std::vector<std::wstring>& GetIconNames() const { return m_iconNames; }
    const std::vector<RECT>& GetTabRects() const { return m_tabRects; }
    const std::vector<RECT>& GetIconRects() const { return m_iconRects; }

private:
    // rect, or the parent's client area, with the strip's height.
    RECT StripRect() const;

    HWND m_parent;
    RECT m_rect {};
    int m_height { 0 };
    int m_hotIndex { -1 };
    int m_selectedIndex { 0 };
    int m_previousIndex { 0 };
    int m_clickedIcon { -1 };
    std::vector<std::wstring> m_captions;
    std::vector<std::wstring> m_tabData;
    std::vector<RECT> m_tabRects;
    std::vector<std::wstring> m_iconNames;
    std::vector<RECT> m_iconRects;
};
