#!/bin/sh
# Runs every fuzz target for a while from seed corpora made by fuzz_seeds.
# Usage: fuzz.sh BUILD_FOLDER SECONDS [RUNS]
# Each target runs SECONDS on a core of its own, as many side by side as
# there are cores. With RUNS, each target instead runs that many inputs in all
# (over several jobs on every core), one target after another.
# A target that is missing, crashes, or leaves a finding fails the run, and so
# does one that allocates more than a few data files' worth at once
# (-malloc_limit_mb) or grows past -rss_limit_mb: a size some header merely
# claims must never become memory.
set -u
build=$1
seconds=$2
runs=${3:-}
targets="level palette sprite_bank language roundtrip objects_csv strings_text palette_text png script piece"
limits="-rss_limit_mb=1024 -malloc_limit_mb=64"
corpus="$build/corpus"
rm -rf "$corpus"
if ! "$build/fuzz_seeds" "$corpus"; then
    echo "fuzz: the seed corpora could not be written" >&2
    exit 1
fi

# Runs one target and writes its verdict line to its work folder: "passed" or
# "failed", then what is said of it.
fuzz_one() {
    target=$1
    case $target in
        level) max_len=200000 ;;
        objects_csv|strings_text|piece) max_len=65536 ;;
        *) max_len=8192 ;;
    esac
    fuzzer="$build/fuzz_$target"
    work="$build/work-$target"
    rm -rf "$work"
    mkdir -p "$work"
    if [ ! -x "$fuzzer" ]; then
        echo "failed fuzz_$target: FAILED: $fuzzer is not there" >"$work/result"
        return
    fi
    seeds=$(ls "$corpus/$target" | wc -l)
    if [ -n "$runs" ]; then
        jobs=$(nproc)
        per_job=$(( (runs + jobs - 1) / jobs ))
        (cd "$work" && "../fuzz_$target" $limits -max_len=$max_len -runs=$per_job -jobs=$jobs -workers=$jobs \
            -artifact_prefix="./" -print_final_stats=1 "../corpus/$target" >/dev/null 2>&1)
        status=$?
        inputs=$(cat "$work"/fuzz-*.log 2>/dev/null | awk '/stat::number_of_executed_units/ {n += $2} END {print n + 0}')
        grep -hE 'ERROR|SUMMARY' "$work"/fuzz-*.log >"$work/errors" 2>/dev/null
    else
        "$fuzzer" $limits -max_len=$max_len -max_total_time="$seconds" -print_final_stats=1 \
            -artifact_prefix="$work/" "$corpus/$target" >"$work/log" 2>&1
        status=$?
        inputs=$(awk '/stat::number_of_executed_units/ {print $2}' "$work/log")
        grep -E 'ERROR|SUMMARY' "$work/log" >"$work/errors"
    fi
    findings=$(ls "$work" | grep -cE '^(crash|leak|timeout|oom|slow-unit)-')
    if [ "$status" -ne 0 ] || [ "$findings" -ne 0 ] || [ -z "$inputs" ] || [ "$inputs" -eq 0 ]; then
        echo "failed fuzz_$target: FAILED: from $seeds seeds, status $status, ${inputs:-no} inputs, $findings findings (see $work)" >"$work/result"
    else
        echo "passed fuzz_$target: from $seeds seeds, $inputs inputs, no findings" >"$work/result"
    fi
}

if [ -n "$runs" ]; then
    side_by_side=1
else
    side_by_side=$(nproc)
fi
running=0
for target in $targets; do
    fuzz_one "$target" &
    running=$((running + 1))
    if [ "$running" -ge "$side_by_side" ]; then
        wait
        running=0
    fi
done
wait

passed=0
failed=0
for target in $targets; do
    work="$build/work-$target"
    cat "$work/errors" 2>/dev/null
    result=$(cat "$work/result" 2>/dev/null || echo "failed fuzz_$target: FAILED: no result")
    case $result in
        passed*) passed=$((passed + 1)); echo "${result#passed }" ;;
        *) failed=$((failed + 1)); echo "${result#failed }" >&2 ;;
    esac
done
echo "fuzz: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
