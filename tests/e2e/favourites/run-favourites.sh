#!/usr/bin/env bash
# Favourites and recently viewed products against the reference shop: a first start
# makes the cardigan (63) a favourite on its page and the coat (62) from its heart in the
# list; the settings file keeps both and the two products opened. A restart finds both
# in the favourites list, opened from the home screen's top bar. Then the shop takes the
# coat off sale, and the next start shows it as no longer available until its heart
# takes it out.
# Usage: run-favourites.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"


start_shop shop.log
[ "$(sql "SELECT name_en FROM product WHERE id = 63")" = "Classic knitted cardigan" ] &&
  [ "$(sql "SELECT name_en FROM product WHERE id = 62")" = "Minimal light coat" ] ||
  { echo "the sample shop no longer has the cardigan as 63 and the coat as 62"; exit 1; }
run_app app "$scripts/add.script"
stored() { grep -o "\"$1\":\[[^]]*\]" app/prefs.conf || true; }
[ "$(stored favourites)" = '"favourites":["62","63"]' ] || { echo "favourites stored: $(stored favourites)"; exit 1; }
[ "$(stored recentlyViewed)" = '"recentlyViewed":["62","63"]' ] ||
  { echo "recently viewed stored: $(stored recentlyViewed)"; exit 1; }

run_app app "$scripts/restart.script"

sql "UPDATE product SET active = 0, date_upd = datetime('now', '+1 minute') WHERE id = 62"
stop_shop
start_shop_on "$port" shop-again.log
run_app app "$scripts/gone.script"
stop_shop
[ "$(stored favourites)" = '"favourites":["63"]' ] || { echo "favourites after the removal: $(stored favourites)"; exit 1; }

require_screenshots product-heart list-hearts home-recent favourites favourites-gone favourites-removed
# 3.375 pixels a unit. The page's heart is filled red; the coat's heart in the list too,
# the cardigan's beside it was filled on its page.
"$png_check" colour product-heart.png 57 47 D0021B 40
"$png_check" colour list-hearts.png 1005 408 D0021B 40
"$png_check" colour list-hearts.png 483 408 D0021B 40
echo "favourites end to end: all checks passed"
