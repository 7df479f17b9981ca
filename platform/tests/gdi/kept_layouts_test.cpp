// Layouts kept by the thread: texts drawn from them show the pixels and measures of laying them
// out anew, and nothing that changes a text's look is served from a layout kept for another.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <string>
#include <thread>
#include <vector>

#include "../../src/gdi/gdi_internal.h"
#include "gdi_fixture.h"

namespace {
// Its own names: the drawing tests are compiled together.
namespace kept {

using platform::gdi::KeptBreaks;
using platform::gdi::KeptLayouts;
using platform::gdi::KeptLinesLaid;
using platform::gdi::UseKeptLayouts;
using platform::gdi::UseLaidGlyphs;

struct FontCase {
    const wchar_t* face;
    int height;
    int weight;
    BYTE italic;
    BYTE underline;
    BYTE strikeOut;
};

HFONT MakeFont(const FontCase& f)
{
    LOGFONTW lf {};
    lf.lfHeight = f.height;
    lf.lfWeight = f.weight;
    lf.lfItalic = f.italic;
    lf.lfUnderline = f.underline;
    lf.lfStrikeOut = f.strikeOut;
    std::wcsncpy(lf.lfFaceName, f.face, LF_FACESIZE - 1);
    return CreateFontIndirectW(&lf);
}

// The bitmap's bytes as GetDIBits hands them out, top row first.
std::vector<std::uint32_t> Capture(const MemoryDc& m)
{
    BITMAPINFO info = platform::gdi::TopDownInfo32(m.width, m.height);
    std::vector<std::uint32_t> rows(static_cast<std::size_t>(m.width) * static_cast<std::size_t>(m.height));
    EXPECT_EQ(GetDIBits(m.dc, m.bitmap, 0, static_cast<UINT>(m.height), rows.data(), &info, DIB_RGB_COLORS), m.height);
    return rows;
}

const FontCase kFonts[] = {
    { L"宋体", -12, FW_NORMAL, 0, 0, 0 },   { L"宋体", -13, FW_BOLD, 0, 0, 0 }, { L"宋体", 16, FW_NORMAL, 0, 0, 0 },
    { L"微软雅黑", -14, FW_NORMAL, 0, 0, 0 }, { L"Tahoma", -13, FW_NORMAL, 1, 0, 0 },
    { L"Arial", -12, FW_NORMAL, 0, 1, 0 },  { L"宋体", -12, FW_NORMAL, 0, 0, 1 },
};

// Prices and volumes as a trade list shows them, Chinese captions, mixed lines, lines too long
// for their cell, paragraphs to wrap, prefixes.
const wchar_t* const kTexts[] = {
    L"1049.01", L"多开", L"空平", L"卖一 1049.01", L"成交量 12,345 手", L"naïve ±0.35%",
    L"a long line of words that cannot fit in the cell", L"第一行\r\n第二行 second", L"&File && more", L"中文很长很长很长很长很长很长的一句话",
};

struct FormatCase {
    UINT format;
    int width;
};
const FormatCase kFormats[] = {
    { DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX | DT_END_ELLIPSIS, 70 },
    { DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS, 120 },
    { DT_SINGLELINE | DT_BOTTOM | DT_WORD_ELLIPSIS, 90 },
    { DT_WORDBREAK | DT_CENTER, 80 },
    { DT_WORDBREAK | DT_EDITCONTROL, 60 },
    { DT_LEFT | DT_TOP, 200 },
    { DT_SINGLELINE | DT_NOCLIP | DT_RIGHT, 40 },
};

// Every text in every format and font, with an opaque background in every other cell, and each
// text drawn with TextOutW and measured; what the calls answer goes to `answers`.
void DrawAll(MemoryDc& m, std::vector<int>& answers)
{
    int y = 0;
    int cell = 0;
    for (const FontCase& f : kFonts) {
        HFONT font = MakeFont(f);
        const HGDIOBJ old = SelectObject(m.dc, font);
        for (const wchar_t* text : kTexts) {
            const int count = static_cast<int>(std::wcslen(text));
            int x = 0;
            for (const FormatCase& c : kFormats) {
                SetBkMode(m.dc, cell % 2 ? OPAQUE : TRANSPARENT);
                SetBkColor(m.dc, RGB(240, 230, 140));
                SetTextColor(m.dc, cell % 3 ? RGB(200, 20, 30) : RGB(10, 120, 40));
                ++cell;
                RECT measured { 0, 0, c.width, 0 };
                answers.push_back(DrawTextW(m.dc, text, count, &measured, c.format | DT_CALCRECT));
                answers.push_back(measured.right);
                answers.push_back(measured.bottom);
                RECT box { x, y, x + c.width, y + 30 };
                answers.push_back(DrawTextW(m.dc, text, count, &box, c.format));
                x += c.width + 4;
            }
            SIZE size {};
            GetTextExtentPoint32W(m.dc, text, count, &size);
            answers.push_back(size.cx);
            int fit = 0;
            std::vector<INT> edges(static_cast<std::size_t>(count));
            GetTextExtentExPointW(m.dc, text, count, 50, &fit, edges.data(), &size);
            answers.push_back(fit);
            answers.insert(answers.end(), edges.begin(), edges.end());
            SetBkMode(m.dc, OPAQUE);
            TextOutW(m.dc, x, y + 8, text, count);
            y += 32;
        }
        SelectObject(m.dc, old);
        DeleteObject(font);
    }
}

constexpr int kWidth = 720;
const int kHeight = static_cast<int>(std::size(kFonts) * std::size(kTexts)) * 32;

TEST(KeptLayouts, TextsDrawnFromKeptLayoutsShowThePixelsOfLayingThemOutAnew)
{
    UseKeptLayouts(false);
    MemoryDc fresh(kWidth, kHeight);
    std::vector<int> freshAnswers;
    DrawAll(fresh, freshAnswers);
    EXPECT_EQ(KeptLayouts(), 0u);
    EXPECT_EQ(KeptBreaks(), 0u);

    // The first drawing sees each text, the next ones keep it; the last takes every text from
    // what was kept or from what the DC's own layout holds.
    UseKeptLayouts(true);
    std::vector<std::vector<std::uint32_t>> pixels;
    std::size_t layouts = 0;
    std::size_t breaks = 0;
    for (int round = 0; round < 4; ++round) {
        MemoryDc m(kWidth, kHeight);
        std::vector<int> answers;
        DrawAll(m, answers);
        EXPECT_EQ(answers, freshAnswers) << "round " << round;
        pixels.push_back(Capture(m));
        if (round == 2) {
            layouts = KeptLayouts();
            breaks = KeptBreaks();
            EXPECT_GT(layouts, 0u);
            EXPECT_GT(breaks, 0u);
        }
    }
    EXPECT_GT(KeptLinesLaid(), 0u) << "kept lines were drawn from their glyph images";
    EXPECT_EQ(KeptLayouts(), layouts) << "no line laid out again";
    EXPECT_EQ(KeptBreaks(), breaks) << "no text broken again";
    const std::vector<std::uint32_t> freshPixels = Capture(fresh);
    for (std::size_t round = 0; round < pixels.size(); ++round)
        EXPECT_TRUE(pixels[round] == freshPixels) << "round " << round;
}

// A text drawn in many looks, each differing from the first in one thing, by a thread that
// keeps its layouts, against laying each out anew: no look is served a layout kept for another.
TEST(KeptLayouts, AChangedFontColourFormatOrWidthIsNotServedAKeptLayout)
{
    struct Look {
        const char* name;
        FontCase font;
        COLORREF color;
        UINT format;
        int width;
    };
    constexpr UINT cell = DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_END_ELLIPSIS;
    const FontCase base { L"宋体", -12, FW_NORMAL, 0, 0, 0 };
    const Look looks[] = {
        { "as kept", base, RGB(200, 0, 0), cell, 90 },
        { "height", { L"宋体", -14, FW_NORMAL, 0, 0, 0 }, RGB(200, 0, 0), cell, 90 },
        { "positive height", { L"宋体", 12, FW_NORMAL, 0, 0, 0 }, RGB(200, 0, 0), cell, 90 },
        { "weight", { L"宋体", -12, FW_BOLD, 0, 0, 0 }, RGB(200, 0, 0), cell, 90 },
        { "italic", { L"宋体", -12, FW_NORMAL, 1, 0, 0 }, RGB(200, 0, 0), cell, 90 },
        { "underline", { L"宋体", -12, FW_NORMAL, 0, 1, 0 }, RGB(200, 0, 0), cell, 90 },
        { "strike-out", { L"宋体", -12, FW_NORMAL, 0, 0, 1 }, RGB(200, 0, 0), cell, 90 },
        { "face", { L"微软雅黑", -12, FW_NORMAL, 0, 0, 0 }, RGB(200, 0, 0), cell, 90 },
        { "colour", base, RGB(0, 0, 220), cell, 90 },
        { "narrower: cut", base, RGB(200, 0, 0), cell, 50 },
        { "wider: whole", base, RGB(200, 0, 0), cell, 200 },
        { "no ellipsis", base, RGB(200, 0, 0), DT_SINGLELINE | DT_VCENTER | DT_RIGHT, 50 },
        { "word ellipsis", base, RGB(200, 0, 0), DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_WORD_ELLIPSIS, 50 },
        { "left", base, RGB(200, 0, 0), DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS, 200 },
        { "wrapped", base, RGB(200, 0, 0), DT_WORDBREAK, 50 },
        { "prefixes", base, RGB(200, 0, 0), DT_SINGLELINE, 200 },
    };
    const wchar_t* const texts[] = { L"成交 1049.01 多开", L"1049.01 &volume 25", L"多开" };
    struct Shot {
        std::vector<int> answers;
        std::vector<std::uint32_t> pixels;
    };
    const auto draw = [](const wchar_t* text, const Look& look) {
        MemoryDc m(220, 60);
        Shot shot;
        HFONT font = MakeFont(look.font);
        const HGDIOBJ old = SelectObject(m.dc, font);
        SetBkMode(m.dc, TRANSPARENT);
        SetTextColor(m.dc, look.color);
        RECT box { 5, 5, 5 + look.width, 55 };
        shot.answers.push_back(DrawTextW(m.dc, text, -1, &box, look.format));
        SIZE size {};
        GetTextExtentPoint32W(m.dc, text, static_cast<int>(std::wcslen(text)), &size);
        shot.answers.push_back(size.cx);
        SelectObject(m.dc, old);
        DeleteObject(font);
        shot.pixels = Capture(m);
        return shot;
    };
    for (const wchar_t* text : texts) {
        // Every look of the text after the others, three times: the last round from what the
        // earlier ones kept.
        UseKeptLayouts(true);
        std::vector<Shot> kept;
        for (int round = 0; round < 3; ++round)
            for (const Look& look : looks) kept.push_back(draw(text, look));
        UseKeptLayouts(false);
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const Look& look = looks[i % std::size(looks)];
            const Shot fresh = draw(text, look);
            EXPECT_EQ(kept[i].answers, fresh.answers) << look.name << " round " << i / std::size(looks);
            EXPECT_TRUE(kept[i].pixels == fresh.pixels) << look.name << " round " << i / std::size(looks);
        }
        // Each look shows something of its own.
        for (std::size_t i = 1; i < std::size(looks); ++i)
            EXPECT_FALSE(kept[i].pixels == kept[0].pixels && kept[i].answers == kept[0].answers) << looks[i].name;
    }
    UseKeptLayouts(true);
}

// A text is kept once it is drawn a second time; many different texts keep the thread's store
// bounded, and the texts drawn last are still found.
TEST(KeptLayouts, TextsAreKeptFromTheirSecondDrawingAndTheStoreStaysBounded)
{
    UseKeptLayouts(true);
    MemoryDc m(120, 20);
    HFONT font = MakeFont({ L"宋体", -12, FW_NORMAL, 0, 0, 0 });
    const HGDIOBJ old = SelectObject(m.dc, font);
    RECT box { 0, 0, 120, 20 };
    constexpr UINT format = DT_SINGLELINE | DT_RIGHT | DT_END_ELLIPSIS;
    DrawTextW(m.dc, L"多开", -1, &box, format);
    EXPECT_EQ(KeptLayouts(), 0u) << "measured and drawn once: laid out once, not kept";
    DrawTextW(m.dc, L"空平", -1, &box, format);
    DrawTextW(m.dc, L"多开", -1, &box, format);
    EXPECT_EQ(KeptLayouts(), 1u) << "drawn again after another";
    DrawTextW(m.dc, L"多开", -1, &box, format);
    EXPECT_EQ(KeptLayouts(), 1u);

    // Each text drawn again 50 texts later.
    const auto nth = [](int i) { return L"第" + std::to_wstring(i) + L"笔"; };
    for (int i = 0; i < 6000; ++i) {
        DrawTextW(m.dc, nth(i).c_str(), -1, &box, format);
        if (i >= 50) DrawTextW(m.dc, nth(i - 50).c_str(), -1, &box, format);
    }
    EXPECT_LE(KeptLayouts(), 1024u);
    EXPECT_GT(KeptLayouts(), 500u);
    EXPECT_LE(KeptBreaks(), 4096u);
    EXPECT_GT(KeptBreaks(), 2000u);
    // The texts drawn last, drawn again a few times, are found.
    for (int round = 0; round < 3; ++round)
        for (int i = 5940; i < 5950; ++i) DrawTextW(m.dc, nth(i).c_str(), -1, &box, format);
    const std::size_t found = KeptLayouts();
    const std::size_t foundBreaks = KeptBreaks();
    for (int i = 5940; i < 5950; ++i) DrawTextW(m.dc, nth(i).c_str(), -1, &box, format);
    EXPECT_EQ(KeptLayouts(), found);
    EXPECT_EQ(KeptBreaks(), foundBreaks);
    // Long texts (titles of 900 characters, each drawn again after the next) fill the store by
    // their length, long before its count: a generation holds at most 32K characters of lines
    // and 128K of texts broken into lines.
    const auto title = [](int i) { return std::to_wstring(i) + std::wstring(900, L'多'); };
    for (int i = 0; i < 600; ++i) {
        DrawTextW(m.dc, title(i).c_str(), -1, &box, DT_SINGLELINE | DT_NOPREFIX);
        if (i >= 1) DrawTextW(m.dc, title(i - 1).c_str(), -1, &box, DT_SINGLELINE | DT_NOPREFIX);
    }
    EXPECT_LE(KeptLayouts(), 2u * (32 * 1024 / 900) + 2);
    EXPECT_GT(KeptLayouts(), 32u * 1024 / 904 - 2) << "still keeps what fits";
    EXPECT_LE(KeptBreaks(), 2u * (128 * 1024 / 900) + 2);
    EXPECT_GT(KeptBreaks(), 128u * 1024 / 904 - 2);
    for (int round = 0; round < 3; ++round)
        for (int i = 5940; i < 5950; ++i) DrawTextW(m.dc, nth(i).c_str(), -1, &box, format);
    const std::size_t layouts = KeptLayouts();
    const std::size_t breaks = KeptBreaks();
    // A text longer than the store keeps is laid out each time, and drawn all the same.
    const std::wstring longText = L"1049.01 " + std::wstring(3000, L'多');
    m.Clear(RGB(255, 255, 255));
    for (int twice = 0; twice < 2; ++twice) DrawTextW(m.dc, longText.c_str(), -1, &box, DT_SINGLELINE);
    EXPECT_EQ(KeptBreaks(), breaks);
    EXPECT_EQ(KeptLayouts(), layouts);
    const std::vector<std::uint32_t> drawn = Capture(m);
    SelectObject(m.dc, old);
    UseKeptLayouts(false);
    MemoryDc fresh(120, 20);
    SelectObject(fresh.dc, font);
    for (int twice = 0; twice < 2; ++twice) DrawTextW(fresh.dc, longText.c_str(), -1, &box, DT_SINGLELINE);
    EXPECT_TRUE(Capture(fresh) == drawn);
    SelectObject(fresh.dc, GetStockObject(SYSTEM_FONT));
    UseKeptLayouts(true);
    DeleteObject(font);
}

// A repaint of a few hundred different lines, each measured and drawn: from the third repaint
// every one is drawn from what was kept, none laid out again.
TEST(KeptLayouts, EveryLineOfARepaintIsKept)
{
    UseKeptLayouts(true);
    MemoryDc m(160, 20);
    HFONT font = MakeFont({ L"宋体", -12, FW_NORMAL, 0, 0, 0 });
    const HGDIOBJ old = SelectObject(m.dc, font);
    constexpr int kLines = 400;
    const auto repaint = [&] {
        for (int i = 0; i < kLines; ++i) {
            const std::wstring label = std::to_wstring(3000 + i) + (i % 2 ? L" 买 开 " : L" 卖 开 ") + L"2手";
            SIZE size {};
            GetTextExtentPoint32W(m.dc, label.c_str(), static_cast<int>(label.size()), &size);
            RECT box { 0, 0, size.cx + 8, 20 };
            DrawTextW(m.dc, label.c_str(), -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        }
    };
    // The last line laid out in the DC's own layout stays there, as the DC holds it.
    constexpr std::size_t kKept = kLines - 1;
    for (int round = 0; round < 3; ++round) repaint();
    EXPECT_EQ(KeptLayouts(), kKept);
    EXPECT_EQ(KeptBreaks(), static_cast<std::size_t>(kLines));
    const std::size_t laid = KeptLinesLaid();
    repaint();
    EXPECT_EQ(KeptLinesLaid() - laid, kKept) << "each line drawn from what was kept";
    EXPECT_EQ(KeptLayouts(), kKept);
    SelectObject(m.dc, old);
    DeleteObject(font);
}

// Threads drawing at once, each with the layouts it keeps, show what one thread alone shows.
TEST(KeptLayouts, ThreadsDrawingAtOnceShowWhatOneThreadShows)
{
    UseKeptLayouts(true);
    MemoryDc alone(kWidth, kHeight);
    std::vector<int> aloneAnswers;
    DrawAll(alone, aloneAnswers);
    const std::vector<std::uint32_t> expected = Capture(alone);
    std::vector<std::vector<std::uint32_t>> pixels(3);
    std::vector<std::vector<int>> answers(3);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < pixels.size(); ++t)
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                MemoryDc m(kWidth, kHeight);
                answers[t].clear();
                DrawAll(m, answers[t]);
                pixels[t] = Capture(m);
            }
        });
    for (std::thread& thread : threads) thread.join();
    for (std::size_t t = 0; t < pixels.size(); ++t) {
        EXPECT_EQ(answers[t], aloneAnswers) << t;
        EXPECT_TRUE(pixels[t] == expected) << t;
    }
}

// Kept lines whose glyphs come from several fonts (a Latin face with the CJK fallback, a bold
// CJK face's Latin letters), clipped by the rectangle, by ETO_CLIPPED and by a clip of two
// boxes, on both kinds of surface: laid from glyph images they show what Pango draws.
TEST(KeptLayouts, KeptLinesLaidFromGlyphImagesShowWhatPangoDraws)
{
    const FontCase fonts[] = {
        { L"宋体", -12, FW_NORMAL, 0, 0, 0 },   { L"宋体", -14, FW_BOLD, 0, 0, 0 },  { L"DejaVu Sans", -12, FW_NORMAL, 0, 0, 0 },
        { L"Tahoma", -13, FW_NORMAL, 1, 0, 0 }, { L"微软雅黑", 16, FW_NORMAL, 0, 0, 0 },
    };
    // Mixed scripts, a combining mark, a character no face has, signs between Han.
    const wchar_t* const texts[] = {
        L"3007 卖 开 3手", L"价格预警 >= 3520", L"撤单", L"3100.0 买 2手盈200.00", L"<=3057 卖 开 2手",
        L"e\u0301té 成交", L"\uE000 缺字", L"（多头）止损：3050",
    };
    const auto draw = [&](MemoryDc& m) {
        int y = 0;
        for (const FontCase& f : fonts) {
            HFONT font = MakeFont(f);
            const HGDIOBJ old = SelectObject(m.dc, font);
            for (const wchar_t* text : texts) {
                const int count = static_cast<int>(std::wcslen(text));
                SetBkMode(m.dc, y % 3 ? TRANSPARENT : OPAQUE);
                SetBkColor(m.dc, RGB(20, 40, 60));
                SetTextColor(m.dc, y % 2 ? RGB(250, 250, 250) : RGB(255, 0, 0));
                RECT box { 1, y, 141, y + 20 };
                DrawTextW(m.dc, text, count, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                RECT narrow { 150, y, 190, y + 20 };
                DrawTextW(m.dc, text, count, &narrow, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
                const RECT cut { 200, y + 5, 260, y + 14 };
                ExtTextOutW(m.dc, 198, y, ETO_CLIPPED, &cut, text, static_cast<UINT>(count), nullptr);
                HRGN clip = CreateRectRgn(270, y, 300, y + 20);
                HRGN second = CreateRectRgn(306, y + 6, 420, y + 20);
                CombineRgn(clip, clip, second, RGN_OR);
                SelectClipRgn(m.dc, clip);
                TextOutW(m.dc, 272, y + 1, text, count);
                SelectClipRgn(m.dc, HRGN());
                DeleteObject(clip);
                DeleteObject(second);
                y += 21;
            }
            SelectObject(m.dc, old);
            DeleteObject(font);
        }
    };
    const int height = static_cast<int>(std::size(fonts) * std::size(texts)) * 21;
    std::vector<std::uint32_t> pictures[2];
    std::size_t laidLines[2] {};
    for (bool laid : { true, false }) {
        UseKeptLayouts(true);
        UseLaidGlyphs(laid);
        for (int round = 0; round < 3; ++round) {
            // The last round draws every line from what the first two kept.
            MemoryDc m(420, height, RGB(0, 0, 0));
            const std::size_t before = KeptLinesLaid();
            draw(m);
            laidLines[laid ? 0 : 1] = KeptLinesLaid() - before;
            pictures[laid ? 0 : 1] = Capture(m);
        }
    }
    UseLaidGlyphs(true);
    EXPECT_GT(laidLines[0], std::size(fonts) * std::size(texts) * 2) << "most lines are laid";
    EXPECT_EQ(laidLines[1], 0u);
    EXPECT_TRUE(pictures[0] == pictures[1]);
}

// What a DC draws after a kept line was drawn in it: the line in the DC's newly selected font,
// a changed text, a changed colour, a font made after the one drawn with was deleted. Each is
// drawn as a DC that keeps nothing draws it.
TEST(KeptLayouts, AKeptLineIsNotDrawnForAChangedFontTextOrColour)
{
    struct Step {
        const char* name;
        FontCase font;
        const wchar_t* text;
        COLORREF color;
    };
    const FontCase first { L"宋体", -12, FW_NORMAL, 0, 0, 0 };
    const Step steps[] = {
        { "first", first, L"3007 卖 开 3手", RGB(255, 0, 0) },
        { "again", first, L"3007 卖 开 3手", RGB(255, 0, 0) },
        { "taller font", { L"宋体", -15, FW_NORMAL, 0, 0, 0 }, L"3007 卖 开 3手", RGB(255, 0, 0) },
        { "other face", { L"微软雅黑", -12, FW_NORMAL, 0, 0, 0 }, L"3007 卖 开 3手", RGB(255, 0, 0) },
        { "new text", first, L"3007 卖 开 4手", RGB(255, 0, 0) },
        { "new colour", first, L"3007 卖 开 4手", RGB(0, 200, 255) },
        { "underlined", { L"宋体", -12, FW_NORMAL, 0, 1, 0 }, L"3007 卖 开 4手", RGB(0, 200, 255) },
        { "bold", { L"宋体", -12, FW_BOLD, 0, 0, 0 }, L"3007 卖 开 4手", RGB(0, 200, 255) },
    };
    const auto drawStep = [](HDC dc, const Step& step, HFONT font) {
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, step.color);
        RECT box { 2, 2, 158, 22 };
        DrawTextW(dc, step.text, -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        TextOutW(dc, 4, 24, step.text, static_cast<int>(std::wcslen(step.text)));
    };
    // Each step three times on one DC, whose font is made for the step after the last one's
    // was deleted (so a handle may come back with another font), cleared in between.
    UseKeptLayouts(true);
    MemoryDc m(160, 44, RGB(0, 0, 0));
    const HGDIOBJ stock = SelectObject(m.dc, GetStockObject(SYSTEM_FONT));
    std::vector<std::vector<std::uint32_t>> kept;
    const std::size_t before = KeptLinesLaid();
    for (const Step& step : steps) {
        HFONT font = MakeFont(step.font);
        for (int round = 0; round < 3; ++round) {
            m.Clear(RGB(0, 0, 0));
            drawStep(m.dc, step, font);
        }
        kept.push_back(Capture(m));
        SelectObject(m.dc, stock);
        DeleteObject(font);
    }
    EXPECT_GT(KeptLinesLaid(), before);
    UseKeptLayouts(false);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        MemoryDc fresh(160, 44, RGB(0, 0, 0));
        HFONT font = MakeFont(steps[i].font);
        drawStep(fresh.dc, steps[i], font);
        EXPECT_TRUE(Capture(fresh) == kept[i]) << steps[i].name;
        SelectObject(fresh.dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    }
    for (std::size_t i = 2; i < std::size(steps); ++i) EXPECT_FALSE(kept[i] == kept[i - 1]) << steps[i].name;
    UseKeptLayouts(true);
}

// Lines in many sizes, each size's Latin line before its mixed one (whose first run's font is
// then held already): the fonts the thread holds for their runs are let go when too many, and
// every line still shows what Pango draws.
TEST(KeptLayouts, LinesInManyFontsShowWhatPangoDraws)
{
    const auto draw = [](bool laid) {
        UseKeptLayouts(true);
        UseLaidGlyphs(laid);
        MemoryDc m(200, 60 * 22, RGB(0, 0, 0));
        SetBkMode(m.dc, TRANSPARENT);
        SetTextColor(m.dc, RGB(255, 255, 255));
        for (int round = 0; round < 2; ++round) {
            m.Clear(RGB(0, 0, 0));
            for (int size = 0; size < 60; ++size) {
                HFONT font = MakeFont({ L"DejaVu Sans", -(8 + size % 30), size < 30 ? FW_NORMAL : FW_BOLD, 0, 0, 0 });
                const HGDIOBJ old = SelectObject(m.dc, font);
                for (const wchar_t* text : { L"±3007.50", L"±3007.50 卖 开 3手" })
                    for (int twice = 0; twice < 2; ++twice) TextOutW(m.dc, 2, size * 22, text, static_cast<int>(std::wcslen(text)));
                SelectObject(m.dc, old);
                DeleteObject(font);
            }
        }
        UseLaidGlyphs(true);
        return Capture(m);
    };
    const std::size_t before = KeptLinesLaid();
    const std::vector<std::uint32_t> laid = draw(true);
    EXPECT_GT(KeptLinesLaid() - before, 60u);
    EXPECT_TRUE(laid == draw(false));
}

// Thousands of different Han drawn from kept lines: the glyph images kept for a font stay
// bounded, and a line drawn after they were let go still shows what Pango draws.
TEST(KeptLayouts, GlyphImagesOfKeptLinesStayBounded)
{
    UseKeptLayouts(true);
    UseLaidGlyphs(true);
    HFONT font = MakeFont({ L"宋体", -12, FW_NORMAL, 0, 0, 0 });
    MemoryDc m(40, 20, RGB(0, 0, 0));
    const HGDIOBJ old = SelectObject(m.dc, font);
    SetBkMode(m.dc, TRANSPARENT);
    SetTextColor(m.dc, RGB(255, 255, 255));
    const std::size_t before = KeptLinesLaid();
    std::size_t most = 0;
    // Each text drawn again after the next one: kept, and laid from then on.
    for (wchar_t c = 0x4E00; c < 0x4E00 + 12000; ++c) {
        for (const wchar_t one : { c, static_cast<wchar_t>(c - 1) }) {
            const wchar_t text[] = { one, L'手', 0 };
            TextOutW(m.dc, 2, 2, text, 2);
        }
        most = std::max(most, platform::gdi::GlyphsLaid());
    }
    EXPECT_GT(KeptLinesLaid() - before, 10000u);
    EXPECT_GT(most, 1000u);
    // At most a font's worth from each face the Han come from, not one image for each.
    EXPECT_LE(most, 2u * 4096u + 256u);
    const wchar_t last[] = L"一手";
    for (const wchar_t* text : { last, L"丁手", last }) {
        m.Clear(RGB(0, 0, 0));
        TextOutW(m.dc, 2, 2, text, 2);
    }
    const std::vector<std::uint32_t> drawn = Capture(m);
    SelectObject(m.dc, old);
    UseKeptLayouts(false);
    MemoryDc fresh(40, 20, RGB(0, 0, 0));
    SelectObject(fresh.dc, font);
    SetBkMode(fresh.dc, TRANSPARENT);
    SetTextColor(fresh.dc, RGB(255, 255, 255));
    TextOutW(fresh.dc, 2, 2, last, 2);
    EXPECT_TRUE(Capture(fresh) == drawn);
    SelectObject(fresh.dc, GetStockObject(SYSTEM_FONT));
    UseKeptLayouts(true);
    DeleteObject(font);
}

}  // namespace kept
}  // namespace
