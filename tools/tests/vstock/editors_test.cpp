// The spread editors headless over the real quote tables and the arbitrage files of the test's
// installation: the related varieties dialog, the complex, calendar and inter-variety editors,
// and the combo with its edit row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ListViewRows.h"
#include "VStockStage.h"
#include "platform/codec.h"
#include "platform/commctrl_listview.h"
#include "sdk/files/JsonFile.h"
#include "sdk/util/JsonConvert.h"
#include "tools/vstock/DlgVStockRelativeVariety.h"
#include "tools/vstock/DlgVStockSetComplex.h"
#include "tools/vstock/DlgVStockSetDifCycle.h"
#include "tools/vstock/DlgVStockSetDifVariety.h"
#include "tools/vstock/StockCombox.h"
#include "tools/vstock/VStockConfig.h"

namespace {

namespace hl = platform::headless;
using Texts = std::vector<std::wstring>;
using vstocktest::VStockStage;
using zrtools::CDlgVStockRelativeVariety;

// The buffer starts zeroed, so a window without text gives an empty string. Longer texts are cut
// at 511 characters.
std::wstring TextOf(HWND window)
{
    wchar_t text[512] {};
    ::GetWindowTextW(window, text, 512);
    return text;
}

// Returns one column in the order shown, so an expectation checks the order of the rows along with
// their texts.
Texts Rows(CWnd& dialog, int id, int column = 0)
{
    Texts rows;
    const HWND list = ::GetDlgItem(dialog.GetSafeHwnd(), id);
    for (int row = 0; row < toolstest::ListRowCount(list); ++row) rows.push_back(toolstest::ListCellText(list, row, column));
    return rows;
}

// Drops the newlines at the end of the writer's text, so stored JSON can be compared with a
// one-line literal.
std::wstring Compact(const Json::Value& value)
{
    std::wstring text = JsonToFastText(value);
    while (!text.empty() && text.back() == L'\n') text.pop_back();
    return text;
}

void SelectRow(CWnd& dialog, int id, int row)
{
    toolstest::SelectListRow(::GetDlgItem(dialog.GetSafeHwnd(), id), row, dialog.GetSafeHwnd(), id);
}

// Sends the command a button sends its dialog when clicked. SendMessage returns after the handler
// has run, so boxes and rows can be checked on the next line.
void Click(CWnd& dialog, int id)
{
    ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                   static_cast<LPARAM>(::GetDlgItem(dialog.GetSafeHwnd(), id).value));
}

// CB_GETLBTEXT is told no buffer size, so items read here must stay below 256 characters.
Texts ComboItems(HWND combo)
{
    Texts items;
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// CB_SETCURSEL changes the choice without notifying the parent. The CBN_SELCHANGE is therefore
// sent by hand; without it the editor would keep the lists of the former choice.
void ChooseComboRow(CWnd& dialog, int id, int row)
{
    const HWND combo = ::GetDlgItem(dialog.GetSafeHwnd(), id);
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(row), 0);
    ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), static_cast<LPARAM>(combo.value));
}

// Fixture with three markets, five contracts and one relation, from rb to i. Tests that need other
// files write them and load the configuration again before they open an editor.
class SpreadEditors : public VStockStage {
protected:
    SpreadEditors()
    {
        // Market 2200 is added to the quote tables below but is in no collection, so the editors
        // do not offer it.
        WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"上期所": [2000], "大商所": [2100]}})");
        AddMarket(2000, L"上海期货交易所");
        AddMarket(2100, L"大连商品交易所");
        AddMarket(2200, L"郑州商品交易所");
        AddGroup(2000, 1, { 540 }, { 900 });
        AddGroup(2100, 1, { 540 }, { 900 });
        AddItem(2000, L"rb2705", L"螺纹钢2705", 1, 1, 0);
        AddItem(2000, L"rb2710", L"螺纹钢2710", 1, 1, 0);
        AddItem(2000, L"cu2705", L"沪铜2705", 1, 10, 0);
        AddItem(2100, L"i2705", L"铁矿石2705", 1, 10, 1);
        // A code of digits alone. It gives the variety "6  " that heads the lists of varieties
        // below and shows in contract lists by its name.
        AddItem(2100, L"600000", L"浦发银行", 1, 100, 2);
        RelateVarieties(R"({"rb  螺纹钢": ["i  铁矿石"]})");
        zrtools::VStockConfig& config = zrtools::GetVStockConfig();
        // Comes after the files and the contracts, since the varieties offered are built from
        // both.
        config.Reload();
        EXPECT_TRUE(host.CreateEx(0, AfxDefaultWndClass(), L"editors", WS_POPUP, 0, 0, 800, 600, HWND(), HMENU()));
    }
    // Runs before the base class takes its stage down. The window goes first, and the messages its
    // end leaves behind are handled while the quote tables still exist.
    ~SpreadEditors() override
    {
        host.DestroyWindow();
        platform::headless::PumpUntilIdle();
    }

    // Replaces the whole file. Binary mode keeps the text byte for byte, without line end
    // conversion.
    void WriteCfg(const std::string& name, const std::string& text) const
    {
        const auto path = root.Root() / "Cfg" / "ArbitrageCfg" / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }
    // Loads the relations alone; markets and varieties stay as the last Reload left them.
    void RelateVarieties(const std::string& text) const
    {
        WriteCfg("RelativeVStcok.json", text);
        zrtools::GetVStockConfig().LoadRelativeVarieties();
    }
    // Reads the file the dialog saves to, under the same name RelateVarieties writes, and asks for
    // no file cache because the dialog has just rewritten it.
    Json::Value StoredRelations() const
    {
        return Veko::Utility::ReadJsonFile((root.Root() / "Cfg" / "ArbitrageCfg" / "RelativeVStcok.json").wstring(),
                                           { { L"NoFileCache", L"" } });
    }
    // Creates the editor modeless inside host and handles waiting messages, so its lists are
    // filled on return. Dialog must offer a static Template(). The tests destroy the window before
    // the object goes.
    template <class Dialog>
    std::unique_ptr<Dialog> OpenChild()
    {
        auto dialog = std::make_unique<Dialog>();
        EXPECT_TRUE(dialog->CreateIndirect(&Dialog::Template(), &host));
        hl::PumpUntilIdle();
        return dialog;
    }
    std::unique_ptr<CDlgVStockRelativeVariety> OpenRelations(const std::wstring& current)
    {
        auto dialog = std::make_unique<CDlgVStockRelativeVariety>();
        // Must precede CreateIndirect, which initialises the dialog and fills the rows for this
        // variety.
        dialog->SetCurrentVariety(current);
        EXPECT_TRUE(dialog->CreateIndirect(&CDlgVStockRelativeVariety::Template(), nullptr));
        // Shown, so that an ended dialog shows by being hidden.
        dialog->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return dialog;
    }
    void SetMultiple(Veko::STKPTR stock, double multiple)
    {
        // Reads the whole item, changes one field and writes it back, so name, codes and rate
        // survive.
        Veko::BaseItemData item;
        quotes->GetItemDataTo(stock, item);
        item.ContractMultiple = multiple;
        quotes->SetItemData(stock, item);
    }
    // The price is a whole number scaled by the contract's rate: 8125 for i2705, whose rate is 10,
    // means 812.5. UnlockQuote runs only after a lock that succeeded; a contract without a quote
    // is left alone.
    void SetQuote(const Veko::STKPTR& stock, int now)
    {
        if (Veko::DynItemData* stored = quotes->LockQuote(stock)) {
            stored->Now = now;
            quotes->UnlockQuote(stock);
        }
    }

    // Parent of the editors opened with OpenChild. The related varieties dialog has no parent.
    CWnd host;
};

TEST_F(SpreadEditors, RelatedVarietiesShowReversedAndAreStoredInTheListsOrder)
{
    RelateVarieties(R"({"rb  螺纹钢": ["a  A", 5, "b  B", "c  C"], "i  铁矿石": ["rb  螺纹钢"]})");
    auto dialog = OpenRelations(L"rb  螺纹钢");
    // The number is passed over and the entries after it still show.
    EXPECT_EQ(Rows(*dialog, CDlgVStockRelativeVariety::ListId, 1), (Texts { L"c  C", L"b  B", L"a  A" }));
    // Column 0 holds the name part of "a  A", column 1 the full entry.
    EXPECT_EQ(Rows(*dialog, CDlgVStockRelativeVariety::ListId, 0), (Texts { L"C", L"B", L"A" }));
    // The choices come from the contracts in the quote tables, sorted by code. The related entries
    // a, b and c have no contracts and are not offered.
    EXPECT_EQ(ComboItems(::GetDlgItem(dialog->GetSafeHwnd(), CDlgVStockRelativeVariety::CurrentId)),
              (Texts { L"6  ", L"cu  沪铜", L"i  铁矿石", L"rb  螺纹钢" }));
    Click(*dialog, IDOK);
    EXPECT_FALSE(::IsWindowVisible(dialog->GetSafeHwnd())) << "saved and closed";
    // The rows are stored from top to bottom and shown from last to first, so each save and reopen
    // turns the order round: stored a, b, c shows as c, b, a, is stored that way, and shows as a,
    // b, c next time. The second half of this test relies on it.
    EXPECT_EQ(Compact(StoredRelations()[L"rb  螺纹钢"]), LR"(["c  C","b  B","a  A"])");
    EXPECT_EQ(Compact(StoredRelations()[L"i  铁矿石"]), LR"(["rb  螺纹钢"])") << "the other varieties stay";
    EXPECT_TRUE(Boxes().empty());
    dialog->DestroyWindow();

    // Added on top and stored first; a second time refused.
    dialog = OpenRelations(L"rb  螺纹钢");
    ::SetDlgItemTextW(dialog->GetSafeHwnd(), CDlgVStockRelativeVariety::AddTextId, L"cu  沪铜");
    Click(*dialog, CDlgVStockRelativeVariety::AddId);
    Click(*dialog, CDlgVStockRelativeVariety::AddId);
    EXPECT_EQ(Boxes(), Texts { L"提示:已经添加了该品种！" });
    ::SetDlgItemTextW(dialog->GetSafeHwnd(), CDlgVStockRelativeVariety::AddTextId, L"");
    // With the text empty the button adds no row, so the list below has four entries and not five.
    Click(*dialog, CDlgVStockRelativeVariety::AddId);
    EXPECT_EQ(Rows(*dialog, CDlgVStockRelativeVariety::ListId, 1), (Texts { L"cu  沪铜", L"a  A", L"b  B", L"c  C" }));
    Click(*dialog, IDOK);
    EXPECT_EQ(Compact(StoredRelations()[L"rb  螺纹钢"]), LR"(["cu  沪铜","a  A","b  B","c  C"])");
    dialog->DestroyWindow();
}

TEST_F(SpreadEditors, RelatedVarietiesMoveDeleteAndRefuseWhatCannotBeSaved)
{
    RelateVarieties(R"({"rb  螺纹钢": ["a  A", "b  B"]})");
    auto dialog = OpenRelations(L"rb  螺纹钢");
    const int list = CDlgVStockRelativeVariety::ListId;
    // No row is selected yet, so the move is refused with a message. At either end of the list, by
    // contrast, a move does nothing and shows no box.
    Click(*dialog, CDlgVStockRelativeVariety::UpId);
    EXPECT_EQ(Boxes(), Texts { L"提示:至少选中一行 " });
    // Stored as a, b, the rows show as b, a; row 0 is therefore "b  B".
    SelectRow(*dialog, list, 0);
    Click(*dialog, CDlgVStockRelativeVariety::UpId);
    EXPECT_EQ(Rows(*dialog, list, 1), (Texts { L"b  B", L"a  A" })) << "the top row does not move up";
    Click(*dialog, CDlgVStockRelativeVariety::DownId);
    EXPECT_EQ(Rows(*dialog, list, 1), (Texts { L"a  A", L"b  B" }));
    // The selection has followed "b  B" to row 1. Had it stayed on row 0, this second move would
    // swap the rows back.
    Click(*dialog, CDlgVStockRelativeVariety::DownId);
    EXPECT_EQ(Rows(*dialog, list, 1), (Texts { L"a  A", L"b  B" })) << "the bottom row does not move down";
    // Boxes() hands over what was shown since the last call, so the message about the missing
    // selection is no longer in it.
    EXPECT_TRUE(Boxes().empty());
    // Deleting asks; the unattended answer is No.
    ::SendMessageW(::GetDlgItem(dialog->GetSafeHwnd(), list), LVM_SETSELECTIONMARK, 0, 1);
    Click(*dialog, CDlgVStockRelativeVariety::DeleteId);
    // The mark is on row 1, "b  B", and the question names the variety without its code.
    EXPECT_EQ(Boxes(), Texts { L"确认:删除 B" });
    EXPECT_EQ(Rows(*dialog, list, 1).size(), 2u);
    // One answer for each of the two deletions that follow. After the first, the remaining row is
    // row 0, so the mark has to be moved there.
    platform::ScriptDialogAnswers({ { IDYES }, { IDYES } });
    Click(*dialog, CDlgVStockRelativeVariety::DeleteId);
    ::SendMessageW(::GetDlgItem(dialog->GetSafeHwnd(), list), LVM_SETSELECTIONMARK, 0, 0);
    Click(*dialog, CDlgVStockRelativeVariety::DeleteId);
    EXPECT_TRUE(Rows(*dialog, list, 1).empty());
    // Takes the two questions away, so that the next comparison starts from an empty record.
    Boxes();
    Click(*dialog, IDOK);
    // Reading a missing member gives null as well, so the check that the key exists must come
    // first to tell a stored null from a variety that was dropped.
    ASSERT_TRUE(StoredRelations().isMember(L"rb  螺纹钢"));
    EXPECT_TRUE(StoredRelations()[L"rb  螺纹钢"].isNull()) << "an empty list stores null";
    dialog->DestroyWindow();

    // No current variety; then a folder that cannot be written keeps the dialog and its rows.
    dialog = OpenRelations(L"无此品种");
    // -1 is CB_ERR: a variety the combo does not list leaves it without a choice, and saving is
    // then refused.
    EXPECT_EQ(::SendMessageW(::GetDlgItem(dialog->GetSafeHwnd(), CDlgVStockRelativeVariety::CurrentId), CB_GETCURSEL, 0, 0), -1);
    Click(*dialog, IDOK);
    EXPECT_EQ(Boxes(), Texts { L"提示:当前品种不能为空" });
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd()));
    ::SetDlgItemTextW(dialog->GetSafeHwnd(), CDlgVStockRelativeVariety::CurrentId, L"typed  键入");
    ::SetDlgItemTextW(dialog->GetSafeHwnd(), CDlgVStockRelativeVariety::AddTextId, L"cu  沪铜");
    Click(*dialog, CDlgVStockRelativeVariety::AddId);
    const auto folder = root.Root() / "Cfg" / "ArbitrageCfg";
    std::filesystem::remove_all(folder);
    // A plain file now has the folder's name, so nothing can be created below it and the save
    // fails whatever rights the test runs with.
    std::ofstream(folder) << "a file where the folder was";
    Click(*dialog, IDOK);
    EXPECT_EQ(Boxes(), Texts { L"错误:关联品种保存失败！" });
    EXPECT_TRUE(::IsWindowVisible(dialog->GetSafeHwnd())) << "a failed save keeps the dialog open";
    EXPECT_EQ(Rows(*dialog, list, 1), Texts { L"cu  沪铜" }) << "the edits stay for another try";
    EXPECT_TRUE(zrtools::GetVStockConfig().GetRelatedVarieties(L"typed  键入").isNull()) << "nothing reloaded as saved";
    dialog->DestroyWindow();
}

TEST_F(SpreadEditors, TheComplexFormulaPrefixesTheFirstRateItHolds)
{
    // The rates' names decide the result; their values do not show up in the formula.
    Json::Value rates(Json::objectValue);
    rates[L"USDCNY"] = 7.1;
    rates[L"HKDCNY"] = 0.91;
    Json::Value many(Json::objectValue);
    // R9, R99 and R999 are names here too and are found inside R9999. As the prefix goes in front,
    // each of them gives the same V_FOREX_R9999.
    for (int i = 0; i < 10000; ++i) many[L"R" + std::to_wstring(i)] = i;
    const struct {
        std::wstring typed;
        Json::Value rates;
        std::wstring stored;
    } cases[] = {
        { L"a-b*usdcny", rates, L"A-B*V_FOREX_USDCNY" },
        { L"A*USDCNY-B*HKDCNY", rates, L"A*USDCNY-B*V_FOREX_HKDCNY" },
        { L"(a+b)/2", rates, L"(A+B)/2" },
        { L"a*usdcny+b*usdcny", rates, L"A*V_FOREX_USDCNY+B*V_FOREX_USDCNY" },
        { L"a-b*usdcny", Json::Value(L"not an object"), L"A-B*USDCNY" },
        { L"a-b*r9999", many, L"A-B*V_FOREX_R9999" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.typed));
        EXPECT_EQ(zrtools::ComplexFormula(c.typed, c.rates), c.stored);
    }
}

TEST_F(SpreadEditors, TheComplexEditorCollectsItsTickedLegsAndShowsTheirValues)
{
    auto editor = OpenChild<zrtools::CDlgVStockSetComplex>();
    using Complex = zrtools::CDlgVStockSetComplex;
    const HWND window = editor->GetSafeHwnd();
    EXPECT_EQ(::SendDlgItemMessageW(window, Complex::Legs[1].direction, CB_GETCURSEL, 0, 0), 1) << "B sells";
    EXPECT_EQ(TextOf(::GetDlgItem(window, Complex::Legs[0].quantity)), L"1");
    // Legs 0 and 2 are filled and leg 1 is left out, so the collected list closes the gap: its
    // entry 1 is the editor's leg 2.
    editor->SetLegContract(0, Veko::STKPTR(2000, L"rb2705"));
    editor->SetLegContract(2, Veko::STKPTR(2100, L"i2705"));
    EXPECT_EQ(TextOf(::GetDlgItem(window, Complex::Legs[0].code)), L"螺纹钢2705(rb2705)");
    EXPECT_EQ(editor->LegKey(0), Veko::STKPTR(2000, L"rb2705"));
    // Setting a contract ticks the leg's box by itself; the test never ticked it.
    EXPECT_EQ(::IsDlgButtonChecked(window, Complex::Legs[2].box), BST_CHECKED);
    ::SetDlgItemTextW(window, Complex::Legs[2].quantity, L"3");
    const auto& legs = editor->CollectLegs();
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].CodeText, L"rb2705");
    EXPECT_EQ(legs[1].CodeText, L"i2705");
    EXPECT_EQ(legs[1].QuantityText, L"3");
    EXPECT_FALSE(legs[1].Direction);
    EXPECT_EQ(legs[1].Stock, Veko::STKPTR(2100, L"i2705"));
    // A ticked leg without a contract, then one without a quantity.
    ::CheckDlgButton(window, Complex::Legs[1].box, BST_CHECKED);
    // One ticked leg that is incomplete empties the whole result, although legs 0 and 2 are still
    // in order. Each of the two attempts shows one box, checked together below.
    EXPECT_TRUE(editor->CollectLegs().empty());
    ::CheckDlgButton(window, Complex::Legs[1].box, BST_UNCHECKED);
    ::SetDlgItemTextW(window, Complex::Legs[2].quantity, L"");
    EXPECT_TRUE(editor->CollectLegs().empty());
    EXPECT_EQ(Boxes(), (Texts { L"提示:合约不能为空", L"提示:数量不合法" }));

    // Values: i2705 at 812.5 (rate 10) × 100 × 2; rb2705 at 3500 × 10.
    SetMultiple(Veko::STKPTR(2100, L"i2705"), 100);
    // Neither the multiple nor the quote refreshes the editor here. The change of the quantity
    // does: 8125 / 10 × 100 × 2 = 162500.
    SetQuote(Veko::STKPTR(2100, L"i2705"), 8125);
    ::SetDlgItemTextW(window, Complex::Legs[2].quantity, L"2");
    // No product information: the value and a blank.
    EXPECT_EQ(TextOf(::GetDlgItem(window, Complex::Legs[2].value)), L"162500.000 ");
    SetMultiple(Veko::STKPTR(2000, L"rb2705"), 10);
    SetQuote(Veko::STKPTR(2000, L"rb2705"), 3500);
    ::SendMessageW(window, zrtools::WM_VSTOCK_LEG_QUOTE, 0, 0);
    EXPECT_EQ(TextOf(::GetDlgItem(window, Complex::Legs[0].value)), L"35000.000 ");
    ::SetDlgItemTextW(window, Complex::Legs[0].quantity, L"0");
    EXPECT_EQ(TextOf(::GetDlgItem(window, Complex::Legs[0].value)), L"--") << "a value of 0 keeps the dashes";
    EXPECT_EQ(editor->GetReverseOpen(), L"0");
    editor->DestroyWindow();
}

// Needs no windows or quote tables, hence a plain TEST. Codes are matched with their case, so
// "twd" names nothing.
TEST(SpreadCurrencies, ACurrencyCodeNamesItsCurrencyAndAnyOtherNothing)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        { L"CNY", L"人民币" }, { L"USD", L"美元" }, { L"JPY", L"日元" }, { L"HKD", L"港币" },
        { L"MYR", L"马来币" }, { L"TWD", L"台湾币" }, { L"twd", L"" }, { L"", L"" }, { L"91", L"" },
    };
    for (const auto& [code, name] : cases) EXPECT_EQ(zrtools::CurrencyName(code), name) << platform::WideToUtf8(code);
}

TEST_F(SpreadEditors, TheCalendarEditorOffersAVarietysContractsAndNamesThePair)
{
    auto editor = OpenChild<zrtools::CDlgVStockSetDifCycle>();
    using Cycle = zrtools::CDlgVStockSetDifCycle;
    // The markets appear under their names in the quote tables, not under the names of their
    // collections.
    EXPECT_EQ(ComboItems(::GetDlgItem(editor->GetSafeHwnd(), Cycle::MarketId)), (Texts { L"上海期货交易所", L"大连商品交易所" }));
    // The first market is chosen on opening, so its varieties are there without a selection by the
    // test.
    EXPECT_EQ(ComboItems(::GetDlgItem(editor->GetSafeHwnd(), Cycle::VarietyId)), (Texts { L"cu  沪铜", L"rb  螺纹钢" }));
    ChooseComboRow(*editor, Cycle::VarietyId, 1);
    EXPECT_EQ(Rows(*editor, Cycle::FirstListId), (Texts { L"rb2705", L"rb2710" }));
    EXPECT_EQ(Rows(*editor, Cycle::SecondListId), (Texts { L"rb2705", L"rb2710" }));
    SelectRow(*editor, Cycle::FirstListId, 1);
    EXPECT_EQ(editor->GetVStockName(), L"rb2710-") << "a leg without a row leaves its part empty";
    SelectRow(*editor, Cycle::SecondListId, 1);
    EXPECT_EQ(editor->GetVStockName(), L"rb2710-rb2710");
    const auto& legs = editor->CollectLegs();
    ASSERT_EQ(legs.size(), 2u) << "one contract on both legs";
    EXPECT_EQ(legs[0].CodeText, L"rb2710");
    // False buys and true sells, which fits the expression A-B: the first leg less the second.
    EXPECT_FALSE(legs[0].Direction);
    EXPECT_TRUE(legs[1].Direction);
    EXPECT_EQ(editor->GetExpress(), L"A-B");
    EXPECT_EQ(editor->GetVStockType(), L"跨期");

    // Digit-only codes show by name and come back as codes.
    ChooseComboRow(*editor, Cycle::MarketId, 1);
    ChooseComboRow(*editor, Cycle::VarietyId, 0);
    // A code of digits keys by its first digit; the name has none to give.
    EXPECT_EQ(ComboItems(::GetDlgItem(editor->GetSafeHwnd(), Cycle::VarietyId)), (Texts { L"6  ", L"i  铁矿石" }));
    // The list shows the name because the code is digits alone. The collected leg must still carry
    // 600000, so the code cannot be taken from the row's text.
    EXPECT_EQ(Rows(*editor, Cycle::FirstListId), Texts { L"浦发银行" });
    SelectRow(*editor, Cycle::FirstListId, 0);
    SelectRow(*editor, Cycle::SecondListId, 0);
    ASSERT_EQ(editor->CollectLegs().size(), 2u);
    EXPECT_EQ(editor->CollectLegs()[0].CodeText, L"600000");
    ::SetDlgItemTextW(editor->GetSafeHwnd(), Cycle::SecondQuantityId, L"");
    // Both rows are still selected; the empty quantity of one leg is enough to give back no legs.
    EXPECT_TRUE(editor->CollectLegs().empty());
    EXPECT_EQ(Boxes(), Texts { L"提示:数量不合法" });
    editor->DestroyWindow();
}

TEST_F(SpreadEditors, TheCalendarEditorOfAMarketWithoutVarietiesOffersNothing)
{
    WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"郑商所": [2200]}})");
    zrtools::GetVStockConfig().Reload();
    auto editor = OpenChild<zrtools::CDlgVStockSetDifCycle>();
    using Cycle = zrtools::CDlgVStockSetDifCycle;
    // The earlier collections stay: 2000 and 2100 are still collected, 2200 has no items.
    const Texts markets = ComboItems(::GetDlgItem(editor->GetSafeHwnd(), Cycle::MarketId));
    ASSERT_EQ(markets.size(), 3u);
    // Row 2 is the added market 2200. Choosing it must clear the varieties and contracts of the
    // market shown before.
    ChooseComboRow(*editor, Cycle::MarketId, 2);
    EXPECT_TRUE(ComboItems(::GetDlgItem(editor->GetSafeHwnd(), Cycle::VarietyId)).empty());
    EXPECT_TRUE(Rows(*editor, Cycle::FirstListId).empty());
    EXPECT_TRUE(editor->CollectLegs().empty());
    // The first leg is checked first and the check ends there, so the second leg, empty too, adds
    // no box.
    EXPECT_EQ(Boxes(), Texts { L"提示:第一腿合约不能为空" });
    editor->DestroyWindow();
}

TEST_F(SpreadEditors, TheInterVarietyEditorListsRelatedVarietiesFirstAndResolvesItsLegs)
{
    auto editor = OpenChild<zrtools::CDlgVStockSetDifVariety>();
    using Variety = zrtools::CDlgVStockSetDifVariety;
    const HWND second = editor->SecondVariety().GetSafeHwnd();
    // "6  " comes first and has no relations: "---", then every variety, entry 1 chosen.
    EXPECT_EQ(ComboItems(second), (Texts { L"---", L"6  ", L"cu  沪铜", L"i  铁矿石", L"rb  螺纹钢" }));
    EXPECT_EQ(::SendMessageW(second, CB_GETCURSEL, 0, 0), 1);
    // The variety "6  " comes from 600000 in market 2100, and it is chosen on both sides at the
    // start.
    EXPECT_EQ(editor->firstMarket, 2100);
    EXPECT_EQ(editor->secondMarket, 2100);
    ChooseComboRow(*editor, Variety::FirstVarietyId, 3);
    EXPECT_EQ(editor->firstMarket, 2000);
    // The fixture relates rb to i, so i stands right after "---" and again at its place in the
    // full list. Entry 1, the related one, is highlighted and chosen, and with it the second
    // market becomes 2100.
    EXPECT_EQ(ComboItems(second), (Texts { L"---", L"i  铁矿石", L"6  ", L"cu  沪铜", L"i  铁矿石", L"rb  螺纹钢" }));
    EXPECT_EQ(editor->SecondVariety().List().highlighted, std::set<int> { 1 });
    EXPECT_EQ(editor->secondMarket, 2100);
    EXPECT_EQ(Rows(*editor, Variety::FirstListId), (Texts { L"rb2705", L"rb2710" }));
    EXPECT_EQ(Rows(*editor, Variety::SecondListId), Texts { L"i2705" });
    SelectRow(*editor, Variety::FirstListId, 0);
    SelectRow(*editor, Variety::SecondListId, 0);
    EXPECT_EQ(editor->GetVStockName(), L"rb2705-i2705");
    EXPECT_EQ(editor->LegKey(0), Veko::STKPTR(2000, L"rb2705"));
    EXPECT_EQ(editor->LegKey(1), Veko::STKPTR(2100, L"i2705"));
    const auto& legs = editor->CollectLegs();
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[1].CodeText, L"i2705");
    EXPECT_EQ(editor->GetExpress(), L"A-B");
    // Row 1 of the mode turns the difference of the legs into their ratio.
    ChooseComboRow(*editor, Variety::ModeId, 1);
    EXPECT_EQ(editor->GetExpress(), L"A/B");
    // A pushed price of a leg shows at once.
    SetMultiple(Veko::STKPTR(2100, L"i2705"), 100);
    SetQuote(Veko::STKPTR(2100, L"i2705"), 8000);
    ::SendMessageW(editor->GetSafeHwnd(), zrtools::WM_VSTOCK_LEG_QUOTE, 0, 0);
    // 8000 / 10 × 100 × quantity 1 = 80000. The value stands without the trailing blank that the
    // complex editor adds.
    EXPECT_EQ(TextOf(::GetDlgItem(editor->GetSafeHwnd(), Variety::SecondValueId)), L"80000.000");
    // "---" as the second variety empties its list.
    ::SendMessageW(second, CB_SETCURSEL, 0, 0);
    ::SendMessageW(editor->GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(Variety::SecondVarietyId, CBN_SELCHANGE),
                   static_cast<LPARAM>(second.value));
    EXPECT_TRUE(Rows(*editor, Variety::SecondListId).empty());
    // Market 0 stands for no market; the one of the previous variety must not linger.
    EXPECT_EQ(editor->secondMarket, 0);
    EXPECT_TRUE(editor->CollectLegs().empty());
    EXPECT_EQ(Boxes(), Texts { L"提示:第二腿合约不能为空" });
    editor->DestroyWindow();
}

TEST_F(SpreadEditors, AnExchangeSpreadRowGoesByItsTradeCodeAndAVarietyOfManyCodesFillsItsLists)
{
    WriteCfg("ArbitrageMarket.json", R"({"MarketCollections": {"上期所": [2000]}, "VirtualMarket": {"上期所虚拟": [9900]}})");
    AddMarket(9900, L"上期所虚拟");
    Veko::BaseItemData spread;
    spread.MarketID = 9900;
    // The two codes differ on purpose: the leg collected below must carry BRCode, not VKCode.
    spread.VKCode = L"SPrb2725";
    spread.BRCode = L"SP rb2705&rb2710";
    spread.Name = L"螺纹钢跨期";
    quotes->AddItem(spread);
    // Codes rb30000 to rb39999, which all fall under the variety rb.
    for (int i = 0; i < 10000; ++i) AddItem(2000, L"rb" + std::to_wstring(30000 + i), L"螺纹钢" + std::to_wstring(i));
    zrtools::GetVStockConfig().Reload();
    auto editor = OpenChild<zrtools::CDlgVStockSetDifVariety>();
    using Variety = zrtools::CDlgVStockSetDifVariety;
    ChooseComboRow(*editor, Variety::FirstVarietyId, 3);
    const Texts rows = Rows(*editor, Variety::FirstListId);
    // The 10000 contracts, rb2705, rb2710 and the exchange's spread. The calendar editor below
    // lists 10002, as it leaves the spread out.
    ASSERT_EQ(rows.size(), 10003u);
    EXPECT_EQ(rows[0], L"螺纹钢跨期") << "the exchange's spread first";
    SelectRow(*editor, Variety::FirstListId, 0);
    // The second list was never chosen by the test; it holds i2705 through the relation of rb to
    // i.
    SelectRow(*editor, Variety::SecondListId, 0);
    const auto& legs = editor->CollectLegs();
    ASSERT_EQ(legs.size(), 2u);
    EXPECT_EQ(legs[0].CodeText, L"SP rb2705&rb2710");
    editor->DestroyWindow();

    auto cycle = OpenChild<zrtools::CDlgVStockSetDifCycle>();
    ChooseComboRow(*cycle, zrtools::CDlgVStockSetDifCycle::VarietyId, 1);
    EXPECT_EQ(Rows(*cycle, zrtools::CDlgVStockSetDifCycle::FirstListId).size(), 10002u);
    cycle->DestroyWindow();
}

// The owner of a combo: what reached its handlers.
class ComboOwner : public CWnd {
public:
    int edits { 0 };
    // Expected to stay at 0: the handler is there to show a notification that gets through.
    int dropDowns { 0 };

protected:
    afx_msg LRESULT OnEdit(WPARAM, LPARAM)
    {
        ++edits;
        return 0;
    }
    afx_msg void OnDropDown() { ++dropDowns; }
    DECLARE_MESSAGE_MAP()
};

// The numbers must match the control ids the combos are created with below, or a drop-down that
// got through would go uncounted.
BEGIN_MESSAGE_MAP(ComboOwner, CWnd)
    ON_MESSAGE(zrtools::StockComboEditMsg, OnEdit)
    ON_CBN_DROPDOWN(4489, OnDropDown)
    ON_CBN_DROPDOWN(4490, OnDropDown)
END_MESSAGE_MAP()

TEST_F(SpreadEditors, TheComboHeaderRowSendsItsEditButAsksNoSelection)
{
    ComboOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, AfxDefaultWndClass(), L"owner", WS_POPUP | WS_VISIBLE, 10, 10, 300, 300, HWND(), HMENU()));
    zrtools::CStockCombox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             CRect(10, 10, 190, 200), &owner, 4489));
    for (const wchar_t* text : { L"---", L"cu  沪铜", L"i  铁矿石", L"rb  螺纹钢" }) combo.AddString(text);
    // "---" as item 0 makes it the header row, which holds the edit button.
    EXPECT_EQ(combo.GetItemHeight(0), zrtools::StockComboHeaderHeight);
    EXPECT_EQ(combo.GetItemHeight(1), zrtools::StockComboItemHeight);
    combo.ShowDropDown(TRUE);
    hl::PumpUntilIdle();
    EXPECT_EQ(owner.dropDowns, 0) << "the combo keeps its drop-down notification";
    zrtools::CStockComboxListBox& list = combo.List();
    ASSERT_TRUE(list.GetSafeHwnd());
    // The list is painted before its header and the button's rectangle are read, since both are
    // about what was drawn.
    list.RedrawWindow();
    hl::PumpUntilIdle();
    ASSERT_TRUE(list.HasHeader());
    const CRect button = list.DrawnButtonRect();
    // Sends press and release at one point in the list's client coordinates, then handles what
    // they posted, so counts and selection are settled on return.
    const auto click = [&](CPoint at) {
        const LPARAM point = MAKELPARAM(at.x, at.y);
        ::SendMessageW(list.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, point);
        ::SendMessageW(list.GetSafeHwnd(), WM_LBUTTONUP, 0, point);
        hl::PumpUntilIdle();
    };
    // Inside the header row but beside its button. This click must do neither: send no edit and
    // select no row.
    click(CPoint(3, 5));
    EXPECT_EQ(owner.edits, 0);
    EXPECT_EQ(list.GetCurSel(), -1) << "the header's band selects nothing";
    click(button.CenterPoint());
    EXPECT_EQ(owner.edits, 1);
    EXPECT_EQ(list.GetCurSel(), -1);
    combo.ShowDropDown(FALSE);
    combo.DestroyWindow();

    // Without "---" item 0 is a row like the others, as tall as a header.
    zrtools::CStockCombox plain;
    ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                             CRect(10, 10, 190, 200), &owner, 4490));
    for (const wchar_t* text : { L"cu  沪铜", L"i  铁矿石" }) plain.AddString(text);
    EXPECT_EQ(plain.GetItemHeight(0), zrtools::StockComboHeaderHeight);
    plain.ShowDropDown(TRUE);
    plain.List().RedrawWindow();
    hl::PumpUntilIdle();
    // Item 0 has the header's height here as well, so the height cannot tell a header; its text
    // does. The click below then selects item 0 like a normal row.
    EXPECT_FALSE(plain.List().HasHeader());
    ::SendMessageW(plain.List().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(plain.List().GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    hl::PumpUntilIdle();
    EXPECT_EQ(plain.GetCurSel(), 0);
    // The count runs on over the three combos of this owner, so 1 means that no edit has come
    // since the first one.
    EXPECT_EQ(owner.edits, 1);
    plain.DestroyWindow();

    // Scrolled down, the header's band is an ordinary top area.
    zrtools::CStockCombox scrolled;
    ASSERT_TRUE(scrolled.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWVARIABLE | CBS_HASSTRINGS,
                                CRect(10, 10, 190, 80), &owner, 4491));
    scrolled.AddString(L"---");
    // More than the 30 rows an open list shows at least, so it has room to scroll.
    for (int i = 0; i < 60; ++i) scrolled.AddString((L"v" + std::to_wstring(i)).c_str());
    scrolled.ShowDropDown(TRUE);
    scrolled.List().RedrawWindow();
    hl::PumpUntilIdle();
    ASSERT_TRUE(scrolled.List().HasHeader());
    // Item 5 now lies at the top, where the header was drawn before. The click at height 5 must
    // select it, so a hit test by position alone would be wrong.
    scrolled.List().SetTopIndex(5);
    hl::PumpUntilIdle();
    ::SendMessageW(scrolled.List().GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    ::SendMessageW(scrolled.List().GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    hl::PumpUntilIdle();
    EXPECT_EQ(scrolled.GetCurSel(), 5);
    EXPECT_EQ(owner.edits, 1);
    scrolled.DestroyWindow();
    // Goes after its three combos, which are its child windows.
    owner.DestroyWindow();
}

}  // namespace
