// What the settings dialog's buttons store: OK saves the opened pages only, in the containers'
// orders, puts back "大单提取配置" and tells everyone while anything ever changed; Cancel and the
// caption's close store nothing; "恢复默认" counts as a change.
#include "support/SettingsStage.h"
#include "settings/dialog/SettingsContainer.h"
#include "settings/pages/SettingsOptions.h"
#include "settings/shell/ZRConfigInstruct.h"

namespace settingstest {
namespace {

using zrconfig::CDlgMain;

// The observer is set through a free function and holds this fixture's pointer, so the destructor
// has to remove it; a later save would otherwise call into a destroyed object. Each save is noted
// as "category/page", in the order it happens.
class DialogButtons : public testing::Test {
protected:
    DialogButtons()
    {
        zrconfig::SetPageSaveObserver([this](int category, int page) {
            saves.push_back(std::to_string(category) + "/" + std::to_string(page));
        });
    }
    ~DialogButtons() override { zrconfig::SetPageSaveObserver({}); }

    // The dialog on the K-line page, `steps` run in it with the dialog.
    void Run(const std::vector<std::function<void(CDlgMain&)>>& steps, const InstructParams& params = {})
    {
        StepDriver driver;
        for (const auto& step : steps) {
            // Each step is wrapped so that it is handed an open dialog; without one the wrapper
            // reports false and the step is not called.
            driver.Add([step] {
                CDlgMain* dialog = OpenSettings();
                if (!dialog) return false;
                step(*dialog);
                return true;
            });
        }
        // The steps must be waiting before Execute, which runs the dialog and returns when it has
        // closed.
        driver.Start();
        provider.Execute(L"PopupSettingDlg", params, {});
        // Steps that never ran would also never fail, so the run has to prove that it got through
        // all of them.
        EXPECT_TRUE(driver.Done());
        EXPECT_FALSE(OpenSettings()) << "the dialog is still open";
    }

    static void Show(CDlgMain& dialog, int category, int page) { dialog.Tree().SelectItem(dialog.TreeItem(category, page)); }

    SettingsStage stage { "buttons" };
    zrconfig::ZRConfigInstruct provider;
    std::vector<std::string> saves;
};

TEST_F(DialogButtons, OkSavesOnlyTheOpenedPagesInTheContainersOrders)
{
    // With a K-line chart active the dialog opens on 1/1. That page counts as opened, which is why
    // it is among the saves although no step shows it.
    stage.SetActiveType(L"VekoKLine");
    Run({ [](CDlgMain& d) { Show(d, 0, 1); },
          [](CDlgMain& d) { Show(d, 1, 2); },
          [](CDlgMain& d) { Show(d, 0, 3); },
          [](CDlgMain& d) { PressButton(d, IDOK); } });
    // The pages were opened as 1/1, 0/1, 1/2, 0/3. They are saved container by container, category
    // 0 first, and within it page 3 comes before page 1, so neither the order of opening nor the
    // page number decides.
    EXPECT_EQ(saves, (std::vector<std::string> { "0/3", "0/1", "1/1", "1/2" }));
    EXPECT_TRUE(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).empty()) << "nothing changed";

    // The quote-list page's save always stores the view a double click opens.
    saves.clear();
    Run({ [](CDlgMain& d) { Show(d, 1, 5); }, [](CDlgMain& d) { PressButton(d, IDOK); } });
    EXPECT_EQ(saves, (std::vector<std::string> { "1/1", "1/5" }));
    EXPECT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 1u);

    // The update page saves first, and its save always counts as a change.
    saves.clear();
    Run({ [](CDlgMain& d) { Show(d, 0, 3); },
          [](CDlgMain& d) { Show(d, 0, 0); },
          [](CDlgMain& d) { PressButton(d, IDOK); } });
    EXPECT_EQ(saves, (std::vector<std::string> { "0/0", "0/3", "1/1" }));
    // The posts add up over the runs while the saves are cleared: one from the run before and one
    // from this one.
    EXPECT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 2u);
}

TEST_F(DialogButtons, OkWithoutAnyFunctionPageOpenedSavesTheCommonPagesAlone)
{
    // Opens straight on 0/2, so no page of category 1 is ever shown and none is saved.
    Run({ [](CDlgMain& d) { PressButton(d, IDOK); } }, { { L"MainTab", L"0" }, { L"SubTab", L"2" } });
    EXPECT_EQ(saves, (std::vector<std::string> { "0/2" }));
}

TEST_F(DialogButtons, RestoreDefaultsCountsAsAChangeUntilTheProcessEnds)
{
    // On the colour page, which has nothing to restore: the options stay as they were.
    const Json::Value before = stage.Working();
    Run({ [](CDlgMain& d) { PressButton(d, CDlgMain::RestoreId); }, [](CDlgMain& d) { PressButton(d, IDOK); } },
        { { L"MainTab", L"0" }, { L"SubTab", L"1" } });
    EXPECT_EQ(stage.Working(), before);
    EXPECT_FALSE(std::filesystem::exists(stage.UserOptionsFile())) << "nothing was written";
    // Pressing the button is enough: one post goes out although the options are the same and no
    // file was written.
    EXPECT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 1u);
    EXPECT_TRUE(stage.Posted(Veko::Interface::MsgGlobalOptionChanged)[0].isNull());

    // A later OK with nothing changed tells everyone again.
    Run({ [](CDlgMain& d) { PressButton(d, IDOK); } });
    // The mark of a change outlives the dialog, so this second run raises the count from 1 to 2
    // without changing anything.
    EXPECT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 2u);
}

TEST_F(DialogButtons, OkPutsBackTheBigDealSettingsAsTheDialogFoundThem)
{
    stage.WriteUserOptions(R"({"大单提取配置": {"大单提取.标准": 300}, "行情配置": {"内容窗口.K线.空心柱": true}})");
    // The dialog has taken its copy by the time the first step runs, so it holds 300. The step
    // then sets 5 in the working options, and OK has to write the 300 back over it.
    Run({ [&](CDlgMain&) {
              // Something in the dialog changes them meanwhile.
              Json::Value tree = stage.Working();
              tree[L"大单提取配置"][L"大单提取.标准"] = 5;
              stage.options->SetOptions(tree, Json::Value());
          },
          [](CDlgMain& d) { PressButton(d, IDOK); } });
    const Json::Value stored = stage.UserFile();
    EXPECT_EQ(stored[L"大单提取配置"][L"大单提取.标准"], Json::Value(300));
    // The rest of the options is stored as usual; putting back the one section leaves the others
    // alone.
    EXPECT_EQ(stored[L"行情配置"][L"内容窗口.K线.空心柱"], Json::Value(true));
}

TEST_F(DialogButtons, CancelAndTheCaptionsCloseStoreNothing)
{
    stage.WriteUserOptions(R"({"大单提取配置": {"大单提取.标准": 300}, "行情配置": {"内容窗口.K线.空心柱": true}})");
    // The file is compared as raw text, so even writing the same values in another layout would be
    // noticed.
    const std::string before = ReadText(stage.UserOptionsFile());
    for (const int button : { IDCANCEL, static_cast<int>(CCustomCaptionDlg::CloseButtonId) }) {
        SCOPED_TRACE(button);
        // Another page is opened and the defaults are restored first, so there is something to
        // throw away when the dialog closes.
        Run({ [](CDlgMain& d) { Show(d, 0, 1); },
              [](CDlgMain& d) { PressButton(d, CDlgMain::RestoreId); },
              [button](CDlgMain& d) { PressButton(d, button); } });
        EXPECT_EQ(ReadText(stage.UserOptionsFile()), before);
        EXPECT_TRUE(saves.empty());
    }
    EXPECT_TRUE(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).empty());
}

TEST(DefaultsFile, RestoreWithoutAUsableDefaultsFileChangesNothing)
{
    // Four kinds of unusable file: none at all, for which the empty text stands, then text that is
    // no JSON, an array in place of an object, and a quote section that is a number.
    for (const char* text : { "", "{ not json", "[1, 2]", R"({"行情配置": 7})" }) {
        SCOPED_TRACE(text);
        SettingsStage stage("defaults", [text](const std::filesystem::path& root) {
            const auto file = root / "Cfg" / "UICfg" / "GlobalOptions.json";
            if (*text) std::ofstream(file, std::ios::binary) << text;
            else std::filesystem::remove(file);
        });
        EXPECT_TRUE(zrconfig::DefaultQuoteSection().isNull());
        const Json::Value before = stage.Working();
        zrconfig::ZRConfigInstruct provider;
        StepDriver driver;
        driver.Add([] {
            CDlgMain* dialog = OpenSettings();
            if (!dialog) return false;
            dialog->Tree().SelectItem(dialog->TreeItem(1, 1));
            // Pressed on page 1/1 and followed by Cancel in the same step; the working options
            // compared below must still be what they were before the dialog opened.
            PressButton(*dialog, CDlgMain::RestoreId);
            PressButton(*dialog, IDCANCEL);
            return true;
        });
        driver.Start();
        provider.Execute(L"PopupSettingDlg", {}, {});
        EXPECT_TRUE(driver.Done());
        EXPECT_EQ(stage.Working(), before);
    }
}

}  // namespace
}  // namespace settingstest
