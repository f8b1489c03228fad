#!/usr/bin/env python3
"""Prints the initial Blowfish tables as C++ source.

Blowfish starts from the fractional hexadecimal digits of pi: the first 18
32-bit words fill the P-array, the next 1024 the four S-boxes in order. The
digits come from Machin's formula, pi = 16 atan(1/5) - 4 atan(1/239), in
fixed-point integer arithmetic with guard digits.

    python3 scripts/blowfish_tables.py > src/data/BlowfishTables.cpp
"""

P_WORDS = 18
S_WORDS = 4 * 256
HEX_DIGITS = 8 * (P_WORDS + S_WORDS)
GUARD_BITS = 64


def arctan_inverse(x, one):
    """atan(1/x) scaled by `one`, by its alternating series."""
    total = term = one // x
    x_squared = x * x
    n = 1
    while term:
        term //= x_squared
        n += 2
        total += -(term // n) if n % 4 == 3 else term // n
    return total


def pi_fraction_words(count):
    """The first `count` 32-bit words of the fractional part of pi."""
    bits = 32 * count
    one = 1 << (bits + GUARD_BITS)
    pi = 16 * arctan_inverse(5, one) - 4 * arctan_inverse(239, one)
    fraction = (pi >> GUARD_BITS) - (3 << bits)
    return [(fraction >> (bits - 32 * (i + 1))) & 0xFFFFFFFF for i in range(count)]


def print_words(words, indent, per_row):
    # Rows as clang-format lays them out, so the printed file stays as is.
    for start in range(0, len(words), per_row):
        row = ", ".join("0x%08X" % word for word in words[start:start + per_row])
        print(indent + row + ",")


def main():
    words = pi_fraction_words(P_WORDS + S_WORDS)
    print("// The initial Blowfish tables: the fractional hexadecimal digits of pi.")
    print("// Printed by scripts/blowfish_tables.py; do not edit.")
    print('#include "data/BlowfishTables.h"')
    print()
    print("namespace ReZididAzi::detail {")
    print()
    print("const uint32_t kInitialP[18] = {")
    print_words(words[:P_WORDS], "    ", 6)
    print("};")
    print()
    print("const uint32_t kInitialS[4][256] = {")
    for box in range(4):
        first = P_WORDS + 256 * box
        print("    {")
        print_words(words[first:first + 256], "        ", 7)
        print("    },")
    print("};")
    print()
    print("}  // namespace ReZididAzi::detail")


if __name__ == "__main__":
    main()
