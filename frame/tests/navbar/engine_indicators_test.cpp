// The frame's indicator menus and indicator tree over the real formula engine: a folder of
// indicator files loaded by QRCalc and plugged in as the frame component does.
#include "NavBarFixture.h"

#include <unistd.h>

#include "frame/bars/DlgFunctionTree.h"
#include "frame/bars/TitleBarMenuFiles.h"
#include "frame/common/CalcIndexAdaptor.h"
#include "frame/common/QRCalcEngine.h"
#include "frame/common/TitleBarMenus.h"
#include "platform/commctrl_treeview.h"
#include "qrcalc/CalcInterface.h"

namespace navbartest {
namespace {

// Takes the menu array itself, so callers pass the Menu member. It reads one level; the entries of
// a group are read by a second call on that group's own Menu.
std::vector<std::wstring> EngineMenuNames(const Json::Value& menu)
{
    std::vector<std::wstring> names;
    ForEachMenuElement(menu, [&](const Json::Value& item) { names.push_back(MenuText(item, L"Name")); });
    return names;
}

std::vector<std::wstring> EngineTreeTexts(CTreeCtrl& t, HTREEITEM parent = HTREEITEM())
{
    std::vector<std::wstring> texts;
    for (HTREEITEM item = parent ? t.GetChildItem(parent) : t.GetRootItem(); item; item = t.GetNextSiblingItem(item))
        texts.push_back(t.GetItemText(item).str());
    return texts;
}

// The files are written before Init is given their folder, and the engine is plugged in last, so a
// test can expand a menu or create the tree straight away.
class EngineIndicators : public NavBarTest {
protected:
    EngineIndicators()
    {
        // mkdtemp writes the folder's final name over the X characters, so this has to be a
        // writable array and not a pointer to a literal.
        char pattern[] = "/tmp/frame-qrcalc-XXXXXX";
        m_folder = ::mkdtemp(pattern);
        // An indicator's group number counts the lines of this file from 0: K and MA with 0 come
        // under 主图, MACD and 套利分析 with 1 under 指标.
        Write("groups.txt", "主图\n指标\n");
        Write("K.vkf", Indicator("K", "K线", "0", "3", "K: CANDLES(H, O, L, C);"));
        Write("MA.vkf", Indicator("MA", "均线", "0", "2", "MA5: MA(C, 5);"));
        Write("MACD.vkf", Indicator("MACD", "平滑", "1", "1", "DIF: EMA(C, 12) - EMA(C, 26);"));
        Write("套利分析.vkf", Indicator("套利分析", "套利", "1", "1", "X: C;"));
        // The flags line is what keeps this indicator out of the menus and the tree; without it 隐藏
        // would be listed after 套利.
        Write("HIDE.vkf", Indicator("HIDE", "隐藏", "1", "1", "X: C;", "#flags 0x10\n"));
        Write("BROKEN.vkf", Indicator("BROKEN", "坏", "1", "1", "X: MA(C);"));
        CalcInterface::Init(30000, platform::WideToAnsi(platform::Utf8ToWide(m_folder)).c_str(), "", 0, 4);
        SetCalcEngine(std::make_shared<QRCalcEngine>());
    }
    // The panel goes while the engine it was filled from is still set, and the engine is
    // initialised again before the folder is deleted. The error code keeps a failed delete from
    // throwing out of a destructor.
    ~EngineIndicators() override
    {
        if (tree && tree->m_hWnd) tree->DestroyWindow();
        tree.reset();
        SetCalcEngine(nullptr);
        CalcInterface::Init(30000, "", "", 0, 4);
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    // The extra text lands between the header lines and the formula, so it has to bring its own
    // line end, as the flags line of HIDE does.
    static std::string Indicator(const std::string& name, const std::string& title, const std::string& group,
                                 const std::string& place, const std::string& body, const std::string& more = "")
    {
        return "#name " + name + "\n#title " + title + "\n#group " + group + "\n#place " + place + "\n" + more + body + "\n";
    }
    void Write(const std::string& name, const std::string& text) { std::ofstream(m_folder + "/" + name) << text; }

    std::string m_folder;
    std::unique_ptr<CDlgFunctionTree> tree;
};

TEST_F(EngineIndicators, MenusListTheEnginesIndicatorsByGroupAndPlace)
{
    EXPECT_EQ(CalcIndexAdaptor::GetIndexInfo(0), nullptr);
    // The main menu is flat and takes places 3 and 2, which gives K and MA.
    Json::Value main = Parse(LR"({"Call":"SelectKMainIndex"})");
    ExpandMainIndexMenu(main);
    EXPECT_EQ(EngineMenuNames(main[L"Menu"]), (std::vector<std::wstring> { L"K线", L"均线" }));
    EXPECT_EQ(main[L"Menu"][1][L"Param"][L"Identity"].asString(), L"MA");

    Json::Value sub = Parse(LR"({"Call":"SelectIndex"})");
    ExpandSubIndexMenu(sub);
    ASSERT_EQ(EngineMenuNames(sub[L"Menu"]), (std::vector<std::wstring> { L"指标" }));
    EXPECT_EQ(EngineMenuNames(sub[L"Menu"][0][L"Menu"]), (std::vector<std::wstring> { L"平滑", L"套利" }));

    // K has place 3 and is missing here, while MA with place 2 is in both this menu and the main
    // one. The group 指标 has no entry with place 2, so it is left out altogether.
    Json::Value overlay = Parse(LR"({"Call":"OlvpIndex"})");
    ExpandOverlayIndexMenu(overlay);
    ASSERT_EQ(EngineMenuNames(overlay[L"Menu"]), (std::vector<std::wstring> { L"主图" }));
    EXPECT_EQ(EngineMenuNames(overlay[L"Menu"][0][L"Menu"]), (std::vector<std::wstring> { L"均线" }));
}

TEST_F(EngineIndicators, TheIndicatorTreeShowsTheSameGroups)
{
    WriteCfg("NavigationBarCfg.json", LR"({"Menus": [{"Name": "功能", "Menu": []}, {"Name": "品种"}, {"Name": "指标"}, {"Name": "资讯"}]})");
    tree = std::make_unique<CDlgFunctionTree>();
    ASSERT_TRUE(tree->Create(CWnd::FromHandle(host)));
    hl::PumpUntilIdle();
    CTreeCtrl& t = tree->IndicatorTree();
    EXPECT_EQ(EngineTreeTexts(t), (std::vector<std::wstring> { L"主图", L"指标" }));
    // The tree goes by group and not by place: K and MA stand together although their places
    // differ. Labels are the title with the name in brackets.
    EXPECT_EQ(EngineTreeTexts(t, t.GetRootItem()), (std::vector<std::wstring> { L"K线(K)", L"均线(MA)" }));
    EXPECT_EQ(EngineTreeTexts(t, t.GetNextSiblingItem(t.GetRootItem())),
              (std::vector<std::wstring> { L"平滑(MACD)", L"套利(套利分析)" }));
}

}  // namespace
}  // namespace navbartest
