#!/bin/sh
# The examples against the installed tree.
#   Examples.sh install CMAKE BUILD PREFIX CC FLAGS SOURCES  installs BUILD into PREFIX and builds
#                                                           coupon.c with pkg-config and month.c
#                                                           with find_package(Sarvo)
#   Examples.sh run PREFIX NAME...  starts PREFIX's sarvo-emulator on COM1 in a folder of its
#                                   own and runs the examples in turn, checking what they print
#                                   and the files they write
set -eu

fail() {
  echo "FAILED: $*" >&2
  exit 1
}

install_and_build() {
  cmake=$1 build=$2 prefix=$3 cc=$4 flags=$5 sources=$6
  rm -rf "$prefix"
  "$cmake" --install "$build" --prefix "$prefix" >/dev/null
  for wanted in lib/libsarvo.so lib/libLeitura.so lib/libATO17.so lib/libinpout32.so \
    include/sarvo.h lib/pkgconfig/sarvo.pc lib/cmake/Sarvo/SarvoConfig.cmake \
    lib/cmake/Sarvo/SarvoConfigVersion.cmake bin/sarvo-emulator; do
    [ -e "$prefix/$wanted" ] || fail "not installed: $wanted"
  done
  ls "$prefix/lib" | grep -q -e _recording -e _empty -e _test && fail "a test build was installed"
  soname=$(readelf -d "$prefix/lib/libsarvo.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
  [ -e "$prefix/lib/$soname" ] || fail "libsarvo.so has no installed SONAME ($soname)"
  major=$(sed -n 's/^#define SARVO_VERSION_MAJOR \([0-9]*\)$/\1/p' "$prefix/include/sarvo.h")
  [ "$soname" = "libsarvo.so.$major" ] || fail "SARVO_VERSION_MAJOR $major, SONAME $soname"
  mkdir -p "$prefix/examples"
  export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
  # shellcheck disable=SC2046,SC2086  # word splitting of the flags is meant
  "$cc" -std=c99 -Wall -Wextra -Werror $flags -o "$prefix/examples/coupon" "$sources/coupon.c" \
    $(${PKG_CONFIG:-pkg-config} --cflags --libs sarvo)
  "$cmake" -S "$sources/cmake" -B "$prefix/examples/build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_C_COMPILER="$cc" -DCMAKE_C_FLAGS="-std=c99 -Wall -Wextra -Werror" \
    -DCMAKE_EXE_LINKER_FLAGS="$flags" >/dev/null || fail "find_package(Sarvo) failed"
  "$cmake" --build "$prefix/examples/build" >/dev/null || fail "month.c did not build with CMake"
  cp "$prefix/examples/build/month" "$prefix/examples/month"
}

# Checks the output of one example and the files it wrote in the run folder.
check() {
  name=$1 output=$2
  case $name in
    coupon)
      [ "$output" = "COO 000001
GT 000000000000006230" ] || fail "coupon printed: $output"
      ;;
    month)
      echo "$output" | grep -q '^Z on [0-9][0-9]/[0-9][0-9]/20[0-9][0-9]$' || fail "month printed: $output"
      [ -f SINTEGRA.TXT ] || fail "no SINTEGRA.TXT"
      # Fixed records of 126 characters and CR LF, from 10 and 11 to 90.
      awk '{ if (length($0) != 127 || substr($0, 127) != "\r") exit 1 }' SINTEGRA.TXT ||
        fail "SINTEGRA.TXT has a record of another width"
      types=$(cut -c1-2 SINTEGRA.TXT | uniq | tr '\n' ' ')
      [ "$types" = "10 11 60 75 90 " ] || fail "SINTEGRA.TXT records: $types"
      grep -q '^60M' SINTEGRA.TXT || fail "SINTEGRA.TXT has no 60M record"
      rfd=$(ls host/RFD)
      [ "$(echo "$rfd" | wc -l)" -eq 1 ] || fail "RFD folder holds: $rfd"
      head -c 3 "host/RFD/$rfd" | grep -q '^E00' || fail "RFD file $rfd does not start with E00"
      ;;
  esac
  # Homologar=1: the frame log in the current folder.
  grep -q 'Porta' LOG.DAT || fail "LOG.DAT shows no port opening"
}

run() {
  prefix=$1
  shift
  folder=$(mktemp -d)
  cd "$folder"
  mkdir -p host/RFD
  printf '[Sistema]\r\nModeloImp=SARVO_KYT\r\nPorta=COM1\r\nHomologar=1\r\n[ECF]\r\nUF=SP\r\n' \
    >host/SARVO.INI
  export SARVO_HOST_DIR=$folder/host SARVO_DEV_DIR=$folder/dev
  export LD_LIBRARY_PATH=$prefix/lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  "$prefix/bin/sarvo-emulator" --host-dir host >emulator.log 2>&1 &
  emulator=$!
  trap 'kill $emulator 2>/dev/null; wait $emulator 2>/dev/null; rm -rf "$folder"' EXIT
  for _ in $(seq 100); do
    [ -L dev/COM1 ] && break
    sleep 0.1
  done
  [ -L dev/COM1 ] || fail "the emulator did not start: $(cat emulator.log)"
  for name in "$@"; do
    output=$("$prefix/examples/$name") || fail "$name exited with $?: $output"
    echo "$name: $output"
    check "$name" "$output"
  done
}

case $1 in
  install)
    shift
    install_and_build "$@"
    ;;
  run)
    shift
    run "$@"
    ;;
  *) fail "usage: Examples.sh install CMAKE BUILD PREFIX CC FLAGS SOURCES | run PREFIX NAME..." ;;
esac
