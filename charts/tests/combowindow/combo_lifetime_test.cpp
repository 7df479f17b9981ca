// Tear-down of the combined window: what PreDestroy leaves, and freeing once the page lets go.
#include "combo_world.h"
#include "sdk/data/StockListUnit.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace combo_lifetime_test {

using namespace combo_world;

// Checks that a combination goes in two steps: PreDestroy lets go of the inner windows, the list
// and the message handlers, and the object itself is freed when the last handle to it is dropped.
// CountedCombo makes the second step visible by setting the caller's flag in its destructor. The
// inner windows are counted through the kit's LiveWindows; the recorders hold handles too, so they
// are cleared before the final counts.
class CountedCombo : public CWWndCombo {
public:
    CountedCombo(const TextMap& params, bool& destroyed) : CWWndCombo(params), m_destroyed(destroyed) {}
    ~CountedCombo() override { m_destroyed = true; }

private:
    // Refers to the caller's variable, which must outlive the window; the test declares it before
    // the handle, so it is destroyed after it.
    bool& m_destroyed;
};

class ComboLifetimeTest : public ComboTest {};

TEST_F(ComboLifetimeTest, PreDestroyLeavesNothingAndTheWindowGoesWithThePage)
{
    Units(L"{}", L"{\"Stocks\": 0}");
    bool destroyed = false;
    Window window(new CountedCombo(Params(), destroyed));
    window->SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } });
    window->SetParent(page.GetSafeHwnd());
    const ContentWindowHandle left = window->m_leftTopWindow;
    const ContentWindowHandle right = window->m_rightWindow;
    world.activities->calls.clear();

    window->PreDestroy({ { L"Reason", L"close" } });
    EXPECT_FALSE(window->m_leftTopWindow);
    EXPECT_FALSE(window->m_rightWindow);
    EXPECT_EQ(window->m_pQuotationList, nullptr);
    // m_pUI is still there after PreDestroy, so its way back to the window has to be cut.
    EXPECT_FALSE(window->m_pUI->m_owner);
    // Compared as MsgHandlerI pointers: none of the handlers left for these three messages may be
    // this window.
    for (std::uint32_t id : { 10000707u, 10000708u, 10000704u }) {
        for (const auto& handler : world.stage.stage.centre->registered[id])
            EXPECT_NE(handler.get(), static_cast<Veko::Interface::MsgHandlerI*>(window.get())) << id;
    }
    EXPECT_EQ(world.activities->Order(), "RemoveAcceptor RemoveAcceptor");
    EXPECT_EQ(world.activities->calls[0].window.get(), left.get());
    EXPECT_EQ(CallsOf(CallsOfWindow(left), L"PreDestroy").at(0).params.at(L"Reason"), L"close");
    EXPECT_EQ(CallsOf(CallsOfWindow(right), L"PreDestroy").size(), 1u);
    EXPECT_EQ(transient->GetData()[L"Stocks"], Json::Value(0)) << "nothing to free";

    window = Window();
    EXPECT_TRUE(destroyed) << "freed once the page dropped its handle";
    world.windows->creations.clear();
    world.activities->calls.clear();
    EXPECT_EQ(world.library->Kit().LiveWindows(), 2) << "the test still holds both inner windows";
}

TEST_F(ComboLifetimeTest, InnerWindowsGoWithTheCombination)
{
    Units(L"{}");
    {
        Window window(new CWWndCombo(Params()));
        window->SetInnerWindows({ { L"LeftTop", L"KLineChart" }, { L"Right", L"ItemInfo" } });
        EXPECT_EQ(world.library->Kit().LiveWindows(), 2);
        window->PreDestroy({});
    }
    // The recording services keep what they were handed.
    world.windows->creations.clear();
    world.activities->calls.clear();
    EXPECT_EQ(world.library->Kit().LiveWindows(), 0);
}

TEST_F(ComboLifetimeTest, StockListNumberInTheTransientData)
{
    struct Case {
        const wchar_t* transient;
        const wchar_t* after;
    };
    // A number is set to 0, even when it is not this window's list. Text, a missing entry and data
    // that is no object stay as they are, so PreDestroy must not add a Stocks entry of its own.
    const Case cases[] = {
        { L"{\"Stocks\": 0}", L"{\"Stocks\":0}\n" },
        { L"{\"Stocks\": 12345}", L"{\"Stocks\":0}\n" },  // not this window's list: only the number goes
        { L"{\"Stocks\": \"12\"}", L"{\"Stocks\":\"12\"}\n" },
        { L"{}", L"{}\n" },
        { L"[3]", L"[3]\n" },
    };
    for (const Case& c : cases) {
        Units(L"{}", c.transient);
        Window window(new CWWndCombo(Params()));
        window->PreDestroy({});
        EXPECT_EQ(Text(transient->GetData()), platform::WideToUtf8(c.after)) << platform::WideToUtf8(c.transient);
        world.stage.stage.container->UnregisterService(persistentId);
        world.stage.stage.container->UnregisterService(transientId);
    }
}

TEST_F(ComboLifetimeTest, SharedStockListGoesWithTheWindow)
{
    const std::wstring key = SaveStockListUnit({ Veko::STKPTR(1, L"A"), Veko::STKPTR(1, L"B") });
    Units(L"{}", L"{\"Stocks\": \"" + key + L"\"}");
    Window window(new CWWndCombo(Params()));
    // Set by hand to make the window the owner of the list; PreDestroy then unregisters the list
    // and puts the number 0 in place of the key.
    window->m_ownStocksKey = key;
    window->PreDestroy({});
    EXPECT_TRUE(window->m_ownStocksKey.empty());
    EXPECT_EQ(transient->GetData()[L"Stocks"], Json::Value(0));
    EXPECT_FALSE(world.stage.stage.container->GetService(key)) << "the list is unregistered";
    // A key of the cell's own data is no list: it stays, and so does the unit.
    Units(L"{}", L"{\"Stocks\": \"" + persistentId + L"\"}");
    Window other(new CWWndCombo(Params()));
    other->PreDestroy({});
    EXPECT_EQ(transient->GetData()[L"Stocks"].asString(), persistentId);
    EXPECT_TRUE(world.stage.stage.container->GetService(persistentId));
}

}  // namespace combo_lifetime_test
