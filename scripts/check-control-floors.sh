#!/bin/bash
# The control's floors include only downwards: base/ <- stock/ <- pictures/ <- album/.
# Prints every include that reaches up a floor and fails when there is one.
cd "$(dirname "$0")/.." || exit 2
upward=$(
    grep -rn '#include "control/\(stock/\|pictures/\|album/\|IORVI\.h\)' control/base
    grep -rn '#include "control/\(pictures/\|album/\|IORVI\.h\)' control/stock
    grep -rn '#include "control/\(album/\|IORVI\.h\)' control/pictures
)
if [ -n "$upward" ]; then
    echo "Includes from a lower floor of the control to a higher one:" >&2
    echo "$upward" >&2
    exit 1
fi
