#!/usr/bin/env bash
# Installs what is missing, builds into build/ and starts a program:
#   ./run.sh            Sondarix
#   ./run.sh geodarix   Geodarix
set -euo pipefail
cd "$(dirname "$0")"
tools/install-packages.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel
case "${1:-sondarix}" in
  geodarix) exec build/geodarix/geodarix ;;
  sondarix) exec build/sondarix/sondarix ;;
  *) echo "usage: ./run.sh [sondarix|geodarix]" >&2; exit 2 ;;
esac
