// Interfaces shared by the test executable and the two cast libraries.
#pragma once

#include "sdk/core/Shared.h"

struct Greeter : virtual Veko::Utility::Shared {
    virtual int Greet() const = 0;
};

struct Counter : virtual Veko::Utility::Shared {
    virtual int Count() const = 0;
};

struct Unrelated : virtual Veko::Utility::Shared {
    virtual int Nothing() const = 0;
};

#define CAST_EXPORT extern "C" __attribute__((visibility("default")))

// Library a: an object implementing Greeter (42) and Counter (7), unreferenced.
using CreateGreeterCounterFn = Veko::Utility::Shared* (*)();
// Library b: casts the object to Counter with its own copy of the SDK; -1 when that fails.
using CountThroughCastFn = int (*)(Veko::Utility::Shared*);
// Library b: 1 when a cast of the object to Unrelated is empty and left the count unchanged.
using UnrelatedCastIsEmptyFn = int (*)(Veko::Utility::Shared*);
