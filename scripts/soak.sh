#!/usr/bin/env bash
# The long kill-safety soak: builds the release preset and runs the long version of the kill
# soak test (tests/app/kill_soak_test.cpp): 240 runs of the round in
# tests/scenarios/soak_purchases_and_missions.scn, each killed with SIGKILL at a random line of
# its log, each checked for every purchase and payout it reported and for a store that opens
# clean. It prints the seed, trials, kills and losses; a failure names its seed and trial.
#   scripts/soak.sh                 the long run with its own seed and trial count
#   scripts/soak.sh SEED [TRIALS]   another seed (or a replay of a reported one)
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${PRESET:-release}"
scripts/build.sh "$preset"
if [ $# -ge 1 ]; then export RESCUE_SOAK_SEED="$1"; fi
if [ $# -ge 2 ]; then export RESCUE_SOAK_TRIALS="$2"; fi
exec "build/$preset/tests/test_app" --gtest_filter='KillSoak.DISABLED_LongRun' --gtest_also_run_disabled_tests
