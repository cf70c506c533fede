#!/usr/bin/env bash
# packaging_test.sh install|validate BUILD_DIR PREFIX
set -euo pipefail
mode=$1 build=$2 prefix=$3
id=com.inkfire.stickman

case "$mode" in
install)
  rm -rf "$prefix"
  cmake --install "$build" --prefix "$prefix" >/dev/null
  for f in bin/inkfire share/inkfire/content/app.json share/applications/$id.desktop \
           share/metainfo/$id.metainfo.xml share/icons/hicolor/16x16/apps/$id.png \
           share/icons/hicolor/256x256/apps/$id.png; do
    [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
  done
  # Started from elsewhere with nothing pointing at the source tree, the game must read the
  # content of its own prefix.
  data=$(mktemp -d)
  trap 'rm -rf "$data"' EXIT
  out=$(cd / && env -u INKFIRE_CONTENT_DIR "$prefix/bin/inkfire" --headless --frames 30 --verbose \
        --data-dir "$data" 2>&1) || { echo "$out"; exit 1; }
  echo "$out"
  grep -qF "Content from $prefix/share/inkfire/content" <<<"$out" ||
    { echo "the installed game did not read its prefix's content"; exit 1; }
  ;;
validate)
  missing=()
  command -v desktop-file-validate >/dev/null || missing+=(desktop-file-validate)
  command -v appstreamcli >/dev/null || missing+=(appstreamcli)
  if [ ${#missing[@]} -gt 0 ]; then
    echo "skipped: ${missing[*]} not installed (scripts/install-deps installs them)"
    exit 77
  fi
  desktop-file-validate "$prefix/share/applications/$id.desktop"
  appstreamcli validate --no-net --explain "$prefix/share/metainfo/$id.metainfo.xml"
  # A release that publishes the screenshots lists them: that entry validates too, and every
  # picture it names is in the tree at the size it states.
  published="$build/packaging/published/$id.metainfo.xml"
  appstreamcli validate --no-net --explain "$published"
  shots="$(dirname "$0")/../../packaging/screenshots"
  images=$(grep -o '<image [^<]*</image>' "$published") ||
    { echo "the published entry lists no screenshots"; exit 1; }
  while read -r image; do
    name=$(sed -E 's|.*/([^/<]+)</image>|\1|' <<<"$image")
    stated=$(sed -E 's|.*width="([0-9]+)" height="([0-9]+)".*|\1x\2|' <<<"$image")
    [ -f "$shots/$name" ] || { echo "no picture $name in packaging/screenshots"; exit 1; }
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$shots/$name" |
      awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }')
    [ "${w}x${h}" = "$stated" ] || { echo "$name is ${w}x${h}, the entry says $stated"; exit 1; }
  done <<<"$images"
  ;;
esac
