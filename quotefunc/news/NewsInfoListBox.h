// CNewsInfoListBox: the owner-drawn list of news titles. Rows alternate between the theme's
// background and even-row fills, the selected (or hot) row takes the selected-row fill, and
// titles of news opened in this run are drawn in the opened-news colour. A selection the user
// makes calls the owner's callback with code 1 and the row.
//
// The owner creates the window (an owner-drawn list, LBS_OWNERDRAWFIXED with LBS_HASSTRINGS,
// with a framework window as its parent so that the drawing comes back here) and sets the
// fields directly; a fixed-height list asks its row height once, when its window is made.
//
// User-interface thread only.
#pragma once

#include <string>

#include "platform/afx/afxctrls.h"

namespace zrfunc {

class CNewsInfoListBox : public CListBox {
public:
    using SelectionCallback = void (*)(void* userData, int code, int row);
    static constexpr int SelectionCode = 1;
    // What is drawn of a title, and the room left free on either side of it.
    static constexpr int TitleCharacters = 255;
    static constexpr int TitleMargin = 6;

    CNewsInfoListBox() = default;
    ~CNewsInfoListBox() override = default;

    // The news pages' colours from the theme values: titles "文字颜色", opened news
    // "自选股名称颜色", and the fills handed over.
    void ApplyThemeColours();

    // The row's text; empty for a row that is not there.
    std::wstring TitleOf(int row) const;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT item) override;

    void* userData { nullptr };
    SelectionCallback selectionCallback { nullptr };
    int rowHeight { 26 };
    COLORREF textColour { 0 };
    COLORREF selectedTextColour { 0 };
    COLORREF openedTextColour { 0 };
    // Handed over by the owner and kept; the fills come from the theme values.
    COLORREF evenRowColour { 0 };
    COLORREF backgroundColour { 0 };
    COLORREF columnTabColour { 0 };

protected:
    afx_msg void OnSelChange();
    // The ground under and below the rows: the theme's, also while the list is empty.
    afx_msg HBRUSH CtlColor(CDC* dc, UINT type);
    DECLARE_MESSAGE_MAP()
};

}  // namespace zrfunc
