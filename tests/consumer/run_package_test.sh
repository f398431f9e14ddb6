#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The shipped Tolvex as hosts get it, in a scratch folder:
#   installed  installs the build into a prefix and builds the consumer host program
#              against it, once with find_package and once with pkg-config, and runs both;
#              prints from its tree, and sees a printout fail with a message without the
#              PDF writer module
#   debian     makes the Debian packages from a copy of the source (dpkg-buildpackage),
#              checks them with lintian (no error, no warning), unpacks them into a scratch
#              root (dpkg -x, no root needed) and runs tolvex-host there; builds the
#              consumer against that root with find_package and with pkg-config and runs
#              it; sees dpkg-shlibdeps name libtolvex1 for it and the development package
#              pull in no Qt
#   headers    on the debian mode's unpacked root: every public header compiles on its own
#              after <curses.h> and after <glib.h>, with -Wall -Wextra -pedantic -Werror
# Usage: run_package_test.sh installed|debian|headers SOURCE_DIR BUILD_DIR SCRATCH_DIR
set -euo pipefail
mode=$1 source=$2 build=$3 scratch=$4
if [ "$mode" != headers ]; then
    rm -rf "$scratch"
    mkdir -p "$scratch"
fi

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
    # Every shipped library and module: no STB_GNU_UNIQUE object, which would keep it from
    # ever being unloaded, and none of the standard library's instantiations exported.
    for library in "$prefix"/lib/lib*.so.1.0.0 "$prefix"/lib/tolvex/*.so; do
        ! readelf -W --dyn-syms "$library" | grep -q ' UNIQUE ' ||
            { echo "$library: exports STB_GNU_UNIQUE objects" >&2; exit 1; }
        ! nm -DC --defined-only "$library" | grep -E '^[0-9a-f]+ [A-Za-z] ([^ (]+ )?std::' ||
            { echo "$library: exports the standard library's instantiations" >&2; exit 1; }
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
    # module folder below the library folder.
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
    mv "$prefix/lib/tolvex/libtolvex_report_pdf.so" "$scratch/"
    $host open pressure --object V-101 --script "$scratch/print.script" >"$scratch/no-writer.txt"
    mv "$scratch/libtolvex_report_pdf.so" "$prefix/lib/tolvex/"
    grep -q '^message: The printout was not made: the PDF writer cannot be loaded (.*/lib/tolvex/libtolvex_report_pdf.so: ' \
        "$scratch/no-writer.txt" && grep -q '^end: IDCANCEL' "$scratch/no-writer.txt" ||
        { cat "$scratch/no-writer.txt" >&2; echo "no message without the PDF writer" >&2; exit 1; }
    # Without the store engine's module a server store is refused in one line; with no
    # libpq to read the URI, nothing of it after the scheme is shown.
    mv "$prefix/lib/tolvex/libtolvex_store_pg.so" "$scratch/"
    ! "$prefix/bin/tolvex-host" --store "postgresql://tolvex:secret@localhost:1/none" \
        store show V-101 >/dev/null 2>"$scratch/no-engine.txt"
    mv "$scratch/libtolvex_store_pg.so" "$prefix/lib/tolvex/"
    [ "$(wc -l <"$scratch/no-engine.txt")" -eq 1 ] && ! grep -q secret "$scratch/no-engine.txt" &&
        grep -q '^tolvex-host: cannot open the store server postgresql://\*\*\*: the PostgreSQL store engine cannot be loaded (.*/lib/tolvex/libtolvex_store_pg.so: ' \
            "$scratch/no-engine.txt" ||
        { cat "$scratch/no-engine.txt" >&2; echo "no one-line refusal without the store engine" >&2; exit 1; }
    ;;
debian)
    # A copy of the source, so that the package build writes nothing into the tree and its
    # packages land in the scratch folder (dpkg-buildpackage writes them one folder up).
    mkdir -p "$scratch/source"
    if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
        git -C "$source" ls-files -z --cached --others --exclude-standard |
            grep -zv '^build' | (cd "$source" && xargs -0 tar -cf - --no-recursion) |
            tar -xf - -C "$scratch/source"
    else
        tar -C "$source" --exclude='./build*' -cf - . | tar -xf - -C "$scratch/source"
    fi
    (cd "$scratch/source" &&
        DEB_BUILD_OPTIONS="parallel=$(nproc)" dpkg-buildpackage -b -us -uc \
            >"$scratch/dpkg-buildpackage.log" 2>&1) ||
        { tail -n 30 "$scratch/dpkg-buildpackage.log" >&2; echo "dpkg-buildpackage failed" >&2; exit 1; }
    # Debian's checker: information only, no error and no warning on any package.
    lintian -I --tag-display-limit 0 "$scratch"/*.changes >"$scratch/lintian.txt" 2>&1 || true
    ! grep -E '^[EW]: ' "$scratch/lintian.txt" ||
        { echo "lintian finds errors or warnings in the packages" >&2; exit 1; }
    # The development files and the library they depend on pull in no Qt: the desktop
    # window system is a package of its own, only recommended by tolvex-host.
    for package in libtolvex-dev libtolvex1; do
        depends=$(dpkg-deb --field "$scratch/${package}_"*.deb Depends)
        echo "$package: Depends: $depends"
        ! echo "$depends" | grep -Eiq 'qt|libtolvex-desktop' ||
            { echo "$package depends on Qt or the desktop window system" >&2; exit 1; }
    done
    dpkg-deb --field "$scratch"/tolvex-host_*.deb Recommends | grep -q libtolvex-desktop1 ||
        { echo "tolvex-host does not recommend libtolvex-desktop1" >&2; exit 1; }
    root="$scratch/root"
    for deb in "$scratch"/*.deb; do
        case "$deb" in *-dbgsym_*) continue ;; esac
        dpkg -x "$deb" "$root"
    done
    triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    libdir="$root/usr/lib/$triplet"
    # The libraries in the multiarch folder, the modules in Tolvex's own folder below it.
    for module in libtolvex_report_pdf libtolvex_store_pg libtolvex_terminal_screen \
                  libtolvex_desktop_screen; do
        [ -f "$libdir/tolvex/$module.so" ] ||
            { echo "no $module.so in /usr/lib/$triplet/tolvex/" >&2; exit 1; }
    done
    # The program finds the library of its own tree.
    "$root/usr/bin/tolvex-host" --version | tee "$scratch/version.txt"
    grep -qF "library $root/usr/bin/../lib/$triplet/libtolvex.so.1" "$scratch/version.txt"
    "$root/usr/bin/tolvex-host" --store "$scratch/demo.db" store demo
    "$root/usr/bin/tolvex-host" --store "$scratch/demo.db" open pressure --object V-101 \
        --script "$source/scripts/demo.script"
    # The runtime package's PDF writer is found in the module folder.
    printf 'click Print\nclick Cancel\n' >"$scratch/print.script"
    "$root/usr/bin/tolvex-host" --store "$scratch/demo.db" --print-dir "$scratch" \
        open pressure --object V-101 --script "$scratch/print.script" | tee "$scratch/print.txt"
    grep -q "^print: $scratch/.*\.pdf$" "$scratch/print.txt"
    # A host program built against the unpacked packages alone, both ways, and run.
    export PKG_CONFIG_PATH="$libdir/pkgconfig"
    for way in cmake pkgconfig; do
        pkgconfig=OFF
        [ "$way" = pkgconfig ] && pkgconfig=ON
        cmake -S "$source/tests/consumer" -B "$scratch/consumer-$way" -G Ninja \
            -DCMAKE_PREFIX_PATH="$root/usr" -DCONSUMER_WITH_PKGCONFIG="$pkgconfig" \
            >"$scratch/configure-$way.log"
        cmake --build "$scratch/consumer-$way" >"$scratch/build-$way.log"
        LD_LIBRARY_PATH="$libdir" "$scratch/consumer-$way/consumer" "$scratch/store-$way.db"
    done
    # The CMake package of the development files alone, without the desktop window system
    # (and so without Qt), serves a host's build too.
    bare="$scratch/root-without-desktop"
    dpkg -x "$scratch"/libtolvex1_*.deb "$bare"
    dpkg -x "$scratch"/libtolvex-dev_*.deb "$bare"
    cmake -S "$source/tests/consumer" -B "$scratch/consumer-without-desktop" -G Ninja \
        -DCMAKE_PREFIX_PATH="$bare/usr" >"$scratch/configure-without-desktop.log" ||
        { cat "$scratch/configure-without-desktop.log" >&2
          echo "the CMake package needs the desktop window system" >&2; exit 1; }
    cmake --build "$scratch/consumer-without-desktop" >"$scratch/build-without-desktop.log"
    LD_LIBRARY_PATH="$bare/usr/lib/$triplet" "$scratch/consumer-without-desktop/consumer" \
        "$scratch/store-without-desktop.db"
    # A product built on Tolvex declares its dependency from the runtime package's shlibs.
    shlibdeps="$scratch/shlibdeps"
    mkdir -p "$shlibdeps/debian"
    printf 'Source: consumer\n\nPackage: consumer\nArchitecture: any\n' \
        >"$shlibdeps/debian/control"
    dpkg-deb --ctrl-tarfile "$scratch"/libtolvex1_*.deb | tar -xOf - ./shlibs \
        >"$shlibdeps/debian/shlibs.local"
    (cd "$shlibdeps" && dpkg-shlibdeps -l"$libdir" -O "$scratch/consumer-cmake/consumer") \
        >"$scratch/shlibdeps.txt" 2>&1
    cat "$scratch/shlibdeps.txt"
    grep -Eq '^shlibs:Depends=.*\blibtolvex1 \(' "$scratch/shlibdeps.txt" ||
        { echo "dpkg-shlibdeps does not name libtolvex1" >&2; exit 1; }
    ! grep -q 'no dependency information' "$scratch/shlibdeps.txt" ||
        { echo "dpkg-shlibdeps finds a library without dependency information" >&2; exit 1; }
    ;;
headers)
    # Every public header of the unpacked development package on its own, after the headers
    # of curses and GLib, which define TRUE, FALSE and friends as macros, with the flags
    # its .pc file gives. SCRATCH_DIR is the debian mode's.
    root="$scratch/root"
    [ -d "$root/usr/include/tolvex" ] ||
        { echo "no unpacked packages in $scratch: run the debian mode first" >&2; exit 1; }
    triplet=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
    export PKG_CONFIG_PATH="$root/usr/lib/$triplet/pkgconfig"
    flags=$(pkg-config --cflags tolvex tolvex-criteria)
    glib=$(pkg-config --cflags glib-2.0)
    failed=0
    : >"$scratch/headers.log"
    while IFS= read -r header; do
        relative=${header#"$root/usr/include/"}
        for first in curses.h glib.h; do
            # shellcheck disable=SC2086 # the flags are words
            printf '#include <%s>\n#include <%s>\n' "$first" "$relative" |
                g++ -std=c++20 -Wall -Wextra -pedantic -Werror -fsyntax-only $flags $glib \
                    -x c++ - 2>>"$scratch/headers.log" ||
                { echo "<$relative> does not compile after <$first>" >&2; failed=1; }
        done
    done < <(find "$root/usr/include/tolvex" -name '*.h' | sort)
    [ "$failed" = 0 ] || { head -n 20 "$scratch/headers.log" >&2; exit 1; }
    ;;
*)
    echo "usage: run_package_test.sh installed|debian|headers SOURCE_DIR BUILD_DIR SCRATCH_DIR" >&2
    exit 2
    ;;
esac
