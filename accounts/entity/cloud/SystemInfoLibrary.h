// The terminal-information library "VekoGetSystemInfo", bound by name at link time as the
// component imports it. The accounts call it through this one pointer, so that a test can count
// the calls or take the library away (a null pointer: the library is missing).
//
// Threads: any thread may read or set the pointer (an atomic).
#pragma once

namespace Veko::Account {

using SystemInfoFunction = int (*)(int type, char* b1, int* l1, char* b2, int* l2, char* b3, int* l3, char* b4,
                                   int* l4, char* b5, int* l5);

// The linked library's function unless a test set another one.
SystemInfoFunction GetSystemInfoFunction();
// The function to call from now on; null stands for a missing library. Returns the one it replaces.
SystemInfoFunction SetSystemInfoFunction(SystemInfoFunction function);

}  // namespace Veko::Account
