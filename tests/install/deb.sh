#!/usr/bin/env bash
# The Debian package on its own: packs the build with `cpack -G DEB`, checks
# the files it holds and the packages it declares (dpkg-deb), unpacks it into
# a temporary folder and runs the packaged programs from there: the window's
# --check on a packaged example (offscreen) and harvel-cli on the same file.
#
# Usage: deb.sh BUILD_DIR   (the build must be complete; needs dpkg-dev)
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The programs may write settings: keep them inside the test's folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "Debian package test: $*" >&2
  exit 1
}

(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 || {
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
}
debs=("$work"/out/harvel_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no harvel_*.deb"
deb=${debs[0]}
echo "package: $(basename "$deb")"

# What it holds: the programs, the tables, pictures and examples they read,
# and the desktop's entry, file type and icons.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files.txt"
need() {
  for path in "$@"; do
    grep -qx "$path" "$work/files.txt" || fail "not in the package: $path"
  done
}
need /usr/bin/harvel /usr/bin/harvel-cli /usr/bin/harvel-inertia
need /usr/share/harvel/HarvelCaption.ini /usr/share/harvel/HarvelMessage.ini
for n in 3 4 5 6 7; do
  need "/usr/share/harvel/HarvelCaption_$n.ini" "/usr/share/harvel/HarvelMessage_$n.ini"
done
for n in 1 2 3 4 5 6 7; do
  need "/usr/share/harvel/icons/Inertia00$n.jpg" "/usr/share/harvel/icons/Mechanism$n.svg"
done
need /usr/share/harvel/examples/ballscrew.vzt /usr/share/harvel/examples/elevator.vzt
need /usr/share/applications/harvel.desktop /usr/share/mime/packages/harvel.xml
need /usr/share/icons/hicolor/scalable/apps/harvel.svg /usr/share/icons/hicolor/48x48/apps/harvel.png
! grep -q 'Harvel\.ini$' "$work/files.txt" || fail "a settings file is in the package"

# What it declares: the libraries the programs link (found by
# dpkg-shlibdeps), the font it needs, and the fonts and Qt translations for
# the other languages as recommendations.
depends=$(dpkg-deb -f "$deb" Depends)
recommends=$(dpkg-deb -f "$deb" Recommends)
echo "Depends: $depends"
echo "Recommends: $recommends"
names() {  # the package names of a relation field, one a line
  tr ',|' '\n\n' <<<"$1" | sed 's/^ *//; s/[ (].*//'
}
for p in libqt6widgets6 libqt6gui6 libqt6core6 libqt6svg6 libjpeg62-turbo libstdc++6 libc6 fonts-dejavu-core; do
  names "$depends" | grep -qxF "$p" || fail "Depends does not name $p"
done
for p in fonts-noto-cjk fonts-thai-tlwg qt6-translations-l10n; do
  names "$recommends" | grep -qxF "$p" || fail "Recommends does not name $p"
done
[ "$(dpkg-deb -f "$deb" Package)" = harvel ] || fail "the package is not named harvel"

# Unpacked anywhere, the programs find their tables and pictures beside
# them in ../share/harvel.
dpkg-deb -x "$deb" "$work/root"
root="$work/root"
QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/harvel" --check "$root/usr/share/harvel/examples/ballscrew.vzt" \
  >"$work/check.txt" 2>&1 || fail "the packaged harvel --check failed: $(cat "$work/check.txt")"
grep -qx "data folder: $root/usr/share/harvel" "$work/check.txt" || fail "harvel did not read the packaged tables"
grep -qx "drawings: 7 of 7" "$work/check.txt" || fail "the packaged drawings were not all found"
grep -qx "calculator picture: found" "$work/check.txt" || fail "the packaged calculator picture was not found"
"$root/usr/bin/harvel-cli" "$root/usr/share/harvel/examples/ballscrew.vzt" >"$work/cli.txt" 2>&1 ||
  fail "the packaged harvel-cli failed: $(head -n 5 "$work/cli.txt")"
echo "Debian package test: passed"
