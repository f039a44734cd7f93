# shellcheck shell=bash
# Sourced by the checks in this folder that build and test the project: strict
# mode, the project root, the packages, a private runtime folder, and the
# sanitizers' report settings that the check trees share.
set -euo pipefail
PELLUMARA_ROOT=${PELLUMARA_ROOT:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
export PELLUMARA_ROOT
# shellcheck source=scripts/deps.sh
source "$PELLUMARA_ROOT/scripts/deps.sh"
# shellcheck source=scripts/lib/sanitizers.sh
source "$PELLUMARA_ROOT/scripts/lib/sanitizers.sh"
pellumara_install_deps
pellumara_private_runtime_dir
pellumara_sanitizer_reports
