#!/usr/bin/env bash
# The whole shopping journey against the reference shop. A first phone registers (a
# refused e-mail first). A second phone is refused the same registration by the shop,
# signs that customer in and is greeted, then, started again, adds two different
# products. Against a slowed shop the cart's first line opens its selector, which waits
# for that product's stock. Then the first line (not the product opened last) is
# changed to two pieces, the second removed, a delivery address added (a refused phone
# number first), the post and the bank transfer chosen and the order placed at the sum
# the cart page shows. Its last start is still signed in and shows the empty cart. The
# shop must then hold exactly one order for the customer, with the edited quantity and
# the total the app showed, which the account page's order history then lists, with the
# order's lines.
# Usage: run-journey.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
start_shop shop.log

# What the journey relies on in the sample shop: the first two products of "New arrivals"
# are 63 and 62, 63 has two pieces of S/Orange and 62 one of M/Red.
first=$(combination 63 S Orange)
second=$(combination 62 M Red)
[ "$(sql "SELECT quantity >= 2 FROM combination WHERE id = '$first'")" = 1 ] ||
  { echo "the sample shop no longer has two pieces of product 63 in S/Orange"; exit 1; }
[ "$(sql "SELECT quantity >= 1 FROM combination WHERE id = '$second'")" = 1 ] ||
  { echo "the sample shop no longer has product 62 in M/Red"; exit 1; }
name1=$(sql "SELECT name_en FROM product WHERE id = 63")
name2=$(sql "SELECT name_en FROM product WHERE id = 62")
net1=$(sql "SELECT my_price FROM product WHERE id = 63")
gross1=$(sql "SELECT CAST(my_price * 1.27 + 0.5 AS INTEGER) FROM product WHERE id = 63")
total=$((2 * gross1))
post=$(sql "SELECT CAST(price AS INTEGER) FROM carrier WHERE id = 13")
post_name=$(sql "SELECT name FROM carrier WHERE id = 13")
cart_sent=$(sql "SELECT en FROM word WHERE key = 'CartSendOk'")

courier=$(sql "SELECT CAST(price AS INTEGER) FROM carrier WHERE id = 12")
for script in shop checking order orders; do
  sed -e "s|@NAME1@|$name1|g" -e "s|@NAME2@|$name2|g" -e "s|@GROSS1@|$gross1|g" -e "s|@TOTAL@|$total|g" \
    -e "s|@WITH_COURIER@|$((total + courier))|g" -e "s|@WITH_POST@|$((total + post))|g" -e "s|@POST@|$post|g" \
    -e "s|@POST_NAME@|$post_name|g" \
    -e "s|@CART_SENT@|$cart_sent|g" "$scripts/$script.script" > "$script.script"
done

# A phone keyboard of 40 % of the screen shows while an input has the focus.
run_with_keyboard() { run_app "$1" "$2" --lang en --keyboard 768 2>> app.log; }
run_with_keyboard first "$scripts/register.script"
run_with_keyboard phone "$scripts/signin.script"
run_with_keyboard phone shop.script
# The shop slowed down, so that the selector's wait for the stock shows.
stop_shop
start_shop_on "$port" shop-slow.log --latency-ms 1500
run_with_keyboard phone checking.script
stop_shop
start_shop_on "$port" shop-again.log
run_with_keyboard phone order.script
run_with_keyboard phone "$scripts/restart.script"
run_with_keyboard phone orders.script

require_screenshots first-start account registration-refused registered registration-taken greeting product \
  selector cart-line cart-two selector-checking edit cart-quantity cart-removed address address-filled \
  phone-refused address-fixed cart-address cart-scrolled cart-chosen ordered after-order restart-account restart-cart \
  orders order-lines
# 3.375 pixels a unit. The cart line's thumbnail came from the shop in the product's
# orange; the quantity of the first line changed from one piece to two; the second line
# came and went.
"$png_check" colour cart-line.png 40 170 F57C00 40
"$png_check" differ cart-two.png cart-quantity.png 200 240 150 90
"$png_check" same cart-two.png cart-quantity.png 200 155 880 80
"$png_check" differ cart-quantity.png cart-removed.png 0 460 1080 330
# The order was taken: the message over the categories, which stay when it goes.
"$png_check" differ ordered.png after-order.png 0 135 1080 1600

customer=$(sql "SELECT id FROM customer WHERE email = 'vevo@example.hu'")
[ -n "$customer" ] || { echo "the registration did not reach the shop"; exit 1; }
check() {
  local what=$1 got=$2 expected=$3
  [ "$got" = "$expected" ] || { echo "$what: the shop holds '$got', expected '$expected'"; exit 1; }
}
check "orders of the customer" "$(sql "SELECT COUNT(*) FROM orders WHERE id_customer = $customer")" 1
check "order requests" "$(cat shop.log shop-slow.log shop-again.log | grep -c reqPlaceOrder)" 1
check "addresses of the customer" "$(sql "SELECT COUNT(*) FROM address WHERE id_customer = $customer")" 1
check "the order's lines" "$(sql "SELECT d.id_product || '/' || d.id_product_attribute || '/' || d.quantity || '/' ||
  CAST(d.unit_price_tax_incl AS INTEGER) FROM order_detail d JOIN orders o ON o.id = d.id_order
  WHERE o.id_customer = $customer")" "63/$first/2/$gross1"
# The sum the cart page showed (its totals and the place-order strip) is what was paid.
check "the order's total paid" "$(sql "SELECT CAST(total_paid AS INTEGER) FROM orders WHERE id_customer = $customer")" \
  "$((total + post))"
check "the order's totals" "$(sql "SELECT CAST(total_products_wt AS INTEGER) || '/' || CAST(total_shipping AS INTEGER) || '/' ||
  CAST(total_paid AS INTEGER) || '/' || id_carrier || '/' || module || '/' || payment FROM orders
  WHERE id_customer = $customer")" "$total/$post/$((total + post))/13/bankwire/Elektronikus Bank"
check "the order's net products total" "$(sql "SELECT ABS(total_products - 2 * $net1) < 0.01 FROM orders
  WHERE id_customer = $customer")" 1
check "the order's addresses" "$(sql "SELECT a.alias || '/' || a.phone_mobile FROM orders o
  JOIN address a ON a.id = o.id_address_delivery AND a.id = o.id_address_invoice WHERE o.id_customer = $customer")" \
  "Otthon/+36 20 123 4567"
# The app keeps no current cart.
grep -q '"currCart":null' phone/prefs.conf || { echo "the app still keeps a current cart"; exit 1; }
grep -q '"currCartId":""' phone/prefs.conf || { echo "the app still names a current cart"; exit 1; }
echo "shopping journey end to end: all checks passed"
