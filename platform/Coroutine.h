// The coroutine library types under one name. Standard libraries that predate C++20's
// <coroutine> (the libc++ of Emscripten 3.1.6, for the browser build) ship them as
// <experimental/coroutine>, which their compilers look up in std::experimental.
#pragma once
#if __has_include(<coroutine>)
#include <coroutine>
namespace sky::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
} // namespace sky::co
#else
#include <experimental/coroutine>
namespace sky::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
} // namespace sky::co
#endif
