/*
 * Makes one object with two interfaces that share a single count through virtual inheritance.
 */
#include "CastInterfaces.h"

namespace {

struct GreeterCounter : Greeter, Counter {
    int Greet() const override { return 42; }
    int Count() const override { return 7; }
};

}  // namespace

CAST_EXPORT Veko::Utility::Shared* CreateGreeterCounter()
{
    return static_cast<Greeter*>(new GreeterCounter);
}
