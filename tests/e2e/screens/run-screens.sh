#!/usr/bin/env bash
# Every screen of the journey compared pixel by pixel with its reference picture in
# references/: on a 1080 x 1920 phone and a 1536 x 2048 tablet, in English and in
# Hungarian, each set against a shop of its own. A screen that differs from its reference
# by more than the tolerance fails the test with a difference picture in diff/ of the
# work folder (the shot dimmed, the differing pixels magenta); scripts/accept-screens
# makes the shots the new references on purpose.
# Usage: run-screens.sh EMULATOR SHOP_SERVICE PNG_CHECK SCRIPT_DIR WORK_DIR
set -euo pipefail
# shellcheck source=../lib/shop.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/shop.sh"
begin_e2e "$@"

# A pixel differs when a channel is more than 16 apart; a screen may hold half a pixel
# in a thousand of such (an edge smoothed another way), no more.
tolerance=16
permille=0.5
words="$scripts/../../../src/assets/embedded/words.json"
screens=(home list product account registration account-signed selector selector-chosen cart cart-line address)

# The promotion band of the home screen steps on with the clock: it is not compared.
ignored_in() {
  case $1 in
    phone-*-home.png) echo 0 135 1080 541 ;;
    tablet-*-home.png) echo 0 160 1536 768 ;;
  esac
}

# The text the app shows for KEY in LANG (en or hu): the shop's word, else the app's own
# (one line a key in words.json).
word_for() {
  local key=$1 lang=$2 word group=2
  [ "$lang" = hu ] && group=1
  word=$(sql "SELECT $lang FROM word WHERE key = '$key'")
  [ -n "$word" ] || word=$(sed -n "s|^ *\"$key\": {\"hu\": \"\(.*\)\", \"en\": \"\(.*\)\"},\{0,1\}$|\\$group|p" "$words")
  [ -n "$word" ] || { echo "no word for $key" >&2; return 1; }
  echo "$word"
}

# SCRIPT into OUT with each @KEY@ replaced by the app's text for KEY in LANG: the
# captions the script taps.
in_language() {
  local script=$1 lang=$2 out=$3 placeholder word
  cp "$script" "$out"
  grep -v '^#' "$script" | grep -o '@[A-Za-z][A-Za-z ]*@' | sort -u | while IFS= read -r placeholder; do
    word=$(word_for "${placeholder//@/}" "$lang") || exit 1
    sed -i "s|$placeholder|$word|g" "$out"
  done
}

# Shoots SET (named LAYOUT-LANG) with SCRIPT and the further emulator options into the
# folder SET.
shoot() {
  local set=$1 script=$2
  shift 2
  rm -f "$work/shop.db"
  start_shop "$set.log"
  mkdir -p "$work/$set"
  in_language "$scripts/$script" "${set##*-}" "$work/$set.script"
  (cd "$work/$set" && run_app "$set/app" "$work/$set.script" "$@" 2>> "$work/app.log")
  stop_shop
  (cd "$work/$set" && require_screenshots "${screens[@]}")
}

shoot phone-en phone.script
shoot phone-hu phone.script --lang hu-HU
shoot tablet-en tablet.script --device 1536x2048
shoot tablet-hu tablet.script --device 1536x2048 --lang hu-HU

mkdir -p "$work/diff"
unlike=()
for shot in "$work"/*/*.png; do
  name="$(basename "$(dirname "$shot")")-$(basename "$shot")"
  reference="$scripts/references/$name"
  if [ ! -f "$reference" ]; then
    echo "no reference for $name"
    unlike+=("$name")
  # shellcheck disable=SC2046 # the rectangle is four words
  elif ! "$png_check" match "$shot" "$reference" "$tolerance" "$permille" "$work/diff/$name" $(ignored_in "$name"); then
    unlike+=("$name")
  fi
done
for reference in "$scripts"/references/*.png; do
  [ -e "$reference" ] || continue
  name=$(basename "$reference")
  set=$(cut -d- -f1-2 <<< "$name")
  [ -f "$work/$set/${name#"$set"-}" ] || { echo "no screen for the reference $name"; unlike+=("$name"); }
done
if [ ${#unlike[@]} -gt 0 ]; then
  echo "${#unlike[@]} screens unlike their references: ${unlike[*]}"
  echo "difference pictures in $work/diff; bash scripts/accept-screens takes the shots as the new references"
  exit 1
fi
echo "screens: all $(ls "$work"/*/*.png | wc -l) alike their references"
