#include "kernel_object.h"

#include <map>
#include <vector>

#include "platform/clock.h"

namespace platform::detail {
namespace {

// Slot index in the low 20 bits, generation above; value 0 and INVALID_HANDLE_VALUE never occur.
constexpr std::uint32_t kIndexBits = 20;
constexpr std::uint32_t kIndexMask = (1u << kIndexBits) - 1;
constexpr std::uint32_t kMaxSlots = kIndexMask - 1;

struct Slot {
    std::shared_ptr<KernelObject> object;
    std::uint32_t generation { 1 };
};

struct HandleTable {
    std::mutex lock;
    std::vector<Slot> slots { Slot {} };  // slot 0 is never used
    std::vector<std::uint32_t> freeSlots;
    std::map<std::wstring, std::weak_ptr<KernelObject>> names;
};

HandleTable& GetTable()
{
    static HandleTable* table = new HandleTable;  // outlives every static destructor
    return *table;
}

std::uint32_t SlotOf(HANDLE h) { return h.value & kIndexMask; }
std::uint32_t GenerationOf(HANDLE h) { return h.value >> kIndexBits; }

}  // namespace

HANDLE AddHandle(std::shared_ptr<KernelObject> object)
{
    auto& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    std::uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        if (t.slots.size() > kMaxSlots) return HANDLE();
        index = static_cast<std::uint32_t>(t.slots.size());
        t.slots.emplace_back();
    }
    Slot& slot = t.slots[index];
    slot.object = std::move(object);
    return HANDLE((slot.generation << kIndexBits) | index);
}

std::shared_ptr<KernelObject> FindHandle(HANDLE handle)
{
    auto& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    const std::uint32_t index = SlotOf(handle);
    if (index == 0 || index >= t.slots.size()) return nullptr;
    const Slot& slot = t.slots[index];
    if (slot.generation != GenerationOf(handle)) return nullptr;
    return slot.object;
}

bool RemoveHandle(HANDLE handle)
{
    std::shared_ptr<KernelObject> last;  // destroyed outside the lock
    auto& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    const std::uint32_t index = SlotOf(handle);
    if (index == 0 || index >= t.slots.size()) return false;
    Slot& slot = t.slots[index];
    if (!slot.object || slot.generation != GenerationOf(handle)) return false;
    last = std::move(slot.object);
    slot.generation = (slot.generation % ((1u << (32 - kIndexBits)) - 2)) + 1;
    t.freeSlots.push_back(index);
    return true;
}

std::shared_ptr<KernelObject> FindNamedObject(const std::wstring& name)
{
    auto& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto it = t.names.find(name);
    if (it == t.names.end()) return nullptr;
    auto object = it->second.lock();
    if (!object) t.names.erase(it);
    return object;
}

std::shared_ptr<KernelObject> FindOrAddNamedObject(const std::wstring& name,
                                                   const std::function<std::shared_ptr<KernelObject>()>& make,
                                                   bool& existed)
{
    auto& t = GetTable();
    std::lock_guard<std::mutex> guard(t.lock);
    auto& entry = t.names[name];
    if (auto object = entry.lock()) {
        existed = true;
        return object;
    }
    existed = false;
    auto object = make();
    if (object) entry = object;
    else t.names.erase(name);
    return object;
}

WaitState& GetWaitState()
{
    static WaitState* state = [] {
        auto* s = new WaitState;
        AddClockListener([s] {
            std::lock_guard<std::mutex> guard(s->lock);
            s->changed.notify_all();
            for (Waiter* waiter : s->waiters) waiter->woken.notify_one();
        });
        return s;
    }();
    return *state;
}

}  // namespace platform::detail
