// CVkPriceSelector and CVkAmountSelector: the first-generation pop-ups that fill an order
// field with one click. The price selector lists the price kinds of a mask ("对手价" to "市价")
// in an owner-drawn list under the field; the amount selector offers nine quantities on keys.
// Each writes the chosen text into its target window and hides itself; neither hides on focus
// loss, so their owner hides or destroys them. Coloured by the first-generation theme store.
// UI thread only.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "controls/ControlsExport.h"
#include "controls/VkButton.h"
#include "controls/VkListBox.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVkPriceSelector : public CWnd {
    DECLARE_DYNAMIC(CVkPriceSelector)
public:
    static constexpr UINT ListId = 9005;
    static constexpr int TextChars = 255;

    CVkPriceSelector();
    ~CVkPriceSelector() override;

    using CWnd::Create;
    // A visible topmost pop-up of no size owned by `owner`, holding the list; the creation's
    // result.
    int Create(HWND owner);
    // Lists the kinds whose bits `mask` sets, in their fixed order, and shows the pop-up under
    // `target` without activating it, as wide as the target and overlapping it by a pixel.
    void SetPosition(HWND target, UINT mask);

protected:
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnMeasureItem(int id, LPMEASUREITEMSTRUCT measure);
    afx_msg void OnDrawItem(int id, LPDRAWITEMSTRUCT item);
    afx_msg void OnSelchangeList1();
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    void DrawRow(const DRAWITEMSTRUCT& item);
    // The item's text, cut at TextChars characters.
    std::wstring ItemText(int index) const;

    HWND m_hTarget;
    CVkListBox m_list;
};

class ZRCTRLS_API CVkAmountSelector : public CWnd {
    DECLARE_DYNAMIC(CVkAmountSelector)
public:
    static constexpr UINT FirstKeyId = 3000;
    static constexpr int KeyCount = 9;
    static constexpr int KeyWidth = 32;
    static constexpr int TextChars = 15;

    CVkAmountSelector();
    ~CVkAmountSelector() override;

    using CWnd::Create;
    // A hidden topmost pop-up owned by `owner` holding the nine keys, each as high as the
    // theme's left push-button picture; the creation's result.
    int Create(HWND owner);
    // Shows the pop-up at the target's bottom-left corner without activating or resizing it.
    void SetPosition(HWND target);

protected:
    afx_msg void OnClickedButton1() { OnClickedButton(FirstKeyId); }
    afx_msg void OnClickedButton2() { OnClickedButton(FirstKeyId + 1); }
    afx_msg void OnClickedButton3() { OnClickedButton(FirstKeyId + 2); }
    afx_msg void OnClickedButton4() { OnClickedButton(FirstKeyId + 3); }
    afx_msg void OnClickedButton5() { OnClickedButton(FirstKeyId + 4); }
    afx_msg void OnClickedButton6() { OnClickedButton(FirstKeyId + 5); }
    afx_msg void OnClickedButton7() { OnClickedButton(FirstKeyId + 6); }
    afx_msg void OnClickedButton8() { OnClickedButton(FirstKeyId + 7); }
    afx_msg void OnClickedButton9() { OnClickedButton(FirstKeyId + 8); }
    void OnClickedButton(UINT id);
    afx_msg BOOL OnEraseBkgnd(CDC* dc);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

private:
    HWND m_hTarget;
    std::array<CVkButton, KeyCount> m_keys;
};
