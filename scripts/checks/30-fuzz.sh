#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz and runs them side by side, each
# for a bounded time (PELLUMARA_FUZZ_SECONDS, 30 by default) from its seed
# corpus in fuzz/corpus/<target>/. A crash, a sanitizer report or a
# disagreement fails the check and leaves the input that caused it beside
# the target's log in build-fuzz/fuzz/.
# shellcheck source=scripts/checks/common.bash
source "$(dirname "$0")/common.bash"

root=$PELLUMARA_ROOT
tree="$root/build-fuzz"
seconds=${PELLUMARA_FUZZ_SECONDS:-30}
mapfile -t targets < <(cd "$root/fuzz" && find . -maxdepth 1 -name 'fuzz_*.cpp' | sed 's|^\./||; s/\.cpp$//' | sort)

cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_CXX_COMPILER=clang++-14 -DPELLUMARA_FUZZ=ON -DPELLUMARA_SANITIZE=ON \
    -DPELLUMARA_BUILD_BENCH=OFF >/dev/null
cmake --build "$tree" --target "${targets[@]}" --parallel "$(pellumara_jobs)"

export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1"
out="$tree/fuzz"
pids=()
for target in "${targets[@]}"; do
    # New inputs go to a working corpus in the tree; the committed seeds
    # stay as they are.
    mkdir -p "$out/corpus-$target"
    rm -f "$out/$target"-crash-* "$out/$target"-leak-* "$out/$target"-timeout-* "$out/$target"-oom-*
    "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$out/$target-" "$out/corpus-$target" "$root/fuzz/corpus/$target" \
        >"$out/$target.log" 2>&1 &
    pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
    target=${targets[$i]}
    if wait "${pids[$i]}"; then
        runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$out/$target.log")
        echo "$target: ${runs:-?} executions in $seconds s, no finding"
    else
        echo "$target: FAILED; the end of $out/$target.log:"
        tail -n 40 "$out/$target.log"
        failed=1
    fi
done
exit "$failed"
