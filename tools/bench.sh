#!/usr/bin/env bash
# Builds the benchmarks, makes the two database files (the delivered one and the large one of
# tools/make-big-database.sh), runs what the user waits for on both and prints one table:
# what, size, median, target. Timing is measured here, never asserted (not part of tools/test.sh).
#
#   tools/bench.sh [REPETITIONS]     # default 3 repetitions of each measurement
#
# The raw Google Benchmark JSON lands in build/bench-run/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${DRENOLIT_BUILD_DIR:-$root/build}"
reps="${1:-3}"

"$root/tools/install-deps.sh"
"$root/tools/build.sh"

out="$build/bench-run"
rm -rf "$out"
mkdir -p "$out"
delivered="$build/data/BASE.FDB"
# The build makes the large file with tools/make-big-database.sh.
big="$build/bench/BASE-big.FDB"
# A kind of the large file with 100 pollutants of its own.
big_kind="Производственная площадка 0003"
big_territory="Промышленно-урбанизированные"

# Measured where the users are: a Russian desktop.
export QT_QPA_PLATFORM=offscreen LC_ALL=ru_RU.UTF-8 LANG=ru_RU.UTF-8
bin="$build/bench"

# run NAME PROGRAM [ARGS...]: one benchmark program, its aggregates into NAME.json.
run() {
    local name="$1"
    shift
    echo "… $name" >&2
    "$@" --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
        --benchmark_out="$out/$name.json" --benchmark_out_format=json >/dev/null
}

# The engine's first attach happens once per process: a fresh process for each repetition.
for i in $(seq "$reps"); do
    DRENOLIT_BENCH_DATABASE="$delivered" "$bin/drenolit_app_bench" --benchmark_filter=BM_FirstAttach \
        --benchmark_out="$out/attach-delivered-$i.json" --benchmark_out_format=json >/dev/null
    DRENOLIT_BENCH_DATABASE="$big" "$bin/drenolit_app_bench" --benchmark_filter=BM_FirstAttach \
        --benchmark_out="$out/attach-big-$i.json" --benchmark_out_format=json >/dev/null
done
DRENOLIT_BENCH_DATABASE="$delivered" run app-delivered "$bin/drenolit_app_bench" \
    --benchmark_filter='BM_ExecToData|BM_StartUp|BM_OkToResults|BM_Pick'
# OK for 100 pollutants on the delivered file with one kind added, as the core-level run bench has it.
DRENOLIT_BENCH_POLLUTANTS=100 DRENOLIT_BENCH_KIND="Предприятие со многими веществами" \
    run app-delivered-100 "$bin/drenolit_app_bench" --benchmark_filter='BM_OkToResults'
DRENOLIT_BENCH_DATABASE="$big" DRENOLIT_BENCH_KIND="$big_kind" DRENOLIT_BENCH_TERRITORY="$big_territory" \
    run app-big "$bin/drenolit_app_bench" --benchmark_filter='BM_ExecToData|BM_StartUp|BM_OkToResults|BM_Pick'
run run "$bin/drenolit_run_bench"
run report "$bin/drenolit_report_bench"
run output "$bin/drenolit_output_bench"
run summary "$bin/drenolit_summary_bench"
run reference "$bin/drenolit_reference_bench" --benchmark_filter='BM_OpenWindow|BM_Save1000Rows'
run reference-import "$bin/drenolit_reference_bench" --benchmark_filter='BM_Import'
run batch "$bin/drenolit_batch_bench" --benchmark_filter='/1000/|/1000$'
run scale "$bin/drenolit_scale_bench" --benchmark_filter='BM_XmlExport|BM_MainResults|BM_StartOnCurrentFile'
run journal "$bin/drenolit_journal_bench" --benchmark_filter='BM_JournalOpen|BM_JournalFilter|BM_RunWithJournalOpen|BM_Run/pollutants:100'
run store "$bin/drenolit_store_bench"
run number "$bin/drenolit_bench" --benchmark_min_time=0.2

# Memory of the real program: idle once started (the splash has gone), and after OK has calculated
# 100 pollutants in the windows (the test child that presses OK on its own).
memory() { # NAME PID
    grep -E '^(VmRSS|VmHWM):' "/proc/$2/status" | awk -v n="$1" '{print n, $1, $2}' >>"$out/memory.txt"
}
held() { # PID FILE
    for fd in /proc/"$1"/fd/*; do
        [ "$(readlink -f "$fd" 2>/dev/null)" = "$(readlink -f "$2")" ] && return 0
    done
    return 1
}
: >"$out/memory.txt"
for db in delivered big; do
    work="$(mktemp -d)"
    cp "$([ $db = delivered ] && echo "$delivered" || echo "$big")" "$work/BASE.FDB"
    (cd "$work" && exec "$build/src/app/drenolit") &
    pid=$!
    for _ in $(seq 300); do held "$pid" "$work/BASE.FDB" && break; sleep 0.1; done
    sleep 5 # the splash stays 4 s; then the program waits for the user
    memory "idle-$db" "$pid"
    kill -TERM "$pid"
    wait "$pid" || true
    if [ $db = big ]; then
        (cd "$work" && exec "$build/tests/faults/fault_calculating_child" 0 "$big_territory" "$big_kind") >"$work/out" &
        pid=$!
        for _ in $(seq 600); do grep -q '^calculated' "$work/out" 2>/dev/null && break; sleep 0.1; done
        memory "calculated-$db" "$pid"
        kill -TERM "$pid"
        wait "$pid" || true
    fi
    rm -rf "$work"
done

{
    echo "Машина: $(nproc) ядер, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//'), загрузка: $(cut -d' ' -f1-3 /proc/loadavg)"
    echo
    /usr/bin/python3 "$root/tools/bench-table.py" "$out"
} | tee "$out/table.md"
