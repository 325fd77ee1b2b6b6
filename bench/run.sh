#!/usr/bin/env bash
# Speed of tornavel-cli against coreutils on one file, in one run:
#   split: tornavel-cli split -s 1457500   vs  split -b 1457500 -d -a 3 --numeric-suffixes=1
#   merge: tornavel-cli merge              vs  cat of the same pieces into one file
# The commands alternate, each runs RUNS times (default 7), and the medians
# are compared. Outputs are checked to be identical before anything is
# reported. Peak resident memory comes from GNU time -v.
#
# usage: bench/run.sh [path/to/tornavel-cli] [size in MiB, default 1024]
set -euo pipefail

cli=${1:-build/release/bin/tornavel-cli}
mib=${2:-1024}
runs=${RUNS:-7}
piece=1457500
cli=$(readlink -f "$cli")
[ -x "$cli" ] || { echo "no tornavel-cli at $cli (build the release preset first)" >&2; exit 1; }
command -v /usr/bin/time >/dev/null || { echo "GNU time is needed (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d "${BENCH_DIR:-/var/tmp}/tornavel-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/t" "$work/c" "$work/m"
src="$work/big.bin"
echo "making a ${mib} MiB file in $work"
head -c $((mib * 1024 * 1024)) /dev/urandom > "$src"

# Runs a command under GNU time; appends "seconds kib" to the named list.
measure() {
    local list=$1; shift
    /usr/bin/time -f "%e %M" -o "$work/time.out" "$@" >/dev/null 2>"$work/stderr.out" ||
        { cat "$work/stderr.out" >&2; echo "command failed: $*" >&2; exit 1; }
    cat "$work/time.out" >> "$work/$list"
}

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
peak() { sort -n | tail -1; }

for ((i = 1; i <= runs; i++)); do
    rm -f "$work"/t/* "$work"/c/*
    measure split_tornavel "$cli" split "$src" -o "$work/t" -s "$piece" -q --force
    measure split_coreutils split -b "$piece" -d -a 3 --numeric-suffixes=1 "$src" "$work/c/big.bin."

    rm -f "$work"/m/*
    measure merge_tornavel "$cli" merge "$work/t/big.TVL" -o "$work/m" -q --force
    measure merge_cat sh -c 'cat "$1"/big.bin.[0-9][0-9][0-9] > "$2"' sh "$work/c" "$work/cat.out"
done

# Both splitters must make the same pieces, and both joins the original.
(cd "$work/c" && for f in big.bin.*; do cmp -s "$f" "$work/t/$f" || { echo "piece $f differs" >&2; exit 1; }; done)
[ "$(ls "$work/c" | wc -l)" -eq "$(ls "$work/t" | grep -c '^big\.bin\.')" ] || { echo "piece counts differ" >&2; exit 1; }
cmp "$src" "$work/m/big.bin"
cmp "$src" "$work/cat.out"
echo "outputs identical: $(ls "$work/c" | wc -l) pieces, merged files equal the source"

report() {
    local name=$1 base=$2 what=$3
    local t b m
    t=$(cut -d' ' -f1 "$work/$name" | median)
    b=$(cut -d' ' -f1 "$work/$base" | median)
    m=$(cut -d' ' -f2 "$work/$name" | peak)
    awk -v t="$t" -v b="$b" -v m="$m" -v w="$what" -v mib="$mib" 'BEGIN {
        printf "%-6s tornavel-cli %.2f s (%.0f MiB/s)  baseline %.2f s (%.0f MiB/s)  ratio %.2f  peak RSS %.1f MiB\n",
               w, t, mib / t, b, mib / b, t / b, m / 1024 }'
}
echo "medians of $runs runs, $(nproc) cores, $(uname -r)"
report split_tornavel split_coreutils split
report merge_tornavel merge_cat merge

# The same split through the window (Qt, offscreen), against the CLI.
gui=$(dirname "$cli")/tornavel-gui-bench
if [ -x "$gui" ]; then
    : > "$work/gui_split"; : > "$work/gui_stall"; : > "$work/cli_split"
    for ((i = 1; i <= runs; i++)); do
        rm -f "$work"/t/*
        QT_QPA_PLATFORM=offscreen "$gui" "$src" "$work/t" "$piece" > "$work/gui.out" 2>/dev/null
        cut -d' ' -f1 "$work/gui.out" >> "$work/gui_split"
        cut -d' ' -f2 "$work/gui.out" >> "$work/gui_stall"
        rm -f "$work"/t/*
        measure cli_split "$cli" split "$src" -o "$work/t" -s "$piece" -q --force
    done
    (cd "$work/c" && for f in big.bin.*; do cmp -s "$f" "$work/t/$f" || { echo "window piece $f differs" >&2; exit 1; }; done)
    g=$(median < "$work/gui_split")
    t=$(cut -d' ' -f1 "$work/cli_split" | median)
    s=$(peak < "$work/gui_stall")
    awk -v g="$g" -v t="$t" -v s="$s" 'BEGIN {
        printf "window split %.2f s  tornavel-cli %.2f s  ratio %.2f  longest event-loop stall %d ms\n", g, t, g / t, s }'
fi
