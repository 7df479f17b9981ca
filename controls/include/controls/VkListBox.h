// Two small first-generation list boxes: CVkListBox redraws its frame as a one-pixel border in
// the theme's border colour; CVkIconListBox, owner-drawn, shows an image of its image list in
// front of each item's text, the image's index kept as the item's data (-1 for none). UI
// thread only.
#pragma once

#include "controls/ControlsExport.h"
#include "platform/afx/afxwin.h"

class ZRCTRLS_API CVkListBox : public CListBox {
public:
    ~CVkListBox() override = default;

protected:
    afx_msg void OnNcPaint();
    DECLARE_MESSAGE_MAP()
};

class ZRCTRLS_API CVkIconListBox : public CListBox {
    DECLARE_DYNAMIC(CVkIconListBox)
public:
    static constexpr int ItemHeight = 16;
    static constexpr int ImageWidth = 16;

    ~CVkIconListBox() override = default;

    void DrawItem(LPDRAWITEMSTRUCT item) override;
    void MeasureItem(LPMEASUREITEMSTRUCT measure) override;

    // Not owned; no redraw.
    void SetImageList(CImageList* images) { m_pImageList = images; }
    int AddString(const wchar_t* text) { return AddString(text, -1); }
    int AddString(const wchar_t* text, int image);
    int InsertString(int index, const wchar_t* text) { return InsertString(index, text, -1); }
    int InsertString(int index, const wchar_t* text, int image);
    void SetItemImage(int index, int image);

protected:
    afx_msg void OnSetFocus(CWnd* old);
    afx_msg void OnKillFocus(CWnd* next);
    DECLARE_MESSAGE_MAP()

    int Tagged(int index, int image);
    void RedrawAll();

    CImageList* m_pImageList { nullptr };
};
