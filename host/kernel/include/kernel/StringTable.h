// StringTable: the container's texts by id, in one array of slots (an id's home slot is found
// by scattering the id, and a taken slot passes the search on to the next), so that adding a
// text allocates nothing but the room to grow. Rising ids are scattered, so that they don't
// fill one long run of slots. A plain value; the container locks it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Veko::Kernel {

class StringTable {
public:
    // The id is not in the table.
    void Add(std::int32_t id, std::wstring&& text);
    // Null for an id not in the table.
    const std::wstring* Find(std::int32_t id) const;
    // False for an id not in the table.
    bool Take(std::int32_t id, std::wstring& text);
    void Remove(std::int32_t id);
    std::size_t Size() const { return m_count; }

private:
    struct Slot {
        std::int32_t id { 0 };  // 0: free
        std::wstring text;
    };

    // Fibonacci hashing: the top bits of the id times 2^32 / phi.
    std::size_t Home(std::int32_t id) const { return (static_cast<std::uint32_t>(id) * 2654435769u) >> m_shift; }
    std::size_t SlotOf(std::int32_t id) const;
    void Grow();
    void Vacate(std::size_t slot);

    std::vector<Slot> m_slots;
    std::size_t m_mask { 0 };
    unsigned m_shift { 32 };
    std::size_t m_count { 0 };
};

}  // namespace Veko::Kernel
