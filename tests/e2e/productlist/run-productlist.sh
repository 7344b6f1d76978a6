#!/usr/bin/env bash
# The product list against the reference shop: home screen, a category at two per row,
# a product page opened and closed,
# a pinch out to one per row, two pinches in to four per row, a search, back home.
# Usage: run-productlist.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
start_shop shop.log

run_app app "$scripts/productlist.script"

require_screenshots home list2 product closed list1 list4 search back
# 3.375 pixels a unit. The back button shows on the lists only.
"$png_check" differ home.png list2.png 0 0 200 135
"$png_check" same home.png back.png 0 0 1080 135
# A tapped product opens its page over the list; closing it shows the list unchanged.
"$png_check" differ list2.png product.png 0 300 1080 1200
"$png_check" colour product.png 60 1000 FFFFFF 4
"$png_check" same list2.png closed.png 0 0 1080 1800
# Each density draws the content area differently.
"$png_check" differ list2.png list1.png 0 300 1080 1200
"$png_check" differ list2.png list4.png 0 300 1080 1200
# Four per row: the fourth column holds a picture; after the search only three match.
"$png_check" differ list4.png search.png 830 300 200 300
"$png_check" colour search.png 940 450 FFFFFF 4
echo "product list end to end: all checks passed"
