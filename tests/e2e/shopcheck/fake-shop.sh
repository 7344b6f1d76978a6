#!/usr/bin/env bash
# Stands in for the shop to check how the e2e scripts judge its end: it says it listens,
# then on SIGTERM ends as FAKE_SHOP_END says: "clean" (status 0), "status" (status 3) or
# "report" (status 0 after a sanitizer's report on stderr).
echo "shop_service: listening on http://127.0.0.1:4711" >&2
finish() {
  case "$FAKE_SHOP_END" in
    status) exit 3 ;;
    report) echo "WARNING: ThreadSanitizer: data race (pid=$$)" >&2; exit 0 ;;
    *) exit 0 ;;
  esac
}
trap finish TERM
while true; do sleep 0.05; done
