# Sourced by the benchmark scripts: whole commands timed in alternation, medians.

# Microseconds the command took.
time_us() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null
  end=$(date +%s%N)
  echo $(( (end - start) / 1000 ))
}

median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# side_by_side RUNS OURS_FUNCTION PEER_FUNCTION [OURS_SETUP]: "ours_ms peer_ms ratio";
# OURS_SETUP runs untimed before each run of ours.
side_by_side() {
  local runs=$1 ours=$2 peer=$3 setup=${4:-true} ours_times=() peer_times=()
  for ((run = 0; run < runs; run++)); do
    "$setup"
    ours_times+=("$(time_us "$ours")")
    peer_times+=("$(time_us "$peer")")
  done
  awk -v o="$(median "${ours_times[@]}")" -v p="$(median "${peer_times[@]}")" \
    'BEGIN { printf "%10.1f %10.1f %7.2f\n", o / 1000, p / 1000, o / p }'
}

# Peak resident memory of a command, in KB.
peak_rss_kb() {
  local out
  out=$(mktemp)
  /usr/bin/time -f %M -o "$out" "$@" >/dev/null 2>&1 || true
  cat "$out"
  rm -f "$out"
}
