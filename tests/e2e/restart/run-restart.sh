#!/usr/bin/env bash
# Later starts against the reference shop, all with the storage of one first start:
# a restart with the shop up (timed against the first start, pictures counted, then a
# product list seen), one with the shop stopped (the stored catalogue browsed, its
# pictures from the disk cache), one after the shop's category stamp
# changed, and a first start and a product list on a 1536 x 2048 tablet.
# Usage: run-restart.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"

# Replays SCRIPT with the app's storage in STORAGE and the further emulator options;
# $elapsed_ms is the whole run's time.
timed_run() {
  local storage=$1 script=$2
  shift 2
  local started
  started=$(date +%s%N)
  run_app "$storage" "$scripts/$script" "$@"
  elapsed_ms=$(( ($(date +%s%N) - started) / 1000000 ))
}

# Every start after the first keeps the shop's port: the app's picture cache is kept per
# host and port.
start_shop first.log
timed_run app first.script
first_ms=$elapsed_ms
stop_shop
start_shop_on "$port" online.log
timed_run app online.script
restart_ms=$elapsed_ms
restart_pictures=$(pictures_in online.log)
run_app app "$scripts/browse.script"
stop_shop
first_pictures=$(pictures_in first.log)
echo "first start: idle after ${first_ms} ms, ${first_pictures} picture requests"
echo "restart: idle after ${restart_ms} ms, ${restart_pictures} picture requests"

run_app app "$scripts/offline.script"

sql "INSERT INTO meta(key, value) VALUES('category_modified', 'changed-by-e2e')
  ON CONFLICT(key) DO UPDATE SET value = excluded.value"
start_shop_on "$port" stamp.log
run_app app "$scripts/stamp.script"
stop_shop
grep -q '"lastCatMod":"changed-by-e2e"' "$work/app/prefs.conf" || { echo "the new category stamp was not stored"; exit 1; }

start_shop_on "$port" tablet.log
run_app tablet "$scripts/tablet.script" --device 1536x2048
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
# Without the shop the pictures come from the disk cache: the first category's picture,
# and the list's first thumbnail and its first scrolled one, not white placeholders.
"$png_check" not-colour offline-home.png 540 400 FFFFFF 8
"$png_check" not-colour offline-list.png 270 400 FFFFFF 8
"$png_check" not-colour offline-scrolled.png 270 1100 FFFFFF 8
# After the stamp changed, the home screen is the one of the first start (same
# categories, same pictures), not a white content area. The offline run opened a
# product, so from then on the recently viewed strip stands over the categories: the
# home screen it came back to is the one to compare with.
"$png_check" same first.png stamp.png 0 0 1080 135
"$png_check" not-colour stamp.png 540 1600 FFFFFF 8
"$png_check" same offline-back.png stamp.png 0 1300 1080 450
# 4 pixels a unit on the tablet: the bars are centred (the middle destination's icon in
# the middle), the promotion banner fills the width, the grid lies in the middle.
"$png_check" not-colour tablet-home.png 768 1945 FFFFFF 8
"$png_check" not-colour tablet-home.png 20 500 FFFFFF 8
"$png_check" not-colour tablet-home.png 1516 500 FFFFFF 8
"$png_check" colour tablet-list.png 60 600 FFFFFF 4
"$png_check" not-colour tablet-list.png 200 600 FFFFFF 8
echo "restarts end to end: all checks passed"
