// The load of the second component list ("ComponentList2.xml", the components that need a
// logged-in session), on the user-interface thread while the login dialog runs.
//
// The container calls back after each component; each call takes at most one waiting message
// of the thread and dispatches it, so the dialog stays responsive. Two faults of that scheme
// are kept out: a load asked for while one runs (a click dispatched by the callback) returns
// at once, since the container never loads an identity twice and the outer load must be the
// one that ends the loading state; and a quit message taken by the callback is posted again
// after the load, so the program can still quit. UI thread only.
#pragma once

#include <cstdint>

namespace Veko::Login {

inline constexpr const wchar_t* SecondComponentListFile = L"ComponentList2.xml";
// The container's event that its components have started, sent with no data.
inline constexpr std::uint32_t KernelComponentsStarted = 10002;

// State 1 while loading, 2 once loaded (SecondComponentListState).
void LoadSecondComponentList();

}  // namespace Veko::Login
