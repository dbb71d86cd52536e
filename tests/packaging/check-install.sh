#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks what lands there: every
# file in its folder, only the dictionaries matching the dictionary dialog's
# filter beside each other (installed and in the build tree), the icon sizes,
# and the menu entry and metainfo with their validators, which must report
# neither an error nor a warning nor a doubt about the component id, named
# alike and naming each other.
# Usage: check-install.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1
app_id=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Installed by component, so that the list of what a user's own
# `cmake --install` put where (build/install_manifest.txt, which the README's
# uninstall reads) stays as it is.
cmake --install "$build" --prefix "$prefix" --component Unspecified >/dev/null

expected=(
  bin/lexor
  share/lexor/r4.txt share/lexor/r5.txt share/lexor/r6.txt
  share/lexor/cmpwin.gif share/lexor/plrwin.gif share/lexor/draw.gif
  share/lexor/cmpwin@2x.png share/lexor/plrwin@2x.png share/lexor/draw@2x.png
  "share/applications/$app_id.desktop"
  "share/metainfo/$app_id.metainfo.xml"
  share/icons/hicolor/scalable/apps/lexor.svg
  share/man/man6/lexor.6.gz
  share/doc/lexor/LICENSE share/doc/lexor/DICTIONARIES.txt
  share/doc/lexor/copyright share/doc/lexor/changelog.gz
)
for size in 16 22 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/lexor.png"); done
for file in "${expected[@]}"; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
[ -x "$prefix/bin/lexor" ] || fail "bin/lexor is not executable"

# The file dialog filters *.txt: nothing but the dictionaries may match.
for folder in "$prefix/share/lexor" "$build/game"; do
  matching=$(cd "$folder" && printf '%s ' *.txt)
  [ "$matching" = "r4.txt r5.txt r6.txt " ] || fail "$folder: *.txt matches: $matching"
done

# Each PNG is as large as the folder it stands in says.
for png in "$prefix"/share/icons/hicolor/*x*/apps/lexor.png; do
  size=$(basename "$(dirname "$(dirname "$png")")")
  read -r width height < <(od -An -tu1 -j16 -N8 "$png" |
    awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
  [ "${width}x${height}" = "$size" ] || fail "$png is ${width}x${height}"
done

out=$(desktop-file-validate "$prefix/share/applications/$app_id.desktop" 2>&1) || fail "desktop-file-validate failed"
[ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate failed"
if grep -E '^(E|W):' <<<"$out"; then fail "appstreamcli validate reports errors or warnings"; fi
if grep -E 'cid-' <<<"$out"; then fail "appstreamcli validate doubts the component id"; fi
echo "$out"

# The metainfo names the menu entry by the same id, and the id is reverse-DNS.
metainfo="$prefix/share/metainfo/$app_id.metainfo.xml"
grep -q "<id>$app_id</id>" "$metainfo" || fail "the metainfo's id is not $app_id"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metainfo does not launch $app_id.desktop"
[[ $app_id =~ ^[a-z]+(\.[a-z0-9_]+){2,}$ ]] || fail "$app_id is not a reverse-DNS id"

if ((failures)); then
  echo "$failures failed"
  exit 1
fi
echo "installed layout and validators: all checks passed"
