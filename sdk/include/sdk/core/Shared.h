// The one reference count of every shared object.
//
// Every interface and implementation derives from Shared as a virtual base, so an object that
// implements several interfaces still has exactly one count. IncRef/DecRef may be called from
// any thread; GetRef is a hint only; SetNoDelete must not race with itself on one object.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace Veko::Utility {

class Shared {
public:
    Shared() noexcept = default;
    // A copy is a new object: it starts unreferenced.
    Shared(const Shared&) noexcept {}
    Shared& operator=(const Shared&) noexcept { return *this; }
    virtual ~Shared() = default;

    virtual void IncRef() noexcept;
    // IncRef unless the count has dropped to 0 (the object is being destroyed): false then, and
    // the count stays 0. For a caller that reaches the object through a plain pointer while
    // another thread may be dropping the last handle. An object set no-delete is always retained.
    // Not virtual: the slots of every interface stay where they were.
    bool TryIncRef() noexcept;
    // Deletes the object when the count it drops reaches 0, unless the no-delete flag is set.
    virtual void DecRef() noexcept;
    virtual std::int32_t GetRef() const noexcept;
    // Set for objects whose owner destroys them itself (static or member objects).
    virtual void SetNoDelete(bool noDelete) noexcept;

private:
    static constexpr std::uint8_t NoDeleteFlag = 0x01;
    static constexpr std::size_t CacheLine = 64;

    // Every virtual call reads a vtable pointer of the object, and those all lie before this
    // virtual base's own. Keeping the count a cache line away from them stops threads that
    // copy handles to one object from fighting over the line the vtable pointers are on.
    [[maybe_unused]] char m_vtableDistance[CacheLine - sizeof(void*)] {};
    std::atomic<std::int32_t> m_count { 0 };
    // Atomic only so that a flag set before threads start is seen by DecRef on any thread.
    std::atomic<std::uint8_t> m_flags { 0 };
};

}  // namespace Veko::Utility
