#!/usr/bin/env bash
# Builds the Debian package, installs it on this machine, runs
# scripts/package-checks.sh there as a throw-away normal user, and removes
# the user and the package again. Needs root (or sudo). Refuses to run when
# kt40815 is installed already, so it never removes a package it did not
# install. Usage: scripts/test-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi

if dpkg-query -W -f='${Status}' kt40815 2>/dev/null | grep -q 'install ok installed'; then
  echo "test-package: kt40815 is installed on this machine already; remove it first" >&2
  exit 1
fi

cmake --build "$build" --target package
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$(ls "$build"/kt40815_"$version"_*.deb)
echo "test-package: $deb ($(du -h "$deb" | cut -f1))"

user="kt40815-test-$$"
checks=$(mktemp /tmp/kt40815-checks.XXXXXX)
# A copy the test user can read, for lintian.
deb_copy=$(mktemp /tmp/kt40815-deb.XXXXXX)
cleanup() {
  rm -f "$checks" "$deb_copy"
  if id "$user" >/dev/null 2>&1; then "${sudo_cmd[@]}" userdel --remove "$user" 2>/dev/null || true; fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 remove -y -qq kt40815 >/dev/null 2>&1 || true
}
trap cleanup EXIT

"${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "$(realpath "$deb")"
cp scripts/package-checks.sh "$checks"
chmod 755 "$checks"
cp "$deb" "$deb_copy"
mv "$deb_copy" "$deb_copy.deb"
deb_copy="$deb_copy.deb"
chmod 644 "$deb_copy"
"${sudo_cmd[@]}" useradd --create-home --shell /bin/sh "$user"
home=$(getent passwd "$user" | cut -d: -f6)
"${sudo_cmd[@]}" runuser -u "$user" -- env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 \
  sh "$checks" "$version" "$deb_copy"

cleanup
trap - EXIT
if dpkg-query -W -f='${Status}' kt40815 2>/dev/null | grep -q 'install ok installed'; then
  echo "test-package: kt40815 could not be removed" >&2
  exit 1
fi
[ ! -e /usr/bin/kt40815 ] || { echo "test-package: /usr/bin/kt40815 left behind" >&2; exit 1; }
echo "test-package: passed; package and user removed"
