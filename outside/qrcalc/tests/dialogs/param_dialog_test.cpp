// The parameter dialog: what OK stores for every period or for one period code, and what the
// next calculations use.
#include "QRCalcDialogStage.h"

#include <cmath>
#include <filesystem>

// Its own namespace: the folder's tests are compiled together in batches.
namespace param_dialog_test {

using namespace qrcalctest;
using namespace qrcalc::dialogs;

// Computes the average the expected values rest on, without calling the engine under test. Entry 0
// is the first close itself, so there is no warm-up gap: with n = 3, alpha is 0.5 and closes 10,
// 14 give 10, 12. The caller must keep count within bars.size(); a count of 0 gives an empty
// vector.
std::vector<double> Ema(const std::vector<HisBar>& bars, int n, std::size_t count)
{
    std::vector<double> out;
    const double alpha = 2.0 / (n + 1);
    for (std::size_t i = 0; i < count; ++i) out.push_back(i == 0 ? bars[0].close : alpha * bars[i].close + (1 - alpha) * out.back());
    return out;
}

// Takes the short window as an argument but fixes the long one at 26, so it matches the engine
// while LONG still has that value. Tests that compare series may therefore change SHORT and
// nothing else.
std::vector<double> Dif(const std::vector<HisBar>& bars, int shortWindow, std::size_t count)
{
    const std::vector<double> fast = Ema(bars, shortWindow, count);
    const std::vector<double> slow = Ema(bars, 26, count);
    std::vector<double> dif;
    for (std::size_t i = 0; i < count; ++i) dif.push_back(fast[i] - slow[i]);
    return dif;
}

class ParamDialog : public DialogStage {
protected:
    ParamDialog() { feeder.bars = RandomWalkBars(120, 777, 2026, 0.03, 5000); }
    ~ParamDialog() override { CalcInterface::DestroyOutObject(&outputs); }

    // Feeds the engine and returns column 0 of its first output, or an empty vector when the
    // engine refuses the input or the calculation. The engine comes from the caller, so a test can
    // keep one alive across a dialog and then ask it to update. The values are copied out because
    // calls share the fixture's output records.
    std::vector<double> CalcDif(CalcInterface& engine, int period, bool update)
    {
        feeder.period = period;
        if (!engine.InputData(feeder.market, feeder.code.c_str(), 0, static_cast<unsigned short>(period), &feeder, 0, 0,
                              nullptr, 0, 0))
            return {};
        const int ok = update ? engine.UpdateCalc(Id("MACD"), outputs) : engine.Calc(Id("MACD"), outputs);
        return ok ? ColumnValues(outputs[0], 0) : std::vector<double> {};
    }

    TestFeeder feeder;
    // Created here and released in the destructor, which passes the pointer's address because
    // DestroyOutObject also sets it to null.
    _outputdata* outputs { CalcInterface::CreateOutObject() };
};

TEST_F(ParamDialog, AllPeriodsKeyFromTheTimeSharingCodeReachesCalcAndUpdateCalcOnEveryPeriod)
{
    CalcInterface continued;
    // This engine has results from before the dialog. The later UpdateCalc must give the whole
    // series for the new value, old bars included, not just a fresh last bar.
    const std::vector<double> before = CalcDif(continued, 7, false);
    // Stops the test unless the starting point is the series for SHORT 12; without that, the
    // comparisons after the dialog would prove little.
    ASSERT_TRUE(SameSeries(before, Dif(feeder.bars, 12, feeder.bars.size()), 1e-9));

    bool checked = false;
    std::wstring range, typed;
    {
        // The script is in place before the dialog opens, because PopupParamDlg comes back only
        // after the dialog has closed. Its steps store what they see in the outer variables for
        // the checks below. The box and range are read before the retyping, and the field once
        // more before OK is clicked.
        ScriptFor script(ParamCaption, Then(Then({ Do([&] {
                                                     checked = ::IsDlgButtonChecked(Dialog(), IDC_PARAM_SAME) == BST_CHECKED;
                                                     range = ItemText(IDC_PARAM_RANGE0);
                                                 }) },
                                                Retype(IDC_PARAM_VALUE0, L"10")),
                                           { Do([&] { typed = ItemText(IDC_PARAM_VALUE0); }), ClickItem(IDOK) }));
        // As a time-sharing pane opens it: period code 0.
        EXPECT_EQ(CalcInterface::PopupParamDlg(Id("MACD"), 0), 1);
    }
    EXPECT_TRUE(checked);
    EXPECT_EQ(range, L"(2 - 200)");
    EXPECT_EQ(typed, L"10");
    const std::string ini = ParamsIni();
    // The key has to follow its section line directly and carry no period suffix; the next check
    // makes sure no SHORT.n key was written beside it.
    EXPECT_NE(ini.find("[MACD]\nSHORT=10\n"), std::string::npos) << ini;
    EXPECT_EQ(ini.find("SHORT."), std::string::npos) << ini;

    const std::vector<double> expected = Dif(feeder.bars, 10, feeder.bars.size());
    // Shows that windows 10 and 12 really differ on these bars, so the next comparison cannot pass
    // on a stale result.
    EXPECT_FALSE(SameSeries(before, expected, 1e-9));
    EXPECT_TRUE(SameSeries(CalcDif(continued, 7, true), expected, 1e-9)) << "UpdateCalc after the dialog";
    // New engines have no earlier state, so they show that the stored value itself is read. The
    // bars stay the same for both periods, and one expected series serves both.
    for (const int period : { 7, 2 }) {
        CalcInterface fresh;
        EXPECT_TRUE(SameSeries(CalcDif(fresh, period, false), expected, 1e-9)) << period;
    }
}

TEST_F(ParamDialog, AnIndicatorHoldingACodesValueStartsPerPeriodAndWritesOnlyThatCode)
{
    // The three parameters each get their value from a different place: SHORT from the key for
    // code 7, MID from the key for all periods, and LONG from the indicator's default.
    ScratchFolder::Write(folder.User(), "params.ini", "[MACD]\nSHORT.7=15\nMID=5\n");
    // The file was written after the fixture was set up, so the library has to be initialised
    // again to read it.
    CalcInterface::Init(30000, ShippedIndexFolder().c_str(), folder.User().c_str(), 0, 4);
    // Starts as true so that the later EXPECT_FALSE also fails if the script step did not run.
    bool checked = true;
    std::wstring shown;
    {
        ScriptFor script(ParamCaption, {
            Do([&] {
                checked = ::IsDlgButtonChecked(Dialog(), IDC_PARAM_SAME) == BST_CHECKED;
                shown = ItemText(IDC_PARAM_VALUE0) + L"," + ItemText(IDC_PARAM_VALUE0 + 1) + L"," + ItemText(IDC_PARAM_VALUE0 + 2);
            }),
            SetText(IDC_PARAM_VALUE0, L"11"),
            Command(IDOK),
        });
        EXPECT_EQ(CalcInterface::PopupParamDlg(Id("MACD"), 7), 1);
    }
    EXPECT_FALSE(checked);
    // 15 is the value for code 7, 26 the default and 5 the value for all periods.
    EXPECT_EQ(shown, L"15,26,5");
    // With the box off, OK writes all three fields for code 7, not just the edited one. SHORT.7 is
    // replaced where it stood, LONG.7 and MID.7 go to the end of the section, and MID=5 stays for
    // the other codes.
    EXPECT_EQ(ParamsIni(), "[MACD]\nSHORT.7=11\nMID=5\nLONG.7=26\nMID.7=5\n\n");
}

TEST_F(ParamDialog, DefaultsWithTheBoxOnDropThePeriodValues)
{
    ScratchFolder::Write(folder.User(), "params.ini", "[MACD]\nSHORT.7=15\nSHORT.3=4\nLONG.3=30\n");
    CalcInterface::Init(30000, ShippedIndexFolder().c_str(), folder.User().c_str(), 0, 4);
    {
        // CheckDlgButton sets the box without sending a click notification, so the result depends
        // on the state OK finds, not on a click handler.
        ScriptFor script(ParamCaption, {
            Command(IDC_PARAM_DEFAULTS),
            Do([] { ::CheckDlgButton(Dialog(), IDC_PARAM_SAME, BST_CHECKED); }),
            Command(IDOK),
        });
        EXPECT_EQ(CalcInterface::PopupParamDlg(Id("MACD"), 3), 1);
    }
    // The dialog was opened for code 3, yet SHORT.7 is gone as well: one value for all periods
    // would be hidden wherever a period's own key remained.
    EXPECT_EQ(ParamsIni(), "[MACD]\nSHORT=12\nLONG=26\nMID=9\n\n");
}

TEST_F(ParamDialog, BadValuesKeepTheDialogAndTheFocusAndCancelWritesNothing)
{
    // One answer for each of the three refused OKs; each refusal shows a message box that has to
    // be closed before the script can go on.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK }, { IDOK } });
    std::vector<bool> focused;
    // Looks at the second field, the one for LONG, because that is where the script puts its bad
    // values.
    auto focusOnFirst = [&] { focused.push_back(::GetFocus() == Item(IDC_PARAM_VALUE0 + 1)); };
    {
        // One dialog takes all three attempts: text, a number that is too large, and an empty
        // field. Each refused OK must leave it open for the steps that follow, and the closing
        // Cancel accounts for the return value 0.
        ScriptFor script(ParamCaption, {
            SetText(IDC_PARAM_VALUE0 + 1, L"abc"), Command(IDOK), Do(focusOnFirst),
            SetText(IDC_PARAM_VALUE0 + 1, L"201"), Command(IDOK), Do(focusOnFirst),
            SetText(IDC_PARAM_VALUE0 + 1, L""), Command(IDOK), Do(focusOnFirst),
            Command(IDCANCEL),
        });
        EXPECT_EQ(CalcInterface::PopupParamDlg(Id("MACD"), 7), 0);
    }
    EXPECT_EQ(focused, (std::vector<bool> { true, true, true }));
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    for (const auto& box : shown) {
        EXPECT_EQ(box.caption, L"提示");
        EXPECT_NE(box.text.find(L"LONG"), std::wstring::npos);
    }
    // The folder held no params.ini before, so neither a refused OK nor Cancel may create one.
    EXPECT_FALSE(std::filesystem::exists(folder.User() + "/params.ini"));
}

TEST_F(ParamDialog, AFolderThatCannotBeWrittenGivesANoticeAndKeepsTheOldFile)
{
    // A params.ini that is a folder can neither be read nor replaced.
    std::filesystem::create_directory(folder.User() + "/params.ini");
    CalcInterface::Init(30000, ShippedIndexFolder().c_str(), folder.User().c_str(), 0, 4);
    platform::ScriptDialogAnswers({ { IDOK } });
    {
        // The value 10 is valid, so OK fails at the writing step. The dialog must still be open
        // afterwards for Cancel to close it with 0.
        ScriptFor script(ParamCaption, { SetText(IDC_PARAM_VALUE0, L"10"), Command(IDOK), Command(IDCANCEL) });
        EXPECT_EQ(CalcInterface::PopupParamDlg(Id("MACD"), 0), 0);
    }
    ASSERT_EQ(platform::ShownMessageBoxes().size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(folder.User() + "/params.ini"));
}

TEST_F(ParamDialog, TheActiveWindowOwnsTheDialog)
{
    // PopupParamDlg takes no parent window, so the test makes one active first and expects the
    // dialog to pick it as owner.
    const HWND chart = ::CreateWindowExW(0, L"Static", L"图表", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200, HWND(), HMENU(), nullptr, nullptr);
    ASSERT_TRUE(chart);
    ::SetActiveWindow(chart);
    HWND owner {};
    bool chartDisabled = false;
    {
        // Owner and enabled state are read from inside the script, since the dialog exists and the
        // chart is disabled only while the modal call is running.
        ScriptFor script(ParamCaption, {
            Do([&] {
                owner = ::GetWindow(Dialog(), GW_OWNER);
                chartDisabled = !::IsWindowEnabled(chart);
            }),
            Command(IDCANCEL),
        });
        EXPECT_EQ(CalcInterface::PopupParamDlg(Id("MACD"), 7), 0);
    }
    EXPECT_EQ(owner, chart);
    EXPECT_TRUE(chartDisabled) << "modal to its owner";
    EXPECT_TRUE(::IsWindowEnabled(chart));
    ::DestroyWindow(chart);
}

TEST_F(ParamDialog, UnknownNumbersOpenNothing)
{
    int opened = 0;
    // The Cancel step closes a parameter dialog that opens after all, so that case ends in a
    // failed count instead of a wait.
    ScriptFor script(ParamCaption, { Do([&] { ++opened; }), Command(IDCANCEL) });
    for (const int number : { 0, -1, 9999 }) EXPECT_EQ(CalcInterface::PopupParamDlg(number, 7), 0) << number;
    EXPECT_EQ(CalcInterface::PopupEditDlg(0), 0);
    EXPECT_EQ(CalcInterface::PopupHelpDlg(9999), 0);
    EXPECT_EQ(opened, 0);
}

}  // namespace param_dialog_test
