/*
 * Checks rules that select stocks, and the manager that loads an XML node tree and turns its
 * leaves into blocks. Most tests pass through LoadXml, then BuildAll, then inspect the store, the
 * tree JSON or the events of Walk. Blocks are snapshots: stocks added to the table later appear
 * only after a rebuild. Expected lists are ordered, so the order of AddItem calls in SetUp and the
 * order of rules in the XML both matter. The last tests cover failed loads, deep nesting on a
 * small stack and a costly wildcard.
 */
#include <pthread.h>

#include <functional>

#include "BlockFixtures.h"
#include "blocks/UserMarketMgr.h"
#include "sdk/util/Wildcard.h"

using namespace Veko;
using blocktest::AddGroup;
using blocktest::AddItem;
using blocktest::AddMarket;
using blocktest::Codes;

namespace {

class RecordingVisitor : public Interface::DoI {
public:
    void Do(Json::Value&, const std::map<std::wstring, std::wstring>& params) override
    {
        // at throws when Function is missing, so an event without a name fails the test instead of
        // being recorded blank.
        std::wstring event = params.at(L"Function");
        if (params.contains(L"JsonData")) event += L" " + params.at(L"JsonData");
        events.push_back(event);
    }
    std::vector<std::wstring> events;
};

std::wstring LeafXml(const std::wstring& identity, const std::wstring& blockName, const std::wstring& rules,
                     const std::wstring& type = L"")
{
    // The menu name is the block name plus 菜单, so a test can tell which of the two ended up in a
    // property or tree node. An empty type leaves the Type attribute out altogether instead of
    // writing it empty.
    return L"<Node Category=\"Leaf\"><MenuName>" + blockName + L"菜单</MenuName><Block Identity=\"" + identity +
           L"\" Title=\"T\"" + (type.empty() ? L"" : L" Type=\"" + type + L"\"") + L"><Name>" + blockName +
           L"</Name><Alias><Name>别名</Name></Alias></Block><Rules>" + rules + L"</Rules></Node>";
}

class UserMarketTest : public blocktest::BlockTest {
protected:
    void SetUp() override
    {
        BlockTest::SetUp();
        AddMarket(m_table, 1001, L"中金所", L"CFFEX");
        AddGroup(m_table, 1001, 1, L"IF");
        AddGroup(m_table, 1001, 2, L"IFX");
        AddGroup(m_table, 1001, 3, L"IC");
        AddGroup(m_table, 1001, 4, L"TF");
        // The codes are picked to collide: IF2403 and if2403 differ only in case, IF24 and IF240
        // are prefixes of longer codes, and group IF is a prefix of group IFX. Adding or
        // reordering items changes the expected lists and counts in many tests.
        AddItem(m_table, 1001, L"IC2403", 3);
        AddItem(m_table, 1001, L"IFX01", 2);
        AddItem(m_table, 1001, L"IF2403", 1, L"IF");
        AddItem(m_table, 1001, L"if2403", 1);
        AddItem(m_table, 1001, L"IF24", 1);
        AddItem(m_table, 1001, L"IF240", 1);
        AddItem(m_table, 1001, L"TF2403", 4, L"TF");
    }

    bool LoadXml(const std::wstring& nodes)
    {
        // Each call overwrites the same file, so a later load in one test replaces the earlier
        // input.
        WriteBytes(m_root / "UserMarket.xml",
                   platform::WideToUtf8(L"<?xml version=\"1.0\" encoding=\"UTF-8\"?><Root><FileInfo><MenuName>m</MenuName>"
                                        L"<Name>n</Name><Code>c</Code></FileInfo><Nodes>" +
                                        nodes + L"</Nodes></Root>"));
        return m_manager.Load(Path("UserMarket.xml"));
    }

    // Runs one rule directly against the store, with no XML or manager involved. The pattern goes
    // into the single field that the kind reads; market rules fall through to CodePattern, where
    // the tests pass an empty string.
    std::vector<std::wstring> Evaluate(int kind, const std::wstring& pattern, int marketId = 1001)
    {
        UserMarketRule rule;
        rule.Kind = kind;
        rule.MarketID = marketId;
        (kind == UserMarketRule::GroupKind ? rule.GroupCode : kind == UserMarketRule::VarietyKind ? rule.Variety
                                                                                                  : rule.CodePattern) =
            pattern;
        return Codes(rule.Evaluate(m_store));
    }

    std::wstring SourceOf(const std::wstring& identity) { return m_store.FindBlock(identity)->GetProperty(L"Source"); }

    // The manager is bound to the base fixture's store, which is constructed before it and
    // destroyed after it.
    CUserMarketMgr m_manager { m_store };
};

}  // namespace

TEST_F(UserMarketTest, RulesSelectByMarketGroupCodePatternRegexAndVariety)
{
    using R = UserMarketRule;
    struct Case {
        int kind;
        const wchar_t* pattern;
        std::vector<std::wstring> codes;
    };
    const Case cases[] = {
        { R::MarketKind, L"", { L"IC2403", L"IFX01", L"IF2403", L"if2403", L"IF24", L"IF240", L"TF2403" } },
        { R::GroupKind, L"IF", { L"IF2403", L"if2403", L"IF24", L"IF240" } },
        { R::GroupKind, L"IF*", { L"IF2403", L"if2403", L"IF24", L"IF240", L"IFX01" } },
        { R::GroupKind, L"NONE", {} },
        { R::CodeKind, L"IF*", { L"IFX01", L"IF2403", L"IF24", L"IF240" } },
        { R::CodeKind, L"IF??", { L"IF24" } },
        { R::CodeKind, L"", {} },
        { R::RegexKind, L"IF\\d{2}", { L"IF24" } },
        { R::RegexKind, L"[a-z]+\\d+", { L"if2403" } },
        { R::RegexKind, L"(IF", {} },
        { R::VarietyKind, L"TF", { L"TF2403" } },
    };
    for (const Case& c : cases) {
        // Names the failing row in the output, since all rows share one expectation.
        SCOPED_TRACE(testing::Message() << c.kind << " " << platform::WideToUtf8(c.pattern));
        EXPECT_EQ(Evaluate(c.kind, c.pattern), c.codes);
    }
    // A market that is not in the table gives an empty result, not an error.
    EXPECT_TRUE(Evaluate(R::MarketKind, L"", 1999).empty());
}

TEST_F(UserMarketTest, LeafMergesRulesAndSetsItsBlock)
{
    ASSERT_TRUE(LoadXml(LeafXml(L"SYSBLK_CFFEX", L"中金", L"<Rule Category=\"MarketAndGroup\" MarketID=\"1001\" "
                                                          L"GroupCode=\"TF\"/><Rule Category=\"Market\" MarketID=\"1001\"/>")));
    m_manager.BuildAll();
    const auto block = m_store.FindBlock(L"SYSBLK_CFFEX");
    ASSERT_TRUE(block);
    // The TF rule puts TF2403 first; the market rule then adds the rest in table order without
    // repeating it. if2403 is lost because IF2403 came before it and differs only in case.
    EXPECT_EQ(Codes(block->GetStocks()),
              (std::vector<std::wstring> { L"TF2403", L"IC2403", L"IFX01", L"IF2403", L"IF24", L"IF240" }));
    EXPECT_EQ(block->GetName(), L"中金");
    EXPECT_EQ(block->GetProperty(L"LongName"), L"中金菜单");
    EXPECT_EQ(block->GetTitle(), L"T");
    EXPECT_EQ(block->GetTextList(), (std::vector<std::wstring> { L"别名" }));
    EXPECT_EQ(block->GetProperty(L"板块分类"), L"系统板块");
    EXPECT_EQ(block->GetProperty(L"Source"), L"Group");
    // Neither rule has a GroupName, so there are no second-level blocks and no extra block stored
    // under the leaf's own name.
    EXPECT_TRUE(block->GetChildBlockIds().empty());
    EXPECT_FALSE(m_store.FindBlock(L"中金"));
    // The stock is looked up as ic2403 though the table holds IC2403, so this search ignores case.
    EXPECT_EQ(m_store.FindSystemBlockOfStock(STKPTR(1001, L"ic2403")), block);
}

TEST_F(UserMarketTest, SourceTypeFollowsTheRuleOrderUnlessGiven)
{
    const std::wstring code = L"<Rule Category=\"MarketAndCode\" MarketID=\"1001\"><Code Category=\"Wildcards\">IF*</Code></Rule>";
    const std::wstring regex = L"<Rule Category=\"Market\" MarketID=\"1001\"><Code Category=\"Regex\">IF.*</Code></Rule>";
    const std::wstring market = L"<Rule Category=\"Market\" MarketID=\"1001\"/>";
    const std::wstring variety = L"<Rule Category=\"MarketAndVariety\" MarketID=\"1001\" Variety=\"TF\"/>";
    // A and B hold the same two rules in opposite order and get Market and Mix, so rule order is
    // part of the result. Code and regex rules alone leave the source empty, and an explicit Type,
    // as in E, overrides whatever the rules would give.
    ASSERT_TRUE(LoadXml(LeafXml(L"A", L"a", code + market) + LeafXml(L"B", L"b", market + code) +
                        LeafXml(L"C", L"c", variety + market) + LeafXml(L"D", L"d", code + regex) +
                        LeafXml(L"E", L"e", market + code, L"Own") + LeafXml(L"F", L"f", regex)));
    m_manager.BuildAll();
    EXPECT_EQ(SourceOf(L"A"), L"Market");
    EXPECT_EQ(SourceOf(L"B"), L"Mix");
    EXPECT_EQ(SourceOf(L"C"), L"Variety");
    EXPECT_EQ(SourceOf(L"D"), L"");
    EXPECT_EQ(SourceOf(L"E"), L"Own");
    EXPECT_EQ(Codes(m_store.FindBlock(L"F")->GetStocks()),
              (std::vector<std::wstring> { L"IFX01", L"IF2403", L"IF24", L"IF240" }));
}

TEST_F(UserMarketTest, NamedRulesMakeSecondLevelAndWholeEntryBlocks)
{
    ASSERT_TRUE(LoadXml(LeafXml(L"SYSBLK_F", L"期货",
                                L"<Rule Category=\"MarketAndGroup\" MarketID=\"1001\" GroupCode=\"IF\" GroupName=\"沪深\"/>"
                                L"<Rule Category=\"MarketAndGroup\" MarketID=\"1001\" GroupCode=\"TF\" GroupName=\"国债\"/>"
                                L"<Rule Category=\"MarketAndGroup\" MarketID=\"1001\" GroupCode=\"IC\"/>"
                                L"<Rule Category=\"MarketAndCode\" MarketID=\"1001\" GroupName=\"短码\">"
                                L"<Code Category=\"Wildcards\">IF?" L"?</Code></Rule>"
                                L"<Rule Category=\"MarketAndGroup\" MarketID=\"1001\" GroupCode=\"IF*\" GroupName=\"全部\"/>"
                                L"<Rule Category=\"MarketAndCode\" MarketID=\"1001\" GroupName=\"正则\">"
                                L"<Code Category=\"Regex\">TF.*</Code></Rule>")));
    m_manager.BuildAll();
    const auto leaf = m_store.FindBlock(L"SYSBLK_F");
    // The whole-entry block comes first, under the leaf's name. Group rules are then identified by
    // GroupCode and the wildcard rule by GroupName. The IC rule has no GroupName and the regex
    // rule makes no block even with one, so neither is listed.
    EXPECT_EQ(leaf->GetChildBlockIds(), (std::vector<std::wstring> { L"期货", L"IF", L"TF", L"短码", L"IF*" }));
    // Codes equal but for case count once.
    const std::vector<std::wstring> all { L"IF2403", L"IF24", L"IF240", L"TF2403", L"IC2403", L"IFX01" };
    // In rule order: IF gives IF2403, IF24 and IF240, then TF adds TF2403 and IC adds IC2403. The
    // short-code rule repeats IF24, IF* contributes only IFX01, and the regex finds TF2403 again.
    EXPECT_EQ(Codes(leaf->GetStocks()), all);

    const auto whole = m_store.FindBlock(L"期货");
    ASSERT_TRUE(whole);
    EXPECT_EQ(Codes(whole->GetStocks()), all);
    EXPECT_EQ(whole->GetProperty(L"板块分类"), L"系统板块");
    EXPECT_TRUE(whole->GetChildBlockIds().empty());

    const auto group = m_store.FindBlock(L"IF");
    EXPECT_EQ(group->GetName(), L"沪深");
    EXPECT_EQ(group->GetTitle(), L"T");
    EXPECT_EQ(group->GetProperty(L"板块分类"), L"动态生成二级板块");
    // Second-level blocks keep the plain result of their own rule, so if2403 is present here
    // although the merged leaf drops it.
    EXPECT_EQ(Codes(group->GetStocks()), (std::vector<std::wstring> { L"IF2403", L"if2403", L"IF24", L"IF240" }));
    EXPECT_EQ(Codes(m_store.FindBlock(L"TF")->GetStocks()), (std::vector<std::wstring> { L"TF2403" }));
    EXPECT_EQ(Codes(m_store.FindBlock(L"短码")->GetStocks()), (std::vector<std::wstring> { L"IF24" }));
    EXPECT_EQ(Codes(m_store.FindBlock(L"IF*")->GetStocks()),
              (std::vector<std::wstring> { L"IF2403", L"if2403", L"IF24", L"IF240", L"IFX01" }));
    EXPECT_FALSE(m_store.FindBlock(L"IC"));
    EXPECT_FALSE(m_store.FindBlock(L"正则"));
}

TEST_F(UserMarketTest, TreeJsonAndWalkFollowTheFile)
{
    ASSERT_TRUE(LoadXml(L"<Node Category=\"Branch\"><MenuName>期货</MenuName><Nodes>" +
                        LeafXml(L"L1", L"叶", L"<Rule Category=\"Market\" MarketID=\"1001\"/>") +
                        L"<Node Category=\"Splitter\"/></Nodes></Node>"
                        L"<Node Category=\"Branch\"><MenuName>空</MenuName></Node>"
                        L"<Node Category=\"BlockRef\"><MenuName>引用</MenuName><Block Identity=\"R1\"><Name>r</Name></Block></Node>"
                        L"<Node Category=\"Other\"><Nodes>" +
                        LeafXml(L"HIDDEN", L"h", L"<Rule Category=\"Market\" MarketID=\"1001\"/>") +
                        L"</Nodes></Node>"
                        L"<Node Category=\"Branch\"><MenuName>规则</MenuName><Rules><Rule Category=\"Market\" MarketID=\"1001\"/></Rules></Node>"));
    m_manager.BuildAll();
    const Json::Value tree = m_manager.GetTreeJson();
    EXPECT_EQ(tree[L"Type"].asString(), L"Root");
    const Json::Value& top = tree[L"Children"];
    // Five nodes are written at the top level but four remain: the node of category Other is
    // dropped with its whole subtree, which is why HIDDEN never becomes a block.
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0][L"Name"].asString(), L"期货");
    EXPECT_EQ(top[0][L"Children"][0][L"BlockID"].asString(), L"L1");
    EXPECT_EQ(top[0][L"Children"][0][L"Type"].asString(), L"Leaf");
    EXPECT_EQ(top[0][L"Children"][1][L"Type"].asString(), L"Splitter");
    // An empty branch still carries a Children member, set to null, so readers can tell it from a
    // leaf.
    EXPECT_TRUE(top[1].isMember(L"Children"));
    EXPECT_TRUE(top[1][L"Children"].isNull());
    EXPECT_EQ(top[2][L"Type"].asString(), L"Ref");
    EXPECT_EQ(top[2][L"BlockID"].asString(), L"R1");
    // Rules placed directly on a branch produce no children.
    EXPECT_TRUE(top[3][L"Children"].isNull());
    EXPECT_FALSE(m_store.FindBlock(L"HIDDEN"));

    Utility::Handle<RecordingVisitor> visitor(new RecordingVisitor());
    m_manager.Walk(visitor);
    // The check comes before the iterator arithmetic below, which would run past the end of a
    // shorter list.
    ASSERT_GE(visitor->events.size(), 5u);
    const std::vector<std::wstring> first(visitor->events.begin(), visitor->events.begin() + 5);
    // The one-line writer ends its text with a line feed.
    EXPECT_EQ(first, (std::vector<std::wstring> { L"OnBranchNode {\"Name\":\"期货\"}\n", L"OnDownLevel",
                                                  L"OnLeafNode {\"BlockID\":\"L1\",\"Name\":\"叶菜单\"}\n",
                                                  L"OnSplitterNode", L"OnUpLevel" }));
    // The first branch gives five events, the empty branch three, the reference one and the branch
    // with rules three. Branches without children still report going down and up, which puts the
    // reference at index 8.
    EXPECT_EQ(visitor->events.size(), 12u);
    EXPECT_EQ(visitor->events[8], L"OnRefNode {\"BlockID\":\"R1\",\"Name\":\"引用\"}\n");
    // An empty visitor handle must be accepted and do nothing.
    m_manager.Walk(Utility::Handle<Interface::DoI>());

    m_manager.Clear();
    // Building after Clear is allowed and leaves a root whose Children is null.
    m_manager.BuildAll();
    EXPECT_TRUE(m_manager.GetTreeJson()[L"Children"].isNull());
}

TEST_F(UserMarketTest, MarketChangesRebuildOnlyLeavesNamingTheMarket)
{
    AddMarket(m_table, 1002, L"上期所", L"SHFE");
    ASSERT_TRUE(LoadXml(LeafXml(L"A", L"a", L"<Rule Category=\"Market\" MarketID=\"1001\"/>") +
                        LeafXml(L"B", L"b", L"<Rule Category=\"Market\" MarketID=\"1002\"/>")));
    m_manager.BuildAll();
    // Both items enter the table after BuildAll, so neither block holds them yet.
    AddItem(m_table, 1001, L"NEW1", 1);
    AddItem(m_table, 1002, L"NEW2", 1);

    m_manager.OnMarketChanged(1001);
    EXPECT_TRUE(m_store.FindBlock(L"A")->Contains(STKPTR(1001, L"NEW1")));
    // NEW2 is already in the table, but B names only market 1002 and so keeps its old contents
    // until that market is reported.
    EXPECT_FALSE(m_store.FindBlock(L"B")->Contains(STKPTR(1002, L"NEW2")));
    // No leaf names market 1005; such an entry in the list is simply passed over.
    m_manager.OnMarketsReinit({ 1002, 1005 });
    EXPECT_TRUE(m_store.FindBlock(L"B")->Contains(STKPTR(1002, L"NEW2")));
}

TEST_F(UserMarketTest, MalformedFilesLoadNothing)
{
    // A valid tree is loaded first so the final check can show that a failed load also discards
    // the earlier nodes instead of keeping them.
    ASSERT_TRUE(LoadXml(LeafXml(L"A", L"a", L"")));
    WriteText("UserMarket.xml", "<Root><Nodes><Node Category=\"Leaf\"><MenuName>x</Menu");
    EXPECT_FALSE(m_manager.Load(Path("UserMarket.xml")));
    EXPECT_FALSE(m_manager.Load(Path("absent.xml")));
    m_manager.BuildAll();
    EXPECT_TRUE(m_manager.GetTreeJson()[L"Children"].isNull());
}

// Runs the work on a thread with a 2 MB stack, less than the main thread has.
void OnSmallStack(const std::function<void()>& work)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 2u << 20);
    pthread_t thread;
    // pthread_create takes a plain function pointer, which a lambda converts to only when it
    // captures nothing, so the work travels through the void pointer argument.
    auto body = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attributes, body, const_cast<std::function<void()>*>(&work)), 0);
    // The thread uses work by address, so the join must come before this function returns; it also
    // lets the caller read results without further locking.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Each level adds two elements, a Node and its Nodes, around inner. A depth of 1 gives one opening
// pair, inner, and one closing pair.
std::wstring NestedBranches(int depth, const std::wstring& inner)
{
    std::wstring nodes;
    for (int i = 0; i < depth; ++i) nodes += L"<Node Category=\"Branch\"><MenuName>b</MenuName><Nodes>";
    nodes += inner;
    for (int i = 0; i < depth; ++i) nodes += L"</Nodes></Node>";
    return nodes;
}

TEST_F(UserMarketTest, NestingWithinTheLimitLoadsAndDeeperFilesAreRefusedOnASmallStack)
{
    // The deepest path in this leaf is Node, Block, Alias, Name. Those four elements plus Root and
    // its Nodes are the 6 subtracted below; with a limit of 26, Deepest would be 10, since 2 + 20
    // + 4 = 26. Deeper markup in LeafXml would need a larger number there.
    const std::wstring leaf = LeafXml(L"DEEP", L"d", L"<Rule Category=\"Market\" MarketID=\"1001\"/>");
    // Each level is a Node and its Nodes; Root and its Nodes come first.
    constexpr int Deepest = (Utility::BaseParser::kMaxElementDepth - 6) / 2;
    OnSmallStack([&] {
        // A failed ASSERT in here leaves only the lambda, so the test goes on after the join.
        ASSERT_TRUE(LoadXml(NestedBranches(Deepest, leaf)));
        m_manager.BuildAll();
        // The market holds seven items, and if2403 merges into IF2403, leaving six.
        EXPECT_EQ(m_store.FindBlock(L"DEEP")->GetStocks().size(), 6u);
        m_manager.OnMarketChanged(1001);
        Utility::Handle<RecordingVisitor> visitor(new RecordingVisitor());
        m_manager.Walk(visitor);
        // Each branch reports itself, the way down and the way up, and the single leaf adds one
        // more.
        EXPECT_EQ(visitor->events.size(), 3u * Deepest + 1);

        // One extra level exceeds the limit by the smallest step this layout allows. With 100000
        // levels, code that recursed once per level would exhaust the 2 MB stack, so the refusal
        // has to come before any such descent.
        for (const int depth : { Deepest + 1, 100000 }) {
            EXPECT_FALSE(LoadXml(NestedBranches(depth, leaf))) << depth;
            m_manager.BuildAll();
            EXPECT_TRUE(m_manager.GetTreeJson()[L"Children"].isNull()) << depth;
        }
    });
    m_manager.Clear();
}

TEST_F(UserMarketTest, RepeatedStarsFinish)
{

    // The text has no b, so the match must fail. Plain backtracking would try about 100000³ / 6
    // placements of the three a's, roughly 1.7e14, and would not finish in practical time.
    const std::wstring pattern = L"*a*a*a*b";
    const std::wstring text(100000, L'a');
    EXPECT_FALSE(MatchWildcard(pattern.data(), pattern.size(), text.data(), text.size(), false));
}
