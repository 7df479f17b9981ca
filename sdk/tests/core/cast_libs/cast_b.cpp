/*
 * Casts a borrowed object and reports plain integers; the handles taken here are released before
 * each function returns.
 */
#include "CastInterfaces.h"
#include "sdk/core/Handle.h"

using Veko::Utility::Handle;
using Veko::Utility::Shared;

CAST_EXPORT int CountThroughCast(Shared* object)
{
    Handle<Counter> counter = Handle<Counter>::DynamicCast(Handle<Shared>(object));
    return counter ? counter->Count() : -1;
}

CAST_EXPORT int UnrelatedCastIsEmpty(Shared* object)
{
    Handle<Shared> held(object);
    // Already includes the reference of held, so a failed cast must add nothing.
    const int before = held->GetRef();
    Handle<Unrelated> unrelated = Handle<Unrelated>::DynamicCast(held);
    return !unrelated && held->GetRef() == before ? 1 : 0;
}
