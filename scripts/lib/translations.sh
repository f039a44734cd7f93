# shellcheck shell=bash
# Sourced by the static analysis: the check that every text the user reads
# has a finished translation in each language's file of translations/.
#
#   pellumara_check_translations ROOT SCRATCH
#
# lupdate reads the sources of ROOT into a copy of each .ts file in SCRATCH,
# as `cmake --build build --target update_translations` would; a text that it
# adds, or one left unfinished or empty, is a finding, printed with its file
# and the text. Returns 1 on a finding.

# The folders whose texts the user reads, the same as app/CMakeLists.txt
# hands lupdate.
PELLUMARA_TRANSLATED_FOLDERS=(app core imagefile platform ui)

pellumara_check_translations() {
    local root=$1 scratch=$2 ts copy status=0 lupdate=${PELLUMARA_LUPDATE:-/usr/lib/qt6/bin/lupdate}
    local files=("$root"/translations/pellumara_*.ts)
    [ -e "${files[0]}" ] || { echo "translations: no .ts files in $root/translations"; return 1; }
    for ts in "${files[@]}"; do
        copy="$scratch/$(basename "$ts")"
        cp "$ts" "$copy"
        if ! (cd "$root" && "$lupdate" -silent -I . -locations none -no-obsolete \
                "${PELLUMARA_TRANSLATED_FOLDERS[@]}" -ts "$copy") >"$copy.log" 2>&1; then
            echo "translations: lupdate failed on $(basename "$ts"):"
            cat "$copy.log"
            status=1
            continue
        fi
        python3 - "$copy" "translations/$(basename "$ts")" <<'PY' || status=1
import sys, xml.etree.ElementTree as ET
copy, name = sys.argv[1], sys.argv[2]
missing = []
for context in ET.parse(copy).getroot().iter("context"):
    for message in context.iter("message"):
        translation = message.find("translation")
        done = translation is not None and translation.get("type") is None
        if message.get("numerus") == "yes":
            forms = [] if translation is None else translation.findall("numerusform")
            done = done and forms and all((f.text or "").strip() for f in forms)
        else:
            done = done and bool((translation.text or "").strip() or message.findtext("source").strip() == "")
        if not done:
            missing.append("%s: %s" % (context.findtext("name"), message.findtext("source")))
for text in missing:
    print("%s: no finished translation for %r" % (name, text))
sys.exit(1 if missing else 0)
PY
    done
    return "$status"
}
