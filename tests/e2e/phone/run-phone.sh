#!/usr/bin/env bash
# The first screens of the journey on the device host against the reference shop, full
# screen on an X display (Xvfb) of a phone's 1080 x 1920 pixels: the home screen, a
# category at two per row, a pinch of two fingers to four per row, the app sent to the
# background and brought back, a product opened from the list.
# Usage: run-phone.sh LUMO_PHONE SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
start_shop shop.log

LANG=en_US.UTF-8 LANGUAGE=en xvfb-run -a -s "-screen 0 1080x1920x24" \
  "$emulator" --shop "$shop_url" --storage "$work/app" --script "$scripts/phone.script" 2> app.log ||
  { cat app.log; exit 1; }

require_screenshots home list2 list4 foreground product
# 3.375 pixels a unit. The back button shows on the lists only.
"$png_check" differ home.png list2.png 0 0 200 135
# The pinch drew the list at another density; coming back keeps it.
"$png_check" differ list2.png list4.png 0 300 1080 1200
"$png_check" same list4.png foreground.png 0 0 1080 1800
# The product page lies white over the list.
"$png_check" differ list4.png product.png 0 300 1080 1200
"$png_check" colour product.png 60 1000 FFFFFF 4
echo "the device host end to end: all checks passed"
