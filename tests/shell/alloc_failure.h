// Makes the non-throwing array allocations fail while a scope lasts, as when
// memory runs out (the LZSS packer allocates its search trees that way).
#pragma once

namespace shell_test {

extern bool gFailNothrowArrays;

class NothrowArrayFailure {
public:
    NothrowArrayFailure() { gFailNothrowArrays = true; }
    ~NothrowArrayFailure() { gFailNothrowArrays = false; }
    NothrowArrayFailure(const NothrowArrayFailure&) = delete;
    NothrowArrayFailure& operator=(const NothrowArrayFailure&) = delete;
};

}  // namespace shell_test
