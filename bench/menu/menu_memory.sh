#!/usr/bin/env bash
# Usage: menu_memory.sh VAULTIX
# Resident memory of the catalog program waiting at its main menu against dialog(1)
# waiting at a menu of the same eight lines (the title and the seven items), each in
# tmux at 80 x 25, read from /proc once the menu is on the screen; medians of five
# alternating starts.
set -euo pipefail

here=$(dirname "$(realpath "$0")")
source "$here/../support/side_by_side.sh"
program=$(realpath "$1")
runs=5
work=$(mktemp -d)
socket="vaultix-menu-bench-$$"
trap 'tmux -L "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
mkdir -p "$work/cms/DATA"
printf '%s\r\n' "$work/cms" > "$work/VAULTIX.CFG"
cat > "$work/dialog.sh" <<'SH'
exec dialog --title "Main Menu" --menu "" 15 30 7 1 "Log New Files" 2 "Sort Directory" \
  3 "Add Descriptions" 4 "Browse" 5 "Load Data File" 6 "Import BBS List" 7 "Exit"
SH

# rss_at_menu TEXT COMMAND: the VmRSS in KB of COMMAND once the screen shows TEXT.
rss_at_menu() {
  local text=$1 command=$2 pid kb
  tmux -L "$socket" new-session -d -s menu -x 80 -y 25 -c "$work" "exec $command"
  for _ in $(seq 200); do
    if tmux -L "$socket" capture-pane -p -t menu 2>/dev/null | grep -q "$text"; then break; fi
    sleep 0.05
  done
  sleep 0.3  # the menu has settled
  pid=$(tmux -L "$socket" display -p -t menu '#{pane_pid}')
  kb=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  tmux -L "$socket" kill-server
  echo "$kb"
}

ours=() peers=()
for ((run = 0; run < runs; run++)); do
  ours+=("$(rss_at_menu "Sort Directory" "$(printf '%q' "$program")")")
  peers+=("$(rss_at_menu "Sort Directory" "bash $work/dialog.sh")")
done
echo "main menu resident memory / dialog's, medians of $runs alternating starts"
awk -v o="$(median "${ours[@]}")" -v p="$(median "${peers[@]}")" \
  'BEGIN { printf "%10s %10s %7s\n%10d %10d %7.2f\n", "ours KB", "dialog KB", "ratio", o, p, o / p }'
