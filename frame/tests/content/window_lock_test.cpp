// The lock flag in a content window's persistent data and the option that makes it count.
#include <gtest/gtest.h>

#include <thread>

#include "FrameFakes.h"
#include "frame/content/WindowLock.h"
#include "frame/options/FrameOptions.h"
#include "sdk/util/JsonConvert.h"

namespace {

using frametest::Handle;
using Veko::Utility::JsonDataUnit;

// The lock option is static and outlives each test, so the constructor turns it on and the
// destructor turns it off again. The stage is declared first and therefore goes last, after the
// window and the data unit.
class WindowLock : public testing::Test {
protected:
    WindowLock()
    {
        FrameOptions::SetContentWindowsLocked(true);
        window->SetPersistentDataID(L"CW.Data.1");
    }
    ~WindowLock() override { FrameOptions::SetContentWindowsLocked(false); }

    // Registers the parsed text under the id the window was given. The fixture keeps a handle to
    // the same unit, so a test can read what a toggle wrote.
    void Data(const wchar_t* json)
    {
        unit = Handle<JsonDataUnit>(new JsonDataUnit(ParseJsonText(json)));
        stage.container->RegisterService(L"CW.Data.1", unit);
    }

    frametest::ServiceStage stage;
    Handle<Veko::Kernel::ContentWindow> window { new Veko::Kernel::ContentWindow };
    Handle<JsonDataUnit> unit;
};

TEST_F(WindowLock, ALockedWindowCountsOnlyWhileTheOptionIsOn)
{
    Data(L"{\"UserData\":{\"LockCW\":true}}");
    EXPECT_TRUE(IsContentWindowLocked(window));
    FrameOptions::SetContentWindowsLocked(false);
    EXPECT_FALSE(IsContentWindowLocked(window));
}

TEST_F(WindowLock, TogglingFlipsABooleanAndTurnsAnythingElseIntoTrue)
{
    // The number 1 is not read as a lock, so the first toggle writes true instead of flipping it
    // to false. "Other" and "Kept" have to come through untouched.
    Data(L"{\"UserData\":{\"LockCW\":1,\"Other\":2},\"Kept\":3}");
    EXPECT_FALSE(IsContentWindowLocked(window)) << "a number is no lock";
    ToggleContentWindowLock(window);
    EXPECT_EQ(unit->GetData(), ParseJsonText(L"{\"UserData\":{\"LockCW\":true,\"Other\":2},\"Kept\":3}"));
    EXPECT_TRUE(IsContentWindowLocked(window));
    ToggleContentWindowLock(window);
    EXPECT_EQ(unit->GetData()[L"UserData"][L"LockCW"], Json::Value(false));
    ToggleContentWindowLock(window);
    EXPECT_EQ(unit->GetData()[L"UserData"][L"LockCW"], Json::Value(true)) << "twice back to where it was";
}

TEST_F(WindowLock, TheSwitchIsNotConsultedWhenToggling)
{
    FrameOptions::SetContentWindowsLocked(false);
    Data(L"{\"UserData\":{}}");
    // The flag is written while the option is off; it takes effect as soon as the option is on
    // again.
    ToggleContentWindowLock(window);
    EXPECT_EQ(unit->GetData()[L"UserData"][L"LockCW"], Json::Value(true));
    FrameOptions::SetContentWindowsLocked(true);
    EXPECT_TRUE(IsContentWindowLocked(window));
}

TEST_F(WindowLock, WithoutAUserDataObjectAWindowIsNeverLockedAndNothingChanges)
{
    // "UserData" is missing, null, a number or an array here, and in the last two texts the root
    // itself is no object. A toggle must not create or replace anything in these cases.
    for (const wchar_t* data : { L"{}", L"{\"UserData\":null}", L"{\"UserData\":5}", L"{\"UserData\":[true]}",
                                 L"[1]", L"7" }) {
        Data(data);
        const Json::Value before = unit->GetData();
        EXPECT_FALSE(IsContentWindowLocked(window)) << data;
        EXPECT_NO_THROW(ToggleContentWindowLock(window)) << data;
        EXPECT_EQ(unit->GetData(), before) << data;
    }
}

TEST_F(WindowLock, WindowsWithoutDataAreNeverLocked)
{
    EXPECT_FALSE(IsContentWindowLocked(window)) << "nothing registered under the id";
    ToggleContentWindowLock(window);
    // An empty handle is accepted by both functions: it counts as unlocked, and toggling it has no
    // effect.
    EXPECT_FALSE(IsContentWindowLocked({}));
    ToggleContentWindowLock({});
    Handle<Veko::Kernel::ContentWindow> noId(new Veko::Kernel::ContentWindow);
    EXPECT_FALSE(IsContentWindowLocked(noId));
}

TEST_F(WindowLock, TheUnitIsFreeAgainAfterAToggle)
{
    Data(L"{\"UserData\":{}}");
    ToggleContentWindowLock(window);
    bool taken = false;
    // Tried from a second thread, because a re-entrant lock would let the toggling thread in again
    // even while it still held it.
    std::thread other([&] {
        // TryLock returns zero when it gets the lock, hence the negation.
        taken = !unit->TryLock();
        if (taken) unit->Unlock();
    });
    other.join();
    EXPECT_TRUE(taken);
}

}  // namespace
