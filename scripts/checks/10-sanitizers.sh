#!/usr/bin/env bash
# Builds the whole project with AddressSanitizer and UndefinedBehaviorSanitizer
# (warnings as errors, no benchmarks) in build-asan and runs every test there.
# Any sanitizer report, a leak included, ends its test with a failure.
# shellcheck source=scripts/checks/common.bash
source "$(dirname "$0")/common.bash"

pellumara_build_sanitizer_tree
pellumara_sanitizer_test_environment
ctest --test-dir "$PELLUMARA_SANITIZER_TREE" --output-on-failure --parallel "$(pellumara_jobs)" --no-tests=error
