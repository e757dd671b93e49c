#!/usr/bin/env bash
# Sets up, builds and starts the game on its offline defaults. Extra arguments go to kashi.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
exec "$root/build/kashi" "$@"
