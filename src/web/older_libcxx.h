#pragma once

// Debian's emscripten (3.1.6) comes with libc++ 13, which lacks make_unique_for_overwrite, which
// the conversion uses. This header, put before every source of the web build, gives it in the
// standard's terms where the library has none; with a newer library it adds nothing.
#include <version>

#include <cstddef>
#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
// Cleared, unlike the standard's: a cost of the web build alone.
template <class Array>
    requires is_unbounded_array_v<Array>
unique_ptr<Array> make_unique_for_overwrite(size_t size)
{
    return make_unique<Array>(size);
}
}  // namespace std
#endif
