#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the pictures of the docs with the project's own code: installs the build into a
# scratch prefix, builds scripts/doc-images against it (as a user's program), and runs it:
#   docs/images/drawing/   one picture per drawing call (docs/drawing.md)
#   docs/images/japanese/  vertical text, postal-code boxes, kinsoku, width conversion
#                          (docs/japanese-text.md)
#   docs/images/printed-bitmap.png  a page with a bitmap in the preview and as printed
#                          (docs/using-qvprev.md)
# Then it shows the three-page report it drew in qvprev-view on an X server of its own (Xvfb)
# and takes the README's screenshot, docs/images/qvprev-view-report.png.
#
#   bash scripts/render-doc-images.sh [BUILD_DIR]      (default: build)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
work=$build/doc-images
prefix=$work/prefix
rm -rf "$work/report"
mkdir -p "$work"

cmake --build "$build" -j4 --target qvprev qvprev-view
cmake --install "$build" --prefix "$prefix" >/dev/null
cmake -S "$root/scripts/doc-images" -B "$work/build" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$work/build"

# The built-in PDF printer only (no CUPS queue's paper), no display.
export QVPREV_PRINTERS= CUPS_SERVER=/nonexistent QT_QPA_PLATFORM=offscreen
export QVPREV_PDF_DIR=$work/pdf
rm -rf "$root/docs/images/drawing" "$root/docs/images/japanese" "$QVPREV_PDF_DIR"
"$work/build/doc_images" "$root/docs/images/drawing" "$root/docs/images/japanese" "$work/report"

# The page with a bitmap as printed, beside the preview's picture of it: the PDF at the
# pictures' 0.4 pixels per paper unit (101.6 dpi), the same part of the page.
printed=$(ls "$QVPREV_PDF_DIR"/*.pdf | head -1)
pdftoppm -r 101.6 -png -singlefile "$printed" "$work/printed-page"
preview=$root/docs/images/drawing/printed-bitmap-preview.png
size=$(identify -format '%wx%h' "$preview")
convert "$work/printed-page.png" -crop "$size+0+0" +repage -bordercolor 'rgb(200,200,200)' -shave 1 -border 1 \
  "$work/printed-bitmap-paper.png"
convert "$preview" -size 24x1 xc:white "$work/printed-bitmap-paper.png" +append \
  "$root/docs/images/printed-bitmap.png"
rm "$preview"
# Smaller files, same pixels.
if command -v optipng >/dev/null; then
  optipng -quiet -o2 "$root"/docs/images/drawing/*.png "$root"/docs/images/japanese/*.png
fi

# The screenshot: qvprev-view on the report's pages, in a 1280 x 1024 screen.
if ! command -v Xvfb >/dev/null || ! command -v import >/dev/null; then
  echo "no Xvfb or ImageMagick import: screenshot skipped" >&2
  exit 0
fi
display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$(cat "$work/viewer.pid" 2>/dev/null)" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
sleep 1
unset QT_QPA_PLATFORM
DISPLAY=$display QT_QPA_PLATFORM=xcb "$build/src/viewer/qvprev-view" "$work"/report/report-*.emf &
echo $! > "$work/viewer.pid"
sleep 3
# Page 2, so the navigation buttons are all live.
DISPLAY=$display xdotool key Next 2>/dev/null || true
sleep 1
window=$(DISPLAY=$display xdotool search --name 'report-1.emf' | head -1)
DISPLAY=$display import -window "${window:-root}" -depth 8 "$root/docs/images/qvprev-view-report.png"
echo "wrote docs/images/drawing, docs/images/japanese and docs/images/qvprev-view-report.png"
