// The contract combo boxes' windows: type-ahead into the list, the exact match, the cascade of
// picks with the restored text, and the focus handling of the second generation.
#include <memory>

#include "combos_fixture.h"
#include "controls/VkStockCombox.h"

namespace combotest {
// Its own namespace: the folder's tests are compiled together in batches.
namespace stock_combo_test {
namespace {

// Pick sends this id in its WM_COMMAND, so a combo driven by Pick has to be created with it.
constexpr UINT Id = 7;

// R is a "1" group: its second-level names are keys into the third table. C is a "2" group: its
// second-level names are already codes. Names are stored unsorted and in mixed case, so a sorted
// list can be told from the stored order and the stored spelling from the typed text.
template <class Combo>
void Fill(Combo& combo)
{
    combo.SetLevel1({ { L"R", L"1" }, { L"C", L"2" } });
    combo.SetLevel2({ { L"R", { L"ru", L"rb" } }, { L"C", { L"cu2412", L"CS2401" } } });
    combo.SetLevel3({ { L"rb", { L"rb2405", L"RB2410" } }, { L"ru", { L"ru2409" } } });
}

// The combo is a child window of host, so host has to outlive the returned pointer. A failed
// Create is reported with EXPECT_TRUE because ASSERT_TRUE needs a function that returns void.
template <class Combo>
std::unique_ptr<Combo> Make(Host& host, DWORD extra = 0)
{
    auto combo = std::make_unique<Combo>();
    EXPECT_TRUE(combo->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | extra, CRect(10, 10, 160, 200), &host, Id));
    Fill(*combo);
    return combo;
}

// CB_SETCURSEL sends no CBN_SELCHANGE, so the notice that a user's pick would cause is sent to the
// parent by hand. The index counts in the list as it stands now, which the cascade refills after a
// pick.
void Pick(Host& host, CComboBox& combo, int index)
{
    combo.SetCurSel(index);
    host.SendMessage(WM_COMMAND, MAKEWPARAM(Id, CBN_SELCHANGE), static_cast<LPARAM>(combo.m_hWnd.value));
}

// Presses and releases at the middle of the drop button. Both messages are sent, not posted, so
// the combo has handled them when this returns.
void PressButton(CComboBox& combo)
{
    const COMBOBOXINFO info = InfoOf(combo.m_hWnd);
    const int x = (info.rcButton.left + info.rcButton.right) / 2;
    const int y = (info.rcButton.top + info.rcButton.bottom) / 2;
    combo.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    combo.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}

TEST(StockComboTest, TypingListsMatchesAndKeepsTextAndCaret)
{
    Host host;
    auto combo = Make<CVkStockCombox2>(host);
    const HWND edit = InfoOf(combo->m_hWnd).hwndItem;
    TypeInto(edit, L"rb");
    // Codes match in either case. The order is by code unit, R (0x52) before r (0x72), which
    // reverses the stored order.
    EXPECT_EQ(ItemsOf(combo->m_hWnd), (std::vector<std::wstring> { L"RB2410", L"rb2405" }));
    EXPECT_EQ(TextOf(combo->m_hWnd), L"rb");
    // EM_GETSEL returns the start in the low word and the end in the high word. 2 is the place
    // behind "rb": if filling the list moved the caret, the next letter would land elsewhere.
    EXPECT_EQ(HIWORD(static_cast<DWORD>(SendMessageW(edit, EM_GETSEL, 0, 0))), 2);
    EXPECT_FALSE(combo->GetDroppedState());
    EXPECT_EQ(combo->GetPickState(), StockPickTyping);
    EXPECT_GE(host.Count(WM_COMMAND, CBN_EDITCHANGE), 2);
}

// The full code typed in another case counts as found: the edit takes the stored spelling, all six
// characters are selected so that further typing replaces them, and no candidates are left.
TEST(StockComboTest, ExactMatchTakesStoredCaseSelectsAllAndEmptiesList)
{
    Host host;
    auto combo = Make<CVkStockCombox2>(host);
    const HWND edit = InfoOf(combo->m_hWnd).hwndItem;
    TypeInto(edit, L"RB2405");
    EXPECT_EQ(TextOf(combo->m_hWnd), L"rb2405");
    DWORD start = 9, end = 9;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(combo->GetCount(), 0);
}

// With an entry in Level 4, typing no longer refills the list: "rb" would match two codes, yet the
// item added by hand stays. The pick state still changes to typing.
TEST(StockComboTest, LevelFourTableSwitchesTypeAheadOff)
{
    Host host;
    auto combo = Make<CVkStockCombox2>(host);
    combo->AddString(L"kept");
    combo->SetLevel4({ { L"shown", { L"final" } } });
    TypeInto(InfoOf(combo->m_hWnd).hwndItem, L"rb");
    EXPECT_EQ(ItemsOf(combo->m_hWnd), std::vector<std::wstring> { L"kept" });
    EXPECT_EQ(combo->GetPickState(), StockPickTyping);
}

// The press lists the groups, a picked group its sub-groups, a picked sub-group its codes. All
// three lists are sorted, so Pick's indexes refer to sorted order: 1 is R, then 0 is rb.
TEST(StockComboTest, CascadeFillsSortedSecondListAndRestoresText)
{
    Host host;
    auto combo = Make<CVkStockCombox2>(host);
    combo->SetWindowText(L"old");
    PressButton(*combo);
    EXPECT_EQ(combo->GetPickState(), StockPickPressed);
    EXPECT_EQ(ItemsOf(combo->m_hWnd), (std::vector<std::wstring> { L"C", L"R" }));
    EXPECT_EQ(combo->GetRememberedText(), L"old");
    EXPECT_EQ(host.Count(WM_COMMAND, CBN_DROPDOWN), 0);

    Pick(host, *combo, 1);
    EXPECT_EQ(combo->GetPickState(), StockPickSecond);
    EXPECT_EQ(ItemsOf(combo->m_hWnd), (std::vector<std::wstring> { L"rb", L"ru" }));
    EXPECT_TRUE(combo->GetDroppedState());
    // SetCurSel has put "R" into the edit; the queue has to run before "old" can be expected there
    // again.
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(TextOf(combo->m_hWnd), L"old");
    EXPECT_EQ(host.Count(WM_COMMAND, CBN_SELCHANGE), 1);

    Pick(host, *combo, 0);
    EXPECT_EQ(combo->GetPickState(), StockPickThird);
    EXPECT_EQ(ItemsOf(combo->m_hWnd), (std::vector<std::wstring> { L"RB2410", L"rb2405" }));
}

// In a "2" group the cascade ends one step earlier: the second list already holds codes, so the
// state stays Second and the edit keeps the picked code instead of getting its earlier text back.
TEST(StockComboTest, CodeOfATwoGroupStaysInEditAtStateTwo)
{
    Host host;
    auto combo = Make<CVkStockCombox2>(host);
    PressButton(*combo);
    Pick(host, *combo, 0);  // "C", whose entries are codes
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(ItemsOf(combo->m_hWnd), (std::vector<std::wstring> { L"CS2401", L"cu2412" }));
    Pick(host, *combo, 1);
    platform::headless::PumpUntilIdle();
    EXPECT_EQ(combo->GetPickState(), StockPickSecond);
    EXPECT_EQ(TextOf(combo->m_hWnd), L"cu2412");
}

// Built without Make, which would fill the tables. With nothing to search, typing has to leave the
// text alone.
TEST(StockComboTest, ControlWithoutTablesOpensEmptyList)
{
    Host host;
    CVkStockCombox2 combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(10, 10, 160, 200), &host, Id));
    combo.Clear();
    PressButton(combo);
    EXPECT_EQ(combo.GetCount(), 0);
    TypeInto(InfoOf(combo.m_hWnd).hwndItem, L"rb");
    EXPECT_EQ(TextOf(combo.m_hWnd), L"rb");
}

TEST(StockComboTest, FocusSelectsAllAndIsNotPassedOn)
{
    Host host;
    auto combo = Make<CVkStockCombox2>(host);
    combo->SetWindowText(L"rb2405");
    const HWND edit = InfoOf(combo->m_hWnd).hwndItem;
    // Nothing is selected and the caret stands in the middle, so a selection from 0 to 6
    // afterwards must come from the focus change.
    SendMessageW(edit, EM_SETSEL, 2, 2);
    ::SetFocus(edit);
    platform::headless::PumpUntilIdle();
    DWORD start = 9, end = 9;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 6u);
    EXPECT_EQ(host.Count(WM_COMMAND, CBN_SETFOCUS), 0);
}

// Unlike the second generation, typing here opens the list and keeps the order in which the search
// met the codes. An exact match takes the stored spelling too, but matches found before it stay
// listed.
TEST(StockComboTest, FirstGenerationOpensListOfMatchesAndKeepsFoundBeforeExact)
{
    Host host;
    auto combo = Make<CVkStockCombox>(host);
    const HWND edit = InfoOf(combo->m_hWnd).hwndItem;
    TypeInto(edit, L"r");
    // Search order, no sort: sub-groups as stored ("ru" first).
    EXPECT_EQ(ItemsOf(combo->m_hWnd), (std::vector<std::wstring> { L"ru2409", L"rb2405", L"RB2410" }));
    EXPECT_TRUE(combo->GetDroppedState());
    EXPECT_EQ(TextOf(combo->m_hWnd), L"r");
    // The longer code now comes first, so the search has collected RB2405X by the time it reaches
    // the exact rb2405.
    combo->SetLevel3({ { L"rb", { L"RB2405X", L"rb2405" } } });
    TypeInto(edit, L"RB2405");
    EXPECT_EQ(TextOf(combo->m_hWnd), L"rb2405");
    EXPECT_EQ(ItemsOf(combo->m_hWnd), std::vector<std::wstring> { L"RB2405X" });
}

// Index 0 is C and index 1 is cu2412, as the lists are sorted although cu2412 is stored first.
// That code is no key in Level 3, so it becomes the single item of the list.
TEST(StockComboTest, FirstGenerationPicksUnknownSecondLevelTextAlone)
{
    Host host;
    auto combo = Make<CVkStockCombox>(host);
    PressButton(*combo);
    Pick(host, *combo, 0);
    platform::headless::PumpUntilIdle();
    Pick(host, *combo, 1);
    EXPECT_EQ(ItemsOf(combo->m_hWnd), std::vector<std::wstring> { L"cu2412" });
}

// rb2405 has a Level-4 entry, but an empty one: picking it must leave the third list standing
// instead of showing an empty list.
TEST(StockComboTest, FirstGenerationEmptyLevelFourListNamesNothing)
{
    Host host;
    auto combo = Make<CVkStockCombox>(host);
    combo->SetLevel4({ { L"rb2405", {} } });
    PressButton(*combo);
    Pick(host, *combo, 1);  // R
    platform::headless::PumpUntilIdle();
    Pick(host, *combo, 0);  // rb
    platform::headless::PumpUntilIdle();
    ASSERT_EQ(combo->GetPickState(), StockPickThird);
    Pick(host, *combo, 1);  // rb2405, whose Level-4 list is empty
    EXPECT_EQ(ItemsOf(combo->m_hWnd), (std::vector<std::wstring> { L"RB2410", L"rb2405" }));
}

// 50,000 codes: R holds 200 sub-groups of 100 codes, 中金 100 and C 150, and the "2" group S
// 5,000 codes of its own.
template <class Combo>
void FillFiftyThousand(Combo& combo)
{
    CVkStockComboBase::Names level1 { { L"R", L"1" }, { L"中金", L"1" }, { L"C", L"1" }, { L"S", L"2" } };
    CVkStockComboBase::Lists level2;
    CVkStockComboBase::Lists level3;
    const struct {
        const wchar_t* group;
        const wchar_t* stem;
        int subs;
    } families[] = { { L"R", L"rb", 200 }, { L"中金", L"IF", 100 }, { L"C", L"cu", 150 } };
    for (const auto& f : families)
        for (int s = 0; s < f.subs; ++s) {
            // Gives names such as rb0 to rb199, and codes such as rb19_2400 to rb19_2499. The
            // underscore keeps the two numbers apart, so rb19_ and rb190_ remain different
            // sub-groups.
            const std::wstring sub = f.stem + std::to_wstring(s);
            level2[f.group].push_back(sub);
            auto& codes = level3[sub];
            for (int c = 0; c < 100; ++c) codes.push_back(sub + L"_" + std::to_wstring(2400 + c));
        }
    for (int c = 0; c < 5000; ++c) level2[L"S"].push_back(L"sc" + std::to_wstring(10000 + c));
    combo.SetLevel1(std::move(level1));
    combo.SetLevel2(std::move(level2));
    combo.SetLevel3(std::move(level3));
}

TEST(StockComboTest, FiftyThousandCodesAreSearchedInFull)
{
    Host host;
    CVkStockCombox2 second;
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(10, 10, 160, 200), &host, Id));
    FillFiftyThousand(second);
    const HWND edit = InfoOf(second.m_hWnd).hwndItem;
    TypeInto(edit, L"rb19");
    // rb19 and rb190 to rb199: 11 sub-groups, ordered by code unit.
    ASSERT_EQ(second.GetCount(), 1100);
    const std::vector<std::wstring> items = ItemsOf(second.m_hWnd);
    EXPECT_EQ(items.front(), L"rb190_2400");
    EXPECT_EQ(items.back(), L"rb19_2499") << "'_' sorts after the digits";
    EXPECT_EQ(TextOf(second.m_hWnd), L"rb19");
    TypeInto(edit, L"SC14999");
    EXPECT_EQ(TextOf(second.m_hWnd), L"sc14999") << "the last code of a two group matches exactly";
    EXPECT_EQ(second.GetCount(), 0);
    TypeInto(edit, L"r");
    EXPECT_EQ(second.GetCount(), 20000) << "every code of R; none of 中金's holds an r";

    CVkStockCombox first;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(170, 10, 320, 200), &host, Id + 1));
    FillFiftyThousand(first);
    // Matches IF99_2400 to IF99_2499, the codes of the last 中金 sub-group, although the typed
    // letters are lower case.
    TypeInto(InfoOf(first.m_hWnd).hwndItem, L"if99_");
    EXPECT_EQ(first.GetCount(), 100) << "中金 is searched whatever the first letter";
    EXPECT_TRUE(first.GetDroppedState());
    first.ShowDropDown(FALSE);
}

// The second generation owner-drawn in its dark default colours, the first in its white; the
// press on the button opens the groups of the first table.
TEST(StockComboTest, LooksClosedHoveredAndOpen)
{
    Host host(200, 150);
    CVkStockCombox2 second;
    // An owner-drawn combo keeps the text of its items only with CBS_HASSTRINGS; without it the
    // names could not be read back below.
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                              CRect(10, 10, 95, 130), &host, Id));
    Fill(second);
    CVkStockCombox first;
    ASSERT_TRUE(first.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN, CRect(105, 10, 190, 130), &host, Id + 1));
    Fill(first);
    ::SetWindowTextW(InfoOf(first.m_hWnd).hwndItem, L"rb2405");
    ExpectWindowLikeGolden(host.m_hWnd, "stock_closed.png");
    platform::headless::MouseMove(40, 20);
    ExpectWindowLikeGolden(host.m_hWnd, "stock_closed.png");
    PressButton(second);
    platform::headless::PumpUntilIdle();
    ASSERT_TRUE(second.GetDroppedState());
    EXPECT_EQ(ItemsOf(second.m_hWnd), (std::vector<std::wstring> { L"C", L"R" }));
    // The drop list is a window of its own, so the picture is taken from the screen instead of the
    // host window.
    ExpectScreenAreaLikeGolden(host.m_hWnd, "stock2_open.png");
    // Closed before the other combo opens, or this list could show up in the next picture.
    second.ShowDropDown(FALSE);
    PressButton(first);
    platform::headless::PumpUntilIdle();
    ASSERT_TRUE(first.GetDroppedState());
    ::HideCaret(InfoOf(first.m_hWnd).hwndItem);  // a blinking caret has no fixed picture
    ExpectScreenAreaLikeGolden(host.m_hWnd, "stock1_open.png");
    first.ShowDropDown(FALSE);
}

}  // namespace
}  // namespace stock_combo_test
}  // namespace combotest
