/*
 * Loads two libraries, takes an object from one and casts it both in the executable and inside the
 * other. The reference count is checked along the way, since the handles on both sides work on the
 * same counter in the object.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "cast_libs/CastInterfaces.h"
#include "sdk/core/Handle.h"

using Veko::Utility::Handle;
using Veko::Utility::Shared;

namespace {

// A missing name gives a null pointer, which the caller must test before calling it.
template <class Fn>
Fn Symbol(void* library, const char* name)
{
    return reinterpret_cast<Fn>(dlsym(library, name));
}

}  // namespace

// Components are loaded with RTLD_LOCAL and keep their SDK copies hidden; an object made in
// one of them must still cast to the shared interfaces everywhere.
TEST(HandleAcrossLibraries, DynamicCastFindsInterfacesOfObjectsMadeElsewhere)
{
    void* libraryA = dlopen(CORE_CAST_LIB_A, RTLD_NOW | RTLD_LOCAL);
    void* libraryB = dlopen(CORE_CAST_LIB_B, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(libraryA, nullptr) << dlerror();
    ASSERT_NE(libraryB, nullptr) << dlerror();
    auto create = Symbol<CreateGreeterCounterFn>(libraryA, "CreateGreeterCounter");
    auto countThroughCast = Symbol<CountThroughCastFn>(libraryB, "CountThroughCast");
    auto unrelatedIsEmpty = Symbol<UnrelatedCastIsEmptyFn>(libraryB, "UnrelatedCastIsEmpty");
    ASSERT_TRUE(create && countThroughCast && unrelatedIsEmpty);

    {
        // The object arrives with a count of 0 and this handle makes it 1. The block must end
        // before dlclose, because the object's destructor is code in library A.
        Handle<Shared> object(create());
        ASSERT_EQ(object->GetRef(), 1);

        Handle<Counter> counter = Handle<Counter>::DynamicCast(object);
        ASSERT_TRUE(counter);
        EXPECT_EQ(counter->Count(), 7);
        Handle<Greeter> greeter = Handle<Greeter>::DynamicCast(counter);
        ASSERT_TRUE(greeter);
        EXPECT_EQ(greeter->Greet(), 42);
        // One reference each for object, counter and greeter.
        EXPECT_EQ(object->GetRef(), 3);

        EXPECT_EQ(countThroughCast(object.get()), 7);
        EXPECT_EQ(unrelatedIsEmpty(object.get()), 1);
        EXPECT_FALSE(Handle<Unrelated>::DynamicCast(object));
        EXPECT_EQ(object->GetRef(), 3);
    }

    dlclose(libraryB);
    dlclose(libraryA);
}
