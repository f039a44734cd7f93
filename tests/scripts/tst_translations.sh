#!/usr/bin/env bash
# The translation check of the static analysis (scripts/lib/translations.sh):
# the project's own files pass; a new text in the sources, and a translation
# left unfinished, each fail it with the text named.
#
#   tst_translations.sh PROJECT_ROOT
set -u
root=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
source "$root/scripts/lib/translations.sh"

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# check TREE: the check's output and status on a tree, in fresh scratch.
check() {
    local work
    work=$(mktemp -d -p "$scratch")
    out=$(pellumara_check_translations "$1" "$work" 2>&1)
    status=$?
}

check "$root"
[ "$status" -eq 0 ] || fail "the project's translations: status $status, output: $out"

# A copy of the tree's sources and translations to change.
copyOfTheTree() {
    local tree=$scratch/$1
    mkdir -p "$tree"
    cp -r "$root/translations" "$tree/"
    for folder in "${PELLUMARA_TRANSLATED_FOLDERS[@]}"; do
        cp -r "$root/$folder" "$tree/"
    done
    echo "$tree"
}

tree=$(copyOfTheTree newtext)
cat >>"$tree/ui/render/rendersizewarning.cpp" <<'CPP'

QString untranslatedForTheCheck()
{
    return QCoreApplication::translate("frmSelectSize", "A text nobody translated");
}
CPP
check "$tree"
[ "$status" -ne 0 ] || fail "a new text passed the check"
for language in de fr es; do
    grep -q "pellumara_$language.ts: no finished translation for 'frmSelectSize: A text nobody translated'" <<<"$out" \
        || fail "the new text is not named for $language: $out"
done

tree=$(copyOfTheTree unfinished)
python3 - "$tree/translations/pellumara_fr.ts" <<'PY'
import sys
path = sys.argv[1]
text = open(path, encoding="utf-8").read()
old = "<translation>Générer</translation>"
assert old in text
open(path, "w", encoding="utf-8").write(text.replace(old, '<translation type="unfinished">Générer</translation>'))
PY
check "$tree"
[ "$status" -ne 0 ] || fail "an unfinished translation passed the check"
grep -q "pellumara_fr.ts: no finished translation for 'frmCatalog: Generate'" <<<"$out" \
    || fail "the unfinished translation is not named: $out"
[ "$(grep -c 'no finished translation' <<<"$out")" -eq 1 ] \
    || fail "only the French file lacks a translation: $out"

[ "$failures" -eq 0 ] && echo "PASS: tst_translations" || exit 1
