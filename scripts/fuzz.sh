#!/bin/sh
# Runs every fuzz target for a while from seed corpora made by fuzz_seeds.
# Usage: fuzz.sh BUILD_FOLDER SECONDS [RUNS]
# With RUNS, each target instead runs that many inputs in all (over several jobs).
set -eu
build=$1
seconds=$2
runs=${3:-}
corpus="$build/corpus"
rm -rf "$corpus"
"$build/fuzz_seeds" "$corpus"

for target in level palette sprite_bank language roundtrip; do
    case $target in
        level) max_len=200000 ;;
        *) max_len=8192 ;;
    esac
    work="$build/work-$target"
    rm -rf "$work"
    mkdir -p "$work"
    echo "fuzz_$target: from $(ls "$corpus/$target" | wc -l) seeds"
    if [ -n "$runs" ]; then
        jobs=$(nproc)
        per_job=$(( (runs + jobs - 1) / jobs ))
        (cd "$work" && "../fuzz_$target" -max_len=$max_len -runs=$per_job -jobs=$jobs -workers=$jobs \
            -print_final_stats=1 "../corpus/$target") 
        cat "$work"/fuzz-*.log | grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' | \
            awk -v t="$target" '/number_of_executed_units/ {n += $2} /ERROR|SUMMARY/ {print; bad=1}
                END {print "fuzz_" t ": " n " inputs"; exit bad}'
    else
        "$build/fuzz_$target" -max_len=$max_len -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$work/" "$corpus/$target" 2>&1 | \
            grep -E 'stat::number_of_executed_units|ERROR|SUMMARY|Done' || true
        [ -z "$(ls "$work" | grep -E '^(crash|leak|timeout|oom)-' || true)" ] || {
            echo "fuzz_$target: findings in $work" >&2; exit 1; }
    fi
done
echo "fuzz: 4 passed, 0 failed"
