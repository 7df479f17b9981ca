// The holder's linkage groups: what the window and the activity manager hear when a window
// comes and goes, and the group a menu identity chooses.
#include "HolderFixture.h"

namespace {

using namespace holdertest;

// Creating a cell normally registers its window and sends it a linkage object already, so a test
// that looks at a later step alone clears both recorders first.
class HolderLinkage : public HolderTest {
protected:
    // The linkage objects the window got through Do2I, as compact text.
    std::vector<std::string> Linkage(const ContentWindowHolder& holder)
    {
        std::vector<std::string> objects;
        // Keeps the "Do" calls in the order they came. Text ends each object with a newline, which
        // the expected strings repeat. The result of Recorded is used unchecked, so the holder
        // must have a window here.
        for (const WindowCall& call : CallsOf(Recorded(holder)->GetCalls(), L"Do")) objects.push_back(Text(call.json));
        return objects;
    }
    std::string Hwnd() const { return std::to_string(page.GetSafeHwnd().value); }
};

TEST_F(HolderLinkage, MenuIdentitiesChooseTheGroupReRegisterAndTellTheWindow)
{
    // A numbered identity gives its number less one: "联动分组3" gives 2. Without a readable number
    // the group is -1. "页面独立分组" shows that the word is looked for inside the identity, not
    // compared with the whole of it. "其他分组" names no known group and keeps the cell's 7, yet it
    // still runs through the registration below.
    const struct {
        const wchar_t* identity;
        int group;
    } cases[] = {
        { L"联动分组3", 2 },     { L"联动分组1", 0 },        { L"分组1关联组", 1001 }, { L"独立分组", 1002 },
        { L"页面独立分组", 1002 }, { L"联动分组", -1 },        { L"联动分组x", -1 },     { L"其他分组", 7 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::WideToUtf8(c.identity));
        // The starting group 7 is the result of no other case, so a 7 at the end can only mean
        // that the group was kept.
        ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 7}");
        // Creation has registered the window and told it its group by now; clearing leaves just
        // what SetLinkGroup causes.
        activities->calls.clear();
        kit.ClearCalls();

        holder.SetLinkGroup({ { L"Identity", c.identity } });
        EXPECT_EQ(holder.GetLinkageGroup(), c.group);
        EXPECT_EQ(activities->Order(), "AddAcceptor:" + std::to_string(c.group));
        EXPECT_EQ(activities->calls[0].window.get(), holder.GetWindow().get());
        EXPECT_EQ(Linkage(holder), std::vector<std::string> { "{\"Function\":\"CreateLinkage\",\"Group\":" +
                                                              std::to_string(c.group) + ",\"Hwnd\":" + Hwnd() + "}\n" });
        EXPECT_EQ(Persistent(holder)[L"LinkageGroup"], c.group);
        EXPECT_EQ(Persistent(holder)[L"PageHwnd"].asUInt(), page.GetSafeHwnd().value);
        // The whole sequence is compared, so a second update or the reverse order would fail.
        EXPECT_EQ(Operations(Recorded(holder)->GetCalls()), "Do DoCommand:UpdateParam")
            << "the window reads its group from its data after the update";
        EXPECT_EQ(holder.GetSavedEntry()[L"data"][L"LinkageGroup"], c.group);
        // Ends this round's cell, so `holder` must not be used after this line.
        holders.clear();
    }
}

TEST_F(HolderLinkage, AnIdentityWithoutTheGroupWordChangesNothing)
{
    // An identity without "分组", no identity at all and an empty one. Unlike "其他分组", which keeps
    // the group but registers again, these reach neither the manager nor the window.
    for (const TextMap& params : { TextMap { { L"Identity", L"联动" } }, TextMap {}, TextMap { { L"Identity", L"" } } }) {
        ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 4}");
        activities->calls.clear();
        kit.ClearCalls();
        holder.SetLinkGroup(params);
        EXPECT_EQ(holder.GetLinkageGroup(), 4);
        EXPECT_TRUE(activities->calls.empty());
        EXPECT_TRUE(kit.GetCalls().empty());
        // SetLinkGroup writes PageHwnd together with the group, so its absence shows that the
        // cell's data was left alone.
        EXPECT_FALSE(Persistent(holder).isMember(L"PageHwnd"));
        holders.clear();
    }
}

TEST_F(HolderLinkage, TheMainScreensCellsSetTheCurrentGroupWithoutTellingTheWindow)
{
    nodes.push_back(PageNode(L"{\"moduleName\": \"VekoReport\", \"data\": {\"LinkageGroup\": 5}}"));
    // Made by hand because the flag must be set before CreateWindow, which does the registering.
    // The holder gets a plain pointer, so `nodes` has to keep the node alive.
    auto holder = std::make_unique<ContentWindowHolder>(nodes.back().get(), page.GetSafeHwnd(), true);
    holder->SetSetsCurrentGroup(true);
    holder->CreateWindow();
    EXPECT_EQ(activities->Order(), "AddAcceptorAndSetGroup:5");
    EXPECT_EQ(activities->calls[0].container, page.GetSafeHwnd().value);
    EXPECT_TRUE(Linkage(*holder).empty());

    kit.ClearCalls();
    holder->Destroy();
    // The recorder was not cleared, so both calls show: the flag chooses the matching pair for
    // coming and going.
    EXPECT_EQ(activities->Order(), "AddAcceptorAndSetGroup:5 RemoveAcceptorAndClearGroup");
    EXPECT_TRUE(CallsOf(kit.GetCalls(), L"Do").empty());
}

TEST_F(HolderLinkage, AWindowLeavingIsToldBeforeTheManagerForgetsIt)
{
    ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 2}");
    // Held across Destroy, which makes the holder let go of its window; `recorded` is a plain
    // pointer and is still read afterwards.
    const auto window = holder.GetWindow();
    RecordedWindowI* recorded = Recorded(holder);
    kit.ClearCalls();
    activities->calls.clear();

    holder.Destroy();
    const auto calls = recorded->GetCalls();
    // The window saves its parameters first, and the linkage object comes after PreDestroy, so a
    // window must still accept "Do" at that point.
    EXPECT_EQ(Operations(calls), "DoCommand:SaveParam PreDestroy Do");
    EXPECT_EQ(Text(CallsOf(calls, L"Do")[0].json), "{\"Function\":\"DestroyLinkage\",\"Hwnd\":" + Hwnd() + "}\n");
    EXPECT_EQ(activities->Order(), "RemoveAcceptor");
    EXPECT_EQ(activities->calls[0].window.get(), window.get());
    EXPECT_EQ(activities->calls[0].container, page.GetSafeHwnd().value);
}

TEST_F(HolderLinkage, AWindowWithoutCommandsIsOnlyRegistered)
{
    WindowScript plain;
    plain.withoutCommands = true;
    // The script has to be set before ReportCell, which creates the window.
    kit.SetScript(L"VekoReport", plain);
    ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 2}");
    // Makes sure that a window exists, so the empty list below comes from its lack of commands.
    ASSERT_TRUE(Recorded(holder));
    EXPECT_TRUE(CallsOf(Recorded(holder)->GetCalls(), L"Do").empty());
    EXPECT_EQ(activities->Order(), "AddAcceptor:2");
    holder.SetLinkGroup({ { L"Identity", L"独立分组" } });
    // A change of group registers the window again without removing it in between.
    EXPECT_EQ(activities->Order(), "AddAcceptor:2 AddAcceptor:1002");
}

TEST_F(HolderLinkage, AnEmptyCellPassesAnEmptyWindowAndStillKeepsTheGroup)
{
    ContentWindowHolder& holder = PageCell(L"{\"moduleName\": \"\", \"data\": {\"LinkageGroup\": 3}}");
    ASSERT_FALSE(holder.GetWindow());
    holder.SetLinkGroup({ { L"Identity", L"联动分组2" } });
    EXPECT_EQ(holder.GetLinkageGroup(), 1);
    // Creation registered nothing for group 3, as there was no window; SetLinkGroup calls the
    // manager even so.
    EXPECT_EQ(activities->Order(), "AddAcceptor:1");
    EXPECT_FALSE(activities->calls[0].window) << "the activity manager ignores an empty window";
    EXPECT_EQ(Persistent(holder)[L"LinkageGroup"], 1);
}

TEST_F(HolderLinkage, WithoutTheActivityManagerTheGroupIsStillKeptAndSaved)
{
    // Taken away before the cell is created, so creation runs without it too. The fixture's handle
    // keeps the object, which is why its calls can still be read below.
    stage.Remove(activities);
    ContentWindowHolder& holder = ReportCell(L"{\"LinkageGroup\": 3}");
    EXPECT_TRUE(Linkage(holder).empty()) << "the window hears nothing either";
    holder.SetLinkGroup({ { L"Identity", L"分组1关联组" } });
    EXPECT_TRUE(activities->calls.empty());
    EXPECT_EQ(holder.GetSavedEntry()[L"data"][L"LinkageGroup"], 1001);
}

TEST_F(HolderLinkage, TheDefaultGroupIsTheFrameOption)
{
    EXPECT_EQ(ReportCell(L"{}").GetLinkageGroup(), 1002) << "the option's own default";
    options->SetQuoteOption(L"联动默认分组", 4);
    FrameOptions::ResetForTesting();
    // A changed option counts for new cells after the reset and this second load.
    FrameOptions::Load();
    EXPECT_EQ(ReportCell(L"{}").GetLinkageGroup(), 4);
    EXPECT_EQ(activities->calls.back().group, 4);
}

}  // namespace
