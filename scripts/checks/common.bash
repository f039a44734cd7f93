# Sourced by each check in this folder: strict mode, the project root, the
# packages, a private runtime folder, and the sanitizer settings that the check
# trees share.
set -euo pipefail
PELLUMARA_ROOT=${PELLUMARA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export PELLUMARA_ROOT
source "$PELLUMARA_ROOT/scripts/deps.sh"
pellumara_install_deps
pellumara_private_runtime_dir

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:report_error_type=1"
export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14
