// The spread dialogs over the staged installation: ZRData logged in to the quote simulator, the
// trade stand-in's virtual-contract manager and the quote functions' block instructions. The
// list runs modeless and is driven by its commands; the add and rename dialogs it opens run
// modally, played by a modal script; message boxes take scripted answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <optional>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "../../../login/tests/support/ModalScript.h"
#include "QuoteSimulator.h"
#include "StagedInstallation.h"
#include "ListViewRows.h"
#include "StagedSpreads.h"
#include "platform/codec.h"
#include "platform/commctrl_listview.h"
#include "platform/headless.h"
#include "platform/process.h"
#include "platform/windlg.h"
#include "sdk/component/BaseQuoteDataSvcI.h"
#include "sdk/component/InstructSvcI.h"
#include "sdk/component/MsgCenterAccess.h"
#include "sdk/component/MsgHandler.h"
#include "sdk/component/ServiceGetter.h"
#include "sdk/component/UserMgrSvcI.h"
#include "sdk/component/VStockMgrSvc2I.h"
#include "tools/shell/ZRToolsInstruct.h"
#include "tools/vstock/DlgVStockList.h"
#include "tools/vstock/DlgVStockModifyName.h"
#include "tools/vstock/DlgVStockSet.h"
#include "tools/vstock/DlgVStockSetDifCycle.h"
#include "tools/vstock/VStockConfig.h"
#include "tools/vstock/VStockMgrBase.h"

namespace staged_vstock_dialogs_test {

namespace fs = std::filesystem;
namespace hl = platform::headless;
using Veko::Utility::Handle;
using vstockstaged::Eventually;
using vstockstaged::PumpedUntil;
using zrtools::CDlgVStockList;
using Texts = std::vector<std::wstring>;

using vstockstaged::Listed;
using vstockstaged::Manager;
using vstockstaged::Quotes;
using toolstest::ListCellText;
using toolstest::ListRowCount;
using toolstest::SelectListRow;

// The buffer holds 127 characters and the terminator; a longer title would come back cut and fail
// an exact comparison.
std::wstring Caption(HWND window)
{
    wchar_t text[128] {};
    ::GetWindowTextW(window, text, 128);
    return text;
}

// What 10000861 carried, in the order it came.
class ChangeNotices : public Veko::Kernel::MsgHandler {
public:
    // Runs on the message centre's threads while the test thread reads, so m_texts is touched
    // under the lock. Notices with another id or a payload that is no string are dropped.
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        if (msgId != zrtools::MsgVStockChanged || !payload.isString()) return;
        std::lock_guard guard(m_lock);
        m_texts.push_back(payload.asString());
    }
    // The `expected` number of texts once they came, and whatever else came before a marker
    // posted after them (the centre's workers may hand them over in any order).
    Texts Settled(std::size_t expected = 0)
    {
        // The wait's result is not checked: when the texts do not come in time, the shorter list
        // is returned and the caller's comparison fails.
        Eventually([&] { return Count() >= expected; }, std::chrono::seconds(10));
        // The marker travels the same road as the real notices. Once it has arrived, a caller that
        // expects nothing has waited for a real delivery instead of a guessed pause.
        PostJsonMsg(zrtools::MsgVStockChanged, Json::Value(L"marker"));
        Eventually([&] {
            std::lock_guard guard(m_lock);
            return std::find(m_texts.begin(), m_texts.end(), L"marker") != m_texts.end();
        });
        // Taken after the waits, not before: the polled conditions lock the same mutex, which is
        // not recursive, and the handler needs it to deliver.
        std::lock_guard guard(m_lock);
        Texts seen;
        for (const std::wstring& text : m_texts)
            if (text != L"marker") seen.push_back(text);
        // Clearing also drops the marker, so the next call reports what arrived since this one.
        m_texts.clear();
        return seen;
    }

private:
    std::size_t Count()
    {
        std::lock_guard guard(m_lock);
        // Markers are left out, so a marker is not mistaken for one of the expected texts.
        return static_cast<std::size_t>(std::count_if(m_texts.begin(), m_texts.end(), [](const std::wstring& t) { return t != L"marker"; }));
    }

    std::mutex m_lock;
    Texts m_texts;
};

// The blocks 10000804 named, sent synchronously.
class BlockNotices : public Veko::Kernel::MsgHandler {
public:
    void OnVekoNotify(std::uint32_t msgId, const Json::Value& payload, const Json::Value&) override
    {
        // Block notices carry an object, unlike the plain text of the change notices; the block's
        // id is the part that is kept.
        if (msgId != 10000804 || !payload.isObject()) return;
        std::lock_guard guard(m_lock);
        m_blocks.push_back(payload[L"BlockID"].asString());
    }
    Texts Take()
    {
        std::lock_guard guard(m_lock);
        // Hands over the collected ids and leaves the list empty in one step under the lock, so a
        // notice is reported once.
        return std::exchange(m_blocks, {});
    }

private:
    std::mutex m_lock;
    Texts m_blocks;
};

// One installation logged in to the simulator, with the name tables of 2000 and 2100.
class StagedSpreadDialogs : public testing::Test {
protected:
    StagedSpreadDialogs()
    {
        // Unattended mode answers message boxes with their default. It is off here so that the
        // scripted answers count; the one test that needs the defaults turns it on for a moment.
        hl::SetUnattended(false);
        platform::ClearDialogAnswers();
        platform::RecordDocumentOpens(true);
    }
    ~StagedSpreadDialogs() override
    {
        // The handlers are signed off while the installation still exists, since the members are
        // destroyed after this body. They are null when Open stopped before creating them.
        if (notices) notices->RemoveAllMsgs();
        if (blockNotices) blockNotices->RemoveAllMsgs();
        platform::RecordDocumentOpens(false);
        platform::ClearDialogAnswers();
        hl::SetUnattended(true);
    }

    // `beforeManager` runs once the tables are loaded, before the manager starts.
    void Open(bool withManager = true, const std::function<void()>& beforeManager = {})
    {
        // Staging and loading are separate: ZRTools is always staged, but one test loads it
        // itself. VKTrade, which brings the manager, is staged and loaded on request.
        std::vector<std::string> folders { "ZRCom", "ZRData", "ZRFunc", "ZRTools" };
        if (withManager) folders.push_back("VKTrade");
        installation = std::make_unique<frametest::StagedInstallation>("tools_vstock_dialogs", folders);
        simulator = std::make_unique<frametest::QuoteSimulator>(installation->Root());
        for (const wchar_t* component : { L"ZRCom", L"ZRData", L"ZRFunc" })
            ASSERT_TRUE(installation->Container().LoadComponent(component)) << platform::WideToUtf8(component);
        const auto sessions = Handle<Veko::Interface::SessionMgrI>::DynamicCast(
            installation->Container().GetService(L"Veko.Platform.Service.QuoteSessionMgr"));
        ASSERT_TRUE(sessions);
        session = frametest::LogInDemoSession(*sessions, simulator->Ports());
        ASSERT_TRUE(session && session->GetStatus() == 5);
        Json::Value sync(Json::objectValue);
        sync[L"Sync"] = true;
        ASSERT_TRUE(session->RequestNameTables(sync));
        // Both markets are needed before any contract is made: Make puts codes beginning with i
        // into 2100 and all others into 2000, and the leg texts are read from these tables.
        for (const int market : { 2000, 2100 }) ASSERT_TRUE(session->CheckNameTable(market, sync)) << market;
        ASSERT_TRUE(Quotes());
        // The block store is the process's: an earlier test's spreads are not this one's.
        Quotes()->RemoveBlock(zrtools::ArbitrageBlockId);
        if (beforeManager) {
            // An ASSERT inside the callback returns from the callback alone; the wrapper turns its
            // failure into an end of Open, too.
            ASSERT_NO_FATAL_FAILURE(beforeManager());
        }
        if (withManager) {
            // Loaded after the callback, because the manager reads its store when it starts; a
            // store written later would go unnoticed.
            ASSERT_TRUE(installation->Container().LoadComponent(L"VKTrade"));
        }
        zrtools::GetVStockConfig().Reload();
        // Created at the end of Open, so what the setup itself sends is not counted in the tests.
        notices = Handle<ChangeNotices>(new ChangeNotices);
        notices->AddMsg(zrtools::MsgVStockChanged);
        blockNotices = Handle<BlockNotices>(new BlockNotices);
        blockNotices->AddMsg(10000804);
    }

    // A contract made straight through the manager, as another window would make it.
    Veko::STKPTR Make(const std::wstring& name, const std::vector<std::wstring>& codes, const std::wstring& express = L"A-B",
                      bool intoBlock = true)
    {
        // The legs get the default direction and the quantities 1, 2, 3 and so on, so the ratio
        // column shows the order of the legs: four codes give 1:2:3:4.
        std::vector<Veko::Interface::VStockLeg> legs;
        for (const std::wstring& code : codes) {
            Veko::Interface::VStockLeg leg;
            leg.key = Veko::STKPTR(code.rfind(L"i", 0) == 0 ? 2100 : 2000, code);
            // The size is read before the push, so the first leg gets 1.
            leg.quantity = static_cast<double>(legs.size() + 1);
            legs.push_back(leg);
        }
        Veko::BaseItemData item;
        item.Name = name;
        Json::Value definition(Json::objectValue);
        definition[L"Express"] = express;
        Veko::STKPTR key;
        // The manager writes the new contract's key into the first argument. A market number that
        // is still negative means that nothing was made.
        Manager()->CreateVStock(key, {}, {}, item, legs, definition, Json::Value(Json::objectValue));
        EXPECT_GE(key.MarketID, 0) << platform::WideToUtf8(name);
        // The manager does not do this step; the add dialog does it for its own contracts, so a
        // contract made here needs it by hand to look the same.
        if (intoBlock) zrtools::AddToArbitrageBlock(key, zrtools::ArbitrageBlockId);
        return key;
    }

    // Opens the list modeless, so the test keeps control and drives it by commands. The caller
    // ends it with DestroyWindow.
    std::unique_ptr<CDlgVStockList> OpenList()
    {
        auto dialog = std::make_unique<CDlgVStockList>();
        EXPECT_TRUE(dialog->CreateIndirect(&CDlgVStockList::Template(), nullptr));
        dialog->ShowWindow(SW_SHOW);
        hl::PumpUntilIdle();
        return dialog;
    }

    static HWND ListOf(CWnd& dialog) { return ::GetDlgItem(dialog.GetSafeHwnd(), CDlgVStockList::ListId); }
    // Seven texts per row: name, formula, ratio and four legs. Comparing whole rows also catches a
    // text that landed in the wrong column.
    static std::vector<Texts> Table(CWnd& dialog)
    {
        std::vector<Texts> rows;
        const HWND list = ListOf(dialog);
        for (int row = 0; row < ListRowCount(list); ++row) {
            Texts cells;
            for (int column = 0; column < CDlgVStockList::ColumnCount; ++column)
                cells.push_back(ListCellText(list, row, column));
            rows.push_back(cells);
        }
        return rows;
    }
    static Texts Names(CWnd& dialog)
    {
        Texts names;
        for (const Texts& row : Table(dialog)) names.push_back(row[0]);
        return names;
    }
    // The command is sent, not posted, so Click returns after the handler has finished. For a
    // button that opens a modal dialog this means after that dialog has closed: its script has to
    // be planted before the click.
    static void Click(CWnd& dialog, int id)
    {
        ::SendMessageW(dialog.GetSafeHwnd(), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                       static_cast<LPARAM>(::GetDlgItem(dialog.GetSafeHwnd(), id).value));
        hl::PumpUntilIdle();
    }
    static Texts Shown()
    {
        // Gives each box as "caption:text" and then clears the record together with any answers
        // left over. Script the answers for the next step after this call, not before it.
        Texts texts;
        for (const auto& box : platform::ShownMessageBoxes()) texts.push_back(box.caption + L":" + box.text);
        platform::ClearDialogAnswers();
        return texts;
    }
    // The name the item of the key carries in the tables.
    static std::wstring NameOf(const Veko::STKPTR& key)
    {
        // An unknown key gives an empty name, so a deleted contract can be asked for as well.
        const auto item = Quotes()->GetItemData(key);
        return item ? item->Name : std::wstring();
    }
    // The spread block's contracts by market and code (the block keeps its own market and
    // serial numbers).
    static Texts BlockStocks()
    {
        const auto block = Quotes()->FindBlock(zrtools::ArbitrageBlockId);
        return block ? Codes(block->GetStocks()) : Texts {};
    }
    static Texts Codes(const std::vector<Veko::STKPTR>& keys)
    {
        Texts codes;
        for (const Veko::STKPTR& key : keys) codes.push_back(std::to_wstring(key.MarketID) + L"/" + key.VKCode);
        return codes;
    }
    // The leg text the list shows for one of the tables' contracts.
    static std::wstring LegTextOf(const Veko::STKPTR& key)
    {
        // Built from the tables instead of written out, so the tests do not depend on the names
        // the simulator sends. An unknown contract gives an empty text, as in the list.
        const auto item = Quotes()->GetItemData(key);
        return item ? item->Name + L"(" + item->BRCode + L")" : std::wstring();
    }

    // Plays the rename dialog that opens next: `name` typed and 确定, or 取消 for none.
    static int AnswerRename(std::optional<std::wstring> name)
    {
        // Shared, because the filter and the step run after this function has returned: the filter
        // stores the window it recognised and the step uses it.
        const auto seen = std::make_shared<HWND>();
        std::deque<logintest::ModalStep> steps;
        // The closing command is posted, so the step ends first and the dialog then handles it in
        // its own loop. With no name, the edit field is left alone and the dialog is cancelled.
        steps.push_back([seen, name] {
            if (name) ::SetDlgItemTextW(*seen, zrtools::CDlgVStockModifyName::NameEditId, name->c_str());
            ::PostMessageW(*seen, WM_COMMAND, name ? IDOK : IDCANCEL, 0);
            return true;
        });
        // The answer is the spy's id. The caller passes it to RemoveMessageSpy after the click, so
        // that a script that was not used cannot catch a later dialog.
        return logintest::PlayModalScript(
            [seen](HWND window) {
                // Other windows that appear meanwhile, message boxes among them, are passed over
                // by their caption.
                if (Caption(window) != zrtools::CDlgVStockModifyName::Caption) return false;
                *seen = window;
                return true;
            },
            std::move(steps), std::chrono::seconds(30));
    }

    std::unique_ptr<frametest::StagedInstallation> installation;
    std::unique_ptr<frametest::QuoteSimulator> simulator;
    Handle<Veko::Interface::SessionI> session;
    Handle<ChangeNotices> notices;
    Handle<BlockNotices> blockNotices;
};

// The calendar page of the add dialog `dialog`: the editor under the tab control that holds the
// market combo.
HWND CalendarPage(HWND dialog)
{
    // The pages are children of the tab control, not of the dialog. Asking each child for the
    // market combo finds the right one without relying on the order of the pages.
    const HWND tab = ::GetDlgItem(dialog, zrtools::CDlgVStockSet::TabId);
    for (HWND child = ::GetWindow(tab, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetDlgItem(child, zrtools::CDlgVStockSetDifCycle::MarketId)) return child;
    return HWND();
}

int ComboRow(HWND combo, const std::wstring& text)
{
    const int count = static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        // CB_GETLBTEXT takes no length, so the rows of the combos searched here have to fit into
        // 128 characters with the terminator.
        wchar_t item[128] {};
        ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(item));
        if (text == item) return row;
    }
    return -1;
}

// The text has to match the cell exactly; -1 tells the caller that the row is not offered.
int ListRow(HWND list, const std::wstring& text)
{
    for (int row = 0; row < ListRowCount(list); ++row)
        if (ListCellText(list, row) == text) return row;
    return -1;
}

// The user's calendar spread of rb: market 2000, "rb  螺纹钢", the two rows, 确定. False when a
// control does not offer what the road needs.
bool ChooseCalendarSpread(HWND dialog, const std::wstring& first, const std::wstring& second)
{
    using Cycle = zrtools::CDlgVStockSetDifCycle;
    const HWND page = CalendarPage(dialog);
    // A page that exists but is hidden would still take messages, so it has to be visible, as it
    // would for a user.
    if (!page || !::IsWindowVisible(page)) return false;
    const HWND market = ::GetDlgItem(page, Cycle::MarketId);
    int marketRow = -1;
    const int markets = static_cast<int>(::SendMessageW(market, CB_GETCOUNT, 0, 0));
    // The row is found by the market number kept as item data, so the wording of the entry does
    // not matter.
    for (int row = 0; row < markets; ++row)
        if (::SendMessageW(market, CB_GETITEMDATA, static_cast<WPARAM>(row), 0) == 2000) marketRow = row;
    if (marketRow < 0) return false;
    ::SendMessageW(market, CB_SETCURSEL, static_cast<WPARAM>(marketRow), 0);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(Cycle::MarketId, CBN_SELCHANGE), static_cast<LPARAM>(market.value));
    // CB_SETCURSEL does not notify the parent, so CBN_SELCHANGE is sent by hand after each choice.
    // Since it is sent and not posted, the page has handled the market before the varieties are
    // searched.
    const HWND variety = ::GetDlgItem(page, Cycle::VarietyId);
    const int varietyRow = ComboRow(variety, L"rb  螺纹钢");
    if (varietyRow < 0) return false;
    ::SendMessageW(variety, CB_SETCURSEL, static_cast<WPARAM>(varietyRow), 0);
    ::SendMessageW(page, WM_COMMAND, MAKEWPARAM(Cycle::VarietyId, CBN_SELCHANGE), static_cast<LPARAM>(variety.value));
    // The contracts are looked up after the change of variety was handled. The first list is
    // chosen before the second, as the first and second leg of the spread.
    for (const auto& [id, code] : { std::pair { Cycle::FirstListId, first }, std::pair { Cycle::SecondListId, second } }) {
        const HWND list = ::GetDlgItem(page, id);
        const int row = ListRow(list, code);
        if (row < 0) return false;
        SelectListRow(list, row, page, id);
    }
    ::PostMessageW(dialog, WM_COMMAND, IDOK, 0);
    // True means that the choices were found and OK was posted. Whether a contract came of it is
    // for the caller to check, after the dialog has run its messages.
    return true;
}

// Plays the add dialog that opens next with the calendar spread; `played` tells whether the
// road was there to take. Answers the spy, for RemoveMessageSpy.
int AnswerAddWithCalendarSpread(const std::shared_ptr<bool>& played)
{
    // Shared for the same reason as in AnswerRename: the window is seen and used after this
    // function has returned.
    const auto seen = std::make_shared<HWND>();
    std::deque<logintest::ModalStep> steps;
    steps.push_back([seen, played] {
        *played = ChooseCalendarSpread(*seen, L"rb2705", L"rb2710");
        // Without this cancel a missing row would leave the modal dialog open, and the click that
        // opened it would not return.
        if (!*played) ::PostMessageW(*seen, WM_COMMAND, IDCANCEL, 0);
        return true;
    });
    return logintest::PlayModalScript(
        [seen](HWND window) {
            if (Caption(window) != L"添加套利合约") return false;
            *seen = window;
            return true;
        },
        std::move(steps), std::chrono::seconds(30));
}

TEST_F(StagedSpreadDialogs, TheCalendarSpreadOfTheAddDialogIsListedBlockedRenamedAndDeleted)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    auto list = OpenList();
    EXPECT_TRUE(Table(*list).empty());

    // Set inside the dialog's script and read after the click, which tells a road that was not
    // offered from a contract that was not made.
    const auto played = std::make_shared<bool>(false);
    const int addSpy = AnswerAddWithCalendarSpread(played);
    Click(*list, CDlgVStockList::AddId);
    hl::RemoveMessageSpy(addSpy);
    ASSERT_TRUE(*played) << "market 2000, rb and both rows were offered";
    EXPECT_EQ(notices->Settled(1), Texts { L"Add" });
    const std::vector<Veko::STKPTR> keys = Listed();
    ASSERT_EQ(keys.size(), 1u);
    // The name is expected to be the two codes joined by a hyphen, the ratio 1:1 from the two
    // untouched quantities, and the last two leg columns stay empty.
    const Texts row { L"rb2705-rb2710", L"A-B", L"1:1", LegTextOf(Veko::STKPTR(2000, L"rb2705")),
                      LegTextOf(Veko::STKPTR(2000, L"rb2710")), L"", L"" };
    EXPECT_EQ(Table(*list), std::vector<Texts> { row });
    // LegTextOf gives an empty text for an unknown contract, which would let the comparison above
    // pass on blank cells.
    EXPECT_FALSE(row[3].empty());
    EXPECT_EQ(BlockStocks(), Codes(keys)) << "the spread block holds the new contract";

    const int renameSpy = AnswerRename(L"螺纹跨期");
    SelectListRow(ListOf(*list), 0);
    Click(*list, CDlgVStockList::RenameId);
    hl::RemoveMessageSpy(renameSpy);
    EXPECT_EQ(Names(*list), Texts { L"螺纹跨期" });
    EXPECT_EQ(NameOf(keys[0]), L"螺纹跨期") << "the block's contract goes by its new name";
    // The block refers to contracts by key, so a new name must leave its content as it was.
    EXPECT_EQ(BlockStocks(), Codes(keys));

    // The answer has to be in place before the click, because the question is asked while the
    // click is still being handled.
    platform::ScriptDialogAnswers({ { IDYES } });
    SelectListRow(ListOf(*list), 0);
    Click(*list, CDlgVStockList::DeleteId);
    EXPECT_EQ(Shown(), Texts { L"确认:删除 螺纹跨期" });
    EXPECT_TRUE(Table(*list).empty());
    EXPECT_TRUE(Listed().empty());
    EXPECT_TRUE(BlockStocks().empty());
    // Nothing else has come since the "Add" was collected, so the renaming in between posted no
    // change notice.
    EXPECT_EQ(notices->Settled(1), Texts { L"Del" });
    list->DestroyWindow();
}

TEST_F(StagedSpreadDialogs, TheTableShowsFormulasRatiosAndLegsOfWhatTheManagerKeeps)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Make(L"one leg", { L"rb2701" });
    // The list shows formulas in capitals and without the prefix in front of the currency pair:
    // a-v_forex_usdcny*b becomes A-USDCNY*B.
    Make(L"two legs", { L"rb2701", L"i2701" }, L"a-v_forex_usdcny*b");
    Make(L"four legs", { L"rb2701", L"rb2705", L"rb2710", L"i2701" }, L"a+b+c+d");
    // Neither one leg nor five give a ratio; the rows with two and four do. The empty formula
    // stays empty.
    Make(L"five legs", { L"rb2701", L"rb2705", L"rb2710", L"i2701", L"i2705" }, L"");
    // Make puts the unknown zz9999 into market 2000. Its column stays blank, but the leg still
    // counts in the ratio 1:2.
    Make(std::wstring(1000, L'长'), { L"rb2705", L"zz9999" });
    auto list = OpenList();
    const std::wstring rb2701 = LegTextOf(Veko::STKPTR(2000, L"rb2701")), rb2705 = LegTextOf(Veko::STKPTR(2000, L"rb2705")),
                       rb2710 = LegTextOf(Veko::STKPTR(2000, L"rb2710")), i2701 = LegTextOf(Veko::STKPTR(2100, L"i2701"));
    const std::vector<Texts> expected {
        { L"one leg", L"A-B", L"", rb2701, L"", L"", L"" },
        { L"two legs", L"A-USDCNY*B", L"1:2", rb2701, i2701, L"", L"" },
        { L"four legs", L"A+B+C+D", L"1:2:3:4", rb2701, rb2705, rb2710, i2701 },
        { L"five legs", L"", L"", rb2701, rb2705, rb2710, i2701 },
        { std::wstring(1000, L'长'), L"A-B", L"1:2", rb2705, L"", L"", L"" },
    };
    EXPECT_EQ(Table(*list), expected) << "an unknown leg shows no text; only four legs have columns";
    list->DestroyWindow();
}

TEST_F(StagedSpreadDialogs, AThousandContractsAreListedInTheManagersOrder)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    // One pair of legs serves all thousand contracts; the names alone differ, and their numbers
    // show the order.
    std::vector<Veko::Interface::VStockLeg> legs(2);
    legs[0].key = Veko::STKPTR(2000, L"rb2701");
    legs[1].key = Veko::STKPTR(2000, L"rb2705");
    legs[1].direction = 1;
    for (int i = 0; i < 1000; ++i) {
        Veko::BaseItemData item;
        item.Name = L"价差" + std::to_wstring(i);
        Veko::STKPTR key;
        Manager()->CreateVStock(key, {}, {}, item, legs, Json::Value(Json::objectValue), Json::Value(Json::objectValue));
        // Stops at the first contract that was refused, instead of reporting hundreds of them.
        ASSERT_GE(key.MarketID, 0) << i;
    }
    auto list = OpenList();
    const Texts names = Names(*list);
    ASSERT_EQ(names.size(), 1000u);
    EXPECT_EQ(names.front(), L"价差0");
    EXPECT_EQ(names.back(), L"价差999");
    // Compares the keys behind the rows with the manager's list, so the order is checked for all
    // thousand rows and not just for the two ends.
    EXPECT_EQ(list->Rows(), Listed());
    list->DestroyWindow();
}

TEST_F(StagedSpreadDialogs, DeletionsStopAtEveryRefusalAndPostOnlyWhatWasDone)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const Veko::STKPTR first = Make(L"甲", { L"rb2701", L"rb2705" }), second = Make(L"乙", { L"rb2705", L"rb2710" }),
                       third = Make(L"丙", { L"rb2701", L"rb2710" });
    auto list = OpenList();
    ASSERT_EQ(Names(*list), (Texts { L"甲", L"乙", L"丙" }));

    // No row: nothing asked, nothing posted.
    Click(*list, CDlgVStockList::DeleteId);
    EXPECT_TRUE(Shown().empty());
    // Nobody answers: the question's default is No.
    hl::SetUnattended(true);
    // Row 1 is the middle contract, so a deletion that shifts or reorders its neighbours would be
    // noticed.
    SelectListRow(ListOf(*list), 1);
    Click(*list, CDlgVStockList::DeleteId);
    hl::SetUnattended(false);
    // Read directly instead of through Shown, because the button flags and the given result are
    // checked here, too.
    const auto asked = platform::ShownMessageBoxes();
    ASSERT_EQ(asked.size(), 1u);
    // Yes is the first button and No the second, so MB_DEFBUTTON2 makes No the default; unattended
    // mode then answers IDNO.
    EXPECT_EQ(asked[0].type & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2));
    EXPECT_EQ(asked[0].result, IDNO);
    EXPECT_EQ(Listed().size(), 3u);
    platform::ClearDialogAnswers();
    // No: nothing goes.
    platform::ScriptDialogAnswers({ { IDNO } });
    // The row is not selected again: it has to stay selected after the refused deletion for the
    // question to name it.
    Click(*list, CDlgVStockList::DeleteId);
    EXPECT_EQ(Shown(), Texts { L"确认:删除 乙" });
    EXPECT_EQ(Listed().size(), 3u);
    // Covers all three attempts so far: no row, no answer and a plain No.
    EXPECT_EQ(notices->Settled(), Texts {});
    // Yes: the others keep their order, in the list, the manager and the block.
    platform::ScriptDialogAnswers({ { IDYES } });
    Click(*list, CDlgVStockList::DeleteId);
    EXPECT_EQ(Names(*list), (Texts { L"甲", L"丙" }));
    EXPECT_EQ(Listed(), (std::vector<Veko::STKPTR> { first, third }));
    EXPECT_EQ(BlockStocks(), Codes({ first, third }));
    // Deleting in the manager also takes the item out of the quote tables, so no name is left to
    // look up.
    EXPECT_FALSE(Quotes()->GetItemData(second));
    EXPECT_EQ(notices->Settled(1), Texts { L"Del" });
    list->DestroyWindow();
}

TEST_F(StagedSpreadDialogs, ASpreadTheSystemDefinesIsNeverDeleted)
{
    // The stand-in's store with one spread marked as the system's, read at the manager's start.
    ASSERT_NO_FATAL_FAILURE(Open(true, [] {
        const auto users = Veko::Kernel::GetNamedService<Veko::Interface::UserMgrSvcI, L"UserMgrSvc">();
        ASSERT_TRUE(users);
        // The user's data folder comes from the user service, which is there because the
        // components are loaded before this callback runs.
        const fs::path store = fs::path(users->GetUserDataPath()) / "VStockStandIn.json";
        fs::create_directories(store.parent_path());
        // The stream is a temporary, so the file is closed and complete at the end of this
        // statement, before the manager is loaded.
        std::ofstream(store, std::ios::binary)
            << R"({"NextNumber": 2, "Contracts": [{"Number": 1, "Code": "VS000001", "Name": "系统价差", "System": true,)"
               R"( "Market": {}, "Group": {"Begins": [540], "Ends": [900]}, "Item": {}, "Definition": {"Express": "A-B"},)"
               R"( "Legs": [{"MarketID": 2000, "VKCode": "rb2701", "Direction": 0, "Quantity": 1},)"
               R"( {"MarketID": 2000, "VKCode": "rb2705", "Direction": 1, "Quantity": 1}]}]})";
    }));
    const std::vector<Veko::STKPTR> spreads = Listed();
    ASSERT_EQ(spreads.size(), 1u);
    // The block starts empty, so the contract is put in by hand; otherwise the check that the
    // block keeps it would have nothing to look at.
    zrtools::AddToArbitrageBlock(spreads[0], zrtools::ArbitrageBlockId);

    auto list = OpenList();
    ASSERT_EQ(Names(*list), Texts { L"系统价差" });
    // The answer is for the notice. A question before it would appear as a second box and break
    // the comparison.
    platform::ScriptDialogAnswers({ { IDOK } });
    SelectListRow(ListOf(*list), 0);
    Click(*list, CDlgVStockList::DeleteId);
    EXPECT_EQ(Shown(), Texts { L"提示:系统套利不可删除！" }) << "asked nothing";
    EXPECT_EQ(Listed(), spreads);
    EXPECT_EQ(BlockStocks(), Codes(spreads));
    EXPECT_EQ(Names(*list), Texts { L"系统价差" });
    EXPECT_EQ(notices->Settled(), Texts {});
    list->DestroyWindow();
}

TEST_F(StagedSpreadDialogs, RenamesRefuseListedAndEmptyNamesAndRefillInTheManagersOrder)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    const Veko::STKPTR first = Make(L"甲", { L"rb2701", L"rb2705" }), second = Make(L"乙", { L"rb2705", L"rb2710" });
    auto list = OpenList();
    // Drops the notices that the two Make calls caused by filling the block, so that later ones
    // belong to the renaming.
    blockNotices->Take();

    struct Case {
        const wchar_t* typed;
        Texts boxes;
    };
    // A contract's own present name is refused like that of another one: the check does not leave
    // out the row being renamed.
    const Case refused[] = {
        { L"甲", { L"提示:该名称已经存在！" } },  // its own name
        { L"乙", { L"提示:该名称已经存在！" } },
    };
    for (const Case& c : refused) {
        const int spy = AnswerRename(std::wstring(c.typed));
        // Answers the refusal. The script presses OK in the rename dialog once, so the dialog has
        // to be closed after a refused name for the click to return.
        platform::ScriptDialogAnswers({ { IDOK } });
        SelectListRow(ListOf(*list), 0);
        Click(*list, CDlgVStockList::RenameId);
        hl::RemoveMessageSpy(spy);
        EXPECT_EQ(Shown(), c.boxes) << platform::WideToUtf8(c.typed);
        EXPECT_EQ(NameOf(first), L"甲");
    }
    // Covers both refusals, since nothing was taken between them.
    EXPECT_TRUE(blockNotices->Take().empty()) << "a refused name changes no block";
    // Cancelled: nothing.
    const int cancelled = AnswerRename(std::nullopt);
    // Row 0 is still selected from the last refused case.
    Click(*list, CDlgVStockList::RenameId);
    hl::RemoveMessageSpy(cancelled);
    EXPECT_EQ(NameOf(first), L"甲");

    // Blanks are a name; the list comes back in the manager's order with the new name.
    const int blanks = AnswerRename(std::wstring(L"  "));
    // The second row is renamed, so a refill that moved the changed contract to another place
    // would show in the order below.
    SelectListRow(ListOf(*list), 1);
    Click(*list, CDlgVStockList::RenameId);
    hl::RemoveMessageSpy(blanks);
    EXPECT_EQ(NameOf(second), L"  ");
    EXPECT_EQ(Names(*list), (Texts { L"甲", L"  " }));
    EXPECT_EQ(list->Rows(), (std::vector<Veko::STKPTR> { first, second }));
    // Exactly one notice, for the spread block, although the cancelled attempt went before it.
    EXPECT_EQ(blockNotices->Take(), Texts { L"CUSTOM_BLOCK_DEF_ARBI" }) << "the spread block's windows are told";

    // A name of a thousand characters goes whole to the manager and the tables.
    const std::wstring longName(1000, L'名');
    const int longSpy = AnswerRename(longName);
    SelectListRow(ListOf(*list), 0);
    Click(*list, CDlgVStockList::RenameId);
    hl::RemoveMessageSpy(longSpy);
    // The name is read from the tables and then from the list, so a cut on either road would be
    // found.
    EXPECT_EQ(NameOf(first), longName);
    EXPECT_EQ(Names(*list), (Texts { longName, L"  " }));
    list->DestroyWindow();
}

TEST_F(StagedSpreadDialogs, TheRenameDialogRefusesAnEmptyNameAndStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    zrtools::CDlgVStockModifyName prompt;
    prompt.SetName(L"甲");
    std::deque<logintest::ModalStep> steps;
    // Captured by reference, which is sound here because RunModalScript returns after the dialog
    // has closed and its steps have run.
    HWND shown {};
    steps.push_back([&] {
        shown = prompt.GetSafeHwnd();
        ::SetDlgItemTextW(shown, zrtools::CDlgVStockModifyName::NameEditId, L"");
        // Placed before OK is posted, since the refusal box appears as soon as the dialog handles
        // that command.
        platform::ScriptDialogAnswers({ { IDOK } });
        ::PostMessageW(shown, WM_COMMAND, IDOK, 0);
        return true;
    });
    std::wstring preset;
    steps.push_back([&] {
        // Returning false leaves the step waiting. The second name is typed after the refusal has
        // been shown, which also proves that the dialog stayed open.
        if (platform::ShownMessageBoxes().empty()) return false;
        ::SetDlgItemTextW(shown, zrtools::CDlgVStockModifyName::NameEditId, L" 乙 ");
        ::PostMessageW(shown, WM_COMMAND, IDOK, 0);
        return true;
    });
    EXPECT_EQ(logintest::RunModalScript(prompt, std::move(steps)), IDOK);
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption + L":" + boxes[0].text, L"提示:名称不能设置为空！");
    // The flags are masked, so other style bits do not matter.
    EXPECT_EQ(boxes[0].type & (MB_ICONMASK | MB_TOPMOST), static_cast<UINT>(MB_ICONERROR | MB_TOPMOST));
    // The blanks around the name are kept: the dialog does not trim what was typed.
    EXPECT_EQ(prompt.GetName(), L" 乙 ");
}

TEST_F(StagedSpreadDialogs, WithoutTheManagerTheListIsEmptyAndTheAddDialogStaysOpen)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    ASSERT_FALSE(Manager());
    auto list = OpenList();
    EXPECT_TRUE(Table(*list).empty());
    // No rename script is planted, so a dialog opened without a selected row would keep this click
    // from returning.
    Click(*list, CDlgVStockList::RenameId);
    Click(*list, CDlgVStockList::DeleteId);
    EXPECT_TRUE(Shown().empty());

    zrtools::CDlgVStockSet add;
    ASSERT_TRUE(add.CreateIndirect(&zrtools::CDlgVStockSet::Template(), nullptr));
    add.ShowWindow(SW_SHOW);
    hl::PumpUntilIdle();
    // Has to come before the choice, which ends by posting OK; the box is then answered while the
    // messages are pumped.
    platform::ScriptDialogAnswers({ { IDOK } });
    ASSERT_TRUE(ChooseCalendarSpread(add.GetSafeHwnd(), L"rb2705", L"rb2710"));
    hl::PumpUntilIdle();
    EXPECT_EQ(Shown(), Texts { L"错误:套利合约服务不可用！" });
    // A failed save must not close the dialog, or the user's choices would be lost.
    EXPECT_TRUE(::IsWindowVisible(add.GetSafeHwnd())) << "kept open";
    EXPECT_EQ(notices->Settled(), Texts {});
    add.DestroyWindow();
    list->DestroyWindow();
}

// Both roads of the instruction, the report's menu and the calendar-spread report's JSON form,
// open the list over the manager's contracts: through the instruction service to the staged
// tools component, and to this library's own provider.
TEST_F(StagedSpreadDialogs, TheInstructionOpensTheListOfTheManagersContracts)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    Make(L"甲", { L"rb2701", L"rb2705" });
    ASSERT_TRUE(installation->Container().LoadComponent(L"ZRTools"));
    const auto service = Veko::Kernel::GetNamedService<Veko::Interface::InstructSvcI, L"InstructSvc">();
    ASSERT_TRUE(service);
    // The provider linked into this test program, next to the one in the staged component that the
    // service reaches.
    zrtools::ZRToolsInstruct own;
    struct Road {
        const char* label;
        std::function<void()> run;
    };
    const Road roads[] = {
        { "the service's Execute", [&] { service->Execute(L"VStockMgrUISet", {}, {}); } },
        { "the service's ExecuteJson", [&] {
             Json::Value extra;
             service->ExecuteJson(L"VStockMgrUISet", Json::Value(), extra);
         } },
        { "the provider's Execute", [&] { own.Execute(L"VStockMgrUISet", {}, {}); } },
        { "the provider's ExecuteJson", [&] {
             Json::Value extra;
             own.ExecuteJson(L"VStockMgrUISet", Json::Value(), extra);
         } },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.label);
        // -1 is no possible row count, so a dialog that did not open is told apart from an empty
        // list.
        int rows = -1;
        std::deque<logintest::ModalStep> steps;
        const auto seen = std::make_shared<HWND>();
        // rows is captured by reference: the step runs inside road.run(), which returns after the
        // cancel has closed the list.
        steps.push_back([&, seen] {
            rows = ListRowCount(::GetDlgItem(*seen, CDlgVStockList::ListId));
            ::PostMessageW(*seen, WM_COMMAND, IDCANCEL, 0);
            return true;
        });
        const int spy = logintest::PlayModalScript(
            [seen](HWND window) {
                if (Caption(window) != L"自设套利") return false;
                *seen = window;
                return true;
            },
            std::move(steps), std::chrono::seconds(30));
        // Blocks until the scripted cancel, since the instruction opens the list modally.
        road.run();
        hl::RemoveMessageSpy(spy);
        EXPECT_EQ(rows, 1);
    }
}

// The help mark's place, once the dialog painted it; empty without a picture.
RECT PaintedMark(CWnd& dialog, const zrtools::VStockHelpMark& mark)
{
    ::InvalidateRect(dialog.GetSafeHwnd(), nullptr, TRUE);
    ::UpdateWindow(dialog.GetSafeHwnd());
    // The place is worked out while painting, so it must be read after the forced repaint and not
    // right after the dialog was opened.
    hl::PumpUntilIdle();
    return mark.Place();
}

// Sends both halves of the click in client coordinates, so the mark's rectangle can be used
// without conversion.
void PressAt(CWnd& dialog, POINT point)
{
    ::SendMessageW(dialog.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(point.x, point.y));
    ::SendMessageW(dialog.GetSafeHwnd(), WM_LBUTTONUP, 0, MAKELPARAM(point.x, point.y));
    hl::PumpUntilIdle();
}

TEST_F(StagedSpreadDialogs, BothHelpMarksSitBesideTheirButtonsAndOpenTheShippedPage)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    RECT button {};
    {
        // No theme, no picture: nothing drawn, and a click where it would be is a plain click.
        auto bare = OpenList();
        EXPECT_FALSE(bare->HelpMark().HasPicture());
        const RECT none = PaintedMark(*bare, bare->HelpMark());
        EXPECT_EQ(none.right - none.left, 0);
        ::GetWindowRect(::GetDlgItem(bare->GetSafeHwnd(), CDlgVStockList::DeleteId), &button);
        ::MapWindowPoints(HWND(), bare->GetSafeHwnd(), reinterpret_cast<POINT*>(&button), 2);
        // With a picture the mark starts at right + 10 and top + 4, so this point would lie 6
        // pixels inside it both ways.
        PressAt(*bare, POINT { button.right + 16, button.top + 10 });
        EXPECT_TRUE(platform::TakeRecordedOpens().empty());
        bare->DestroyWindow();
    }
    // Makes the shipped theme visible to this installation. It has to come before the next dialog
    // is opened, because the list opened above found no picture.
    fs::create_directory_symlink(fs::path(VEKO_STAGE_BIN_DIR) / "Skins", installation->Root() / "bin" / "Skins");
    auto list = OpenList();
    ASSERT_TRUE(list->HelpMark().HasPicture()) << "the shipped theme has the help mark";
    EXPECT_EQ(list->HelpMark().Address(), L"https://www.veko-terminal.example/");
    const RECT mark = PaintedMark(*list, list->HelpMark());
    ::GetWindowRect(::GetDlgItem(list->GetSafeHwnd(), CDlgVStockList::DeleteId), &button);
    ::MapWindowPoints(HWND(), list->GetSafeHwnd(), reinterpret_cast<POINT*>(&button), 2);
    EXPECT_EQ(mark.left, button.right + 10);
    EXPECT_EQ(mark.top, button.top + 4);
    // Three pixels past the right edge, at the height of the mark, so just the horizontal bound is
    // tested.
    PressAt(*list, POINT { mark.right + 3, mark.top + 1 });
    EXPECT_TRUE(platform::TakeRecordedOpens().empty()) << "a click beside the mark is a plain click";
    PressAt(*list, POINT { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 });
    EXPECT_EQ(platform::TakeRecordedOpens(), Texts { L"https://www.veko-terminal.example/" });
    list->DestroyWindow();

    zrtools::CDlgVStockSet add;
    ASSERT_TRUE(add.CreateIndirect(&zrtools::CDlgVStockSet::Template(), nullptr));
    add.ShowWindow(SW_SHOW);
    const RECT addMark = PaintedMark(add, add.HelpMark());
    ::GetWindowRect(::GetDlgItem(add.GetSafeHwnd(), IDOK), &button);
    ::MapWindowPoints(HWND(), add.GetSafeHwnd(), reinterpret_cast<POINT*>(&button), 2);
    // The list has its mark to the right of the delete button; here it stands to the left of OK,
    // its left edge 20 pixels before the button.
    EXPECT_EQ(addMark.left, button.left - 20);
    EXPECT_EQ(addMark.top, button.top + 4);
    PressAt(add, POINT { (addMark.left + addMark.right) / 2, (addMark.top + addMark.bottom) / 2 });
    EXPECT_EQ(platform::TakeRecordedOpens(), Texts { L"https://www.veko-terminal.example/" });
    add.DestroyWindow();
}

TEST_F(StagedSpreadDialogs, HelpAddressesComeFromTheFileAndOnlyWebAddressesOpen)
{
    ASSERT_NO_FATAL_FAILURE(Open());
    fs::create_directory_symlink(fs::path(VEKO_STAGE_BIN_DIR) / "Skins", installation->Root() / "bin" / "Skins");
    const fs::path file = installation->Root() / "Cfg" / "help" / "help.ini";
    // The fixed part has 21 characters, so the whole address has 600 and exceeds what either
    // dialog keeps: 511 characters in the list, 510 in the add dialog.
    const std::string longAddress = "https://help.example/" + std::string(600 - 21, 'a');
    struct Case {
        const char* label;
        std::optional<std::string> text;  // none: no file
        std::wstring listAddress, addAddress;
        bool opens;
    };
    const std::wstring home = L"https://www.veko-terminal.example/";
    // A missing file or key falls back to the home page, but a key with an empty value stays empty
    // and opens nothing. The other refused rows show their text unchanged as the address; the
    // check comes at the click.
    const Case cases[] = {
        { "no file", std::nullopt, home, home, true },
        { "no key", "[HELP]\nOther=https://x.example/\n", home, home, true },
        { "empty value", "[HELP]\nArbitrageManager=\nArbitrageAddVStock=\n", L"", L"", false },
        { "600 characters", "[HELP]\nArbitrageManager=" + longAddress + "\nArbitrageAddVStock=" + longAddress + "\n",
          platform::Utf8ToWide(longAddress.substr(0, 511)), platform::Utf8ToWide(longAddress.substr(0, 510)), true },
        { "a local file", "[HELP]\nArbitrageManager=file:///etc/passwd\nArbitrageAddVStock=file:///etc/passwd\n",
          L"file:///etc/passwd", L"file:///etc/passwd", false },
        { "a script", "[HELP]\nArbitrageManager=javascript:alert(1)\nArbitrageAddVStock=javascript:alert(1)\n",
          L"javascript:alert(1)", L"javascript:alert(1)", false },
        { "an option", "[HELP]\nArbitrageManager=-x\nArbitrageAddVStock=-x\n", L"-x", L"-x", false },
        { "two words", "[HELP]\nArbitrageManager=https://a.example/ -e xterm\nArbitrageAddVStock=https://a.example/ -e xterm\n",
          L"https://a.example/ -e xterm", L"https://a.example/ -e xterm", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Starts each case without the file of the one before; removing a file that is not there
        // is no error.
        fs::remove(file);
        // Written before the dialogs are made, as both read the address on opening.
        if (c.text) std::ofstream(file, std::ios::binary) << *c.text;
        auto list = OpenList();
        EXPECT_EQ(list->HelpMark().Address(), c.listAddress);
        const RECT mark = PaintedMark(*list, list->HelpMark());
        PressAt(*list, POINT { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 });
        // Presses the list's mark; for the add dialog the address alone is compared.
        EXPECT_EQ(platform::TakeRecordedOpens().size(), c.opens ? 1u : 0u);
        list->DestroyWindow();
        zrtools::CDlgVStockSet add;
        ASSERT_TRUE(add.CreateIndirect(&zrtools::CDlgVStockSet::Template(), nullptr));
        EXPECT_EQ(add.HelpMark().Address(), c.addAddress);
        add.DestroyWindow();
    }
    // The product's home page is a setting of the tools.
    fs::remove(file);
    // With the help file gone, the address falls back to the home page, which now comes from this
    // setting. No reload is needed for a newly opened list.
    std::ofstream(installation->Root() / "Cfg" / "Tools.json", std::ios::binary | std::ios::trunc)
        << R"({"HelpHomePage": "https://home.example/"})";
    {
        auto list = OpenList();
        EXPECT_EQ(list->HelpMark().Address(), L"https://home.example/");
        list->DestroyWindow();
    }
    // A file of binary junk reads as some text or none, and opens nothing that is no web address.
    std::string junk;
    // 37 and 256 have no common factor, so every byte value occurs, 16 times each in 4096 bytes,
    // zero bytes and line ends included.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 37) % 256);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << junk;
    auto list = OpenList();
    const RECT mark = PaintedMark(*list, list->HelpMark());
    PressAt(*list, POINT { (mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2 });
    // Passes with no recorded address as well; what counts is that nothing but a web address is
    // opened.
    for (const std::wstring& opened : platform::TakeRecordedOpens()) EXPECT_TRUE(platform::IsWebAddress(opened));
    list->DestroyWindow();
}

}  // namespace staged_vstock_dialogs_test
