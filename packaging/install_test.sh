#!/bin/sh
# install_test.sh CMAKE BUILD_DIR BUILD_CLI VERSION
#
# Installs the build in BUILD_DIR into a temporary prefix with `CMAKE --install`
# and checks the result as a user would meet it:
#   - bin/ holds solva and solva-cli and nothing else; no test or benchmark
#     program is installed anywhere;
#   - both programs print "NAME VERSION" for --version;
#   - the installed solva-cli, run on the defaults, prints the same report and
#     writes the same dat.dat, byte for byte, as the build's BUILD_CLI;
#   - the icon is there at every size (PNG of that size) and as SVG;
#   - desktop-file-validate and `appstreamcli validate --no-net` find no error
#     in the desktop and AppStream entries (warnings and hints are shown only);
#   - both manual pages are found by man and the page of solva-cli renders
#     with its options.
# Exit status 0 when everything holds, 1 when something does not, 77 (the test
# is skipped) when everything that could be checked holds but a checking tool
# is missing.
set -eu

if [ $# -ne 4 ]; then
  echo "Usage: install_test.sh CMAKE BUILD_DIR BUILD_CLI VERSION" >&2
  exit 1
fi
cmake=$1
build=$2
build_cli=$3
version=$4

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix=$tmp/prefix
failures=0
missing=""
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# have TOOL PACKAGE: true when TOOL can be run, else notes PACKAGE as missing.
have() {
  command -v "$1" >/dev/null 2>&1 && return 0
  echo "SKIP: $1 is not installed (Debian package $2)" >&2
  missing="$missing $2"
  return 1
}

if ! "$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1; then
  cat "$tmp/install.log" >&2
  echo "FAIL: cmake --install" >&2
  exit 1
fi

# What was installed.
programs=$(ls "$prefix/bin" | tr '\n' ' ')
[ "$programs" = "solva solva-cli " ] || fail "bin/ holds '$programs', not 'solva solva-cli '"
strays=$(find "$prefix" -name '*_test*' -o -name '*_bench*' -o -name '*.a' -o -name 'solva-icons')
[ -z "$strays" ] || fail "installed what is not to be installed: $strays"
for page in solva.1.gz solva-cli.1.gz; do
  [ -s "$prefix/share/man/man1/$page" ] || fail "no manual page share/man/man1/$page"
done

# The Python module, when built: the install's last line names the
# PYTHONPATH that finds it, and with it the module computes what the build's
# solva-cli does (the run's ALFA, all 21 digits of its JSON).
if [ -d "$prefix/lib/python3/dist-packages/solva" ]; then
  line=$(sed -n 's/^-- Python module: //p' "$tmp/install.log")
  path=$(printf '%s\n' "$line" | sed -n 's/^PYTHONPATH=\([^ ]*\) .*/\1/p')
  [ "$path" = "$prefix/lib/python3/dist-packages" ] \
    || fail "the install does not print the module's PYTHONPATH (printed '$line')"
  # A sanitizer build's module needs its runtime preloaded into the
  # interpreter (SOLVA_PYTHON_PRELOAD), without the leak check.
  preload=${SOLVA_PYTHON_PRELOAD:-}
  alfa=$(cd "$tmp" && PYTHONPATH=$path LD_PRELOAD=$preload \
           ASAN_OPTIONS=${preload:+detect_leaks=0} /usr/bin/python3 -c \
           'import solva; print(repr(solva.calculate()["ALFA"]))' 2>"$tmp/python.err") \
    || { cat "$tmp/python.err" >&2; fail "python3 cannot import the installed module"; }
  (cd "$tmp" && "$build_cli" --json "$tmp/run.json" >/dev/null) || fail "solva-cli --json exits with $?"
  expected=$(sed -n 's/.*"ALFA": *\([^,}]*\).*/\1/p' "$tmp/run.json" | head -n 1)
  same=$(/usr/bin/python3 -c 'import sys, numpy as np; print(np.longdouble(sys.argv[1]) == np.longdouble(sys.argv[2]))' \
           "$alfa" "$expected" 2>/dev/null || echo False)
  [ "$same" = True ] || fail "the installed module's ALFA $alfa is not solva-cli's $expected"
fi

# Versions.
for program in solva solva-cli; do
  out=$("$prefix/bin/$program" --version) || fail "$program --version exits with $?"
  [ "$out" = "$program $version" ] || fail "$program --version prints '$out'"
done

# The installed program computes what the built one does.
mkdir "$tmp/built" "$tmp/installed"
(cd "$tmp/built" && "$build_cli" >stdout) || fail "build's solva-cli exits with $?"
(cd "$tmp/installed" && "$prefix/bin/solva-cli" >stdout) || fail "installed solva-cli exits with $?"
for file in stdout dat.dat; do
  [ -s "$tmp/built/$file" ] || fail "the build's solva-cli left no $file"
  cmp "$tmp/built/$file" "$tmp/installed/$file" || fail "$file differs between build and install"
done

# The icon at every size: a PNG whose header gives that size, and the SVG.
icons=$prefix/share/icons/hicolor
for size in 16 22 24 32 48 64 128 256; do
  png=$icons/${size}x${size}/apps/solva.png
  if [ ! -s "$png" ]; then
    fail "no icon $png"
    continue
  fi
  # Bytes 1-8: the PNG signature; 17-24: width and height, big-endian.
  sig=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
  set -- $(od -An -tu1 -j16 -N8 "$png")
  width=$(( ($1 << 24) + ($2 << 16) + ($3 << 8) + $4 ))
  height=$(( ($5 << 24) + ($6 << 16) + ($7 << 8) + $8 ))
  [ "$sig" = 89504e470d0a1a0a ] && [ "$width" = "$size" ] && [ "$height" = "$size" ] \
    || fail "$png is not a $size x $size PNG picture (signature $sig, $width x $height)"
done
grep -q '<svg' "$icons/scalable/apps/solva.svg" 2>/dev/null || fail "no SVG icon"

# The desktop entry names an installed program and icon, and validates.
desktop=$prefix/share/applications/solva.desktop
if [ ! -s "$desktop" ]; then
  fail "no desktop entry"
else
  exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop" | head -n 1)
  icon_name=$(sed -n 's/^Icon=//p' "$desktop")
  [ -x "$prefix/bin/$exec_name" ] || fail "the desktop entry starts '$exec_name', not installed"
  [ -s "$icons/48x48/apps/$icon_name.png" ] || fail "the desktop entry's icon '$icon_name' is not installed"
  if have desktop-file-validate desktop-file-utils; then
    # Errors make it fail; warnings and hints are printed only.
    desktop-file-validate "$desktop" || fail "desktop-file-validate: errors in $desktop"
  fi
fi

# The AppStream entry validates: its exit status 3 also means only warnings,
# so the report's error lines ("E: ...") decide.
metainfo=$prefix/share/metainfo/solva.metainfo.xml
if [ ! -s "$metainfo" ]; then
  fail "no AppStream entry"
elif have appstreamcli appstream; then
  status=0
  appstreamcli validate --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 || status=$?
  cat "$tmp/appstream.log"
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ] || grep -q '^E:' "$tmp/appstream.log"; then
    fail "appstreamcli validate: errors in $metainfo (exit status $status)"
  fi
fi

# The manual pages: found where man looks, and the page of solva-cli renders
# with the options of --help.
if have man man-db; then
  for page in solva solva-cli; do
    MANPATH=$prefix/share/man man -w "$page" >/dev/null 2>&1 || fail "man does not find $page"
  done
  if LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$prefix/share/man/man1/solva-cli.1.gz" \
       >"$tmp/man.txt" 2>"$tmp/man.err"; then
    [ -s "$tmp/man.err" ] && { echo "man -l warns:" >&2; cat "$tmp/man.err" >&2; }
    [ -s "$tmp/man.txt" ] || fail "the manual page of solva-cli renders empty"
    grep -q '^ *solva-cli  *-  *[a-z]' "$tmp/man.txt" || fail "the manual page of solva-cli has no NAME line"
    for word in SYNOPSIS OPTIONS --n --m --json --help --version --plot; do
      grep -q -e "$word" "$tmp/man.txt" || fail "the manual page of solva-cli lacks '$word'"
    done
  else
    cat "$tmp/man.err" >&2
    fail "man -l cannot render the manual page of solva-cli"
  fi
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures failed checks" >&2
  exit 1
fi
if [ -n "$missing" ]; then
  echo "skipped: install$missing (scripts/deps installs them)" >&2
  exit 77
fi
echo "install: all checks passed"
