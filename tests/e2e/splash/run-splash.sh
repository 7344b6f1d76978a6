#!/usr/bin/env bash
# The splash on a first start: the picture shows and the wheel turns while the shop has
# not answered yet, and it stands still in the background. With no shop at all, the
# splash gives way to the home screen telling that the shop cannot be reached.
# Usage: run-splash.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
# A shop that answers nothing within the script's 1.5 s: the first load is on its way.
start_shop shop.log --latency-ms 5000
run_app waiting "$scripts/splash.script" 2>> app.log
stop_shop

# Port 9 on loopback refuses connections: the first load is lost at once.
shop_url=http://127.0.0.1:9
run_app unreachable "$scripts/unreachable.script" 2>> app.log

require_screenshots splash splash2 asleep asleep2 awake unreachable
# The splash picture's light wall above the wordmark (not the black of an empty frame).
"$png_check" colour splash.png 540 60 FBFAF8 16
# The wheel: centre at (160, 369.2) units of the splash frame, 3.38 pixels a unit.
wheel="490 1198 100 100"
# shellcheck disable=SC2086 # the wheel's rectangle is four arguments
"$png_check" differ splash.png splash2.png $wheel
# shellcheck disable=SC2086
"$png_check" same asleep.png asleep2.png $wheel
# shellcheck disable=SC2086
"$png_check" differ asleep2.png awake.png $wheel
# Without a shop the splash is gone: the message box's dark backdrop covers the screen.
"$png_check" differ splash.png unreachable.png 0 0 1080 300
echo "splash end to end: all checks passed"
