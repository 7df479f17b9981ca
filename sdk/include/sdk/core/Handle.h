// Handle<T>: the counted pointer to a shared object.
//
// T is any class with Shared as a (virtual) base; handles typed with an interface and with the
// implementing class share the object's one count. A handle variable is not thread-safe: copies
// held by several threads are fine, one variable written while another thread reads it is not.
#pragma once

#include <compare>
#include <type_traits>

#include "sdk/core/Exception.h"
#include "sdk/core/Shared.h"

namespace Veko::Utility {

// The line that empty-handle exceptions report.
inline constexpr int NullHandleLine = 36;

[[noreturn]] inline void ThrowNullHandle()
{
    throw NullHandleException(VEKO_WFILE, NullHandleLine);
}

template <class T>
class Handle {
public:
    Handle() noexcept = default;
    Handle(T* object) noexcept : m_object(object)
    {
        if (m_object) m_object->IncRef();
    }
    Handle(const Handle& other) noexcept : Handle(other.m_object) {}
    Handle(Handle&& other) noexcept : m_object(other.m_object) { other.m_object = nullptr; }
    template <class Y>
        requires std::is_convertible_v<Y*, T*>
    Handle(const Handle<Y>& other) noexcept : Handle(other.get())
    {
    }
    ~Handle()
    {
        if (m_object) m_object->DecRef();
    }

    Handle& operator=(const Handle& other) noexcept { return Assign(other.m_object); }
    Handle& operator=(Handle&& other) noexcept
    {
        if (this != &other) {
            T* old = m_object;
            m_object = other.m_object;
            other.m_object = nullptr;
            if (old) old->DecRef();
        }
        return *this;
    }
    template <class Y>
        requires std::is_convertible_v<Y*, T*>
    Handle& operator=(const Handle<Y>& other) noexcept
    {
        return Assign(other.get());
    }
    Handle& operator=(T* object) noexcept { return Assign(object); }

    // A handle on the object unless its count already dropped to 0 (Shared::TryIncRef): empty
    // then, so an object being destroyed is never held again.
    static Handle TryRetain(T* object) noexcept
    {
        Handle handle;
        if (object && object->TryIncRef()) handle.m_object = object;
        return handle;
    }

    // Empty when the source is empty or its object is not a T.
    template <class Y>
    static Handle DynamicCast(const Handle<Y>& other) noexcept
    {
        return Handle(dynamic_cast<T*>(other.get()));
    }

    T* operator->() const
    {
        if (!m_object) ThrowNullHandle();
        return m_object;
    }
    T& operator*() const
    {
        if (!m_object) ThrowNullHandle();
        return *m_object;
    }
    T* get() const noexcept { return m_object; }
    explicit operator bool() const noexcept { return m_object != nullptr; }

    template <class Y>
    bool operator==(const Handle<Y>& other) const noexcept
    {
        return m_object == other.get();
    }
    template <class Y>
    auto operator<=>(const Handle<Y>& other) const noexcept
    {
        return std::compare_three_way {}(m_object, other.get());
    }

private:
    // The new reference is taken before the old one is dropped, so assigning a handle that
    // holds the same object (or one reachable only through the old object) never deletes it.
    Handle& Assign(T* object) noexcept
    {
        if (object == m_object) return *this;
        if (object) object->IncRef();
        T* old = m_object;
        m_object = object;
        if (old) old->DecRef();
        return *this;
    }

    T* m_object { nullptr };
};

}  // namespace Veko::Utility
