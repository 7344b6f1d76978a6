#!/usr/bin/env bash
# The pages of a 1536 x 2048 tablet against the reference shop: a product page, its zoom
# view, a sale product's page and the account page, each with its left and right margins alike.
# Usage: run-tablet.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"

start_shop shop.log
run_app app "$scripts/tablet.script" --device 1536x2048
stop_shop

require_screenshots page zoom sale account
# 4 pixels a unit. Each check is made at a point and at its mirror about the stage's
# middle (x 768), so that the left and right margins are alike.
mirrored() {
  local check=$1 shot=$2 x=$3 y=$4
  shift 4
  "$png_check" "$check" "$shot" "$x" "$y" "$@"
  "$png_check" "$check" "$shot" $((1536 - x)) "$y" "$@"
}
# The product page: the picture column 230 units wide in the middle, white beside it, and
# the strip across the stage.
mirrored not-colour page.png 320 1200 FFFFFF 8
mirrored colour page.png 296 1200 FFFFFF 4
mirrored colour page.png 8 1968 EEEEEE 4
# The zoom view covers the whole stage.
mirrored not-colour zoom.png 20 1000 FFFFFF 8
# The sale band above the strip spans the stage.
mirrored colour sale.png 8 1800 FD0000 8
# The account page: its 300-unit sign-in strip in the middle, white beside it.
mirrored colour account.png 180 620 EEEEEE 4
mirrored colour account.png 150 620 FFFFFF 4
echo "tablet pages end to end: all checks passed"
