// The formula editor: the compile check, saving a user copy, and the input it refuses.
#include "QRCalcDialogStage.h"
#include "veko_test_values.h"

#include <filesystem>

#include "Catalogue.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace edit_dialog_test {

using namespace qrcalctest;
using namespace qrcalc::dialogs;

namespace fs = std::filesystem;

// Each test here plays a user on the modal editor: a ScriptFor queues steps, PopupEditDlg blocks
// while they run, and the checks read what is left behind. The evidence comes from the message
// boxes shown, the files in the scratch user folder and the catalogue's view of the indicator.
// Answers to message boxes have to be scripted before the popup opens, because the steps cannot
// reach a box that is itself waiting. The return value tells the two endings apart: 1 after a
// save, 0 after a cancel. The FormulaDraft tests at the end need no dialog and call the text
// functions directly.
class EditDialog : public DialogStage {
protected:
    std::vector<std::wstring> Notices()
    {
        std::vector<std::wstring> texts;
        for (const auto& box : platform::ShownMessageBoxes()) {
            EXPECT_EQ(vekotest::ByValue(box.caption), L"提示");
            texts.push_back(box.text);
        }
        return texts;
    }
    std::vector<std::string> UserFiles() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.User())) names.push_back(entry.path().filename().string());
        // Directory iteration has no promised order, so the names are sorted before they are
        // compared with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(EditDialog, AnUnknownNameIsShownByLineAndColumnAndOkKeepsTheDialog)
{
    // One answer for the box of the test button and one for the box of OK; both run the same check
    // and should report the same place.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK } });
    bool openAfterOk = false;
    {
        ScriptFor script(EditCaption, {
            SetText(IDC_EDIT_BODY, L""),
            ClickItem(IDC_EDIT_BODY), Type(L"A: CLOSE;"), Press(VK_RETURN), Type(L"B: A * 2;"), Press(VK_RETURN),
            Type(L"C: A + NOSUCH;"),
            ClickItem(IDC_EDIT_TEST),
            ClickItem(IDOK),
            Do([&] { openAfterOk = ::IsWindowVisible(Dialog()) != FALSE; }),
            Command(IDCANCEL),
        });
        EXPECT_EQ(CalcInterface::PopupEditDlg(Id("MA")), 0);
    }
    // Visibility is sampled by a step between OK and Cancel, since after the popup returns there
    // is no window left to ask.
    EXPECT_TRUE(openAfterOk);
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 2u);
    for (const std::wstring& text : notices) EXPECT_EQ(text.rfind(L"第3行第8列：", 0), 0u) << platform::WideToUtf8(text);
    EXPECT_TRUE(UserFiles().empty());
}

TEST_F(EditDialog, SavingTheSystemMaWritesAUserCopyThatTheNextCalculationsUse)
{
    const int ma = Id("MA");
    const int macd = Id("MACD");
    // The shipped file's bytes are kept so that the test can show that saving over a system
    // indicator leaves the system file as it was.
    const std::string systemBytes = ScratchFolder::Read(ShippedIndexFolder() + "/MA.vkf");
    TestFeeder feeder;
    feeder.bars = RandomWalkBars(80, 99, 2026, 0.03, 5000);
    CalcInterface engine;
    _outputdata* outputs = CalcInterface::CreateOutObject();
    // The input is handed over again before each calculation. Calc gives the baseline and
    // UpdateCalc the result after the save, both on the same feeder and output object, so a
    // difference can only come from the formula. A failed calculation yields an empty column.
    auto firstLine = [&](bool update) {
        engine.InputData(feeder.market, feeder.code.c_str(), 0, 7, &feeder, 0, 0, nullptr, 0, 0);
        const int ok = update ? engine.UpdateCalc(ma, outputs) : engine.Calc(ma, outputs);
        return ok ? ColumnValues(outputs[0], 0) : std::vector<double> {};
    };
    const std::vector<double> before = firstLine(false);

    // These live outside the script's block because the steps fill them by reference while the
    // dialog is open, and the checks read them after it has closed.
    std::wstring body, firstParam, help;
    {
        ScriptFor script(EditCaption, {
            Do([&] {
                body = ItemText(IDC_EDIT_BODY);
                help = ItemText(IDC_EDIT_HELP);
                firstParam = ItemText(IDC_EDIT_PNAME0) + L" " + ItemText(IDC_EDIT_PDEFAULT0) + L" " + ItemText(IDC_EDIT_PMIN0) + L" " +
                             ItemText(IDC_EDIT_PMAX0);
            }),
            SetText(IDC_EDIT_TITLE, L"我的均线"),
            Do([] {
                std::wstring text = ItemText(IDC_EDIT_BODY);
                // The text replaced, "MA(CLOSE, P1)", is 13 characters long, and its first
                // occurrence is the expression of the first output line. Doubling only that line
                // makes the new formula recognisable in output column 0.
                text.replace(text.find(L"MA(CLOSE, P1)"), 13, L"MA(CLOSE, P1) * 2");
                ::SetWindowTextW(Item(IDC_EDIT_BODY), text.c_str());
            }),
            Command(IDOK),
        });
        EXPECT_EQ(CalcInterface::PopupEditDlg(ma), 1);
    }
    // The body starts at the first statement, without the file's # directives, and its lines end
    // in CR LF as an edit control needs.
    EXPECT_EQ(body.rfind(L"MA_P1_: MA(CLOSE, P1);\r\n", 0), 0u) << platform::WideToUtf8(body);
    EXPECT_EQ(firstParam, L"P1 5 1 300");
    EXPECT_EQ(help, L"收盘价在四个周期上的简单移动平均。");
    EXPECT_EQ(UserFiles(), std::vector<std::string> { "MA.vkf" });
    EXPECT_EQ(ScratchFolder::Read(ShippedIndexFolder() + "/MA.vkf"), systemBytes);

    // Numbers are how callers hold on to an indicator, so neither the edited one nor its neighbour
    // may get another number through the save.
    EXPECT_EQ(Id("MA"), ma);
    EXPECT_EQ(Id("MACD"), macd);
    const tag_INDEXINFO* info = CalcInterface::GetIndexInfo("MA");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(platform::GbkToWide(info->desc), L"我的均线");
    // Parameter count and place were not touched in the dialog; they must come through the
    // rewritten header unchanged.
    EXPECT_EQ(vekotest::ByValue(info->paramCount), 4);
    EXPECT_EQ(vekotest::ByValue(info->place), 2);
    ASSERT_TRUE(qrcalc::ProcessCatalogue().Origin(ma));
    EXPECT_TRUE(qrcalc::ProcessCatalogue().Origin(ma)->user);

    const std::vector<double> after = firstLine(true);
    ASSERT_EQ(after.size(), before.size());
    // With P1 at its default of 5, index 4 is the first bar with five closes behind it. Earlier
    // bars have no full average and are left out of the comparison.
    for (std::size_t i = 4; i < after.size(); ++i) EXPECT_NEAR(after[i], 2 * before[i], 1e-9) << i;
    CalcInterface::DestroyOutObject(&outputs);
}

TEST_F(EditDialog, ANewNameSavesANewUserFormulaAndKeepsTheOld)
{
    const int ma = Id("MA");
    // Taken before the save, so that the new formula's number can be compared with the range in
    // use until then.
    const int count = CalcInterface::GetIndexCount();
    {
        ScriptFor script(EditCaption, { SetText(IDC_EDIT_NAME, L"均线二"), Command(IDOK) });
        EXPECT_EQ(CalcInterface::PopupEditDlg(ma), 1);
    }
    EXPECT_EQ(UserFiles(), std::vector<std::string> { "均线二.vkf" });
    EXPECT_EQ(Id("MA"), ma);
    // Saving under another name must not turn the system MA into a user formula; only the copy
    // belongs to the user.
    EXPECT_FALSE(qrcalc::ProcessCatalogue().Origin(ma)->user);
    const tag_INDEXINFO* copy = CalcInterface::GetIndexInfo(platform::WideToGbk(L"均线二").c_str());
    ASSERT_NE(copy, nullptr);
    // A number after every one in use; numbers stay with their names for the process, so one
    // an earlier test's formula took is not given again.
    EXPECT_GT(vekotest::ByValue(copy->id), count);
    EXPECT_EQ(CalcInterface::GetIndexCount(), vekotest::ByValue(copy->id));
    EXPECT_EQ(vekotest::ByValue(copy->paramCount), 4);
}

TEST_F(EditDialog, ABrokenUserCopyIsReplacedOnlyWhenTheUserAgrees)
{
    const std::string broken = "#name MACD\n#group 1\nDIF: EMA(CLOSE, 12) -;\n";
    ScratchFolder::Write(folder.User(), "MACD.vkf", broken);
    // The file was written after the fixture had set up the engine, so Init runs again to make the
    // catalogue read it. The copy ends in "-;" and does not compile, which leaves the system MACD
    // as the one the editor opens.
    CalcInterface::Init(30000, ShippedIndexFolder().c_str(), folder.User().c_str(), 0, 4);
    platform::ScriptDialogAnswers({ { IDNO }, { IDYES } });
    std::string afterNo;
    {
        // The first OK meets the answer No: the dialog stays open and the file is read at that
        // moment. The second OK meets Yes, saves and ends the popup with 1.
        ScriptFor script(EditCaption, {
            SetText(IDC_EDIT_TITLE, L"改过的"),
            ClickItem(IDOK),
            Do([&] { afterNo = ScratchFolder::Read(folder.User() + "/MACD.vkf"); }),
            ClickItem(IDOK),
        });
        EXPECT_EQ(CalcInterface::PopupEditDlg(Id("MACD")), 1);
    }
    EXPECT_EQ(afterNo, broken);
    EXPECT_EQ(Notices().size(), 2u);
    EXPECT_EQ(platform::GbkToWide(CalcInterface::GetIndexInfo("MACD")->desc), L"改过的");
    EXPECT_TRUE(qrcalc::ProcessCatalogue().Origin(Id("MACD"))->user);
}

TEST_F(EditDialog, RefusedNamesAndSizesWriteNothing)
{
    const std::wstring longBody = [] {
        // The length is counted in characters with CR LF line ends. All of it is ASCII, so each
        // character is one byte in UTF-8, and the text stays above 64 KiB even after the carriage
        // returns are dropped.
        std::wstring text;
        // 70 KiB without the edit's carriage returns.
        text = L"X: CLOSE;\r\n";
        while (text.size() < 71 * 1024) text += L"// ..............................................\r\n";
        return text;
    }();
    platform::ScriptDialogAnswers(std::vector<platform::DialogAnswer>(7, { IDOK }));
    std::deque<ModalStep> steps;
    // In turn: empty, 17 letters, nine Chinese characters (18 bytes in GBK), a path separator, the
    // parent folder, and a name another indicator holds. Each is followed by OK and so yields one
    // notice.
    for (const wchar_t* name : { L"", L"ABCDEFGHIJKLMNOPQ", L"一二三四五六七八九", L"a/b", L"..", L"MACD" }) {
        steps.push_back(SetText(IDC_EDIT_NAME, name));
        steps.push_back(Command(IDOK));
    }
    // The indicator's own name goes back in first, so that the size of the body is the only reason
    // left for the refusal.
    steps.push_back(SetText(IDC_EDIT_NAME, L"MA"));
    steps.push_back(SetText(IDC_EDIT_BODY, longBody));
    steps.push_back(Command(IDOK));
    steps.push_back(Command(IDCANCEL));
    {
        ScriptFor script(EditCaption, std::move(steps));
        EXPECT_EQ(CalcInterface::PopupEditDlg(Id("MA")), 0);
    }
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 7u);
    // Notices come in the order of the steps: 0 to 4 are about the form of the name, 5 about the
    // name already taken, 6 about the size.
    for (int i = 0; i < 5; ++i) EXPECT_NE(notices[i].find(L"指标名称"), std::wstring::npos) << i;
    EXPECT_EQ(notices[5], L"已有名为MACD的指标。");
    EXPECT_NE(notices[6].find(L"64 KiB"), std::wstring::npos);
    EXPECT_TRUE(UserFiles().empty());
}

TEST_F(EditDialog, AUserFolderThatCannotBeWrittenKeepsTheDialogAndTheFiles)
{
    ScratchFolder::Write(folder.User(), "blocker", "x");
    // "blocker" is a plain file, so no folder can be created beneath it. Unlike a permission bit,
    // this also holds for a privileged account.
    const std::string unwritable = folder.User() + "/blocker/Index";
    CalcInterface::Init(30000, ShippedIndexFolder().c_str(), unwritable.c_str(), 0, 4);
    platform::ScriptDialogAnswers({ { IDOK } });
    {
        ScriptFor script(EditCaption, { SetText(IDC_EDIT_TITLE, L"改"), Command(IDOK), Command(IDCANCEL) });
        EXPECT_EQ(CalcInterface::PopupEditDlg(Id("MA")), 0);
    }
    const auto notices = Notices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices[0].find(L"不可写"), std::wstring::npos);
    EXPECT_EQ(ScratchFolder::Read(folder.User() + "/blocker"), "x");
    // The title typed in the dialog must not reach the catalogue when the file could not be
    // written.
    EXPECT_EQ(platform::GbkToWide(CalcInterface::GetIndexInfo("MA")->desc), L"移动平均线");
}

TEST(FormulaDraft, StatementsFollowTheDirectivesTheirCommentsAndBlanks)
{
    const struct {
        const wchar_t* file;
        const wchar_t* statements;
    } cases[] = {
        { L"#name A\n#group 1\nX: C;\n", L"X: C;\n" },
        { L"\xFEFF", L"\xFEFF" },
        { L"// top\r\n#name A\r\n\r\n/* a\nb */ #group 1\r\n// kept\nX: C; // c\r\n", L"// kept\nX: C; // c\n" },
        { L"#name A\n#groupx 1\nX: C;\n", L"#groupx 1\nX: C;\n" },
        { L"#name A\n/* open\n", L"/* open\n" },
        { L"#name A", L"" },
        { L"X: C;\n#name A\n", L"X: C;\n#name A\n" },
    };
    for (const auto& c : cases) EXPECT_EQ(StatementsOf(c.file), vekotest::ByValue(c.statements)) << platform::WideToUtf8(c.file);
}

TEST(FormulaDraft, ChecksTellWhereTheErrorIs)
{
    FormulaDraft draft;
    draft.name = L"T";
    draft.group = 1;
    draft.body = L"A: CLOSE;\n\nB: A +;\n";
    EXPECT_EQ(DescribeCheck(CheckDraft(draft, {})).rfind(L"第3行第7列：", 0), 0u);
    draft.body = L"A: CLOSE;\n";
    EXPECT_EQ(DescribeCheck(CheckDraft(draft, {})), L"公式测试通过。");
    // The default 5 lies outside the range 10 to 20. The fault is in the header, where the body
    // has no line to point at, so the message names the header instead.
    draft.params.push_back({ L"N", L"5", L"10", L"20", false });
    const DraftCheck header = CheckDraft(draft, {});
    EXPECT_FALSE(header.ok);
    EXPECT_EQ(DescribeCheck(header).rfind(L"公式头部：", 0), 0u) << "the default lies below the minimum";
    draft.params.clear();
    // 65 * 1024 spaces are 66560 bytes, over the limit of 65536. The parameter is removed first so
    // that its error cannot come up instead.
    draft.body.assign(65 * 1024, L' ');
    EXPECT_EQ(DescribeCheck(CheckDraft(draft, {})), L"公式文件超过64 KiB。");
}

TEST(FormulaDraft, AComposedShippedFileCompilesToTheSameIndicator)
{
    FormulaFolder folder(30000, ShippedIndexFolder());
    for (const char* name : { "MA", "MACD", "KDJ", "BOLL" }) {
        const int number = FormulaFolder::Id(name);
        const auto indicator = qrcalc::ProcessCatalogue().FindIndicator(number);
        ASSERT_TRUE(indicator) << name;
        const std::string bytes = ScratchFolder::Read(ShippedIndexFolder() + "/" + name + ".vkf");
        const FormulaDraft draft = DraftOf(*indicator, platform::Utf8ToWide(bytes));
        const DraftCheck check = CheckDraft(draft, CatalogueGroupNames());
        ASSERT_TRUE(check.ok) << name << ": " << platform::WideToUtf8(DescribeCheck(check));
        // The composed file is read back into a draft and composed again. Comparing the two
        // drafts, not the shipped bytes, allows the header's layout to differ while nothing the
        // editor holds may be lost.
        const FormulaDraft again = DraftOf(*indicator, platform::Utf8ToWide(check.utf8));
        EXPECT_EQ(vekotest::ByValue(again.body), vekotest::ByValue(draft.body)) << name;
        EXPECT_EQ(Compose(again).text, Compose(draft).text) << name;
    }
}

}  // namespace edit_dialog_test
