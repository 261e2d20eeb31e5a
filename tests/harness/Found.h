#pragma once
// Found: what a test's lookup found, by reference. A lookup that found nothing ends the test program
// with a line naming it, not with a null dereference (an optimised build also warns about those).

#include <cstdio>
#include <cstdlib>

namespace GAME::test {

template <class T>
T& Found(T* found, const char* what) {
    if (!found) {
        std::fprintf(stderr, "test set-up: %s not found\n", what);
        std::abort();
    }
    return *found;
}

}  // namespace GAME::test
