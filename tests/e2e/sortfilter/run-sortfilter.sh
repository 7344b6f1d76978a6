#!/usr/bin/env bash
# Sorting and filtering "New arrivals" against the reference shop: the choices page
# counts what a choice keeps, the list shows the products on sale from the cheapest and
# then from the dearest, a search narrows the filtered list, the choice stays when the
# list is opened again and is gone after a restart. The order is checked on the
# thumbnails' picture colours, the product pictures being drawn in the product's colour.
# Usage: run-sortfilter.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
start_shop shop.log

listed="FROM product p JOIN product_category c ON c.id_product = p.id
  WHERE c.id_category = 11 AND p.active = 1 AND CAST(p.my_price AS REAL) <> 0"
on_sale="$listed AND CAST(p.price * 1.27 + 0.5 AS INTEGER) <> CAST(p.my_price * 1.27 + 0.5 AS INTEGER)"
gross="CAST(p.my_price * 1.27 + 0.5 AS INTEGER)"
all=$(sql "SELECT COUNT(*) $listed")
sale_count=$(sql "SELECT COUNT(*) $on_sale")
[ "$sale_count" -ge 2 ] && [ "$sale_count" -lt "$all" ] ||
  { echo "the sample shop's new arrivals no longer mix products on sale with others"; exit 1; }
default_first=$(sql "SELECT p.name_en $listed ORDER BY p.id DESC LIMIT 1")
[ "$(sql "SELECT COUNT(*) $on_sale AND p.name_en = '$default_first'")" = 0 ] ||
  { echo "the sample shop's newest new arrival is on sale"; exit 1; }
cheapest=$(sql "SELECT p.id $on_sale ORDER BY $gross, p.id DESC LIMIT 1")
dearest=$(sql "SELECT p.id $on_sale ORDER BY $gross DESC, p.id DESC LIMIT 1")
cheapest_name=$(sql "SELECT name_en FROM product WHERE id = $cheapest")
dearest_name=$(sql "SELECT name_en FROM product WHERE id = $dearest")
# The search keeps the dearest product on sale and not the cheapest: its last word.
search=${dearest_name##* }
[ "${cheapest_name##* }" != "$search" ] || { echo "the products on sale share their last word"; exit 1; }
# The colour a product's first picture is drawn in.
colour_of() { sql "SELECT SUBSTR(color, 2) FROM image WHERE id_product = $1 ORDER BY position LIMIT 1"; }

for script in sortfilter restart; do
  sed -e "s|@DEFAULT_FIRST@|$default_first|g" -e "s|@ALL@|$all|g" -e "s|@ON_SALE@|$sale_count|g" \
    -e "s|@CHEAPEST_ON_SALE@|$cheapest_name|g" -e "s|@SEARCHED_ON_SALE@|$dearest_name|g" \
    -e "s|@SEARCH@|$search|g" "$scripts/$script.script" > "$script.script"
done
run_app app sortfilter.script 2>> app.log
run_app app restart.script 2>> app.log

require_screenshots list-default choices list-price-up list-price-down list-searched list-again list-restarted
# 3.375 pixels a unit. The first thumbnail's picture (its left column, upper half) shows
# the cheapest product on sale first, then the dearest.
"$png_check" colour list-price-up.png 120 420 "$(colour_of "$cheapest")" 40
"$png_check" colour list-price-down.png 120 420 "$(colour_of "$dearest")" 40
"$png_check" colour list-searched.png 120 420 "$(colour_of "$dearest")" 40
"$png_check" differ list-default.png list-price-up.png 0 360 1080 900
echo "sort and filter end to end: all checks passed"
