#!/bin/sh
# Fails when an AVX instruction (VEX-encoded, on xmm or ymm registers) stands
# outside the converter's AVX2 path in the library: the library must run on
# any x86-64 processor, and only that path runs after the processor check.
# A per-file -mavx2, or an inline function compiled into it, would put such
# instructions into code every caller runs.
#   CheckAvxConfined.sh LIBRARY
set -eu
objdump -d -C --no-show-raw-insn "$1" | awk '
  /^[0-9a-f]+ <.*>:$/ { function_name = $0 }
  /\tv[a-z]/ && /%[xy]mm/ {
    found++
    if (function_name !~ /ReZididAzi::detail::utf8::(DecodeAvx2|EncodeAvx2|\(anonymous namespace\)::)/) {
      if (!(function_name in named)) print "outside the AVX2 path: " function_name
      named[function_name] = 1
      outside = 1
    }
  }
  END {
    if (found == 0) { print "no AVX instruction at all: is the AVX2 path built?"; exit 1 }
    exit outside
  }'
