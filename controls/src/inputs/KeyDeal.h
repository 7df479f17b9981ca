// The deal of the on-screen keyboards' keys. Each deal draws from a generator seeded afresh
// from the system's random source (getrandom), so that nobody can replay a layout from the
// time or the uptime; the process-wide rand() is left alone. Tests give a seed source of
// their own: the same seed deals the same layout. UI thread, as the keyboards.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

namespace zrctrls {

// An empty source restores the system's.
void SetKeySeedSourceForTesting(std::function<std::uint64_t()> source);

// A generator for one deal.
class KeyDeal {
public:
    KeyDeal();

    // An index below `remaining` (at least 1): the key to take next from what is left.
    int Pick(int remaining);

private:
    std::mt19937_64 m_generator;
};

}  // namespace zrctrls
