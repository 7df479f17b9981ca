// Item records of two tab controls, kept by value in their item arrays: tab_item_s2, one tab
// of the version-2 tab control with its layout for a fixed tab width, and ColorTabData, one
// tab of the colour tab strip. Both copy and move as values.
#pragma once

#include <set>
#include <string>

#include "platform/afx/afxstr.h"

struct tab_item_s2 {
    tab_item_s2(const wchar_t* title, bool isSelectable);

    // Both reset the three widths, so that the tab control lays the tab out again.
    void SetText(const wchar_t* title);
    void SetInfo(const wchar_t* infoText);

    // Lays the tab out for a fixed tab width, at least MinFixedWidth.
    void FitWidth(int width);

    static constexpr int MinFixedWidth = 30;
    // Margins of a measured tab: around a title with an info text, and around one text.
    static constexpr int TwoTextMargin = 30;
    static constexpr int OneTextMargin = 20;

    std::wstring text;
    std::wstring info;
    int textWidth { 0 };
    int infoWidth { 0 };
    int itemWidth { 0 };  // 0: not laid out yet
    bool selectable { true };
};

struct ColorTabData {
    std::set<int> setReserved;  // kept for the colour tab; nothing reads it yet
    CString strText;            // the caption drawn
    CString strKey;             // identifies the tab
    int nAlign { 0 };           // 0 left tab, 1 right tab
    RECT rcTab;                 // set when the strip draws
};
