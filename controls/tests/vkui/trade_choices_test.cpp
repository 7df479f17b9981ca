// The order panels' choice controls: shareholder codes of an entity account (through a fake
// account manager), the stock market-price types, the futures and option price types by the
// edit's run-time class, and the hedge flag.
#include <gtest/gtest.h>

#include <set>

#include "../dialogs/dialog_fixture.h"
#include "../account_fakes.h"
#include "FakeTheme.h"
#include "controls/VKUITradeChoices.h"
#include "controls/VkPriceSpinEdit.h"
#include "controls/VkPriceSpinEdit2.h"
#include "platform/afx/afxctrls.h"
#include "platform/afx/afxstr.h"
#include "platform/winuser_controls.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace trade_choices_test {

namespace {

using Veko::Utility::Handle;
using Pairs = std::vector<std::pair<std::wstring, std::wstring>>;

using accounttest::FakeAccount;
using accounttest::FakeAccountMgr;

// Builds one trading account record: 52 holds the code, 54 the market, 168 the primary flag and
// 161 the seat. A null argument leaves its key out, which differs from an empty text; the flag
// cases below depend on that.
Json::Value TradeAccount(const wchar_t* code, const wchar_t* market, const wchar_t* primary, const wchar_t* seat = nullptr)
{
    Json::Value a(Json::objectValue);
    if (code) a[L"52"] = code;
    if (market) a[L"54"] = market;
    if (primary) a[L"168"] = primary;
    if (seat) a[L"161"] = seat;
    return a;
}

// The entity account as the library receives it. The id is what the account manager is asked for,
// and A1 is the one the fixture knows.
Json::Value Record(const wchar_t* id)
{
    Json::Value r(Json::objectValue);
    r[L"EAccountID"] = id;
    return r;
}

// These three classes open the edits' display and data lists to the tests. The library still
// recognises them, because it accepts classes derived from the price edits.
class PriceEdit1 : public CVkPriceHSpinEdit {
public:
    using CVkPriceHSpinEdit::m_vecDisplay;
    using CVkPriceHSpinEdit::m_vecItemData;
};
class PriceEdit2 : public CVkPriceHSpinEdit2 {
public:
    using CVkPriceHSpinEdit2::m_vecDisplay;
    using CVkPriceHSpinEdit2::m_vecItemData;
};
// Names the members through the horizontal edit, which compiles because the upright edit derives
// from it.
class PriceEditV2 : public CVkPriceVSpinEdit2 {
public:
    using CVkPriceHSpinEdit2::m_vecDisplay;
    using CVkPriceHSpinEdit2::m_vecItemData;
};

// Joins the label and data lists by position. It stops at the shorter one, so lists of unequal
// length show up as missing pairs and not as a read past the end.
template <class Edit>
Pairs Entries(const Edit& edit)
{
    Pairs pairs;
    for (size_t i = 0; i < edit.m_vecDisplay.size() && i < edit.m_vecItemData.size(); ++i)
        pairs.emplace_back(edit.m_vecDisplay[i], edit.m_vecItemData[i]);
    return pairs;
}

class ChoicesTest : public testing::Test {
protected:
    // The manager is registered with one account, whose trading accounts each test fills through
    // Accounts. The combo box is a child of the host.
    ChoicesTest()
    {
        stage.AddRegistry();
        stage.registry->RegisterAPI(manager);
        manager->accounts.push_back(account);
        EXPECT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, HWND(), HMENU()));
        EXPECT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(0, 0, 200, 120), &host, 10));
    }
    // Takes the combo box's window down with the host before the members are destroyed.
    ~ChoicesTest() override { host.DestroyWindow(); }

    // Replaces the whole list, so a test can call it again for a new case without leftovers.
    void Accounts(std::initializer_list<Json::Value> list)
    {
        Json::Value accounts(Json::arrayValue);
        for (const Json::Value& a : list) accounts.append(a);
        account->tradeAccounts = accounts;
    }
    // Reads the box as the user and the library see it: the label and the bit value stored as item
    // data, in display order.
    std::vector<std::pair<std::wstring, unsigned>> Items()
    {
        std::vector<std::pair<std::wstring, unsigned>> items;
        for (int i = 0; i < combo.GetCount(); ++i) {
            CString label;
            combo.GetLBText(i, label);
            items.emplace_back(label.GetString(), static_cast<unsigned>(combo.GetItemData(i)));
        }
        return items;
    }
    // Passes in a known text, because the library leaves the string alone when it finds no
    // exchange. Getting 原值 back therefore means that nothing was written.
    CString Exchange(const wchar_t* before = L"原值")
    {
        CString exchange(before);
        VKUI_GetExchangeByGddm(&combo, exchange);
        return exchange;
    }

    uitest::ContainerStage stage;
    Handle<FakeAccountMgr> manager { new FakeAccountMgr };
    Handle<FakeAccount> account { new FakeAccount(Json::Value(L"A1"), Json::Value()) };
    CWnd host;
    CComboBox combo;
};

}  // namespace

TEST_F(ChoicesTest, ShareholderCodesComePrimaryFirstWithTheirBits)
{
    // The primary code is put last on purpose, after an empty code and a bare number, so that its
    // first place in the box can't come from the input order.
    Accounts({ TradeAccount(L"A200", L"SHSE-A", L"0"), TradeAccount(L"", L"SHSE-A", L"1"), Json::Value(7),
               TradeAccount(L"A100", L"SHSE-A", L"1") });
    VKUI_InitGddm(Record(L"A1"), &combo);
    EXPECT_EQ(Items(), (std::vector<std::pair<std::wstring, unsigned>> { { L"沪A  A100", 1 }, { L"沪A  A200", 2 } }))
        << "the empty code and the element that is no record left out";
    EXPECT_EQ(combo.GetCurSel(), 0);
    // One request to the account, whose filter is checked next.
    ASSERT_EQ(account->filters.size(), 1u);
    EXPECT_TRUE(account->filters[0].isNull()) << "every trading account";
}

TEST_F(ChoicesTest, EachShareholderCodeGetsTheBitAndLabelOfItsMarketAndFlag)
{
    // Primary and other codes give 1 and 2 for SHSE-A, 4 and 8 for SZSE-A; SHSE-B gives 16 and
    // SZSE-B 32. What fits nowhere gets 64 and the bare code as label. A missing flag counts like
    // 0 but an empty one gives 64, "10" counts like 1, and market names are matched with their
    // case.
    const struct {
        const wchar_t* market;
        const wchar_t* flag;
        const wchar_t* label;
        unsigned bits;
    } cases[] = {
        { L"SHSE-A", L"1", L"沪A  C1", 1 },  { L"SHSE-A", L"0", L"沪A  C1", 2 },  { L"SZSE-A", L"1", L"深A  C1", 4 },
        { L"SZSE-A", L"0", L"深A  C1", 8 },  { L"SZSE-A", nullptr, L"深A  C1", 8 }, { L"SHSE-A", L"10", L"沪A  C1", 1 },
        { L"SHSE-B", L"1", L"沪B  C1", 16 }, { L"SHSE-B", L"7", L"沪B  C1", 16 }, { L"SZSE-B", L"0", L"深B  C1", 32 },
        { L"SHSE-A", L"2", L"C1", 64 },      { L"SZSE-A", L"", L"C1", 64 },      { L"HKEX", L"1", L"C1", 64 },
        { nullptr, L"1", L"C1", 64 },        { L"shse-a", L"1", L"C1", 64 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.market ? c.market : L"-") << " " << (c.flag ? c.flag : L"-"));
        Accounts({ TradeAccount(L"C1", c.market, c.flag) });
        // The same box is filled again for each case, so the single expected item also shows that
        // the old items are removed first.
        VKUI_InitGddm(Record(L"A1"), &combo);
        EXPECT_EQ(Items(), (std::vector<std::pair<std::wstring, unsigned>> { { c.label, c.bits } }));
    }
}

TEST_F(ChoicesTest, WithoutTheAccountsIdNothingChangesAndAnUnknownAccountEmptiesTheBox)
{
    // An item that must survive the two calls without an account id: one record lacks the id, the
    // other is no record at all.
    combo.AddString(L"旧");
    VKUI_InitGddm(Json::Value(Json::objectValue), &combo);
    VKUI_InitGddm(Json::Value(L"A1"), &combo);
    EXPECT_EQ(combo.GetCount(), 1);
    // The manager was not even asked, so the missing id is noticed before the look-up.
    EXPECT_EQ(manager->lookups, 0);

    // Here an id is given but no account has it. The old item goes and nothing is selected, so
    // codes of an earlier account don't stay on offer.
    VKUI_InitGddm(Record(L"B9"), &combo);
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR);

    for (const Json::Value& list : { Json::Value(L"A100"), Json::Value(5), Json::Value() }) {
        account->tradeAccounts = list;
        VKUI_InitGddm(Record(L"A1"), &combo);
        EXPECT_EQ(combo.GetCount(), 0) << "a list that is no array or object";
    }
    // An object is accepted as well as an array: its members are taken as the accounts and their
    // names are ignored.
    Json::Value byName(Json::objectValue);
    byName[L"x"] = TradeAccount(L"0300", L"SZSE-A", L"1");
    account->tradeAccounts = byName;
    VKUI_InitGddm(Record(L"A1"), &combo);
    EXPECT_EQ(Items(), (std::vector<std::pair<std::wstring, unsigned>> { { L"深A  0300", 4 } }));

    // A missing box and one without a window are both passed over.
    VKUI_InitGddm(Record(L"A1"), nullptr);
    CComboBox unmade;
    VKUI_InitGddm(Record(L"A1"), &unmade);
}

TEST_F(ChoicesTest, WithoutTheAccountManagerTheShareholderFunctionsRaise)
{
    // With the manager gone the functions raise, unlike an unknown account, which just gives an
    // empty box.
    stage.registry->UnregisterAPI(manager);
    EXPECT_THROW(VKUI_InitGddm(Record(L"A1"), &combo), Veko::Utility::NullHandleException);
    std::wstring seat;
    EXPECT_THROW(VKUI_GetXwhByGddm(Record(L"A1"), L"A100", &seat), Veko::Utility::NullHandleException);
}

TEST_F(ChoicesTest, SelectingByExchangeAndByCodeAndReadingTheExchangeBack)
{
    // In the box A100 stands at 0, the two SZSE-A codes at 1 and 2, C500 at 3 and H800 at 4. The
    // selections below are these positions.
    Accounts({ TradeAccount(L"A100", L"SHSE-A", L"1"), TradeAccount(L"0300", L"SZSE-A", L"0"),
               TradeAccount(L"0301", L"SZSE-A", L"1"), TradeAccount(L"C500", L"SHSE-B", L"0"),
               TradeAccount(L"H800", L"HKEX", L"0") });
    VKUI_InitGddm(Record(L"A1"), &combo);
    // The cases build on each other. HKEX moves the selection to 4, and the two exchanges without
    // a match then leave it there. H800 carries 64, which names no exchange, so reading back
    // leaves the caller's text.
    const struct {
        const wchar_t* exchange;
        int selected;
        const wchar_t* readBack;
    } cases[] = {
        { L"SZSE-A", 1, L"SZSE-A" }, { L"SHSE-A", 0, L"SHSE-A" }, { L"SHSE-B", 3, L"SHSE-B" },
        { L"HKEX", 4, L"原值" },     { L"SZSE-B", 4, L"原值" },   { L"", 4, L"原值" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exchange);
        VKUI_ChangeGddm(&combo, c.exchange);
        EXPECT_EQ(combo.GetCurSel(), c.selected) << "the first of the exchange, primary or not; none keeps it";
        EXPECT_STREQ(Exchange().GetString(), c.readBack);
    }
    // A part of the code is enough here: C50 finds C500. The seat look-up, in contrast, wants the
    // exact code.
    VKUI_ChangeGddmByGddm(&combo, L"C50");
    EXPECT_EQ(combo.GetCurSel(), 3);
    VKUI_ChangeGddmByGddm(&combo, L"999");
    EXPECT_EQ(combo.GetCurSel(), 3);
    // With nothing selected there is no bit value to translate, so the caller's text stays.
    combo.SetCurSel(-1);
    EXPECT_STREQ(Exchange().GetString(), L"原值");
    VKUI_ChangeGddm(nullptr, L"SZSE-A");
    VKUI_ChangeGddmByGddm(nullptr, L"A");
    CString untouched(L"原值");
    VKUI_GetExchangeByGddm(nullptr, untouched);
}

TEST_F(ChoicesTest, SeatAndCodeLookUpsTakeTheFirstMatchAndLeaveTheOutputOtherwise)
{
    // A100 appears twice with different seats to show that the first one wins. 0300 has no seat
    // entry at all.
    Accounts({ TradeAccount(L"A100", L"SHSE-A", L"1", L"S1"), TradeAccount(L"A100", L"SHSE-A", L"0", L"S2"),
               TradeAccount(L"0300", L"SZSE-A", L"0"), TradeAccount(L"0301", L"SZSE-A", L"1", L"S4") });
    std::wstring seat = L"旧";
    VKUI_GetXwhByGddm(Record(L"A1"), L"A100", &seat);
    EXPECT_EQ(seat, L"S1");
    VKUI_GetXwhByGddm(Record(L"A1"), L"0300", &seat);
    EXPECT_EQ(seat, L"") << "a missing seat is empty";
    // Set back to a known text, since the call before emptied it and a further untouched result
    // could not be told apart.
    seat = L"旧";
    VKUI_GetXwhByGddm(Record(L"A1"), L"A10", &seat);
    EXPECT_EQ(seat, L"旧") << "exact codes only";
    VKUI_GetXwhByGddm(Json::Value(Json::objectValue), L"A100", &seat);
    EXPECT_EQ(seat, L"旧") << "no id: no account";

    std::wstring code = L"旧";
    // The look-up takes 0300 although 0301 is flagged as primary: here the order of the list
    // decides and not the flag.
    VKUI_GetGddmByScdm(Record(L"A1"), L"SZSE-A", &code);
    EXPECT_EQ(code, L"0300");
    code = L"旧";
    VKUI_GetGddmByScdm(Record(L"A1"), L"SHSE-B", &code);
    EXPECT_EQ(code, L"旧");
    VKUI_GetGddmByScdm(Record(L"A1"), L"SZSE-A", nullptr);
}

TEST_F(ChoicesTest, StockMarketPriceTypesInAComboBox)
{
    VKUI_InitStockMarKetPrice(&combo, L"SZSE-A");
    // The item data are the type codes as characters. There is no b in this list, which the
    // unknown-code check below uses.
    const std::vector<std::pair<std::wstring, unsigned>> shenzhen {
        { L"最优五档立即成交剩余撤单", 'a' }, { L"立即成交剩余撤单", 'c' }, { L"全部成交否则撤单", 'd' },
        { L"对方最优价格", 'e' },             { L"本方最优价格", 'f' },
    };
    EXPECT_EQ(Items(), shenzhen);
    EXPECT_EQ(VKUI_GetStockMarKetPrice(&combo), 'a');
    VKUI_ChangeStockMarKetPrice(&combo, 'e');
    EXPECT_EQ(VKUI_GetStockMarKetPrice(&combo), 'e');
    // The code b belongs to the other exchanges' list, so with the SZSE-A list it matches no item.
    VKUI_ChangeStockMarKetPrice(&combo, 'b');
    EXPECT_EQ(VKUI_GetStockMarKetPrice(&combo), 'e') << "an unknown code keeps the selection";

    const std::vector<std::pair<std::wstring, unsigned>> others { { L"最优五档立即成交剩余撤单", 'a' },
                                                                  { L"最优五档立即成交剩余转限价", 'b' } };
    // Anything but the exact SZSE-A gets the two-entry list, including an empty name and the
    // lower-case spelling. Each call also selects the first item again.
    for (const wchar_t* exchange : { L"SHSE-A", L"", L"szse-a" }) {
        VKUI_InitStockMarKetPrice(&combo, exchange);
        EXPECT_EQ(Items(), others) << exchange;
        EXPECT_EQ(combo.GetCurSel(), 0);
    }
    // Visible but without a selection, the box answers CB_ERR.
    combo.SetCurSel(-1);
    EXPECT_EQ(VKUI_GetStockMarKetPrice(&combo), CB_ERR);
    // Still nothing is selected, so getting 0 instead of CB_ERR shows that visibility is looked at
    // before the selection.
    combo.ShowWindow(SW_HIDE);
    EXPECT_EQ(VKUI_GetStockMarKetPrice(&combo), 0) << "hidden";
    EXPECT_EQ(VKUI_GetStockMarKetPrice(nullptr), 0);
}

TEST_F(ChoicesTest, StockMarketPriceTypesInAPriceEditAndNotInOtherClasses)
{
    PriceEdit1 edit;
    ASSERT_TRUE(edit.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 130, 160, 154), &host, 20, 21));
    VKUI_InitStockMarKetPrice(&edit, L"SZSE-A");
    // A price edit keeps its codes as one-letter texts, where the combo box has numbers. The
    // entries are compared as a set, so this test says nothing about their order.
    const Pairs entries = Entries(edit);
    using Set = std::set<std::pair<std::wstring, std::wstring>>;
    const Set shenzhen { { L"最优五档立即成交剩余撤单", L"a" }, { L"立即成交剩余撤单", L"c" }, { L"全部成交否则撤单", L"d" },
                         { L"对方最优价格", L"e" }, { L"本方最优价格", L"f" } };
    EXPECT_EQ(Set(entries.begin(), entries.end()), shenzhen);
    // The code is handed over as a character and comes back as one, although the edit stores it as
    // text.
    VKUI_ChangeStockMarKetPrice(&edit, 'd');
    EXPECT_EQ(VKUI_GetStockMarKetPrice(&edit), 'd');

    // An ordinary edit is a window too but no price edit, so it gets no list, keeps its text and
    // reports 0.
    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 160, 100, 180), &host, 30));
    plain.SetWindowText(L"原文");
    VKUI_InitStockMarKetPrice(&plain, L"SZSE-A");
    EXPECT_EQ(VKUI_GetStockMarKetPrice(&plain), 0);
    CString text;
    plain.GetWindowText(text);
    EXPECT_STREQ(text.GetString(), L"原文");
}

TEST_F(ChoicesTest, FuturesPriceTypesByFunctionAndByExchangeCode)
{
    // The expected lists are compared entry by entry, so order counts. This one has the five basic
    // prices followed by the upper and lower limit.
    const Pairs arbitrage { { L"对手价", L"1" }, { L"对手价超一", L"2" }, { L"对手价超二", L"3" }, { L"挂单价", L"4" },
                            { L"最新价", L"5" }, { L"涨停价", L"d" },     { L"跌停价", L"e" } };
    // Differs from the list above in more than its two extra codes j and i: the latest price
    // stands before the queue price.
    const Pairs shfeOption { { L"对手价", L"1" }, { L"对手价超一", L"2" }, { L"对手价超二", L"3" },
                             { L"最新价", L"5" }, { L"挂单价", L"4" },     { L"挂单价超一", L"j" },
                             { L"涨停价", L"d" }, { L"跌停价", L"e" },     { L"停板价", L"i" } };
    // The basic seven with four market order types, 9 and a to c, put in before the limits.
    const Pairs cffex { { L"对手价", L"1" },   { L"对手价超一", L"2" }, { L"对手价超二", L"3" }, { L"挂单价", L"4" },
                        { L"最新价", L"5" },   { L"一档剩撤", L"9" },   { L"一档剩转限", L"a" }, { L"五档剩撤", L"b" },
                        { L"五档剩转限", L"c" }, { L"涨停价", L"d" },   { L"跌停价", L"e" } };
    // The basic seven with the market price, code 6, put in before the limits.
    const Pairs czce { { L"对手价", L"1" }, { L"对手价超一", L"2" }, { L"对手价超二", L"3" }, { L"挂单价", L"4" },
                       { L"最新价", L"5" }, { L"市价", L"6" },       { L"涨停价", L"d" },     { L"跌停价", L"e" } };
    // The five basic prices without the limits. The list after it has the same five with the last
    // two exchanged.
    const Pairs shortList { { L"对手价", L"1" }, { L"对手价超一", L"2" }, { L"对手价超二", L"3" }, { L"挂单价", L"4" },
                            { L"最新价", L"5" } };
    const Pairs latestFirst { { L"对手价", L"1" }, { L"对手价超一", L"2" }, { L"对手价超二", L"3" }, { L"最新价", L"5" },
                              { L"挂单价", L"4" } };

    // One edit serves all the calls that follow, so each call has to replace the list it finds;
    // entries left from the one before would break the comparison.
    PriceEdit2 edit;
    ASSERT_TRUE(edit.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 130, 160, 154), &host, 20, 21));
    using Init = void (*)(CWnd*);
    // Twelve functions share four lists; several names lead to the same entries.
    const std::pair<Init, const Pairs*> functions[] = {
        { VKUI_InitArbitragePrice, &arbitrage }, { VKUI_InitCffexOPrice, &arbitrage },
        { VKUI_InitDecOPrice, &arbitrage },      { VKUI_InitGFEXOPrice, &arbitrage },
        { VKUI_InitIneFPrice, &arbitrage },      { VKUI_InitShfeFPrice, &arbitrage },
        { VKUI_InitShfeOptionPrice, &shfeOption }, { VKUI_InitCffexFPrice, &cffex },
        { VKUI_InitCZCEFPrice, &czce },          { VKUI_InitDecFPrice, &czce },
        { VKUI_InitDefaultPrice, &czce },        { VKUI_InitGFEXFPrice, &czce },
    };
    for (std::size_t i = 0; i < std::size(functions); ++i) {
        functions[i].first(&edit);
        EXPECT_EQ(Entries(edit), *functions[i].second) << i;
    }

    // The number 0 and the character '0' are different codes: the first gives the short list, the
    // second falls to the same list as the unknown 'z'. Only '7' gives the list with the four
    // market order types.
    const std::pair<unsigned, const Pairs*> codes[] = {
        { 0, &shortList }, { '1', &arbitrage }, { '2', &arbitrage }, { '4', &arbitrage }, { '8', &arbitrage },
        { '9', &arbitrage }, { 'c', &arbitrage }, { 'e', &arbitrage }, { 'f', &arbitrage }, { '7', &cffex },
        { 'a', &latestFirst }, { '6', &czce }, { '0', &czce }, { 'z', &czce },
    };
    for (const auto& [code, list] : codes) {
        VKUI_InitFuturePrice(&edit, code);
        EXPECT_EQ(Entries(edit), *list) << code;
    }

    // The first-generation edit is another class and has to be recognised separately, with the
    // same entries as result.
    PriceEdit1 first;
    ASSERT_TRUE(first.Create(L"", WS_CHILD | WS_VISIBLE, CRect(0, 160, 160, 184), &host, 22, 23));
    VKUI_InitFuturePrice(&first, '6');
    EXPECT_EQ(Entries(first), czce);
    // Never created as a window, and still filled: the list belongs to the object and needs no
    // window.
    PriceEditV2 upright;
    VKUI_InitCffexFPrice(&upright);
    EXPECT_EQ(Entries(upright), cffex) << "the upright edit is a horizontal one underneath";

    CEdit plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 190, 100, 210), &host, 30));
    // These calls have nothing to fill, neither in a plain edit nor for a null pointer, and must
    // simply return.
    VKUI_InitCZCEFPrice(&plain);
    VKUI_InitFuturePrice(&plain, '6');
    VKUI_InitFuturePrice(nullptr, '6');
    VKUI_InitArbitragePrice(nullptr);
}

TEST_F(ChoicesTest, TheHedgeFlagSelectsItsItemOrElseTheFirst)
{
    // The fallback to the first item finds none in an empty box, so the selection stays at CB_ERR.
    VKUI_ChangeHedge(&combo, 3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "an empty box";
    // The flag is stored as item data and differs from the position: 保值 has the flag 3 but stands
    // at 2, so a selection by position would be noticed.
    for (const auto& [label, data] : { std::pair { L"投机", 1 }, std::pair { L"套利", 2 }, std::pair { L"保值", 3 } })
        combo.SetItemData(combo.AddString(label), static_cast<DWORD_PTR>(data));
    VKUI_ChangeHedge(&combo, 3);
    EXPECT_EQ(combo.GetCurSel(), 2);
    // No item carries 9. The choice goes back to the first item and does not stay at 2, unlike the
    // price type, where an unknown code keeps the selection.
    VKUI_ChangeHedge(&combo, 9);
    EXPECT_EQ(combo.GetCurSel(), 0);
    VKUI_ChangeHedge(nullptr, 1);
    // A box object without a window, which must be left alone like the null pointer above.
    CComboBox unmade;
    VKUI_ChangeHedge(&unmade, 1);
}

}  // namespace trade_choices_test
