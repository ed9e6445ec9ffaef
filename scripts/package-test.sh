#!/usr/bin/env bash
# The Debian package as a user gets it: builds the .deb from the release build, lets lintian judge
# it (any error or warning fails), checks that what the program opens at run time is among its
# dependencies, unpacks it into a scratch root and runs the installed program from there: --help,
# demo, print, the manual pages against the program's own help, and a server database without
# libpq.
set -euo pipefail
cd "$(dirname "$0")/.."
export QT_QPA_PLATFORM=offscreen
build=build/release

fail() {
  echo "package-test: $*" >&2
  exit 1
}

if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTIRSA_BENCHMARKS=OFF
fi
cmake --build "$build" -j"$(nproc)"

rm -f "$build"/tirsa_*.deb
(cd "$build" && cpack -G DEB) >"$build/cpack.log" 2>&1 || {
  cat "$build/cpack.log" >&2
  fail "cpack failed"
}
debs=("$build"/tirsa_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single tirsa_*.deb: ${debs[*]}"
deb=${debs[0]}
echo "package-test: $deb"

# lintian: nothing above information.
lintian_out=$(lintian --display-info "$deb" 2>&1 | grep -v '^running with root privileges' || true)
echo "$lintian_out"
if grep -qE '^[EW]: ' <<<"$lintian_out"; then
  fail "lintian reports errors or warnings"
fi

# Every library the sources open by name (dlopen) is a dependency of the package: the package that
# owns it on this machine must be in Depends or Recommends. The modules' linked libraries come from
# dpkg-shlibdeps; libmdb3 (the Jet reader's) stands for them here.
deps="$(dpkg-deb --field "$deb" Depends), $(dpkg-deb --field "$deb" Recommends)"
has_dep() { grep -qE "(^|, )$1( |,|$)" <<<"$deps"; }
has_dep libmdb3 || fail "libmdb3 is not among Depends/Recommends: $deps"
opened=$(grep -rhoE 'dlopen\("[^"]+"' src | sed -E 's/dlopen\("([^"]+)"/\1/' | sort -u)
[ -n "$opened" ] || fail "no dlopen found in src (has the loader moved?)"
for lib in $opened; do
  pkg=$(dpkg-query --search "*/$lib" 2>/dev/null | head -1 | cut -d: -f1)
  [ -n "$pkg" ] || fail "no installed package holds $lib"
  has_dep "$pkg" || fail "$lib is opened at run time, but $pkg is not among Depends/Recommends: $deps"
done
# No maintainer scripts: the private modules need no ldconfig.
if dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -qE '(postinst|postrm|preinst|prerm)$'; then
  fail "the package carries maintainer scripts"
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb --extract "$deb" "$root"
tirsa=$root/usr/bin/tirsa
# The installed program finds its modules in the installed tree, not in the build.
[ -x "$tirsa" ] || fail "no usr/bin/tirsa in the package"
[ -f "$root/usr/lib/tirsa/libtirsa_print.so" ] || fail "no usr/lib/tirsa/libtirsa_print.so in the package"
export HOME=$scratch/home XDG_RUNTIME_DIR=$scratch/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

help=$("$tirsa" --help) || fail "tirsa --help exited $?"
grep -q '^Kullanım:' <<<"$help" || fail "tirsa --help: $help"

db=$scratch/demo.db
out=$("$tirsa" demo --persons 5 --vehicles 2 --database "$db") || fail "tirsa demo exited $?"
grep -q '5 personel, 2 araç' <<<"$out" || fail "tirsa demo: $out"

# A printout of the first person: a PDF that names her.
name=$("$tirsa" sql "SELECT Adi FROM Personel WHERE ID=1" --database "$db" | sed -n 2p)
[ -n "$name" ] || fail "the demo database has no person 1"
"$tirsa" print personel-sicil --id 1 --pdf "$scratch/sicil.pdf" --database "$db" || fail "tirsa print exited $?"
[ "$(head -c 5 "$scratch/sicil.pdf")" = "%PDF-" ] || fail "tirsa print wrote no PDF"
pdftotext "$scratch/sicil.pdf" - | grep -q "$name" || fail "the printout does not name $name"

# The manual pages: both render without a complaint from groff, and the Turkish one holds every
# help text of the program word for word.
for page in "$root/usr/share/man/man1/tirsa.1.gz" "$root/usr/share/man/tr/man1/tirsa.1.gz"; do
  [ -f "$page" ] || fail "no ${page#"$root"}"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "${page#"$root"}: $warnings"
done
LC_ALL=C.UTF-8 MANWIDTH=250 man -l "$root/usr/share/man/tr/man1/tirsa.1.gz" 2>/dev/null | col -b >"$scratch/page.txt"
commands=$(sed -nE 's/^  tirsa ([a-z][a-z-]*).*/\1/p' <<<"$help" | sort -u)
for command in "" $commands; do
  # shellcheck disable=SC2086 # the empty command is no word
  "$tirsa" $command --help >"$scratch/help.txt" || fail "tirsa $command --help exited $?"
  python3 - "$scratch/help.txt" "$scratch/page.txt" <<'EOF' || fail "the Turkish manual page differs from tirsa $command --help"
import sys
words = lambda path: " ".join(open(path, encoding="utf-8").read().split())
help_text, page = words(sys.argv[1]), words(sys.argv[2])
if help_text not in page:
    sys.exit(f"not in the page: {help_text}")
EOF
done

# Without libpq (hidden in a mount namespace of our own) a server database is refused with the
# program's message, and the file to be copied is left as it was.
libpq=$(readlink -f "$(ldconfig -p | awk '/libpq\.so\.5 .*x86-64/ {print $NF; exit}')")
[ -f "$libpq" ] || fail "libpq.so.5 is not installed here, so its absence cannot be staged"
: >"$scratch/empty"
before=$(sha256sum <"$db")
set +e
out=$(unshare --user --map-root-user --mount sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' sh \
  "$scratch/empty" "$libpq" "$tirsa" copy --from "$db" --to postgresql://127.0.0.1:1/tirsa 2>&1)
rc=$?
set -e
[ "$rc" -eq 1 ] || fail "copy without libpq exited $rc: $out"
grep -q 'PostgreSQL istemci kitaplığı (libpq.so.5) yüklenemedi; libpq5 paketi kurulmalı' <<<"$out" ||
  fail "copy without libpq: $out"
[ "$(sha256sum <"$db")" = "$before" ] || fail "copy without libpq changed $db"

echo "package-test: $deb passes"
