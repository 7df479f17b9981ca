// The on-screen keyboards of both generations through the library's functions: the deal from
// the injected seed, the "&" key, the case switch, typing into a plain edit (refused at the
// limit, never cut) or a password edit's store, the library's one keyboard per generation, the
// places beside the edit, and the second generation closing when another window activates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "controls/VKUIFunctions.h"
#include "controls/VkDlgKeyBoard.h"
#include "controls/VkPassEdit.h"
#include "controls/VkPassEdit2.h"
#include "inputs/KeyBoardKeys.h"
#include "inputs/KeyDeal.h"
#include "pass_edit_fixture.h"
#include "platform/headless.h"

namespace {

namespace hl = platform::headless;
namespace kb = zrctrls::keyboard;

// Opens the password edits' keyboard flag.
template <class Edit>
class FlagProbe : public Edit {
public:
    int KeyboardShown() const { return this->m_bKeyBoardShown; }
};

struct Generation2 {
    using KeyBoard = CVkDlgKeyBoard2;
    using PassEdit = FlagProbe<CVkPassEdit2>;
    static constexpr std::size_t Limit = 259;
    static BOOL Show(HWND owner, HWND target, PassEdit* edit, RECT bounds = {})
    {
        return VKUI_KeyBoardShow2(owner, target, edit, &bounds);
    }
    static void Destroy() { VKUI_KeyBoardDestroy2(); }
    static void Move() { VKUI_KeyBoardMove2(); }
};

struct Generation1 {
    using KeyBoard = CVkDlgKeyBoard;
    using PassEdit = FlagProbe<CVkPassEdit>;
    static constexpr std::size_t Limit = 127;
    static BOOL Show(HWND owner, HWND target, PassEdit* edit, RECT = {})
    {
        return VKUI_KeyBoardShow(owner, target, edit);
    }
    static void Destroy() { VKUI_KeyBoardDestroy(); }
    static void Move() { VKUI_KeyBoardMove(); }
};

std::wstring TextOf(HWND hwnd)
{
    const int length = ::GetWindowTextLengthW(hwnd);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    text.resize(static_cast<std::size_t>(::GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

template <class G>
class KeyBoards : public testing::Test {
protected:
    using KeyBoard = typename G::KeyBoard;

    KeyBoards()
    {
        zrctrls::SetKeySeedSourceForTesting([this] { return seed; });
        edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, 10, 200, 200, 24,
                                 host.m_hWnd, HMENU(1001), HINSTANCE(), nullptr);
    }
    ~KeyBoards() override
    {
        G::Destroy();
        zrctrls::SetKeySeedSourceForTesting(nullptr);
    }

    // The library's keyboard of this generation, found by its confirm key.
    KeyBoard* Kept()
    {
        const HWND confirm = hl::FindWindowByText(L"确    认");
        if (!confirm) return nullptr;
        return dynamic_cast<KeyBoard*>(CWnd::FromHandlePermanent(::GetParent(confirm)));
    }
    KeyBoard& Shown(typename G::PassEdit* password = nullptr)
    {
        EXPECT_TRUE(G::Show(host.m_hWnd, edit, password));
        hl::PumpUntilIdle();
        KeyBoard* keyboard = Kept();
        EXPECT_TRUE(keyboard);
        return *keyboard;
    }
    // The characters on the keys from `first` on, "&&" read as the "&" it types.
    static std::wstring Keys(KeyBoard& k, UINT first, int count)
    {
        std::wstring keys;
        for (int i = 0; i < count; ++i) {
            const std::wstring text = TextOf(::GetDlgItem(k.m_hWnd, static_cast<int>(first) + i));
            keys += text == L"&&" ? L"&" : text;
        }
        return keys;
    }
    static std::wstring Layout(KeyBoard& k)
    {
        return Keys(k, kb::FirstDigitId, 10) + Keys(k, kb::FirstLetterId, 26) + Keys(k, kb::FirstSymbolId, 30);
    }
    static void Press(KeyBoard& k, UINT id)
    {
        const HWND key = ::GetDlgItem(k.m_hWnd, static_cast<int>(id));
        k.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), static_cast<LPARAM>(key.value));
    }
    // The key that shows `text`.
    static UINT KeyShowing(KeyBoard& k, const std::wstring& text)
    {
        for (UINT id = kb::FirstDigitId; id <= kb::LastKeyId; ++id)
            if (TextOf(::GetDlgItem(k.m_hWnd, static_cast<int>(id))) == text) return id;
        return 0;
    }

    std::uint64_t seed { 11 };
    passtest::Host host { 800, 300 };
    HWND edit;
};

using Generations = testing::Types<Generation2, Generation1>;
TYPED_TEST_SUITE(KeyBoards, Generations);

}  // namespace

TYPED_TEST(KeyBoards, EveryDealHoldsEachCharacterOnceAndTheSameSeedTheSameLayout)
{
    std::srand(5);
    const int expectedRand = std::rand();
    std::srand(5);
    auto& k = this->Shown();
    EXPECT_EQ(std::rand(), expectedRand) << "the process-wide generator is left alone";

    const auto sorted = [](std::wstring s) {
        std::sort(s.begin(), s.end());
        return s;
    };
    const std::wstring layout = this->Layout(k);
    ASSERT_EQ(layout.size(), 66u);
    EXPECT_EQ(sorted(layout.substr(0, 10)), sorted(std::wstring(kb::DigitPool, 10)));
    EXPECT_EQ(sorted(layout.substr(10, 26)), sorted(std::wstring(kb::LetterPool, 26)));
    EXPECT_EQ(sorted(layout.substr(36, 30)), sorted(std::wstring(kb::SymbolPool, 30)));
    EXPECT_EQ(std::wstring(kb::SymbolPool, 30), L"`~!@#$%^&*()-_=+[{]};:\",<.>/?'");

    k.InitKeyBoard();
    EXPECT_EQ(this->Layout(k), layout) << "same seed, same layout";
    this->seed = 12;
    EXPECT_TRUE(TypeParam::Show(this->host.m_hWnd, HWND(), nullptr)) << "every show deals again";
    EXPECT_NE(this->Layout(k), layout);
    EXPECT_EQ(sorted(this->Layout(k)), sorted(layout));
}

TYPED_TEST(KeyBoards, TheAmpersandKeyShowsDoubledAndTypesOne)
{
    auto& k = this->Shown();
    const UINT ampersand = this->KeyShowing(k, L"&&");
    ASSERT_NE(ampersand, 0u);
    EXPECT_EQ(this->KeyShowing(k, L"&"), 0u);
    this->Press(k, ampersand);
    this->Press(k, ampersand);
    EXPECT_EQ(TextOf(this->edit), L"&&");
}

TYPED_TEST(KeyBoards, TheCaseSwitchShowsAndTypesUpperCaseLetters)
{
    auto& k = this->Shown();
    EXPECT_EQ(TextOf(::GetDlgItem(k.m_hWnd, kb::CaseSwitchId)), L"大    写");
    this->Press(k, kb::CaseSwitchId);
    EXPECT_TRUE(k.IsUpperCase());
    EXPECT_EQ(TextOf(::GetDlgItem(k.m_hWnd, kb::CaseSwitchId)), L"小    写");
    std::wstring letters = this->Keys(k, kb::FirstLetterId, 26);
    std::sort(letters.begin(), letters.end());
    EXPECT_EQ(letters, L"ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(TextOf(this->edit), L"") << "the switch types nothing";

    this->Press(k, this->KeyShowing(k, L"Q"));
    EXPECT_EQ(TextOf(this->edit), L"Q");
    this->Press(k, kb::CaseSwitchId);
    this->Press(k, this->KeyShowing(k, L"q"));
    EXPECT_EQ(TextOf(this->edit), L"Qq");
    this->Press(k, kb::BackspaceId);
    EXPECT_EQ(TextOf(this->edit), L"Q") << "backspace types nothing of its own text";
}

TYPED_TEST(KeyBoards, APlainTargetRefusesAKeyAtTheLimitAndIsNeverCut)
{
    auto& k = this->Shown();
    const UINT seven = this->KeyShowing(k, L"7");
    const std::size_t limit = TypeParam::Limit;
    const std::wstring full(limit - 1, L'x');
    ::SetWindowTextW(this->edit, full.c_str());
    this->Press(k, seven);
    EXPECT_EQ(TextOf(this->edit), full + L"7");
    this->Press(k, seven);
    EXPECT_EQ(TextOf(this->edit), full + L"7") << "the key past the limit is refused";

    const std::wstring longer(limit + 40, L'y');
    ::SetWindowTextW(this->edit, longer.c_str());
    this->Press(k, seven);
    EXPECT_EQ(TextOf(this->edit), longer) << "a longer text stays whole";
    this->Press(k, kb::BackspaceId);
    EXPECT_EQ(TextOf(this->edit), longer.substr(1));

    ::SetWindowTextW(this->edit, L"");
    this->Press(k, kb::BackspaceId);
    EXPECT_EQ(TextOf(this->edit), L"");
}

TYPED_TEST(KeyBoards, KeysGoIntoThePasswordEditsStore)
{
    typename TypeParam::PassEdit password;
    passtest::Attach(password, this->host, { 10, 240, 210, 264 }, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 1002);
    auto& k = this->Shown(&password);
    this->Press(k, this->KeyShowing(k, L"a"));
    this->Press(k, this->KeyShowing(k, L"5"));
    this->Press(k, this->KeyShowing(k, L"#"));
    EXPECT_EQ(passtest::TextOf(password), L"a5#");
    EXPECT_EQ(TextOf(this->edit), L"") << "the plain target is left alone";
    this->Press(k, kb::BackspaceId);
    EXPECT_EQ(passtest::TextOf(password), L"a5");
}

TYPED_TEST(KeyBoards, AnEmptyKeyOrADisabledTargetTypesNothing)
{
    auto& k = this->Shown();
    const UINT key = this->KeyShowing(k, L"b");
    ::SetDlgItemTextW(k.m_hWnd, static_cast<int>(key), L"");
    this->Press(k, key);
    EXPECT_EQ(TextOf(this->edit), L"");

    ::EnableWindow(this->edit, FALSE);
    this->Press(k, this->KeyShowing(k, L"c"));
    this->Press(k, kb::BackspaceId);
    EXPECT_EQ(TextOf(this->edit), L"");
}

TYPED_TEST(KeyBoards, TheLibraryKeepsOneKeyboardAndRetargetsIt)
{
    EXPECT_FALSE(TypeParam::Show(HWND(), this->edit, nullptr)) << "no owner";
    EXPECT_EQ(this->Kept(), nullptr);

    auto& first = this->Shown();
    const HWND window = first.m_hWnd;
    const HWND second = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 300, 20, 100, 24,
                                          this->host.m_hWnd, HMENU(1003), HINSTANCE(), nullptr);
    EXPECT_TRUE(TypeParam::Show(this->host.m_hWnd, second, nullptr));
    EXPECT_EQ(this->Kept(), &first);
    EXPECT_EQ(first.m_hWnd, window);
    this->Press(first, this->KeyShowing(first, L"z"));
    EXPECT_EQ(TextOf(second), L"z");
    EXPECT_EQ(TextOf(this->edit), L"");

    // Its window gone behind the library's back: the next show makes another.
    first.DestroyWindow();
    hl::PumpUntilIdle();
    TypeParam::Move();
    EXPECT_TRUE(TypeParam::Show(this->host.m_hWnd, this->edit, nullptr));
    ASSERT_TRUE(this->Kept());
    EXPECT_TRUE(::IsWindowVisible(this->Kept()->m_hWnd));

    TypeParam::Destroy();
    hl::PumpUntilIdle();
    EXPECT_EQ(this->Kept(), nullptr);
    TypeParam::Destroy();
    TypeParam::Move();
}

TYPED_TEST(KeyBoards, ConfirmHidesAndHandsTheFocusBackToThePasswordEdit)
{
    typename TypeParam::PassEdit password;
    passtest::Attach(password, this->host, { 10, 240, 210, 264 }, WS_BORDER | ES_AUTOHSCROLL | ES_PASSWORD, 1002);
    password.SetBitmap(HBITMAP(), HBITMAP(), HBITMAP());
    auto& k = this->Shown(&password);
    this->Press(k, kb::CaseSwitchId);
    this->Press(k, kb::ConfirmId);
    hl::PumpUntilIdle();
    EXPECT_FALSE(k.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(k.m_hWnd)) << "kept for the next show";
    EXPECT_FALSE(k.IsUpperCase());
    EXPECT_EQ(password.KeyboardShown(), 0);
    if constexpr (std::is_same_v<TypeParam, Generation2>) {
        EXPECT_EQ(::GetFocus(), password.m_hWnd);
    }
}

TEST(KeyBoardPlaces, TheSecondGenerationStaysInsideItsBoundsRightAndBottomWinning)
{
    const SIZE size { 300, 120 };
    const RECT bounds { 0, 0, 800, 600 };
    const struct {
        RECT edit;
        RECT expected;
    } cases[] = {
        { { 100, 100, 200, 124 }, { 202, 124, 502, 244 } },   // beside the edit
        { { 590, 100, 790, 124 }, { 500, 124, 800, 244 } },   // pushed left to the right edge
        { { 100, 500, 200, 524 }, { 202, 480, 502, 600 } },   // pushed up to the bottom
        { { -400, -50, -302, -26 }, { 0, 0, 300, 120 } },     // pushed right and down
    };
    for (const auto& c : cases) EXPECT_EQ(kb::BesideEdit2(c.edit, size, bounds), c.expected);
    EXPECT_EQ(kb::BesideEdit2({ 590, 100, 790, 124 }, size, { 0, 0, 0, 600 }), (RECT { 792, 124, 1092, 244 }))
        << "bounds without width set no limit";
    EXPECT_EQ(kb::BesideEdit2({ 0, 0, 10, 10 }, { 900, 700 }, bounds), (RECT { -100, -100, 800, 600 }));
}

TEST(KeyBoardPlaces, TheFirstGenerationStandsBesideBottomsAlignedAndNeverAboveTheScreen)
{
    EXPECT_EQ(kb::BesideEdit1({ 100, 300, 200, 324 }, { 300, 120 }), (RECT { 202, 204, 502, 324 }));
    EXPECT_EQ(kb::BesideEdit1({ 100, 20, 200, 44 }, { 300, 120 }), (RECT { 202, 0, 502, 120 }));
}

TEST(KeyBoardPlaces, TheShownSecondGenerationEndsAtTheBoundsRightEdge)
{
    zrctrls::SetKeySeedSourceForTesting([] { return 3; });
    passtest::Host host(800, 300);
    const HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER, 590, 50, 200, 24,
                                        host.m_hWnd, HMENU(1001), HINSTANCE(), nullptr);
    const RECT bounds { 0, 0, 800, 600 };
    ASSERT_TRUE(VKUI_KeyBoardShow2(host.m_hWnd, edit, nullptr, &bounds));
    const HWND keyboard = ::GetParent(hl::FindWindowByText(L"确    认"));
    RECT r {}, e {};
    ::GetWindowRect(keyboard, &r);
    ::GetWindowRect(edit, &e);
    EXPECT_EQ(r.right, 800);
    EXPECT_EQ(r.top, e.bottom);
    EXPECT_TRUE(::IsWindowVisible(keyboard));
    VKUI_KeyBoardDestroy2();
    zrctrls::SetKeySeedSourceForTesting(nullptr);
}

TEST(SecondGenerationKeyBoard, ClosesWhenAnotherWindowBecomesActive)
{
    passtest::Host host(400, 200);
    FlagProbe<CVkPassEdit2> password;
    passtest::Attach(password, host, { 10, 10, 210, 34 }, WS_BORDER | ES_PASSWORD, 1201);
    password.SetShowKeyBoard(1);
    ASSERT_TRUE(Generation2::Show(host.m_hWnd, password.m_hWnd, &password));
    hl::PumpUntilIdle();
    const HWND keyboard = ::GetParent(hl::FindWindowByText(L"确    认"));
    ASSERT_TRUE(::IsWindowVisible(keyboard));
    EXPECT_EQ(::GetActiveWindow(), keyboard);

    CWnd other;
    other.CreateEx(0, nullptr, L"other", WS_POPUP | WS_VISIBLE, 500, 500, 100, 100, HWND(), HMENU());
    other.SetActiveWindow();
    hl::PumpUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(keyboard));
    EXPECT_TRUE(::IsWindow(keyboard));
    EXPECT_EQ(password.KeyboardShown(), 0);
    other.DestroyWindow();
    VKUI_KeyBoardDestroy2();
}

TEST(SecondGenerationKeyBoard, TheFirstKeyReplacesThePasswordEditsNotificationText)
{
    zrctrls::SetKeySeedSourceForTesting([] { return 4; });
    passtest::Host host(400, 200);
    Generation2::PassEdit password;
    passtest::Attach(password, host, { 10, 10, 210, 34 }, WS_BORDER, 1201);
    password.SetNotification(L"请输入交易密码");
    password.SetSafeText(L"请输入交易密码");
    ASSERT_TRUE(Generation2::Show(host.m_hWnd, password.m_hWnd, &password));
    auto* k = dynamic_cast<CVkDlgKeyBoard2*>(CWnd::FromHandlePermanent(::GetParent(hl::FindWindowByText(L"确    认"))));
    ASSERT_TRUE(k);
    const auto press = [&](wchar_t ch) {
        for (UINT id = kb::FirstDigitId; id <= kb::LastKeyId; ++id)
            if (TextOf(::GetDlgItem(k->m_hWnd, static_cast<int>(id))) == std::wstring(1, ch))
                k->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
    };
    press(L'1');
    EXPECT_EQ(passtest::TextOf(password), L"1");
    press(L'2');
    EXPECT_EQ(passtest::TextOf(password), L"12");
    VKUI_KeyBoardDestroy2();
    zrctrls::SetKeySeedSourceForTesting(nullptr);
}
