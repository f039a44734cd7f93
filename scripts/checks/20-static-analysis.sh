#!/usr/bin/env bash
# Static analysis of our own sources, every folder of the tree but the build
# trees: clang-tidy with the checks in .clang-tidy (compile commands from a
# clang tree in build-tidy, which only runs moc and never compiles), cppcheck,
# the layout that .clang-format sets, and shellcheck over every shell script.
# Any finding fails the check.
# shellcheck source=scripts/checks/common.bash
source "$(dirname "$0")/common.bash"

root=$PELLUMARA_ROOT
tree="$root/build-tidy"
jobs=$(pellumara_jobs)
failed=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# Our folders: each top-level folder but the build trees.
folders=()
for dir in "$root"/*/; do
    dir=$(basename "$dir")
    case $dir in build*) ;; *) folders+=("$dir") ;; esac
done
folderRegex=$(IFS='|'; echo "${folders[*]}")
ourSources() {
    (cd "$root" && find "${folders[@]}" -type f \( -name '*.cpp' -o -name '*.h' \) | sort)
}

# clang-tidy. The moc output that tests include is made by running each
# target's autogen step alone: building the _autogen targets would first
# build every library they link.
cmake -S "$root" -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DPELLUMARA_BUILD_BENCH=ON -DPELLUMARA_FUZZ=ON >/dev/null
find "$tree" -name AutogenInfo.json -print0 \
    | xargs -0 -P "$jobs" -I{} cmake -E cmake_autogen {} Debug >/dev/null
# Our translation units, largest first so that the parallel runs end together.
python3 - "$tree/compile_commands.json" "$root" "$folderRegex" >"$out/units" <<'EOF'
import json, os, re, sys
commands, root, folders = sys.argv[1], sys.argv[2], sys.argv[3]
ours = re.compile(re.escape(root) + "/(" + folders + ")/")
files = {e["file"] for e in json.load(open(commands)) if ours.match(e["file"])}
for f in sorted(files, key=lambda f: -os.path.getsize(f)):
    print(f)
EOF
echo "clang-tidy: $(wc -l <"$out/units") files, $jobs at a time"
# Each file's findings go to a file of their own; a header's appear once per
# file that includes it and are printed once.
# shellcheck disable=SC2016 # expanded by the shell that xargs starts
xargs -P "$jobs" -I{} sh -c 'timeout 600 clang-tidy-14 -p "$1" --quiet --use-color=false \
        --header-filter="$2" --warnings-as-errors="*" "$3" \
        >"$4/tidy.$(echo "$3" | md5sum | cut -c1-16)" 2>&1 || echo "$3" >>"$4/tidy-failed"' \
    _ "$tree" "^$root/($folderRegex)/" {} "$out" <"$out/units"
if [ -s "$out/tidy-failed" ]; then
    cat "$out"/tidy.* | grep -v -E '^[0-9]+ (warnings?|errors?) (generated|treated as errors)\.$' \
        | grep -v -E '^(Suppressed [0-9]+ warnings|Use -header-filter|Error while processing)' \
        | awk '/^\/.*: (warning|error): / { keep = !seen[$0]++ } keep' \
        | sed "s|$root/||"
    echo "clang-tidy: findings in $(wc -l <"$out/tidy-failed") files"
    failed=1
fi

# cppcheck, on our sources with our include path only: Qt's headers stay out
# of the analysis (--library=qt tells cppcheck what Qt's macros mean). A
# finding that is wrong is suppressed on its line with
# "// cppcheck-suppress id" and a comment that says why.
echo "cppcheck"
mapfile -t cppfiles < <(cd "$root" && find "${folders[@]}" -type f -name '*.cpp' | sort)
if ! (cd "$root" && cppcheck --enable=warning,performance,portability --std=c++20 --language=c++ \
        --library=qt -I . --inline-suppr --error-exitcode=1 --quiet -j "$jobs" \
        --suppress=missingIncludeSystem \
        --template='{file}:{line}:{column}: {severity}: {message} [{id}]' "${cppfiles[@]}"); then
    echo "cppcheck: findings above"
    failed=1
fi

# Layout: what clang-format would change.
echo "clang-format"
unformatted=()
while IFS= read -r file; do
    if ! clang-format-14 --style=file --dry-run --Werror "$root/$file" >/dev/null 2>&1; then
        unformatted+=("$file")
    fi
done < <(ourSources)
if [ ${#unformatted[@]} -gt 0 ]; then
    printf 'not formatted (clang-format -i FILE): %s\n' "${unformatted[@]}"
    failed=1
fi

# Shell scripts: those named .sh or .bash, and the executables whose first
# line starts a shell, the hidden folders' (.ci) included. Run from the root,
# so that the "# shellcheck source=" lines, which name the sourced files from
# there, lead shellcheck into them.
echo "shellcheck"
shellScripts() {
    local file
    (cd "$root" && find . \( -path './build*' -o -name .git \) -prune -o -type f \
        \( -name '*.sh' -o -name '*.bash' -o -perm -u+x \) -print | sed 's|^\./||' | sort) \
        | while IFS= read -r file; do
            case $file in
            *.sh | *.bash) echo "$file" ;;
            *) head -n 1 "$root/$file" | grep -Eq '^#!.*[/ ](ba|da)?sh( |$)' && echo "$file" ;;
            esac
        done
}
mapfile -t scripts < <(shellScripts)
echo "shellcheck: ${#scripts[@]} scripts"
if ! (cd "$root" && shellcheck --external-sources --format=gcc "${scripts[@]}"); then
    echo "shellcheck: findings above"
    failed=1
fi

exit "$failed"
