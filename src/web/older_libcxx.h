#pragma once

// Debian's emscripten (3.1.6) comes with libc++ 13, which lacks three C++20 library parts that
// the conversion uses. This header, put before every source of the web build, gives them in the
// standard's terms where the library has none; with a newer library it adds nothing.
#include <version>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <memory>
#include <type_traits>

#if !defined(__cpp_lib_boyer_moore_searcher)
#include <experimental/functional>
namespace std {
using experimental::boyer_moore_horspool_searcher;
}  // namespace std
#endif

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

#if !defined(__cpp_lib_ranges)
namespace std::ranges {
template <class Range, class Value>
void fill(Range&& range, const Value& value)
{
    std::fill(std::begin(range), std::end(range), value);
}
}  // namespace std::ranges
#endif
