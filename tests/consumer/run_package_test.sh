#!/usr/bin/env bash
# The shipped Tolvex as hosts get it, in a scratch folder:
#   installed  installs the build into a prefix and builds the consumer host program
#              against it, once with find_package and once with pkg-config, and runs both
#   debian     makes the Debian packages (cpack -G DEB), unpacks them into a scratch root
#              and runs tolvex-host --version and the demo from there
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
    ;;
*)
    echo "usage: run_package_test.sh installed|debian SOURCE_DIR BUILD_DIR SCRATCH_DIR" >&2
    exit 2
    ;;
esac
