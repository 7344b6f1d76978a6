#!/usr/bin/env bash
# The size and colour selector against the reference shop, signed in. The shop puts every
# product into "New arrivals" (the first category of the home screen), so each run opens
# that list and searches for its product. A registered customer is put into the app's
# settings file after a first start. Then:
# - a cardigan (63): its selector with nothing chosen; size L and colour Navy chosen (one
#   piece in stock); the quantity raised to 2 (the limited-stock text), lowered again and
#   the line added: the shop's database must then hold that row in the customer's cart;
# - a beanie of one colour and one size (14): its selector opens with both chosen;
# - a scarf in colours only (13): a colour chosen, the strip asks for a size;
# - a belt (15): its page with pictures three times as wide as tall.
# Usage: run-selector.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
start_shop shop.log --seed-category 11

# The stock this run relies on: L/Navy of product 63 has one piece.
navy=$(combination 63 L Navy)
[ "$(sql "SELECT quantity FROM combination WHERE id = '$navy'")" = 1 ] ||
  { echo "the sample shop no longer has one piece of product 63 in L/Navy"; exit 1; }

# Registration through the shop's application service; its answer holds the customer record.
answer=$(curl -sS --data-urlencode 'data={"lang":"en","action":"createNewCustomer","options":{"passwd":"correct horse 1","lastname":"Kovács","firstname":"Anna","email":"anna.selector@example.test","id_lang":"2","id_group":"1","id_gender":"1","id_country":"1","birthday":"Thu Jan 01 1970"}}' "$shop_url/appservice/App.php")
customer=$(printf '%s' "$answer" | sed -n 's/.*"reqUserUpdate":\({[^}]*}\).*/\1/p')
[ -n "$customer" ] || { echo "registration failed: $answer"; exit 1; }

run_in_english() { run_app app "$scripts/$1.script" --lang en; }
# A first start writes the settings file of this app version; the customer goes in next to it.
run_in_english first-start
[ -f app/prefs.conf ] || { echo "no settings file after the first start"; exit 1; }
sed -i "s/\"data\":{/\"data\":{\"customer\":$(printf '%s' "$customer" | sed 's/[&/\]/\\&/g'),/" app/prefs.conf
grep -q '"customer":{' app/prefs.conf || { echo "the customer could not be put into prefs.conf"; exit 1; }

for script in selector single-choice colours-only wide-picture; do
  run_in_english "$script"
done

require_screenshots product nothing-chosen chosen limited sent single-choice colours-only wide-picture
# 3.375 pixels a unit. The selector lies over the page on its grey background.
"$png_check" colour nothing-chosen.png 540 1700 515151 4
"$png_check" differ product.png nothing-chosen.png 0 300 1080 1200
# Chosen: the Navy swatch at the strip's left end, the size chip at its right end.
"$png_check" colour chosen.png 100 1211 1F2A44 6
"$png_check" colour nothing-chosen.png 100 1211 EEEEEE 6
"$png_check" differ chosen.png limited.png 300 1130 480 160
# The cart's answer shows the cart and closes every overlay: the selector is gone.
"$png_check" differ limited.png sent.png 0 0 1080 1800

rows=$(sql "SELECT r.id_product || '/' || r.id_product_attribute || '/' || r.quantity
  FROM cart_row r JOIN cart c ON c.id = r.id_cart JOIN customer u ON u.id = c.id_customer
  WHERE u.email = 'anna.selector@example.test' ORDER BY r.position")
[ "$rows" = "63/$navy/1" ] || { echo "the shop's cart holds '$rows', not 63/$navy/1"; exit 1; }

# One colour and one size: both already on the strip, the colour at its left end.
"$png_check" not-colour single-choice.png 100 1211 EEEEEE 6
"$png_check" not-colour single-choice.png 100 1211 515151 6
# Colours only: the chosen (second, red) swatch on the strip, no size chip at its right end.
"$png_check" not-colour colours-only.png 100 1211 EEEEEE 20
"$png_check" colour colours-only.png 1000 1211 EEEEEE 4
# The belt's pictures stand 230 x 77 in the column, 10 apart: picture, gap, picture.
"$png_check" not-colour wide-picture.png 540 650 FFFFFF 8
"$png_check" colour wide-picture.png 540 805 FFFFFF 4
"$png_check" not-colour wide-picture.png 540 900 FFFFFF 8
echo "selector end to end: all checks passed"
