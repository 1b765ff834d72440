#!/usr/bin/env bash
# Long fuzzing runs: builds the fuzz preset (clang, libFuzzer, ASan + UBSan) and runs every
# target for SECONDS (default 600) on a work corpus under build/fuzz/corpus/<target>, seeded
# from the corpora in fuzz/targets.cmake. Findings are written to build/fuzz/findings/<target>/.
#   scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-600}"
shift || true
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then  # every target fuzz/targets.cmake lists
  read -r -a targets <<<"$(sed -n '/^set(RESCUE_FUZZ_TARGETS/,/)/p' fuzz/targets.cmake | tr -d '()' | sed 's/set//; s/RESCUE_FUZZ_TARGETS//' | tr '\n' ' ')"
fi
seeds_of() {  # the seed folders of one target, as fuzz/targets.cmake lists them
  sed -n "/RESCUE_FUZZ_SEEDS_$1\$/,/)/p" fuzz/targets.cmake | tr ' ' '\n' | grep -E '^(fuzz|tests|assets|content)' | tr -d ')'
}
for t in "${targets[@]}"; do
  work="build/fuzz/corpus/$t"
  findings="build/fuzz/findings/$t"
  mkdir -p "$work" "$findings"
  echo "== $t for $seconds s"
  # shellcheck disable=SC2046
  "build/fuzz/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$findings/" \
    "$work" $(seeds_of "$t") 2>&1 | grep -E 'ERROR|SUMMARY|DONE|stat::number_of_executed_units|stat::average_exec_per_sec'
done
