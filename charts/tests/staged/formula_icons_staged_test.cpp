// The formula icons drawn into the staged installation, through the renderer's icon kind.
#include <cstdlib>
#include <filesystem>

#include "platform/paths.h"
#include "tests/layers/FormulaDrawStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace formula_icons_staged_test {

using namespace formulatest;

TEST(StagedFormulaIcons, EveryIconDrawsWithItsMagentaLeftOut)
{
    const char* stage = std::getenv("VEKO_STAGE_DIR");
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(stage) / "Cfg" / "Bmp"));
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(stage) / "bin" / "sound"));
    platform::SetProgramFolderForTesting((std::filesystem::path(stage) / "bin").wstring());
    ApplyTheme();
    const Series series(25, 25);
    for (int n = 1; n <= 14; ++n) {
        Line line(16, 25, 2);
        line.Set(5, 50);
        line.SetInt(0, n, 1);
        Canvas canvas;
        FormulaDrawContext context = PlainContext();
        canvas.Draw(&line.record, series, context);
        EXPECT_GT(canvas.Inked(), 10) << n;
        EXPECT_LT(canvas.Inked(), 16 * 16) << n << ": the background is transparent";
        EXPECT_EQ(canvas.Count(RGB(255, 0, 255)), 0) << n;
    }
    platform::SetProgramFolderForTesting(L"");
}

}  // namespace formula_icons_staged_test
