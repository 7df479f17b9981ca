// The shortcut service over the process's store: the scheme it loads when made, keys that run
// their instructions through the real instruction service, menu texts, and an instruction that
// saves shortcuts while its key is handled.
#include <future>
#include <thread>

#include "ShortcutFixture.h"
#include "manage/shortcut/ShortcutSvc.h"
#include "sdk/component/GlobalOptionSvcI.h"

namespace managetest {

namespace {

using Texts = std::vector<std::wstring>;
using Veko::Service::ShortcutSvc;
using Veko::Utility::Handle;

class ShortcutService : public ShortcutFileTest {
protected:
    // The option belongs to the process and outlasts the fixture. Left set, it would choose the
    // scheme for services made by later tests.
    void TearDown() override
    {
        SetScheme(nullptr);
        ShortcutFileTest::TearDown();
    }
    // The global option "行情配置"."快捷键方案", or none.
    static void SetScheme(const wchar_t* scheme)
    {
        const auto options = Veko::Kernel::GetNamedService<Veko::Interface::GlobalOptionSvcI, L"GlobalOptionSvc">();
        // A fatal assertion needs a function returning void, and it ends this helper but not the
        // test that called it.
        ASSERT_TRUE(options);
        const auto reference = options->GetOptionDataRef(Json::Value());
        // A reference into the shared option data, so the assignment below changes the options
        // themselves. Looking up a missing member creates it as null, which is why the removal
        // first asks whether it is an object.
        Json::Value& quote = (*reference->GetValue())[L"行情配置"];
        if (scheme) quote[L"快捷键方案"] = scheme;
        else if (quote.isObject()) quote.removeMember(L"快捷键方案");
    }
};

TEST_F(ShortcutService, KeysRunTheirInstructionsWithTheirParametersOnly)
{
    WriteBuiltIn(R"({"shortcut": [{"text": "Ctrl+F5", "name show": "切换", "instruct": "CycleKLineTrend",
                                   "instruct param": {"ForceCW": "VekoKLine"}, "instruct paramEx": {"Mark": "m"}}],
                     "ShortCut Help Notification": "帮助"})");
    // The service loads its scheme while it is made, so the file has to be written before this
    // line.
    const Handle<ShortcutSvc> service(new ShortcutSvc());
    EXPECT_EQ(service->GetFullName(), L"Veko.Platform.Service.ShortcutSvc.1");
    EXPECT_TRUE(service->GetProperties().empty());

    // A null `runs` marks a key that must run nothing. Modifiers are bits: 1 for Alt, 2 for Ctrl
    // and 4 for Shift, so 6 is Ctrl+Shift.
    const struct {
        std::uint32_t key, modifiers;
        bool handled;
        const wchar_t* runs;
    } cases[] = {
        { 0x74, 2, true, L"CycleKLineTrend" },
        { 0x74, 6, false, nullptr },   // Ctrl+Shift+F5 is not bound
        { 0x74, 0, false, nullptr },
        { 0x10074, 2, true, L"CycleKLineTrend" },  // only the key's low word counts
        { 0x1B, 0, true, L"UndoCW" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Without this the count of one below would include the instruction run by the row before.
        recorder->Clear();
        EXPECT_EQ(service->HandleKey(c.key, c.modifiers), c.handled);
        const auto calls = recorder->Calls();
        if (!c.runs) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].name, c.runs);
        if (calls[0].name == L"CycleKLineTrend") {
            // "Mark" comes from "instruct paramEx" and must not reach the instruction; what is
            // passed on is "instruct param".
            EXPECT_EQ(calls[0].params, (RecordingInstructions::Params { { L"ForceCW", L"VekoKLine" } }));
        }
    }
    EXPECT_EQ(service->GetShortcutHelpNotification(), L"帮助");
    EXPECT_EQ(service->GetShortcutText(L"切换"), L"Ctrl+F5");
    EXPECT_EQ(service->GetShortcutText(L"无"), L"");

    EXPECT_EQ(service->FormatMenuText(L"加入自选", L"Alt+Z", L"\t\t"), L"加入自选\t\tAlt+Z");
    ShortcutItem add;
    add.Text = L"Ctrl+Z";
    add.NameShow = L"加入自选";
    add.Instruct = L"AddStock";
    // Ctrl in the high word, 2, and the virtual key of Z, 0x5A, in the low one. The menu text that
    // follows must change from the default Alt+Z to Ctrl+Z.
    add.KeyCode = 0x2005A;
    service->UpdateShortcut(add);
    EXPECT_EQ(service->FormatMenuText(L"加入自选", L"Alt+Z", L"\t\t"), L"加入自选\t\tCtrl+Z");
    // Updating a key that was not bound adds it, at the end of the list.
    EXPECT_EQ(Entries(service->GetShortcuts()).back(), L"Ctrl+Z AddStock");

    // A key added without text: bound, but nothing to show.
    service->AddShortcut(L"UndoCW", 0x40071, {}, {});
    recorder->Clear();
    // 0x40071 splits into the key 0x71, which is F2, and the modifier 4, which is Shift.
    EXPECT_TRUE(service->HandleKey(0x71, 4));
    EXPECT_EQ(recorder->CallsOf(L"UndoCW").size(), 1u);
    // Neither this nor the next call may bind something: this one has no instruction, and the next
    // has a modifier but a low word of zero. The two lookups below try exactly those keys.
    service->AddShortcut(L"", 0x72, {}, {});
    service->AddShortcut(L"UndoCW", 0x20000, {}, {});
    EXPECT_FALSE(service->HandleKey(0x72, 0));
    EXPECT_FALSE(service->HandleKey(0, 2));
}

// No option and one of the named schemes lead to the installation's lists, the other two names to
// the user's, including a name that neither file mentions.
TEST_F(ShortcutService, TheSchemeComesFromTheGlobalOptionsWhenTheServiceIsMade)
{
    WriteBuiltIn(R"({"shortcut": [{"text": "F2", "instruct": "Shipped"}],
                     "shortcut search": [{"text": "RX", "name show": "日线", "instruct": "ChangeCycle"}]})");
    WriteUser(R"({"shortcut": [{"text": "F8", "instruct": "Own"}],
                  "shortcut search": [{"text": "MY", "name show": "我的", "instruct": "ChangeCycle"}]})");
    const struct {
        const wchar_t* scheme;
        Texts keys, search;
    } cases[] = {
        { nullptr, { L"F2 Shipped", L"Esc UndoCW" }, { L"RX ChangeCycle" } },
        { L"备用方案", { L"F2 Shipped", L"Esc UndoCW" }, { L"RX ChangeCycle" } },
        { L"自定义方案", { L"F8 Own", L"Esc UndoCW" }, { L"MY ChangeCycle" } },
        { L"另一个方案", { L"F8 Own", L"Esc UndoCW" }, { L"MY ChangeCycle" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scheme ? platform::WideToUtf8(c.scheme) : "none");
        // Set before the service is made, because the constructor is what reads the option. A null
        // scheme removes it, which also clears what the previous row had set.
        SetScheme(c.scheme);
        const Handle<ShortcutSvc> service(new ShortcutSvc());
        EXPECT_EQ(Entries(service->GetShortcuts()), c.keys);
        EXPECT_EQ(Entries(service->GetSearchShortcuts()), c.search);
    }
    // The settings page switches schemes later.
    const Handle<ShortcutSvc> service(new ShortcutSvc());
    // Replaces the user's F8 that the last row's option had chosen, without making a new service.
    service->LoadScheme(L"系统方案");
    EXPECT_EQ(Entries(service->GetShortcuts()), (Texts { L"F2 Shipped", L"Esc UndoCW" }));
}

TEST_F(ShortcutService, AnInstructionThatSavesShortcutsFromAnotherThreadWhileItsKeyIsHandledFinishes)
{
    WriteBuiltIn(R"({"shortcut": [{"text": "F11", "instruct": "SaveKeys"}]})");
    const Handle<ShortcutSvc> service(new ShortcutSvc());
    // The instruction hands the save to another thread and waits for it, as a call marshalled
    // to another thread does: it would wait for ever if the key's handling held the store.
    bool finished = false;
    // The action refers to this test's locals, `finished` and `service`, so it has to be taken off
    // the recorder before they go out of scope.
    recorder->SetAction(L"SaveKeys", [&] {
        ShortcutList edited = service->GetShortcuts();
        ShortcutItem added;
        // The text is set and the key code is not, so F12 can be expected in the list without its
        // code being worked out here.
        added.Text = L"F12";
        added.Instruct = L"UndoCW";
        edited.push_back(added);
        // The handle and the list are captured by value, so the saving thread holds its own and
        // does not depend on the action's locals.
        auto saved = std::async(std::launch::async, [service, edited] { service->SaveShortcuts(edited); });
        finished = saved.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    });
    ASSERT_TRUE(service->HandleKey(0x7A, 0));
    ASSERT_TRUE(finished) << "the save never got the store";
    // The saved order is kept: Esc stays where the edited list had it, and F12 comes behind it.
    EXPECT_EQ(Entries(service->GetShortcuts()), (Texts { L"F11 SaveKeys", L"Esc UndoCW", L"F12 UndoCW" }));
    recorder->SetAction(L"SaveKeys", {});
}

// Keys the settings page writes as texts that the older reading did not know: saved into the
// custom scheme, they survive the reload and run.
TEST_F(ShortcutService, KeysSavedWithTheSettingsTextsSurviveTheReloadAndRun)
{
    WriteBuiltIn(R"({"shortcut": [{"text": "F2", "name show": "二", "instruct": "Two"}]})");
    const Handle<ShortcutSvc> service(new ShortcutSvc());
    service->LoadScheme(L"自定义方案");
    ShortcutList keys = service->GetShortcuts();
    // The texts are awkward to split: one holds a space, one ends in a minus sign, and one ends in
    // the same plus sign that joins modifiers to keys.
    for (const auto& [text, instruct] : { std::pair { L"Ctrl+Del", L"DelRun" }, std::pair { L"Num Lock", L"NumRun" },
                                          std::pair { L"Alt+-", L"MinusRun" }, std::pair { L"Ctrl+小键盘 +", L"PlusRun" } }) {
        ShortcutItem item;
        item.Text = text;
        item.NameShow = instruct;
        // The four keys run one instruction, and its "Key" parameter is what tells them apart
        // below.
        item.Instruct = L"CycleKLineTrend";
        item.InstructParam = { { L"Key", instruct } };
        keys.push_back(item);
    }
    // The items were given no key codes, so the keys can be found below only if the codes are read
    // from their texts.
    service->SaveShortcuts(keys);
    // The virtual keys are 0x2E for Delete, 0x90 for Num Lock, 0xBD for the main keyboard's minus
    // and 0x6B for the keypad's plus. The modifiers are 2 for Ctrl and 1 for Alt.
    const struct {
        std::uint32_t key, modifiers;
        const wchar_t* runs;
    } cases[] = { { 0x2E, 2, L"DelRun" }, { 0x90, 0, L"NumRun" }, { 0xBD, 1, L"MinusRun" }, { 0x6B, 2, L"PlusRun" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.runs));
        recorder->Clear();
        EXPECT_TRUE(service->HandleKey(c.key, c.modifiers));
        const auto calls = recorder->CallsOf(L"CycleKLineTrend");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].params, (RecordingInstructions::Params { { L"Key", c.runs } }));
    }
}

}  // namespace

}  // namespace managetest
