#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test:
# the normal build, the address and thread sanitizer builds, and the fuzzers.
set -euo pipefail
cd "$(dirname "$0")"
start=$(date +%s)
tools/install-packages.sh
# CMAKE_BUILD_PARALLEL_LEVEL caps the build and test jobs, as for ./run.sh.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
# ccache keys on paths relative to the checkout, so a fresh clone in another
# folder reuses what an earlier build of the same sources compiled.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

# A comma-decimal locale, so tests can show that no number depends on LC_NUMERIC.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf8$'; then
  localedef -i de_DE -f UTF-8 de_DE.UTF-8 2>/dev/null || sudo localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi

# Fails when one of the labels is missing from a build tree's tests, so a
# glob or a naming rule that stops picking up a kind of test cannot pass.
require_labels() {
  local dir=$1 label present
  shift
  present=$(cd "$dir" && ctest --print-labels | sed -n 's/^ *//p')
  for label in "$@"; do
    grep -qx "$label" <<<"$present" || { echo "no tests labelled '$label' in $dir" >&2; exit 1; }
  done
}

echo "== build"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --parallel "$jobs"
echo "== tests"
require_labels build unit gui oracle e2e
(cd build && ctest --output-on-failure --no-tests=error --parallel "$jobs")

echo "== sanitizer build (address, undefined, float-cast-overflow) of the window-free libraries"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVX_CORE_ONLY=ON \
  -DVX_SANITIZE=address,undefined,float-cast-overflow >/dev/null
cmake --build build-asan --parallel "$jobs"
require_labels build-asan unit
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 ctest --output-on-failure --no-tests=error --parallel "$jobs" -LE oracle)

echo "== thread sanitizer build of the threaded code: the NTRIP core, the coordinate file converter, the sounding merge, the KML import, Geodarix's file opening beside its window, the receiver's hang-up, the screenshot writer, and the canary of planted races"
# Only these tests and what they link are built here; the converter splits a
# file across worker threads, the sounding merge makes its records on worker
# threads, the KML loader parses and the import makes its shapes on worker
# threads while the window's commands come in, the NTRIP worker shares the
# client with the window thread, a receiver whose device hangs up cuts off the
# worker writing corrections, also with a caster feeding the NTRIP window
# through repeated hang-ups, and Geodarix reads a KML or coordinate file into
# a grid of the work's own while its window refuses the commands that would
# disturb the work.
tsan_tests=(files_converter_test merge_log_text_test merge_sounding_merge_test files_open_work_gui_test
            formats_kml_loader_test formats_kml_placemark_drawing_test nav_import_while_importing_gui_test
            gnss_read_loop_test gnss_hangup_test ntrip_hangup_e2e_test)
for src in tests/sondarix/ntrip/*_test.cpp; do tsan_tests+=("$(basename "$src" .cpp)"); done
# A layout file's text is made on worker threads while the saving thread compresses it.
tsan_tests+=(formats_layout_file_bytes_test)
# The screenshot writer encodes on its worker and tells each result on the window thread.
tsan_tests+=(nav_screenshot_writer_gui_test)
# A layout save runs the event loop while its workers make the text, and a box
# or a close that comes meanwhile is let through or put off.
tsan_tests+=(nav_layout_save_gui_test platform_widgets_user_input_block_gui_test)
# The progress window's runner hands each work back on the window thread, and
# while its window shows the user's input and the window system's closes wait
# for the work. (The same with the close delivered through an X server,
# nav_close_during_work_gui_test, cannot run here: on X the toolkit starts an
# accessibility thread on the session bus whose hand-overs the sanitizer
# cannot see; the save and import workers it waits for are checked by the
# layout save and import tests above.)
tsan_tests+=(platform_widgets_background_work_gui_test)
# The canary: races planted on purpose, each of which the suppressions file
# must leave reported, or this whole run could never fail.
tsan_tests+=(tsan_canary_test)
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVX_CORE_ONLY=OFF -DVX_SANITIZE=thread >/dev/null
cmake --build build-tsan --parallel "$jobs" --target "${tsan_tests[@]}"
tsan_suppressions="$PWD/tests/support/tsan_suppressions.txt"
(cd build-tsan && TSAN_OPTIONS="halt_on_error=1 suppressions=$tsan_suppressions" ctest --output-on-failure --no-tests=error \
  --parallel "$jobs" -R "^($(IFS='|'; echo "${tsan_tests[*]}"))\$")

echo "== fuzzers"
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVX_CORE_ONLY=ON -DVX_FUZZ=ON >/dev/null
cmake --build build-fuzz --parallel "$jobs" --target fuzz_all
python3 fuzz/make_seeds.py build-fuzz/seeds
mkdir -p build-fuzz/logs build-fuzz/crashes
fuzzers=0
for src in fuzz/*_fuzz.cpp; do
  [ -e "$src" ] || continue
  name=$(basename "$src" .cpp)
  f=build-fuzz/fuzz/$name
  [ -x "$f" ] || { echo "$src was not built into $f" >&2; exit 1; }
  fuzzers=$((fuzzers + 1))
  echo "-- $name"
  mkdir -p "build-fuzz/corpus/$name"
  # Generated seeds and checked-in seed files, when a fuzzer has them, are read beside its corpus.
  seeds=()
  [ -d "build-fuzz/seeds/$name" ] && seeds+=("build-fuzz/seeds/$name")
  [ -d "fuzz/seeds/$name" ] && seeds+=("fuzz/seeds/$name")
  # Crash files go under the build tree; a failure shows the whole log.
  if ! "$f" -max_total_time=20 -print_final_stats=0 -artifact_prefix="build-fuzz/crashes/$name-" \
      "build-fuzz/corpus/$name" "${seeds[@]}" >"build-fuzz/logs/$name.log" 2>&1; then
    cat "build-fuzz/logs/$name.log"
    echo "$name failed; its whole log is build-fuzz/logs/$name.log" >&2
    exit 1
  fi
  tail -n 2 "build-fuzz/logs/$name.log"
done
[ "$fuzzers" -gt 0 ] || { echo "no fuzzers in fuzz/" >&2; exit 1; }

echo "== all tests passed in $(( $(date +%s) - start )) s"
