// The plot's 128-bit integers: products of 32-bit parameters and sample indices, and the exact
// device mapping of coordinates, can need more than 64 bits. GCC and clang have the type as an
// extension, which -Wpedantic flags unless it is named so.
#pragma once

namespace plot {

__extension__ typedef __int128 Wide;
__extension__ typedef unsigned __int128 UnsignedWide;

} // namespace plot
