#!/usr/bin/env bash
# Installs the built program into a fresh prefix, as a user's `cmake --install` does, and
# starts the installed copy on a small album on a virtual screen: it must run from there
# alone (its libraries through its RUNPATH, its data and helper beside it) and show the
# album's caption. The desktop entry must be one the desktop accepts.
# Usage: install_test.sh BUILD-DIR SAMPLES-DIR
set -euo pipefail
build="$1"
samples="$2"
. "$(dirname "${BASH_SOURCE[0]}")/../support/albumtemp.sh"
work="$(mktemp -d -p "$(album_temp_base)")"
app=""
xvfb=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install test: $*" >&2; exit 1; }

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install failed"; }

program="$prefix/bin/zendravolist"
[ -x "$program" ] || fail "no program in $prefix/bin"
for lib in libORVI.so libzv_platform.so libzv_webpage.so; do
    [ -n "$(find "$prefix" -path "*/zendravolist/$lib")" ] || fail "$lib is not installed in a private library folder"
done
[ -x "$prefix/libexec/zendravolist/zv-wmf-render" ] || fail "the metafile helper is not installed"
[ -f "$prefix/share/zendravolist/ZendravHelp-gaiyo.htm" ] || fail "the data files are not in share/zendravolist"
[ ! -e "$prefix/share/zendravolist/desktop" ] || fail "the desktop entry's folder was copied with the data"
[ -f "$prefix/share/icons/hicolor/scalable/apps/zendravolist.svg" ] || fail "the icon is not in the hicolor theme"
entry="$prefix/share/applications/zendravolist.desktop"
[ -f "$entry" ] || fail "no desktop entry"
desktop-file-validate "$entry" || fail "the desktop entry does not validate"
grep -qx 'Exec=zendravolist %f' "$entry" || fail "the desktop entry does not open a folder"

# The installed program must not lean on the build folder for anything it loads.
runpath="$(readelf -d "$program" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')"
case "$runpath" in
    *'$ORIGIN'*) ;;
    *) fail "the program's RUNPATH is '$runpath', not relative to the program" ;;
esac
if readelf -d "$program" | grep -q "$build"; then fail "the installed program names the build folder"; fi
ldd "$program" | grep -E 'libORVI|libzv_platform' | grep -qv "$prefix" && fail "a library resolves outside the prefix: $(ldd "$program" | grep -E 'libORVI|libzv_platform')"

# A small album and a home of its own, so the start is a user's first.
album="$work/TripAlbum"
mkdir -p "$album" "$work/home"
cp "$samples/exif/Canon.jpg" "$album/IMG_0001.JPG"
cp "$samples/exif/Nikon.jpg" "$album/IMG_0002.JPG"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"

cat >"$work/start.sh" <<'INNER'
"$1" "$2" >"$3/program.log" 2>&1 &
app=$!
for _ in $(seq 120); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Zendravolist [^"]*TripAlbum'; then
        kill "$app"; wait "$app" 2>/dev/null; exit 0
    fi
    kill -0 "$app" 2>/dev/null || { echo "the installed program ended early" >&2; cat "$3/program.log" >&2; exit 1; }
    # A folder without album information is explained first; the user goes on with OK.
    if xwininfo -root -tree 2>/dev/null | grep -q '"アルバムオープン"'; then
        xdotool search --name 'アルバムオープン' windowfocus --sync key shift+Tab space 2>/dev/null || true
    fi
    sleep 0.5
done
echo "the installed program showed no window with the album's caption; windows:" >&2
xwininfo -root -tree | grep '"' >&2 || true
kill "$app"; exit 1
INNER
# A virtual screen on a display number the server picks itself: a number chosen from the
# lock files (xvfb-run -a) is taken at the same moment by another test's server now and then.
exec {displayfd}<> <(:)
Xvfb -displayfd "$displayfd" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
display=""
read -r -t 30 -u "$displayfd" display || true
[ -n "$display" ] || { cat "$work/xvfb.log" >&2; fail "the virtual screen did not start"; }
export DISPLAY=":$display"
status=0
bash "$work/start.sh" "$program" "$album" "$work" || status=$?
kill "$xvfb" 2>/dev/null || true
wait "$xvfb" 2>/dev/null || true
[ "$status" -eq 0 ] || fail "the installed program did not open the album"
echo "install test: installed into $prefix and opened $album"
