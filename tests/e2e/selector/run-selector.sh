#!/usr/bin/env bash
# The size and colour selector against the reference shop, signed in: a registered
# customer is put into the app's settings file after a first start, then the app opens
# the "New arrivals" list, the first product's page (63, a cardigan) and its selector;
# chooses size L and colour Navy (one piece in stock), raises the quantity to 2 (the
# limited-stock text), lowers it again and adds the line to the cart. The shop's
# database must then hold that row in the customer's cart.
# Usage: run-selector.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
emulator=$1 shop=$2 png_check=$3 scripts=$4 work=$5

rm -rf "$work"
mkdir -p "$work"
cd "$work"

"$shop" --listen 127.0.0.1:0 --db "$work/shop.db" --fast-hash 2> shop.log &
shop_pid=$!
trap 'kill "$shop_pid" 2>/dev/null || true; wait "$shop_pid" 2>/dev/null || true' EXIT

port=""
for _ in $(seq 1 100); do
  port=$(sed -n 's|^shop_service: listening on http://127.0.0.1:\([0-9]*\)$|\1|p' shop.log)
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "the shop did not start"; cat shop.log; exit 1; }
shop_url="http://127.0.0.1:$port"

# The stock this run relies on: L/Navy of product 63 has one piece.
combination=$(sqlite3 shop.db "SELECT c.id FROM combination c
  JOIN combination_attribute s ON s.id_combination = c.id JOIN attribute sa ON sa.id = s.id_attribute
  JOIN combination_attribute k ON k.id_combination = c.id JOIN attribute ka ON ka.id = k.id_attribute
  WHERE c.id_product = 63 AND sa.name_en = 'L' AND ka.name_en = 'Navy' AND c.quantity = 1")
[ -n "$combination" ] || { echo "the sample shop no longer has one piece of product 63 in L/Navy"; exit 1; }

# Registration through the shop's application service; its answer holds the customer record.
answer=$(curl -sS --data-urlencode 'data={"lang":"en","action":"createNewCustomer","options":{"passwd":"correct horse 1","lastname":"Kovács","firstname":"Anna","email":"anna.selector@example.test","id_lang":"2","id_group":"1","id_gender":"1","id_country":"1","birthday":"Thu Jan 01 1970"}}' "$shop_url/appservice/App.php")
customer=$(printf '%s' "$answer" | sed -n 's/.*"reqUserUpdate":\({[^}]*}\).*/\1/p')
[ -n "$customer" ] || { echo "registration failed: $answer"; exit 1; }

run_app() {
  "$emulator" --headless --device 1080x1920 --lang en --shop "$shop_url" --storage "$work/app" --script "$1"
}
# A first start writes the settings file of this app version; the customer goes in next to it.
run_app "$scripts/first-start.script"
[ -f app/prefs.conf ] || { echo "no settings file after the first start"; exit 1; }
sed -i "s/\"data\":{/\"data\":{\"customer\":$(printf '%s' "$customer" | sed 's/[&/\]/\\&/g'),/" app/prefs.conf
grep -q '"customer":{' app/prefs.conf || { echo "the customer could not be put into prefs.conf"; exit 1; }

run_app "$scripts/selector.script"

for shot in product nothing-chosen chosen limited sent; do
  [ -f "$shot.png" ] || { echo "no screenshot $shot.png"; exit 1; }
done
# 3.375 pixels a unit. The selector lies over the page on its grey background.
"$png_check" colour nothing-chosen.png 540 1700 515151 4
"$png_check" differ product.png nothing-chosen.png 0 300 1080 1200
# Chosen: the Navy swatch at the strip's left end, the size chip at its right end.
"$png_check" colour chosen.png 100 1211 1F2A44 6
"$png_check" colour nothing-chosen.png 100 1211 EEEEEE 6
"$png_check" differ chosen.png limited.png 300 1130 480 160
# The cart's answer shows the cart and closes every overlay: the selector is gone.
"$png_check" differ limited.png sent.png 0 0 1080 1800

rows=$(sqlite3 shop.db "SELECT r.id_product || '/' || r.id_product_attribute || '/' || r.quantity
  FROM cart_row r JOIN cart c ON c.id = r.id_cart JOIN customer u ON u.id = c.id_customer
  WHERE u.email = 'anna.selector@example.test' ORDER BY r.position")
[ "$rows" = "63/$combination/1" ] || { echo "the shop's cart holds '$rows', not 63/$combination/1"; exit 1; }
echo "selector end to end: all checks passed"
