/*
 * Checks the reference counting of Handle over objects that derive virtually from Shared. A new
 * object starts at 0, each handle adds one, and the handle that brings the count back to 0 deletes
 * the object unless SetNoDelete was set. The tests follow the count through copies, assignments,
 * casts and retains, on one thread and on several. Tracked reports its destructions to a counter
 * that must outlive it, so each test declares that counter first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "sdk/core/Handle.h"
#include "sdk/core/Noncopyable.h"

// Its own namespace: the folder's tests are compiled together in batches.
namespace handle_test {

using Veko::Utility::Handle;
using Veko::Utility::NullHandleException;
using Veko::Utility::Shared;

namespace {

struct Base : virtual Shared {
    virtual int Value() const { return 1; }
};

struct Other : virtual Shared {};

// Counts its destructions in a counter the test owns.
struct Tracked : Base {
    explicit Tracked(std::atomic<int>& destroyed) : m_destroyed(destroyed) {}
    ~Tracked() override { ++m_destroyed; }
    int Value() const override { return 2; }
    std::atomic<int>& m_destroyed;
};

// Eight threads each make 100000 rounds of two extra references, so a count that is not atomic
// would very likely end wrong. All threads are joined before the return, so the caller can check
// the exact count.
void CopyAndDropFromThreads(const Handle<Tracked>& object)
{
    std::vector<std::thread> threads;
    // Captured by value: each thread holds a reference of its own while it runs.
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([object] {
            for (int i = 0; i < 100000; ++i) {
                Handle<Tracked> copy(object);
                Handle<Base> upcast(copy);
            }
        });
    for (auto& thread : threads)
        thread.join();
}

// Tries to retain itself while it is being destroyed.
struct Dying : virtual Shared {
    ~Dying() override
    {
        // Shared is a base and is destroyed after this body, so its count can still be used here.
        retainedInDestructor = TryIncRef();
        countInDestructor = GetRef();
    }
    // Static, because the object is gone when the test reads them. The starting values are the
    // opposite of what is expected, so a destructor that never ran fails the test too.
    inline static bool retainedInDestructor = true;
    inline static int countInDestructor = -1;
};

std::wstring PrintOf(const Veko::Utility::Exception& e)
{
    std::wostringstream out;
    e.Print(out);
    return out.str();
}

}  // namespace

static_assert(!std::is_copy_constructible_v<Veko::noncopyable>);
static_assert(!std::is_copy_assignable_v<Veko::noncopyable>);

TEST(Handle, CountsReferencesAndDeletesOnce)
{
    std::atomic<int> destroyed { 0 };
    auto* object = new Tracked(destroyed);
    EXPECT_EQ(object->GetRef(), 0);
    {
        Handle<Tracked> first(object);
        EXPECT_EQ(object->GetRef(), 1);
        Handle<Base> second(first);
        EXPECT_EQ(object->GetRef(), 2);
        EXPECT_EQ(second->Value(), 2);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Handle, ConcurrentCopiesDeleteExactlyOnce)
{
    std::atomic<int> destroyed { 0 };
    {
        Handle<Tracked> object(new Tracked(destroyed));
        CopyAndDropFromThreads(object);
        EXPECT_EQ(object->GetRef(), 1);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Handle, NoDeleteObjectSurvivesItsLastHandle)
{
    std::atomic<int> destroyed { 0 };
    // Lives on the stack, so a delete by the last handle would be an error; the flag must be set
    // before the first handle is made.
    Tracked object(destroyed);
    object.SetNoDelete(true);
    {
        Handle<Tracked> handle(&object);
        CopyAndDropFromThreads(handle);
    }
    EXPECT_EQ(object.GetRef(), 0);
    // Still 0, since the object's own scope has not ended yet.
    EXPECT_EQ(destroyed, 0);
}

TEST(Handle, AssigningTheSameObjectKeepsTheCount)
{
    std::atomic<int> destroyed { 0 };
    Handle<Tracked> handle(new Tracked(destroyed));
    Handle<Tracked> same(handle);

    auto& alias = handle;  // self-assignment without the compiler noticing
    handle = alias;
    EXPECT_EQ(handle->GetRef(), 2);
    handle = same;
    EXPECT_EQ(handle->GetRef(), 2);
    same = nullptr;
    // With same emptied the count is 1. Dropping the old reference before taking the new one would
    // delete the object that is being assigned.
    handle = handle.get();  // the last reference assigned to itself
    EXPECT_EQ(handle->GetRef(), 1);
    EXPECT_EQ(destroyed, 0);
}

// The old object may own the only reference to the new one: the new one must be taken first.
TEST(Handle, AssignmentTakesTheNewReferenceBeforeDroppingTheOld)
{
    struct Node : virtual Shared {
        Handle<Node> next;
    };
    Handle<Node> head(new Node);
    head->next = new Node;
    Node* second = head->next.get();
    // The source handle lies inside the node that this assignment deletes. The second node goes
    // from 1 to 2 when head takes it, then back to 1 when the first node dies with its next.
    head = head->next;
    EXPECT_EQ(head.get(), second);
    EXPECT_EQ(head->GetRef(), 1);
}

TEST(Handle, DynamicCastChecksTheObjectsType)
{
    std::atomic<int> destroyed { 0 };
    Handle<Base> base(new Tracked(destroyed));

    Handle<Tracked> down = Handle<Tracked>::DynamicCast(base);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.get(), base.get());
    EXPECT_EQ(base->GetRef(), 2);

    // Tracked and Other have only Shared in common, so the cast gives an empty handle and takes no
    // reference.
    EXPECT_FALSE(Handle<Other>::DynamicCast(base));
    EXPECT_EQ(base->GetRef(), 2);
    EXPECT_FALSE(Handle<Tracked>::DynamicCast(Handle<Base>()));
}

TEST(Handle, TryRetainHoldsALiveObjectOnly)
{
    std::atomic<int> destroyed { 0 };
    EXPECT_FALSE(Handle<Tracked>::TryRetain(nullptr));

    Handle<Tracked> held(new Tracked(destroyed));
    {
        const Handle<Base> retained = Handle<Base>::TryRetain(held.get());
        ASSERT_TRUE(retained);
        EXPECT_EQ(retained->Value(), 2);
        EXPECT_EQ(held->GetRef(), 2);
    }
    EXPECT_EQ(held->GetRef(), 1);

    // Never handed to a handle: a count of 0 is taken for an object on its way out.
    Tracked* unowned = new Tracked(destroyed);
    EXPECT_FALSE(Handle<Tracked>::TryRetain(unowned));
    EXPECT_EQ(unowned->GetRef(), 0);
    // No handle ever owned it, so it is deleted by hand. This is the one destruction counted at
    // the end of the test; member is still alive there.
    delete unowned;

    // Its owner destroys it, whatever the count.
    Tracked member(destroyed);
    member.SetNoDelete(true);
    // The temporary handle is gone at the end of this statement, which brings the count back to 0
    // without a delete.
    EXPECT_TRUE(Handle<Tracked>::TryRetain(&member));
    EXPECT_EQ(member.GetRef(), 0);
    EXPECT_EQ(destroyed, 1);
}

// A thread that reaches an object through a plain pointer while the last handle is dropped:
// the count is 0 all through the destruction and no retain raises it again.
TEST(Handle, AnObjectBeingDestroyedIsNeverRetainedAgain)
{
    Handle<Dying> last(new Dying);
    // Drops the only reference, so the destructor runs inside this assignment and its results can
    // be read right after it.
    last = nullptr;
    EXPECT_FALSE(Dying::retainedInDestructor);
    EXPECT_EQ(Dying::countInDestructor, 0);
}

TEST(Handle, ConcurrentRetainsOfALiveObjectCountExactly)
{
    std::atomic<int> destroyed { 0 };
    {
        Handle<Tracked> object(new Tracked(destroyed));
        std::atomic<int> refused { 0 };
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&object, &refused] {
                // The handle from each successful retain is a temporary and is released at once.
                // The main handle keeps the count at 1 or more, so no retain may be refused.
                for (int i = 0; i < 100000; ++i)
                    if (!Handle<Base>::TryRetain(object.get())) ++refused;
            });
        for (auto& thread : threads)
            thread.join();
        EXPECT_EQ(refused, 0);
        EXPECT_EQ(object->GetRef(), 1);
    }
    EXPECT_EQ(destroyed, 1);
}

TEST(Handle, EmptyHandleRaisesNullHandleException)
{
    Handle<Base> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    // The first round goes through operator-> and the second through operator*.
    for (int access = 0; access < 2; ++access) {
        try {
            if (access == 0)
                empty->Value();
            else
                (*empty).Value();
            FAIL() << "no exception";
        } catch (const NullHandleException& e) {
            const std::wstring text = PrintOf(e);
            EXPECT_NE(text.find(L"Handle.h:36: Veko::NullHandleException"), std::wstring::npos) << text;
        }
    }
}

}  // namespace handle_test
