#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the README's "build and start" command exactly as the README gives it,
# from the repository's root given as $1, on a virtual X server of its own,
# with an argument for the program: its window must show under the title that
# argument gives, and closing it must end the command with status 0.
# $2 is the close_window tool.
set -euo pipefail
root="$1"
close_window="$2"
cd "$root"

# Xvfb picks a free display itself and names it once it takes connections:
# a display chosen beforehand (xvfb-run -a) can be taken by another server
# started at the same time, and this one has to last through a whole build.
display_file="$(mktemp)"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$display_file" 2> /dev/null &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$display_file" ] && break
    sleep 0.1
done
if [ ! -s "$display_file" ]; then
    echo "Xvfb named no display" >&2
    exit 1
fi
export DISPLAY=":$(cat "$display_file")"

command="$(sed -n 's/^- Build and start the program: `\([^`]*\)`.*$/\1/p' README.md)"
if [ -z "$command" ]; then
    echo "README.md gives no 'Build and start the program' command" >&2
    exit 1
fi

# Qt's own option for the first window's title: that it shows proves the
# command hands its arguments on to the program.
title="Tessaron run command"
log="$(mktemp)"
# What the program keeps between starts goes to a folder of this run's own,
# never the user's settings.
XDG_CONFIG_HOME="$(mktemp -d)"
export XDG_CONFIG_HOME
trap 'kill $xvfb; rm -f "$log" "$display_file"; rm -rf "$XDG_CONFIG_HOME"' EXIT
bash -c "$command -qwindowtitle '$title'" > "$log" 2>&1 &
program=$!

# A first run builds the program before it starts it.
deadline=$((SECONDS + 3000))
while true; do
    if ! kill -0 "$program" 2> /dev/null; then
        echo "'$command' ended before its window showed:" >&2
        tail -n 30 "$log" >&2
        exit 1
    fi
    status=0
    "$close_window" "$title" || status=$?
    [ "$status" -eq 0 ] && break
    [ "$status" -eq 2 ] || exit 1
    if [ "$SECONDS" -ge "$deadline" ]; then
        echo "no window named '$title' from '$command'" >&2
        kill "$program"
        exit 1
    fi
    sleep 0.2
done

status=0
wait "$program" || status=$?
if [ "$status" -ne 0 ]; then
    echo "'$command' exited with $status after its window was closed:" >&2
    tail -n 30 "$log" >&2
    exit 1
fi
echo "'$command' showed '$title' and exited with 0 when it was closed"
