/*
 * Holds the hooks and the recorded market ids behind one mutex. A hook is copied under the mutex
 * and called after its release, so it may itself set a hook or queue a market without deadlock.
 */
#include "quotetables/TableHooks.h"

#include <mutex>
#include <utility>

namespace Veko::QuoteTables {

namespace {

std::mutex g_hookLock;
std::function<void(int)> g_reinitQueue;
std::vector<int> g_recordedReinits;
std::function<SessionHandle()> g_sessionSource;

}  // namespace

void QueueMarketReinit(int marketId)
{
    std::function<void(int)> queue;
    {
        std::lock_guard guard(g_hookLock);
        if (!g_reinitQueue) {
            g_recordedReinits.push_back(marketId);
            return;
        }
        queue = g_reinitQueue;
    }
    queue(marketId);
}

void SetMarketReinitQueue(std::function<void(int)> queue)
{
    std::lock_guard guard(g_hookLock);
    // Ids recorded earlier are not passed to the new queue; TakeRecordedReinits hands them out.
    g_reinitQueue = std::move(queue);
}

std::vector<int> TakeRecordedReinits()
{
    std::lock_guard guard(g_hookLock);
    // Taking and emptying in one locked step means no id is lost or returned twice.
    return std::exchange(g_recordedReinits, {});
}

SessionHandle GetDefaultQuoteSession()
{
    std::function<SessionHandle()> source;
    {
        std::lock_guard guard(g_hookLock);
        source = g_sessionSource;
    }
    return source ? source() : SessionHandle();
}

void SetDefaultSessionSource(std::function<SessionHandle()> source)
{
    std::lock_guard guard(g_hookLock);
    g_sessionSource = std::move(source);
}

}  // namespace Veko::QuoteTables
