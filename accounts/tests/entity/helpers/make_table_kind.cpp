// A library that makes a test-kind account, for the test that casts it in another library.
#include "../../support/TableKindAccount.h"

extern "C" __attribute__((visibility("default"))) Veko::Interface::EntityAccountI* MakeTableKindAccount()
{
    return new accounttest::TableKindAccount();
}
