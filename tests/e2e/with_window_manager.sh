#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on the X server of $DISPLAY under a window manager, which
# frames its windows and places them as a desktop's would; ends the manager
# afterwards and exits as the program did.
set -u
openbox --sm-disable > /dev/null 2>&1 &
manager=$!
# The manager announces itself on the root window once it runs.
tries=0
until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "The window manager did not start" >&2
        kill "$manager" 2>/dev/null
        exit 1
    fi
    sleep 0.1
done
"$@"
status=$?
kill "$manager" 2>/dev/null
wait "$manager" 2>/dev/null
exit "$status"
