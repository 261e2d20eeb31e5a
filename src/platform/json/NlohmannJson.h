#pragma once
// nlohmann/json, included through here by our code. At -O2 GCC reports a "potential null pointer
// dereference" inside the library's inlined accessors (a false alarm in a header we do not own): being
// a system header does not hide warnings from code inlined into ours, so it is silenced for the
// library's own lines only; our code keeps the warning as an error.

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <nlohmann/json.hpp>
#pragma GCC diagnostic pop
