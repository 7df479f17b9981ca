// Product selection against both copies of the dominant-contract file: the tree of the first
// ten categories, the list from the user's row or the page's tab data, adding, removing and
// moving, and what "确定" saves and hands back.
#include <fstream>
#include <sstream>

#include "DialogFixture.h"
#include "frame/app/FrameLog.h"
#include "frame/dialogs/DlgProductSelect.h"
#include "platform/codec.h"
#include "platform/commctrl_treeview.h"
#include "platform/format.h"
#include "sdk/json/reader.h"
#include "sdk/json/writer.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace product_select_test {

namespace {

using namespace frametest;
namespace fs = std::filesystem;
using Selection = Stepped<CDlgProductSelect>;

std::string Utf8(const std::wstring& text) { return platform::WideToUtf8(text); }

// Binary mode keeps the bytes exact, as whole files are compared before and after. A file that
// cannot be opened gives an empty string, so absence has to be asked of fs::exists.
std::string ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// A parse error is recorded as a failure but does not stop the caller, which goes on with whatever
// the reader left in value.
Json::Value Parse(const std::string& text)
{
    Json::Value value;
    Json::Reader reader;
    EXPECT_TRUE(reader.parse(platform::Utf8ToWide(text), value)) << text;
    return value;
}

std::vector<std::wstring> Entries(CListBox& list)
{
    std::vector<std::wstring> entries;
    for (int i = 0; i < list.GetCount(); ++i) {
        CString text;
        list.GetText(i, text);
        entries.push_back(text.GetString());
    }
    return entries;
}

std::vector<std::wstring> Children(CTreeCtrl& tree, HTREEITEM parent)
{
    std::vector<std::wstring> texts;
    for (HTREEITEM item = parent ? tree.GetChildItem(parent) : tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
        texts.push_back(tree.GetItemText(item).GetString());
    return texts;
}

// Looks two levels deep, each root before its children, and gives the first exact match: 沪铜 does
// not find 沪铜主力. Null means the text is nowhere in the tree.
HTREEITEM Find(CTreeCtrl& tree, const std::wstring& text)
{
    for (HTREEITEM root = tree.GetRootItem(); root; root = tree.GetNextSiblingItem(root)) {
        if (tree.GetItemText(root).GetString() == text) return root;
        for (HTREEITEM item = tree.GetChildItem(root); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item).GetString() == text) return item;
    }
    return HTREEITEM();
}

// When the tree lacks the product, ASSERT_TRUE returns from Pick alone: nothing is added and the
// calling step runs on.
void Pick(CDlgProductSelect& dialog, const std::wstring& product)
{
    const HTREEITEM item = Find(dialog.Tree(), product);
    ASSERT_TRUE(item) << Utf8(product);
    dialog.Tree().SelectItem(item);
    PressButton(dialog, CDlgProductSelect::IdAdd);
}

// Each test starts with an installation copy on disk, page data in memory and a user service whose
// folder lies under the same root. The constructor writes no user copy; a test that needs one
// calls WriteUser first. Tests then act through steps queued before DoModal, which get the live
// dialog.
class ProductSelection : public DialogTest {
protected:
    ProductSelection()
    {
        // UserCopy() spells out a path below this same folder. Change both together, or the tests
        // write one file while the dialog looks for another.
        users->dataFolder = (root.Root() / "user").wstring();
        Json::Value categories(Json::objectValue);
        // Twelve categories, two beyond the ten the tree offers. The zero padding makes key order
        // match numeric order; unpadded, "C10" would sort before "C2".
        for (int i = 1; i <= 12; ++i) {
            Json::Value product(Json::objectValue);
            product[L"品种" + std::to_wstring(i)] = L"(9," + std::to_wstring(i) + L")";
            categories[platform::FormatW(L"C%02d", i)].append(product);
        }
        categories[L"C01"].append(Parse(R"j({"原油": "(1,sc)"})j"));
        categories[L"C01"].append(Parse(R"j({"燃油": "(1,fu)"})j"));
        // Assignment replaces the generated 品种2. 沪铜 begins 沪铜主力, which the prefix check on adding
        // relies on; 沪铝 has a number for its key and 沪锌 is a bare string, so neither reaches the
        // tree.
        categories[L"C02"] = Parse(R"j([{"沪铜": "(2,cu)"}, {"沪铜主力": "(2,cu9)"}, {"沪铝": 5}, "沪锌"])j");
        WriteInstall(Utf8(Json::StyledWriter().write(categories)));
        // "Sub" holds an object and stays out of the list, while 白银 is kept despite its number.
        // Names come in key order, not as written, so 白银 is listed before 黄金.
        pageTabData = Parse(R"j([{"原油": "(1,sc)", "Sub": {"x": "1"}}, {"黄金": "(3,au)", "白银": 8}])j");
        SetFrameLoggerMgr(&logger);
    }
    // The logger is installed by address. This body runs before the members are destroyed, so the
    // pointer is cleared while logger still exists.
    ~ProductSelection() override { SetFrameLoggerMgr(nullptr); }

    void WriteInstall(const std::string& text) const { Write(root.Root() / "Cfg" / "UICfg" / "DominantContract.json", text); }
    void WriteUser(const std::string& text) const { Write(UserCopy(), text); }
    static void Write(const fs::path& path, const std::string& text)
    {
        fs::create_directories(path.parent_path());
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before a dialog looks for it. Opening truncates, which lets a loop write one case over
        // the last.
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path UserCopy() const { return root.Root() / "user" / "UICfg" / "DominantContract.json"; }

    // The content id picks the row of the user copy: 12 means "TabData12". pageTabData is read at
    // this call, so a test that wants other data assigns it beforehand.
    void Prepare(Selection& dialog, int contentId)
    {
        dialog.SetContentID(contentId);
        dialog.SetPageTabData(pageTabData);
    }

    InstallRoot root { "frame_products" };
    Handle<FakeUserMgrSvc> users { stage.Add<FakeUserMgrSvc>() };
    Json::Value pageTabData;
    RecordingLoggerMgr logger;
};

TEST_F(ProductSelection, TheTreeOffersTheFirstTenCategoriesAndTheirProducts)
{
    Selection dialog;
    Prepare(dialog, 1);
    dialog.steps.push_back([](Selection& d) {
        CTreeCtrl& tree = d.Tree();
        EXPECT_EQ(Children(tree, HTREEITEM()), (std::vector<std::wstring> { L"C01", L"C02", L"C03", L"C04", L"C05", L"C06",
                                                                            L"C07", L"C08", L"C09", L"C10" }));
        EXPECT_EQ(d.Categories().size(), 10u);
        EXPECT_EQ(Children(tree, Find(tree, L"C01")), (std::vector<std::wstring> { L"品种1", L"原油", L"燃油" }));
        // A product whose key is no text, or that is no object, is not offered.
        EXPECT_EQ(Children(tree, Find(tree, L"C02")), (std::vector<std::wstring> { L"沪铜", L"沪铜主力" }));
        CString caption;
        d.GetWindowText(caption);
        EXPECT_STREQ(caption.GetString(), L"添加品种到全景图页签");
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(ProductSelection, TheListComesFromTheUserRowElseFromThePageTabData)
{
    WriteUser(R"j({"TabData12": [{"外盘": "(9,x)"}, {"美元": "(9,y)", "其他": "z"}]})j");
    // Row 1 has no "TabData1" in the user copy, and "TabData12" must not pass for it, so the page
    // data is used. Row 12 is found and yields one name per object: the second gives 其他, which
    // sorts before 美元. The page data, by contrast, gives both names of its second object.
    for (const auto& [row, expected] : { std::pair { 1, std::vector<std::wstring> { L"原油", L"白银", L"黄金" } },
                                         std::pair { 12, std::vector<std::wstring> { L"外盘", L"其他" } } }) {
        Selection dialog;
        Prepare(dialog, row);
        // C++17 does not let a lambda capture a structured binding by its plain name, hence the
        // init-capture. The reference stays valid because DoModal ends within this iteration.
        dialog.steps.push_back([&expected = expected](Selection& d) {
            EXPECT_EQ(Entries(d.List()), expected);
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
    }
}

TEST_F(ProductSelection, AddingRemovingAndMovingKeepOneEntryAtLeast)
{
    pageTabData = Parse(R"j([{"原油": "(1,sc)"}])j");
    Selection dialog;
    Prepare(dialog, 1);
    dialog.steps.push_back([](Selection& d) {
        CListBox& list = d.List();
        Pick(d, L"沪铜主力");
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"原油", L"沪铜主力" }));
        EXPECT_EQ(list.GetCurSel(), 1);
        // Three refusals in a row: 沪铜 begins the listed 沪铜主力, 原油 is already listed, and C01 is a
        // root, not a product.
        Pick(d, L"沪铜");
        Pick(d, L"原油");
        Pick(d, L"C01");
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"原油", L"沪铜主力" })) << "prefixes and categories stay out";

        // A double click in the tree adds too.
        CTreeCtrl& tree = d.Tree();
        const HTREEITEM fuel = Find(tree, L"燃油");
        // An item under a collapsed parent has no rectangle, and one scrolled out of view cannot
        // be clicked, so both calls come before GetItemRect.
        tree.Expand(tree.GetParentItem(fuel), TVE_EXPAND);
        tree.EnsureVisible(fuel);
        CRect rect;
        ASSERT_TRUE(tree.GetItemRect(fuel, &rect, TRUE));
        const POINT at = ScreenCentre(tree.GetSafeHwnd(), rect);
        hl::DoubleClick(at.x, at.y);
        hl::PumpUntilIdle();
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"原油", L"沪铜主力", L"燃油" }));

        // Up on the first entry changes nothing. Down then swaps 原油 with its neighbour, and the
        // selection follows it to 1.
        list.SetCurSel(0);
        PressButton(d, CDlgProductSelect::IdUp);
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"原油", L"沪铜主力", L"燃油" }));
        PressButton(d, CDlgProductSelect::IdDown);
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"沪铜主力", L"原油", L"燃油" }));
        EXPECT_EQ(list.GetCurSel(), 1);
        // Down on the last entry changes nothing, so 燃油 is still selected when Up takes it from 2
        // to 1.
        list.SetCurSel(2);
        PressButton(d, CDlgProductSelect::IdDown);
        PressButton(d, CDlgProductSelect::IdUp);
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"沪铜主力", L"燃油", L"原油" }));
        EXPECT_EQ(list.GetCurSel(), 1);

        PressButton(d, CDlgProductSelect::IdRemove);
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"沪铜主力", L"原油" }));
        EXPECT_EQ(list.GetCurSel(), 1) << "the entry at the same place";
        PressButton(d, CDlgProductSelect::IdRemove);
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"沪铜主力" }));
        EXPECT_EQ(list.GetCurSel(), 0) << "the new last entry";
        // Neither the button nor a double click takes the only entry left.
        PressButton(d, CDlgProductSelect::IdRemove);
        CRect item;
        list.GetItemRect(0, &item);
        const POINT last = ScreenCentre(list.GetSafeHwnd(), item);
        hl::DoubleClick(last.x, last.y);
        hl::PumpUntilIdle();
        EXPECT_EQ(Entries(list), (std::vector<std::wstring> { L"沪铜主力" })) << "the last entry stays";
        d.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
}

TEST_F(ProductSelection, SavingARowKeepsTheOtherRowsAndHandsTheKeysBack)
{
    // The stored key "(0,0)" of 白银 does not survive: the result below has "8" from the page data,
    // so keys are looked up again by name and not copied from the old row.
    WriteUser(R"j({"TabData12": [{"外盘": "(9,x)"}], "TabData3": [{"白银": "(0,0)"}], "Other": 1})j");
    Selection dialog;
    Prepare(dialog, 3);
    dialog.steps.push_back([](Selection& d) {
        EXPECT_EQ(Entries(d.List()), (std::vector<std::wstring> { L"白银" }));
        Pick(d, L"原油");
        Pick(d, L"品种7");
        // Goes straight to the list, since the tree has no such product for Pick to find.
        d.List().AddString(L"无名");
        PressButton(d, IDOK);
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The page's value for a name no product carries (a number written as text), else empty.
    const Json::Value expected = Parse(R"j([{"白银": "8"}, {"原油": "(1,sc)"}, {"品种7": "(9,7)"}, {"无名": ""}])j");
    EXPECT_EQ(dialog.GetResult(), expected);
    const Json::Value saved = Parse(ReadBytes(UserCopy()));
    EXPECT_EQ(saved[L"TabData3"], expected);
    EXPECT_EQ(saved[L"TabData12"], Parse(R"j([{"外盘": "(9,x)"}])j"));
    EXPECT_EQ(saved[L"Other"], Json::Value(1));
    EXPECT_TRUE(logger.lines.empty());
}

TEST_F(ProductSelection, AnEmptyListIsRefusedAndTheDialogStaysOpen)
{
    pageTabData = Json::Value();
    // Answers the message box that OK raises in the first step, so it is scripted before DoModal.
    platform::ScriptDialogAnswers({ { IDOK } });
    Selection dialog;
    bool stayed = false;
    dialog.steps.push_back([](Selection& d) {
        EXPECT_EQ(d.List().GetCount(), 0);
        PressButton(d, IDOK);
    });
    // Reached only if the refused OK left the dialog open.
    dialog.steps.push_back([&](Selection& d) {
        stayed = true;
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(stayed);
    EXPECT_EQ(ExpectOnePrompt(L"请添加品种！") & MB_TYPEMASK, MB_OK);
    EXPECT_FALSE(fs::exists(UserCopy()));
}

TEST_F(ProductSelection, AUserCopyThatCannotBeReadIsLeftAloneAndTheOpenerStillGetsTheResult)
{
    // Three unusable files: JSON cut off in the middle, valid JSON whose root is an array, and no
    // text at all. For each the list falls back to the page data.
    for (const std::string& broken : { std::string("{\"TabData5\": [{\"外盘\": "), std::string("[1, 2]"), std::string() }) {
        WriteUser(broken);
        logger.lines.clear();
        Selection dialog;
        Prepare(dialog, 5);
        dialog.steps.push_back([](Selection& d) {
            EXPECT_EQ(Entries(d.List()), (std::vector<std::wstring> { L"原油", L"白银", L"黄金" }));
            PressButton(d, IDOK);
        });
        EXPECT_EQ(dialog.DoModal(), IDOK);
        EXPECT_EQ(dialog.GetResult().size(), 3u);
        EXPECT_EQ(ReadBytes(UserCopy()), broken) << "not rewritten";
        ASSERT_EQ(logger.lines.size(), 1u);
        EXPECT_EQ(logger.lines[0].level, FrameLogWarning);
        EXPECT_NE(logger.lines[0].text.find(UserCopy().wstring()), std::wstring::npos);
    }
}

TEST_F(ProductSelection, CancelAndAMissingUserServiceWriteNothing)
{
    const std::string user = R"j({"TabData1": [{"外盘": "(9,x)"}]})j";
    WriteUser(user);
    const std::string install = ReadBytes(root.Root() / "Cfg" / "UICfg" / "DominantContract.json");
    Selection cancelled;
    Prepare(cancelled, 1);
    cancelled.steps.push_back([](Selection& d) {
        Pick(d, L"原油");
        PressButton(d, IDCANCEL);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(ReadBytes(UserCopy()), user);
    EXPECT_EQ(ReadBytes(root.Root() / "Cfg" / "UICfg" / "DominantContract.json"), install);

    // Without the service the TabData1 row still on disk is ignored and the page data fills the
    // list. OK still hands back three entries.
    stage.Remove(users);
    Selection alone;
    Prepare(alone, 1);
    alone.steps.push_back([](Selection& d) {
        EXPECT_EQ(Entries(d.List()), (std::vector<std::wstring> { L"原油", L"白银", L"黄金" }));
        PressButton(d, IDOK);
    });
    EXPECT_EQ(alone.DoModal(), IDOK);
    EXPECT_EQ(alone.GetResult().size(), 3u);
    EXPECT_EQ(ReadBytes(UserCopy()), user);
}

TEST_F(ProductSelection, AnInstallationCopyOfOtherShapesOffersWhatItCan)
{
    struct Case {
        std::string file;
        std::vector<std::wstring> roots;
    };
    // The root must be an object, which rules out the first two. In the third, A is empty, B is
    // text and C holds a number and an object without members; a category with no product gets no
    // root, which leaves D.
    const Case cases[] = {
        { "[{\"原油\": \"(1,sc)\"}]", {} },
        { "not json", {} },
        { R"j({"A": [], "B": "text", "C": [1, {}], "D": [{"燃油": "(1,fu)"}]})j", { L"D" } },
    };
    for (const Case& c : cases) {
        WriteInstall(c.file);
        Selection dialog;
        Prepare(dialog, 1);
        dialog.steps.push_back([&c](Selection& d) {
            EXPECT_EQ(Children(d.Tree(), HTREEITEM()), c.roots) << c.file;
            d.EndDialog(IDCANCEL);
        });
        dialog.DoModal();
    }
}

}  // namespace

}  // namespace product_select_test
