// Which styles the canvas resolves for each operation: the current names, the text brush by the
// name itself, the horizontal line's label colour, the angle caption and number texts, the list
// forms of a script, and names that resolve to nothing.
#include <Python.h>

#include <string>

#include "CanvasFixture.h"

namespace {

using namespace drawingtest;

// One recorded text call. raw keeps -1 unless the call came in through DrawAngleText, so an entry
// shows which of the two overrides made it.
struct TextCall {
    BrushHandle brush;
    FontHandle font;
    std::wstring text;
    gePoint point;
    int raw { -1 };
};

// Records the texts and the outlines instead of drawing them.
class TextRecordingImpl : public RecordingCanvasImpl {
public:
    std::vector<TextCall> texts;
    std::vector<int> polylines;

    // Doesn't forward to the base class, so texts never leave pixels in the image; only the
    // recorded entry shows that one was asked for.
    void DrawText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                  const gePoint& point) override
    {
        texts.push_back({ brush, font, text, point });
    }
    // Records the caption as it arrived, then lets the base class go on. The base ends in
    // DrawText, so one caption leaves two entries: first the raw text, then the text as it would
    // be shown.
    void DrawAngleText(const BrushHandle& brush, const FontHandle& font, const std::wstring& text,
                       const gePoint& point, int raw) override
    {
        texts.push_back({ brush, font, text, point, raw });
        RecordingCanvasImpl::DrawAngleText(brush, font, text, point, raw);
    }
    // Forwards after recording, because the list tests check both how many points arrived and
    // which pixels were lit.
    void DrawPLine(const PenHandle& pen, const gePoint* points, int count) override
    {
        polylines.push_back(count);
        RecordingCanvasImpl::DrawPLine(pen, points, count);
    }
};

class CanvasStyles : public CanvasTest {
protected:
    CanvasStyles()
    {
        recorder->SetSize(200, 100);
        recorder->SetCoordTrans(transform);
        // The font and the brush share one name on purpose: a text call gets a single style name
        // and looks up both with it.
        manager->AddFont(L"f1", std::make_shared<Gdiplus::Font>(L"Sans", 11.0f));
        manager->AddBrush(L"f1", std::make_shared<Gdiplus::SolidBrush>(Gdiplus::Color(0xFF112233)));
    }
    // A null handle gives 0, which can't be mistaken for the opaque colours the tests expect.
    DWORD BrushColour(const BrushHandle& brush) const
    {
        Gdiplus::Color color(0);
        if (brush) brush->GetColor(&color);
        return color.GetValue();
    }

    // Must stay declared before the canvas below: members are initialised in declaration order,
    // and the canvas is built from this pointer.
    std::shared_ptr<TextRecordingImpl> recorder { std::make_shared<TextRecordingImpl>() };
    Canvas texts { recorder };
};

TEST_F(CanvasStyles, AnEmptyNameTakesTheDefaultBrushAndTheLastFontName)
{
    texts.DrawText(L"a", { 1, 2 }, L"f1");
    // Relies on the call before it. The empty name falls back to the "default" brush, but the font
    // stays the one last named, here "f1".
    texts.DrawText(L"b", { 3, 4 }, L"");
    ASSERT_EQ(recorder->texts.size(), 2u);
    EXPECT_EQ(recorder->texts[0].brush, manager->GetBrush(L"f1"));
    EXPECT_EQ(recorder->texts[0].font, manager->GetFont(L"f1"));
    EXPECT_EQ(recorder->texts[1].brush, manager->GetBrush(L"default"));
    EXPECT_EQ(recorder->texts[1].font, manager->GetFont(L"f1"));
    EXPECT_EQ(recorder->texts[1].text, L"b");
    EXPECT_EQ(recorder->texts[1].point, gePoint(3, 4));
}

TEST_F(CanvasStyles, AHorizontalLinesLabelTakesTheColourOfItsLinePen)
{
    // No brush is added under either name, so the green expected below can only come from the pen.
    // The label's ".Text" name leads to the ".Line" pen with the same stem.
    manager->AddFont(L"水平线_12.Text", std::make_shared<Gdiplus::Font>(L"Sans", 9.0f));
    manager->AddPen(L"水平线_12.Line", std::make_shared<Gdiplus::Pen>(Gdiplus::Color(0xFF00FF00), 1.0f));
    texts.DrawText(L"3500.0", { 5, 5 }, L"水平线_12.Text");
    ASSERT_EQ(recorder->texts.size(), 1u);
    EXPECT_EQ(BrushColour(recorder->texts[0].brush), 0xFF00FF00u);
    EXPECT_EQ(recorder->texts[0].font, manager->GetFont(L"水平线_12.Text"));
    // Other names keep the brush of their own name.
    texts.DrawText(L"x", { 5, 5 }, L"f1");
    EXPECT_EQ(recorder->texts[1].brush, manager->GetBrush(L"f1"));
}

TEST_F(CanvasStyles, AngleCaptionsAndNumbers)
{
    // With raw 0 the caption is wrapped, "30" becoming "基线角度30°"; with raw 1 it passes unchanged.
    // The shown forms are entries 1 and 3, since each call adds two.
    texts.DrawAngleText(L"30", { 0, 0 }, L"f1", 0);
    texts.DrawAngleText(L"30", { 0, 0 }, L"f1", 1);
    ASSERT_EQ(recorder->texts.size(), 4u);  // each caption also reaches DrawText
    EXPECT_EQ(recorder->texts[1].text, L"基线角度30°");
    EXPECT_EQ(recorder->texts[3].text, L"30");

    recorder->texts.clear();
    // Covers rounding to two places and to none, a negative value, a request for 255 decimals
    // whose text stops after fifteen, and a value with hundreds of digits.
    const struct {
        double value;
        unsigned char decimals;
        std::wstring text;
    } numbers[] = {
        { 3.14159, 2, L"3.14" }, { 3.14159, 0, L"3" }, { -2.5, 1, L"-2.5" }, { 1.0 / 3, 255, L"0.333333333333333" },
        { 1e300, 2, L"1" + std::wstring(300, L'0') + L".00" },
    };
    for (const auto& n : numbers) texts.DrawNumber(n.value, n.decimals, { 0, 0 }, L"f1");
    ASSERT_EQ(recorder->texts.size(), 5u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(recorder->texts[i].text, numbers[i].text);
    // The text of 1e300 is 1 and 300 digits that formatting may round, then the two decimals.
    EXPECT_EQ(recorder->texts[4].text.size(), 304u);
    // The leading 1 and 300 digits fill indices 0 to 300, so the point sits at 301 and the whole
    // text is 301 + 3 = 304 characters long.
    EXPECT_EQ(recorder->texts[4].text.substr(301), L".00");
}

TEST_F(CanvasStyles, NamesThatResolveToNothingDrawNothing)
{
    manager->OnExit();  // no styles at all, "default" neither
    // One unrelated pen stays registered, so a lookup that fell back to whatever style exists
    // would draw in red and be noticed.
    manager->AddPen(L"only", std::make_shared<Gdiplus::Pen>(Gdiplus::Color(0xFFFF0000), 1.0f));
    texts.DrawLine({ 10, 10 }, { 100, 10 }, 0, L"nosuch");
    texts.DrawText(L"a", { 0, 0 }, L"nosuch");
    texts.FillRect({ 0, 0 }, { 50, 50 }, L"nosuch");
    texts.DrawAnchor({ 50, 50 }, L"nosuch");
    texts.DrawImage({ 0, 0 }, L"nosuch");
    EXPECT_TRUE(recorder->segments.empty());
    EXPECT_TRUE(recorder->texts.empty());
    int lit = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x) {
            Gdiplus::Color color(0);
            recorder->GetImage()->GetPixel(x, y, &color);
            // Counts a pixel with any non-zero channel, alpha included, so even a black opaque
            // mark would be found.
            lit += color.GetValue() != 0;
        }
    EXPECT_EQ(lit, 0);
}

// The interpreter the list forms read, for the program's life.
class Interpreter : public testing::Environment {
public:
    // Starts Python only if nothing else in the program has, and without its signal handlers. P is
    // defined in __main__, the namespace Evaluate uses, and gives the lists elements with x and y.
    void SetUp() override
    {
        if (!Py_IsInitialized()) Py_InitializeEx(0);
        PyRun_SimpleString("class P:\n    def __init__(self, x, y):\n        self.x = x\n        self.y = y\n");
    }
};

// Registered while statics are initialised, so that SetUp runs before the first test. The test
// framework takes ownership of the object.
const testing::Environment* const interpreter = testing::AddGlobalTestEnvironment(new Interpreter);

// Returns a new reference the caller must release, or null with a Python error set. The module and
// its dictionary are borrowed references and are not released here.
PyObject* Evaluate(const char* expression)
{
    PyObject* const main = PyImport_AddModule("__main__");
    PyObject* const globals = PyModule_GetDict(main);
    return PyRun_String(expression, Py_eval_input, globals, globals);
}

TEST_F(CanvasStyles, ScriptListsDrawOnlyWithTwoPointsOrMore)
{
    PyObject* const one = Evaluate("[P(1, 2)]");
    PyObject* const three = Evaluate("[P(10, 10), P(50, 10.5), P(90, 80)]");
    PyObject* const empty = Evaluate("[]");
    PyObject* const wrong = Evaluate("[P(1, 2), 7]");
    PyObject* const notList = Evaluate("5");
    ASSERT_TRUE(one && three && empty && wrong && notList);
    texts.DrawPLine(one, L"");
    texts.DrawPLine(empty, L"");
    texts.DrawPLine(wrong, L"");
    texts.DrawPLine(notList, L"");
    // Only the one-point list gets as far as the recorder. The empty list, the list holding a 7
    // without x and y, and the plain number are dropped before it.
    EXPECT_EQ(recorder->polylines, (std::vector<int> { 1 }));
    // Reading x from the 7 raises inside Python; the error must not stay pending, or it would
    // surface in a later, unrelated call.
    EXPECT_FALSE(PyErr_Occurred());
    // The single point has y = 2, which is row 98 counted from the bottom of the 100 pixel image.
    // The whole row must be blank: one point makes no line.
    for (int x = 0; x < 200; ++x) {
        Gdiplus::Color color(0);
        recorder->GetImage()->GetPixel(x, 100 - 2, &color);
        EXPECT_EQ(color.GetValue(), 0u) << x;
    }
    texts.DrawPLine(three, L"");
    EXPECT_EQ(recorder->polylines, (std::vector<int> { 1, 3 }));
    texts.PyFillPolygon(three, L"1");
    texts.PyDrawPolygon(three, L"1");
    int lit = 0;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 100; ++y) {
            Gdiplus::Color color(0);
            recorder->GetImage()->GetPixel(x, y, &color);
            lit += color.GetValue() != 0;
        }
    // At one pixel per unit the triangle covers about 1380 pixels, while its outline is only about
    // 227 long. The limit of 500 therefore needs the fill, not just thin lines.
    EXPECT_GT(lit, 500);
    for (PyObject* value : { one, three, empty, wrong, notList }) Py_DECREF(value);
}

}  // namespace
