#!/usr/bin/env bash
# The e2e scripts' shop steps fail a run whose shop ended with another status than 0 or
# left a sanitizer's report in its log, and pass one whose shop ended cleanly.
# Usage: run-shopcheck.sh SCRIPT_DIR WORK_DIR
set -euo pipefail
scripts=$1 work=$2
lib="$scripts/../lib/shop.sh"

# One run with the fake shop ending as END, stopped by STOP ("stop_shop", or "true" to
# leave it to the script's end); gives the run's status.
run_with() {
  local status=0
  FAKE_SHOP_END=$1 bash -c '
    set -euo pipefail
    source "$1"
    begin_e2e none "$2" none "$3" "$4"
    start_shop shop.log
    $5' run "$lib" "$scripts/fake-shop.sh" "$scripts" "$work/$1-$2" "$2" > "$work/$1-$2.out" 2>&1 || status=$?
  echo "$status"
}

mkdir -p "$work"
for stop in stop_shop true; do
  for end in clean status report; do
    status=$(run_with "$end" "$stop")
    echo "shop ending $end, stopped by $stop: run status $status"
    sed 's/^/  /' "$work/$end-$stop.out"
    case "$end" in
      clean) [ "$status" -eq 0 ] || { echo "a clean shop failed the run"; exit 1; } ;;
      *) [ "$status" -ne 0 ] || { echo "a shop ending '$end' passed the run"; exit 1; } ;;
    esac
  done
done
echo "shop checks: all passed"
