#!/usr/bin/env bash
# Refreshes doc/gallery.png, the picture of the example site's gallery page that the README
# shows: converts the example site in a temporary folder and has headless Chromium (Debian's
# `chromium`) shoot HTML/gallery.html. Not run by CI; run it after a change that shows on the
# page, and look at the picture before committing it.
#
# usage: doc/screenshot.sh [CONVERTER]        (default: build/vuq2html)
set -euo pipefail
cd "$(dirname "$0")/.."

converter=$(realpath "${1:-build/vuq2html}")
chromium=$(command -v chromium || true)
if [[ -z $chromium ]]; then
  echo "chromium not found: install chromium" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r examples "$work/site"
rm -rf "$work/site/HTML"
(cd "$work/site" && "$converter" index.txt gallery.txt) >"$work/console.log"
if ! grep -q 'WARNINGS : 0   ERRORS: 0' "$work/console.log"; then
  cat "$work/console.log" >&2
  exit 1
fi

# A fresh profile, and nothing that reaches the network or runs in the background.
mkdir "$work/profile"
"$chromium" --headless --no-sandbox --disable-gpu --disable-quic --no-first-run \
  --disable-background-networking --disable-component-update --disable-sync \
  --hide-scrollbars --user-data-dir="$work/profile" --window-size=720,650 \
  --screenshot="$work/gallery.png" "file://$work/site/HTML/gallery.html" \
  >"$work/chromium.log" 2>&1 || { cat "$work/chromium.log" >&2; exit 1; }
cp "$work/gallery.png" doc/gallery.png
echo "doc/gallery.png: $(wc -c <doc/gallery.png) bytes"
