// The navigation bar's function list: flattening it with the own pages in place of id 99,
// finding a page in it, stepping forward and back, and opening system pages.
#include "NaviFixture.h"

namespace navitest {
namespace {

// Checks how the navigation bar's configuration and the user's own page list become one flat list,
// and how stepping and page lookup work on top of it. The constructor sets the configuration in
// memory and writes the page list into the user folder; the flat list is then built by
// BuildFunctionList or by a step that finds it empty. A step is read back from the ShowNaviPage
// call it leaves with the instruction service. That call is recorded and not carried out, so the
// current page id stays where the test put it.
class FunctionList : public NaviTest {
protected:
    FunctionList()
    {
        // The entry with id 99 stands between A and B, so the flattened text also shows at which
        // position the own pages are put in.
        app.m_navigationBarCfg = Parse(L"{\"功能列表\": [{\"Name\": \"A\", \"Param\": {\"NaviPageID\": \"10\"}}, "
                                       L"{\"Name\": \"我的页面\", \"Param\": {\"NaviPageID\": \"99\"}}, "
                                       L"{\"Name\": \"B\", \"Param\": {\"NaviPageID\": \"20\"}}]}");
        WriteUser("MySubPages.json",
                  L"{\"LastCreatedPageID\": 1002, \"PageCfg\": [{\"ID\": 1001, \"Name\": \"X\", \"Show\": true}, "
                  L"{\"ID\": 1002, \"Name\": \"Y\", \"Show\": false}]}");
    }
    std::string Flattened()
    {
        std::string text;
        for (const FunctionListEntry& entry : app.m_functionList)
            text += (text.empty() ? "" : " ") + platform::WideToUtf8(entry.Name) + ":" + std::to_string(entry.NaviPageID);
        return text;
    }
    // The page the step showed: "id:name", with its 10000553.
    std::string Stepped(bool next)
    {
        // Calls of earlier steps must go, since a second ShowNaviPage in the record would turn the
        // result into "none". The message log is kept, so the post is checked by its count growing
        // by one.
        instructions->executed.clear();
        const std::size_t posts = Messages("Post", 10000553);
        if (next) Run(L"ToNextMainScreenPage");
        else Run(L"ToPrevMainScreenPage");
        const auto calls = instructions->Named(L"ShowNaviPage");
        if (calls.size() != 1) return "none";
        EXPECT_EQ(Messages("Post", 10000553), posts + 1);
        // Reading back() asks for more than the count does: the 10000553 has to be the newest
        // message in the log.
        EXPECT_EQ(stage.kit.normal->log.back().payload[L"NaviPageID"], Json::Value(calls[0].params.at(L"NaviPageID")));
        EXPECT_EQ(stage.kit.normal->log.back().payload[L"NaviName"], Json::Value(calls[0].params.at(L"Name")));
        return platform::WideToUtf8(calls[0].params.at(L"NaviPageID") + L":" + calls[0].params.at(L"Name"));
    }
};

TEST_F(FunctionList, OwnPagesTakeThePlaceOfTheirEntryAndHiddenOnesAreLeftOut)
{
    app.BuildFunctionList();
    EXPECT_EQ(Flattened(), "A:10 X:1001 B:20");

    // Without a readable own page list the entry itself stays.
    WriteUser("MySubPages.json", L"{broken");
    // The shared page list outlives a build, so it is emptied to keep the pages of the first build
    // out of the second. Building replaces the entries: three again, not six.
    GetSharedPageList() = Json::Value();
    app.BuildFunctionList();
    EXPECT_EQ(Flattened(), "A:10 我的页面:99 B:20");
}

TEST_F(FunctionList, OnlyABooleanOrANumberShowsAnOwnPage)
{
    WriteUser("MySubPages.json",
              L"{\"PageCfg\": [{\"ID\": 1, \"Name\": \"t\", \"Show\": true}, {\"ID\": 2, \"Name\": \"n\", \"Show\": 2}, "
              L"{\"ID\": 3, \"Show\": 0}, {\"ID\": 4, \"Show\": \"true\"}, {\"ID\": 5, \"Show\": {}}, "
              L"{\"ID\": 6, \"Show\": [1]}, {\"ID\": 7, \"Show\": null}, {\"ID\": 8}, "
              L"{\"ID\": \"9\", \"Name\": 5, \"Show\": true}]}");
    app.BuildFunctionList();
    // Pages 1 and 2 show through true and the number 2; page 3 is hidden by its 0, pages 4 to 8 by
    // a Show of another type or none. The ":0" is the last record: its Show is true, but the text
    // ID reads as 0 and the numeric Name as empty.
    EXPECT_EQ(Flattened(), "A:10 t:1 n:2 :0 B:20");
}

TEST_F(FunctionList, StepsFromTheCurrentPageWrapAround)
{
    app.m_nCurrentNaviPageID = 20;
    EXPECT_EQ(Stepped(true), "10:A") << "built on first use";
    EXPECT_EQ(Flattened(), "A:10 X:1001 B:20");
    app.m_nCurrentNaviPageID = 20;
    EXPECT_EQ(Stepped(false), "1001:X");
    app.m_nCurrentNaviPageID = 10;
    EXPECT_EQ(Stepped(false), "20:B");

    // Nothing shown yet: every entry matches through its sub-page id.
    app.m_nCurrentNaviPageID = 0;
    // Forward starts from the first match, A, and back from the last match, B; in the list A, X, B
    // both steps end on X.
    EXPECT_EQ(Stepped(true), "1001:X");
    EXPECT_EQ(Stepped(false), "1001:X");

    // No match: the first forward, the last back.
    app.m_nCurrentNaviPageID = 555;
    EXPECT_EQ(Stepped(true), "10:A");
    EXPECT_EQ(Stepped(false), "20:B");
}

TEST_F(FunctionList, AnEmptyOrMissingListShowsNothing)
{
    for (const wchar_t* cfg : { L"null", L"{}", L"{\"功能列表\": []}", L"{\"功能列表\": 5}" }) {
        app.m_navigationBarCfg = Parse(cfg);
        // A step builds the list only when it is empty, so entries left from another configuration
        // would hide the one under test.
        app.m_functionList.clear();
        EXPECT_EQ(Stepped(true), "none") << platform::WideToUtf8(cfg);
        EXPECT_EQ(Stepped(false), "none");
        EXPECT_FALSE(app.IsNaviPageInFunctionList(L"10"));
    }
    // One entry: forward and back show it.
    app.m_navigationBarCfg = Parse(L"{\"功能列表\": {\"k\": {\"Name\": \"S\", \"Param\": {\"NaviPageID\": \"7\"}}}}");
    // The loop left the list empty, so this step builds it again without a clear. The configured
    // entries may also be the members of an object, here under "k".
    EXPECT_EQ(Stepped(true), "7:S");
    EXPECT_EQ(Stepped(false), "7:S");
}

TEST_F(FunctionList, APageIsInTheListByItsExactIdText)
{
    app.m_navigationBarCfg = Parse(L"{\"功能列表\": [{\"Name\": \"A\", \"Param\": {\"NaviPageID\": \"10\"}}, "
                                   L"{\"Name\": \"N\", \"Param\": null}, {\"Name\": \"M\", \"Param\": {\"NaviPageID\": 11}}]}");
    EXPECT_TRUE(app.IsNaviPageInFunctionList(L"10"));
    EXPECT_FALSE(app.IsNaviPageInFunctionList(L"010"));
    EXPECT_FALSE(app.IsNaviPageInFunctionList(L"11")) << "a number is no text";
    EXPECT_TRUE(app.IsNaviPageInFunctionList(L"")) << "the text of a missing member is empty";
}

TEST_F(FunctionList, ASystemPageOpensWithItsTabs)
{
    app.m_systemPageList = Parse(L"[{\"ID\": 3, \"Name\": \"期货\"}, {\"ID\": 4, \"Name\": \"期权\", \"TabData\": {}}, "
                                 L"{\"ID\": 5, \"TabData\": null}, {\"ID\": 4, \"Name\": \"second\"}]");
    app.ShowSystemNaviPage(3);
    app.ShowSystemNaviPage(4);
    app.ShowSystemNaviPage(5);
    app.ShowSystemNaviPage(6);
    const auto calls = instructions->Named(L"ShowNaviPage");
    // Four requests give three calls: id 6 is not in the list and opens nothing. Of the two
    // records with id 4 the first one wins, as the name in its call shows.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].params, (InstructParams { { L"NaviPageID", L"3" }, { L"Name", L"期货" }, { L"AutoSave", L"1" } }));
    // An empty TabData object is enough to switch the tabs on, while the null of page 5 counts as
    // no tabs. The line break belongs to the written JSON text.
    EXPECT_EQ(calls[1].params, (InstructParams { { L"NaviPageID", L"4" },
                                                 { L"Name", L"期权" },
                                                 { L"EnableTab", L"1" },
                                                 { L"TabData", L"{}\n" },
                                                 { L"TabHeight", L"22" },
                                                 { L"AutoSave", L"1" } }));
    EXPECT_EQ(calls[2].params, (InstructParams { { L"NaviPageID", L"5" }, { L"Name", L"" }, { L"AutoSave", L"1" } }));
    // A page list that is an object instead of an array opens nothing, even with a matching ID, so
    // the count stays at three.
    app.m_systemPageList = Parse(L"{\"ID\": 3}");
    app.ShowSystemNaviPage(3);
    EXPECT_EQ(instructions->Named(L"ShowNaviPage").size(), 3u);
}

}  // namespace
}  // namespace navitest
