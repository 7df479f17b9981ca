// The parameter dialog: its rows and their places, the scroll bar, the texts of the values, and
// what OK writes back into the parameter set and the store.
#include "StrategyWindowKit.h"

#include <cmath>
#include <limits>

#include "manage/strategy/StrategyMgrInstruct.h"
#include "manage/strategywin/DlgStrategyParam.h"
#include "platform/format.h"
#include "sdk/component/StgyParamSetI.h"

namespace strategytest {

namespace {

using Veko::Strategy::StrategyInst;

using Veko::Strategy::DlgStrategyParam;

// Opens the parameter dialog through the strategy manager and checks it from inside its own modal
// loop. A test hands the fixture's instance the parameters it needs, built by Param, then plays
// steps that read or fill the controls; the last step posts OK or Cancel, because the opening call
// returns once the dialog has ended. What was written is then read back from the instance and the
// manager's store. Control ids share one running number, captions counting from 2500 and boxes
// from 2600, so the second parameter has 2503 and 2604.
Json::Value Param(const wchar_t* id, const wchar_t* caption, Json::Value value, int cr = 0, bool text = false)
{
    Json::Value item(Json::objectValue);
    item[L"Id"] = id;
    item[L"Caption"] = caption;
    // The key decides the parameter's kind: "String" marks a text, "Value" a number, whatever type
    // the value really has, which lets a test put a mismatched value under either key.
    item[text ? L"String" : L"Value"] = std::move(value);
    // A zero leaves the key out altogether, so the default gives a parameter without any line
    // break entry.
    if (cr != 0) item[L"Cr"] = cr;
    return item;
}

// A control's place in the dialog's client area, read back from the window.
POINT PlaceOf(HWND dialog, int id)
{
    RECT r {};
    ::GetWindowRect(::GetDlgItem(dialog, id), &r);
    POINT p { r.left, r.top };
    ::ScreenToClient(dialog, &p);
    return p;
}

class ParameterDialog : public testing::Test {
protected:
    ParameterDialog()
    {
        // Counts down so that the indexes still to be visited stay valid while removals shorten
        // the list; testing before the decrement ends the loop at 0 without wrapping the unsigned
        // index.
        for (std::size_t i = manager->InstanceCount(); i-- > 0;) manager->RemoveInstance(manager->InstanceAt(i)->Id());
        instance = manager->FindInstance(manager->CreateInstance(L"X", Json::Value()));
    }
    void Give(std::vector<Json::Value> items)
    {
        for (const Json::Value& item : items) instance->GetStgyParamSet()->AddParam(item);
    }
    // Runs the instance's dialog through the manager with `steps`, each given the dialog; the
    // last one should end it.
    void Run(std::vector<std::function<void(DlgStrategyParam&)>> steps, const std::wstring& stgyId = {})
    {
        std::vector<ModalPlayer::Step> played;
        for (auto& step : steps)
            played.push_back([step](HWND dialog) {
                // Gives null for a window that is not this dialog class; the assertion then leaves
                // this lambda alone, and the step is skipped instead of running on a wrong window.
                auto* window = dynamic_cast<DlgStrategyParam*>(CWnd::FromHandlePermanent(dialog));
                ASSERT_NE(window, nullptr);
                step(*window);
            });
        ModalPlayer player(std::move(played));
        // True is expected after OK, after Cancel and for an unknown id alike, so the result does
        // not tell how the dialog ended.
        EXPECT_TRUE(manager->ShowParamDialog(stgyId.empty() ? instance->Id() : stgyId));
        EXPECT_TRUE(player.Done());
    }
    // The dialog's rows as they stand: each control's id with its place.
    static std::vector<std::tuple<int, int, int>> Places(DlgStrategyParam& dialog, int shift = 0)
    {
        std::vector<std::tuple<int, int, int>> places;
        for (const auto& record : dialog.Records()) {
            const POINT at = PlaceOf(dialog.m_hWnd, record.id);
            // Adding `shift` undoes a scroll: a row built at y 40 and moved up 20 stands at 20,
            // and 20 + 20 compares equal to its built place.
            places.emplace_back(record.id, at.x, at.y + shift);
        }
        return places;
    }
    static std::wstring EditText(DlgStrategyParam& dialog, int id) { return WindowTextOf(::GetDlgItem(dialog.m_hWnd, id)); }
    static void Type(DlgStrategyParam& dialog, int id, const wchar_t* text) { ::SetDlgItemTextW(dialog.m_hWnd, id, text); }

    MainWindow main;
    WindowInstallation installation;
    // Taken from `installation`, so it must be declared after it: members are initialised in the
    // order of declaration, and the constructor's body already needs the manager.
    std::shared_ptr<StrategyManager> manager = installation.manager;
    // This shared ownership keeps the instance and its parameter set readable after the manager
    // has removed it.
    std::shared_ptr<StrategyInst> instance;
};

TEST_F(ParameterDialog, ThreeParametersWithoutLineBreaksMakeOneLine)
{
    Give({ Param(L"a", L"甲", 1), Param(L"b", L"乙", 2), Param(L"c", L"丙", 3) });
    Run({ [](DlgStrategyParam& d) {
        EXPECT_EQ(WindowTextOf(d.m_hWnd), L"     策略参数");
        // Without a "Cr" each control stands 60 to the right of the one before, so the sixth is at
        // 20 + 5 * 60 = 320.
        const std::vector<std::tuple<int, int, int>> expected {
            { 2501, 20, 40 }, { 2602, 80, 40 }, { 2503, 140, 40 }, { 2604, 200, 40 }, { 2505, 260, 40 }, { 2606, 320, 40 },
        };
        EXPECT_EQ(Places(d), expected);
        EXPECT_EQ(WindowTextOf(::GetDlgItem(d.m_hWnd, 2503)), L"乙");
        // Each parameter makes two records, caption first, so index 1 is the box of the first
        // parameter.
        EXPECT_EQ(d.Records()[1].kind, L"EDIT");
        EXPECT_EQ(d.Records()[1].paramId, L"a");
        EXPECT_FALSE(::GetDlgItem(d.m_hWnd, DlgStrategyParam::ScrollBarId));
        PostCommand(d.m_hWnd, IDCANCEL);
    } });
}

TEST_F(ParameterDialog, ALineBreakPutsTheCaptionOnANewLineAndItsBoxBelow)
{
    Give({ Param(L"a", L"甲", 1), Param(L"b", L"乙", 2, 1) });
    Run({ [](DlgStrategyParam& d) {
        EXPECT_EQ(PlaceOf(d.m_hWnd, 2503).x, 20);
        EXPECT_EQ(PlaceOf(d.m_hWnd, 2503).y, 80);
        EXPECT_EQ(PlaceOf(d.m_hWnd, 2604).x, 80);
        EXPECT_EQ(PlaceOf(d.m_hWnd, 2604).y, 120);
        // From the first line at 40 the cursor moves down 40 three times: for the new line, after
        // the caption at 80 and after the box at 120.
        EXPECT_EQ(d.CursorY(), 160);
        EXPECT_FALSE(::GetDlgItem(d.m_hWnd, DlgStrategyParam::ScrollBarId)) << "160 still fits";
        PostCommand(d.m_hWnd, IDCANCEL);
    } });
}

TEST_F(ParameterDialog, RowsBelowTheBoxScrollTwentyALineAndToOneAboveAtTheTop)
{
    // Each control of a parameter with a "Cr" that starts no line moves the cursor down a line.
    Give({ Param(L"a", L"甲", 1, -1), Param(L"b", L"乙", 2, -1) });
    Run({ [](DlgStrategyParam& d) {
        // Four controls at 40 each take the cursor from 40 to 200, past the 160 that still fits
        // without a bar.
        ASSERT_EQ(d.CursorY(), 200);
        const HWND bar = ::GetDlgItem(d.m_hWnd, DlgStrategyParam::ScrollBarId);
        ASSERT_TRUE(bar);
        int low = -1, high = -1;
        ::GetScrollRange(bar, SB_CTL, &low, &high);
        EXPECT_EQ(low, 0);
        // The range matches the overhang: 200 reached by the cursor less the 160 that fits.
        EXPECT_EQ(high, 40);
        RECT r {};
        ::GetWindowRect(bar, &r);
        POINT corner { r.left, r.top };
        ::ScreenToClient(d.m_hWnd, &corner);
        EXPECT_EQ(corner.x, 470);
        EXPECT_EQ(corner.y, 50);
        // Taken before any scrolling; the later checks compare with these places, not with those
        // of the previous step.
        const auto built = Places(d);
        ::SendMessageW(d.m_hWnd, WM_VSCROLL, SB_LINEDOWN, static_cast<LPARAM>(bar.value));
        EXPECT_EQ(Places(d, 20), built) << "one line down moves every row up 20";
        EXPECT_EQ(::GetScrollPos(bar, SB_CTL), 20);
        ::SendMessageW(d.m_hWnd, WM_VSCROLL, SB_PAGEDOWN, static_cast<LPARAM>(bar.value));
        EXPECT_EQ(Places(d, 20), built) << "a page changes nothing";
        ::SendMessageW(d.m_hWnd, WM_VSCROLL, SB_TOP, static_cast<LPARAM>(bar.value));
        EXPECT_EQ(Places(d, 1), built) << "the top is one pixel above the built places";
        ::SendMessageW(d.m_hWnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40), static_cast<LPARAM>(bar.value));
        // The thumb position counts from the built places, not from the current ones: coming from
        // 1 above, the rows end 40 above, so the one built at 40 is now at 0.
        EXPECT_EQ(Places(d, 40), built);
        PostCommand(d.m_hWnd, IDCANCEL);
    } });
}

TEST_F(ParameterDialog, ValuesShowThroughSinglePrecisionWithThreeDecimals)
{
    const double huge = 1e308;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Json::Value notText(Json::arrayValue);
    Give({ Param(L"a", L"甲", 1.23456), Param(L"b", L"乙", 0.1), Param(L"c", L"丙", huge), Param(L"d", L"丁", nan),
           Param(L"e", L"戊", L"word"), Param(L"f", L"己", L"text", 0, true), Param(L"g", L"", Json::Value(5), 0, true) });
    Json::Value captionless = Param(L"h", L"", 7);
    captionless[L"Caption"] = 12;
    Give({ captionless });
    Run({ [&](DlgStrategyParam& d) {
        EXPECT_EQ(EditText(d, 2602), L"1.235");
        EXPECT_EQ(EditText(d, 2604), L"0.100");
        // 1e308 is beyond the range of a float, so the expected text is made by the same narrowing
        // and format instead of spelling out how the platform prints the result.
        EXPECT_EQ(EditText(d, 2606), platform::FormatW(L"%0.3f", static_cast<double>(static_cast<float>(huge))));
        EXPECT_EQ(EditText(d, 2608), platform::FormatW(L"%0.3f", static_cast<double>(static_cast<float>(nan))));
        EXPECT_EQ(EditText(d, 2610), L"0.000") << "a value that is not a number";
        EXPECT_EQ(EditText(d, 2612), L"text");
        EXPECT_EQ(EditText(d, 2614), L"") << "a string that is not a text";
        EXPECT_EQ(WindowTextOf(::GetDlgItem(d.m_hWnd, 2615)), L"") << "a caption that is not a text";
        PostCommand(d.m_hWnd, IDCANCEL);
    } });
}

TEST_F(ParameterDialog, OkWritesEachBoxBackAndStopsAtAnEmptyOne)
{
    Give({ Param(L"a", L"甲", 1), Param(L"b", L"乙", L"old", 0, true), Param(L"c", L"丙", 3) });
    bool stayed = false;
    Run({ [](DlgStrategyParam& d) {
             // The leading number counts and the rest is dropped, so this box gives 2.5.
             Type(d, 2602, L"2.5kg");
             Type(d, 2604, L"");
             PostCommand(d.m_hWnd, IDOK);
         },
          [&](DlgStrategyParam& d) {
              // This step runs after the first OK was handled, so it sees the state that OK left
              // behind when it stopped at the second box.
              stayed = ::IsWindow(d.m_hWnd) && ::IsWindowVisible(d.m_hWnd);
              EXPECT_DOUBLE_EQ(instance->GetStgyParamSet()->GetParam(L"a")[L"Value"].asDouble(), 2.5);
              EXPECT_EQ(instance->GetStgyParamSet()->GetParam(L"b")[L"String"].asString(), L"old");
              // OK is not all or nothing: boxes are taken in order, and those before the empty one
              // have already reached both the parameter set and the store.
              const Json::Value stored = manager->Store().Read(instance->Id());
              EXPECT_FALSE(stored.isNull()) << "the parameter before the empty box is stored";
              Type(d, 2604, L"new");
              Type(d, 2606, L"words");
              PostCommand(d.m_hWnd, IDOK);
          } });
    EXPECT_TRUE(stayed) << "an empty box leaves the dialog open";
    const auto params = instance->GetStgyParamSet();
    EXPECT_EQ(params->GetParam(L"b")[L"String"].asString(), L"new");
    EXPECT_TRUE(params->GetParam(L"c")[L"Value"].isDouble());
    EXPECT_DOUBLE_EQ(params->GetParam(L"c")[L"Value"].asDouble(), 0.0) << "a text that is not a number gives 0";
    const Json::Value stored = manager->Store().Read(instance->Id());
    // Compares the whole set, so the store must also hold the values written by the second OK.
    EXPECT_EQ(stored[L"StgyParamSet"], params->ToVekoVar());
}

TEST_F(ParameterDialog, AValueThatIsNotFiniteIsStoredAsNullAndShowsAsZero)
{
    Give({ Param(L"a", L"甲", 1) });
    Run({ [](DlgStrategyParam& d) {
        // Too large for a double, so it reads as infinity, which JSON has no number for; null
        // takes its place.
        Type(d, 2602, L"1e999");
        PostCommand(d.m_hWnd, IDOK);
    } });
    EXPECT_TRUE(instance->GetStgyParamSet()->GetParam(L"a")[L"Value"].isNull());
    const Json::Value stored = manager->Store().Read(instance->Id());
    ASSERT_TRUE(stored.isObject()) << "the record stays readable";
    // Opens the dialog again on the same instance, whose value is now null, to show that such a
    // parameter can still be displayed.
    Run({ [](DlgStrategyParam& d) {
        EXPECT_EQ(EditText(d, 2602), L"0.000");
        PostCommand(d.m_hWnd, IDCANCEL);
    } });
}

TEST_F(ParameterDialog, CancelWritesNothing)
{
    Give({ Param(L"a", L"甲", 1) });
    Run({ [](DlgStrategyParam& d) {
        Type(d, 2602, L"9");
        PostCommand(d.m_hWnd, IDCANCEL);
    } });
    EXPECT_DOUBLE_EQ(instance->GetStgyParamSet()->GetParam(L"a")[L"Value"].asDouble(), 1.0);
}

TEST_F(ParameterDialog, AnInstanceRemovedWhileOpenMakesOkWriteNothingAndClose)
{
    Give({ Param(L"a", L"甲", 1) });
    const std::wstring id = instance->Id();
    Run({ [&](DlgStrategyParam& d) {
        // The dialog is already open with its rows built, so OK has to notice by itself that the
        // instance is gone.
        manager->RemoveInstance(id);
        Type(d, 2602, L"9");
        PostCommand(d.m_hWnd, IDOK);
    } });
    // OK must not bring the removed instance's record back into the store.
    EXPECT_TRUE(manager->Store().Read(id).isNull());
    EXPECT_DOUBLE_EQ(instance->GetStgyParamSet()->GetParam(L"a")[L"Value"].asDouble(), 1.0);
}

TEST_F(ParameterDialog, AnUnknownInstanceGivesNoRowsAndOkCloses)
{
    // The dialog opens even for an id the manager does not know; with no box to read, nothing can
    // hold OK back.
    Run({ [](DlgStrategyParam& d) {
             EXPECT_TRUE(d.Records().empty());
             EXPECT_FALSE(::GetDlgItem(d.m_hWnd, 2501));
             PostCommand(d.m_hWnd, IDOK);
         } },
        L"nobody");
}

TEST_F(ParameterDialog, TheInstructionOpensIt)
{
    Give({ Param(L"a", L"甲", 1) });
    Veko::Utility::Handle<Veko::Strategy::StrategyMgrInstruct> provider { new Veko::Strategy::StrategyMgrInstruct() };
    bool opened = false;
    // The player is set up by hand because the instruction opens the dialog here, not Run; it must
    // exist before Execute, which is expected to return after the dialog has closed.
    ModalPlayer player({ [&](HWND dialog) {
        // The box is checked along with the title, which shows that the instance named by "StgyId"
        // supplied the rows.
        opened = WindowTextOf(dialog) == L"     策略参数" && ::GetDlgItem(dialog, 2602);
        PostCommand(dialog, IDCANCEL);
    } });
    provider->Execute(L"StrategyParam", { { L"StgyId", instance->Id() } }, {});
    EXPECT_TRUE(opened);
}

}  // namespace

}  // namespace strategytest
