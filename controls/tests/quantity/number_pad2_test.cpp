// The version-2 number pad: its stored quantities, the click outside that closes it, one pad at
// a time, and its settings editor's checks.
#include <cmath>

#include "controls/NumberFieldMessages.h"
#include "controls/QuantityDialogs.h"
#include "controls/TradePopups.h"
#include "quantity_fixture.h"
#include "trading/TradeDialogTemplates.h"

namespace quantitytest {
namespace {

const wchar_t* const PadGroup = L"下单数量编辑框数量设置";
const wchar_t* const PadKey = L"数量编辑框数量设置";

Json::Value Array(std::initializer_list<Json::Value> items)
{
    Json::Value array(Json::arrayValue);
    for (const Json::Value& item : items) array.append(item);
    return array;
}

class NumberPad2Test : public QuantityTest {
protected:
    // A pad under the target edit of `owner`, from the configuration when `stored`.
    std::unique_ptr<CNumDlg2> OpenPad(Owner& owner, CWnd& target, bool stored, POINT at = { 40, 60 })
    {
        auto pad = std::make_unique<CNumDlg2>();
        pad->m_pTargetEdit = &target;
        pad->m_pOwner = &owner;
        pad->m_rcPos = { at.x, at.y, 0, 0 };
        pad->m_bSetting = stored;
        EXPECT_TRUE(pad->Create(CNumDlg2::TemplateId, &owner));
        pad->ShowWindow(SW_SHOWNOACTIVATE);
        hl::PumpUntilIdle();
        return pad;
    }
    static void ClickScreen(POINT p)
    {
        hl::MouseMove(p.x, p.y);
        hl::Click(p.x, p.y);
        hl::PumpUntilIdle();
    }
};

TEST_F(NumberPad2Test, TenStoredTextsGoOnTheButtonsAndAnyOtherArrayLeavesTheTemplates)
{
    const std::vector<std::wstring> templateTexts { L"1", L"2", L"3", L"5", L"10", L"20", L"30", L"50", L"100", L"200" };
    struct Case {
        const char* what;
        Json::Value stored;
        bool taken;
    };
    Json::Value ten = Array({ L"7", L"8", L"9", L"10%", L"11", L"12", L"13", L"14", L"15", L"16" });
    Json::Value nine = Array({ L"7", L"8", L"9", L"10%", L"11", L"12", L"13", L"14", L"15" });
    Json::Value eleven = ten;
    eleven.append(L"17");
    const Json::Value numbers = Array({ 7, 8, 9, 10, 11, 12, 13, 14, 15, 16 });
    const Case cases[] = { { "ten texts", ten, true }, { "nine", nine, false }, { "eleven", eleven, false },
                           { "numbers", numbers, false }, { "an object", Json::Value(Json::objectValue), false } };
    Owner owner;
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &owner, 3));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        config->WriteSetting(PadGroup, PadKey, c.stored);
        auto pad = OpenPad(owner, target, true);
        const auto texts = pad->NumberTexts();
        if (c.taken) {
            EXPECT_EQ(texts[0], L"7");
            EXPECT_EQ(texts[3], L"10%");
            EXPECT_EQ(texts[9], L"16") << "the hidden tenth button takes its text too";
        } else {
            EXPECT_EQ(texts, templateTexts);
        }
        pad->DestroyWindow();
    }
    config->WriteSetting(PadGroup, PadKey, ten);
    auto unstored = OpenPad(owner, target, false);
    EXPECT_EQ(unstored->NumberTexts(), templateTexts) << "without the flag the configuration is not read";
    SavePicture(unstored->m_hWnd, "number_pad2");
    unstored->DestroyWindow();
}

TEST_F(NumberPad2Test, AClickOutsideClosesThePadAndPosts48000AndAClickInsideDoesNot)
{
    Owner owner;
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &owner, 3));
    auto pad = OpenPad(owner, target, false);
    RECT r;
    pad->GetWindowRect(&r);
    // A press inside the pad but on no button: its frame.
    const POINT inside { r.left + 1, r.top + 1 };
    ClickScreen(inside);
    EXPECT_TRUE(pad->IsWindowVisible());
    EXPECT_EQ(owner.Count(NumPadClosedMsg2), 0);
    ClickScreen({ 300, 300 });
    EXPECT_FALSE(pad->IsWindowVisible());
    EXPECT_EQ(owner.Count(NumPadClosedMsg2), 1);
    ClickScreen({ 310, 310 });
    EXPECT_EQ(owner.Count(NumPadClosedMsg2), 1) << "the hook went with the close";
    pad->DestroyWindow();
    pad.reset();
    EXPECT_EQ(CNumDlg2::Current(), nullptr);
}

TEST_F(NumberPad2Test, AChosenNumberGoesIntoTheTargetAndASecondPadClosesTheFirst)
{
    Owner owner;
    Owner second;
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &owner, 3));
    auto first = OpenPad(owner, target, false);
    Press(first->m_hWnd, 3004);
    hl::PumpUntilIdle();
    CString text;
    target.GetWindowText(text);
    EXPECT_EQ(std::wstring(text.GetString()), L"10");
    EXPECT_EQ(owner.Count(NumPadClosedMsg2), 1);
    first->ShowWindow(SW_SHOWNOACTIVATE);
    auto pad2 = OpenPad(second, target, false, { 200, 200 });
    EXPECT_FALSE(first->IsWindowVisible()) << "the open pad closed before the new one hooked the mouse";
    EXPECT_EQ(owner.Count(NumPadClosedMsg2), 2);
    EXPECT_EQ(CNumDlg2::Current(), pad2.get());
    first->DestroyWindow();
    first.reset();
    ClickScreen({ 450, 20 });
    EXPECT_FALSE(pad2->IsWindowVisible()) << "the second pad's hook still works";
    EXPECT_EQ(second.Count(NumPadClosedMsg2), 1);
    pad2->DestroyWindow();
}

TEST_F(NumberPad2Test, TheSettingsKeyEditsTheQuantitiesAndStoresThem)
{
    Owner owner;
    CEdit target;
    ASSERT_TRUE(target.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 100, 30), &owner, 3));
    auto pad = OpenPad(owner, target, true);
    CWnd* settingsKey = pad->GetDlgItem(CNumDlg2::SettingButtonId);
    ASSERT_TRUE(settingsKey);
    EXPECT_TRUE(settingsKey->GetStyle() & BS_OWNERDRAW);
    ModalScript script(L"", [](HWND dialog) {
        Press(dialog, 3002);
        ::SetDlgItemTextW(dialog, CNumSettingDlg::EditId, L"25%");
        ::SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(CNumSettingDlg::EditId, EN_KILLFOCUS), 0);
        Press(dialog, IDOK);
    });
    Press(pad->m_hWnd, CNumDlg2::SettingButtonId);
    ASSERT_TRUE(script.Ran());
    EXPECT_EQ(pad->NumberTexts()[2], L"25%");
    Json::Value stored;
    ASSERT_TRUE(config->ReadSetting(PadGroup, PadKey, stored));
    ASSERT_TRUE(stored.isArray());
    ASSERT_EQ(stored.size(), 10u);
    EXPECT_EQ(stored[2].asString(), L"25%");
    EXPECT_EQ(CNumDlg2::Current(), pad.get()) << "the hook is back after the settings";
    pad->DestroyWindow();
}

class NumSettingTest : public QuantityTest {
protected:
    NumSettingTest()
    {
        dialog.m_vecNum = { L"1", L"2", L"3", L"5", L"10", L"20", L"30", L"50", L"100", L"200" };
        EXPECT_TRUE(dialog.CreateIndirect(zrctrls::TradeDialogTemplate(CNumSettingDlg::TemplateId), &owner));
    }
    ~NumSettingTest() override
    {
        if (dialog.m_hWnd) dialog.DestroyWindow();
    }
    // Types `text` into the edit over the first button and leaves it.
    void Enter(const std::wstring& text)
    {
        Press(dialog.m_hWnd, 3000);
        ::SetDlgItemTextW(dialog.m_hWnd, CNumSettingDlg::EditId, text.c_str());
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(CNumSettingDlg::EditId, EN_KILLFOCUS), 0);
        hl::PumpUntilIdle();
    }
    bool EditOpen() const
    {
        return ::GetWindowLongW(::GetDlgItem(dialog.m_hWnd, CNumSettingDlg::EditId), GWL_STYLE) & WS_VISIBLE;
    }

    Owner owner;
    CNumSettingDlg dialog { &owner };
};

TEST_F(NumSettingTest, OnlyPositiveIntegersAndPercentagesUpToAHundredAreTaken)
{
    const std::wstring refused = L"数量只支持 正整数 或 百分数：1%~100%（百分号前为正整数）";
    const std::wstring tooLarge = L"百分数：1%~100%（百分号前为正整数）";
    for (const wchar_t* text : { L"05", L"0", L"5.5", L"%", L"abc", L"", L"5%%", L"-3" }) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        platform::ClearDialogAnswers();
        Enter(text);
        EXPECT_EQ(ItemText(dialog.m_hWnd, 3000), L"1") << "the button keeps its text";
        EXPECT_FALSE(EditOpen());
        const auto boxes = platform::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, refused);
        EXPECT_EQ(boxes[0].caption, L"提示");
    }
    for (const wchar_t* text : { L"100%", L"1%", L"7", L"250" }) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        platform::ClearDialogAnswers();
        Enter(text);
        EXPECT_EQ(ItemText(dialog.m_hWnd, 3000), text);
        EXPECT_FALSE(EditOpen());
        EXPECT_TRUE(platform::ShownMessageBoxes().empty());
    }
    for (const wchar_t* text : { L"101%", L"99999999999%" }) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(text)));
        platform::ClearDialogAnswers();
        Enter(text);
        const auto boxes = platform::ShownMessageBoxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, tooLarge);
        EXPECT_TRUE(EditOpen()) << "the edit stays open";
        ::SetDlgItemTextW(dialog.m_hWnd, CNumSettingDlg::EditId, L"2");
        ::SendMessageW(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(CNumSettingDlg::EditId, EN_KILLFOCUS), 0);
        EXPECT_EQ(ItemText(dialog.m_hWnd, 3000), L"2");
    }
    SavePicture(dialog.m_hWnd, "num_setting");
}

TEST_F(NumSettingTest, TheButtonsArePlacedInPixelsScaledByTheScreen)
{
    const double f = TestDpi / 96.0;
    RECT r;
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, 3007), &r);
    POINT origin { 0, 0 };
    ::ClientToScreen(dialog.m_hWnd, &origin);
    EXPECT_EQ(r.left - origin.x, static_cast<int>(std::lround(76 * f)));
    EXPECT_EQ(r.top - origin.y, static_cast<int>(std::lround(25 * f)));
    EXPECT_EQ(r.right - r.left, static_cast<int>(std::lround(28 * f)));
    ::GetWindowRect(::GetDlgItem(dialog.m_hWnd, IDCANCEL), &r);
    EXPECT_EQ(r.left - origin.x, static_cast<int>(std::lround(135 * f)));
}

}  // namespace
}  // namespace quantitytest
