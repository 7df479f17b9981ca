// The manager's command words: which operator each leaves current, what the one-shot commands
// answer, the message box of "设置" without a selection, and the repaint every word asks of the
// current view.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drawing/engine/DrawOperators.h"
#include "platform/windlg.h"
#include "support/DrawingFakes.h"

namespace {

using namespace drawingtest;
using Veko::LineKit::DrawOperatorI;
using Veko::LineKit::LineKitMgr;
using Veko::LineKit::PickEntity;

// A recording view is current from the start so that repaints can be counted. Dialog answers and
// shown boxes live outside the manager, so SetUp clears what an earlier test left.
class OperatorWords : public testing::Test {
protected:
    void SetUp() override
    {
        manager = LineKitMgr::GetInstance();
        manager->OnInit();
        manager->SetCurrentChartView(view);
        platform::ClearDialogAnswers();
    }

    // The word's answer, checking that it repainted the current view once, or twice for a
    // one-shot command: the toolbar's reset hands the pick operator back through SetOperator.
    bool Say(const std::wstring& word, int repaints = 1)
    {
        // Counts from the value before the word, so calls can follow each other in one test.
        const int before = view->repaints;
        const bool answer = manager->SetOperator(word);
        EXPECT_EQ(view->repaints, before + repaints) << "after a word of " << word.size() << " characters";
        return answer;
    }
    // Null when another operator is current or none is. The pointer does not own the operator, so
    // ask again after each word that may replace it.
    PickEntity* Pick() const { return dynamic_cast<PickEntity*>(manager->GetOperator().get()); }

    ManagerStage stage;
    Handle<RecordingChartView> view { new RecordingChartView };
    LineKitMgr* manager { nullptr };
};

TEST_F(OperatorWords, PickEntityIsCurrentAfterStartAndKeepsItsObjectAndClearsCopyMode)
{
    ASSERT_TRUE(Pick());
    // Holding the operator keeps its address from being reused, so the pointer comparison below
    // proves it is the same object.
    const std::shared_ptr<DrawOperatorI> first = manager->GetOperator();
    EXPECT_TRUE(Say(L"复制"));
    EXPECT_TRUE(manager->GetCopyMode());
    // Copy mode is kept both in the manager and in the pick operator; the two must change
    // together.
    EXPECT_TRUE(Pick()->GetCopyMode());
    EXPECT_TRUE(Say(L"PickEntity"));
    EXPECT_TRUE(Say(L"PickEntity"));
    EXPECT_EQ(manager->GetOperator(), first);
    EXPECT_FALSE(manager->GetCopyMode());
    EXPECT_FALSE(Pick()->GetCopyMode());
}

TEST_F(OperatorWords, CopyTwiceEndsWithCopyModeOffAndMakesAPickOperatorWhenAnotherIsCurrent)
{
    // Makes another operator current, so that the copy word has to bring in a pick operator first.
    EXPECT_TRUE(Say(L"隐藏"));
    EXPECT_TRUE(Say(L"复制"));
    ASSERT_TRUE(Pick());
    const std::shared_ptr<DrawOperatorI> pick = manager->GetOperator();
    EXPECT_TRUE(manager->GetCopyMode());
    // The word is a toggle: said again, it turns copy mode off but leaves the pick operator in
    // place.
    EXPECT_TRUE(Say(L"复制"));
    EXPECT_EQ(manager->GetOperator(), pick);
    EXPECT_FALSE(manager->GetCopyMode());
    EXPECT_FALSE(Pick()->GetCopyMode());
}

TEST_F(OperatorWords, DeleteAndEraseShareOneDeleteOperatorAndHideKeepsItsOwn)
{
    EXPECT_TRUE(Say(L"删除"));
    const std::shared_ptr<DrawOperatorI> remover = manager->GetOperator();
    EXPECT_EQ(remover->GetName(), L"DeleteEntity");
    EXPECT_TRUE(Say(L"擦除"));
    EXPECT_TRUE(Say(L"删除"));
    // Both words lead to one object, so switching between them does not start a new operator.
    EXPECT_EQ(manager->GetOperator(), remover);

    EXPECT_TRUE(Say(L"隐藏"));
    const std::shared_ptr<DrawOperatorI> hider = manager->GetOperator();
    EXPECT_EQ(hider->GetName(), L"HideEntity");
    EXPECT_TRUE(Say(L"隐藏"));
    EXPECT_EQ(manager->GetOperator(), hider);

    // "None" leaves no operator at all, not the pick operator; code that uses the current one must
    // expect it to be empty.
    EXPECT_TRUE(Say(L"None"));
    EXPECT_FALSE(manager->GetOperator());
}

TEST_F(OperatorWords, ARegisteredTypeGetsANewCreatorUnlessItsCreatorIsCurrent)
{
    manager->RegisterEntityImpl(L"测试线", std::make_shared<CountingFactory>());
    EXPECT_TRUE(Say(L"测试线"));
    const std::shared_ptr<DrawOperatorI> creator = manager->GetOperator();
    ASSERT_TRUE(creator);
    EXPECT_EQ(creator->GetName(), L"测试线");
    EXPECT_TRUE(dynamic_cast<Veko::LineKit::EntGeneralCreator*>(creator.get()));
    EXPECT_TRUE(Say(L"测试线"));
    EXPECT_EQ(manager->GetOperator(), creator);
    EXPECT_TRUE(Say(L"PickEntity"));
    EXPECT_TRUE(Say(L"测试线"));
    // The old creator is still held here, so a different pointer means a new object. Going through
    // another operator is what ends the reuse.
    EXPECT_NE(manager->GetOperator(), creator);
    EXPECT_EQ(manager->GetOperator()->GetName(), L"测试线");
    // The built-in type is registered by the start.
    EXPECT_TRUE(Say(L"角度线"));
    EXPECT_EQ(manager->GetOperator()->GetName(), L"角度线");
}

TEST_F(OperatorWords, UnknownWordsAnswerTrueAndChangeNothing)
{
    const std::shared_ptr<DrawOperatorI> pick = manager->GetOperator();
    // An unregistered type, the empty word, a wrong letter case and a very long word: all answer
    // true, so true does not mean that a word was understood.
    for (const std::wstring& word : { std::wstring(L"未注册的线"), std::wstring(), std::wstring(L"pickentity"),
                                      std::wstring(10000, L'画') }) {
        EXPECT_TRUE(Say(word));
        EXPECT_EQ(manager->GetOperator(), pick);
    }
}

TEST_F(OperatorWords, OneShotCommandsAnswerFalseAndKeepTheOperator)
{
    const std::shared_ptr<DrawOperatorI> pick = manager->GetOperator();
    for (const wchar_t* word : { L"全部删除", L"全部隐藏", L"全部显示", L"画线管理" }) {
        // False marks a command that is finished at once, with no operator left for the mouse to
        // drive.
        EXPECT_FALSE(Say(word, 2));
        EXPECT_EQ(manager->GetOperator(), pick);
    }
    EXPECT_TRUE(platform::ShownMessageBoxes().empty());
}

TEST_F(OperatorWords, SettingsWithoutASelectionShowsTheHintBox)
{
    // The answer is prepared before the word is said, because the box is shown during the call.
    platform::ScriptDialogAnswers({ { IDOK } });
    EXPECT_FALSE(Say(L"设置", 2));
    const auto boxes = platform::ShownMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"提示");
    EXPECT_EQ(boxes[0].text, L"请您先选中画线实体再点击设置！");
    EXPECT_EQ(boxes[0].type, 0x40020u);

    // With a drawing selected the property dialog is asked for instead.
    manager->SetSelectedEntity(std::make_shared<NamedEntity>(L"角度线_1"));
    EXPECT_FALSE(Say(L"设置", 2));
    // Still one box, the one from before: the hint depends on the selection being empty.
    EXPECT_EQ(platform::ShownMessageBoxes().size(), 1u);
}

TEST_F(OperatorWords, WithoutACurrentViewNothingIsRepainted)
{
    manager->SetCurrentChartView({});
    // The answer does not depend on a view. Say is not used here because it expects a repaint.
    EXPECT_TRUE(manager->SetOperator(L"删除"));
    EXPECT_EQ(view->repaints, 0);
}

}  // namespace
