#!/usr/bin/env bash
# The home screen against the reference shop: a first run, then a second run with the
# same storage whose answers come late.
# Usage: run-home.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"

start_shop first.log
run_app app "$scripts/home.script"
stop_shop
start_shop second.log --latency-ms 3000
run_app app "$scripts/restart.script"
stop_shop

require_screenshots home early later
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
