#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the normal build, the sanitizer build of the window-free libraries, and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)
tools/install-packages.sh
jobs=$(nproc)

# A comma-decimal locale, so tests can show that no number depends on LC_NUMERIC.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
echo "== tests"
(cd build && ctest --output-on-failure --parallel "$jobs")

echo "== sanitizer build (address, undefined) of the window-free libraries"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_CORE_ONLY=ON \
  -DVX_SANITIZE=address,undefined >/dev/null
cmake --build build-asan --parallel "$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --parallel "$jobs" -LE oracle)

# ---- ThreadSanitizer: the coordinate file converter (begin) ----
# The converter splits a file across worker threads; its unit test runs under
# ThreadSanitizer. Only that test and what it links are built here.
echo "== thread sanitizer build of the coordinate file converter"
cmake -S . -B build-tsan-convert -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_SANITIZE=thread >/dev/null
cmake --build build-tsan-convert --parallel "$jobs" --target files_converter_test
(cd build-tsan-convert && TSAN_OPTIONS=halt_on_error=1 ctest --output-on-failure -R '^files_converter_test$')
# ---- ThreadSanitizer: the coordinate file converter (end) ----

echo "== fuzzers"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_CORE_ONLY=ON -DVX_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzz_all
for f in build-fuzz/fuzz/*_fuzz; do
  [ -x "$f" ] || continue
  echo "-- $(basename "$f")"
  mkdir -p "build-fuzz/corpus/$(basename "$f")"
  "$f" -max_total_time=20 -print_final_stats=0 "build-fuzz/corpus/$(basename "$f")" 2>&1 | tail -n 2
done

echo "== all tests passed in $(( $(date +%s) - start )) s"
