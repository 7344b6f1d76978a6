#!/usr/bin/env bash
# Makes the .deb of lumo_phone, checks what it installs (the program, its asset folders,
# the .desktop file, the icon, the AppStream metainfo), extracts it into a temporary
# root as dpkg would unpack it, and starts the program from there, headless, against the
# reference shop to the home screen; the program must take the packaged asset folders.
# Usage: run-package.sh CPACK CPACK_CONFIG SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
cpack=$1 config=$2
shift 2
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "unset" "$@"

"$cpack" --config "$config" -B "$work/package" > cpack.log 2>&1 || { cat cpack.log; exit 1; }
deb=$(find "$work/package" -maxdepth 1 -name 'lumo-mobile_*.deb' | head -n 1)
[ -n "$deb" ] || { echo "no package made"; cat cpack.log; exit 1; }
[ "$(dpkg-deb -f "$deb" Package)" = lumo-mobile ] || { echo "the package is not lumo-mobile"; exit 1; }
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] ||
  { echo "the package is for $(dpkg-deb -f "$deb" Architecture)"; exit 1; }
dpkg-deb -c "$deb" | awk '{print $NF}' > contents.txt
for file in ./usr/bin/lumo_phone ./usr/share/applications/hu.lumo.Mobile.desktop \
  ./usr/share/icons/hicolor/scalable/apps/hu.lumo.Mobile.svg ./usr/share/metainfo/hu.lumo.Mobile.metainfo.xml \
  ./usr/share/lumo-mobile/textures/2x/background.jpg ./usr/share/lumo-mobile/textures/3x/shopbag.png \
  ./usr/share/lumo-mobile/fonts/2x/OpenSans-Regular.ttf; do
  grep -qx "$file" contents.txt || { echo "the package lacks $file"; exit 1; }
done

root="$work/root"
dpkg-deb -x "$deb" "$root"
grep -qx 'Exec=lumo_phone' "$root/usr/share/applications/hu.lumo.Mobile.desktop" ||
  { echo "the .desktop file does not start lumo_phone"; exit 1; }
grep -q '<launchable type="desktop-id">hu.lumo.Mobile.desktop</launchable>' \
  "$root/usr/share/metainfo/hu.lumo.Mobile.metainfo.xml" || { echo "the metainfo names no launchable"; exit 1; }

start_shop shop.log
# shellcheck disable=SC2034 # run_app starts $emulator
emulator="$root/usr/bin/lumo_phone"
run_app app "$scripts/home.script" 2> app.log || { cat app.log; exit 1; }
require_screenshots home
grep -qx "lumo_phone: assets from $root/usr/bin/../share/lumo-mobile" app.log ||
  grep -qx "lumo_phone: assets from $root/usr/share/lumo-mobile" app.log ||
  { echo "the packaged program did not take the packaged assets:"; cat app.log; exit 1; }
echo "the package installs and starts: all checks passed"
