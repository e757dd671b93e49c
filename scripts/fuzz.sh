#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, ASan + UBSan) into build-fuzz/ and runs each of them
# for SECONDS (20 unless given), all at once, from the seeds in fuzz/seeds/ and the shipped assets.
# Fails on any finding; each finding's input is kept in build-fuzz/findings/.
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
seconds=${1:-20}

# The packages (clang and its fuzzing runtime among them) come with the game's own setup.
"$root/scripts/setup.sh" --packages

build=build-fuzz
# A build type with no flags of its own (KASHI_FUZZ sets them): without NDEBUG, the assertions of the
# JSON library stay on, so a read of a missing member is a finding rather than a silent wrong value.
cmake -S . -B "$build" -G Ninja -DKASHI_FUZZ=ON -DKASHI_BENCH=OFF -DCMAKE_BUILD_TYPE=Fuzz \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$build" --target kashi_fuzzers --parallel "$(nproc)"

# Seeds: those kept with the targets, and the shipped assets each target reads (a configuration
# asset behind the byte that picks its record).
seeds="$build/seeds"
rm -rf "$seeds" "$build/findings"
mkdir -p "$build/findings"
cp -r fuzz/seeds "$seeds"
cp assets/config/LevelRepo.json assets/config/YaldaLevelRepo.json "$seeds/level_file/"
pick=0
for asset in GameConfig AbTestConfig HeartConfig TileRepo PlayerInventoryDataKeyRepo; do
  { printf "\\x$(printf %02x $pick)"; cat "assets/config/$asset.json"; } >"$seeds/config_assets/$asset"
  pick=$((pick + 1))
done

export UBSAN_OPTIONS=print_stacktrace=1
targets=(level_file config_assets server_answers cloud_copy input_script text)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/corpus/$t"
  "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$t-" "$build/corpus/$t" "$seeds/$t" >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$build/fuzz_$t.log" | tail -1)
  if ((status == 0)); then
    echo "fuzz: $t: ${execs:-?} runs, no finding"
  else
    echo "fuzz: $t: FINDING (exit $status), input in $build/findings/; its report:"
    grep -E "ERROR|runtime error|SUMMARY|#[0-9]+ 0x" "$build/fuzz_$t.log" | head -30
    failed=1
  fi
done
exit "$failed"
