#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite.  scripts/test.sh [--sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" "$@"
build=build; [ "${1:-}" = "--sanitize" ] && build=build-asan
cd "$root/$build"
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
