#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shipped Tolvex as hosts get it, in a scratch folder:
#   installed  installs the build into a prefix and builds the consumer host program
#              against it, once with find_package and once with pkg-config, and runs both;
#              prints from its tree, and sees a printout fail with a message without the
#              PDF writer module
#   debian     makes the Debian packages (cpack -G DEB), unpacks them into a scratch root
#              and runs tolvex-host --version, the demo and a printout from there
# Usage: run_package_test.sh installed|debian SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -euo pipefail
mode=$1 source=$2 build=$3 scratch=$4
rm -rf "$scratch"
mkdir -p "$scratch"

case "$mode" in
installed)
    prefix="$scratch/prefix"
    cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
    # Every shipped library: versioned, found by its SONAME, looking only beside itself.
    for library in "$prefix"/lib/lib*.so.1.0.0; do
        name=$(basename "$library" .1.0.0)
        readelf -d "$library" | grep -q "Library soname: \[$name.1\]" ||
            { echo "$library: SONAME is not $name.1" >&2; exit 1; }
        [ "$(readelf -d "$library" | grep -c 'R.*PATH')" = 1 ] &&
            readelf -d "$library" | grep -q 'Library runpath: \[\$ORIGIN\]' ||
            { echo "$library: RUNPATH is not \$ORIGIN alone" >&2; exit 1; }
    done
    # The program looks in the library folder of its tree alone.
    [ "$(readelf -d "$prefix/bin/tolvex-host" | grep -c 'R.*PATH')" = 1 ] &&
        readelf -d "$prefix/bin/tolvex-host" | grep -q 'Library runpath: \[\$ORIGIN/\.\./lib\]' ||
        { echo "tolvex-host: RUNPATH is not \$ORIGIN/../lib alone" >&2; exit 1; }
    for way in cmake pkgconfig; do
        pkgconfig=OFF
        [ "$way" = pkgconfig ] && pkgconfig=ON
        # Only the installed tree: no path of the source or build folder reaches the build.
        PKG_CONFIG_PATH="$prefix/lib/pkgconfig" cmake -S "$source/tests/consumer" \
            -B "$scratch/consumer-$way" -DCMAKE_PREFIX_PATH="$prefix" \
            -DCONSUMER_WITH_PKGCONFIG="$pkgconfig" >"$scratch/configure-$way.log"
        cmake --build "$scratch/consumer-$way" >"$scratch/build-$way.log"
        "$scratch/consumer-$way/consumer" "$scratch/store-$way.db"
    done
    host="$prefix/bin/tolvex-host --store $scratch/demo.db --print-dir $scratch"
    $host store demo
    # A run that does not print loads no cairo, Pango or ICU's formats (the footer's), one on
    # a store file no libpq, and a scripted one no ncurses: the PDF writer, the PostgreSQL
    # store engine and the terminal screen are modules loaded at their first use, from the
    # library folder.
    printf 'dump\nclick Cancel\n' >"$scratch/dump.script"
    LD_DEBUG=libs $host open pressure --object V-101 --script "$scratch/dump.script" \
        2>"$scratch/loaded.txt" >/dev/null
    ! grep -E 'calling init: .*lib(cairo|pango|pq|ncurses|tinfo|tolvex_terminal|icui18n)' "$scratch/loaded.txt" ||
        { echo "a dump loads cairo, Pango, libpq, ICU's formats or the terminal screen" >&2; exit 1; }
    # The terminal screen is there: off a terminal, the run is told to use --script.
    ! $host open pressure --object V-101 --screen terminal </dev/null >/dev/null 2>"$scratch/terminal.txt"
    grep -q 'not a terminal' "$scratch/terminal.txt" ||
        { cat "$scratch/terminal.txt" >&2; echo "the installed tree has no terminal screen" >&2; exit 1; }
    printf 'click Print\nclick Cancel\n' >"$scratch/print.script"
    $host open pressure --object V-101 --script "$scratch/print.script" >"$scratch/print.txt"
    grep -q "^print: $scratch/.*\.pdf$" "$scratch/print.txt" ||
        { cat "$scratch/print.txt" >&2; echo "the installed tree does not print" >&2; exit 1; }
    # Without the module a printout fails with a message and the dialog goes on.
    mv "$prefix/lib/libtolvex_report_pdf.so" "$scratch/"
    $host open pressure --object V-101 --script "$scratch/print.script" >"$scratch/no-writer.txt"
    mv "$scratch/libtolvex_report_pdf.so" "$prefix/lib/"
    grep -q '^message: The printout was not made: the PDF writer cannot be loaded (.*/lib/libtolvex_report_pdf.so: ' \
        "$scratch/no-writer.txt" && grep -q '^end: IDCANCEL' "$scratch/no-writer.txt" ||
        { cat "$scratch/no-writer.txt" >&2; echo "no message without the PDF writer" >&2; exit 1; }
    # Without the store engine's module a server store is refused in one line; with no
    # libpq to read the URI, nothing of it after the scheme is shown.
    mv "$prefix/lib/libtolvex_store_pg.so" "$scratch/"
    ! "$prefix/bin/tolvex-host" --store "postgresql://tolvex:secret@localhost:1/none" \
        store show V-101 >/dev/null 2>"$scratch/no-engine.txt"
    mv "$scratch/libtolvex_store_pg.so" "$prefix/lib/"
    [ "$(wc -l <"$scratch/no-engine.txt")" -eq 1 ] && ! grep -q secret "$scratch/no-engine.txt" &&
        grep -q '^tolvex-host: cannot open the store server postgresql://\*\*\*: the PostgreSQL store engine cannot be loaded (.*/lib/libtolvex_store_pg.so: ' \
            "$scratch/no-engine.txt" ||
        { cat "$scratch/no-engine.txt" >&2; echo "no one-line refusal without the store engine" >&2; exit 1; }
    ;;
debian)
    (cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/debs" \
        >"$scratch/cpack.log")
    root="$scratch/root"
    for deb in "$scratch"/debs/*.deb; do
        dpkg-deb --field "$deb" Package Depends
        dpkg -x "$deb" "$root"
    done
    # The program finds the library of its own tree.
    "$root/usr/bin/tolvex-host" --version | tee "$scratch/version.txt"
    grep -qF "library $root/usr/bin/../lib/libtolvex.so.1" "$scratch/version.txt"
    "$root/usr/bin/tolvex-host" --store "$scratch/demo.db" store demo
    "$root/usr/bin/tolvex-host" --store "$scratch/demo.db" open pressure --object V-101 \
        --script "$source/scripts/demo.script"
    # The runtime package holds the PDF writer, found beside the host library.
    printf 'click Print\nclick Cancel\n' >"$scratch/print.script"
    "$root/usr/bin/tolvex-host" --store "$scratch/demo.db" --print-dir "$scratch" \
        open pressure --object V-101 --script "$scratch/print.script" | tee "$scratch/print.txt"
    grep -q "^print: $scratch/.*\.pdf$" "$scratch/print.txt"
    # It holds the PostgreSQL store engine too.
    [ -f "$root/usr/lib/libtolvex_store_pg.so" ] ||
        { echo "the runtime package has no PostgreSQL store engine" >&2; exit 1; }
    ;;
*)
    echo "usage: run_package_test.sh installed|debian SOURCE_DIR BUILD_DIR SCRATCH_DIR" >&2
    exit 2
    ;;
esac
