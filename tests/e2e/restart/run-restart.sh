#!/usr/bin/env bash
# Later starts against the reference shop, all with the storage of one first start:
# a restart with the shop up (timed against the first start, pictures counted), one with
# the shop stopped (the stored catalogue browsed), one after the shop's category stamp
# changed, and a first start and a product list on a 1536 x 2048 tablet.
# Usage: run-restart.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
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

# Starts the shop with its log in $1, on $port when set (the app's picture cache is kept
# per host and port), else on a free port that becomes $port.
port=""
start_shop() {
  local log=$1
  "$shop" --listen "127.0.0.1:${port:-0}" --db "$work/shop.db" --fast-hash 2> "$log" &
  shop_pid=$!
  for _ in $(seq 1 100); do
    grep -q '^shop_service: listening on' "$log" && break
    sleep 0.1
  done
  port=$(sed -n 's|^shop_service: listening on http://127.0.0.1:\([0-9]*\)$|\1|p' "$log")
  [ -n "$port" ] || { echo "the shop did not start"; cat "$log"; exit 1; }
}

# Runs a script in the emulator; $elapsed_ms is the whole run's time.
run_app() {
  local script=$1 device=$2 storage=$3
  local started
  started=$(date +%s%N)
  "$emulator" --headless --device "$device" --shop "http://127.0.0.1:$port" --storage "$storage" \
    --script "$scripts/$script"
  elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
}

pictures_in() { grep -c 'picture/' "$1" || true; }

start_shop first.log
run_app first.script 1080x1920 "$work/app"
first_ms=$elapsed_ms
stop_shop
start_shop online.log
run_app online.script 1080x1920 "$work/app"
restart_ms=$elapsed_ms
stop_shop
first_pictures=$(pictures_in first.log)
restart_pictures=$(pictures_in online.log)
echo "first start: idle after ${first_ms} ms, ${first_pictures} picture requests"
echo "restart: idle after ${restart_ms} ms, ${restart_pictures} picture requests"

run_app offline.script 1080x1920 "$work/app"

sqlite3 "$work/shop.db" "INSERT INTO meta(key, value) VALUES('category_modified', 'changed-by-e2e')
                         ON CONFLICT(key) DO UPDATE SET value = excluded.value"
start_shop stamp.log
run_app stamp.script 1080x1920 "$work/app"
stop_shop
grep -q '"lastCatMod":"changed-by-e2e"' "$work/app/prefs.conf" || { echo "the new category stamp was not stored"; exit 1; }

start_shop tablet.log
run_app tablet.script 1536x2048 "$work/tablet"
stop_shop

# A restart shows its pictures as soon as a first start does and asks for each shown
# picture at most twice (once for the stored catalogue, once for the answer's).
[ "$first_pictures" -gt 0 ] || { echo "the first start fetched no pictures"; exit 1; }
[ "$restart_pictures" -le $((2 * first_pictures)) ] || { echo "the restart asked for too many pictures"; exit 1; }
[ "$restart_ms" -le $((first_ms + 3000)) ] || { echo "the restart waited for its pictures"; exit 1; }

# 3.375 pixels a unit on the phone. Offline: the list, the scrolled list and the
# product page each differ from the screen before; the bars stay.
"$png_check" differ offline-home.png offline-list.png 0 300 1080 1200
"$png_check" differ offline-list.png offline-scrolled.png 0 300 1080 1200
"$png_check" differ offline-scrolled.png offline-product.png 0 300 1080 1200
"$png_check" colour offline-product.png 540 1000 FFFFFF 4
"$png_check" same offline-home.png offline-list.png 0 1790 1080 130
"$png_check" same offline-home.png offline-back.png 0 0 1080 135
# After the stamp changed, the home screen is the one of the first start (same
# categories, same pictures), not a white content area.
"$png_check" same first.png stamp.png 0 0 1080 135
"$png_check" not-colour stamp.png 540 1500 FFFFFF 8
"$png_check" same online.png stamp.png 0 1300 1080 450
# 4 pixels a unit on the tablet: the bars are centred (the middle destination's icon in
# the middle), the promotion banner fills the width, the grid lies in the middle.
"$png_check" not-colour tablet-home.png 768 1945 FFFFFF 8
"$png_check" not-colour tablet-home.png 20 500 FFFFFF 8
"$png_check" not-colour tablet-home.png 1516 500 FFFFFF 8
"$png_check" colour tablet-list.png 60 600 FFFFFF 4
"$png_check" not-colour tablet-list.png 200 600 FFFFFF 8
echo "restarts end to end: all checks passed"
