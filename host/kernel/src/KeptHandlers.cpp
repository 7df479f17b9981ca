#include "kernel/KeptHandlers.h"

#include <mutex>

namespace Veko::Kernel {

namespace {

std::atomic<std::uint64_t> g_numbers { 0 };
// The chain of slots: slots are never freed, only handed to the next thread that needs one.
std::atomic<KeptHandlers*> g_firstSlot { nullptr };
std::mutex g_slotsLock;  // serialises taking and adding slots

void Relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

}  // namespace

// Gives the slot back when its thread ends, with the lists it still holds.
class KeptHandlers::Owner {
public:
    Owner()
    {
        std::lock_guard<std::mutex> lock(g_slotsLock);
        for (KeptHandlers* slot = g_firstSlot.load(std::memory_order_acquire); slot; slot = slot->m_next) {
            if (!slot->m_owned.load(std::memory_order_relaxed)) {
                m_slot = slot;
                break;
            }
        }
        if (!m_slot) {
            m_slot = new KeptHandlers;
            m_slot->m_next = g_firstSlot.load(std::memory_order_relaxed);
            g_firstSlot.store(m_slot, std::memory_order_release);
        }
        m_slot->m_owned.store(true, std::memory_order_relaxed);
    }

    ~Owner()
    {
        std::vector<HandlerSnapshot> dropped;
        m_slot->Take(Delivering);
        for (Entry& entry : m_slot->m_entries) {
            dropped.push_back(std::move(entry.handlers));
            entry = Entry();
        }
        m_slot->m_state.store(Free, std::memory_order_release);
        std::lock_guard<std::mutex> lock(g_slotsLock);
        m_slot->m_owned.store(false, std::memory_order_relaxed);
    }

    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;

    KeptHandlers& Slot() const { return *m_slot; }

private:
    KeptHandlers* m_slot { nullptr };
};

std::uint64_t KeptHandlers::NextNumber()
{
    return g_numbers.fetch_add(1, std::memory_order_relaxed) + 1;
}

KeptHandlers& KeptHandlers::Mine()
{
    thread_local Owner owner;
    return owner.Slot();
}

void KeptHandlers::DropStale(std::uint64_t table, std::uint64_t version)
{
    std::vector<HandlerSnapshot> dropped;
    for (KeptHandlers* slot = g_firstSlot.load(std::memory_order_acquire); slot; slot = slot->m_next) {
        // A slot in a delivery is left to its owner, which looks at the version when it leaves.
        std::uint32_t expected = Free;
        while (!slot->m_state.compare_exchange_weak(expected, Dropping, std::memory_order_seq_cst)) {
            if (expected == Delivering) break;
            expected = Free;
            Relax();
        }
        if (expected == Delivering) continue;
        slot->MoveStale(table, version, dropped);
        slot->m_state.store(Free, std::memory_order_release);
    }
}

void KeptHandlers::Take(State as)
{
    std::uint32_t expected = Free;
    while (!m_state.compare_exchange_weak(expected, as, std::memory_order_seq_cst)) {
        expected = Free;
        Relax();
    }
}

void KeptHandlers::MoveStale(std::uint64_t table, std::uint64_t version, std::vector<HandlerSnapshot>& out)
{
    for (Entry& entry : m_entries) {
        if (entry.table != table || entry.version >= version) continue;
        if (entry.handlers) out.push_back(std::move(entry.handlers));
        entry = Entry();
    }
}

void KeptHandlers::DropOwn(std::uint64_t table, std::uint64_t version)
{
    std::vector<HandlerSnapshot> dropped;
    Take(Delivering);
    MoveStale(table, version, dropped);
    m_state.store(Free, std::memory_order_release);
}

}  // namespace Veko::Kernel
