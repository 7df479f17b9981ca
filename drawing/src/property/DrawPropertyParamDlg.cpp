/*
 * Turns the JSON items of a parameter set into rows of controls, and edits in those controls back
 * into items. OnInitDialog builds the rows from top to bottom, then pairs sliders with their
 * number boxes and adds a scroll bar if the rows run too long. Windows are owned by id in
 * m_windows, rows refer to them by that id, and side maps with the same keys remember what was
 * first filled in. Font rows also feed one shared character format that previews on label text.
 * The set itself is changed only in Apply, which sends back just the items that differ.
 */
#include "drawing/property/DrawPropertyParamDlg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <limits>

#include "drawing/engine/ParameterSetI.h"
#include "drawing/property/CustomButton.h"
#include "drawing/property/LineCombox.h"
#include "drawing/property/PropertyTemplates.h"
#include "drawing/toolbar/SkinColorButton.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxrichedit.h"
#include "platform/afx/afxslider.h"
#include "platform/crt.h"
#include "platform/format.h"

namespace Veko::LineKit {

IMPLEMENT_DYNAMIC(CDrawPropertyParamDlg, CDialogEx)

BEGIN_MESSAGE_MAP(CDrawPropertyParamDlg, CDialogEx)
    ON_WM_HSCROLL()
    ON_WM_VSCROLL()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

int ParamControlBase(ParamControlKind kind)
{
    // Indexed by the enum's value, so the table must keep the enum's order. Two kinds can share
    // the base 6100, because Add puts a running counter on top of the base and never uses a
    // counter value twice.
    static constexpr int bases[] = { 2500, 2000, 3000, 3500, 5500, 5000, 4000, 4500, 6000, 6100, 6100, 6200, 6300 };
    return bases[static_cast<int>(kind)];
}

// Gives the new position for a scroll code, or returns false and leaves position alone for codes
// it doesn't handle, such as SB_THUMBTRACK and the page codes. The result is held between 0 and
// the content height less PropertyScrollShown; content that fits gives 0.
bool PropertyScrollPosition(unsigned code, unsigned thumb, int current, int contentHeight, int& position)
{
    switch (code) {
    case SB_LINEUP: position = current - PropertyScrollStep; break;
    case SB_LINEDOWN: position = current + PropertyScrollStep; break;
    case SB_THUMBPOSITION: position = static_cast<int>(thumb); break;
    case SB_TOP: position = 1; break;
    default: return false;
    }
    position = std::clamp(position, 0, std::max(0, contentHeight - PropertyScrollShown));
    return true;
}

namespace {

using Kind = ParamControlKind;

// The order matters: ParamKindOf takes the first of these that an item has as a member.
constexpr const wchar_t* ParamKinds[] = { L"Pen",   L"Brush", L"Font",  L"Value", L"Switch",
                                     L"LineExtend", L"Scale", L"Label", L"Alpha", L"Image" };
constexpr const wchar_t* ParamFontNames[] = { L"宋体", L"仿宋", L"新宋体", L"楷体", L"微软雅黑",
                                         L"黑体", L"Arial", L"Calibi", L"Times New Roman" };
constexpr int ParamFontSizes[] = { 6, 8, 9, 10, 11, 12, 13, 14, 16, 18, 20, 22 };
constexpr const wchar_t* ParamToggleTexts[] = { L"B", L"I", L"U" };
constexpr int ParamToggleX[] = { 290, 320, 350 };
// In step with ParamToggleTexts and ParamToggleX. The values equal the rich edit's CFE_BOLD,
// CFE_ITALIC and CFE_UNDERLINE, so a style can go into dwEffects as it is; bold with underline is
// 5.
constexpr int ParamStyleBits[] = { 1, 2, 4 };
// The part of a label's text that takes the font's format.
constexpr long LabelFormattedChars = 2048;
// Windows' rich edit holds no more unless told otherwise; a longer stored text is shown cut.
constexpr int LabelTextLimit = 32767;
// One less than the face name array holds, so that a copied name leaves room for the closing null.
constexpr int ParamFaceChars = LF_FACESIZE - 1;
// The list boxes' closed field; their drop-down lists get room for their entries below it.
constexpr int ParamListHeight = 20;
constexpr int ParamDropDownRoom = 160;

// Out-of-range numbers are held to the int range and fractions are cut, so 2.9 reads as 2.
// Anything that isn't a finite number, a missing member included, gives the fallback.
int ParamInt(const Json::Value& value, int fallback = 0)
{
    if (value.isIntegral()) return static_cast<int>(std::clamp<long long>(value.asInt64(), INT32_MIN, INT32_MAX));
    if (value.isDouble() && std::isfinite(value.asDouble()))
        return static_cast<int>(std::clamp(value.asDouble(), static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
    return fallback;
}

double ParamReal(const Json::Value& value)
{
    if (value.isIntegral() || value.isDouble()) return value.asDouble();
    return 0;
}

// Returns a reference into the object, or to the shared null value if the object isn't one or
// lacks the key. The reference is good only as long as the object lives.
const Json::Value& ParamMember(const Json::Value& object, const wchar_t* key)
{
    return object.isObject() && object.isMember(key) ? object[key] : Json::Value::null;
}

std::wstring ParamText(const Json::Value& value) { return value.isString() ? value.asString() : std::wstring(); }

// An ARGB colour as read: 0 when missing, an alpha of 0 taken as opaque.
unsigned ParamColor(const Json::Value& object)
{
    const Json::Value& color = ParamMember(object, L"Color");
    unsigned argb = 0;
    if (color.isIntegral()) argb = static_cast<unsigned>(color.asInt64() & 0xFFFFFFFFll);
    else if (color.isDouble() && std::isfinite(color.asDouble()) && color.asDouble() >= 0 && color.asDouble() <= 0xFFFFFFFFu)
        argb = static_cast<unsigned>(color.asDouble());
    // The alpha of 0 is replaced here, so callers never see it: 0x00FF0000 reads as 0xFFFF0000,
    // and a missing colour as opaque black.
    if ((argb >> 24) == 0) argb |= 0xFF000000u;
    return argb;
}

COLORREF ParamDisplayColor(unsigned argb) { return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF); }

// The reverse of ParamDisplayColor, with the alpha taken from the old value since a COLORREF has
// none. COLORREF keeps red in the low byte, so 0x80112233 is shown as 0x00332211 and comes back as
// 0x80112233.
unsigned ParamWithDisplayColor(unsigned argb, COLORREF shown)
{
    return (argb & 0xFF000000u) | (static_cast<unsigned>(GetRValue(shown)) << 16) |
           (static_cast<unsigned>(GetGValue(shown)) << 8) | GetBValue(shown);
}

std::wstring ParamKindOf(const Json::Value& item)
{
    if (!item.isObject()) return {};
    for (const wchar_t* kind : ParamKinds)
        if (item.isMember(kind)) return kind;
    return {};
}

// The member the kind edits has the shape it needs; anything else is left out.
bool ParamKindFits(const std::wstring& kind, const Json::Value& item)
{
    if (kind == L"Value") return item[L"Value"].isIntegral() || item[L"Value"].isDouble();
    if (kind == L"Switch" || kind == L"LineExtend" || kind == L"Image") return true;
    return item[kind].isObject();
}

std::wstring ParamBoxText(const CWnd* wnd)
{
    CString text;
    wnd->GetWindowText(text);
    return text.GetString();
}

// The 64-bit parameter lets the square of any int fit before the cap applies. Size 379 gives
// 143641 and passes; 380 would give 144400 and is held to 144000.
LONG ParamTwips(long long size)
{
    // A size's square, held to what a character format takes.
    return static_cast<LONG>(std::min<long long>(size * size, 1440LL * 100));
}

}  // namespace

// The brush slider runs against the alpha: 255 gives 0, 128 gives 12800 / 255 = 50, and 1 gives
// 100. The alpha must be 1 to 255, which ParamColor's result keeps to.
int BrushSliderPosition(unsigned alpha) { return static_cast<int>((256 - alpha) * 100 / 255); }
// Rounds differently from the slider position: an alpha of 200 shows 100 - 78 = 22, while the
// slider stands at 5600 / 255 = 21.
int BrushPercentShown(unsigned alpha) { return static_cast<int>(100 - alpha * 100 / 255); }
// Position 100 gives 1 and position 50 gives 256 - 127 = 129. Position 0 gives 256, which the
// remainder turns into 0 so that it fits a byte; ParamColor reads that alpha as opaque, so the
// round trip holds.
unsigned BrushAlphaFor(int position) { return static_cast<unsigned>(256 - position * 255 / 100) % 256; }

// Keeps the digits and the last decimal point: "1.2.3a" first becomes "1.2.3" and then "12.3".
// Text with none of these comes back empty.
std::wstring CleanNumberText(const std::wstring& text)
{
    std::wstring kept;
    for (const wchar_t c : text)
        if ((c >= L'0' && c <= L'9') || c == L'.') kept += c;
    const size_t last = kept.rfind(L'.');
    std::wstring cleaned;
    for (size_t i = 0; i < kept.size(); ++i)
        if (kept[i] != L'.' || i == last) cleaned += kept[i];
    return cleaned;
}

CDrawPropertyParamDlg::CDrawPropertyParamDlg() : CDialogEx(TemplateId)
{
    m_lpDialogTemplate = PropertyDialogTemplate(TemplateId);
}

// The rich edit is part of the platform layer: there is no "RICHED32.DLL" to hold.
CDrawPropertyParamDlg::~CDrawPropertyParamDlg()
{
    // Done here and not left to the base class, because the controls and fonts are members and are
    // gone by the time a base destructor runs.
    if (m_hWnd) DestroyWindow();
}

BOOL CDrawPropertyParamDlg::Create(CWnd* parent) { return CreateIndirect(PropertyDialogTemplate(TemplateId), parent); }

// The pointer is borrowed from m_windows, which keeps ownership. An unknown id gives null.
CWnd* CDrawPropertyParamDlg::Control(int id) const
{
    const auto found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second.get();
}

// Finds the nth control of a kind in a parameter's row, counting from 0 in the order the controls
// were added; on a font row, nth 1 of the toggles is the italic one. The count drops only on a
// real match, since the decrement comes last in the condition.
CWnd* CDrawPropertyParamDlg::RowControl(unsigned paramIndex, ParamControlKind kind, int nth) const
{
    for (const Row& row : m_rows) {
        if (row.paramIndex != paramIndex) continue;
        for (const ParamControl& control : row.controls)
            if (control.kind == kind && control.id != -1 && nth-- == 0) return Control(control.id);
    }
    return nullptr;
}

BOOL CDrawPropertyParamDlg::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    m_font.CreatePointFont(100, L"宋体");
    LOGFONTW base {};
    if (CFont* own = GetFont()) own->GetLogFont(&base);
    // The toggles' captions show their own effect: the first font is bold, the second italic, the
    // third underlined. The rest, such as the height, comes from the dialog's font.
    for (int i = 0; i < 3; ++i) {
        LOGFONTW toggle = base;
        std::wcsncpy(toggle.lfFaceName, L"微软雅黑", ParamFaceChars);
        toggle.lfWeight = i == 0 ? FW_BOLD : FW_NORMAL;
        toggle.lfItalic = i == 1;
        toggle.lfUnderline = i == 2;
        m_toggleFonts[i].CreateFontIndirect(&toggle);
    }
    const unsigned count = m_parameters ? m_parameters->GetCount() : 0;
    for (unsigned i = 0; i < count; ++i) {
        // Every item is kept, even one that gets no row, so that an index into m_items equals the
        // row's paramIndex. RefreshLinkedLabel compares the two.
        m_items.push_back(m_parameters->GetAt(i));
        BuildRow(i, m_items.back());
    }
    // Has to wait until the rows are in m_rows, which is what it walks.
    PairSliders();
    if (m_y > PropertyScrollNeededAbove) CreateScrollBar();
    return TRUE;
}

// The number of controls BuildRow will make for the item, and so the number of ids it takes. A new
// control in BuildRow has to be counted here too. A pen takes 5: option box, caption, colour
// button and two lists; with an Option of -1 it takes 4.
int CDrawPropertyParamDlg::ControlsNeeded(const std::wstring& kind, const Json::Value& item) const
{
    int needed = ParamInt(item[L"Option"]) == -1 ? 1 : 2;
    if (kind == L"Pen" || kind == L"Brush") needed += 3;
    else if (kind == L"Font") needed += 6;
    else if (kind == L"Value" || kind == L"Scale" || kind == L"Label") needed += 1;
    else if (kind == L"Alpha") needed += 2;
    return needed;
}

void CDrawPropertyParamDlg::BuildRow(unsigned index, const Json::Value& item)
{
    const std::wstring kind = ParamKindOf(item);
    if (kind.empty() || !ParamKindFits(kind, item)) return;
    const std::wstring id = ParamText(item[L"Id"]);
    // Checked before the first control is made, so a row is built whole or not at all.
    if (m_counter + ControlsNeeded(kind, item) > MaxParamControlCounter) {
        std::fprintf(stderr, "drawing parameter \"%ls\" gets no row: its controls would take ids past %d\n",
                     id.c_str(), MaxParamControlCounter);
        return;
    }
    Row row;
    row.paramIndex = index;
    row.kind = kind;
    row.y = m_y;
    const int option = ParamInt(item[L"Option"]);
    if (option == -1) {
        // An Option of -1 means the item has no check box. The entry with id -1 only holds the
        // place; Scroll, ReadRow and RowControl skip it.
        row.controls.push_back(ParamControl { -1, Kind::OptionBox, id, 0, m_y });
    } else {
        auto box = std::make_unique<CButton>();
        CButton* raw = box.get();
        Add(row, Kind::OptionBox, id, 0, 20, 15, std::move(box), WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX);
        raw->SetCheck(option != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    CWnd* caption = Add(row, Kind::Caption, id, 20, 50, 50, std::make_unique<CStatic>(), WS_CHILD | WS_VISIBLE,
                        ParamText(item[L"Caption"]).c_str());
    caption->SetFont(GetFont());

    if (kind == L"Pen") {
        const Json::Value& pen = item[L"Pen"];
        AddColorButton(row, id, ParamColor(pen));
        const DWORD listStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        for (const Kind list : { Kind::WidthList, Kind::StyleList }) {
            auto box = std::make_unique<CLineCombox>();
            CLineCombox* raw = box.get();
            Add(row, list, id, list == Kind::WidthList ? 180 : 240, 60, ParamListHeight + ParamDropDownRoom, std::move(box),
                listStyle);
            // Index -1 sets the height of the closed field, 0 that of the entries in an
            // owner-drawn list of fixed height.
            raw->SetItemHeight(-1, 14);
            raw->SetItemHeight(0, 14);
            raw->SetLineOffset(7);
            raw->AddLineStyles(list == Kind::WidthList ? CLineCombox::WidthMode : CLineCombox::StyleMode);
            // Entry n of the width list stands for the width 2n + 1: a width of 5 selects entry 2,
            // and ReadRow writes 2 * 2 + 1 = 5.
            const int selection = list == Kind::WidthList ? ParamInt(pen[L"LineWidth"]) / 2 : ParamInt(pen[L"LineStyle"]);
            // A value the list has no entry for leaves it without a selection, and ReadRow then
            // keeps the stored value.
            raw->SetCurSel(selection >= 0 && selection < raw->GetCount() ? selection : -1);
        }
    } else if (kind == L"Brush") {
        const unsigned alpha = ParamColor(item[L"Brush"]) >> 24;
        AddColorButton(row, id, ParamColor(item[L"Brush"]));
        AddSlider(row, id, 150, BrushSliderPosition(alpha), true);
        AddNumberBox(row, id, 250, std::to_wstring(BrushPercentShown(alpha)), BrushPercentShown(alpha),
                     NumberBox::BrushPercent);
    } else if (kind == L"Font") {
        AddFontControls(row, id, item[L"Font"]);
    } else if (kind == L"Value" || kind == L"Scale") {
        const double value = kind == L"Value" ? ParamReal(item[L"Value"]) : ParamReal(ParamMember(item[L"Scale"], L"Value"));
        // Narrowed to float once and used for both the text and the remembered number, so that the
        // two agree to within the four decimals shown.
        const float shown = static_cast<float>(value);
        AddNumberBox(row, id, 100, platform::FormatW(L"%0.4f", static_cast<double>(shown)), shown, NumberBox::Plain);
    } else if (kind == L"Label") {
        AddTextBox(row, id, item[L"Label"]);
    } else if (kind == L"Alpha") {
        // The stored alpha is 0 to 255 and shown as a percentage: 128 gives 12800 / 255 = 50.
        // Going back, 50 gives 127, which is why ReadRow writes it only after an edit.
        const int percent = std::clamp(ParamInt(ParamMember(item[L"Alpha"], L"Value")), 0, 255) * 100 / 255;
        AddSlider(row, id, 100, percent, false);
        AddNumberBox(row, id, 200, std::to_wstring(percent), percent, NumberBox::AlphaPercent);
    }
    m_rows.push_back(std::move(row));
    // Moves on only for a row that was built, so skipped items leave no gap.
    m_y += kind == L"Label" ? LabelRowHeight : RowHeight;
}

// Creates the window as a child of the page, records it in the row and takes ownership of it. The
// window's class picks the Create call, and the text is used only for buttons and static labels. A
// window that can't be created is still recorded, so the returned pointer stays valid and callers
// can read the new id from row.controls.back().
CWnd* CDrawPropertyParamDlg::Add(Row& row, ParamControlKind kind, const std::wstring& paramId, int x, int width,
                                 int height, std::unique_ptr<CWnd> window, DWORD style, const wchar_t* text)
{
    const int id = ParamControlBase(kind) + ++m_counter;
    const CRect rect(x, m_y, x + width, m_y + height);
    BOOL made = FALSE;
    if (auto* button = dynamic_cast<CButton*>(window.get())) made = button->Create(text, style, rect, this, id);
    else if (auto* label = dynamic_cast<CStatic*>(window.get())) made = label->Create(text, style, rect, this, id);
    else if (auto* edit = dynamic_cast<CEdit*>(window.get())) made = edit->Create(style, rect, this, id);
    else if (auto* list = dynamic_cast<CComboBox*>(window.get())) made = list->Create(style, rect, this, id);
    else if (auto* rich = dynamic_cast<CRichEditCtrl*>(window.get())) made = rich->Create(style, rect, this, id);
    else if (auto* slider = dynamic_cast<CSliderCtrl*>(window.get())) made = slider->Create(style, rect, this, id);
    if (!made) std::fprintf(stderr, "drawing parameter \"%ls\": control %d could not be made\n", paramId.c_str(), id);
    // The position is stored as it is with the page scrolled to the top; Scroll counts from it.
    row.controls.push_back(ParamControl { id, kind, paramId, x, m_y });
    CWnd* const raw = window.get();
    m_windows[id] = std::move(window);
    return raw;
}

void CDrawPropertyParamDlg::AddColorButton(Row& row, const std::wstring& paramId, unsigned argb)
{
    auto button = std::make_unique<CSkinColorButton>();
    CSkinColorButton* raw = button.get();
    Add(row, Kind::ColorButton, paramId, 100, 20, 20, std::move(button), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW);
    raw->EnableOtherButton(L"其余颜色");
    // The default colour is black. ReadRow turns the button's automatic choice into this colour
    // before storing it.
    raw->EnableAutomaticButton(L"默认值", 0);
    raw->SetColumnsNumber(5);
    raw->SetColor(ParamDisplayColor(argb));
}

CWnd* CDrawPropertyParamDlg::AddNumberBox(Row& row, const std::wstring& paramId, int x, const std::wstring& text,
                                          double filled, NumberBox::Role role)
{
    CWnd* box = Add(row, Kind::NumberEdit, paramId, x, 60, 20, std::make_unique<CEdit>(),
                    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE);
    box->SetFont(&m_font);
    box->SetWindowText(text.c_str());
    // Entered after the text is set: OnCommand ignores a change notice from a box that isn't in
    // m_numbers yet, so filling the box doesn't count as typing.
    m_numbers[row.controls.back().id] = NumberBox { filled, role };
    return box;
}

CWnd* CDrawPropertyParamDlg::AddSlider(Row& row, const std::wstring& paramId, int x, int position, bool brush)
{
    auto slider = std::make_unique<CSliderCtrl>();
    CSliderCtrl* raw = slider.get();
    Add(row, Kind::Slider, paramId, x, 100, 20, std::move(slider), WS_CHILD | WS_VISIBLE | WS_BORDER | TBS_NOTICKS);
    raw->SetRange(0, 100);
    raw->SetPos(position);
    // Read back from the control and not copied from the argument, so ReadRow later compares like
    // with like. The range is set first, because the control holds its position to it.
    m_sliderStarts[row.controls.back().id] = SliderStart { raw->GetPos(), brush };
    return raw;
}

void CDrawPropertyParamDlg::AddFontControls(Row& row, const std::wstring& paramId, const Json::Value& font)
{
    // The format the later labels start from.
    const std::wstring name = ParamText(ParamMember(font, L"Name"));
    const int size = ParamInt(ParamMember(font, L"Size"));
    const int style = ParamInt(ParamMember(font, L"Style"));
    const unsigned argb = ParamColor(font);
    // The mask is set once for all the fields below; later font changes only replace single
    // fields. With several font rows, a label takes the format of the last one built before it.
    m_format.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_COLOR;
    // Cleared over its full length, since the copy below stops one short of the end and the last
    // character must stay null.
    std::fill(std::begin(m_format.szFaceName), std::end(m_format.szFaceName), L'\0');
    std::wcsncpy(m_format.szFaceName, name.c_str(), ParamFaceChars);
    m_format.yHeight = ParamTwips(size);
    m_format.dwEffects = style >= 1 && style <= 7 ? static_cast<DWORD>(style) : 0;
    m_format.crTextColor = ParamDisplayColor(argb);
    m_formatSet = true;

    FontRow fontRow;
    fontRow.paramId = paramId;
    fontRow.paramIndex = row.paramIndex;
    AddColorButton(row, paramId, argb);
    auto names = std::make_unique<CComboBox>();
    CComboBox* nameList = names.get();
    Add(row, Kind::FontNameList, paramId, 150, 60, ParamListHeight + ParamDropDownRoom, std::move(names),
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS);
    fontRow.nameList = row.controls.back().id;
    nameList->SetFont(GetFont());
    for (const wchar_t* face : ParamFontNames) {
        const int at = nameList->AddString(face);
        if (name == face) nameList->SetCurSel(at);
    }
    auto sizes = std::make_unique<CComboBox>();
    CComboBox* sizeList = sizes.get();
    Add(row, Kind::FontSizeList, paramId, 220, 60, ParamListHeight + ParamDropDownRoom, std::move(sizes),
        WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_HASSTRINGS);
    fontRow.sizeList = row.controls.back().id;
    sizeList->SetFont(GetFont());
    const std::wstring sizeText = std::to_wstring(size);
    for (const int entry : ParamFontSizes) {
        const int at = sizeList->AddString(std::to_wstring(entry).c_str());
        // A size that isn't in the list, such as 15, selects nothing, and ReadRow then leaves the
        // stored size as it is.
        if (sizeText == std::to_wstring(entry)) sizeList->SetCurSel(at);
    }
    for (int i = 0; i < 3; ++i) {
        auto toggle = std::make_unique<CustomButton>();
        CustomButton* raw = toggle.get();
        Add(row, Kind::StyleToggle, paramId, ParamToggleX[i], 20, 20, std::move(toggle),
            WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, ParamToggleTexts[i]);
        const int id = row.controls.back().id;
        fontRow.toggles[i] = id;
        raw->SetFont(&m_toggleFonts[i]);
        raw->SetColors(0xFFFFFF, 0xEBEBEB, 0xD0D0D0);
        const bool checked = (style & ParamStyleBits[i]) != 0;
        // This map holds the toggle's state from here on: OnToggle flips it and RowStyle reads it.
        m_toggleChecked[id] = checked;
        if (checked) {
            raw->SetChecked(true);
            raw->SetLook(CustomButton::Pressed);
        }
    }
    m_fontRows.push_back(fontRow);
}

void CDrawPropertyParamDlg::AddTextBox(Row& row, const std::wstring& paramId, const Json::Value& label)
{
    auto box = std::make_unique<CRichEditCtrl>();
    CRichEditCtrl* raw = box.get();
    Add(row, Kind::TextBox, paramId, 100, 200, 80, std::move(box),
        WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | WS_TABSTOP | ES_AUTOVSCROLL | ES_MULTILINE);
    const std::wstring text = ParamText(ParamMember(label, L"Text")).substr(0, LabelTextLimit);
    raw->LimitText(LabelTextLimit);
    raw->SetWindowText(text.c_str());
    // Holds what the box gives back, not what was stored, so a text the control has changed or cut
    // while taking it isn't mistaken for an edit.
    m_filledTexts[row.controls.back().id] = ParamBoxText(raw);
    m_textBoxes.push_back(row.controls.back().id);
    if (m_formatSet) ApplyFormatTo(raw);
}

// Links each slider with the number box after it in the same row. This depends on BuildRow adding
// the slider first; a number box with no slider before it, as in a Value row, stays unpaired.
void CDrawPropertyParamDlg::PairSliders()
{
    for (const Row& row : m_rows) {
        int slider = 0;
        for (const ParamControl& control : row.controls) {
            if (control.kind == Kind::Slider) slider = control.id;
            if (control.kind != Kind::NumberEdit || !slider) continue;
            (row.kind == L"Brush" ? m_brushPairs : m_alphaPairs).emplace_back(slider, control.id);
            static_cast<CSliderCtrl*>(Control(slider))->SetBuddy(Control(control.id), FALSE);
        }
    }
}

void CDrawPropertyParamDlg::CreateScrollBar()
{
    m_scrollBar = std::make_unique<CScrollBar>();
    m_scrollBar->Create(WS_CHILD | WS_VISIBLE | SBS_VERT, PropertyScrollBarRect, this, PropertyScrollBarId);
    // The same upper limit as the one PropertyScrollPosition clamps to, so the thumb can reach
    // each position the page can scroll to.
    m_scrollBar->SetScrollRange(0, std::max(0, m_y - PropertyScrollShown));
}

void CDrawPropertyParamDlg::OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar)
{
    // A message without a scroll bar pointer is taken as meant for this bar.
    if (!m_scrollBar || (pScrollBar && pScrollBar->m_hWnd != m_scrollBar->m_hWnd)) return;
    int position = 0;
    if (PropertyScrollPosition(nSBCode, nPos, m_scrollBar->GetScrollPos(), m_y, position)) Scroll(position);
}

// Places each control from its stored position, not from where it stands now, so repeated
// scrolling adds up no error: a control built at y 70 goes to 40 for position 30. Needs
// m_scrollBar to exist, which OnVScroll has checked.
void CDrawPropertyParamDlg::Scroll(int position)
{
    for (const Row& row : m_rows)
        for (const ParamControl& control : row.controls)
            if (CWnd* wnd = control.id == -1 ? nullptr : Control(control.id))
                wnd->SetWindowPos(nullptr, control.x, control.y - position, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
    m_scrollBar->SetScrollPos(position);
}

void CDrawPropertyParamDlg::OnHScroll(UINT, UINT, CScrollBar* pScrollBar)
{
    if (!pScrollBar) return;
    const int id = pScrollBar->GetDlgCtrlID();
    // The braced list copies both vectors, which does no harm as only ids are read from them.
    for (const auto& pairs : { m_brushPairs, m_alphaPairs })
        for (const auto& [slider, box] : pairs)
            if (slider == id) {
                const std::wstring text = std::to_wstring(static_cast<CSliderCtrl*>(Control(slider))->GetPos());
                // The comparison saves rewriting the box when it already shows the position, as it
                // may when the move began with typing there.
                if (ParamBoxText(Control(box)) != text) Control(box)->SetWindowText(text.c_str());
            }
}

void CDrawPropertyParamDlg::OnPercentEdited(int id)
{
    // _wtoi stops at the first character that isn't a digit, so "12.7" moves the slider to 12 and
    // an empty box to 0.
    for (const auto& pairs : { m_brushPairs, m_alphaPairs })
        for (const auto& [slider, box] : pairs)
            if (box == id) static_cast<CSliderCtrl*>(Control(slider))->SetPos(_wtoi(ParamBoxText(Control(box)).c_str()));
}

BOOL CDrawPropertyParamDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int id = LOWORD(wParam);
    const UINT code = HIWORD(wParam);
    // Looks the id up in the rows and compares its kind. The number alone isn't enough, since ids
    // of different kinds can lie in neighbouring ranges.
    const auto control = [&](Kind kind) {
        for (const Row& row : m_rows)
            for (const ParamControl& c : row.controls)
                if (c.id == id) return c.kind == kind;
        return false;
    };
    if (code == BN_CLICKED && id > ParamControlBase(Kind::StyleToggle) &&
        id <= ParamControlBase(Kind::StyleToggle) + MaxParamControlCounter && control(Kind::StyleToggle)) {
        OnToggle(id);
    } else if ((code == CBN_SELCHANGE || code == CBN_EDITCHANGE) &&
               (control(Kind::FontNameList) || control(Kind::FontSizeList))) {
        // Both notices lead here, but the flag tells typing from choosing, because the text must
        // then come from a different place.
        OnFontChosen(id, code == CBN_EDITCHANGE);
    } else if (code == EN_CHANGE && m_numbers.count(id) && m_numbers[id].role != NumberBox::Plain) {
        OnPercentEdited(id);
    }
    return CDialogEx::OnCommand(wParam, lParam);
}

// Flips the stored state first, since RowStyle builds the new effects from it, and then shows the
// result on the label linked to that font.
void CDrawPropertyParamDlg::OnToggle(int id)
{
    m_toggleChecked[id] = !m_toggleChecked[id];
    for (const FontRow& font : m_fontRows) {
        if (std::find(std::begin(font.toggles), std::end(font.toggles), id) == std::end(font.toggles)) continue;
        m_format.dwEffects = static_cast<DWORD>(RowStyle(font));
        RefreshLinkedLabel(font.paramId);
    }
    Invalidate();
}

void CDrawPropertyParamDlg::OnFontChosen(int id, bool typed)
{
    for (const FontRow& font : m_fontRows) {
        if (id != font.nameList && id != font.sizeList) continue;
        auto* list = static_cast<CComboBox*>(Control(id));
        const int selection = list->GetCurSel();
        CString entry;
        // CBN_SELCHANGE arrives before the list's own field shows the new choice, so a chosen
        // entry is read from the list; only typed text, or a list with no selection, is read from
        // the field.
        if (selection >= 0 && !typed) list->GetLBText(selection, entry);
        else entry = ParamBoxText(list).c_str();
        if (id == font.nameList) {
            std::fill(std::begin(m_format.szFaceName), std::end(m_format.szFaceName), L'\0');
            std::wcsncpy(m_format.szFaceName, entry.GetString(), ParamFaceChars);
        } else {
            m_format.yHeight = ParamTwips(_wtoi(entry.GetString()));
        }
        RefreshLinkedLabel(font.paramId);
    }
}

int CDrawPropertyParamDlg::RowStyle(const FontRow& font) const
{
    int style = 0;
    for (int i = 0; i < 3; ++i) {
        const auto found = m_toggleChecked.find(font.toggles[i]);
        if (found != m_toggleChecked.end() && found->second) style |= ParamStyleBits[i];
    }
    return style;
}

// A label names its font by having a member called after the font's Id inside its Label object.
// For a font "F1", the label is the item whose Label holds "F1"; if several do, the last one is
// refreshed.
void CDrawPropertyParamDlg::RefreshLinkedLabel(const std::wstring& fontId)
{
    int linked = -1;
    for (size_t i = 0; i < m_items.size(); ++i)
        if (ParamMember(m_items[i], L"Label").isObject() && m_items[i][L"Label"].isMember(fontId)) linked = static_cast<int>(i);
    if (linked < 0) return;
    for (const Row& row : m_rows) {
        if (static_cast<int>(row.paramIndex) != linked) continue;
        for (const ParamControl& control : row.controls)
            if (control.kind == Kind::TextBox) ApplyFormatTo(Control(control.id));
    }
}

void CDrawPropertyParamDlg::ApplyFormatTo(CWnd* textBox)
{
    auto* rich = dynamic_cast<CRichEditCtrl*>(textBox);
    if (!rich) return;
    long start = 0, end = 0;
    rich->GetSel(start, end);
    // The format applies to the selection, so the text is selected for a moment and the user's own
    // selection is put back afterwards.
    rich->SetSel(0, LabelFormattedChars);
    // A copy, so that nothing the call writes into its argument gets into the shared format.
    CHARFORMAT2W format = m_format;
    rich->SetSelectionCharFormat(format);
    rich->SetSel(start, end);
}

// Climbs from the focused window to the page's direct child that holds it, and gives that child's
// id if the page made it. id is left alone when the result is false.
bool CDrawPropertyParamDlg::IsOwnControl(HWND focus, int& id) const
{
    // An editable list's edit is a child of the list.
    for (HWND wnd = focus; wnd && wnd != m_hWnd; wnd = ::GetParent(wnd)) {
        const int own = ::GetDlgCtrlID(wnd);
        if (::GetParent(wnd) == m_hWnd && m_windows.count(own)) {
            id = own;
            return true;
        }
    }
    return false;
}

BOOL CDrawPropertyParamDlg::PreTranslateMessage(MSG* pMsg)
{
    int focused = 0;
    if (IsOwnControl(::GetFocus(), focused) && focused != m_lastFocus) {
        // Runs when the focus has moved from one of the page's controls to another, so a number is
        // tidied once the user leaves it and not while typing. The first focus is only noted.
        if (m_lastFocus != 0) NormaliseNumbers();
        m_lastFocus = focused;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDrawPropertyParamDlg::OnLButtonDown(UINT, CPoint)
{
    // A click on the empty page moves the focus to no other control, so PreTranslateMessage
    // wouldn't notice it.
    NormaliseNumbers();
    Default();
}

// Tidies every number box. A percentage of 100 or more becomes "100", so "150" does too, and a
// lower one is only cleaned. A plain number is written with four decimals: "3.14159" becomes
// "3.1416" and an empty box "0.0000".
void CDrawPropertyParamDlg::NormaliseNumbers()
{
    for (const auto& [id, number] : m_numbers) {
        CWnd* box = Control(id);
        if (!box) continue;
        const std::wstring before = ParamBoxText(box);
        std::wstring after = CleanNumberText(before);
        if (number.role != NumberBox::Plain) {
            if (_wtoi(after.c_str()) >= 100) after = L"100";
        } else {
            after = platform::FormatW(L"%.4f", static_cast<double>(static_cast<float>(_wtof(after.c_str()))));
        }
        // Skipped when nothing differs, so an untouched box keeps its caret and sends no needless
        // change notice.
        if (after != before) box->SetWindowText(after.c_str());
    }
}

// Returns true if at least one item was sent back. Each row starts from the item as the set holds
// it now, not from the copy taken when the page opened, so members the page doesn't edit keep
// their current values.
bool CDrawPropertyParamDlg::Apply()
{
    if (!m_parameters) return false;
    std::vector<Json::Value> changed;
    for (const Row& row : m_rows) {
        Json::Value item = m_parameters->GetAt(row.paramIndex);
        if (!item.isObject()) continue;
        if (ReadRow(row, item)) changed.push_back(item);
    }
    // Comes after all rows have been read, so an update can't alter what a later row is compared
    // with.
    for (const Json::Value& item : changed) m_parameters->Update(item);
    return !changed.empty();
}

// Changes item in place and returns whether anything was written. Controls are read in the order
// they were added, which matters where two of them feed the same member.
bool CDrawPropertyParamDlg::ReadRow(const Row& row, Json::Value& item)
{
    bool changed = false;
    const auto write = [&](Json::Value& slot, const Json::Value& value) {
        slot = value;
        changed = true;
    };
    for (const ParamControl& control : row.controls) {
        CWnd* const wnd = control.id == -1 ? nullptr : Control(control.id);
        if (!wnd) continue;
        switch (control.kind) {
        case Kind::OptionBox: {
            const int state = static_cast<CButton*>(wnd)->GetCheck() == BST_CHECKED ? 1 : 0;
            const int option = ParamInt(item[L"Option"]);
            if (option != -1 && option != state) write(item[L"Option"], state);
            break;
        }
        case Kind::ColorButton: {
            const wchar_t* sub = nullptr;
            for (const wchar_t* key : { L"Pen", L"Brush", L"Font" })
                if (ParamMember(item, key).isObject()) sub = key;
            if (!sub) break;
            Json::Value object = item[sub];
            const unsigned old = ParamColor(object);
            COLORREF shown = static_cast<CSkinColorButton*>(wnd)->GetColor();
            if (shown == CMFCColorButton::AutomaticColor) shown = static_cast<CSkinColorButton*>(wnd)->GetAutomaticColor();
            // Only the colour changes here. In a brush row the slider comes later and replaces
            // only the alpha, so changes to both are kept.
            const unsigned now = ParamWithDisplayColor(old, shown);
            if (now == old) break;
            object[L"Color"] = static_cast<Json::UInt>(now);
            for (const wchar_t* key : { L"Pen", L"Brush", L"Font" })
                if (ParamMember(item, key).isObject()) write(item[key], object);
            break;
        }
        case Kind::NumberEdit: {
            const NumberBox& box = m_numbers[control.id];
            const double number = _wtof(ParamBoxText(wnd).c_str());
            // A brush's percentage is stored through its slider, which follows the box. For the
            // others the tolerance keeps display rounding from counting as an edit, and the
            // negated test also treats a NaN difference as no change.
            if (box.role == NumberBox::BrushPercent || !(std::fabs(number - box.filled) >= 0.1)) break;
            if (row.kind == L"Scale") write(item[L"Scale"][L"Value"], number);
            else if (row.kind == L"Value") write(item[L"Value"], number);
            else if (row.kind == L"Alpha")
                write(item[L"Alpha"][L"Value"], static_cast<int>(std::clamp(number, 0.0, 100.0) / 100 * 255));
            break;
        }
        case Kind::WidthList:
        case Kind::StyleList: {
            const int selection = static_cast<CComboBox*>(wnd)->GetCurSel();
            if (selection < 0) break;
            Json::Value& pen = item[L"Pen"];
            if (control.kind == Kind::WidthList) {
                // Compares list entries, not widths: a stored 5 is entry (5 - 1) / 2 = 2, so
                // leaving entry 2 selected writes nothing.
                if ((ParamInt(pen[L"LineWidth"]) - 1) / 2 != selection) write(pen[L"LineWidth"], selection * 2 + 1);
            } else if (ParamInt(pen[L"LineStyle"]) != selection) {
                write(pen[L"LineStyle"], selection);
            }
            break;
        }
        case Kind::TextBox: {
            const std::wstring text = ParamBoxText(wnd);
            // A stored text longer than the box holds is kept unless the user edited it.
            if (text == m_filledTexts[control.id]) break;
            if (text != ParamText(ParamMember(item[L"Label"], L"Text"))) write(item[L"Label"][L"Text"], text.c_str());
            break;
        }
        case Kind::FontNameList:
        case Kind::FontSizeList: {
            auto* list = static_cast<CComboBox*>(wnd);
            const int selection = list->GetCurSel();
            if (selection < 0) break;
            CString entry;
            list->GetLBText(selection, entry);
            Json::Value& font = item[L"Font"];
            if (control.kind == Kind::FontNameList) {
                if (entry.GetString() != ParamText(font[L"Name"])) write(font[L"Name"], entry.GetString());
            } else if (std::to_wstring(ParamInt(font[L"Size"])) != entry.GetString()) {
                write(font[L"Size"], _wtoi(entry.GetString()));
            }
            break;
        }
        case Kind::Slider: {
            const SliderStart& start = m_sliderStarts[control.id];
            const int position = static_cast<CSliderCtrl*>(wnd)->GetPos();
            // An unmoved slider writes nothing, which keeps the exact alpha: a brush alpha of 128
            // stands at 50, and 50 would turn back into 129.
            if (position == start.position) break;
            if (start.brush) {
                const unsigned color = (ParamColor(item[L"Brush"]) & 0xFFFFFFu) | (BrushAlphaFor(position) << 24);
                write(item[L"Brush"][L"Color"], static_cast<Json::UInt>(color));
            } else {
                write(item[L"Alpha"][L"Value"], position * 255 / 100);
            }
            break;
        }
        default: break;
        }
    }
    // The three toggles make up one value, so they are read here together and not one by one in
    // the switch above.
    for (const FontRow& font : m_fontRows) {
        if (font.paramIndex != row.paramIndex) continue;
        const int style = RowStyle(font);
        if (style != ParamInt(ParamMember(item[L"Font"], L"Style"))) write(item[L"Font"][L"Style"], style);
    }
    return changed;
}

}  // namespace Veko::LineKit
