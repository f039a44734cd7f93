# shellcheck shell=bash
# Sourced by the scripts that build with the sanitizers: the settings of
# their reports, and the tree in which every test runs under AddressSanitizer
# and UndefinedBehaviorSanitizer (scripts/checks/10-sanitizers.sh, and
# scripts/soak --sanitizers, which repeats its tests). Needs PELLUMARA_ROOT
# and scripts/deps.sh.

PELLUMARA_SANITIZER_TREE="$PELLUMARA_ROOT/build-asan"

# How every sanitizer tree reports: the first fault of undefined behaviour
# ends the program, with its stack.
pellumara_sanitizer_reports() {
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
    export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
}

# The sanitizer tree built: -O1 keeps the build quick and the reports'
# stacks exact; Debug keeps assertions on; warnings are errors; no benchmarks.
pellumara_build_sanitizer_tree() {
    pellumara_build "$PELLUMARA_SANITIZER_TREE" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
        -DPELLUMARA_SANITIZE=ON -DPELLUMARA_WERROR=ON -DPELLUMARA_BUILD_TESTS=ON \
        -DPELLUMARA_BUILD_BENCH=OFF
}

# The settings under which the sanitizer tree's tests run: any report, a
# leak included, ends its test with a failure. The slow unwinder on
# allocation lets a leak's stack reach through system libraries built
# without frame pointers, where the suppressions match.
pellumara_sanitizer_test_environment() {
    pellumara_sanitizer_reports
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=0:detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
    export LSAN_OPTIONS="suppressions=$PELLUMARA_ROOT/tests/sanitizers/lsan.supp:print_suppressions=0"
}
