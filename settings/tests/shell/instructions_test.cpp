// The settings component's instructions and the routines the pages share: the provider the
// component registers, "SetOnlyTodayKData", the key-stroke texts and the indicator check over
// the staged formula catalogue.
#include "support/SettingsStage.h"
#include "sdk/component/ShortcutSvcI.h"
#include "sdk/ui/ShortcutText.h"
#include "settings/shell/IndicatorCheck.h"
#include "settings/shell/KeyText.h"
#include "settings/shell/ThisComponent.h"
#include "settings/shell/ZRConfigInstruct.h"

namespace settingstest {
namespace {

// Tests the component below the level of its dialogs. One test starts the whole component and
// looks at what it registers with the stage's instruction service; the SetOnlyTodayKData tests
// call the fixture's own provider directly and judge it by the user file and the messages the
// stage recorded. The remaining tests call the shared routines for numbers, key texts and
// indicator lists. The two key tests depend on order: a window must have the focus, and the
// message queue must be pumped after each press or release, before KeyToText reads the modifiers.
class SettingsInstructions : public testing::Test {
protected:
    SettingsStage stage { "instructions" };
    zrconfig::ZRConfigInstruct provider;
};

TEST_F(SettingsInstructions, TheComponentRegistersItsThreeInstructionsWhileItRuns)
{
    Handle<zrconfig::ThisComponent> component(
        new zrconfig::ThisComponent(Handle<Veko::Interface::ContainerI>(stage.container.get())));
    ASSERT_TRUE(component->Start());
    // Asserted rather than expected, because the lines below index the first provider.
    ASSERT_EQ(stage.instructions->providers.size(), 1u);
    const auto records = stage.instructions->providers[0]->GetInstructs({});
    ASSERT_TRUE(records);
    // Each record becomes one string, so a single comparison covers the fields, the number of
    // instructions and their order.
    std::vector<std::wstring> rows;
    for (const auto& record : *records)
        rows.push_back(record.at(L"Instruct") + L"|" + record.at(L"Name") + L"|" + record.at(L"Description") + L"|" +
                       record.at(L"Searchable"));
    EXPECT_EQ(rows, (std::vector<std::wstring> { L"PopupSettingDlg|弹出配置窗口|弹出配置窗口|false",
                                                 L"PopupShortCutCfgDlg|弹出快捷键配置窗口|弹出快捷键配置窗口|false",
                                                 L"SetOnlyTodayKData|分钟K线图只显示当日数据|分钟K线图只显示当日数据|false" }));
    EXPECT_TRUE(stage.instructions->providers[0]->Execute(L"popupsettingdlg", {}, {}).isNull()) << "names are exact";
    ASSERT_TRUE(component->Stop());
    // Stop has to withdraw the provider, or the service would keep offering instructions of a
    // stopped component.
    EXPECT_TRUE(stage.instructions->providers.empty());
}

TEST_F(SettingsInstructions, OnlyTodaysMinuteBarsIsStoredAndAnnouncedOnce)
{
    // The tree starts without the quote section and with an unrelated key, so the instruction must
    // create the section with just its own entry and leave the rest in place.
    stage.WriteUserOptions(R"({"其他": 1})");
    EXPECT_TRUE(provider.Execute(L"SetOnlyTodayKData", {}, {}).isNull());
    const Json::Value stored = stage.UserFile();
    EXPECT_EQ(stored[L"行情配置"].size(), 1u);
    EXPECT_EQ(stored[L"行情配置"][L"内容窗口.K线.仅当日分钟线"], Json::Value(true));
    EXPECT_EQ(stored[L"其他"], Json::Value(1));
    ASSERT_EQ(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).size(), 1u);
    EXPECT_TRUE(stage.Posted(Veko::Interface::MsgGlobalOptionChanged)[0].isNull());
}

TEST_F(SettingsInstructions, OnlyTodaysMinuteBarsLeavesATreeItCannotWriteAlone)
{
    // Three shapes that cannot take the key: the section is a number, the section is an array, and
    // the root itself is an array. None may be replaced by an object to make room for the setting.
    for (const char* text : { R"({"行情配置": 5})", R"({"行情配置": [true]})", "[1, 2]" }) {
        SCOPED_TRACE(text);
        stage.WriteUserOptions(text);
        const std::string before = ReadText(stage.UserOptionsFile());
        provider.Execute(L"SetOnlyTodayKData", {}, {});
        EXPECT_EQ(ReadText(stage.UserOptionsFile()), before);
    }
    // Checked once after the loop, so it covers all three shapes: a refused write announces
    // nothing.
    EXPECT_TRUE(stage.Posted(Veko::Interface::MsgGlobalOptionChanged).empty());
}

TEST_F(SettingsInstructions, ParameterNumbersAreReadWithoutOverflow)
{
    // Leading blanks are skipped and reading stops at the first character that is no digit, so "
    // 12x" gives 12 and "abc" gives 0. Values outside the int range are clamped: 99999999999
    // becomes INT_MAX and -99999999999 becomes INT_MIN.
    const std::pair<std::wstring, int> cases[] = {
        { L"1", 1 },    { L" 12x", 12 }, { L"abc", 0 }, { L"", 0 }, { L"-3", -3 }, { L"99999999999", INT_MAX },
        { L"2147483647", INT_MAX }, { L"-99999999999", INT_MIN },
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(zrconfig::ZRConfigInstruct::LeadingNumber(text), number) << platform::WideToUtf8(text);
}

TEST_F(SettingsInstructions, KeyStrokesReadAsTheirTexts)
{
    struct Case {
        std::vector<int> held;
        UINT key;
        std::wstring text;
        // A bit sum: Alt is 1, Ctrl 2 and Shift 4, so Ctrl+Shift is 6 and all three are 7. The
        // text names them in that same order, however they were pressed.
        int modifiers;
    };
    const Case cases[] = {
        { { VK_CONTROL, VK_SHIFT }, VK_F5, L"Ctrl+Shift+F5", 6 },
        { { VK_MENU }, 192, L"", 1 },
        { {}, 103, L"小键盘 7", 0 },
        { { VK_MENU, VK_CONTROL, VK_SHIFT }, 'A', L"Alt+Ctrl+Shift+A", 7 },
        { {}, '0', L"0", 0 },
        { {}, VK_F12, L"F12", 0 },
        { { VK_CONTROL }, VK_DELETE, L"Ctrl+Del", 2 },
        { {}, VK_NUMLOCK, L"Num Lock", 0 },
        { { VK_SHIFT }, 107, L"Shift+小键盘 +", 4 },
        { {}, 189, L"-", 0 },
        { {}, 220, L"\\", 0 },
        { {}, VK_BACK, L"", 0 },
    };
    // Keys go to the window with the keyboard, and its queue keeps their state.
    CWnd focus;
    focus.CreateEx(0, AfxDefaultWndClass(), L"keys", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU());
    ::SetForegroundWindow(focus.GetSafeHwnd());
    ::SetFocus(focus.GetSafeHwnd());
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.text));
        // The key state follows the key messages as they are taken from the queue.
        for (const int key : c.held) hl::KeyDown(key);
        hl::PumpUntilIdle();
        // No case expects -1, so a call that leaves the modifiers unset is noticed.
        int modifiers = -1;
        UINT code = 0;
        // The added bit lies above the key code: F5 is passed as 0x10074. The text must come from
        // the low part alone, while the code is handed back with the bit still set.
        EXPECT_EQ(zrconfig::KeyToText(c.key | 0x10000, modifiers, code), c.text);
        EXPECT_EQ(modifiers, c.modifiers);
        EXPECT_EQ(code, c.key | 0x10000) << "the whole wParam";
        // Without the release and the pump after it, this case's modifiers would still count as
        // held in the next one.
        for (const int key : c.held) hl::KeyUp(key);
        hl::PumpUntilIdle();
    }
    // Destroyed while the CWnd object is still alive, so its destructor finds no open window.
    focus.DestroyWindow();
}

// Every text KeyToText writes, with each set of modifiers, reads back as its stroke in the
// shortcut file's reading (the store keeps only the texts).
TEST_F(SettingsInstructions, EveryKeyTextReadsBackAsItsStroke)
{
    std::vector<UINT> named;
    for (UINT code = 1; code < 256; ++code)
        if (!zrconfig::KeyName(code).empty()) named.push_back(code);
    // Guards the loop below: it visits only codes that have a name, so a shortened name table
    // would otherwise pass with fewer checks. The sum is 88 keys, which makes 704 strokes over the
    // eight modifier sets.
    ASSERT_EQ(named.size(), 12u + 26u + 10u + 10u + 30u);
    CWnd focus;
    focus.CreateEx(0, AfxDefaultWndClass(), L"keys", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, HWND(), HMENU());
    ::SetForegroundWindow(focus.GetSafeHwnd());
    ::SetFocus(focus.GetSafeHwnd());
    // The values 0 to 7 are all the combinations of the three modifier bits.
    for (int modifiers = 0; modifiers < 8; ++modifiers) {
        const std::vector<int> held = [&] {
            std::vector<int> keys;
            if (modifiers & zrconfig::AltBit) keys.push_back(VK_MENU);
            if (modifiers & zrconfig::CtrlBit) keys.push_back(VK_CONTROL);
            if (modifiers & zrconfig::ShiftBit) keys.push_back(VK_SHIFT);
            return keys;
        }();
        for (const int key : held) hl::KeyDown(key);
        hl::PumpUntilIdle();
        for (const UINT code : named) {
            int bits = 0;
            UINT wParam = 0;
            const std::wstring text = zrconfig::KeyToText(code, bits, wParam);
            SCOPED_TRACE(platform::WideToUtf8(text));
            // Stops at once if the simulated modifiers did not arrive, since the comparisons after
            // it would then all fail for that reason.
            ASSERT_EQ(bits, modifiers);
            Veko::Interface::ShortcutItem item;
            EXPECT_NE(ParseShortcutKeyText(text, item), ShortcutKeyUnread);
            // The shortcut service has its own modifier flags, so each settings bit is translated
            // separately before the key code is added. Modifiers 6 with F5 become ShortcutCtrl,
            // ShortcutShift and 0x74 in one number.
            const int expected = ((modifiers & zrconfig::AltBit) ? ShortcutAlt : 0) | ((modifiers & zrconfig::CtrlBit) ? ShortcutCtrl : 0) |
                                 ((modifiers & zrconfig::ShiftBit) ? ShortcutShift : 0) | static_cast<int>(code);
            EXPECT_EQ(item.KeyCode, expected);
        }
        for (const int key : held) hl::KeyUp(key);
        hl::PumpUntilIdle();
    }
    focus.DestroyWindow();
}

TEST_F(SettingsInstructions, IndicatorListsAreCheckedAgainstTheCatalogue)
{
    struct Case {
        int kind;
        std::wstring list;
        bool passes;
        std::wstring message;
    };
    // Lists are split at commas and empty entries are skipped, so ",,BOLL," checks BOLL alone.
    // Quotes keep a comma inside one name, and case matters, so "macd" is unknown. A name of the
    // other chart kind and a name missing from the catalogue get different messages, and the
    // message names the entry that failed: in "MACD,MA" it is MA.
    const Case cases[] = {
        { zrconfig::MainChartKind, L"", true, L"" },
        { zrconfig::MainChartKind, L"K,MA", true, L"" },
        { zrconfig::MainChartKind, L",,BOLL,", true, L"" },
        { zrconfig::MainChartKind, L"MACD", false, L"MACD不是主图指标！" },
        { zrconfig::SubChartKind, L"MACD,MA", false, L"MA不是副图指标！" },
        { zrconfig::SubChartKind, L"KDJ,XYZ", false, L"副图指标XYZ不存在！" },
        { zrconfig::SubChartKind, L"VOL,MACD,AMOUNT,RSI,DMA", true, L"" },
        { zrconfig::SubChartKind, L"macd", false, L"副图指标macd不存在！" },
        { zrconfig::SubChartKind, L"\"KDJ,MACD\"", false, L"副图指标KDJ,MACD不存在！" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.list));
        std::wstring message;
        EXPECT_EQ(zrconfig::CheckIndicatorList(c.kind, c.list, message), c.passes);
        EXPECT_EQ(message, c.message);
    }
    // Preset with a text, so that any write to the message would be seen; for kind 2 the check
    // returns 0 and must not touch it.
    std::wstring untouched = L"kept";
    EXPECT_EQ(zrconfig::CheckIndicatorName(2, L"MACD", untouched), 0);
    EXPECT_EQ(untouched, L"kept");
}

}  // namespace
}  // namespace settingstest
