// The formula pens and brushes shared by every chart, their bound, and the shared text font.
#include "FormulaDrawStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_gdi_cache_test {

using namespace formulatest;

class FormulaGdiCache : public ::testing::Test {
protected:
    void SetUp() override
    {
        ApplyTheme();
        FreeFormulaGdiCache();
    }
    void TearDown() override { FreeFormulaGdiCache(); }
};

TEST_F(FormulaGdiCache, ChartsAskingForTheSameColourAndWidthShareOnePen)
{
    const HPEN pen = GetFormulaPen(Red, 2, PS_SOLID);
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetFormulaPen(Red, 2, PS_SOLID).value, pen.value);
    EXPECT_EQ(GetFormulaPen(Red | 0x5A000000, 2, PS_SOLID).value, pen.value);
    EXPECT_NE(GetFormulaPen(Red, 1, PS_SOLID).value, pen.value);
    EXPECT_NE(GetFormulaPen(Red, 2, PS_DOT).value, pen.value);
    EXPECT_NE(GetFormulaPen(Rising, 2, PS_SOLID).value, pen.value);
    EXPECT_EQ(FormulaPenCount(), 4u);

    // Two lines of the same colour and width drawn on two charts use one cached pen.
    const Series series(5, 5);
    Line line(0, 5);
    line.Fill(50);
    Canvas first, second;
    FormulaDrawContext a = PlainContext(5), b = PlainContext(5);
    first.Draw(&line.record, series, a, Falling, 3);
    second.Draw(&line.record, series, b, Falling, 3);
    EXPECT_EQ(FormulaPenCount(), 5u);
}

TEST_F(FormulaGdiCache, FreeingForgetsEverythingAndTheNextRequestMakesANewOne)
{
    const HPEN pen = GetFormulaPen(Red, 1, PS_SOLID);
    const HBRUSH brush = GetFormulaBrush(Red);
    EXPECT_EQ(GetFormulaBrush(Red).value, brush.value);
    const HFONT font = CreateFormulaTextFont();
    ASSERT_TRUE(font);
    EXPECT_EQ(CreateFormulaTextFont().value, font.value);
    EXPECT_EQ(GetFormulaTextFont().value, font.value);

    FreeFormulaGdiCache();
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(GetObjectType(brush), 0u);
    EXPECT_EQ(GetObjectType(font), 0u);
    EXPECT_FALSE(GetFormulaTextFont());
    EXPECT_EQ(FormulaPenCount(), 0u);
    EXPECT_EQ(FormulaBrushCount(), 0u);

    const HPEN again = GetFormulaPen(Red, 1, PS_SOLID);
    EXPECT_EQ(GetObjectType(again), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(FormulaPenCount(), 1u);
}

TEST_F(FormulaGdiCache, AtMostTheLimitIsKeptEvictingTheLeastRecentlyUsed)
{
    std::vector<HPEN> pens;
    std::vector<HBRUSH> brushes;
    for (COLORREF c = 0; c < FormulaGdiCacheLimit; ++c) {
        pens.push_back(GetFormulaPen(c, 1, PS_SOLID));
        brushes.push_back(GetFormulaBrush(c));
    }
    // Colour 0 is used again, so colour 1 is now the oldest.
    GetFormulaPen(0, 1, PS_SOLID);
    GetFormulaBrush(0);
    GetFormulaPen(0xABCDEF, 1, PS_SOLID);
    GetFormulaBrush(0xABCDEF);
    EXPECT_EQ(FormulaPenCount(), FormulaGdiCacheLimit);
    EXPECT_EQ(FormulaBrushCount(), FormulaGdiCacheLimit);
    EXPECT_EQ(GetObjectType(pens[1]), 0u);
    EXPECT_EQ(GetObjectType(brushes[1]), 0u);
    EXPECT_EQ(GetObjectType(pens[0]), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetObjectType(pens[2]), static_cast<DWORD>(OBJ_PEN));
    EXPECT_EQ(GetFormulaPen(0, 1, PS_SOLID).value, pens[0].value);
}

TEST_F(FormulaGdiCache, NothingHandedOutDuringTheRunningCallIsEvicted)
{
    std::vector<HPEN> pens;
    {
        FormulaGdiCallScope call;
        for (COLORREF c = 0; c < FormulaGdiCacheLimit + 50; ++c) pens.push_back(GetFormulaPen(c, 1, PS_SOLID));
        EXPECT_EQ(FormulaPenCount(), FormulaGdiCacheLimit + 50);
        for (const HPEN pen : pens) ASSERT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));
    }
    // After the call the oldest go.
    EXPECT_EQ(FormulaPenCount(), FormulaGdiCacheLimit);
    EXPECT_EQ(GetObjectType(pens[49]), 0u);
    EXPECT_EQ(GetObjectType(pens[50]), static_cast<DWORD>(OBJ_PEN));
}

TEST_F(FormulaGdiCache, ALineWithAColourPerBarLeavesTheCacheBounded)
{
    const int n = 1500;
    const Series series(n, n);
    Line line(23, n, 1);
    for (int r = 0; r < n; ++r) {
        line.Set(r, 50);
        line.SetInt(r, r + 1, 1);
    }
    Canvas canvas(2000, 130);
    FormulaDrawContext context = PlainContext(n);
    context.gap = 0;
    context.bodyWidth = 1;
    canvas.Draw(&line.record, series, context, Red, 1, RECT { 0, 0, 2000, 100 });
    EXPECT_EQ(FormulaPenCount(), FormulaGdiCacheLimit);
    // Every segment had its own colour while it was drawn: x(i) = i + 3, and the segment into
    // position i, of colour i + 1, starts at x(i - 1).
    EXPECT_EQ(canvas.At(1003, 50), static_cast<COLORREF>(1002));
    EXPECT_EQ(canvas.At(3, 50), static_cast<COLORREF>(2));
}

}  // namespace formula_gdi_cache_test
