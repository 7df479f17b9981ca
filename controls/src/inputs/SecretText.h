// Heap text that holds a password: every buffer it frees, and its own bytes when it goes,
// are wiped first, so no copy of the password stays behind in freed memory.
#pragma once

#include <openssl/crypto.h>

#include <cstddef>
#include <memory>
#include <string>

namespace zrctrls {

template <class T>
struct CleansingAllocator {
    using value_type = T;
    CleansingAllocator() = default;
    template <class U>
    CleansingAllocator(const CleansingAllocator<U>&) {}
    T* allocate(std::size_t n) { return std::allocator<T>().allocate(n); }
    void deallocate(T* p, std::size_t n)
    {
        OPENSSL_cleanse(p, n * sizeof(T));
        std::allocator<T>().deallocate(p, n);
    }
    template <class U>
    bool operator==(const CleansingAllocator<U>&) const { return true; }
};

using SecretBase = std::basic_string<wchar_t, std::char_traits<wchar_t>, CleansingAllocator<wchar_t>>;

// Short texts live inside the object itself: those bytes are wiped too.
class SecretText : public SecretBase {
public:
    using SecretBase::SecretBase;
    SecretText(const SecretBase& other) : SecretBase(other) {}
    SecretText(SecretBase&& other) : SecretBase(std::move(other)) {}
    SecretText(const SecretText&) = default;
    SecretText& operator=(const SecretText&) = default;
    ~SecretText() { OPENSSL_cleanse(data(), (capacity() + 1) * sizeof(wchar_t)); }
};

// A fixed buffer on the stack that is wiped when it goes.
template <class T, std::size_t N>
struct SecretArray {
    T data[N] {};
    SecretArray() = default;
    SecretArray(const SecretArray&) = delete;
    SecretArray& operator=(const SecretArray&) = delete;
    ~SecretArray() { OPENSSL_cleanse(data, sizeof data); }
};

}  // namespace zrctrls
