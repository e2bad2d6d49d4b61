#!/usr/bin/env bash
# Builds the Debian package and tests it in a fresh Debian 12 root made with
# mmdebstrap from Debian's registry: `apt-get install ./kt40815_*.deb` there,
# then scripts/package-checks.sh as a new normal user, and one first start as
# root that must write nothing under /usr either. The root is thrown away
# afterwards. Takes several minutes (downloads a base system and Qt), so it
# is not part of scripts/test.sh. Needs root (or sudo), mmdebstrap and
# network access to deb.debian.org.
# Usage: scripts/test-package-fresh-root.sh [BUILD_DIR] [MIRROR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
mirror=${2:-http://deb.debian.org/debian}

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
start=$(date +%s)

cmake --build "$build" --target package
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb=$(realpath "$(ls "$build"/kt40815_"$version"_*.deb)")
echo "test-package-fresh-root: $deb"

# Root's first start: its workspace is /root/.local/share/kt40815, and
# nothing under /usr may be newer than the stamp made just before.
root_start='set -eu
: > /tmp/usr-stamp; sleep 1
HOME=/root kt40815 -platform offscreen --quit-after-start
test -f /root/.local/share/kt40815/Zelkor.xml
changed=$(find /usr -newer /tmp/usr-stamp -print | head -n 20)
if [ -n "$changed" ]; then echo "written under /usr as root: $changed" >&2; exit 1; fi
echo "package-checks: root start wrote nothing under /usr"'

"${sudo_cmd[@]}" mmdebstrap --variant=apt --mode=root \
  --customize-hook="copy-in '$deb' /tmp" \
  --customize-hook="copy-in scripts/package-checks.sh /tmp" \
  --customize-hook="chroot \"\$1\" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends ./tmp/$(basename "$deb")" \
  --customize-hook='chroot "$1" useradd --create-home --shell /bin/sh tester' \
  --customize-hook="chroot \"\$1\" runuser -u tester -- env -i HOME=/home/tester PATH=/usr/bin:/bin LANG=C.UTF-8 sh /tmp/package-checks.sh '$version'" \
  --customize-hook="chroot \"\$1\" sh -c '$root_start'" \
  bookworm /dev/null "deb $mirror bookworm main"

echo "test-package-fresh-root: passed in $(( $(date +%s) - start )) s"
