#!/usr/bin/env bash
# Builds the libFuzzer target for LZF decompression (clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for a bounded time:
#   scripts/fuzz.sh [SECONDS]    (default 20)
# Exits non-zero when the fuzzer finds a failing input; the input is saved in build-fuzz/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
build="$root/build-fuzz"
corpus="$build/corpus"
mkdir -p "$corpus"

lzf_header="$(find /usr/include -name lzf.h -print -quit)"
if [ -z "$lzf_header" ]; then
  echo "fuzz.sh: lzf.h not found; run scripts/setup.sh" >&2
  exit 2
fi

clang++ -std=c++20 -O2 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" -I"$(dirname "$lzf_header")" \
  "$root/fuzz/lzf_decompress.cpp" "$root/src/app/LZF.cpp" -llzf \
  -o "$build/fuzz_lzf_decompress"

# Seeds: the two capacity bytes, then a stream: literals, a short and a long back-reference,
# one reaching before the start, and one cut short.
printf '\x40\x00\x02abc\x20\x02'          >"$corpus/seed-short-reference"
printf '\x00\x01\x00a\xe0\xf0\x00'        >"$corpus/seed-long-reference"
printf '\x10\x00\x00a\x20\x05'            >"$corpus/seed-before-start"
printf '\x10\x00\x05ab'                   >"$corpus/seed-cut-short"

"$build/fuzz_lzf_decompress" -max_total_time="$seconds" -timeout=10 -max_len=4096 \
  -print_final_stats=1 -artifact_prefix="$build/" "$corpus"
