// The drawing instructions: registered by the component's start and withdrawn by its stop, their
// records, exact names, the identity they read from "UserData", the delete-all question and the
// tool panel's count.
#include <gtest/gtest.h>

#include <string>

#include "drawing/component/InstructProvider.h"
#include "drawing/component/ThisComponent.h"
#include "drawing/entity/ChartDataList.h"
#include "drawing/entity/EntGeneral.h"
#include "drawing/store/LineKitDbMgr.h"
#include "platform/windlg.h"
#include "support/DrawingFakes.h"
#include "support/RecordingServices.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::EntGeneral;
using Veko::LineKit::InstructProvider;
using Veko::LineKit::LineKitMgr;

// An instruction service that counts every call made of it and keeps the providers given.
class ProviderRegistry : public frametest::RecordingInstructSvc {
public:
    // Counts registrations and withdrawals together, so an unchanged value proves that neither was
    // made.
    int calls { 0 };
    std::vector<Handle<Veko::Interface::InstructProviderI>> providers;

    void RegisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams&) override
    {
        ++calls;
        providers.push_back(provider);
    }
    void UnregisterProvider(Handle<Veko::Interface::InstructProviderI> provider, const Veko::Interface::InstructParams&) override
    {
        ++calls;
        // Removes every entry equal to the handle; withdrawing one that was never registered
        // changes nothing in the list but still counts as a call.
        std::erase(providers, provider);
    }
};

TEST(LineKitInstructions, TheStartRegistersTheProviderAndTheStopWithdrawsIt)
{
    ManagerStage stage;
    // Must be added before the start, which is when the component looks for the service to
    // register with.
    const auto instructions = stage.Add<ProviderRegistry>();
    const Handle<Veko::LineKit::ThisComponent> component(new Veko::LineKit::ThisComponent(stage.container));
    ASSERT_TRUE(component->Start());
    ASSERT_EQ(instructions->providers.size(), 1u);
    const auto records = instructions->providers[0]->GetInstructs({});
    ASSERT_TRUE(records);
    EXPECT_EQ(records->size(), 11u);
    ASSERT_TRUE(component->Stop());
    EXPECT_TRUE(instructions->providers.empty());

    // With the service gone by then, the stop asks nothing of it.
    const Handle<Veko::LineKit::ThisComponent> again(new Veko::LineKit::ThisComponent(stage.container));
    ASSERT_TRUE(again->Start());
    stage.Remove(instructions);
    // Taken after the service has left the stage, so any later change could only come from the
    // stop itself.
    const int calls = instructions->calls;
    ASSERT_TRUE(again->Stop());
    EXPECT_EQ(instructions->calls, calls);
    // The second start's provider is still listed because nobody withdrew it.
    EXPECT_EQ(instructions->providers.size(), 1u);
}

// The order is checked as well as the content; the numeric indices further down depend on it.
TEST(LineKitInstructions, RecordsListTheElevenInstructionsInOrder)
{
    InstructProvider provider;
    const auto records = provider.GetInstructs({});
    const wchar_t* const names[] = { L"LineKit",   L"DeleteLine", L"DeleteLine2", L"DeleteAllLine",
                                     L"HideLine",  L"ShowLine",   L"LockLine",    L"UnLockLine",
                                     L"DrawLineProperty", L"DrawLineProperty2", L"DrawLineManage" };
    ASSERT_EQ(records->size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const auto& record = (*records)[i];
        EXPECT_EQ(record.size(), 4u);
        EXPECT_EQ(record.at(L"Instruct"), names[i]);
        EXPECT_EQ(record.at(L"Searchable"), L"true");
        EXPECT_FALSE(record.at(L"Name").empty());
        EXPECT_FALSE(record.at(L"Description").empty());
    }
    // Records 1 and 2 are DeleteLine and DeleteLine2, which a user sees under the same name and
    // description although they pick their drawing differently.
    EXPECT_EQ((*records)[1].at(L"Name"), (*records)[2].at(L"Name"));
    EXPECT_EQ((*records)[1].at(L"Description"), (*records)[2].at(L"Description"));
    EXPECT_EQ((*records)[8].at(L"Name"), L"画线属性");
    // For the pair DrawLineProperty and DrawLineProperty2 only the descriptions are required to
    // match.
    EXPECT_EQ((*records)[8].at(L"Description"), (*records)[9].at(L"Description"));
    EXPECT_EQ((*records)[3].at(L"Name"), L"删除所有画线");
}

// Runs the provider against a manager started by hand, without the component, holding two drawings
// on the chart "key".
class InstructionRuns : public testing::Test {
protected:
    InstructionRuns()
    {
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
        view->chartKey = L"key";
        // The instructions look for drawings on the current view's chart, so the view's key must
        // equal the one the drawings are added under.
        manager->SetCurrentChartView(view);
        for (int i = 0; i < 2; ++i) {
            auto drawing = std::make_shared<EntGeneral>(L"角度线");
            // Kept in creation order, so ids[0] and ids[1] name the two drawings throughout the
            // tests.
            ids.push_back(drawing->GetIdentity());
            manager->AddEntity(L"key", drawing);
        }
    }
    // The scripted answers live outside the fixture; without this, one left unused would be given
    // to a later test's dialog.
    ~InstructionRuns() override { platform::ClearDialogAnswers(); }

    // A null pointer leaves "UserData" out of the parameters altogether, which is a different case
    // from passing an empty string.
    Json::Value Run(const std::wstring& name, const std::wstring* userData = nullptr)
    {
        Veko::Interface::InstructParams params;
        if (userData) params[L"UserData"] = *userData;
        return provider.Execute(name, params, {});
    }
    // Gives -1 when the chart no longer holds the drawing, which the tests use as proof of
    // deletion. The states they expect of a present drawing are 0, 0x100 and 0x200.
    int StateOf(const std::wstring& id)
    {
        const auto drawing = std::dynamic_pointer_cast<EntGeneral>(manager->GetChartDataList(L"key")->Find(id));
        return drawing ? drawing->GetState() : -1;
    }

    ManagerStage stage;
    // Not owned by the fixture; it is the shared instance, fetched in the constructor once the
    // stage exists.
    LineKitMgr* manager { nullptr };
    Handle<RecordingChartView> view { new RecordingChartView };
    std::vector<std::wstring> ids;
    InstructProvider provider;
};

TEST_F(InstructionRuns, NamesAreExactAndUserDataNamesTheDrawing)
{
    // Each wrong name comes with a valid identity, so only the name can stop it. Known
    // instructions return null too, which is why the count is checked afterwards.
    for (const wchar_t* name : { L"deleteline", L"DeleteLine ", L"", L"Unknown" })
        EXPECT_TRUE(Run(name, &ids[0]).isNull()) << name;
    EXPECT_EQ(manager->GetChartDataList(L"key")->GetCount(), 2u);

    EXPECT_TRUE(Run(L"HideLine", &ids[0]).isNull());
    // Hiding sets 0x200 and showing takes it back to 0; locking and unlocking do the same with
    // 0x100 on the other drawing.
    EXPECT_EQ(StateOf(ids[0]), 0x200);
    EXPECT_TRUE(Run(L"ShowLine", &ids[0]).isNull());
    EXPECT_EQ(StateOf(ids[0]), 0);
    Run(L"LockLine", &ids[1]);
    EXPECT_EQ(StateOf(ids[1]), 0x100);
    Run(L"UnLockLine", &ids[1]);
    EXPECT_EQ(StateOf(ids[1]), 0);
    Run(L"HideLine");
    // Without "UserData" the hide had no target, so the drawing it hid earlier is still shown.
    EXPECT_EQ(StateOf(ids[0]), 0);
    // An identity of 10000 characters matches no drawing; the call only has to return.
    const std::wstring longData(10000, L'x');
    Run(L"HideLine", &longData);

    // The "2" forms act on the selected drawing, and on nothing without one.
    Run(L"DeleteLine2", &ids[0]);
    // The identity passed to DeleteLine2 was ignored: with nothing selected, both drawings remain.
    EXPECT_EQ(manager->GetChartDataList(L"key")->GetCount(), 2u);
    manager->SetSelectedEntity(manager->GetChartDataList(L"key")->Find(ids[1]));
    Run(L"DeleteLine2");
    EXPECT_EQ(StateOf(ids[1]), -1);
    Run(L"DeleteLine", &ids[0]);
    EXPECT_EQ(manager->GetChartDataList(L"key")->GetCount(), 0u);

    Json::Value extra;
    // By now the chart is empty and the parameters are null, and the extra output must still be
    // left untouched.
    provider.ExecuteJson(L"DeleteLine", Json::Value(), extra);
    EXPECT_TRUE(extra.isNull());
}

TEST_F(InstructionRuns, DeleteAllAsksFirstAndOnlyYesDeletes)
{
    // The current view is not one of the manager's, so only a view it made counts as the window.
    const auto made = manager->CreateChartView(&stage, L"key");
    manager->SetCurrentChartView(made);
    // Has to be set before the instruction runs, because the answer is taken while the box is
    // being shown.
    platform::ScriptDialogAnswers({ { IDNO } });
    Run(L"DeleteAllLine");
    EXPECT_EQ(manager->GetChartDataList(L"key")->GetCount(), 2u);
    auto boxes = platform::ShownMessageBoxes();
    // Exactly one box: the question is put once for the whole chart, not once for each of the two
    // drawings.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"确认是否要删除？");
    EXPECT_EQ(boxes[0].caption, L"警告");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));

    platform::ScriptDialogAnswers({ { IDYES } });
    Run(L"DeleteAllLine");
    EXPECT_EQ(manager->GetChartDataList(L"key")->GetCount(), 0u);
    // The stored copy must go as well as the list in memory; otherwise the deleted drawings could
    // be loaded again.
    Json::Value stored;
    manager->GetStore()->LoadEntities(L"key", stored);
    EXPECT_TRUE(stored.isNull());
}

// The event is recorded on hiding as well as on showing, so two toggles leave two entries.
TEST_F(InstructionRuns, TheToolPanelIsCountedBeforeEachToggle)
{
    const auto behaviour = stage.Add<frametest::RecordingUserBehavior>();
    Run(L"LineKit");
    EXPECT_EQ(behaviour->events, std::vector<std::int32_t> { 226 });
    EXPECT_TRUE(manager->IsPanelShown());
    Run(L"LineKit");
    EXPECT_EQ(behaviour->events, (std::vector<std::int32_t> { 226, 226 }));
    EXPECT_FALSE(manager->IsPanelShown());
    // Counting is optional: with the service gone, the third toggle still shows the panel again.
    stage.Remove(behaviour);
    Run(L"LineKit");
    EXPECT_TRUE(manager->IsPanelShown());
}

}  // namespace
