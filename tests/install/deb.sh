#!/usr/bin/env bash
# The Debian package on its own: packs the build with `cpack -G DEB`, checks
# the files it holds and the packages it declares (dpkg-deb), has lintian
# check it (no error, no warning), checks the programs are hardened and
# stripped, unpacks it into a temporary folder and runs the packaged programs
# from there: the window's --check on a packaged example (offscreen) and
# harvel-cli on the same file.
#
# Usage: deb.sh BUILD_DIR   (the build must be complete; needs dpkg-dev,
# lintian and binutils)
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
# What Debian asks of every package: its copyright, its changelog, a manual
# page for each program.
need /usr/share/doc/harvel/copyright /usr/share/doc/harvel/changelog.gz
need /usr/share/man/man1/harvel.1.gz /usr/share/man/man1/harvel-cli.1.gz /usr/share/man/man1/harvel-inertia.1.gz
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

maintainer=$(dpkg-deb -f "$deb" Maintainer)
case "$maintainer" in
  *@localhost* | *"<>"* | "") fail "no real maintainer address: \"$maintainer\"" ;;
esac

# lintian, as a distribution checks a package: no error and no warning.
if ! lintian --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1; then
  cat "$work/lintian.txt" >&2
  fail "lintian found errors or warnings"
fi
if grep -E '^[EW]: ' "$work/lintian.txt"; then fail "lintian found errors or warnings"; fi

# Unpacked anywhere, the programs find their tables and pictures beside
# them in ../share/harvel.
dpkg-deb -x "$deb" "$work/root"
root="$work/root"

# Each program: bound and read-only relocations at start, the checked buffer
# functions, no symbols and no compiler notes.
for program in harvel harvel-cli harvel-inertia; do
  file="$root/usr/bin/$program"
  # Read whole before grep looks: an early grep -q would cut readelf's pipe.
  dynamic=$(readelf -d "$file")
  segments=$(readelf -l "$file")
  symbols=$(readelf --dyn-syms -W "$file")
  sections=$(readelf -S -W "$file")
  grep -qE 'BIND_NOW|Flags:.* NOW\b' <<<"$dynamic" || fail "$program is not linked with -z now"
  grep -q GNU_RELRO <<<"$segments" || fail "$program is not linked with -z relro"
  grep -q '__[a-z]*_chk@' <<<"$symbols" || fail "$program has no checked buffer function"
  ! grep -qE ' \.(comment|symtab) ' <<<"$sections" || fail "$program keeps .comment or its symbols"
done

# The manual pages read as pages, with the usage line of the program's help.
for program in harvel harvel-cli harvel-inertia; do
  page=$(zcat "$root/usr/share/man/man1/$program.1.gz")
  grep -q "^\.TH \"\?${program^^}" <<<"$page" || fail "$program.1.gz is not a manual page"
  grep -qF '\-\-help' <<<"$page" || fail "$program.1.gz does not list --help"
done

# The packaged programs run from the unpacked tree.
QT_QPA_PLATFORM=offscreen timeout 60 "$root/usr/bin/harvel" --check "$root/usr/share/harvel/examples/ballscrew.vzt" \
  >"$work/check.txt" 2>&1 || fail "the packaged harvel --check failed: $(cat "$work/check.txt")"
grep -qx "data folder: $root/usr/share/harvel" "$work/check.txt" || fail "harvel did not read the packaged tables"
grep -qx "drawings: 7 of 7" "$work/check.txt" || fail "the packaged drawings were not all found"
grep -qx "calculator picture: found" "$work/check.txt" || fail "the packaged calculator picture was not found"
# An installed program keeps its settings in the user's folder, never beside itself.
[ ! -e "$root/usr/bin/Harvel.ini" ] || fail "harvel wrote its settings beside the packaged program"
"$root/usr/bin/harvel-cli" "$root/usr/share/harvel/examples/ballscrew.vzt" >"$work/cli.txt" 2>&1 ||
  fail "the packaged harvel-cli failed: $(head -n 5 "$work/cli.txt")"
echo "Debian package test: passed"
