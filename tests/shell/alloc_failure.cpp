// The replaceable non-throwing array allocation of this test program: fails
// while shell_test::gFailNothrowArrays is set, else takes the ordinary one (so
// the matching delete[] frees it).
#include "tests/shell/alloc_failure.h"

#include <cstddef>
#include <new>

namespace shell_test {
bool gFailNothrowArrays = false;
}  // namespace shell_test

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (shell_test::gFailNothrowArrays) return nullptr;
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
