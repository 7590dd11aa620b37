#!/bin/bash
# The program's layers and the main window's rooms include only downwards.
#   control/, platform/ <- app/foundation <- app/dialogs <- app/mainwindow, app/bookshelf,
#   app/picturetools, app/printing, app/web, app/backup <- app/toolwindows <- app/main.cpp
# Inside app/mainwindow, each room includes only itself and the rooms before it:
#   state <- thumbnails <- viewing <- navigation <- commands <- fileops <- shell
# so frmMain (shell/) is the top, and nothing below it names it.
# Prints every include that reaches up and fails when there is one. Run from anywhere;
# the tree checked is the one this script lies in.
cd "$(dirname "$0")/.." || exit 2

# upward DIR PATTERN: the includes under DIR that name a path matching PATTERN.
upward() {
    [ -d "$1" ] || return 0
    grep -rnE --include='*.h' --include='*.cpp' "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"($2)" "$1"
}

tools='bookshelf|picturetools|printing|web|backup'
rooms=(state thumbnails viewing navigation commands fileops shell)

found=$(
    upward control 'app/'
    upward platform 'app/'
    upward app/foundation "app/(dialogs|mainwindow|$tools)/|app/(toolwindows|main)\\."
    upward app/dialogs "app/(mainwindow|$tools)/|app/(toolwindows|main)\\."
    for tool in ${tools//|/ }; do
        upward "app/$tool" 'app/mainwindow/|app/(toolwindows|main)\.'
    done
    upward app/mainwindow 'app/(toolwindows|main)\.'
    for ((i = 0; i < ${#rooms[@]} - 1; i++)); do
        above=$(IFS='|'; echo "${rooms[*]:i+1}")
        upward "app/mainwindow/${rooms[i]}" "app/mainwindow/($above)/"
    done
    upward app/toolwindows.h 'app/main\.'
    upward app/toolwindows.cpp 'app/main\.'
)
# Every folder of the main window is a room of the order above.
for dir in app/mainwindow/*/; do
    [[ " ${rooms[*]} " == *" $(basename "$dir") "* ]] || found+=$'\n'"$dir: a folder that is no room of the order"
done
found=$(sed '/^$/d' <<<"$found")

if [ -n "$found" ]; then
    echo "Includes that reach up a layer of the program or a room of the main window:" >&2
    echo "$found" >&2
    exit 1
fi
