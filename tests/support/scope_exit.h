// Runs a clean-up when the scope ends, however the test leaves it (a failed
// ASSERT returns at once).
#pragma once

#include <utility>

namespace testing_support {

template <class F>
class ScopeExit {
public:
    explicit ScopeExit(F f) : f_(std::move(f)) {}
    ~ScopeExit() { f_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F f_;
};

}  // namespace testing_support
