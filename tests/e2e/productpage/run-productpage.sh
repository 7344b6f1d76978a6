#!/usr/bin/env bash
# The product page against the reference shop: a sale product's page (band with the old
# price and the discount, pictures, swatches), a swatch scrolling the column, the zoom
# view opened by a tap and by a pinch, pinched out past 3 and in below cover-fit, closed
# with the close button, and the signed-out strip closing the page and opening the account page.
# Usage: run-productpage.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
start_shop shop.log

run_app app "$scripts/productpage.script"

require_screenshots page swatch zoom-tap zoom-closed zoom-pinch zoom-3 zoom-pinched-in zoom-again closed account
grep -q "reqProdStock 200" shop.log || { echo "the page did not ask for the stock"; exit 1; }
# 3.375 pixels a unit; the stage is 568 units high. The band lies right above the strip,
# the first swatch stands at the right edge, and the column's left margin is white.
"$png_check" colour page.png 34 1738 FD0000 8
"$png_check" colour page.png 34 1850 EEEEEE 4
"$png_check" not-colour page.png 1060 380 FFFFFF 8
"$png_check" colour page.png 60 1000 FFFFFF 4
# The swatch scrolled the column.
"$png_check" differ page.png swatch.png 150 120 780 1500
# Opened, the zoom view covers the page's white margins; closed, the page is as it was.
"$png_check" not-colour zoom-tap.png 20 200 FFFFFF 8
"$png_check" not-colour zoom-tap.png 20 1850 FFFFFF 8
"$png_check" same swatch.png zoom-closed.png 0 0 1080 1920
# The pinch scaled it further, past 3 it snapped to 3 (panned), and pinched in it closed.
"$png_check" differ zoom-tap.png zoom-pinch.png 0 120 1080 1600
"$png_check" differ zoom-pinch.png zoom-3.png 0 120 1080 1600
"$png_check" same swatch.png zoom-pinched-in.png 0 0 1080 1920
"$png_check" not-colour zoom-again.png 20 200 FFFFFF 8
# The close button took the zoom view, then the page: the list shows again. The
# signed-out strip closed the reopened page and opened the account page over the list.
"$png_check" differ page.png closed.png 0 120 1080 1600
"$png_check" differ closed.png account.png 0 0 1080 1920
echo "product page end to end: all checks passed"
