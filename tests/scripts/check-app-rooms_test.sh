#!/bin/bash
# The include check of the program's layers and the main window's rooms: the tree passes,
# and a copy of it with one include that reaches up fails and names that include.
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$src/scripts/check-app-rooms.sh" || fail "the tree itself has an include that reaches up"

mkdir -p "$work/scripts"
cp "$src/scripts/check-app-rooms.sh" "$work/scripts/"

# Each case: a file, the include added to it, and whether the check must refuse it.
check() {
    local file=$1 include=$2 refused=$3 named=${4:-$1:}
    rm -rf "$work/app" "$work/control"
    cp -r "$src/app" "$work/app"
    mkdir -p "$(dirname "$work/$file")"
    printf '#include "%s"\n' "$include" >>"$work/$file"
    out=$("$work/scripts/check-app-rooms.sh" 2>&1)
    rc=$?
    if [ "$refused" = yes ]; then
        [ $rc -eq 1 ] || fail "$file including $include passed"
        grep -qF "$named" <<<"$out" || fail "$file including $include was not named: $out"
    else
        [ $rc -eq 0 ] || fail "$file including $include was refused: $out"
    fi
}

check app/mainwindow/state/appfolders.h app/mainwindow/thumbnails/thumbgeometry.h yes
check app/mainwindow/thumbnails/thumbgeometry.cpp app/mainwindow/viewing/viewlayout.h yes
check app/mainwindow/navigation/albumlistview.cpp app/mainwindow/commands/selectednumbers.h yes
check app/mainwindow/fileops/FolderOperations.cpp app/mainwindow/shell/frmMain.h yes
check app/mainwindow/viewing/PicturePane.cpp app/mainwindow/navigation/clsListView.h yes
check app/mainwindow/fileops/FolderOperations.cpp app/mainwindow/state/openalbumstate.h no
check app/mainwindow/shell/frmMain.cpp app/mainwindow/fileops/FolderOperations.h no
check app/mainwindow/shell/frmMain.cpp app/toolwindows.h yes
check app/picturetools/info/newtool.cpp app/mainwindow/state/mainsettings.h yes
check app/backup/newtool.cpp app/dialogs/twips.h no
check app/dialogs/newdialog.cpp app/bookshelf/bookfiles.h yes
check app/foundation/newpart.cpp app/dialogs/twips.h yes
check control/base/newpart.cpp app/foundation/pathhelpers.h yes
check app/mainwindow/newroom/part.cpp app/foundation/pathhelpers.h yes app/mainwindow/newroom/
echo "the include check passes the tree and refuses each include that reaches up"
