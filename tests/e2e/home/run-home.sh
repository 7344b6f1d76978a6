#!/usr/bin/env bash
# The home screen against the reference shop: a first run, then a second run with the
# same storage whose answers come late.
# Usage: run-home.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
emulator=$1 shop=$2 png_check=$3 scripts=$4 work=$5

rm -rf "$work"
mkdir -p "$work"
cd "$work"

shop_pid=""
stop_shop() {
  if [ -n "$shop_pid" ]; then
    kill "$shop_pid" 2>/dev/null || true
    wait "$shop_pid" 2>/dev/null || true
    shop_pid=""
  fi
}
trap stop_shop EXIT

# Starts the shop on a free port with the given extra options; sets $port.
start_shop() {
  local log=$1
  shift
  "$shop" --listen 127.0.0.1:0 --db "$work/shop.db" --fast-hash "$@" 2> "$log" &
  shop_pid=$!
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's|^shop_service: listening on http://127.0.0.1:\([0-9]*\)$|\1|p' "$log")
    [ -n "$port" ] && return 0
    sleep 0.1
  done
  echo "the shop did not start"
  cat "$log"
  exit 1
}

run_app() {
  "$emulator" --headless --device 1080x1920 --shop "http://127.0.0.1:$port" --storage "$work/app" --script "$1"
}

pictures_in() { grep -c 'picture/' "$1" || true; }

start_shop first.log
run_app "$scripts/home.script"
stop_shop
start_shop second.log --latency-ms 3000
run_app "$scripts/restart.script"
stop_shop

for shot in home early later; do
  [ -f "$shot.png" ] || { echo "no screenshot $shot.png"; exit 1; }
done
first_pictures=$(pictures_in first.log)
echo "picture requests: first run $first_pictures, second run $(pictures_in second.log)"
[ "$first_pictures" -gt 0 ] || { echo "the first run fetched no pictures"; exit 1; }

# 3.375 pixels a unit. The top bar is white where the splash was (the splash's wall is
# not pure white) and the bars look the same in every shot.
"$png_check" colour home.png 60 60 FFFFFF 2
"$png_check" colour early.png 60 60 FFFFFF 2
"$png_check" same home.png early.png 0 0 1080 130
"$png_check" same home.png later.png 0 1790 1080 130
# Before any answer the first block's picture is its white square (the strip is still
# empty); once the pictures are in, the promotion strip and the pictures fill the area.
"$png_check" colour early.png 540 843 FFFFFF 2
"$png_check" differ early.png home.png 0 300 1080 1200
"$png_check" differ early.png later.png 0 300 1080 1200
echo "home screen end to end: all checks passed"
