// KeepHeapPages: the process keeps the heap pages it has touched instead of handing them back
// to the system after each large free and faulting fresh ones in on the next allocation, which
// costs the hot paths (history merges and saves, answer decoding, JSON texts) far more than the
// work itself on virtual machines. Blocks up to 32 MiB come from the heap rather than from a
// mapping of their own, and up to 128 MiB of free memory at a heap's end stays with it.
//
// Called once at start-up, before the threads that allocate much begin; any thread may call it.
#pragma once

namespace Veko::Utility {

// False when the heap does not take the settings (they are then as the system left them).
bool KeepHeapPages() noexcept;

}  // namespace Veko::Utility
