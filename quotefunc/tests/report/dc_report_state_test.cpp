// The report's saved state: restoring tabs, the active block and instrument, the sort and the
// font steps from the persistent unit, saving them back, the instrument list that linked
// windows read by key, and activation.
#include "controls/CustomTab.h"
#include "sdk/data/JsonDataUnit.h"
#include "sdk/data/StockListUnit.h"
#include "sdk/json/reader.h"
#include "sdk/kernel/ContainerAccess.h"
#include "sdk/quote/Block.h"
#include "shell/QuoteOptions.h"
#include "support/DCReportStage.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace dcreportstatetest {

using zrfunctest::Handle;
namespace hl = platform::headless;

// A fixture that fails to parse marks the test as failed but does not stop it: the checks after it
// still run, on whatever value the reader left.
Json::Value Parse(const wchar_t* text)
{
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(std::wstring(text), value, false)) << "bad fixture";
    return value;
}

// Stage for the saved-state tests. A test puts JSON into the window's persistent unit, lets the
// report restore from it or save to it, and then compares the report's fields or the unit's data.
// The blocks made here are what saved block ids can resolve to; an id without a block, such as
// "nope", gets no tab.
class DCReportState : public zrfunctest::DCReportStage {
protected:
    DCReportState()
    {
        // An empty option makes the report fall back to its built-in default list. The value
        // cleared here is already kept in savedDefaults, because member initialisers run before
        // this body.
        zrfunc::DefaultBlocks.clear();
        // The report and its tab strip each hold a sheet type, so both are set to 1.
        report->sheetType = 1;
        if (CCustomTab* strip = report->grid->GetTab()) strip->SetSheetType(1);
        // Four of the six default blocks exist.
        for (const wchar_t* id : { L"SYSBLK_SHSE_上证A股", L"SYSBLK_SHFE_ALL", L"SYSBLK_DLCE_ALL", L"SYSBLK_ZJS_ALL" })
            MakeBlock(id, 3);
        // B1 holds C100 to C109 and B2 holds C100 to C105. The instruments overlap, so tests tell
        // the two blocks apart by the row count, 10 against 6. B1's name differs from its id so
        // that a test can see which of the two was used.
        MakeBlock(L"B1", 10)->SetName(L"Block one");
        MakeBlock(L"B2", 6);
        // Starts the transient unit as an empty object. SaveState puts the key of the instrument
        // list there under "Stocks".
        window->SetTransientDataID(SaveJsonDataUnit(Json::Value(Json::objectValue)));
    }
    // Both options are globals shared by every test in the process, so a changed default list
    // would otherwise reach the tests that run next.
    ~DCReportState() override
    {
        zrfunc::DefaultBlocks = savedDefaults;
        zrfunc::LastTabType = savedLastTabType;
    }
    // Gets or creates the block and replaces its instruments with the first count codes of market
    // 1. A count of 0 gives a block that exists but is empty.
    Handle<Veko::Block> MakeBlock(const std::wstring& id, int count)
    {
        std::vector<Veko::STKPTR> stocks;
        for (int i = 0; i < count; ++i) stocks.emplace_back(1, Code(i));
        auto block = columns.quotes.service->GetOrCreateBlock(id);
        block->SetStocks(stocks);
        return block;
    }
    Handle<Veko::Utility::JsonDataUnit> Unit() { return window->GetPersistentDataUnit(0); }
    Handle<Veko::Utility::JsonDataUnit> Transient() { return window->GetTransientDataUnit(0); }
    // Replaces the unit's whole data, so no key of an earlier restore is left, and drains the
    // message queue before the caller checks anything.
    void Restore(const Json::Value& saved)
    {
        Unit()->SetData(saved);
        report->RestoreState();
        hl::PumpUntilIdle();
    }
    std::vector<std::wstring> TabBlocks() const
    {
        std::vector<std::wstring> ids;
        // A null block shows as "?", so a comparison fails with a readable list where a
        // dereference would crash.
        for (const auto& block : report->marketBlocks) ids.push_back(block ? block->GetIdentity() : L"?");
        return ids;
    }
    // Goes from the grid row to the instrument in two steps: less the fixed rows it is a display
    // position, and rowOrder turns that into an index of rows. With one fixed row, grid row 8 is
    // position 7, whose instrument is rows[rowOrder[7]]. A row outside the data gives a default
    // key.
    Veko::STKPTR ActiveRowStock() const
    {
        const int display = ActiveRow() - report->grid->GetFixedRows();
        if (display < 0 || display >= static_cast<int>(report->rowOrder.size())) return {};
        return report->rows[report->rowOrder[display]].key;
    }

    std::wstring savedDefaults { zrfunc::DefaultBlocks };
    int savedLastTabType { zrfunc::LastTabType };
};

TEST_F(DCReportState, WithoutBlocksTheExistingDefaultBlocksOpenInTheirOrder)
{
    const std::vector<std::wstring> defaults { L"SYSBLK_SHSE_上证A股", L"SYSBLK_SHFE_ALL", L"SYSBLK_DLCE_ALL",
                                               L"SYSBLK_ZJS_ALL" };
    // A missing, empty, null or wrongly typed "Blocks" all count as no saved blocks. Each pass
    // expects exactly four tabs, so a repeated restore must replace the tabs and not append to
    // them.
    for (const wchar_t* saved : { L"{}", LR"j({"Blocks": []})j", LR"j({"Blocks": null})j", LR"j({"Blocks": "B1"})j" }) {
        Restore(Parse(saved));
        EXPECT_EQ(TabBlocks(), defaults) << std::string(saved, saved + std::wcslen(saved));
        EXPECT_EQ(report->TabCount(), 4);
        EXPECT_TRUE(report->stateApplied);
        EXPECT_EQ(report->activeBlockId, defaults[0]) << "the first tab shows";
    }

    // The option names the defaults; unknown ones are skipped.
    zrfunc::DefaultBlocks = L"B2,nope,,B1";
    // The option is read at restore time. Its order decides the tabs, so B2 comes before B1, and
    // the empty entry between the two commas opens nothing.
    Restore(Json::Value(Json::objectValue));
    EXPECT_EQ(TabBlocks(), (std::vector<std::wstring> { L"B2", L"B1" }));
}

TEST_F(DCReportState, SavedBlocksOpenInOrderAndTheSavedBlockShowsAtTheSavedInstrument)
{
    // Of the five entries only two give tabs: the number, the unknown id and the empty id are
    // passed over without ending the list.
    Restore(Parse(LR"j({"Blocks": [{"BlockID": "B2"}, 5, {"BlockID": "nope"}, {"BlockID": ""}, {"BlockID": "B1"}],
                      "ActiveBlock": "B1", "ActiveStock": "(1,C107)", "SortColID": 0})j"));
    EXPECT_EQ(TabBlocks(), (std::vector<std::wstring> { L"B2", L"B1" }));
    EXPECT_EQ(report->activeBlockId, L"B1");
    EXPECT_EQ(report->rows.size(), 10u);
    EXPECT_EQ(ActiveRowStock(), Veko::STKPTR(1, Code(7)));
    // Sort column 0 asks the server for no ranking, which is why the saved instrument can be
    // active at once.
    EXPECT_TRUE(subscriptions->queries.empty());
    EXPECT_TRUE(report->stateApplied);
}

// A sorted report starts at its first row; the server's ranking brings the saved instrument.
TEST_F(DCReportState, SortColumnZeroOrNoneSelectsTheInstrumentOneOrMoreSortsAndSelectsItOnceRanked)
{
    const struct {
        int sortColumn;
        bool sorts;
    } cases[] = { { 0, false }, { -1, false }, { 1, true }, { 21, true } };
    for (const auto& c : cases) {
        // The report and its recorded queries live through all cases, so the count has to start
        // from zero in each.
        subscriptions->queries.clear();
        Json::Value saved = Parse(LR"j({"Blocks": [{"BlockID": "B1"}], "ActiveBlock": "B1", "ActiveStock": "(1,C105)",
                                      "SortUp": 1})j");
        saved[L"SortColID"] = c.sortColumn;
        Restore(saved);
        EXPECT_EQ(report->sortColumnId, c.sortColumn);
        EXPECT_EQ(subscriptions->queries.size(), c.sorts ? 1u : 0u) << c.sortColumn;
        // The expectation is inverted for sorting cases: until the ranking arrives, the active row
        // must not be C105.
        EXPECT_EQ(ActiveRowStock() == Veko::STKPTR(1, Code(5)), !c.sorts) << c.sortColumn;
        if (!c.sorts) continue;
        EXPECT_EQ(report->sortUp, 1);
        // The answer is asserted because the selection checked below depends on it: C105 becomes
        // active only after the ranking is in and OnRowsLoaded has run.
        ASSERT_TRUE(report->AnswerPendingSort(report->PendingSortKey()));
        report->OnRowsLoaded();
        EXPECT_EQ(ActiveRowStock(), Veko::STKPTR(1, Code(5))) << c.sortColumn;
    }
}

TEST_F(DCReportState, TheMainBlockFollowsTheActiveBlock)
{
    // Without an active block the main keys are taken as saved. With one that differs from the
    // saved main id, the active id becomes the main id, and its name is the first found of
    // "ActiveBlockName", the block's own name and "ActiveBlockNameMain".
    const struct {
        const wchar_t* saved;
        const wchar_t* mainId;
        const wchar_t* mainName;
    } cases[] = {
        { LR"j({"ActiveBlockIDMain": "M", "ActiveBlockNameMain": "MN"})j", L"M", L"MN" },
        // Equal to the main id: both stay as they are, whatever the saved name.
        { LR"j({"ActiveBlock": "B1", "ActiveBlockIDMain": "B1", "ActiveBlockNameMain": "other"})j", L"before",
          L"before name" },
        { LR"j({"ActiveBlock": "B1", "ActiveBlockIDMain": "M", "ActiveBlockNameMain": "MN"})j", L"B1", L"Block one" },
        { LR"j({"ActiveBlock": "B1", "ActiveBlockName": "Saved", "ActiveBlockNameMain": "MN"})j", L"B1", L"Saved" },
        // A block that does not exist has no name of its own.
        { LR"j({"ActiveBlock": "gone", "ActiveBlockNameMain": "MN"})j", L"gone", L"MN" },
    };
    for (const auto& c : cases) {
        // Marker values, set again in each case, show whether the restore wrote the fields or left
        // them alone.
        report->activeBlockIdMain = L"before";
        report->activeBlockNameMain = L"before name";
        Restore(Parse(c.saved));
        EXPECT_EQ(report->activeBlockIdMain, c.mainId) << std::string(c.saved, c.saved + std::wcslen(c.saved));
        EXPECT_EQ(report->activeBlockNameMain, c.mainName);
    }
}

TEST_F(DCReportState, OneShotListsReplaceTheSavedOnesAndLeaveTheRestoreUnfinished)
{
    // A multi-level list: no tab from "Blocks", the restored flag stays cleared.
    Restore(Parse(LR"j({"Blocks": [{"BlockID": "B1"}],
                      "ReInitMultiBlocks": "[{\"BlockName\": \"G\", \"BlockID\": \"B2\"}]"})j"));
    EXPECT_EQ(report->TabCount(), 0);
    EXPECT_TRUE(report->marketBlocks.empty());
    EXPECT_FALSE(report->stateApplied);
    // The one-shot list is saved as JSON text inside a string; the report keeps it parsed in
    // customTabs.
    EXPECT_EQ(report->customTabs, Parse(LR"j([{"BlockName": "G", "BlockID": "B2"}])j"));

    // The same filter applies as for "Blocks": the unknown "x" and the number 3 are dropped,
    // leaving B2 in place of the saved B1.
    Restore(Parse(LR"j({"Blocks": [{"BlockID": "B1"}], "ReInitBlocks": "[{\"BlockID\": \"B2\"}, {\"BlockID\": \"x\"}, 3]"})j"));
    EXPECT_EQ(TabBlocks(), (std::vector<std::wstring> { L"B2" }));
    EXPECT_FALSE(report->stateApplied);

    // Text that is not JSON is no list: the saved blocks open.
    Restore(Parse(LR"j({"Blocks": [{"BlockID": "B1"}], "ReInitBlocks": "{not json", "ReInitMultiBlocks": "["})j"));
    EXPECT_EQ(TabBlocks(), (std::vector<std::wstring> { L"B1" }));
    EXPECT_TRUE(report->stateApplied);

    // The next save writes the lists and drops the one-shot keys.
    Unit()->SetData(Parse(LR"j({"ReInitBlocks": "[]", "ReInitMultiBlocks": "[]"})j"));
    report->SaveState();
    const Json::Value saved = Unit()->GetData();
    EXPECT_FALSE(saved.isMember(L"ReInitBlocks"));
    EXPECT_FALSE(saved.isMember(L"ReInitMultiBlocks"));
    // The unit was just overwritten without "Blocks", so this value can only come from the open
    // tab.
    EXPECT_EQ(saved[L"Blocks"], Parse(LR"j([{"BlockID": "B1"}])j"));
}

TEST_F(DCReportState, MultiLevelBlocksNameTheirChildren)
{
    auto parent = MakeBlock(L"P", 0);
    parent->SetChildBlockIds({ L"B1", L"B2" });
    Restore(Parse(LR"j({"MultiBlocks": [{"BlockName": "Group", "BlockID": "P"}, {"BlockName": "Lone", "BlockID": "B1"}]})j"));
    // Asserted first, because the index operator below would insert an empty entry for a missing
    // group and hide the cause.
    ASSERT_EQ(report->groupBlocks.count(L"Group"), 1u);
    EXPECT_EQ(report->groupBlocks[L"Group"], (std::vector<std::wstring> { L"B1", L"B2" }));
    EXPECT_EQ(report->blockGroup[L"B2"], L"Group");
    EXPECT_EQ(report->groupBlocks.count(L"Lone"), 0u) << "a block without children names no list";
}

TEST_F(DCReportState, FontStepsAndTheSpecialFlagAreRead)
{
    // Only a positive integer counts as font steps and only a real boolean as the flag; a negative
    // number, the text "2" or the number 1 give 0 and false. As the first case leaves 2 and true
    // behind, the later ones also show that a restore resets both.
    const struct {
        const wchar_t* saved;
        int steps;
        bool special;
    } cases[] = { { LR"j({"FontExpandTimes": 2, "SpecialMax": true})j", 2, true },
                  { LR"j({"FontExpandTimes": -3})j", 0, false },
                  { LR"j({"FontExpandTimes": "2", "SpecialMax": 1})j", 0, false } };
    for (const auto& c : cases) {
        Restore(Parse(c.saved));
        EXPECT_EQ(report->fontExpandTimes, c.steps) << std::string(c.saved, c.saved + std::wcslen(c.saved));
        EXPECT_EQ(report->specialMax, c.special);
    }
}

TEST_F(DCReportState, SaveWritesTheStateAndSheetTypeOneKeepsTheMainKeys)
{
    Restore(Parse(LR"j({"Blocks": [{"BlockID": "B2"}, {"BlockID": "B1"}], "ActiveBlock": "B1", "ActiveStock": "(1,C103)",
                      "FontExpandTimes": 1})j"));
    UseColumns({ { 0, 4 }, { 21, 8.5 } });
    // Set directly on the fields, so the save is tested without a ranking under way.
    report->sortColumnId = 21;
    report->sortUp = 1;
    // After the restore the report's own main block is B1. Finding "M" after the save therefore
    // shows that sheet type 1 leaves the unit's main keys untouched.
    Unit()->SetData(Parse(LR"j({"ActiveBlockIDMain": "M", "ActiveBlockNameMain": "MN", "Other": 5})j"));
    report->SaveState();
    const Json::Value saved = Unit()->GetData();
    EXPECT_EQ(saved[L"ActiveBlockIDMain"], Json::Value(L"M"));
    EXPECT_EQ(saved[L"ActiveBlockNameMain"], Json::Value(L"MN"));
    EXPECT_EQ(saved[L"SubTabIndex"], Json::Value(-1));
    EXPECT_EQ(saved[L"ActiveBlock"], Json::Value(L"B1"));
    EXPECT_EQ(saved[L"ActiveStock"], Json::Value(Veko::STKPTR(1, Code(3)).ToText()));
    EXPECT_EQ(saved[L"SortColID"], Json::Value(21));
    EXPECT_EQ(saved[L"SortUp"], Json::Value(1));
    EXPECT_EQ(saved[L"Blocks"], Parse(LR"j([{"BlockID": "B2"}, {"BlockID": "B1"}])j"));
    EXPECT_EQ(saved[L"Cols"], Parse(LR"j([{"ColID": 0, "ColWidth": 4.0}, {"ColID": 21, "ColWidth": 8.5}])j"));
    EXPECT_EQ(saved[L"SheetType"], Json::Value(1));
    EXPECT_EQ(saved[L"FontExpandTimes"], Json::Value(1));
    EXPECT_EQ(saved[L"Other"], Json::Value(5)) << "keys of others stay";

    // What was saved restores the same tabs and instrument.
    report->ClearTabs();
    Restore(saved);
    EXPECT_EQ(TabBlocks(), (std::vector<std::wstring> { L"B2", L"B1" }));
    EXPECT_EQ(report->activeBlockId, L"B1");
}

TEST_F(DCReportState, EachSaveRegistersANewListAndDropsTheOneItReplaced)
{
    Restore(Parse(LR"j({"Blocks": [{"BlockID": "B2"}], "ActiveBlock": "B2"})j"));
    // Only the display order is reversed; rows itself stays as loaded. The list must then start
    // with C105 and end with C100.
    std::reverse(report->rowOrder.begin(), report->rowOrder.end());
    report->SaveState();
    // A copy, so the first key is still at hand after the next save overwrites "Stocks".
    const Json::Value first = Transient()->GetData()[L"Stocks"];
    ASSERT_TRUE(first.isString());
    const std::vector<Veko::STKPTR> listed = ReadStockListUnit(first);
    ASSERT_EQ(listed.size(), 6u);
    EXPECT_EQ(listed.front(), Veko::STKPTR(1, Code(5))) << "in display order";
    EXPECT_EQ(listed.back(), Veko::STKPTR(1, Code(0)));

    report->SaveState();
    const Json::Value second = Transient()->GetData()[L"Stocks"];
    ASSERT_TRUE(IsStockListUnit(second));
    EXPECT_NE(second, first);
    // The old key must be gone in both views, as a readable list and as a registered service.
    EXPECT_FALSE(IsStockListUnit(first));
    EXPECT_FALSE(GetContainer()->GetService(first.asString())) << "the replaced list is unregistered";

    report->Teardown();
    EXPECT_FALSE(GetContainer()->GetService(second.asString())) << "the report's end leaves none registered";
}

TEST_F(DCReportState, WithoutAPersistentUnitNothingIsReadOrWritten)
{
    window->SetPersistentDataID(L"");
    // The report holds its own handle to the unit, so blanking the window's id is not enough to
    // take the unit away.
    report->persistentUnit = {};
    report->stateApplied = 0;
    EXPECT_EQ(report->RestoreState(), 0);
    EXPECT_TRUE(report->stateApplied);
    // The default blocks do exist here, yet without a unit not even they are opened.
    EXPECT_EQ(report->TabCount(), 0);
    EXPECT_EQ(report->SaveState(), 0);
}

TEST_F(DCReportState, ActivationShowsAndReloadsCustomBlocksDeactivationHides)
{
    MakeBlock(L"CUSTOM_BLOCK_ID_9", 3);
    report->OpenMarketTab(L"CUSTOM_BLOCK_ID_9", L"");
    report->ActivateTab(0);
    ASSERT_EQ(report->rows.size(), 3u);

    EXPECT_EQ(report->SetActive(false), 1);
    EXPECT_FALSE(report->grid->IsWindowVisible());
    // The block grows from 3 to 4 instruments while the report is hidden; the new row is expected
    // only after activation.
    columns.quotes.service->FindBlock(L"CUSTOM_BLOCK_ID_9")->AddStock(Veko::STKPTR(1, Code(30)));
    EXPECT_EQ(report->SetActive(true), 1);
    EXPECT_TRUE(report->grid->IsWindowVisible());
    EXPECT_EQ(report->rows.size(), 4u) << "a custom block is read again";

    // A system block already shown is left alone.
    report->OpenMarketTab(L"B2", L"");
    report->ActivateTab(1);
    columns.quotes.service->FindBlock(L"B2")->AddStock(Veko::STKPTR(1, Code(31)));
    report->SetActive(true);
    // B2 now holds 7 instruments, but the report still shows the 6 it loaded when the tab was
    // activated.
    EXPECT_EQ(report->rows.size(), 6u);
}

TEST_F(DCReportState, NewParamSaveParamAndKindElevenReachTheState)
{
    Unit()->SetData(Parse(LR"j({"Blocks": [{"BlockID": "B1"}]})j"));
    report->OnNewParam();
    EXPECT_EQ(TabBlocks(), (std::vector<std::wstring> { L"B1" }));
    Unit()->SetData(Parse(LR"j({"Blocks": [{"BlockID": "B2"}]})j"));
    // A notice of kind 11 restores the state again, so B2 replaces B1. It is passed by address,
    // and the local outlives the direct call.
    const zrfunc::CDCReport::ReportNotice restore { 11, 0, 0 };
    report->OnNoticeMsg(reinterpret_cast<LPARAM>(&restore));
    EXPECT_EQ(TabBlocks(), (std::vector<std::wstring> { L"B2" }));
    // Emptied first, so that the "Blocks" read below must have been written by OnSaveParam.
    Unit()->SetData(Json::Value(Json::objectValue));
    report->OnSaveParam();
    EXPECT_EQ(Unit()->GetData()[L"Blocks"], Parse(LR"j([{"BlockID": "B2"}])j"));
}

}  // namespace dcreportstatetest
