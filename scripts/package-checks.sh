#!/bin/sh
# Checks an installed kt40815 package as the user running this script (not
# root): versions, help, compiling a copy of a configuration, and a first
# start of kt40815 (offscreen) that must make the workspace in the user's
# data folder and write nothing into the install folders.
# With DEB, the package file itself goes through lintian first, which must
# report no error and no warning that README.md ("### lintian") does not
# explain.
# Used by scripts/test-package.sh (this machine) and
# scripts/test-package-fresh-root.sh (a fresh Debian root).
# Usage: package-checks.sh EXPECTED_VERSION [DEB]
set -eu

version=${1:?usage: package-checks.sh EXPECTED_VERSION [DEB]}
deb=${2:-}
fail() { echo "package-checks: FAILED: $*" >&2; exit 1; }
step() { echo "package-checks: $*"; }

[ "$(id -u)" -ne 0 ] || fail "run this as a normal user, not root"
[ -n "${HOME:-}" ] && [ -d "$HOME" ] || fail "HOME is not set to a folder"
unset XDG_DATA_HOME || true
data="$HOME/.local/share/kt40815"
[ ! -e "$data" ] || fail "$data exists before the first start"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stamp="$work/stamp"
: > "$stamp"
sleep 1  # file times have a resolution of one second on some file systems

if [ -n "$deb" ]; then
  step "lintian"
  command -v lintian >/dev/null || fail "lintian is not installed (apt-get install lintian)"
  # Tags README.md explains, one per line; none today.
  explained=""
  lintian --no-cfg "$deb" > "$work/lintian" 2>&1 || true
  sed -n 's/^\([EW]\): [^ ]*: \([^ ]*\).*/\1 \2/p' "$work/lintian" | sort -u > "$work/tags"
  unexplained=$(while read -r level tag; do
    printf '%s\n' "$explained" | grep -qx -- "$tag" || echo "$level: $tag"
  done < "$work/tags")
  [ -z "$unexplained" ] || fail "lintian reports what README.md does not explain:
$(cat "$work/lintian")"
  grep -q '^[EW]: ' "$work/lintian" && step "  (explained: $(tr '\n' ' ' < "$work/tags"))" || step "  no errors, no warnings"
fi

step "versions"
[ "$(command -v ktconf)" = /usr/bin/ktconf ] || fail "ktconf is not /usr/bin/ktconf"
[ "$(command -v kt40815)" = /usr/bin/kt40815 ] || fail "kt40815 is not /usr/bin/kt40815"
[ "$(ktconf --version)" = "ktconf $version" ] || fail "ktconf --version: $(ktconf --version)"
[ "$(kt40815 --version)" = "kt40815 $version" ] || fail "kt40815 --version: $(kt40815 --version)"
kt40815 --help | grep -q -- '--quit-after-start' || fail "kt40815 --help does not list --quit-after-start"
ktconf --help | grep -q -- '--workspace' || fail "ktconf --help does not list --workspace"
# The window icons need Qt's SVG icon plugin, a dependency shlibdeps misses.
ls /usr/lib/*/qt6/plugins/iconengines/libqsvgicon.so >/dev/null 2>&1 || fail "Qt's SVG icon plugin is not installed"
# The modules (the version check's HTTP client, the SVG paint device, the
# CAN bus backend, ktconf's drawing and PDF layout), in the one place both
# programs load them from; neither program links QtNetwork, QtSvg or
# QtSerialBus itself.
modules=$(ls /usr/lib/*/kt40815/kt_http_module.so /usr/lib/*/kt40815/kt_svg_module.so \
  /usr/lib/*/kt40815/kt_bus_module.so /usr/lib/*/kt40815/kt_paint_module.so 2>/dev/null || true)
[ "$(echo "$modules" | grep -c .)" -eq 4 ] || fail "the modules are not in /usr/lib/<triplet>/kt40815: $modules"
for module in $modules; do
  [ -f "$module" ] || fail "$module is not installed"
  if ldd "$module" | grep -q 'not found'; then fail "$module: $(ldd "$module" | grep 'not found')"; fi
done
for program in /usr/bin/kt40815 /usr/bin/ktconf; do
  if ldd "$program" | grep -qE 'libQt6(Network|Svg|SerialBus)'; then
    fail "$program links QtNetwork, QtSvg or QtSerialBus"
  fi
done
# ktconf has no windows, and reaches QtGui only through kt_paint_module.so
# (map --svg, a PDF report), so that its other commands start without it.
if ldd /usr/bin/ktconf | grep -qE 'libQt6(Widgets|Gui)'; then fail "/usr/bin/ktconf links QtWidgets or QtGui"; fi
for page in kt40815 ktconf; do
  [ -s "/usr/share/man/man1/$page.1.gz" ] || fail "no manual page for $page"
done

step "ktconf paths (installed layout, nothing made)"
ktconf paths > "$work/paths"
grep -q '^layout *installed$' "$work/paths" || fail "ktconf paths: $(cat "$work/paths")"
grep -q "^workspace *$data\$" "$work/paths" || fail "ktconf paths: $(cat "$work/paths")"
[ ! -e "$data" ] || fail "ktconf paths made $data"

step "ktconf compile on a copy of a configuration"
config="$work/config"
example=$(find /usr/share/kt40815/examples -mindepth 1 -maxdepth 1 -type d 2>/dev/null | sort | head -n 1)
if [ -n "$example" ]; then
  cp -r "$example" "$config"
  step "  (copy of $example)"
  # The shipped example itself is never written to.
  if ktconf compile "$example" > "$work/out" 2>&1; then fail "ktconf compile wrote into $example"; fi
  # Nor do the commands that write documents: refused by rule, not only by
  # the file permissions, so that root is refused too.
  printf '%s\n' 'Data Page,PGN' > "$work/rows.csv"
  ktconf import "$example" receive "$work/rows.csv" > "$work/out" 2>&1 && fail "ktconf import wrote into $example"
  grep -q 'belongs to the installed program' "$work/out" || fail "ktconf import: $(cat "$work/out")"
  printf '%s\n' 'VERSION ""' 'BU_: A' 'BO_ 2566843904 ET1: 8 A' > "$work/one.dbc"
  ktconf import-dbc "$work/one.dbc" "$example" receive > "$work/out" 2>&1 && fail "ktconf import-dbc wrote into $example"
  grep -q 'belongs to the installed program' "$work/out" || fail "ktconf import-dbc: $(cat "$work/out")"
  # A name is looked up in PROJECTS only, never among the shipped examples.
  name=$(basename "$example")
  ktconf check "$name" > "$work/out" 2>&1 && fail "ktconf check found $name outside PROJECTS"
else
  mkdir -p "$config/bin"
  printf '%s' '<Par_Gen><Eth_NumByte_IN>8</Eth_NumByte_IN><Eth_NumByte_OUT>8</Eth_NumByte_OUT></Par_Gen>' > "$config/ParGen.xml"
  printf '%s' '<Receive_J1939></Receive_J1939>' > "$config/Receive_Frame.xml"
  printf '%s' '<Receive_J1939></Receive_J1939>' > "$config/Send_Frame.xml"
  step "  (minimal configuration: no example is installed)"
fi
mkdir -p "$config/bin"
ktconf compile "$config" || fail "ktconf compile"
[ -s "$config/bin/bank1.bin" ] && [ -s "$config/bin/bank2.bin" ] || fail "ktconf compile wrote no images"

step "ktconf map --svg (QtSvg through the installed module)"
ktconf map "$config" --svg "$work/map.svg" > /dev/null || fail "ktconf map --svg"
grep -q '<svg' "$work/map.svg" || fail "ktconf map --svg wrote no SVG picture"

step "ktconf report as PDF (QtGui through the installed module)"
ktconf report "$config" -o "$work/report.pdf" > /dev/null || fail "ktconf report -o report.pdf"
[ "$(head -c 5 "$work/report.pdf")" = "%PDF-" ] || fail "ktconf report wrote no PDF"

step "kt40815 first start (offscreen)"
kt40815 -platform offscreen --quit-after-start || fail "kt40815 --quit-after-start"
for folder in PROJECTS MASTER LANGUAGE; do
  [ -d "$data/$folder" ] || fail "no $data/$folder after the first start"
done
[ -f "$data/Zelkor.xml" ] || fail "no $data/Zelkor.xml after the first start"
step "  workspace: $(cd "$data" && ls | tr '\n' ' ')"

step "--workspace"
kt40815 -platform offscreen --quit-after-start --workspace "$work/ws" || fail "kt40815 --workspace"
[ -f "$work/ws/Zelkor.xml" ] && [ -d "$work/ws/PROJECTS" ] || fail "--workspace did not make its files"

step "nothing written into the install folders"
changed=$(find /usr/bin /usr/share/kt40815 /usr/lib/kt40815 /usr/lib/*/kt40815 -newer "$stamp" 2>/dev/null || true)
[ -z "$changed" ] || fail "written under /usr: $changed"
step "all checks passed"
