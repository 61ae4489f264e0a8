#!/usr/bin/env bash
# The installed tree on its own: installs the build into a temporary prefix,
# checks the files are where the programs and the desktop look for them, and
# runs the installed programs, which must find their tables in share/harvel.
#
# Usage: smoke.sh BUILD_DIR EXAMPLES_DIR WITH_WINDOWS(1|0)
set -euo pipefail

build=$1
examples=$2
windows=$3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
# The programs may write settings: keep them inside the test's folder.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

fail() {
  echo "install smoke test: $*" >&2
  exit 1
}
need() {
  for path in "$@"; do
    [ -f "$prefix/$path" ] || fail "not installed: $path"
  done
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}

# The programs, and what they read at run time.
need bin/harvel-cli
[ -x "$prefix/bin/harvel-cli" ] || fail "bin/harvel-cli is not executable"
need share/harvel/HarvelCaption.ini share/harvel/HarvelMessage.ini
for n in 3 4 5 6 7; do
  need "share/harvel/HarvelCaption_$n.ini" "share/harvel/HarvelMessage_$n.ini"
done
need share/harvel/examples/ballscrew.vzt share/harvel/examples/gearheads.csv share/doc/harvel/README.md
[ ! -e "$prefix/share/harvel/Harvel.ini" ] || fail "a settings file was installed"
[ ! -e "$prefix/bin/HarvelCaption.ini" ] || fail "tables were installed beside the programs"

# The command line in German finds the German tables in share/harvel: its
# status line is the table's text 58, not the built-in one.
table_status=$(sed -n 's/^58\.6=//p' "$prefix/share/harvel/HarvelMessage_6.ini" | tr -d '\r')
[ -n "$table_status" ] || fail "no German status text in the installed message table"
"$prefix/bin/harvel-cli" "$examples/ballscrew.vzt" --language 6 >"$work/cli.txt" ||
  fail "installed harvel-cli failed on ballscrew.vzt"
status=$(head -n 1 "$work/cli.txt")
case "$status" in
  "$table_status"*) ;;
  *) fail "status line \"$status\" is not from the installed German table (\"$table_status\")" ;;
esac
if LC_ALL=C.UTF-8 grep -qP '[\x{3000}-\x{9fff}]' "$work/cli.txt"; then
  fail "built-in Chinese texts in the German output: $(LC_ALL=C.UTF-8 grep -P '[\x{3000}-\x{9fff}]' "$work/cli.txt" | head -n 2)"
fi
# The same program without its tables falls back to the built-in texts, so
# the check above does tell the two apart.
mkdir -p "$work/alone"
cp "$prefix/bin/harvel-cli" "$work/alone/"
"$work/alone/harvel-cli" "$examples/ballscrew.vzt" --language 6 >"$work/alone.txt" || true
case "$(head -n 1 "$work/alone.txt")" in
  "$table_status"*) fail "harvel-cli found tables it should not see" ;;
esac

if [ "$windows" != 1 ]; then
  echo "install smoke test: passed (command line only)"
  exit 0
fi

need bin/harvel-inertia
for n in 1 2 3 4 5 6 7; do
  need "share/harvel/icons/Inertia00$n.jpg" "share/harvel/icons/Mechanism$n.svg"
done

# The desktop: entry, icon, project file type.
need share/applications/harvel.desktop share/mime/packages/harvel.xml
need share/icons/hicolor/scalable/apps/harvel.svg
for size in 16 22 24 32 48 64 128 256; do
  png="share/icons/hicolor/${size}x${size}/apps/harvel.png"
  need "$png"
  [ "$(head -c 8 "$prefix/$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
done
desktop-file-validate "$prefix/share/applications/harvel.desktop" || fail "desktop-file-validate refused the entry"
grep -qx 'Exec=harvel %f' "$prefix/share/applications/harvel.desktop" || fail "the entry does not open files"
grep -qx 'MimeType=application/x-harvel-project;' "$prefix/share/applications/harvel.desktop" ||
  fail "the entry does not name the project file type"
# The file type compiles into a MIME database that maps *.vzt to it.
export XDG_DATA_DIRS="$prefix/share:${XDG_DATA_DIRS:-/usr/local/share:/usr/share}"
update-mime-database "$prefix/share/mime" || fail "update-mime-database refused share/mime/packages/harvel.xml"
grep -q '^[0-9]*:application/x-harvel-project:\*\.vzt' "$prefix/share/mime/globs2" ||
  fail "*.vzt is not mapped to application/x-harvel-project"

# The window program, once it is built.
if [ -e "$prefix/bin/harvel" ]; then
  QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/harvel" --version >"$work/version.txt" 2>&1 ||
    fail "installed harvel --version failed: $(cat "$work/version.txt")"
  echo "installed harvel: $(head -n 1 "$work/version.txt")"
  # Started on an example in English: the tables and pictures of share/harvel
  # are found, and the window shows no built-in Chinese text.
  QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/harvel" --check "$examples/ballscrew.vzt" >"$work/check.txt" 2>&1 || fail "installed harvel --check failed: $(cat "$work/check.txt")"
  cat "$work/check.txt"
  grep -qx "data folder: $prefix/share/harvel" "$work/check.txt" || fail "harvel did not read share/harvel"
  grep -qx "drawings: 7 of 7" "$work/check.txt" || fail "the mechanism drawings were not all found"
  grep -qx "mechanism: Ball Screw Drive" "$work/check.txt" || fail "the mechanism name is not the English table's"
  if grep -P '[\x{4E00}-\x{9FFF}]' "$work/check.txt"; then fail "built-in Chinese text in an English start"; fi

  # The check prints what the project brings as harvel-cli does: a name with
  # an escape sequence and a right-to-left override, and a mechanism text
  # with a NUL, come out escaped and whole. It fails on an output it cannot
  # write, and leaves the settings as they were (the recent projects too).
  mkdir -p "$work/hostile" "$XDG_CONFIG_HOME/Harvel"
  hostile="$work/hostile/"$'\e[31mred\xe2\x80\xaefdp.vzt'
  cp "$examples/ballscrew.vzt" "$hostile"
  printf '[ALL]\nLag=0\n' >"$XDG_CONFIG_HOME/Harvel/Harvel.ini"
  settings_before=$(cat "$XDG_CONFIG_HOME/Harvel/Harvel.ini")
  QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/harvel" --check "$hostile" >"$work/hostile.txt" 2>&1 ||
    fail "harvel --check on a hostile name failed: $(cat "$work/hostile.txt")"
  grep -qF 'title: \x1B[31mred\u202Efdp.vzt' "$work/hostile.txt" ||
    fail "the check did not escape the project's name: $(grep title "$work/hostile.txt")"
  if LC_ALL=C grep -q $'\e\|\xe2\x80\xae' "$work/hostile.txt"; then fail "the check printed a raw escape or override"; fi
  printf '[File]\r\nFileCode=0x6930\r\nMode=1\0\033]0;x\a\r\n' >"$work/hostile/nul.vzt"
  code=0
  QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/harvel" --check "$work/hostile/nul.vzt" >"$work/nul.txt" 2>&1 || code=$?
  [ "$code" = 1 ] || fail "harvel --check on a NUL in the mechanism ended with $code: $(cat "$work/nul.txt")"
  grep -qF '\x00\x1B]0;x\x07' "$work/nul.txt" || fail "the check cut or printed raw a text with a NUL: $(cat -v "$work/nul.txt")"
  code=0
  QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/harvel" --check "$examples/ballscrew.vzt" >/dev/full 2>"$work/full.txt" || code=$?
  [ "$code" = 2 ] || fail "harvel --check > /dev/full ended with $code"
  grep -q 'cannot write the standard output: No space left on device' "$work/full.txt" ||
    fail "harvel --check > /dev/full did not say why: $(cat "$work/full.txt")"
  [ "$(cat "$XDG_CONFIG_HOME/Harvel/Harvel.ini")" = "$settings_before" ] ||
    fail "the check changed the settings: $(cat "$XDG_CONFIG_HOME/Harvel/Harvel.ini")"
  [ ! -e "$prefix/bin/Harvel.ini" ] || fail "harvel wrote its settings beside the installed program"

  # A project that does not open, or opens only with defaults, is printed and
  # fails the check at once: no dialog waits for a click that never comes.
  mkdir -p "$work/bad/folder.vzt"
  mkfifo "$work/bad/fifo.vzt"
  printf 'junk\n' >"$work/bad/junk.vzt"
  : >"$work/bad/empty.vzt"
  sed 's/^Mode=0/Mode=7/' "$examples/ballscrew.vzt" >"$work/bad/mode7.vzt"
  sed 's/^UnitType=1/UnitType=3/' "$examples/ballscrew.vzt" >"$work/bad/unit3.vzt"
  sed 's/^ML=50/ML=nan/' "$examples/ballscrew.vzt" >"$work/bad/nan.vzt"
  sed 's/^ML=50\[(kg)\]/ML=50[(kg)]\nML=-5/' "$examples/ballscrew.vzt" >"$work/bad/repeated.vzt"
  head -c 1048577 /dev/zero >"$work/bad/large.vzt"
  for project in /nonexistent.vzt /dev/zero "$work/bad/folder.vzt" "$work/bad/fifo.vzt" "$work/bad/junk.vzt" \
    "$work/bad/empty.vzt" "$work/bad/mode7.vzt" "$work/bad/unit3.vzt" "$work/bad/nan.vzt" \
    "$work/bad/repeated.vzt" "$work/bad/large.vzt"; do
    code=0
    QT_QPA_PLATFORM=offscreen timeout 30 "$prefix/bin/harvel" --check "$project" >"$work/bad.txt" 2>&1 || code=$?
    [ "$code" != 124 ] || fail "harvel --check $project did not end within 30 s"
    [ "$code" != 0 ] || fail "harvel --check $project succeeded: $(cat "$work/bad.txt")"
    grep -q '^message: ' "$work/bad.txt" || fail "harvel --check $project printed no message: $(cat "$work/bad.txt")"
  done

  # The calculator is made when first opened; the check still says which of
  # its pictures is missing.
  rm "$prefix/share/harvel/icons/Inertia001.jpg"
  code=0
  QT_QPA_PLATFORM=offscreen timeout 60 "$prefix/bin/harvel" --check >"$work/picture.txt" 2>&1 || code=$?
  [ "$code" = 1 ] || fail "harvel --check without the calculator's picture ended with $code"
  grep -qx 'calculator picture: missing' "$work/picture.txt" || fail "the check did not miss the picture"
  grep -q '^message: .*Inertia001\.jpg' "$work/picture.txt" ||
    fail "the check did not name the missing picture: $(cat "$work/picture.txt")"
fi

echo "install smoke test: passed"
