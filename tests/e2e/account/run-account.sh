#!/usr/bin/env bash
# The account pages against the reference shop: a registration on one phone (a refused
# e-mail first), a sign-in on a second phone (a wrong password first), and the second
# phone started again, still signed in, then signed out.
# Usage: run-account.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"
start_shop shop.log

# A phone keyboard of 40 % of the screen shows while an input has the focus.
run_with_keyboard() { run_app "$1" "$scripts/$2" --keyboard 768 2>> app.log; }
run_with_keyboard first register.script
run_with_keyboard second signin.script
run_with_keyboard second restart.script

require_screenshots home account typing filled refused registered customer wrong greeting restarted signedout
# 3.375 pixels a unit. The keyboard's grey block covers the bottom while an input has
# the focus, and is gone once the focus is.
"$png_check" colour typing.png 540 1800 CFD3D8 4
"$png_check" colour account.png 540 1800 FFFFFF 4
"$png_check" colour registered.png 540 1800 FFFFFF 4
# The account page signed out and signed in differ where the sign-in strip lies.
"$png_check" differ account.png customer.png 0 480 1080 120
# The words table the first start stored names the strips from the restart on; the
# customer's fields above them are the same.
"$png_check" same customer.png restarted.png 0 0 1080 560
"$png_check" differ restarted.png signedout.png 0 100 1080 500
# The refused registration sent nothing: the shop had one registration request and
# holds the one customer.
registrations=$(grep -c 'createNewCustomer' shop.log || true)
[ "$registrations" = 1 ] || { echo "the shop had $registrations registration requests"; exit 1; }
customers=$(sqlite3 "$work/shop.db" "SELECT count(*) FROM customer WHERE email = 'newbie@example.hu'")
[ "$customers" = 1 ] || { echo "the shop holds $customers customers for the e-mail"; exit 1; }
# The first phone stores the customer; the second signed out and holds none. No password
# is stored or traced.
grep -q '"email":"newbie@example.hu"' first/prefs.conf || { echo "first/prefs.conf holds no customer"; exit 1; }
if grep -q '"customer"' second/prefs.conf; then
  echo "second/prefs.conf still holds the customer after signing out"
  exit 1
fi
if grep -l 'titok1234' first/prefs.conf second/prefs.conf app.log; then
  echo "a password was stored or traced"
  exit 1
fi
echo "account pages end to end: all checks passed"
