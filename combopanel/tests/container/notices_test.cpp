// The container's message-centre notices: the trade windows shown and hidden over the trade
// stand-in's engine and configuration, the theme, and the registrations' order and end.
#include "DockStage.h"
#include "TradeStandIn.h"

namespace {

using namespace docktest;
using namespace vktframe;

// The notice is only a trigger: the state comes from the trade engine's property and the trade
// configuration, and the result goes out as one instruction naming what to show and what to hide.
TEST_F(DockTest, TheTradeMainWindowsStateChoosesWhatTheFrameShows)
{
    struct Case {
        int tradeMainShow;
        bool moneyBarHidden;
        const wchar_t* show;
        const wchar_t* hide;
    };
    // State 1 hides the frame, and other values, here 0 and 5, show it. The money bar shows only
    // in state 1 and only when the configuration does not hide it, so the last case hides it all
    // the same.
    const Case cases[] = {
        { 1, true, L"", L"CWVKTFrame,CWMiniMoneyBar" },
        { 1, false, L"CWMiniMoneyBar", L"CWVKTFrame" },
        { 0, true, L"CWVKTFrame", L"CWMiniMoneyBar" },
        { 5, false, L"CWVKTFrame", L"CWMiniMoneyBar" },
    };
    // Without the trade engine there is nothing to show.
    stage.kit.normal->Send(TradeMainShowMsg, Json::Value(), nullptr);
    EXPECT_TRUE(instructions->Named(L"ShowHideFrameCWs").empty());

    const auto engine = stage.Add<Veko::TradeStandIn::TradeEngine>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tradeMainShow);
        Json::Value document = Parse(L"{\"Control\": {}}");
        document[L"Control"][L"MoneyBarHidden"] = c.moneyBarHidden;
        const Handle<Veko::TradeStandIn::TradeConfig> configuration(new Veko::TradeStandIn::TradeConfig(document));
        stage.registry->RegisterAPI(configuration);
        engine->SetProperty(L"TradeMainShow", c.tradeMainShow);
        // Cleared for each case, so the count of one below belongs to this notice alone.
        instructions->executed.clear();
        stage.kit.normal->Send(TradeMainShowMsg, Parse(L"{\"ignored\": 1}"), nullptr);
        const auto run = instructions->Named(L"ShowHideFrameCWs");
        ASSERT_EQ(run.size(), 1u);
        EXPECT_EQ(run[0].params.at(L"ShowCWs"), c.show);
        EXPECT_EQ(run[0].params.at(L"HideCWs"), c.hide);
        // Each case registers its own configuration, so the old one has to go before the next is
        // added.
        stage.registry->UnregisterAPI(configuration);
    }
}

TEST_F(DockTest, TheContainerRegistersItsFiveNumbersInOrderAndDropsThemWithItsWindow)
{
    std::vector<std::uint32_t> registered;
    for (const shellkit::Message& message : stage.kit.normal->log)
        if (message.operation == "Register") registered.push_back(message.msgId);
    // The order is compared too, so a reordered registration fails here.
    EXPECT_EQ(registered, (std::vector<std::uint32_t> { 10000705, 10000704, 10000418, 58007226, 10000011 }));
    // Destroying the container must end each registration, or the centre would go on calling a
    // window that is gone.
    docks.clear();
    for (const std::uint32_t id : registered) EXPECT_EQ(stage.kit.normal->Registrations(id), 0u) << id;
}

TEST_F(DockTest, AThemeChangeReloadsTheColoursOnTheWindowsThread)
{
    Load(SplitOf(1, L"{\"WinInfo\": {\"percent\": 0.5, \"border\": 1, \"borderClr\": {\"top\": \"边线\"}}}", PaneOf(L"")));
    // The theme has no such name yet, so the load enters it as white.
    EXPECT_EQ(dock->Tree().borderColours.at(L"边线"), 0xFFFFFFu);
    theme->items[L"Color"][L"边线"] = { { L"Color", L"0x102030" } };
    hl::MessageRecorder recorder;
    stage.kit.normal->Send(Veko::Interface::MsgThemeChanged, Json::Value(), nullptr);
    EXPECT_EQ(dock->Tree().borderColours.at(L"边线"), 0xFFFFFFu) << "not on the centre's thread";
    // The centre's call only leaves work for the window's thread, and the pump lets that work run.
    hl::PumpUntilIdle();
    // The theme writes red first, while a COLORREF holds red in its lowest byte: 0x102030 is
    // stored as 0x302010.
    EXPECT_EQ(dock->Tree().borderColours.at(L"边线"), RGB(0x10, 0x20, 0x30));
}

}  // namespace
