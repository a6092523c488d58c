/*
 * Keeps each thread's copies in a thread-local map that owns them, so lookups need no lock; only
 * the key counter is shared, and it is atomic.
 */
#include "platform/runtime/PerThread.h"

#include <unordered_map>

namespace platform::detail {

namespace {

thread_local std::unordered_map<std::uint64_t, std::unique_ptr<ThreadCopy>> t_copies;
std::atomic<std::uint64_t> g_lastKey = 0;

}  // namespace

ThreadCopy* FindThreadCopy(std::uint64_t key)
{
    const auto found = t_copies.find(key);
    return found != t_copies.end() ? found->second.get() : nullptr;
}

void StoreThreadCopy(std::uint64_t key, std::unique_ptr<ThreadCopy> copy)
{
    t_copies[key] = std::move(copy);
}

void EraseThreadCopy(std::uint64_t key)
{
    t_copies.erase(key);
}

std::uint64_t NewPerThreadKey()
{
    // The first key is 1, which leaves 0 free to mean that no key has been given yet.
    return ++g_lastKey;
}

}  // namespace platform::detail
