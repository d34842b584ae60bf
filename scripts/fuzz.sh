#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each one for a bounded time:
#   scripts/fuzz.sh [SECONDS]    (default 20, for each target)
#   lzf_decompress   LZF decompression against liblzf
#   tables_load      the data table loaders, seeded with resources/Table
#   template_parse   the object template reader and builder, seeded with resources/Prefabs
#   net_decode       the networking layer's decoder and dispatcher, with the race's messages
# Exits non-zero when a fuzzer finds a failing input; the input is saved in the build folder
# (build-fuzz/, or $TEKKO_FUZZ_DIR) as NAME-crash-..., NAME-timeout-... or NAME-leak-....
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
seconds="${1:-20}"
build="${TEKKO_FUZZ_DIR:-$root/build-fuzz}"
corpus="$build/corpus"
mkdir -p "$corpus/lzf_decompress" "$corpus/tables_load" "$corpus/template_parse" "$corpus/net_decode"

lzf_header="$(find /usr/include -name lzf.h -print -quit)"
if [ -z "$lzf_header" ]; then
  echo "fuzz.sh: lzf.h not found; run scripts/setup.sh" >&2
  exit 2
fi

clang++ -std=c++20 -O2 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$root/src" -I"$(dirname "$lzf_header")" \
  "$root/fuzz/lzf_decompress.cpp" "$root/src/app/LZF.cpp" -llzf \
  -o "$build/fuzz_lzf_decompress"

# The loaders' targets link the game library, built with clang for them alone.
cmake -S "$root" -B "$build/game" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTEKKO_FUZZ=ON -DTEKKO_TESTS=OFF -DTEKKO_BENCH=OFF >/dev/null
cmake --build "$build/game" -j "$(nproc)" --target fuzz_tables_load fuzz_template_parse fuzz_net_decode
cp "$build/game/fuzz/fuzz_tables_load" "$build/game/fuzz/fuzz_template_parse" \
  "$build/game/fuzz/fuzz_net_decode" "$build/"

# LZF seeds: the two capacity bytes, then a stream: literals, a short and a long
# back-reference, one reaching before the start, and one cut short.
printf '\x40\x00\x02abc\x20\x02'          >"$corpus/lzf_decompress/seed-short-reference"
printf '\x00\x01\x00a\xe0\xf0\x00'        >"$corpus/lzf_decompress/seed-long-reference"
printf '\x10\x00\x00a\x20\x05'            >"$corpus/lzf_decompress/seed-before-start"
printf '\x10\x00\x05ab'                   >"$corpus/lzf_decompress/seed-cut-short"

# Table seeds: the byte that picks the table, then the shipped table's text.
pick=0
for table in tb_char tb_block tb_block_chain tb_quest_type tb_quest tb_stage tb_gamestring; do
  { printf "\\$(printf '%03o' "$pick")"; cat "$root/resources/Table/$table.xml"; } \
    >"$corpus/tables_load/seed-$table"
  pick=$((pick + 1))
done

# Template seeds: every shipped template and the test fixtures'.
while IFS= read -r -d '' file; do
  cp "$file" "$corpus/template_parse/seed-$(echo "${file#"$root"/}" | tr '/' '_')"
done < <(find "$root/resources/Prefabs" "$root/tests/fixtures/templates" -name '*.xml' -print0)

# Network seeds: messages framed as direction (odd: to the server), length, bytes. A player's
# profile command; a field delta of the host's player; a creature spawned with its state and
# ranked; a scene change.
printf '\x01\x0d\xd8\x8a\xb1\x48\x01\x03\x03Bee\x02JP' >"$corpus/net_decode/seed-command"
printf '\x00\x0b\x06\x00\x45\x4e\x01\x00\x01\x03Ann'    >"$corpus/net_decode/seed-fields"
printf '\x00\x23\x04\x00\x45\x4e\x05\x06sTekko\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x07\x00\x00\x00\x00\x00\x00\x00\x00\x00' \
  >"$corpus/net_decode/seed-spawn-rank"
printf '\x00\x06\x80\x35\xfa\x2a\x05\x01' >>"$corpus/net_decode/seed-spawn-rank"
printf '\x00\x0a\x07\x00\x45\x4e\x05Multi'               >"$corpus/net_decode/seed-scene"

run() {
  local name="$1" max_len="$2"
  echo "fuzz.sh: $name for ${seconds} s"
  "$build/fuzz_$name" -max_total_time="$seconds" -timeout=10 -max_len="$max_len" \
    -print_final_stats=1 -artifact_prefix="$build/$name-" "$corpus/$name"
}
run lzf_decompress 4096
run tables_load 32768
run template_parse 16384
run net_decode 4096
