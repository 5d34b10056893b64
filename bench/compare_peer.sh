#!/usr/bin/env bash
# Times solva-cli against a double-precision numpy peer doing the same work
# (the model problem, the standard form, one SVD, 90 trial values of the
# parameter, LU with a condition number), whole processes side by side:
# SOLVA and the peer run in turn, several rounds at each size, and the table
# gives the medians of the wall times, the ratio of the medians and the
# largest peak memory of each.
#
#   bench/compare_peer.sh [-r ROUNDS] [-n "200 1000 2000"] [-b BUILD_DIR] [-p PEER_SCRIPT]
#
# The peer is peer_np.py (default: ../shared/bench/peer_np.py beside the
# repository), run by Debian's python3 with numpy and OpenBLAS (Debian packages
# python3-numpy and libopenblas0-pthread; without OpenBLAS numpy would use the
# reference BLAS, about 6x slower). SOLVA uses SOLVA_THREADS when it is set,
# otherwise every processor. Only public commands are used: /usr/bin/time
# measures each process.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
rounds=5
sizes="200 1000 2000"
build="$root/build"
peer="$root/../shared/bench/peer_np.py"
while getopts "r:n:b:p:h" opt; do
  case $opt in
    r) rounds=$OPTARG ;;
    n) sizes=$OPTARG ;;
    b) build=$OPTARG ;;
    p) peer=$OPTARG ;;
    *) sed -n '2,17p' "$0"; exit 2 ;;
  esac
done

cli="$build/src/cli/solva-cli"
[ -x "$cli" ] || { echo "no $cli: build it first (cmake --build build --target solva-cli)" >&2; exit 1; }
[ -f "$peer" ] || { echo "no peer script $peer (give it with -p)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (Debian package time)" >&2; exit 1; }
python=$(dpkg -L python3-minimal 2>/dev/null | grep -m1 'bin/python3$' || true)
blas=$(dpkg -L libopenblas0-pthread 2>/dev/null | grep -m1 'libblas\.so\.3$' || true)
if [ -z "$python" ] || [ -z "$blas" ] || ! "$python" -c 'import numpy' 2>/dev/null; then
  echo "the peer needs Debian's python3 with numpy and OpenBLAS:" >&2
  echo "  apt-get install python3-numpy libopenblas0-pthread" >&2
  exit 1
fi
blas_dir=$(dirname "$blas")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One timed run: "<wall seconds> <peak KB>" appended to $1, the command's
# output thrown away; a failing command stops the script.
timed() {
  local out=$1
  shift
  if ! /usr/bin/time -f "%e %M" -o "$work/t" "$@" >/dev/null 2>"$work/err"; then
    echo "failed: $*" >&2
    cat "$work/err" >&2
    exit 1
  fi
  tail -n 1 "$work/t" >>"$out"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
largest() { sort -n | tail -n 1; }

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //')"
echo "rounds per size: $rounds; SOLVA threads: ${SOLVA_THREADS:-all}"
printf '%6s %14s %14s %8s %16s %16s\n' N "SOLVA wall s" "peer wall s" ratio "SOLVA peak MB" "peer peak MB"
for n in $sizes; do
  : >"$work/solva.$n"
  : >"$work/peer.$n"
  for ((r = 1; r <= rounds; r++)); do
    timed "$work/solva.$n" "$cli" --n "$n" --m "$n" --dir "$work"
    timed "$work/peer.$n" env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE \
      LD_LIBRARY_PATH="$blas_dir" "$python" "$peer" "$n"
  done
  sw=$(cut -d' ' -f1 "$work/solva.$n" | median)
  pw=$(cut -d' ' -f1 "$work/peer.$n" | median)
  sm=$(cut -d' ' -f2 "$work/solva.$n" | largest)
  pm=$(cut -d' ' -f2 "$work/peer.$n" | largest)
  awk -v n="$n" -v sw="$sw" -v pw="$pw" -v sm="$sm" -v pm="$pm" 'BEGIN {
    printf "%6d %14.3f %14.3f %8.2f %16.1f %16.1f\n", n, sw, pw, (pw > 0 ? sw / pw : 0), sm / 1024, pm / 1024 }'
done
