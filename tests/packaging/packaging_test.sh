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
  ;;
esac
