// The strategy filter dialog over the platform services' own global option service on a fresh
// installation: both filters off and their minimums disabled, only the changed keys written,
// nothing written without a change, the range check keeping the dialog open, and options where
// the member is missing or is a text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "WidgetStage.h"
#include "dialogs/DialogFixture.h"
#include "options/GlobalOptionSvc.h"
#include "options/strategy/widgets/DlgOptStgyFilterCfg.h"
#include "sdk/json/reader.h"

namespace filtersettingstest {

using frametest::Stepped;
using zrfunc::stgy::CDlgOptStgyFilterCfg;
using Dialog = Stepped<CDlgOptStgyFilterCfg>;

// Runs each test on a new installation folder and user folder, with a real option service
// registered over them. A test queues steps, opens the dialog with DoModal and then compares what
// Stored gives with the keys it expects. One of the steps has to end the dialog, because DoModal
// does not return before that.
class FilterSettings : public widgetstage::WidgetStage {
protected:
    FilterSettings()
    {
        // copy_file does not create folders, so the target tree has to exist first.
        std::filesystem::create_directories(root.Root() / "Cfg" / "UICfg");
        std::filesystem::copy_file(std::filesystem::path(VEKO_STAGE_CFG_DIR) / "UICfg" / "GlobalOptions.json",
                                   root.Root() / "Cfg" / "UICfg" / "GlobalOptions.json");
        // Somebody answers: an unattended run would end every modal dialog at once.
        widgetstage::hl::SetUnattended(false);
        // Scripted answers outlive a dialog; clearing them here and in the destructor keeps one
        // test's answers out of the next.
        platform::ClearDialogAnswers();
        Start();
    }
    ~FilterSettings() override
    {
        // The body of the destructor runs while the registry and the service both still exist, so
        // the service is taken out before its handle is released.
        stage.registry->UnregisterAPI(service);
        platform::ClearDialogAnswers();
        widgetstage::hl::SetUnattended(true);
    }
    // Builds a service on the same user folder and registers it. The handle is overwritten, so a
    // caller that already has a registered service must unregister it first.
    void Start()
    {
        // The lambda keeps its own copy of the path, independent of this function's locals.
        const std::wstring folder = user.Path().wstring();
        service = frametest::Handle<Veko::Platform::GlobalOptionSvc>(new Veko::Platform::GlobalOptionSvc([folder] { return folder; }));
        service->OnStart();
        stage.registry->RegisterAPI(service);
    }
    std::filesystem::path UserFile() const { return user.Path() / "UICfg" / "GlobalOptions.json"; }
    // The null default makes a missing member readable as isNull(), while a member of another
    // type, such as a text, comes back as it is.
    Json::Value Stored() const { return service->GetOptions(Json::Value()).get(L"期权策略配置", Json::Value()); }

    static bool Checked(Dialog& d, UINT id) { return d.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }
    // The result of GetDlgItem is used directly, so the id must belong to a control of the dialog.
    static bool Enabled(Dialog& d, UINT id) { return d.GetDlgItem(static_cast<int>(id))->IsWindowEnabled() != FALSE; }
    static std::wstring Text(Dialog& d, UINT id)
    {
        CString text;
        d.GetDlgItemText(static_cast<int>(id), text);
        return text.GetString();
    }
    static void Click(Dialog& d, UINT id) { frametest::PressButton(d, static_cast<int>(id)); }

    // Members are destroyed in reverse order: the service handle goes first, then the user folder,
    // then the installation.
    frametest::InstallRoot root { "strategy_filter_install" };
    frametest::ScratchFolder user { "strategy_filter_user" };
    frametest::Handle<Veko::Platform::GlobalOptionSvc> service;
};

TEST_F(FilterSettings, AFreshInstallationShowsBothFiltersOffAndTheirMinimumsDisabled)
{
    Dialog dialog;
    // The step is queued before DoModal and runs inside it; its EndDialog code is what DoModal
    // returns.
    dialog.steps.push_back([](Dialog& d) {
        EXPECT_FALSE(Checked(d, CDlgOptStgyFilterCfg::VolumeCheckId));
        EXPECT_FALSE(Checked(d, CDlgOptStgyFilterCfg::OpenInterestCheckId));
        EXPECT_EQ(Text(d, CDlgOptStgyFilterCfg::VolumeEditId), L"0");
        EXPECT_EQ(Text(d, CDlgOptStgyFilterCfg::OpenInterestEditId), L"0");
        for (const UINT id : { CDlgOptStgyFilterCfg::VolumeEditId, CDlgOptStgyFilterCfg::VolumeSpinId,
                               CDlgOptStgyFilterCfg::OpenInterestEditId, CDlgOptStgyFilterCfg::OpenInterestSpinId })
            EXPECT_FALSE(Enabled(d, id)) << id;
        // UDM_GETRANGE32 writes both ends through the two pointers, so the variables must be
        // 32-bit ints that live through the call.
        int low = 0, high = 0;
        ::SendMessageW(d.GetDlgItem(CDlgOptStgyFilterCfg::VolumeSpinId)->GetSafeHwnd(), UDM_GETRANGE32,
                       reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        EXPECT_EQ(high, 9999999);
        // A click on a box enables its own minimum only.
        ::CheckDlgButton(d.GetSafeHwnd(), CDlgOptStgyFilterCfg::VolumeCheckId, BST_CHECKED);
        // CheckDlgButton changes the mark without notifying the dialog; the click is what makes it
        // enable the edit and the spin.
        Click(d, CDlgOptStgyFilterCfg::VolumeCheckId);
        EXPECT_TRUE(Enabled(d, CDlgOptStgyFilterCfg::VolumeEditId));
        EXPECT_TRUE(Enabled(d, CDlgOptStgyFilterCfg::VolumeSpinId));
        EXPECT_FALSE(Enabled(d, CDlgOptStgyFilterCfg::OpenInterestEditId));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    // The volume box was ticked when the dialog was cancelled, and still nothing is stored.
    EXPECT_TRUE(Stored().isNull());
}

TEST_F(FilterSettings, TheVolumeFilterWithItsMinimumWritesExactlyItsTwoKeys)
{
    Dialog dialog;
    dialog.steps.push_back([](Dialog& d) {
        ::CheckDlgButton(d.GetSafeHwnd(), CDlgOptStgyFilterCfg::VolumeCheckId, BST_CHECKED);
        Click(d, CDlgOptStgyFilterCfg::VolumeCheckId);
        d.SetDlgItemText(CDlgOptStgyFilterCfg::VolumeEditId, L"100");
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(dialog.changed);
    // The whole object is compared, so a key written for the untouched open interest filter would
    // fail the test too.
    Json::Value expected(Json::objectValue);
    expected[L"策略筛选.过滤成交量"] = 1;
    expected[L"策略筛选.成交量"] = 100;
    EXPECT_EQ(Stored(), expected);
    // Saved to the user's file, which a new service reads back.
    stage.registry->UnregisterAPI(service);
    // The new service starts from the user folder alone, so an equal result proves that the keys
    // went through the file and not just through memory.
    Start();
    EXPECT_EQ(Stored(), expected);
    zrfunc::stgy::_tagOptStgyFilterInfo loaded;
    loaded.Load();
    EXPECT_EQ(loaded.volumeFilterOn, 1);
    EXPECT_EQ(loaded.minVolume, 100);
    // The two keys that were never written load as 0.
    EXPECT_EQ(loaded.openInterestFilterOn, 0);
    EXPECT_EQ(loaded.minOpenInterest, 0);
}

TEST_F(FilterSettings, ConfirmingWithoutAChangeStoresNothing)
{
    // The file may or may not exist after the service's start, so both its presence and its write
    // time are remembered for the comparison at the end.
    const bool before = std::filesystem::exists(UserFile());
    const auto written = before ? std::filesystem::last_write_time(UserFile()) : std::filesystem::file_time_type();
    frametest::Handle<frametest::OptionTreeSvc> counting { new frametest::OptionTreeSvc };
    // The services are swapped at the end of the body: round 0 confirms over the real service,
    // round 1 over the counting one.
    for (int round = 0; round < 2; ++round) {
        Dialog dialog;
        dialog.steps.push_back([](Dialog& d) {
            d.SetDlgItemText(CDlgOptStgyFilterCfg::OpenInterestEditId, L"");  // an empty minimum reads 0
            Click(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(dialog.changed);
        // Then over a service that counts its saves.
        stage.registry->UnregisterAPI(service);
        stage.registry->RegisterAPI(counting);
    }
    EXPECT_EQ(counting->saves, 0);
    stage.registry->UnregisterAPI(counting);
    // The fixture's destructor unregisters this service, so it is put back before the test ends.
    stage.registry->RegisterAPI(service);
    EXPECT_EQ(std::filesystem::exists(UserFile()), before);
    if (before) {
        // An unchanged write time also rules out a rewrite with the same contents.
        EXPECT_EQ(std::filesystem::last_write_time(UserFile()), written);
    }
    EXPECT_TRUE(Stored().isNull());
}

TEST_F(FilterSettings, AMinimumOutsideItsRangeIsRefusedAndTheDialogStaysOpen)
{
    // One answer for each of the three refusals below; with unattended mode off, the message boxes
    // take their answers from this list.
    platform::ScriptDialogAnswers({ { IDOK }, { IDOK }, { IDOK } });
    Dialog dialog;
    dialog.steps.push_back([](Dialog& d) {
        ::CheckDlgButton(d.GetSafeHwnd(), CDlgOptStgyFilterCfg::OpenInterestCheckId, BST_CHECKED);
        Click(d, CDlgOptStgyFilterCfg::OpenInterestCheckId);
        // One above the upper limit of 9999999.
        d.SetDlgItemText(CDlgOptStgyFilterCfg::OpenInterestEditId, L"10000000");
        Click(d, IDOK);
    });
    dialog.steps.push_back([](Dialog& d) {
        // Reaching this step with a visible window shows that the refused OK did not close the
        // dialog.
        EXPECT_TRUE(d.IsWindowVisible());
        d.SetDlgItemText(CDlgOptStgyFilterCfg::OpenInterestEditId, L"-1");
        Click(d, IDOK);
    });
    dialog.steps.push_back([](Dialog& d) {
        // Not a whole number, so it is refused with a different message from the two values
        // outside the range.
        d.SetDlgItemText(CDlgOptStgyFilterCfg::OpenInterestEditId, L"12.5");
        Click(d, IDOK);
    });
    dialog.steps.push_back([](Dialog& d) {
        EXPECT_TRUE(d.IsWindowVisible());
        // The edit still holds a refused value, so the dialog is left by cancelling.
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    const auto shown = platform::ShownMessageBoxes();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].text, L"请输入一个介于 0 和 9999999 之间的整数。");
    EXPECT_EQ(shown[1].text, L"请输入一个介于 0 和 9999999 之间的整数。");
    EXPECT_EQ(shown[2].text, L"请输入一个整数。");
    EXPECT_TRUE(Stored().isNull());
}

TEST_F(FilterSettings, AMemberThatIsATextReadsZerosAndStaysUntilAChange)
{
    // The tree is a copy: it is changed here and handed back whole through SetOptions.
    Json::Value tree = service->GetOptions(Json::Value());
    tree[L"期权策略配置"] = L"旧值";
    tree[L"策略筛选.成交量"] = 5;  // at the top, not in the member: not ours
    service->SetOptions(tree, Json::Value());
    zrfunc::stgy::_tagOptStgyFilterInfo loaded;
    // Starting from 7 shows that Load overwrites the field with 0 instead of leaving it alone when
    // the member is no object.
    loaded.minVolume = 7;
    loaded.Load();
    EXPECT_EQ(loaded.minVolume, 0);
    EXPECT_EQ(loaded.volumeFilterOn, 0);
    {
        Dialog dialog;
        // The dialog shows zeros for the text and confirms the same zeros, so there is no change
        // and the text is not replaced.
        dialog.steps.push_back([](Dialog& d) { Click(d, IDOK); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(Stored(), Json::Value(L"旧值"));
    Dialog dialog;
    dialog.steps.push_back([](Dialog& d) {
        ::CheckDlgButton(d.GetSafeHwnd(), CDlgOptStgyFilterCfg::OpenInterestCheckId, BST_CHECKED);
        // No click on the box this time: OK reads the mark itself. This one change replaces the
        // text with an object that holds just the changed key.
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    Json::Value expected(Json::objectValue);
    expected[L"策略筛选.过滤持仓量"] = 1;
    EXPECT_EQ(Stored(), expected);
    // The key of the same name at the top of the tree keeps its 5, because the dialog works inside
    // its own member.
    EXPECT_EQ(service->GetOptions(Json::Value())[L"策略筛选.成交量"], Json::Value(5));
}

TEST_F(FilterSettings, WithoutTheOptionServiceTheDialogShowsZerosAndStoresNothing)
{
    stage.registry->UnregisterAPI(service);
    Dialog dialog;
    dialog.steps.push_back([](Dialog& d) {
        ::CheckDlgButton(d.GetSafeHwnd(), CDlgOptStgyFilterCfg::VolumeCheckId, BST_CHECKED);
        Click(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // A box was ticked, yet changed stays false: the flag tells of a stored change, not of an
    // edited control.
    EXPECT_FALSE(dialog.changed);
    // Registered again for the fixture's destructor, which unregisters it.
    stage.registry->RegisterAPI(service);
    EXPECT_TRUE(Stored().isNull());
}

}  // namespace filtersettingstest
