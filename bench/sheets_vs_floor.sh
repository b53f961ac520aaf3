#!/usr/bin/env bash
# Card sheets side by side with the floor: `emissar --pdf`, as a user runs it, against
# card_sheet_floor (the same fixed card drawn with bare QPainter onto QPdfWriter), the two
# alternating in one run so that the machine's drift touches both alike. Per job: median wall
# times, Emissar's speed as a fraction of the floor's, and the peak memory (max RSS) of both.
# The targets are printed beside the figures as information: a missed target does not fail the
# script (timings on a shared machine are noisy), a failed run does.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build-release"
RUNS=5
JOBS=100000,2000,4
CARD_TEXT="$ROOT/tests/data/rtf/libreoffice.rtf"
FOOTER="Sorteio pela Loteria Federal"

usage() {
    cat <<'USAGE'
Usage: bench/sheets_vs_floor.sh [--runs N] [--jobs LIST] [--build DIR]

  --runs N      runs of each program per job (default 5)
  --jobs LIST   comma-separated, of: 100000, 2000, 4 (default all three)
                  100000  100000x1, all cards, 4 per sheet      floor N=100000
                  2000    2000x5 mixed, all cards               floor N=2000
                  4       2000x5 mixed, --cards 1-4             floor N=4
                every job with card text (tests/data/rtf/libreoffice.rtf) and a footer
  --build DIR   the Release build holding emissar/emissar and bench/card_sheet_floor
                (default build-release/)
USAGE
}

fail() {
    printf 'sheets_vs_floor: %s\n' "$*" >&2
    exit 1
}

while [ $# -gt 0 ]; do
    case "$1" in
        --runs) RUNS="${2:-}"; shift 2 ;;
        --jobs) JOBS="${2:-}"; shift 2 ;;
        --build) BUILD="$(cd "${2:-}" && pwd)"; shift 2 ;;
        -h|--help) usage; exit 0 ;;
        *) usage >&2; fail "unknown option: $1" ;;
    esac
done
[[ "$RUNS" =~ ^[1-9][0-9]*$ ]] || fail "--runs takes a whole number from 1"
EMISSAR="$BUILD/emissar/emissar"
FLOOR="$BUILD/bench/card_sheet_floor"
for f in "$EMISSAR" "$FLOOR"; do
    [ -x "$f" ] || fail "$f is missing: build the Release build first (./zelvora bench)"
done
[ -x /usr/bin/time ] || fail "/usr/bin/time is missing (Debian package: time)"

# A job is named by its number of cards, which the floor draws too; these are its options for
# emissar (besides the card text and footer).
emissar_options() {
    case "$1" in
        100000) echo --model 100000x1 --sheet 4 ;;
        2000) echo --model 2000x5 --mixed --sheet 4 ;;
        4) echo --model 2000x5 --mixed --sheet 4 --cards 1-4 ;;
        *) return 1 ;;
    esac
}
target() {
    case "$1" in
        100000) echo "speed >= 1.0x" ;;
        2000) echo "speed >= 0.9x" ;;
        4) echo "time <= 2x the floor's" ;;
    esac
}

IFS=, read -r -a jobs <<<"$JOBS"
for job in "${jobs[@]}"; do
    emissar_options "$job" >/dev/null || fail "unknown job: $job (jobs: 100000, 2000, 4)"
done

WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# A runtime folder of its own, so that an Emissar the user has open elsewhere does not hold
# the one-Emissar lock the batch takes.
mkdir -m 700 "$WORK/runtime"
export XDG_RUNTIME_DIR="$WORK/runtime"

# measure LOG COMMAND...: runs it; its wall time in TOOK_US, its max RSS in TOOK_KB.
measure() {
    local log="$1" start end
    shift
    start=$(date +%s%N)
    /usr/bin/time -f %M -o "$WORK/rss" "$@" >"$log" 2>&1 || {
        cat "$log" >&2
        fail "this run failed: $*"
    }
    end=$(date +%s%N)
    TOOK_US=$(((end - start) / 1000))
    TOOK_KB=$(tail -n 1 "$WORK/rss")
}

median() {
    printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 }
        END { printf "%.0f\n", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
smallest() { printf '%s\n' "$@" | sort -n | head -n 1; }
largest() { printf '%s\n' "$@" | sort -n | tail -n 1; }
# divide A B [DECIMALS]
divide() { awk -v a="$1" -v b="$2" -v d="${3:-2}" 'BEGIN { printf "%.*f", d, a / b }'; }
seconds() { divide "$1" 1000000 3; }

# report_program NAME "MICROSECONDS..." "KILOBYTES...": one line of the job's table.
report_program() {
    local -a times sizes
    read -r -a times <<<"$2"
    read -r -a sizes <<<"$3"
    printf '  %-8s median %7.3f s (%.3f to %.3f)   peak memory %6.1f MB\n' "$1" \
        "$(seconds "$(median "${times[@]}")")" "$(seconds "$(smallest "${times[@]}")")" \
        "$(seconds "$(largest "${times[@]}")")" "$(divide "$(largest "${sizes[@]}")" 1024 1)"
}

declare -A EMISSAR_PEAK # job -> kB, for the memory's flatness

run_job() {
    local job="$1" folder pdf r program
    local -a options floor_us=() floor_kb=() emissar_us=() emissar_kb=()
    read -r -a options <<<"$(emissar_options "$job")"
    options+=(--text "$CARD_TEXT" --footer "$FOOTER")
    folder="$WORK/rifa-$job"
    pdf="$WORK/sheets.pdf"

    echo
    echo "job $job: $RUNS runs each, alternating"
    echo "  floor:   card_sheet_floor $job FLOOR.pdf"
    echo "  emissar: emissar --pdf SHEETS.pdf $(printf '%q ' "${options[@]}")FOLDER"
    # The folder's tables are built here, untimed, by the same job once in full: every timed
    # run then finds the folder as the one before it left it.
    measure "$WORK/prepare.log" "$EMISSAR" --pdf "$pdf" "${options[@]}" --nova-pasta "$folder"
    for ((r = 1; r <= RUNS; r++)); do
        # Each goes first in every other round, so neither always finds the caches the other left.
        local order=(floor emissar)
        ((r % 2)) || order=(emissar floor)
        for program in "${order[@]}"; do
            if [ "$program" = floor ]; then
                measure "$WORK/floor.log" "$FLOOR" "$job" "$pdf"
                floor_us+=("$TOOK_US") floor_kb+=("$TOOK_KB")
            else
                measure "$WORK/emissar.log" "$EMISSAR" --pdf "$pdf" "${options[@]}" "$folder"
                emissar_us+=("$TOOK_US") emissar_kb+=("$TOOK_KB")
            fi
            [ -s "$pdf" ] || fail "$program wrote no PDF"
            rm -f "$pdf"
        done
    done

    report_program floor "${floor_us[*]}" "${floor_kb[*]}"
    report_program emissar "${emissar_us[*]}" "${emissar_kb[*]}"
    local floor_time emissar_time
    floor_time=$(median "${floor_us[@]}")
    emissar_time=$(median "${emissar_us[@]}")
    EMISSAR_PEAK[$job]=$(largest "${emissar_kb[@]}")
    echo "  emissar's speed: $(divide "$floor_time" "$emissar_time")x the floor's" \
        "(its time: $(divide "$emissar_time" "$floor_time")x the floor's);" \
        "target: $(target "$job")"
}

echo "Card sheets against the floor (medians of $RUNS runs; peak = the largest max RSS of a run)"
echo "emissar: $EMISSAR"
echo "floor:   $FLOOR"
echo "The timings are wall times on a shared machine: read them as noisy."
for job in "${jobs[@]}"; do
    run_job "$job"
done
if [ -n "${EMISSAR_PEAK[100000]:-}" ] && [ -n "${EMISSAR_PEAK[2000]:-}" ]; then
    echo
    echo "memory flatness: emissar's peak for 100000 cards / for 2000 cards =" \
        "$(divide "${EMISSAR_PEAK[100000]}" "${EMISSAR_PEAK[2000]}")x; target: <= 1.2x"
fi
