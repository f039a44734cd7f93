#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings as errors, no benchmarks) in build-asan and runs every test there.
# Any sanitizer report, a leak included, ends its test with a failure.
source "$(dirname "$0")/common.bash"

tree="$PELLUMARA_ROOT/build-asan"
# -O1 keeps the build quick and the reports' stacks exact; Debug keeps
# assertions on.
pellumara_build "$tree" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DPELLUMARA_SANITIZE=ON -DPELLUMARA_WERROR=ON -DPELLUMARA_BUILD_BENCH=OFF

# The slow unwinder on allocation lets a leak's stack reach through system
# libraries built without frame pointers, where the suppressions match.
export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export LSAN_OPTIONS="suppressions=$PELLUMARA_ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
ctest --test-dir "$tree" --output-on-failure --parallel "$(pellumara_jobs)" --no-tests=error
