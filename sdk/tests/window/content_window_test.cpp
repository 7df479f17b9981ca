/*
 * Pins what ContentWindow, IDObj and MsgFilter do when nothing is overridden, and the order of the
 * virtual functions in the interfaces around them. The behaviour tests mostly hold their object
 * through its interface, so the calls are dispatched as a caller's would be. Data units are looked
 * up by ID in the global container, which is why that test brings up a RealKernel partway through.
 * The slot tests read positions in the virtual table out of member pointers, so a reordered
 * interface fails here even if its behaviour is unchanged.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "WindowFixtures.h"
#include "sdk/window/ContentWindow.h"
#include "sdk/window/IDObj.h"
#include "sdk/window/MsgFilter.h"
#include "sdk/window/QuoteSubscriberI.h"

using Veko::STKPTR;
using Veko::Interface::ContentWindowI;
using Veko::Kernel::ContentWindow;
using Veko::Kernel::IDObj;
using Veko::Kernel::MsgFilter;
using Veko::Utility::JsonDataUnit;
using Veko::Utility::Shared;
using windowtest::Handle;
using windowtest::RealKernel;

namespace {

// Accepts 32 lower-case hex digits in groups of 8, 4, 4, 4 and 12, which puts the hyphens at 8,
// 13, 18 and 23. Upper-case digits are refused.
bool IsIdentityText(const std::wstring& text)
{
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != L'-') return false;
        } else if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) {
            return false;
        }
    }
    // Index 14 is the first digit of the third group, where a UUID keeps its version; 4 marks a
    // randomly generated one.
    return text[14] == L'4';
}

}  // namespace

TEST(Identities, EveryWindowAndIDObjGetsItsOwnLowerCaseUuid)
{
    Handle<ContentWindow> first(new ContentWindow);
    Handle<ContentWindow> second(new ContentWindow);
    Handle<IDObj> third(new IDObj);
    Handle<IDObj> fourth(new IDObj);
    // A set merges equal texts, so a size of four proves that windows and IDObjs do not share an
    // identity among themselves or with each other.
    const std::set<std::wstring> identities { first->GetCWID(), second->GetCWID(), third->GetID(), fourth->GetID() };
    EXPECT_EQ(identities.size(), 4u);
    for (const std::wstring& id : identities) EXPECT_TRUE(IsIdentityText(id)) << id.size();
    EXPECT_EQ(third->GetID(), third->GetID());
    // Comparing addresses requires GetCWID to return a reference to one stored string; a text made
    // anew for each call would not do.
    EXPECT_EQ(&first->GetCWID(), &first->GetCWID());
}

TEST(ContentWindow, AWindowThatOverridesNothingGivesTheBaseAnswers)
{
    Handle<ContentWindowI> window(new ContentWindow);
    EXPECT_EQ(window->OnMsg(WM_USER + 1, 2, 3), 1);
    MSG msg {};
    EXPECT_EQ(window->PreTranslateMessage(&msg), FALSE);
    // Starts out non-null so that the null afterwards can only come from GetParam.
    Json::Value param(L"stale");
    EXPECT_TRUE(window->GetParam(param));
    EXPECT_TRUE(param.isNull());
    const ContentWindowI::MenuRows rows { { { L"Name", L"x" } } };
    EXPECT_FALSE(window->BuildMenu(HMENU(), 1, 2, 3, rows));
    EXPECT_EQ(window->OnMenuCommand(rows[0], 4), 0);
    const auto result = window->DoCommand(L"SaveParam", {});
    // The result has to be present although it is empty, because a caller may look into it without
    // asking first.
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->empty());
    EXPECT_FALSE(window->GetParent(0));
    EXPECT_FALSE(window->GetHandle());
    EXPECT_EQ(window->GetRect(), RECT {});
    ContentWindowI::TextMap params;
    EXPECT_FALSE(window->CycleWindow(params));
    EXPECT_FALSE(window->ChangeWindow(L"VekoKLine", &params));
    EXPECT_FALSE(window->UndoWindow(params));
    EXPECT_FALSE(window->RedoWindow(params));
    // A window does not count as containing itself.
    EXPECT_FALSE(window->Contains(window));
    EXPECT_EQ(window->GetDefaultStock(), STKPTR());
    // Market is looked at separately: stocks that differ only there count as one in a set, so the
    // equality above need not cover it.
    EXPECT_EQ(window->GetDefaultStock().Market, -1);
    // These calls give nothing to compare. They pass by returning, also with an empty parent
    // handle and an empty argument.
    window->Reserved0();
    window->SetParent(HWND());
    window->Redraw();
    window->Move(1, 2, 3, 4);
    window->PreDestroy({});
    window->Subclass();
}

TEST(ContentWindow, KeepsWhatTheFrameSets)
{
    Handle<ContentWindowI> window(new ContentWindow);
    EXPECT_FALSE(window->IsShown());
    window->Show(true);
    EXPECT_TRUE(window->IsShown());
    window->Show(false);
    EXPECT_FALSE(window->IsShown());

    EXPECT_EQ(window->GetLinkGroup(), 0);
    window->SetLinkGroup(3);
    EXPECT_EQ(window->GetLinkGroup(), 3);

    window->SetType(L"VekoKLine");
    EXPECT_EQ(window->GetType(), L"VekoKLine");
    // The type is compared exactly: another case or a trailing space makes it a different type.
    EXPECT_TRUE(window->IsType(L"VekoKLine"));
    EXPECT_FALSE(window->IsType(L"vekokline"));
    EXPECT_FALSE(window->IsType(L"VekoKLine "));

    // The two IDs get different texts, so storing one in the other's place would show.
    window->SetPersistentDataID(L"p");
    window->SetTransientDataID(L"t");
    EXPECT_EQ(window->GetPersistentDataID(0), L"p");
    EXPECT_EQ(window->GetTransientDataID(0), L"t");

    EXPECT_FALSE(window->GetAttachedHandle());
    Handle<Shared> attached(new JsonDataUnit);
    window->SetAttachedHandle(attached);
    EXPECT_EQ(window->GetAttachedHandle(), attached);
    // Setting an empty handle must let go of the old object. The count of 1 is this test's own
    // handle, so the window has kept none.
    window->SetAttachedHandle({});
    EXPECT_EQ(attached->GetRef(), 1);
}

TEST(ContentWindow, ActiveStockStartsEmptyAndComesBackAsSet)
{
    Handle<ContentWindowI> window(new ContentWindow);
    // The three outputs start with stale contents, so the checks below prove that GetActiveStock
    // overwrites each of them even when no stock was ever set.
    STKPTR stock(7, L"stale", 1, 1);
    std::wstring text = L"stale";
    Json::Value value(5);
    window->GetActiveStock(stock, text, value);
    // An unset stock has -1 in its numbers and an empty code, so zero is not the mark for "none".
    EXPECT_EQ(stock.MarketID, -1);
    EXPECT_EQ(stock.VKCode, L"");
    EXPECT_EQ(stock.Market, -1);
    EXPECT_EQ(stock.Serial, -1);
    EXPECT_EQ(text, L"");
    EXPECT_TRUE(value.isNull());

    Json::Value extra;
    extra[L"Block"] = L"b1";
    // The arguments are MarketID, VKCode, Market and Serial in that order, hence the 8 expected in
    // Serial.
    window->SetActiveStock(STKPTR(3, L"cu2409", 2, 8), L"铜2409", extra);
    window->GetActiveStock(stock, text, value);
    EXPECT_EQ(stock.VKCode, L"cu2409");
    EXPECT_EQ(stock.Serial, 8);
    EXPECT_EQ(text, L"铜2409");
    EXPECT_EQ(value, extra);
}

TEST(ContentWindow, DataUnitsAreFoundOnlyWhenAJsonDataUnitIsRegisteredUnderTheID)
{
    Handle<ContentWindowI> window(new ContentWindow);
    window->SetPersistentDataID(L"page-1.p");
    // No container is set yet, so the look-up has to answer with an empty handle and not go
    // through a null pointer.
    EXPECT_FALSE(window->GetPersistentDataUnit(0)) << "without a container";

    // From here to the end of the test this container is the global one; its destructor sets the
    // pointer back to null for the tests that follow.
    RealKernel kernel;
    const Handle<JsonDataUnit> persistent(new JsonDataUnit(Json::Value(1)));
    const Handle<JsonDataUnit> transient(new JsonDataUnit(Json::Value(2)));
    kernel.Container().RegisterService(std::wstring(L"page-1.p"), persistent);
    kernel.Container().RegisterService(std::wstring(L"page-1.t"), transient);
    // A window is a Shared too and can be registered, but it is no JsonDataUnit, so the look-up
    // has to check the type of what it finds.
    kernel.Container().RegisterService(std::wstring(L"page-1.x"), Handle<Shared>(new ContentWindow));

    EXPECT_EQ(window->GetPersistentDataUnit(0), persistent);
    EXPECT_FALSE(window->GetTransientDataUnit(0)) << "empty ID";
    window->SetTransientDataID(L"page-1.t");
    EXPECT_EQ(window->GetTransientDataUnit(0), transient);
    // The same window now gets a different answer, so the unit found under the former ID must not
    // be remembered.
    window->SetTransientDataID(L"page-1.x");
    EXPECT_FALSE(window->GetTransientDataUnit(0)) << "not a data unit";
    window->SetTransientDataID(L"page-2.t");
    EXPECT_FALSE(window->GetTransientDataUnit(0)) << "nothing registered";
}

TEST(MsgFilter, APlainFilterListsNothingAndAnswersNotMine)
{
    Handle<Veko::Interface::MsgFilterI> filter(new MsgFilter);
    EXPECT_TRUE(filter->GetFilteredMsgIds().empty());
    EXPECT_TRUE(filter->GetFilteredIds().empty());
    Json::Value payload;
    payload[L"AccountID"] = L"a";
    // Filter is called with a real pointer and with null; the base has to answer 0 to both and so
    // cannot depend on the data.
    int data = 0;
    for (const std::uint32_t msgId : { 0u, 30001u, 58007020u }) {
        EXPECT_EQ(filter->FilterMsg(msgId, payload, Json::Value()), 0);
        EXPECT_EQ(filter->Filter(msgId, &data, Json::Value()), 0);
        EXPECT_EQ(filter->Filter(msgId, nullptr, Json::Value()), 0);
    }
}

#if defined(__x86_64__) || defined(__i386__)

namespace {

// The slot of a virtual member function, as the Itanium ABI lays out its pointer-to-member.
template <class F>
std::ptrdiff_t SlotOf(F member)
{
    // An Itanium member pointer is two words: the function part and an adjustment of the object
    // pointer. Another layout would make the arithmetic below meaningless, so it stops the build.
    static_assert(sizeof(F) == 2 * sizeof(void*));
    std::uintptr_t raw = 0;
    // The language has no cast from a member pointer to an integer, so the bytes are copied; only
    // the first word is needed.
    std::memcpy(&raw, &member, sizeof raw);
    // For a virtual function the first word is 1 plus the byte offset in the virtual table. With
    // 8-byte pointers, slot 3 is stored as 25, and (25 - 1) / 8 gives 3 again.
    EXPECT_EQ(raw % sizeof(void*), 1u) << "not a virtual member";
    return static_cast<std::ptrdiff_t>((raw - 1) / sizeof(void*));
}

// Compares each slot with the one before it, not with fixed numbers, so functions inherited ahead
// of the first may change in number. An operation inserted between two listed ones breaks the
// chain; one added behind the last does not.
void ExpectConsecutive(const std::vector<std::ptrdiff_t>& slots)
{
    for (std::size_t i = 1; i < slots.size(); ++i) EXPECT_EQ(slots[i], slots[i - 1] + 1) << "operation " << i;
}

}  // namespace

TEST(ContentWindowI, TheThirtyNineOperationsKeepTheirSlots)
{
    using C = ContentWindowI;
    // The rows stand in the order in which the interface has to declare its operations. Code
    // already built against it calls by position, so reordering would send its calls to other
    // functions.
    const std::vector<std::ptrdiff_t> slots {
        SlotOf(&C::Reserved0),           SlotOf(&C::SetParent),
        SlotOf(&C::GetParent),           SlotOf(&C::Redraw),
        SlotOf(&C::Show),                SlotOf(&C::Move),
        SlotOf(&C::PreTranslateMessage), SlotOf(&C::GetHandle),
        SlotOf(&C::PreDestroy),          SlotOf(&C::OnMsg),
        SlotOf(&C::SetAttachedHandle),   SlotOf(&C::GetAttachedHandle),
        SlotOf(&C::Subclass),            SlotOf(&C::CycleWindow),
        SlotOf(&C::ChangeWindow),        SlotOf(&C::UndoWindow),
        SlotOf(&C::RedoWindow),          SlotOf(&C::GetCWID),
        SlotOf(&C::SetType),             SlotOf(&C::GetType),
        SlotOf(&C::IsType),              SlotOf(&C::SetPersistentDataID),
        SlotOf(&C::GetPersistentDataID), SlotOf(&C::GetPersistentDataUnit),
        SlotOf(&C::SetTransientDataID),  SlotOf(&C::GetTransientDataID),
        SlotOf(&C::GetTransientDataUnit), SlotOf(&C::SetLinkGroup),
        SlotOf(&C::GetLinkGroup),        SlotOf(&C::DoCommand),
        SlotOf(&C::BuildMenu),           SlotOf(&C::OnMenuCommand),
        SlotOf(&C::GetParam),            SlotOf(&C::Contains),
        SlotOf(&C::GetRect),             SlotOf(&C::IsShown),
        SlotOf(&C::GetActiveStock),      SlotOf(&C::SetActiveStock),
        SlotOf(&C::GetDefaultStock),
    };
    // Guards the list itself: a row lost at either end would still leave consecutive slots.
    EXPECT_EQ(slots.size(), 39u);
    ExpectConsecutive(slots);
}

TEST(QuoteInterfaces, OperationsKeepTheirSlots)
{
    using S = Veko::Interface::QuoteSubscriberI;
    ExpectConsecutive({ SlotOf(&S::GetStocks), SlotOf(&S::GetRequests), SlotOf(&S::Subscribe), SlotOf(&S::Unsubscribe) });
    using P = Veko::Interface::QuoteProxyI;
    ExpectConsecutive({ SlotOf(&P::SetStocks), SlotOf(&P::AddStock), SlotOf(&P::RemoveStock), SlotOf(&P::ClearStocks),
                        SlotOf(&P::IsStockWanted), SlotOf(&P::SetRequests), SlotOf(&P::AddRequest),
                        SlotOf(&P::ClearRequests), SlotOf(&P::HasRequest) });
    using F = Veko::Interface::MsgFilterI;
    ExpectConsecutive(
        { SlotOf(&F::GetFilteredMsgIds), SlotOf(&F::FilterMsg), SlotOf(&F::GetFilteredIds), SlotOf(&F::Filter) });
}

#endif
