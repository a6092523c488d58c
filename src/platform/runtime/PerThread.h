#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

// A per-thread variable: every thread has a copy of its own, reached through
// ThreadInstance. A copy starts value-initialised the first time its thread reaches
// it; a thread set-up gives it its real starting value. A thread's copies end with
// the thread (thread 1's when the process ends), or earlier through Destroy.
namespace platform {

namespace detail {

struct ThreadCopy {
    virtual ~ThreadCopy() = default;
};

template <typename T>
struct ThreadCopyOf final : ThreadCopy {
    T value{};
};

// The calling thread's copies, keyed by the number of their variable.
ThreadCopy* FindThreadCopy(std::uint64_t key);
void StoreThreadCopy(std::uint64_t key, std::unique_ptr<ThreadCopy> copy);
void EraseThreadCopy(std::uint64_t key);
std::uint64_t NewPerThreadKey();

}  // namespace detail

template <typename T>
class PerThread {
public:
    constexpr PerThread() = default;
    PerThread(const PerThread&) = delete;
    PerThread& operator=(const PerThread&) = delete;

    T& Instance()
    {
        const std::uint64_t key = Key();
        if (detail::ThreadCopy* copy = detail::FindThreadCopy(key))
            return static_cast<detail::ThreadCopyOf<T>*>(copy)->value;
        return Construct();
    }

    // Gives the calling thread a fresh value-initialised copy in place of the one it
    // had.
    T& Construct()
    {
        auto copy = std::make_unique<detail::ThreadCopyOf<T>>();
        T& value = copy->value;
        detail::StoreThreadCopy(Key(), std::move(copy));
        return value;
    }

    // Ends the calling thread's copy now; its next use starts a fresh one.
    void Destroy() { detail::EraseThreadCopy(Key()); }

private:
    // Keys are never reused, so a variable that ends (a local one in a test) leaves
    // no copy behind that a later variable could mistake for its own.
    std::uint64_t Key()
    {
        std::uint64_t key = m_key.load(std::memory_order_acquire);
        if (key == 0) {
            const std::uint64_t fresh = detail::NewPerThreadKey();
            key = m_key.compare_exchange_strong(key, fresh, std::memory_order_acq_rel) ? fresh : key;
        }
        return key;
    }

    std::atomic<std::uint64_t> m_key = 0;
};

template <typename T>
T& ThreadInstance(PerThread<T>& variable)
{
    return variable.Instance();
}

}  // namespace platform
