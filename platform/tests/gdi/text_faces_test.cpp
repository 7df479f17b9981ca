// Latin text in the CJK faces: bold that never fills a letter in, and times and prices set no
// wider than a Latin face sets them.
#include <cwchar>
#include <string>
#include <vector>

#include <algorithm>
#include "gdi_fixture.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace text_faces_test {

HFONT Face(const wchar_t* face, int height, int weight = FW_NORMAL)
{
    LOGFONTW lf {};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

int Width(HDC dc, const std::wstring& text)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// Inked pixels and the box they fill, of what a surface shows in black on white.
struct Ink {
    int pixels { 0 };
    int area { 0 };
};

Ink InkOf(const MemoryDc& m, int from, int to)
{
    Ink ink;
    int top = m.height, bottom = -1;
    for (int y = 0; y < m.height; ++y)
        for (int x = from; x < to; ++x)
            if (GetRValue(m.At(x, y)) < 128) {
                ++ink.pixels;
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ink.area = bottom < top ? 0 : (bottom - top + 1) * (to - from);
    return ink;
}

// A bold "m" of the CJK faces keeps its counters: its ink covers well under its box (an
// emboldened bitmap strike fills it in whole).
TEST(TextFaces, BoldLatinLettersOfCjkFacesAreLettersNotBlocks)
{
    for (const wchar_t* face : { L"宋体", L"微软雅黑" }) {
        for (int height : { -12, -14 }) {
            MemoryDc m(80, 24);
            HFONT font = Face(face, height, FW_BOLD);
            HGDIOBJ old = SelectObject(m.dc, font);
            SetBkMode(m.dc, TRANSPARENT);
            SetTextColor(m.dc, RGB(0, 0, 0));
            TextOutW(m.dc, 0, 2, L"m2705", 5);
            const int mWidth = Width(m.dc, L"m");
            SelectObject(m.dc, old);
            DeleteObject(font);
            const Ink ink = InkOf(m, 0, mWidth);
            ASSERT_GT(ink.area, 0);
            EXPECT_LT(ink.pixels, ink.area * 3 / 4) << static_cast<int>(height);
        }
    }
}

// Bold keeps the CJK face's cell, so a bold row is as high as a plain one.
TEST(TextFaces, BoldCjkFacesKeepTheFacesCell)
{
    MemoryDc m(10, 10);
    for (const wchar_t* face : { L"宋体", L"微软雅黑" }) {
        TEXTMETRICW normal {}, bold {};
        HFONT font = Face(face, -12);
        HGDIOBJ old = SelectObject(m.dc, font);
        GetTextMetricsW(m.dc, &normal);
        SelectObject(m.dc, old);
        DeleteObject(font);
        font = Face(face, -12, FW_BOLD);
        old = SelectObject(m.dc, font);
        GetTextMetricsW(m.dc, &bold);
        SelectObject(m.dc, old);
        DeleteObject(font);
        EXPECT_EQ(bold.tmHeight, normal.tmHeight);
        EXPECT_EQ(bold.tmAscent, normal.tmAscent);
        EXPECT_EQ(bold.tmAveCharWidth, normal.tmAveCharWidth);
        EXPECT_EQ(bold.tmWeight, FW_BOLD);
    }
}

// The CJK serif's half-width cells (宋体's metrics, which the layouts are made for) set times
// and prices no wider than the Latin face does.
TEST(TextFaces, TimesAndPricesOfTheCjkSerifAreNoWiderThanInALatinFace)
{
    MemoryDc m(10, 10);
    const wchar_t* const texts[] = { L"14:20:42", L"552.18", L"-1.78%" };
    const auto widths = [&](const wchar_t* face) {
        HFONT font = Face(face, -12);
        HGDIOBJ old = SelectObject(m.dc, font);
        std::vector<int> out;
        for (const wchar_t* text : texts) out.push_back(Width(m.dc, text));
        SelectObject(m.dc, old);
        DeleteObject(font);
        return out;
    };
    const std::vector<int> latin = widths(L"Arial");
    const std::vector<int> cjk = widths(L"宋体");
    for (std::size_t i = 0; i < std::size(texts); ++i) EXPECT_LE(cjk[i], latin[i]) << static_cast<int>(i);
}

}  // namespace text_faces_test
