// Text through Pango: mapped faces, DrawTextW's measuring, ellipsis and alignment.
#include <algorithm>
#include <cstring>
#include <vector>

#include "../../src/gdi/gdi_internal.h"
#include "gdi_fixture.h"
#if __has_include("platform/headless.h")
#include "platform/headless.h"
#include "platform/winuser.h"
#endif

namespace {

// A negative height asks for the size of the characters, a positive one for the height of the
// whole cell. The caller owns the font and must select it out of its DCs before deleting it.
HFONT MakeFont(const wchar_t* face, int height, int weight = FW_NORMAL, BYTE italic = 0)
{
    LOGFONTW lf {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    // At most LF_FACESIZE - 1 characters are copied, so the zeroed structure always supplies the
    // terminator.
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

TEST(Text, FaceNamesMapToInstalledFonts)
{
    struct Case {
        const wchar_t* face;
        const char* family;
    };
    // The two spellings of Arial check that the lookup ignores case.
    const Case cases[] = {
        { L"宋体", "AR PL UMing CN" },        { L"MS Shell Dlg", "AR PL UMing CN" },
        { L"微软雅黑", "WenQuanYi Zen Hei" }, { L"黑体", "WenQuanYi Zen Hei" },
        { L"Arial", "Liberation Sans" },      { L"arial", "Liberation Sans" },
        { L"Tahoma", "DejaVu Sans" },         { L"", "AR PL UMing CN" },
    };
    for (const Case& c : cases) EXPECT_EQ(platform::gdi::MapFaceName(c.face), c.family);

    // The mapped font is the one Pango really picks.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    // One pixel is enough, because the layouts are only shaped and never painted.
    cairo_t* cr = cairo_create(surface);
    for (const Case& c : cases) {
        HFONT font = MakeFont(c.face, -14);
        PangoLayout* layout = pango_cairo_create_layout(cr);
        // This GetObject is the library's own lookup from handle to object, not the Win32 call; it
        // gives access to the Pango description built for the font.
        platform::gdi::ObjectPtr object = platform::gdi::GetObject(font.value, OBJ_FONT);
        pango_layout_set_font_description(layout, object->font()->desc);
        pango_layout_set_text(layout, "A", -1);
        PangoLayoutRun* run = pango_layout_get_line_readonly(layout, 0)->runs->data
                                  ? static_cast<PangoLayoutRun*>(pango_layout_get_line_readonly(layout, 0)->runs->data)
                                  : nullptr;
        ASSERT_NE(run, nullptr);
        // The loop above checks the name table alone. Describing the font of the shaped run shows
        // what was loaded, so a family that is not installed fails here when another takes its
        // place. The description belongs to the caller and is freed below.
        PangoFontDescription* used = pango_font_describe(run->item->analysis.font);
        EXPECT_STREQ(pango_font_description_get_family(used), c.family);
        pango_font_description_free(used);
        g_object_unref(layout);
        DeleteObject(font);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

TEST(Text, FontKeepsTheRequestedPrecisions)
{
    // Fonts are matched by face alone here; the precisions asked for are only kept.
    const struct {
        DWORD out, clip;
    } cases[] = { { OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS }, { OUT_CHARACTER_PRECIS, CLIP_CHARACTER_PRECIS },
                  { OUT_STRING_PRECIS, CLIP_STROKE_PRECIS } };
    for (const auto& c : cases) {
        HFONT font = CreateFontW(13, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, c.out, c.clip,
                                 ANTIALIASED_QUALITY, FF_SWISS, L"Tahoma");
        ASSERT_TRUE(font);
        LOGFONTW read {};
        // GetObjectW returns the number of bytes it wrote, so the comparison proves that the whole
        // structure was filled.
        ASSERT_EQ(GetObjectW(font, sizeof(read), &read), static_cast<int>(sizeof(read)));
        EXPECT_EQ(read.lfOutPrecision, c.out);
        EXPECT_EQ(read.lfClipPrecision, c.clip);
        EXPECT_EQ(read.lfHeight, 13);
        DeleteObject(font);
    }
}

TEST(Text, CalcRectMeasuresChineseWithTheMappedFont)
{
    MemoryDc m(100, 40);
    HFONT font = MakeFont(L"宋体", -12);
    SelectObject(m.dc, font);
    TEXTMETRICW tm;
    ASSERT_TRUE(GetTextMetricsW(m.dc, &tm));
    EXPECT_GE(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // An empty rectangle away from the origin: measuring moves right and bottom and has to leave
    // left and top at 5. On a single line the width given is no limit.
    RECT r { 5, 5, 5, 5 };
    int h = DrawTextW(m.dc, L"测试", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right - r.left, 24);  // two full-width characters of a 12-pixel font
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
    EXPECT_EQ(h, tm.tmHeight);
    SIZE size;
    GetTextExtentPoint32W(m.dc, L"测试", 2, &size);
    EXPECT_EQ(size.cx, 24);
    EXPECT_EQ(m.Count(RGB(0, 0, 0)), 0);  // measuring draws nothing
    // A font must not be deleted while a DC still has it selected, so a stock font takes its place
    // first.
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, WordBreakWrapsAndCalcRectGrowsDownwards)
{
    MemoryDc m(200, 200);
    HFONT font = MakeFont(L"Arial", -12);
    SelectObject(m.dc, font);
    // The width of 60 is the wrapping limit; the height starts at 0 and is what the call has to
    // work out.
    RECT r { 0, 0, 60, 0 };
    int h = DrawTextW(m.dc, L"alpha beta gamma delta", -1, &r, DT_CALCRECT | DT_WORDBREAK);
    TEXTMETRICW tm;
    GetTextMetricsW(m.dc, &tm);
    // The four words do not fit in 60 pixels together, so at least two lines are needed.
    EXPECT_GE(h, 2 * tm.tmHeight);
    EXPECT_LE(r.right, 60);
    RECT two { 0, 0, 200, 0 };
    DrawTextW(m.dc, L"one\ntwo", -1, &two, DT_CALCRECT);
    // A newline breaks the text even without DT_WORDBREAK, and the lines stand exactly one
    // tmHeight apart with nothing added between them.
    EXPECT_EQ(two.bottom, 2 * tm.tmHeight);
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, EndEllipsisShortensToFit)
{
    MemoryDc m(200, 40);
    HFONT font = MakeFont(L"Arial", -12);
    SelectObject(m.dc, font);
    const std::wstring text = L"A long instrument name that cannot fit";
    RECT r { 0, 0, 80, 20 };
    // Calling the layout step directly shows the shortened string and its width, which DrawTextW
    // would only reveal as pixels.
    auto layout = platform::gdi::LayoutText(m.dc, text, r, DT_SINGLELINE | DT_END_ELLIPSIS);
    ASSERT_EQ(layout.lines.size(), 1u);
    const std::wstring& shown = layout.lines[0].text;
    // Three dots and at least one character of the text must remain.
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    std::wstring kept = shown.substr(0, shown.size() - 3);
    // What precedes the dots has to be an unchanged beginning of the text.
    EXPECT_EQ(text.compare(0, kept.size(), kept), 0);
    EXPECT_LE(layout.lines[0].width, 80);
    // One more character would not have fitted.
    std::wstring longer = text.substr(0, kept.size() + 1) + L"...";
    SIZE size;
    GetTextExtentPoint32W(m.dc, longer.c_str(), static_cast<int>(longer.size()), &size);
    // Together with the width check above this fixes the cut exactly: n characters and the dots
    // fit in 80 pixels, n + 1 do not.
    EXPECT_GT(size.cx, 80);
    // Text that fits is left alone.
    auto fits = platform::gdi::LayoutText(m.dc, L"short", r, DT_SINGLELINE | DT_END_ELLIPSIS);
    EXPECT_EQ(fits.lines[0].text, L"short");
    // Drawing stays inside the rectangle.
    SetBkMode(m.dc, TRANSPARENT);
    DrawTextW(m.dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    RECT ink = m.InkBox();
    // The full text is far wider than 80 pixels, so ink past that edge would mean the drawing did
    // not use the shortened line.
    EXPECT_LE(ink.right, 80);
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, AlignmentFlagsPlaceTheText)
{
    struct Case {
        UINT flags;
        int centreX;  // expected ink centre, within 3 pixels; -1 to skip
        int centreY;
        int right;    // expected ink right edge at most; -1 to skip
    };
    // The middle of the 200 by 60 rectangle is (100, 30). The last case skips the table's checks
    // and has its own under DT_BOTTOM.
    const Case cases[] = {
        { DT_SINGLELINE | DT_CENTER | DT_VCENTER, 100, 30, -1 },
        { DT_SINGLELINE | DT_RIGHT | DT_VCENTER, -1, 30, 200 },
        { DT_SINGLELINE | DT_LEFT | DT_BOTTOM, -1, -1, -1 },
    };
    for (const Case& c : cases) {
        // A fresh bitmap for each case keeps the ink of one alignment out of the next one's box.
        MemoryDc m(200, 60);
        HFONT font = MakeFont(L"Arial", -16);
        SelectObject(m.dc, font);
        SetBkMode(m.dc, TRANSPARENT);
        RECT r { 0, 0, 200, 60 };
        DrawTextW(m.dc, L"HHHH", -1, &r, c.flags);
        RECT ink = m.InkBox();
        // Without ink there is no position to judge, so the case stops here.
        ASSERT_LT(ink.left, ink.right) << c.flags;
        if (c.centreX >= 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, c.centreX, 3) << c.flags;
        }
        if (c.centreY >= 0) {
            // The tolerance is wider than the horizontal one because the whole cell is centred,
            // and capitals leave its descent empty.
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, c.centreY, 4) << c.flags;
        }
        if (c.right >= 0) {
            EXPECT_LE(ink.right, c.right);
            // The ink may end a little before the edge, as a letter has blank space at its side.
            EXPECT_GE(ink.right, c.right - 4);
        }
        if (c.flags & DT_BOTTOM) {
            EXPECT_LE(ink.left, 3);
            // A cell of a 16-pixel font fits in the lowest 20 rows of the 60, so bottom-aligned
            // ink cannot begin above row 40.
            EXPECT_GE(ink.top, 40);
        }
        SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
}

TEST(Text, TextOutAlignsToTheReferencePoint)
{
    MemoryDc m(200, 60);
    HFONT font = MakeFont(L"Arial", -16);
    SelectObject(m.dc, font);
    SetBkMode(m.dc, TRANSPARENT);
    // The point passed to TextOutW now means the right end of the text on its baseline. H has no
    // descender, so its ink must end at x = 150 and y = 40, give or take the small gaps allowed
    // below.
    SetTextAlign(m.dc, TA_RIGHT | TA_BASELINE);
    TextOutW(m.dc, 150, 40, L"HH", 2);
    RECT ink = m.InkBox();
    EXPECT_LE(ink.right, 150);
    EXPECT_GE(ink.right, 146);
    EXPECT_LE(ink.bottom, 40);
    EXPECT_GE(ink.bottom, 38);
    // Opaque mode fills the text cell with the background colour.
    MemoryDc o(100, 30);
    // The font is now selected into two DCs, and both have to let go of it before it is deleted.
    SelectObject(o.dc, font);
    SetBkMode(o.dc, OPAQUE);
    SetBkColor(o.dc, RGB(0, 255, 0));
    TextOutW(o.dc, 0, 0, L"H", 1);
    // The corner of the cell lies outside the strokes of the H, so it shows the background colour
    // instead of ink.
    EXPECT_EQ(o.At(0, 0), RGB(0, 255, 0));
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    SelectObject(o.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}

TEST(Text, PrefixesAreRemovedUnlessNoPrefix)
{
    MemoryDc m(200, 40);
    RECT r { 0, 0, 200, 40 };
    auto a = platform::gdi::LayoutText(m.dc, L"&File && more", r, DT_SINGLELINE);
    EXPECT_EQ(a.lines[0].text, L"File & more");
    // underline is an index into the text as shown, after the prefixes are gone: 0 is the F, and
    // -1 means that no character is marked. The doubled && gives a plain ampersand and no mark.
    EXPECT_EQ(a.lines[0].underline, 0);
    auto second = platform::gdi::LayoutText(m.dc, L"Line\nSa&ve", r, 0);
    ASSERT_EQ(second.lines.size(), 2u);
    EXPECT_EQ(second.lines[0].underline, -1);
    EXPECT_EQ(second.lines[1].text, L"Save");
    // The index counts within its own line: in "Save" the marked v is character 2.
    EXPECT_EQ(second.lines[1].underline, 2);
    // The underline shows as ink below the text's baseline under that character only.
    SetBkMode(m.dc, TRANSPARENT);
    RECT plain { 0, 0, 200, 40 };
    MemoryDc with(200, 40), without(200, 40);
    SetBkMode(with.dc, TRANSPARENT);
    SetBkMode(without.dc, TRANSPARENT);
    DrawTextW(with.dc, L"&File", -1, &plain, DT_SINGLELINE);
    DrawTextW(without.dc, L"File", -1, &plain, DT_SINGLELINE | DT_NOPREFIX);
    // Both calls show the same four letters, so the underline is what can make the pictures
    // differ.
    EXPECT_NE(with.Snapshot(), without.Snapshot());
    auto b = platform::gdi::LayoutText(m.dc, L"&File", r, DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(b.lines[0].text, L"&File");
    EXPECT_EQ(b.lines[0].underline, -1);
}

}  // namespace

namespace {

TEST(Text, PositiveHeightAsksForTheCellHeight)
{
    MemoryDc m(10, 10);
    for (int height : { 12, 16, 24 }) {
        HFONT font = MakeFont(L"Arial", height);
        SelectObject(m.dc, font);
        TEXTMETRICW tm;
        GetTextMetricsW(m.dc, &tm);
        // Hinting and rounding may move the cell by a pixel from the height asked for.
        EXPECT_NEAR(tm.tmHeight, height, 1) << height;
        // Internal leading is the part of the cell above the character size, so a positive value
        // shows that the cell is larger than the characters.
        EXPECT_GT(tm.tmInternalLeading, 0) << height;
        HFONT em = MakeFont(L"Arial", -height);
        SelectObject(m.dc, em);
        TEXTMETRICW tmEm;
        GetTextMetricsW(m.dc, &tmEm);
        // With the same number as character size, the cell comes out taller than the one made to
        // fit that number.
        EXPECT_GT(tmEm.tmHeight, tm.tmHeight) << height;
        // A loose range that catches a width left at zero or given in the wrong unit: for 16 it
        // must lie between 4 and 16.
        EXPECT_GT(tmEm.tmAveCharWidth, height / 4) << height;
        EXPECT_LT(tmEm.tmAveCharWidth, height) << height;
        SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
        DeleteObject(em);
    }
}

}  // namespace

namespace {

// A font made right after another was deleted may take the deleted one's memory; the DC must still
// lay text out with the new font, not with what it last set for the old one.
TEST(Text, FontMadeAfterADeletedOneDrawsWithItsOwnSize)
{
    struct Case {
        int height;
        int weight;
    };
    // The two sizes are far apart, so a layout left over from the other font would show in the
    // width at once.
    const Case cases[] = { { -40, FW_BOLD }, { -12, FW_NORMAL } };
    auto make = [](const Case& c) {
        LOGFONTW lf;
        lf.lfHeight = c.height;
        lf.lfWeight = c.weight;
        std::wcsncpy(lf.lfFaceName, L"Arial", LF_FACESIZE - 1);
        return CreateFontIndirectW(&lf);
    };
    auto width = [](HDC dc) {
        SIZE size {};
        // Without an array for the positions or a count of fitting characters, the call just
        // measures the text.
        GetTextExtentExPointW(dc, L"WWWW", 4, 0, nullptr, nullptr, &size);
        return size.cx;
    };
    LONG fresh[2] {};
    // The reference widths come from a new DC for each font, which cannot remember anything of the
    // other one.
    for (int i = 0; i < 2; ++i) {
        MemoryDc own(10, 10);
        HFONT font = make(cases[i]);
        HGDIOBJ was = SelectObject(own.dc, font);
        fresh[i] = width(own.dc);
        SelectObject(own.dc, was);
        DeleteObject(font);
    }
    // If both widths were equal, the comparisons below could not tell the fonts apart.
    ASSERT_GT(fresh[0], fresh[1]);

    MemoryDc m(400, 80);
    // One DC serves all rounds, and each round deletes its font before the next makes one, so the
    // allocator has the chance to hand out the same address for the other size.
    for (int round = 0; round < 8; ++round) {
        int i = round % 2;
        HFONT font = make(cases[i]);
        HGDIOBJ was = SelectObject(m.dc, font);
        EXPECT_EQ(width(m.dc), fresh[i]) << "round " << round;
        m.Clear(RGB(255, 255, 255));
        TextOutW(m.dc, 0, 0, L"WWWW", 4);
        // Measuring and drawing could keep separate state, so the drawn text is checked too; its
        // ink ends close to the measured width.
        EXPECT_NEAR(m.InkBox().right, fresh[i], 3) << "round " << round;
        SelectObject(m.dc, was);
        DeleteObject(font);
    }
}

TEST(Text, PlainLinesLookAndMeasureAsTheLayoutMakesThem)
{
    struct Face {
        const wchar_t* name;
        int height;
        int weight;
        BYTE italic;
    };
    const Face faces[] = {
        { L"宋体", -12, FW_NORMAL, 0 }, { L"宋体", -13, FW_BOLD, 0 },     { L"宋体", 16, FW_NORMAL, 0 },
        { L"Tahoma", -13, FW_NORMAL, 0 }, { L"Arial", -12, FW_NORMAL, 1 }, { L"微软雅黑", -14, FW_NORMAL, 0 },
    };
    // Kerning pairs, ligature candidates, spaces at both ends, every kind of sign.
    const wchar_t* const lines[] = {
        L"1049.01", L"-0.35%", L"AV To Wa", L"fi ffl", L"  lead", L"trail  ", L"(+3.5) [x]{y}", L"~`!@#$^&*_=|\\:;\"'<>,?/",
        L"WWWWWWWWWWWW", L"i",
    };
    // The last format does not clip, so lines wider than the box are also compared where they run
    // out of it.
    const UINT formats[] = { DT_LEFT | DT_VCENTER | DT_SINGLELINE, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                             DT_RIGHT | DT_TOP | DT_SINGLELINE | DT_NOCLIP };
    for (const Face& face : faces) {
        HFONT font = MakeFont(face.name, face.height, face.weight, face.italic);
        // Draws and measures every line with one font, by the plain way or by the Pango layout.
        // The two results must agree in widths and in pixels.
        const auto draw = [&](bool plain, MemoryDc& m, std::vector<int>& widths) {
            platform::gdi::UsePlainLines(plain);  // and nothing kept from before
            const HGDIOBJ old = SelectObject(m.dc, font);
            SetBkMode(m.dc, TRANSPARENT);
            SetTextColor(m.dc, RGB(20, 30, 200));
            int y = 0;
            for (const wchar_t* line : lines) {
                const int count = static_cast<int>(std::wcslen(line));
                SIZE size {};
                GetTextExtentPoint32W(m.dc, line, count, &size);
                widths.push_back(size.cx);
                for (UINT format : formats) {
                    RECT box { 3, y, 3 + 60, y + 19 };  // narrower than some lines: they are clipped
                    DrawTextW(m.dc, line, count, &box, format);
                    y += 20;
                }
                // y % 7 starts the texts at different columns. It is computed from y alone, so
                // both ways use the same places.
                TextOutW(m.dc, 70 + y % 7, y, line, count);
                y += 20;
            }
            SelectObject(m.dc, old);
            // Guards the comparison: if the switch did nothing, both pictures would come from one
            // path and match without proving anything.
            EXPECT_EQ(platform::gdi::PlainLinesKept() > 0, plain) << "the way asked for was taken";
            // The switch outlives the test, so the plain way is turned on again for whatever runs
            // next.
            platform::gdi::UsePlainLines(true);
        };
        // Ten lines take four rows of 20 pixels each, 800 in all, which fits in the height of 820.
        MemoryDc plain(260, 820);
        MemoryDc laidOut(260, 820);
        std::vector<int> plainWidths;
        std::vector<int> layoutWidths;
        draw(true, plain, plainWidths);
        draw(false, laidOut, layoutWidths);
        EXPECT_EQ(plainWidths, layoutWidths);
        // The number printed on failure is the index of the face in the table.
        EXPECT_EQ(plain.Snapshot(), laidOut.Snapshot()) << static_cast<int>(&face - faces);
        DeleteObject(font);
    }
}

// A plain line made of its characters shaped one by one must come out as shaping it whole:
// fonts whose characters change with their neighbours (kerning, ligatures) keep shaping whole.
TEST(Text, LinesPutTogetherFromCharactersLookAsShapedWhole)
{
    struct Face {
        const wchar_t* name;
        int height;
        int weight;
        // For a face marked false the tables must stay unused even when they are allowed, because
        // its characters depend on their neighbours.
        bool together;  // whether its lines may be put together
    };
    const Face faces[] = {
        { L"宋体", -12, FW_NORMAL, true },     { L"宋体", -13, FW_NORMAL, true },
        { L"宋体", -14, FW_BOLD, false },  // its Latin letters come from a face that kerns
        { L"宋体", 16, FW_NORMAL, true },      { L"微软雅黑", -14, FW_NORMAL, true },
        { L"Tahoma", -13, FW_NORMAL, false },  // a kerning table: lines are shaped whole
        { L"Arial", -12, FW_NORMAL, false },
    };
    // Numbers as a quote grid shows them, fractions, signs, letters of ligatures and kerning.
    const wchar_t* const lines[] = {
        L"1049.01", L"-0.35%", L"+12,345.678", L"1/2 3/4 1/4", L"(9.99)", L"  7  ", L"~`!@#$^*_=|\\:;\"'<>,?/",
        L"AV To Wa", L"fi ffl", L"1.5E+3 x", L"0000000000000000000000000000000000000000",
    };
    // Each way draws every face in a band of its own and measures every line.
    const auto draw = [&](bool together, MemoryDc& m, std::vector<int>& widths) {
        // Selects the way for the whole pass. It is called again after each face, so that the
        // check on the tables speaks of that face alone.
        platform::gdi::UseCharTables(together);
        SetBkMode(m.dc, TRANSPARENT);
        SetTextColor(m.dc, RGB(200, 120, 40));
        int y = 0;
        for (const Face& face : faces) {
            HFONT font = MakeFont(face.name, face.height, face.weight);
            const HGDIOBJ old = SelectObject(m.dc, font);
            for (const wchar_t* line : lines) {
                const int count = static_cast<int>(std::wcslen(line));
                SIZE size {};
                GetTextExtentPoint32W(m.dc, line, count, &size);
                widths.push_back(size.cx);
                // The forty zeros are far wider than these 70 pixels; being centred, they are cut
                // at both sides.
                RECT box { 2, y, 2 + 70, y + 19 };
                DrawTextW(m.dc, line, count, &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                TextOutW(m.dc, 80 + y % 5, y, line, count);
                y += 20;
            }
            // True is expected only when the tables are allowed and the face permits them; with
            // the switch off, it must be false for all faces.
            EXPECT_EQ(platform::gdi::CharTablesTaken(), together && face.together) << static_cast<int>(&face - faces);
            platform::gdi::UseCharTables(together);  // the next face alone
            SelectObject(m.dc, old);
            DeleteObject(font);
        }
        platform::gdi::UseCharTables(true);
    };
    // Seven faces with eleven lines of 20 pixels each come to 1540 rows.
    const int height = static_cast<int>(std::size(faces) * std::size(lines)) * 20;
    MemoryDc together(420, height);
    MemoryDc whole(420, height);
    std::vector<int> togetherWidths;
    std::vector<int> wholeWidths;
    draw(true, together, togetherWidths);
    draw(false, whole, wholeWidths);
    EXPECT_EQ(togetherWidths, wholeWidths);
    // Each face has its own band, so one comparison of the whole bitmaps covers them all.
    EXPECT_EQ(together.Snapshot(), whole.Snapshot());
}

// Plain lines laid from the thread's glyph images must show the pixels Cairo draws: through
// the DC's clip of several boxes, a cell narrower than its text, a clipped ExtTextOutW, an
// opaque background, at offsets; glyphs too large to keep are left to Cairo.
TEST(Text, LaidGlyphsShowThePixelsCairoDraws)
{
    // Both passes share these fonts, so they are deleted after the second one.
    const HFONT fonts[] = { MakeFont(L"宋体", -12),         MakeFont(L"宋体", -13, FW_BOLD), MakeFont(L"宋体", 16),
                            MakeFont(L"微软雅黑", -14),     MakeFont(L"Tahoma", -13),
                            MakeFont(L"Arial", -12, FW_NORMAL, 1) };
    const wchar_t* const lines[] = { L"1049.01", L"-0.35%", L"AV To Wa", L"fi ffl", L"  7  ", L"WWWW", L"(+3.5) [x]{y}" };
    // y is a reference and runs on through the pass; the caller sets it back to 0 so that the
    // second picture uses the same rows.
    const auto draw = [&](bool laid, HDC dc, int& y) {
        platform::gdi::UseLaidGlyphs(laid);
        for (HFONT font : fonts) {
            const HGDIOBJ old = SelectObject(dc, font);
            for (const wchar_t* line : lines) {
                const int count = static_cast<int>(std::wcslen(line));
                SetBkMode(dc, TRANSPARENT);
                // y grows by 19, so it is a multiple of 40 at 0 and 760: those two rows take the
                // red colour and the others the light grey.
                SetTextColor(dc, y % 40 ? RGB(230, 230, 230) : RGB(250, 40, 90));
                // At 31 pixels wide most of the lines overflow the cell and lose glyphs or parts
                // of them at both sides.
                RECT narrow { 1, y, 1 + 31, y + 18 };
                DrawTextW(dc, line, count, &narrow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
                RECT wide { 40, y, 140, y + 18 };
                DrawTextW(dc, line, count, &wide, DT_RIGHT | DT_SINGLELINE);
                // The text starts at x = 147 and y, so this rectangle cuts three pixels from its
                // left, four from its top and whatever passes x = 181 or y + 12.
                const RECT cut { 150, y + 4, 181, y + 12 };
                ExtTextOutW(dc, 147, y, ETO_CLIPPED, &cut, line, static_cast<UINT>(count), nullptr);
                SetBkMode(dc, OPAQUE);
                // Opaque text also mixes its edge pixels with a background that has just been
                // filled, not with the bitmap's first colour.
                SetBkColor(dc, RGB(0, 90, 0));
                TextOutW(dc, 190 + y % 3, y, line, count);
                y += 19;
            }
            SelectObject(dc, old);
        }
        // Two boxes of clip, one text across both and the gap.
        HRGN clip = CreateRectRgn(0, y, 40, y + 18);
        // The boxes leave x 40 to 47 open between them and differ in their top edge, so the text
        // starting at x = 2 meets a clip that no single rectangle can describe.
        HRGN second = CreateRectRgn(48, y + 5, 300, y + 18);
        CombineRgn(clip, clip, second, RGN_OR);
        SelectClipRgn(dc, clip);
        HFONT font = MakeFont(L"宋体", -14);
        const HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        TextOutW(dc, 2, y, L"1234567.89 +0.01", 16);
        // A null handle removes the clip. SelectClipRgn copied the region, so both handles are
        // still the test's to delete.
        SelectClipRgn(dc, HRGN());
        DeleteObject(clip);
        DeleteObject(second);
        y += 19;
        // Must be zero in the second pass although the first one laid glyphs, so setting the
        // switch also has to start the count again.
        EXPECT_EQ(platform::gdi::GlyphsLaid() > 0, laid);
        SelectObject(dc, old);
        DeleteObject(font);
        platform::gdi::UseLaidGlyphs(true);
    };
    MemoryDc laid(300, 900, RGB(10, 10, 20));
    MemoryDc drawn(300, 900, RGB(10, 10, 20));
    int y = 0;
    draw(true, laid.dc, y);
    y = 0;
    draw(false, drawn.dc, y);
    EXPECT_EQ(laid.Snapshot(), drawn.Snapshot());
    for (HFONT font : fonts) DeleteObject(font);

    // Glyphs too large to keep are drawn by Cairo, the same.
    HFONT huge = MakeFont(L"宋体", -1000);
    std::vector<COLORREF> pictures[2];
    // The first round allows laid glyphs, the second forbids them; pictures[0] belongs to the
    // first.
    for (bool on : { true, false }) {
        platform::gdi::UseLaidGlyphs(on);
        MemoryDc m(600, 1010);
        const HGDIOBJ old = SelectObject(m.dc, huge);
        SetBkMode(m.dc, TRANSPARENT);
        TextOutW(m.dc, 5, 5, L"8", 1);
        // Expected in both rounds: even when laying is allowed, a glyph of this size must not take
        // that path.
        EXPECT_EQ(platform::gdi::GlyphsLaid(), 0u);
        pictures[on ? 0 : 1] = m.Snapshot();
        SelectObject(m.dc, old);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
    // Two blank pictures would be equal as well, so a good amount of black proves that the digit
    // was drawn.
    EXPECT_GT(std::count(pictures[0].begin(), pictures[0].end(), RGB(0, 0, 0)), 1000);
    platform::gdi::UseLaidGlyphs(true);
    DeleteObject(huge);
}

// Texts drawn under a small clip show there exactly what the whole drawing shows, and nothing
// elsewhere: lines that lie off the clip, next to it, across its edges or with ink overhanging
// their boxes (italics, opaque backgrounds) are left out only when none of their pixels is in it.
TEST(Text, TextUnderASmallClipShowsThereWhatTheWholeDrawingShows)
{
    const HFONT fonts[] = { MakeFont(L"宋体", -12), MakeFont(L"Arial", -16, FW_BOLD, 1), MakeFont(L"微软雅黑", -14) };
    // The clip is 60 by 16 pixels, far smaller than the area the texts cover.
    const RECT label { 120, 60, 180, 76 };
    const auto draw = [&](HDC dc) {
        int y = 30;
        for (HFONT font : fonts) {
            const HGDIOBJ old = SelectObject(dc, font);
            // Three fonts with eight rows each, 7 pixels apart, start at y 30 to 191. Boxes of 16
            // and 20 pixels overlap their neighbours, and some lie above the clip, some across its
            // edges and some below it.
            for (int row = 0; row < 8; ++row, y += 7) {
                SetTextColor(dc, RGB(240, 200 - row * 20, 30));
                // Rows 0, 3 and 6 of each font are opaque, so their backgrounds also have to stop
                // at the clip.
                SetBkMode(dc, row % 3 ? TRANSPARENT : OPAQUE);
                SetBkColor(dc, RGB(0, 80, 120));
                RECT box { 60 + row * 9, y, 200 + row * 5, y + 16 };
                DrawTextW(dc, L"价格预警 >= 3520 ffj", -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                // The right edge moves from 181 to 174 and so crosses the clip's own right edge at
                // 180. DT_NOCLIP lets ink leave the box, which a test of the box alone would miss.
                RECT right { 100, y, 181 - row, y + 20 };
                DrawTextW(dc, L"撤单 Wf", -1, &right, DT_RIGHT | DT_SINGLELINE | DT_NOCLIP);
            }
            SelectObject(dc, old);
        }
    };
    MemoryDc whole(240, 240, RGB(10, 10, 20));
    MemoryDc clipped(240, 240, RGB(10, 10, 20));
    // The unclipped drawing is the reference for the pixels inside the label.
    draw(whole.dc);
    HRGN clip = CreateRectRgnIndirect(&label);
    SelectClipRgn(clipped.dc, clip);
    draw(clipped.dc);
    // The clip has to go before the pixels are read, as GetPixel gives CLR_INVALID outside it.
    SelectClipRgn(clipped.dc, HRGN());
    DeleteObject(clip);
    int inked = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 240; ++x) {
            const POINT at { x, y };
            const bool inside = PtInRect(&label, at) != FALSE;
            // Inside the label both pictures must agree; outside it the clipped one must still
            // hold its first colour. ASSERT stops at the first wrong pixel instead of reporting up
            // to 57,600.
            ASSERT_EQ(clipped.At(x, y), inside ? whole.At(x, y) : RGB(10, 10, 20)) << x << "," << y;
            inked += inside && whole.At(x, y) != RGB(10, 10, 20);
        }
    EXPECT_GT(inked, 50) << "the clip holds some of the texts";
    for (HFONT font : fonts) DeleteObject(font);
}

#if __has_include("platform/headless.h")
LRESULT PlainWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) { return DefWindowProcW(hwnd, msg, wp, lp); }

// On a window's surface (with alpha) and through a child window's DC at an offset.
TEST(Text, LaidGlyphsOnAWindowShowThePixelsCairoDraws)
{
    namespace hl = platform::headless;
    WNDCLASSEXW wc {};
    wc.lpfnWndProc = PlainWindowProc;
    wc.lpszClassName = L"LaidGlyphsWindow";
    // A class brush can be a system colour index plus one, so that index 0 does not look like a
    // null brush.
    wc.hbrBackground = HBRUSH(static_cast<std::uint32_t>(COLOR_WINDOW + 1));
    RegisterClassExW(&wc);
    HWND top = CreateWindowExW(0, L"LaidGlyphsWindow", L"", WS_POPUP | WS_VISIBLE, 0, 0, 220, 80, HWND(), HMENU(),
                               HINSTANCE(), nullptr);
    // The child is offset by (13,7) from its parent, so glyphs laid through its DC must be shifted
    // by that much on the shared picture.
    HWND child = CreateWindowExW(0, L"LaidGlyphsWindow", L"", WS_CHILD | WS_VISIBLE, 13, 7, 150, 60, top, HMENU(),
                                 HINSTANCE(), nullptr);
    hl::PumpUntilIdle();
    HFONT font = MakeFont(L"宋体", -13);
    platform::PixelBuffer shots[2];
    for (bool on : { true, false }) {
        platform::gdi::UseLaidGlyphs(on);
        // The parent is drawn before the child in both rounds, so where they overlap the child's
        // drawing is the later one each time.
        for (HWND target : { top, child }) {
            HDC dc = GetDC(target);
            RECT all { 0, 0, 220, 80 };
            FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
            const HGDIOBJ old = SelectObject(dc, font);
            SetBkMode(dc, TRANSPARENT);
            SetTextColor(dc, RGB(20, 60, 200));
            // The parent's cell stands near its lower edge and the child's near its upper one.
            // Nine characters do not fit in 40 pixels, so the cell cuts them.
            RECT cell { 3, target == top ? 60 : 2, 3 + 40, target == top ? 78 : 20 };
            DrawTextW(dc, L"-1049.01%", 9, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            TextOutW(dc, 140, 30, L"0.125 0.250", 11);  // the child's edge cuts it
            SelectObject(dc, old);
            ReleaseDC(target, dc);
        }
        // Shows that the switch chose the path, so the two captures compared below really come
        // from different ones.
        EXPECT_EQ(platform::gdi::GlyphsLaid() > 0, on);
        shots[on ? 0 : 1] = hl::CaptureWindow(top);
    }
    platform::gdi::UseLaidGlyphs(true);
    EXPECT_EQ(shots[0].pixels, shots[1].pixels);
    DeleteObject(font);
    // Destroying the parent destroys the child with it.
    DestroyWindow(top);
    hl::PumpUntilIdle();
}
#endif

TEST(Text, LinesOutsidePlainAsciiKeepTheLayout)
{
    // Setting the switch also drops the lines kept so far, so the counts below start from zero.
    platform::gdi::UsePlainLines(true);
    MemoryDc m(200, 40);
    HFONT font = MakeFont(L"宋体", -12);
    SelectObject(m.dc, font);
    RECT box { 0, 0, 200, 20 };
    // Chinese characters, a tab and an accented letter each keep a line on the layout path. The
    // prefix is removed before the choice is made, so "&File" counts as the plain text "File".
    for (const wchar_t* line : { L"沪深A股", L"a\tb", L"naïve", L"&File" }) DrawTextW(m.dc, line, -1, &box, DT_SINGLELINE);
    EXPECT_EQ(platform::gdi::PlainLinesKept(), 1u) << "only the prefix-stripped \"File\"";
    LOGFONTW lf {};
    lf.lfHeight = -12;
    lf.lfUnderline = 1;
    HFONT underlined = CreateFontIndirectW(&lf);
    SelectObject(m.dc, underlined);
    DrawTextW(m.dc, L"under", -1, &box, DT_SINGLELINE);
    // The text is plain ASCII, but an underlined font goes through the layout, so nothing is
    // added.
    EXPECT_EQ(platform::gdi::PlainLinesKept(), 1u);
    // Another DC, and another font object of the same description, find the line kept.
    MemoryDc other(200, 40);
    HFONT same = MakeFont(L"宋体", -12);
    SelectObject(other.dc, same);
    DrawTextW(other.dc, L"File", -1, &box, DT_SINGLELINE);
    // The count stays at 1 because the entry is found by the text and the font's description, not
    // by the DC or the font handle; otherwise a second one would have been added.
    EXPECT_EQ(platform::gdi::PlainLinesKept(), 1u);
    SelectObject(other.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(same);
    SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    DeleteObject(underlined);
}

}  // namespace
