// CDrawPropertyParamDlg: the parameter page's editor. It turns a drawing's parameter set into
// rows of controls, one row per parameter whose kind it knows ("Pen", "Brush", "Font", "Value",
// "Switch", "LineExtend", "Scale", "Label", "Alpha", "Image", the first the item holds), keeps
// each row consistent while the user edits (slider and percent box, the font preview on the
// linked label, the bold, italic and underline toggles), and on Apply writes back what the user
// changed, through the set's Update. Nothing reaches the set before Apply.
//
// Colours are 0xAARRGGBB; an alpha of 0 reads as opaque, and a written colour keeps the alpha
// read. A row whose controls would take the id counter past 99 is not built: its ids would meet
// another kind's, and Apply would read one row's control into another parameter.
//
// User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/property/ParamControlKind.h"
#include "platform/afx/afxdlgs.h"
#include "platform/afx/afxgdi.h"
#include "platform/richedit.h"
#include "sdk/json/value.h"

class CScrollBar;

namespace Veko::LineKit {

class ParameterSetI;

class CDrawPropertyParamDlg : public CDialogEx {
    DECLARE_DYNAMIC(CDrawPropertyParamDlg)
public:
    static constexpr UINT TemplateId = 3004;
    // Row heights: a "Label" row holds a text box of 80 pixels.
    static constexpr int RowHeight = 30;
    static constexpr int LabelRowHeight = 90;

    CDrawPropertyParamDlg();
    ~CDrawPropertyParamDlg() override;

    // Before creation.
    void SetParameterSet(std::shared_ptr<ParameterSetI> parameters) { m_parameters = std::move(parameters); }
    BOOL Create(CWnd* parent);
    // Writes every parameter the user changed; true when one did.
    bool Apply();

    // What was built, for the page and the tests.
    struct Row {
        unsigned paramIndex { 0 };
        std::wstring kind;
        int y { 0 };
        std::vector<ParamControl> controls;
    };
    const std::vector<Row>& Rows() const { return m_rows; }
    // The control made with that id; null when none.
    CWnd* Control(int id) const;
    // The first control of the kind in the row of that parameter index; null when none.
    CWnd* RowControl(unsigned paramIndex, ParamControlKind kind, int nth = 0) const;
    int ContentHeight() const { return m_y; }
    CScrollBar* ScrollBar() const { return m_scrollBar.get(); }
    const CHARFORMAT2W& CurrentFormat() const { return m_format; }
    // Every number box rewritten in its normal form (also run on focus moves and background clicks).
    void NormaliseNumbers();

protected:
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnOK() override {}
    void OnCancel() override {}
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    struct NumberBox {
        double filled { 0 };
        enum Role { Plain, BrushPercent, AlphaPercent } role { Plain };
    };
    struct SliderStart {
        int position { 0 };
        bool brush { false };
    };
    struct FontRow {
        std::wstring paramId;
        unsigned paramIndex { 0 };
        int nameList { 0 };
        int sizeList { 0 };
        int toggles[3] {};  // B, I, U
    };

    void BuildRow(unsigned index, const Json::Value& item);
    // Makes the control and files it in the row; the id is the next from the counter.
    CWnd* Add(Row& row, ParamControlKind kind, const std::wstring& paramId, int x, int width, int height,
              std::unique_ptr<CWnd> window, DWORD style, const wchar_t* text = L"");
    int ControlsNeeded(const std::wstring& kind, const Json::Value& item) const;
    void AddColorButton(Row& row, const std::wstring& paramId, unsigned argb);
    void AddFontControls(Row& row, const std::wstring& paramId, const Json::Value& font);
    void AddTextBox(Row& row, const std::wstring& paramId, const Json::Value& label);
    CWnd* AddNumberBox(Row& row, const std::wstring& paramId, int x, const std::wstring& text, double filled,
                       NumberBox::Role role);
    CWnd* AddSlider(Row& row, const std::wstring& paramId, int x, int position, bool brush);
    void PairSliders();
    void CreateScrollBar();
    void Scroll(int position);

    bool ReadRow(const Row& row, Json::Value& item);
    void OnToggle(int id);
    void OnFontChosen(int id, bool typed);
    void OnPercentEdited(int id);
    void ApplyFormatTo(CWnd* textBox);
    void RefreshLinkedLabel(const std::wstring& fontId);
    int RowStyle(const FontRow& font) const;
    bool IsOwnControl(HWND focus, int& id) const;

    std::shared_ptr<ParameterSetI> m_parameters;
    std::vector<Json::Value> m_items;
    std::vector<Row> m_rows;
    std::map<int, std::unique_ptr<CWnd>> m_windows;
    std::map<int, NumberBox> m_numbers;
    std::map<int, SliderStart> m_sliderStarts;
    std::map<int, bool> m_toggleChecked;
    std::vector<std::pair<int, int>> m_brushPairs;  // slider, percent box
    std::vector<std::pair<int, int>> m_alphaPairs;
    std::vector<FontRow> m_fontRows;
    std::vector<int> m_textBoxes;
    std::map<int, std::wstring> m_filledTexts;
    CHARFORMAT2W m_format;
    bool m_formatSet { false };
    CFont m_font;
    CFont m_toggleFonts[3];
    std::unique_ptr<CScrollBar> m_scrollBar;
    int m_counter { 0 };
    int m_y { 0 };
    int m_lastFocus { 0 };
};

// The transparency (Brush) and opacity (Alpha) percent rules.
int BrushSliderPosition(unsigned alpha);
int BrushPercentShown(unsigned alpha);
unsigned BrushAlphaFor(int position);
// A number box's text cut to its digits and its last decimal point.
std::wstring CleanNumberText(const std::wstring& text);

}  // namespace Veko::LineKit
