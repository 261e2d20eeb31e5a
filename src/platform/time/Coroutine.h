#pragma once
// The one place that picks the coroutine header: the web toolchain's libc++ only has the
// experimental one. Everything else uses platform::coro.

#if __has_include(<coroutine>) && !defined(PAIRDROP_EXPERIMENTAL_COROUTINES)
#include <coroutine>
namespace platform::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace platform::coro
#else
#include <experimental/coroutine>
namespace platform::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace platform::coro
#endif
