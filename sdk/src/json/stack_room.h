// Recursion over nested values with bounded stack use. Values built by code may nest far
// deeper than the reader allows; copy, comparison and the writers recurse, and every
// kLevelsPerStack levels the rest of the walk continues on a fresh thread's stack while the
// current thread waits, so no thread needs more than a few hundred levels of frames.
#pragma once

#include <exception>
#include <optional>
#include <thread>
#include <type_traits>

namespace Json::detail {

constexpr int kLevelsPerStack = 256;

inline thread_local int t_nesting = 0;

inline bool deepOnThisStack() { return t_nesting >= kLevelsPerStack; }

template <typename Work>
auto nested(Work&& work) -> decltype(work())
{
    using Result = decltype(work());
    if (!deepOnThisStack()) {
        struct Level {
            Level() { ++t_nesting; }
            ~Level() { --t_nesting; }
        } level;
        return work();
    }
    std::exception_ptr error;
    if constexpr (std::is_void_v<Result>) {
        std::thread hop([&] {
            try {
                nested(work);
            } catch (...) {
                error = std::current_exception();
            }
        });
        hop.join();
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<Result> result;
        std::thread hop([&] {
            try {
                result.emplace(nested(work));
            } catch (...) {
                error = std::current_exception();
            }
        });
        hop.join();
        if (error) std::rethrow_exception(error);
        return Result(std::move(*result));
    }
}

}  // namespace Json::detail
