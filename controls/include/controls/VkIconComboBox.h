// Owner-drawn combo boxes for choosing by picture: CVkIconComboBox shows a bitmap in front of
// each item's text, CLineCombox a sample line per item (line widths or pen styles). Both draw
// in system colours. UI thread only.
#pragma once

#include <map>
#include <vector>

#include "controls/ControlsExport.h"
#include "platform/afx/afxctrls.h"

class CBitmap;

class ZRCTRLS_API CVkIconComboBox : public CComboBox {
    DECLARE_DYNAMIC(CVkIconComboBox)
public:
    CVkIconComboBox() = default;

    // The bitmaps are not owned: they must live as long as their items. Each picture follows
    // its item when items before it are inserted or deleted.
    int AddBitmap(const CBitmap* bitmap, const wchar_t* text);
    int InsertBitmap(int index, const CBitmap* bitmap, const wchar_t* text);
    virtual int DeleteString(UINT index);
    // Items come only with a picture: these add nothing and return -1.
    virtual int AddString(LPCWSTR text);
    virtual int InsertString(int index, LPCWSTR text);

    void MeasureItem(LPMEASUREITEMSTRUCT item) override;
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    const CBitmap* BitmapOf(int index) const;
    int NeededListWidth() const { return m_nListWidth; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetSize(int width, int height);
    void OutputBitmap(LPDRAWITEMSTRUCT item, bool selected);
    void Record(int index, const CBitmap* bitmap);

    int m_nMaxWidth { 0 };
    int m_nMaxHeight { 0 };
    int m_nListWidth { 0 };
    std::map<int, const CBitmap*> m_pictures;
};

// Kinds of CLineCombox.
inline constexpr int LineComboWidths = 0;
inline constexpr int LineComboStyles = 1;

class ZRCTRLS_API CLineCombox : public CComboBox {
    DECLARE_DYNAMIC(CLineCombox)
public:
    CLineCombox() = default;

    // Kind 0 appends `widths` items of widths 1, 3, 5, ... and returns -1; kind 1 appends
    // `styles` items of pen styles 0, 1, ... and returns 1; any other kind adds nothing, -1.
    int AddLineStyles(int kind, int widths, int styles);
    void DrawItem(LPDRAWITEMSTRUCT item) override;

    int GetKind() const { return m_nKind; }
    const std::vector<int>& GetValues() const { return m_values; }

protected:
    int m_nKind { 0 };
    std::vector<int> m_values;
};
