// Takes each failure path of a call once: fails the 1st, 2nd, ... call of one injectable kind
// the call makes, until it gets past every one and succeeds.
#pragma once

#include <pravane/kernel/Faults.h>

#include <gtest/gtest.h>

#include <functional>

namespace testkit {

// What a fault loop does around each attempt, every step optional. `prepare` runs with no
// failure armed (a fresh file, a count taken before); the checks run once the failure is cleared:
// `afterFailure` after a failed attempt only (the failed call changed nothing), then `afterEach`
// after every attempt (nothing left locked, nothing leaked), which may use what it checks.
struct FailureSteps {
    std::function<void()> prepare = nullptr;
    std::function<void()> afterEach = nullptr;
    std::function<void()> afterFailure = nullptr;
};

// Runs `attempt` with the nth call of `kind` failing, n = 1, 2, ..., until an attempt no longer
// reaches its failure (its calls of that kind all came before the nth); it must then succeed. The
// attempt answers whether the call succeeded: a call that fails may do so only at its injected
// failure, while one that gets past it (a retry, a fallback) may succeed and the loop goes on.
// Fails the test when a call fails with no failure reached, when the first attempt reaches none
// (the call makes no call of that kind, so nothing was tried) and when the call still reaches its
// failure at the `limit`th call. Returns how many attempts reached their failure.
inline int ForEachFailure(kernel::Fault kind, const std::function<bool()>& attempt,
    const FailureSteps& steps = {}, int limit = 10'000)
{
    for (int nth = 1; nth <= limit; ++nth) {
        SCOPED_TRACE(testing::Message() << "failing call " << nth);
        if (steps.prepare)
            steps.prepare();
        bool succeeded = false;
        bool reached = false;
        {
            const kernel::ScopedFaults faults;
            kernel::InjectFault(kind, nth);
            succeeded = attempt();
            reached = kernel::g_armedFaults == 0; // the only failure armed has fired
        }
        if (!succeeded) {
            EXPECT_TRUE(reached) << "the call failed with no failure injected";
            if (steps.afterFailure)
                steps.afterFailure();
        }
        if (steps.afterEach)
            steps.afterEach();
        if (!reached) {
            if (succeeded) {
                EXPECT_GT(nth, 1) << "the call made no call that could be failed";
            }
            return nth - 1;
        }
    }
    ADD_FAILURE() << "the call still reaches a failure after " << limit << " failures";
    return limit;
}

} // namespace testkit
