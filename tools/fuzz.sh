#!/bin/sh
# Builds the libFuzzer targets of tests/fuzz with clang (AddressSanitizer, UndefinedBehaviorSanitizer)
# in build-fuzz and runs them; exits non-zero on any finding (crash, leak, broken check, timeout, memory
# beyond the limit), whose input lands in build-fuzz/findings/.
#
#   tools/fuzz.sh                  the short run of tools/test.sh: each target a fixed number of runs,
#                                  one after the other, from its seeds alone
#   tools/fuzz.sh long [SECONDS]   every target at once for SECONDS (default 600), one process each,
#                                  keeping what they learn in build-fuzz/corpus/
#   tools/fuzz.sh TARGET [ARGS..]  one target with libFuzzer's own arguments; given FILEs, it runs just those
#                                  (to replay a finding)
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
dir="$here/build-fuzz"
# The targets with the runs of the short run: each stays within a few seconds.
targets="fuzz_rastparam:20000 fuzz_vecparam:60000 fuzz_texdraw:20000 fuzz_rastfontbytes:6000 fuzz_vecfontbytes:6000 fuzz_modelstr:1500"

jobs=$(nproc 2>/dev/null || echo 4)
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$here" -B "$dir" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVXM_FUZZ=ON -DVXM_WERROR=ON >/dev/null
cmake --build "$dir" -j "$jobs"

# The seeds of one target: its files in tests/fuzz/seeds/NAME, and the fonts that NAME.fonts lists
# (NAME.dict, when there is one, is libFuzzer's dictionary for it).
seeds() {
  s="$dir/seeds/$1"
  rm -rf "$s"
  mkdir -p "$s"
  [ -d "$here/tests/fuzz/seeds/$1" ] && cp "$here/tests/fuzz/seeds/$1/"* "$s/"
  if [ -f "$here/tests/fuzz/seeds/$1.fonts" ]; then
    for f in $(sed 's/#.*//' "$here/tests/fuzz/seeds/$1.fonts"); do
      { printf '\003\000'; cat "$dir/tests/fuzz/res/$f"; } >"$s/$f"
    done
  fi
  echo "$s"
}

# One target: NAME, a corpus folder it writes to, then libFuzzer arguments.
run() {
  name=$1 corpus=$2
  shift 2
  mkdir -p "$corpus" "$dir/findings"
  dict=""
  [ -f "$here/tests/fuzz/seeds/$name.dict" ] && dict="-dict=$here/tests/fuzz/seeds/$name.dict"
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$dir/tests/fuzz/$name" -seed=1 -timeout=30 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/$name-" $dict "$@" "$corpus" "$(seeds "$name")"
}

case "${1:-}" in
"")
  for t in $targets; do
    name=${t%%:*}
    tmp=$(mktemp -d)
    echo "== $name: ${t##*:} runs"
    if ! run "$name" "$tmp" -runs="${t##*:}" >"$dir/$name.log" 2>&1; then
      tail -n 60 "$dir/$name.log"
      rm -rf "$tmp"
      echo "fuzz target $name found something: see $dir/$name.log and $dir/findings/"
      exit 1
    fi
    grep -E '^#[0-9]+ +DONE|stat::number_of_executed_units' "$dir/$name.log" | tail -n 2
    rm -rf "$tmp"
  done
  echo "all fuzz targets passed"
  ;;
long)
  secs=${2:-600}
  pids=""
  for t in $targets; do
    name=${t%%:*}
    echo "== $name: $secs seconds, log in $dir/$name-long.log"
    run "$name" "$dir/corpus/$name" -max_total_time="$secs" >"$dir/$name-long.log" 2>&1 &
    pids="$pids $!:$name"
  done
  failed=0
  for p in $pids; do
    if ! wait "${p%%:*}"; then
      echo "fuzz target ${p##*:} found something: see $dir/${p##*:}-long.log and $dir/findings/"
      failed=1
    fi
  done
  for t in $targets; do
    grep -E 'stat::number_of_executed_units' "$dir/${t%%:*}-long.log" | sed "s/^/${t%%:*}: /"
  done
  exit $failed
  ;;
*)
  name=$1
  shift
  # Files among the arguments are inputs to replay: they run alone, without the corpus and the seeds.
  for a in "$@"; do
    if [ -f "$a" ]; then
      exec env ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        "$dir/tests/fuzz/$name" "$@"
    fi
  done
  run "$name" "$dir/corpus/$name" "$@"
  ;;
esac
