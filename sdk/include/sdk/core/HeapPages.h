// KeepHeapPages: the process keeps the heap pages it has touched instead of handing them back
// to the system after each large free and faulting fresh ones in on the next allocation, which
// costs the hot paths (history merges and saves, answer decoding, JSON texts) far more than the
// work itself on virtual machines. No block gets a mapping of its own while a heap can hold it
// (the main heap any block, a thread's heap blocks up to about 64 MiB; larger ones there are
// still mapped and given back when freed), and up to 128 MiB of free memory at a heap's end
// stays with it; more goes back to the system. The price: a large block freed while blocks
// above it are still in use stays with the heap, for the next blocks, until those go too.
//
// Called once at start-up, before the threads that allocate much begin; any thread may call it.
#pragma once

namespace Veko::Utility {

// False when the heap does not take the settings (they are then as the system left them).
bool KeepHeapPages() noexcept;

}  // namespace Veko::Utility
