# shellcheck shell=bash
# Steps the end-to-end scripts share: an empty work folder, the reference shop on a
# loopback port with a database of its own, the emulator headless against it, and the
# shop stopped when the script ends. Sourced by tests/e2e/*/run-*.sh under `set -euo pipefail`.

shop_pid=""
shop_log=""

# Takes the scripts' arguments EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR and
# works in an emptied WORK_DIR.
begin_e2e() {
  # shellcheck disable=SC2034 # png_check and scripts are for the sourcing script
  emulator=$1 shop=$2 png_check=$3 scripts=$4 work=$5
  rm -rf "$work"
  mkdir -p "$work"
  cd "$work" || exit 1
  trap stop_shop EXIT
}

# Starts the shop on a free port, its log in LOG, with the further shop options.
# Sets $port and $shop_url.
start_shop() {
  start_shop_on 0 "$@"
}

# Starts the shop on PORT (0: a free one), its log in LOG, with the further shop options.
# The database stays in the work folder from one start to the next.
start_shop_on() {
  local listen=$1 log=$2
  shift 2
  "$shop" --listen "127.0.0.1:$listen" --db "$work/shop.db" --fast-hash "$@" 2> "$log" &
  shop_pid=$!
  shop_log=$log
  wait_until_listening "$log"
}

# Waits up to ten seconds for the shop's "listening on" line in LOG; sets $port and $shop_url.
wait_until_listening() {
  local log=$1
  port=""
  for _ in $(seq 1 100); do
    port=$(sed -n 's|^shop_service: listening on http://127.0.0.1:\([0-9]*\)$|\1|p' "$log")
    [ -n "$port" ] && break
    kill -0 "$shop_pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$port" ] || { echo "the shop did not start"; cat "$log"; exit 1; }
  shop_url="http://127.0.0.1:$port"
}

# Stops the shop if it runs; $port and $shop_url stay, so the app can find it gone.
# Fails when the shop ended with another status than 0 (a crash, a sanitizer's exit
# code) or its log holds a sanitizer's report.
stop_shop() {
  [ -n "$shop_pid" ] || return 0
  local status=0
  kill "$shop_pid" 2>/dev/null || true
  wait "$shop_pid" 2>/dev/null || status=$?
  shop_pid=""
  if grep -qE '(ERROR|WARNING): [A-Za-z]*Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer' "$shop_log"; then
    echo "the shop's log $shop_log holds a sanitizer report:"
    cat "$shop_log"
    exit 1
  fi
  if [ "$status" -ne 0 ]; then
    echo "the shop exited with status $status; its log $shop_log:"
    tail -n 50 "$shop_log"
    exit 1
  fi
}

# Replays SCRIPT in the emulator, headless on a 1080 x 1920 phone against the shop, with
# the app's storage in the work folder's STORAGE and English as the device language; further
# emulator options follow (a later --device or --lang wins). The device host takes its
# languages from the system, as a phone does, so it is given English there.
run_app() {
  local storage=$1 script=$2 language=(--lang en)
  shift 2
  [ "$(basename "$emulator")" = lumo_phone ] && language=()
  LANG=en_US.UTF-8 LANGUAGE=en "$emulator" --headless --device 1080x1920 "${language[@]}" --shop "$shop_url" \
    --storage "$work/$storage" --script "$script" "$@"
}

# Fails unless each NAME.png was written.
require_screenshots() {
  local shot
  for shot in "$@"; do
    [ -f "$shot.png" ] || { echo "no screenshot $shot.png"; exit 1; }
  done
}

# How many picture requests the shop's LOG holds.
pictures_in() { grep -c 'picture/' "$1" || true; }

# Runs a query on the shop's database.
sql() { sqlite3 "$work/shop.db" "$1"; }

# The combination of product PRODUCT in size SIZE and colour COLOUR (English names).
combination() {
  sql "SELECT c.id FROM combination c
    JOIN combination_attribute s ON s.id_combination = c.id JOIN attribute sa ON sa.id = s.id_attribute
    JOIN combination_attribute k ON k.id_combination = c.id JOIN attribute ka ON ka.id = k.id_attribute
    WHERE c.id_product = $1 AND sa.name_en = '$2' AND ka.name_en = '$3'"
}
