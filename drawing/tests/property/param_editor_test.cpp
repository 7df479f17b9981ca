// The parameter editor: rows by kind and their places, what each reader writes back (and that
// nothing is written that the user did not change), the percent boxes with their sliders, the
// number boxes' normal form on focus moves, the font row's toggles and the linked label's format,
// scrolling within the range, the id counter's limit and bad items.
#include <memory>
#include <string>
#include <vector>

#include "PropertyFixture.h"
#include "drawing/property/CustomButton.h"
#include "drawing/property/DrawPropertyParamDlg.h"
#include "drawing/toolbar/SkinColorButton.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxrichedit.h"
#include "platform/afx/afxslider.h"
#include "sdk/util/JsonConvert.h"

namespace {

using namespace propertytest;
using Kind = ParamControlKind;

Json::Value Item(const std::wstring& text) { return ParseJsonText(text); }

// The parameter set is shared with the editor, so a test can read both the updates it received and
// the items it now holds. The editor is declared last and so is destroyed first, ahead of the set
// and of the host window in the base class.
class ParamEditor : public PropertyTest {
protected:
    // Each call starts with a new set and thus an empty list of updates. Tests that loop over
    // cases depend on this, because Applied expects exactly one update in total.
    void Open(std::vector<Json::Value> items)
    {
        parameters = std::make_shared<RecordingParameters>(std::move(items));
        editor = std::make_unique<CDrawPropertyParamDlg>();
        editor->SetParameterSet(parameters);
        ASSERT_TRUE(editor->Create(&host));
        editor->SetWindowPos(nullptr, 0, 0, 500, 420, SWP_NOZORDER);
        editor->ShowWindow(SW_SHOW);
        Pump();
    }
    // The index is that of the parameter, not of the row; the two part when an item gets no row.
    // The result is null where the control does not exist, and nth picks among several of one
    // kind, such as the three style toggles. Within the fixture this name hides the anchor helper
    // At.
    CWnd* At(unsigned index, Kind kind, int nth = 0) { return editor->RowControl(index, kind, nth); }
    // The casts here and in List are unchecked: the kind must match the control's class.
    CSliderCtrl* Slider(unsigned index) { return static_cast<CSliderCtrl*>(At(index, Kind::Slider)); }
    CComboBox* List(unsigned index, Kind kind) { return static_cast<CComboBox*>(At(index, kind)); }
    // Selects the box's text and types over it, as the user would.
    void TypeInto(CWnd* box, const std::wstring& text)
    {
        // The typed keys go to the window with the focus. Taking the focus also makes the box left
        // behind assume its normal form, which some tests use.
        FocusOn(box);
        box->SendMessage(EM_SETSEL, 0, -1);
        hl::TypeText(text);
        Pump();
    }
    // The one update of the parameter, after Apply.
    Json::Value Applied()
    {
        EXPECT_TRUE(editor->Apply());
        // Counts all updates since Open, so a test that changes two parameters calls Apply itself.
        EXPECT_EQ(parameters->updates.size(), 1u);
        // An empty list has already failed the check above; the null value keeps back() from being
        // called on an empty vector.
        return parameters->updates.empty() ? Json::Value() : parameters->updates.back();
    }
    // Can come before Applied in the same test, since it leaves the list of updates empty, but not
    // after a successful Apply.
    void ExpectNothingApplied()
    {
        EXPECT_FALSE(editor->Apply());
        EXPECT_TRUE(parameters->updates.empty());
    }

    std::shared_ptr<RecordingParameters> parameters;
    std::unique_ptr<CDrawPropertyParamDlg> editor;
};

TEST_F(ParamEditor, RowsStandInParameterOrderThirtyPixelsApartAndALabelTakesNinety)
{
    // Colours are decimal 0xAARRGGBB: 4278190335 is 0xFF0000FF, opaque blue, and 4294901760 is
    // 0xFFFF0000, opaque red.
    Open({ Item(LR"({"Id":"Line","Caption":"线条","Pen":{"Color":4278190335,"LineWidth":1,"LineStyle":0}})"),
           Item(LR"({"Id":"Fill","Brush":{"Color":4294901760}})"),
           Item(LR"({"Id":"Text","Label":{"Text":"abc"}})"),
           Item(LR"({"Id":"Other","Unknown":1})"),
           Item(LR"({"Id":"Flag","Switch":1})") });
    const auto& rows = editor->Rows();
    ASSERT_EQ(rows.size(), 4u) << "an item of no known kind gets no row";
    EXPECT_EQ(rows[0].y, 0);
    EXPECT_EQ(rows[1].y, 30);
    EXPECT_EQ(rows[2].y, 60);
    EXPECT_EQ(rows[3].y, 150);
    // The unknown item at index 3 takes no row and no height, but the parameter's index still
    // counts it.
    EXPECT_EQ(rows[3].paramIndex, 4u);
    // Three rows of 30 and a label of 90: 30 + 30 + 90 + 30 = 180.
    EXPECT_EQ(editor->ContentHeight(), 180);

    // The pen row's controls from its left edge, ids from one counter over the kinds' bases.
    struct Expected {
        Kind kind;
        int x;
        int id;
    };
    // The counter gives 1 to 5 and each kind adds its own base: 2500 + 1, 2000 + 2, 3000 + 3, 4000
    // + 4, 4500 + 5.
    const std::vector<Expected> pen { { Kind::OptionBox, 0, 2501 },  { Kind::Caption, 20, 2002 },
                                      { Kind::ColorButton, 100, 3003 }, { Kind::WidthList, 180, 4004 },
                                      { Kind::StyleList, 240, 4505 } };
    ASSERT_EQ(rows[0].controls.size(), pen.size());
    for (size_t i = 0; i < pen.size(); ++i) {
        EXPECT_EQ(rows[0].controls[i].kind, pen[i].kind) << i;
        EXPECT_EQ(rows[0].controls[i].x, pen[i].x) << i;
        EXPECT_EQ(rows[0].controls[i].id, pen[i].id) << i;
        // The position is checked twice, in the row's record and on the real window, since
        // scrolling and lookup use both the id and the window.
        EXPECT_EQ(Placed(editor->Control(pen[i].id)).left, pen[i].x) << i;
        EXPECT_EQ(Placed(editor->Control(pen[i].id)).top, 0) << i;
    }
    EXPECT_EQ(Text(At(0, Kind::Caption)), L"线条");
    // A COLORREF has red in its lowest byte while the stored colour has blue there, so the
    // channels must be exchanged or this button would turn red.
    EXPECT_EQ(static_cast<CSkinColorButton*>(At(0, Kind::ColorButton))->GetColor(), RGB(0, 0, 255));
    // The brush's slider and its percent box right beside it.
    EXPECT_EQ(Placed(At(1, Kind::Slider)).left, 150);
    EXPECT_EQ(Placed(At(1, Kind::NumberEdit)).left, 250);
    EXPECT_EQ(Placed(At(2, Kind::TextBox)).Height(), 80);
    EXPECT_EQ(Text(At(2, Kind::TextBox)), L"abc");
    // Taller than 160 pixels but within the 250 shown: a bar with nothing to scroll, never a
    // range below 0.
    ASSERT_TRUE(editor->ScrollBar());
    int low = -1, high = -1;
    editor->ScrollBar()->GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 0);
    ExpectNothingApplied();
}

TEST_F(ParamEditor, AnOptionOfMinusOneHasNoBoxAndAMissingOneAnUncheckedBoxThatWritesOne)
{
    Open({ Item(LR"({"Id":"A","Option":-1,"Switch":1})"), Item(LR"({"Id":"B","Switch":1})"),
           Item(LR"({"Id":"C","Option":1,"LineExtend":1})") });
    // The option's slot stays first in the row with id -1, so code that walks the controls must
    // expect an entry without a window.
    EXPECT_EQ(editor->Rows()[0].controls[0].id, -1);
    EXPECT_FALSE(At(0, Kind::OptionBox));
    auto* missing = static_cast<CButton*>(At(1, Kind::OptionBox));
    auto* set = static_cast<CButton*>(At(2, Kind::OptionBox));
    ASSERT_TRUE(missing && set);
    EXPECT_EQ(missing->GetCheck(), BST_UNCHECKED);
    EXPECT_EQ(set->GetCheck(), BST_CHECKED);
    // A missing option and an unchecked box count as equal; merely opening the dialog adds no
    // Option member.
    ExpectNothingApplied();

    missing->SetCheck(BST_CHECKED);
    const Json::Value written = Applied();
    EXPECT_EQ(written[L"Id"].asString(), L"B");
    EXPECT_EQ(written[L"Option"].asInt(), 1);
    // Item A may have no Option or still -1; a row without a box must not write one.
    EXPECT_FALSE(parameters->items[0].isMember(L"Option") && parameters->items[0][L"Option"].asInt() != -1);
}

TEST_F(ParamEditor, PenWidthsAndStylesAreReadBackAsTheirEntries)
{
    struct Case {
        int width;
        int selected;       // the width entry shown, -1 for none
        int stored;         // what OK untouched leaves, -1 for no update
    };
    // The entries are the widths 1, 3 and 5. Width 2 is shown as entry 1, and reading that entry
    // back gives 3, so an untouched OK stores 3. Width 7 selects nothing, and no selection leaves
    // the stored width alone.
    const std::vector<Case> cases { { 1, 0, -1 }, { 2, 1, 3 }, { 3, 1, -1 }, { 5, 2, -1 }, { 7, -1, -1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Open({ Item(L"{\"Id\":\"Line\",\"Pen\":{\"Color\":255,\"LineWidth\":" + std::to_wstring(c.width) +
                    L",\"LineStyle\":9}}") });
        EXPECT_EQ(List(0, Kind::WidthList)->GetCurSel(), c.selected);
        EXPECT_EQ(List(0, Kind::StyleList)->GetCurSel(), -1) << "style 9 has no entry";
        if (c.stored < 0) {
            ExpectNothingApplied();
        } else {
            EXPECT_EQ(Applied()[L"Pen"][L"LineWidth"].asInt(), c.stored);
        }
    }

    Open({ Item(LR"({"Id":"Line","Pen":{"Color":255,"LineWidth":1,"LineStyle":0}})") });
    List(0, Kind::WidthList)->SetCurSel(2);
    List(0, Kind::StyleList)->SetCurSel(3);
    // Both lists belong to one parameter, so the two changes arrive in a single update that
    // carries the whole item.
    const Json::Value pen = Applied()[L"Pen"];
    EXPECT_EQ(pen[L"LineWidth"].asInt(), 5);
    EXPECT_EQ(pen[L"LineStyle"].asInt(), 3);
    EXPECT_EQ(pen[L"Color"].asInt(), 255) << "the colour stays as it was";
}

TEST_F(ParamEditor, AColourChangeKeepsTheAlphaRead)
{
    Open({ Item(LR"({"Id":"Line","Pen":{"Color":2164195328,"LineWidth":1,"LineStyle":0}})"),
           Item(LR"({"Id":"Tint","Pen":{"LineWidth":1,"LineStyle":0}})") });
    // 0x80FF0000: half-transparent red, shown as red.
    auto* button = static_cast<CSkinColorButton*>(At(0, Kind::ColorButton));
    EXPECT_EQ(button->GetColor(), RGB(255, 0, 0));
    // A pen without a colour shows black, and the untouched black is not written back.
    EXPECT_EQ(static_cast<CSkinColorButton*>(At(1, Kind::ColorButton))->GetColor(), RGB(0, 0, 0));
    ExpectNothingApplied();
    button->SetColor(RGB(0, 128, 255));
    // The button knows only red, green and blue. The alpha byte 0x80 comes from the stored colour
    // and is joined to the new 0x0080FF.
    EXPECT_EQ(Applied()[L"Pen"][L"Color"].asUInt(), 0x800080FFu);
}

TEST_F(ParamEditor, BrushTransparencyAndAlphaOpacityFollowThePercentRules)
{
    // 16711680 is 0x00FF0000, so its alpha byte is 0. The value 128 of 255 is 50.2 percent, shown
    // as 50.
    Open({ Item(LR"({"Id":"Fill","Brush":{"Color":16711680}})"), Item(LR"({"Id":"Shade","Alpha":{"Value":128}})") });
    // Pure red with alpha 0 reads as opaque: transparency 0 %.
    EXPECT_EQ(Slider(0)->GetPos(), 0);
    EXPECT_EQ(Text(At(0, Kind::NumberEdit)), L"0");
    EXPECT_EQ(Slider(1)->GetPos(), 50);
    EXPECT_EQ(Text(At(1, Kind::NumberEdit)), L"50");
    ExpectNothingApplied();

    // Moving a slider writes its position into its box.
    FocusOn(Slider(0));
    // Setting the position by code sends no scroll message. The key press moves the slider the
    // last step to 50 and sends the one that updates the box.
    Slider(0)->SetPos(49);
    hl::PressKey(VK_RIGHT);
    Pump();
    EXPECT_EQ(Slider(0)->GetPos(), 50);
    EXPECT_EQ(Text(At(0, Kind::NumberEdit)), L"50");
    // No key follows here, so this change reaches Apply through the slider's own position.
    Slider(1)->SetPos(20);
    EXPECT_TRUE(editor->Apply());
    ASSERT_EQ(parameters->updates.size(), 2u);
    // 50 percent of 255 is 127.5, cut to 127, and 256 - 127 = 129 is 0x81. The brush's percentage
    // is transparency, so a higher one lowers the alpha.
    EXPECT_EQ(parameters->updates[0][L"Brush"][L"Color"].asUInt(), 0x81FF0000u) << "alpha 256 - 127";
    // This percentage is opacity and is not inverted: 20 percent of 255 is 51.
    EXPECT_EQ(parameters->updates[1][L"Alpha"][L"Value"].asInt(), 51);
}

TEST_F(ParamEditor, TypingIntoAPercentBoxMovesItsSliderAndOneHundredIsItsMost)
{
    // The third row has no slider; it gives the focus somewhere to go when it leaves the last
    // percent box.
    Open({ Item(LR"({"Id":"Fill","Brush":{"Color":4278190335}})"), Item(LR"({"Id":"Shade","Alpha":{"Value":255}})"),
           Item(LR"({"Id":"Width","Value":2.5})") });
    TypeInto(At(1, Kind::NumberEdit), L"30");
    // The slider follows the typing itself, while the focus is still in the box.
    EXPECT_EQ(Slider(1)->GetPos(), 30);
    TypeInto(At(0, Kind::NumberEdit), L"150");
    // Typing here first takes the focus from the brush's box, and that is what brings its 150 down
    // to 100.
    TypeInto(At(1, Kind::NumberEdit), L"50");
    // The focus moved from the brush's box to the alpha's: both are normalised.
    EXPECT_EQ(Text(At(0, Kind::NumberEdit)), L"100");
    FocusOn(At(2, Kind::NumberEdit));
    EXPECT_EQ(Text(At(1, Kind::NumberEdit)), L"50");
    EXPECT_EQ(Slider(1)->GetPos(), 50);
    EXPECT_TRUE(editor->Apply());
    // Update replaces the held item with the same Id, so Find returns the applied one. 50 percent
    // of 255 is again cut from 127.5 to 127.
    EXPECT_EQ(parameters->Find(L"Shade")[L"Alpha"][L"Value"].asInt(), 127);
}

TEST_F(ParamEditor, NumberBoxesTakeTheirNormalFormWhenTheFocusMovesOrTheBackgroundIsClicked)
{
    Open({ Item(LR"({"Id":"Width","Value":2.5})"), Item(LR"({"Id":"Zoom","Scale":{"Value":1}})") });
    // These boxes have a fixed four decimals, unlike the anchor prices, which follow the chart.
    EXPECT_EQ(Text(At(0, Kind::NumberEdit)), L"2.5000");
    EXPECT_EQ(Text(At(1, Kind::NumberEdit)), L"1.0000");
    TypeInto(At(0, Kind::NumberEdit), L"-1.5");
    EXPECT_EQ(Text(At(0, Kind::NumberEdit)), L"-1.5") << "not while the focus stays";
    FocusOn(At(1, Kind::NumberEdit));
    EXPECT_EQ(Text(At(0, Kind::NumberEdit)), L"1.5000") << "the sign is dropped with the other characters";

    At(1, Kind::NumberEdit)->SetWindowText(L"1a2.3.4");
    // The two rows end at 60, so (450, 300) is bare background. A click there need not move the
    // focus, so the editor has to normalise the boxes on the click itself.
    editor->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(450, 300));
    EXPECT_EQ(Text(At(1, Kind::NumberEdit)), L"123.4000");

    // A change below 0.1 is not stored; one of 0.1 or more is.
    At(0, Kind::NumberEdit)->SetWindowText(L"2.55");
    EXPECT_TRUE(editor->Apply());
    ASSERT_EQ(parameters->updates.size(), 1u);
    EXPECT_DOUBLE_EQ(parameters->updates[0][L"Scale"][L"Value"].asDouble(), 123.4);
}

TEST_F(ParamEditor, StyleTogglesSetTheStoredStyleOfTheirFontRow)
{
    struct Case {
        int style;
        bool checked[3];
        int toggle;  // -1: none clicked
        int stored;  // -1: no update
    };
    // Toggle i stands for bit 1 << i. Clicking toggle 0 turns 6 into 7, and clicking toggle 1
    // takes 2 from 3. In 12 the bit 8 has no toggle, so reading the toggles back gives 4, and that
    // is stored even with no click.
    const std::vector<Case> cases { { 6, { false, true, true }, 0, 7 },
                                    { 12, { false, false, true }, -1, 4 },
                                    { 1, { true, false, false }, -1, -1 },
                                    { 3, { true, true, false }, 1, 1 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Open({ Item(L"{\"Id\":\"Font\",\"Font\":{\"Color\":0,\"Name\":\"宋体\",\"Size\":12,\"Style\":" +
                    std::to_wstring(c.style) + L"}}") });
        for (int i = 0; i < 3; ++i) {
            auto* toggle = static_cast<CustomButton*>(At(0, Kind::StyleToggle, i));
            ASSERT_TRUE(toggle);
            EXPECT_EQ(toggle->IsChecked(), c.checked[i]) << i;
            EXPECT_EQ(Placed(toggle).left, 290 + 30 * i);
        }
        if (c.toggle >= 0) {
            CWnd* toggle = At(0, Kind::StyleToggle, c.toggle);
            CRect r;
            toggle->GetWindowRect(&r);
            // A real click at screen coordinates, so the toggle changes its own state as it would
            // for a user.
            hl::Click(r.CenterPoint().x, r.CenterPoint().y);
            Pump();
        }
        if (c.stored < 0) ExpectNothingApplied();
        else EXPECT_EQ(Applied()[L"Font"][L"Style"].asInt(), c.stored);
    }
}

TEST_F(ParamEditor, FontListsSelectWhatTheItemNamesAndTheLinkedLabelTakesTheFormat)
{
    // The label's Font member holds the Id of the font item, which links the two rows. The odd
    // item has a name and a size outside the lists.
    Open({ Item(LR"({"Id":"Font","Font":{"Color":255,"Name":"黑体","Size":9,"Style":2}})"),
           Item(LR"({"Id":"Text","Label":{"Text":"价格","Font":"Font"}})"),
           Item(LR"({"Id":"Odd","Font":{"Name":"Wingdings","Size":7}})") });
    EXPECT_EQ(List(0, Kind::FontNameList)->GetCurSel(), 5);
    EXPECT_EQ(List(0, Kind::FontSizeList)->GetCurSel(), 2);
    EXPECT_EQ(List(2, Kind::FontNameList)->GetCurSel(), -1) << "a name not in the list selects nothing";
    EXPECT_EQ(List(2, Kind::FontSizeList)->GetCurSel(), -1);
    ExpectNothingApplied();

    // The label row was built after the first font: it shows its format.
    auto* label = static_cast<CRichEditCtrl*>(At(1, Kind::TextBox));
    CHARFORMATW shown;
    // The format is read from the selection, so the first character is selected before each
    // reading.
    label->SetSel(0, 1);
    label->GetSelectionCharFormat(shown);
    // The height is the square of the size: 9 * 9 = 81.
    EXPECT_EQ(shown.yHeight, 81);
    EXPECT_TRUE(shown.dwEffects & CFE_ITALIC);
    EXPECT_EQ(shown.crTextColor, RGB(0, 0, 255)) << "red and blue swapped";

    List(0, Kind::FontSizeList)->SetCurSel(5);
    // Selecting an entry by code sends no CBN_SELCHANGE, so the notification is sent by hand.
    // Without it the label would keep the old format.
    editor->SendMessage(WM_COMMAND, MAKEWPARAM(List(0, Kind::FontSizeList)->GetDlgCtrlID(), CBN_SELCHANGE),
                        static_cast<LPARAM>(List(0, Kind::FontSizeList)->m_hWnd.value));
    label->SetSel(0, 1);
    label->GetSelectionCharFormat(shown);
    EXPECT_EQ(shown.yHeight, 144) << "size 12 squared";
    EXPECT_EQ(editor->CurrentFormat().yHeight, 144);

    List(0, Kind::FontNameList)->SetCurSel(6);
    // The name was selected without a notification and is still written: Apply reads the lists'
    // selections. The size chosen earlier comes in the same update.
    const Json::Value font = Applied()[L"Font"];
    EXPECT_EQ(font[L"Name"].asString(), L"Arial");
    EXPECT_EQ(font[L"Size"].asInt(), 12);
    // With nothing selected in its lists, the odd item keeps its stored name.
    EXPECT_EQ(parameters->items[2][L"Font"][L"Name"].asString(), L"Wingdings");
}

TEST_F(ParamEditor, ALabelsTextIsWrittenOnlyWhenEdited)
{
    Open({ Item(LR"({"Id":"Text","Label":{"Text":"abc"}})"), Item(LR"({"Id":"Empty","Label":{}})") });
    // A label without a Text still gets its row, with an empty box that counts as unchanged.
    EXPECT_EQ(Text(At(1, Kind::TextBox)), L"");
    ExpectNothingApplied();
    At(0, Kind::TextBox)->SetWindowText(L"新的说明");
    EXPECT_EQ(Applied()[L"Label"][L"Text"].asString(), L"新的说明");
}

TEST_F(ParamEditor, TheScrollBarRangeIsTheRowsLessTheShownAndALineMovesEveryControlTwentyUp)
{
    std::vector<Json::Value> items;
    for (int i = 0; i < 4; ++i) items.push_back(Item(L"{\"Id\":\"T" + std::to_wstring(i) + L"\",\"Label\":{\"Text\":\"x\"}}"));
    items.push_back(Item(LR"({"Id":"Flag","Switch":1})"));
    items.push_back(Item(LR"({"Id":"Flag2","Switch":1})"));
    Open(items);
    // Four labels of 90 and two rows of 30.
    ASSERT_EQ(editor->ContentHeight(), 420);
    CScrollBar* bar = editor->ScrollBar();
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->GetDlgCtrlID(), 8000);
    int low = -1, high = -1;
    bar->GetScrollRange(&low, &high);
    EXPECT_EQ(low, 0);
    // 420 less the 250 shown leaves 170; the window's own height of 420 plays no part.
    EXPECT_EQ(high, 170);

    const auto top = [&](unsigned row) { return Placed(At(row, Kind::Caption)).top; };
    struct Step {
        UINT code;
        UINT thumb;
        int position;
    };
    // Line moves, the thumb, top at 1, and both ends held to the range.
    const std::vector<Step> steps { { SB_LINEDOWN, 0, 20 },  { SB_LINEUP, 0, 0 },      { SB_LINEUP, 0, 0 },
                                    { SB_THUMBPOSITION, 160, 160 }, { SB_LINEDOWN, 0, 170 }, { SB_PAGEUP, 0, 170 },
                                    { SB_TOP, 0, 1 } };
    for (const Step& step : steps) {
        // The thumb's position travels in the high word of wParam and the code in the low one;
        // only the thumb step uses it.
        editor->SendMessage(WM_VSCROLL, MAKEWPARAM(step.code, step.thumb), static_cast<LPARAM>(bar->m_hWnd.value));
        EXPECT_EQ(bar->GetScrollPos(), step.position) << step.code;
        EXPECT_EQ(top(0), -step.position);
        // The last row lies below four labels and one plain row: 4 * 90 + 30 = 390.
        EXPECT_EQ(top(5), 390 - step.position);
        EXPECT_EQ(Placed(At(0, Kind::TextBox)).Height(), 80) << "moved, not resized";
    }
}

TEST_F(ParamEditor, ARowThatWouldTakeTheCounterPastNinetyNineIsNotBuilt)
{
    // Twenty pen rows of five controls: the twentieth would take ids 96 to 100.
    std::vector<Json::Value> items;
    // Nineteen rows use the counter up to 95. The twentieth is left out as a whole, not cut short
    // after its fourth control.
    for (int i = 0; i < 20; ++i)
        items.push_back(Item(L"{\"Id\":\"P" + std::to_wstring(i) + L"\",\"Pen\":{\"Color\":255,\"LineWidth\":1,\"LineStyle\":0}}"));
    // Without an option box this row needs only one id. It fits because the refused row gave back,
    // or did not take, the numbers from 96 on.
    items.push_back(Item(LR"({"Id":"Last","Option":-1,"Switch":1})"));
    // The refusal is reported on stderr while the rows are built, so the capture must enclose Open
    // and end before the checks.
    testing::internal::CaptureStderr();
    Open(items);
    const std::string report = testing::internal::GetCapturedStderr();
    ASSERT_EQ(editor->Rows().size(), 20u);
    EXPECT_EQ(editor->Rows().back().paramIndex, 20u) << "a row of one control still fits";
    // The report names the refused parameter by its quoted Id.
    EXPECT_NE(report.find("\"P19\""), std::string::npos) << report;
    EXPECT_FALSE(editor->RowControl(19, Kind::WidthList));
    // The last pen's style list holds id 4595: no other kind's id lies within 100 of it.
    EXPECT_EQ(editor->Rows()[18].controls.back().id, 4595);
    List(18, Kind::WidthList)->SetCurSel(2);
    const Json::Value written = Applied();
    EXPECT_EQ(written[L"Id"].asString(), L"P18");
    // A parameter without a row keeps its stored values when the rest are applied.
    EXPECT_EQ(parameters->items[19][L"Pen"][L"LineWidth"].asInt(), 1);
}

TEST_F(ParamEditor, BadItemsAreLeftOutOrReadAsTheyStandAndNothingIsWrittenUnasked)
{
    const std::wstring longName(1000, L'字');
    const std::wstring bigText(1 << 20, L'a');
    // Two kinds of bad item: where the kind's own value has the wrong type there is no row, and
    // where only a member inside it is wrong, such as a negative size or a colour given as text,
    // the item is read as far as it goes.
    std::vector<Json::Value> items { Item(LR"({"Id":"P","Pen":5})"),
                                     Item(LR"({"Id":"V","Value":"x"})"),
                                     Item(LR"({"Id":"S","Font":{"Name":"宋体","Size":-5}})"),
                                     Item(LR"({"Id":"B","Font":{"Name":"宋体","Size":1000000}})"),
                                     Item(L"{\"Id\":\"N\",\"Font\":{\"Name\":\"" + longName + L"\",\"Size\":9}}"),
                                     Item(LR"({"Id":"C","Pen":{"Color":"red","LineWidth":"3"}})") };
    Json::Value label = Item(LR"({"Id":"L","Label":{}})");
    // The text of 1048576 characters is put in directly, so its length does not pass through the
    // parser.
    label[L"Label"][L"Text"] = bigText;
    items.push_back(label);
    Open(items);
    EXPECT_FALSE(editor->RowControl(0, Kind::Caption)) << "a pen that is a number";
    EXPECT_FALSE(editor->RowControl(1, Kind::Caption)) << "a value that is text";
    EXPECT_TRUE(editor->RowControl(2, Kind::FontSizeList));
    EXPECT_EQ(List(4, Kind::FontNameList)->GetCurSel(), -1);
    // Heights are squared sizes, and 1000000 squared would not fit the 32-bit yHeight, so the
    // format is expected to stay at or under 144000.
    EXPECT_LE(editor->CurrentFormat().yHeight, 1440 * 100);
    // The face name array holds 32 characters with the closing zero, so the name of 1000 is cut to
    // 31.
    EXPECT_EQ(std::wstring(editor->CurrentFormat().szFaceName).size(), 31u);
    // Covers all the items at once. A text box that cut the long text, or a list that fell back to
    // some entry, would differ from the stored value and show up here as an update.
    ExpectNothingApplied();
    EXPECT_EQ(parameters->items[6][L"Label"][L"Text"].asString().size(), bigText.size());
}

}  // namespace
