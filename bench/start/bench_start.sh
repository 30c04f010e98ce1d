#!/bin/bash
# Start benchmark: zul_start from the start of its process to the main
# window painted, over a data folder of sample games, with the scheduled
# backup not due and due; beside it the sqlite3 command-line program's
# ".backup" of the same file followed by "gzip -6" of the copy.
#
#   bench/start/bench_start.sh BUILD_FOLDER DATA_FOLDER [RUNS]
#
# DATA_FOLDER holds ZUL.db, filled once by
#   BUILD_FOLDER/tools/zul_sample_data --seasons 100 --games N DATA_FOLDER
# The programs run in a scratch home under their own Xvfb; the data folder is
# used in place (the backup files they write into it are removed afterwards).
#
# The main window counts as painted at its first painting after its show
# sequence ran to its end (data module open, views arranged, calendar given
# its games): zul_main notes that moment in the file that ZUL_PAINT_PROBE
# names, right after the painted window went to the X server. Processor
# times are those of zul_start (all of it) and of zul_main up to that point
# (its ticks of processor time when the note is seen, a resolution of 10 ms).
set -euo pipefail

build=$(cd "${1:?build folder}" && pwd)
data=$(cd "${2:?data folder}" && pwd)
runs=${3:-3}
bin="$build/bin"
[ -x "$bin/zul_start" ] && [ -x "$bin/zul_main" ] || { echo "Build zul_start and zul_main first." >&2; exit 2; }
[ -f "$data/ZUL.db" ] || { echo "$data holds no ZUL.db." >&2; exit 2; }

scratch=$(mktemp -d /tmp/zul_bench_start.XXXXXX)
xvfb_pid=
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -f "$data"/zul_backup*.bkp
    rm -rf "$scratch"
}
trap cleanup EXIT

export HOME="$scratch/home" XDG_CONFIG_HOME="$scratch/config" XDG_DATA_HOME="$scratch/share" \
       XDG_RUNTIME_DIR="$scratch/runtime" TMPDIR="$scratch/tmp" QT_QPA_PLATFORM=xcb \
       ZUL_PAINT_PROBE="$scratch/painted"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR" "$TMPDIR"
chmod 700 "$XDG_RUNTIME_DIR"
ln -s "$data" "$XDG_DATA_HOME/ZUL"
settings="$XDG_CONFIG_HOME/Quillmoor/Whistlebook.conf"

display=$((100 + RANDOM % 800))
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
sleep 1

now_ns() { date +%s%N; }
ticks_of() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo -1; }
tick_ms=$((1000 / $(getconf CLK_TCK)))

# One start; prints "wall_ms cpu_ms".
start_once() {
    local started window pid ticks painted
    rm -f "$ZUL_PAINT_PROBE"
    started=$(now_ns)
    /usr/bin/time -f '%U %S' -o "$scratch/start_cpu" "$bin/zul_start" >/dev/null 2>&1 &
    local start_pid=$!
    while [ ! -s "$ZUL_PAINT_PROBE" ]; do
        if [ $((($(now_ns) - started) / 1000000000)) -ge 300 ]; then
            echo "No main window painted after 300 s; the start's log: $TMPDIR/zul_start.log" >&2
            exit 1
        fi
        sleep 0.005
    done
    window=$(xdotool search --name '^Whistlebook$' | head -n 1)
    pid=$(xdotool getwindowpid "$window")
    ticks=$(ticks_of "$pid")
    painted=$(head -n 1 "$ZUL_PAINT_PROBE")
    kill "$pid"
    while kill -0 "$pid" 2>/dev/null; do sleep 0.05; done
    wait "$start_pid"
    read -r user system <"$scratch/start_cpu"
    echo "$((painted - started / 1000000)) $(awk -v u="$user" -v s="$system" -v t="$ticks" -v ms="$tick_ms" \
        'BEGIN { printf "%d", (u + s) * 1000 + t * ms }')"
}

set_backup_last() {
    sed -i "s|^AutomaticBackupLast=.*|AutomaticBackupLast=$1|" "$settings"
}

# The first start writes the settings (and checks the structure once).
start_once >/dev/null
recent=$(sed -n 's/^AutomaticBackupLast=//p' "$settings")
long_ago=$(echo "$recent" | sed 's/20[0-9][0-9]/2000/')
sed -i 's/^AutomaticUpdate=.*/AutomaticUpdate=0/; s/^AutomaticOptimize=.*/AutomaticOptimize=0/' "$settings"

size=$(stat -c %s "$data/ZUL.db")
echo "Data: $data/ZUL.db, $((size / 1048576)) MB; $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "| Run | Backup not due: wall / processor (ms) | Backup due: wall / processor (ms) | sqlite3 .backup + gzip -6: wall / processor (ms) |"
echo "|---|---|---|---|"
for run in $(seq 1 "$runs"); do
    set_backup_last "$recent"
    read -r plain_wall plain_cpu < <(start_once)
    rm -f "$data"/zul_backup*.bkp
    set_backup_last "$long_ago"
    read -r due_wall due_cpu < <(start_once)
    rm -f "$data"/zul_backup*.bkp
    copy="$scratch/copy.db"
    rm -f "$copy" "$copy.gz"
    started=$(now_ns)
    /usr/bin/time -f '%U %S' -o "$scratch/cli_cpu1" sqlite3 "$data/ZUL.db" ".backup '$copy'"
    /usr/bin/time -f '%U %S' -o "$scratch/cli_cpu2" gzip -6 "$copy"
    cli_wall=$((($(now_ns) - started) / 1000000))
    cli_cpu=$(cat "$scratch/cli_cpu1" "$scratch/cli_cpu2" | awk '{ t += ($1 + $2) * 1000 } END { printf "%d", t }')
    rm -f "$copy.gz"
    echo "| $run | $plain_wall / $plain_cpu | $due_wall / $due_cpu | $cli_wall / $cli_cpu |"
done
echo "Load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
