#!/usr/bin/env bash
# The program's own executable on a real X display with the xcb platform,
# driven with the keyboard as a user drives it, once under a window manager
# (openbox) and once without one. Run by .ci/run under xvfb-run:
#   xvfb-run -a -s "-screen 0 1600x1200x24" tests/desktop/desktop_test.sh [build/tarnoval]
# With the example project open:
#  - Alt+R (no menu has that mnemonic) changes nothing, where R alone toggles
#    Draw Rays;
#  - after Estimate Layer Assignments chosen with the keys (its progress
#    dialog shown and hidden at once) the main window has the keyboard: R
#    draws the rays;
#  - the main window's right-hand axis numbers and captions lie inside it;
#  - Edit > Pick Breaks leaves the shot-record window in front of the main
#    window (its own key-help panel aside), owned by it, with the keyboard: N
#    typed then opens the next shot;
#  - the shot-record window's right-hand time axis lies inside it;
#  - in a GRM run that waits for the user's confirmation, Enter and the
#    keypad's Enter confirm a segment graph and bring the next;
#  - after Create Spread from a multiple-shot ASCII file, chosen with the
#    keys, Alt+C opens the Calculate menu;
#  - under the window manager, the shot-record window opens with its title
#    bar on the screen and opens again where it was closed;
#  - started while its X display refuses connections (the display comes up
#    later), the program waits for it and comes up: a start never aborts.
# Then a short pass under LC_ALL=de_DE.UTF-8 (run_decimal_comma).
# Every wait polls for its condition with a time limit that grows with the
# machine's load; keys are typed once the window they are for has the
# keyboard. The example is copied into a scratch folder; the program runs
# with a home of its own there (its settings file follows HOME), so the
# user's settings are never read or written, and it is ended with a signal.
# When the test fails it prints the logs of the program's runs and of the
# window manager.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
PROGRAM="$(realpath "${1:-$ROOT/build/tarnoval}")"
MAIN_TITLE='Kestrane Seismic Refraction Interpretation [field_line]'
SHOT_TITLE='Kestrane Seismic Refraction Interpretation [2001]'
NEXT_TITLE='Kestrane Seismic Refraction Interpretation [2002]'
SPREAD_TITLE='Kestrane Seismic Refraction Interpretation [times]'
LIMIT=${DESKTOP_TEST_LIMIT:-30}  # seconds any one wait may take on an idle machine

for tool in xdotool xprop xwininfo import convert compare openbox; do
  command -v "$tool" >/dev/null || { echo "desktop test: $tool is not installed" >&2; exit 1; }
done
[ -n "${DISPLAY:-}" ] || { echo "desktop test: no X display (run it under xvfb-run)" >&2; exit 1; }

WORK="$(mktemp -d)"
APP=""
WM=""
HOLD=""
LATE=""
RUNS=0
stop() {  # ends a process of the test and waits for it
  [ -n "$1" ] || return 0
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
cleanup() {
  stop "$APP"
  stop "$WM"
  stop "$LATE"
  stop "$HOLD"
  rm -rf "$WORK"
  return 0
}
trap cleanup EXIT
# An X server resets when its last client goes and refuses connections while
# it does: between two runs (the program and openbox ended) a program or
# window manager starting then could not open the display. The test keeps
# one client of its own on the display throughout.
xprop -root -spy >/dev/null 2>&1 &
HOLD=$!
cp "$ROOT"/examples/*.TVL "$ROOT"/examples/*.dat "$WORK"/
printf 'Shot,Shot Station,Geophone Station,Time (ms)\r\n1,0,10,10\r\n1,0,20,20\r\n1,0,30,30\r\n2,30,10,15\r\n2,30,20,5\r\n2,30,30,12\r\n' \
  >"$WORK/times.asc"

# The logs of the program's runs and of the window managers, by their last
# writes.
print_logs() {
  local f
  for f in $(ls -tr "$WORK"/*.log 2>/dev/null); do
    echo "--- $(basename "$f")"
    cat "$f"
  done
}

fail() {
  echo "FAILED ($MODE): $*" >&2
  print_windows >&2 || true
  print_logs >&2
  exit 1
}

# What the display held when a wait failed: whether the program and the
# window manager still ran, and each window of the program by its name, with
# its map state and place (a window made but never shown tells another story
# than no window at all).
print_windows() {
  local w
  echo "--- display $DISPLAY: program ${APP:-none}, window manager ${WM:-none}"
  [ -n "$APP" ] && ps -o pid=,stat=,etime=,args= -p "$APP" 2>/dev/null
  [ -n "$WM" ] && ps -o pid=,stat=,etime=,args= -p "$WM" 2>/dev/null
  [ -n "$APP" ] || return 0
  for w in $(xdotool search --all --pid "$APP" 2>/dev/null); do
    echo "window $w \"$(xdotool getwindowname "$w" 2>/dev/null)\":" \
      "$(xwininfo -id "$w" 2>/dev/null | sed -n 's/^ *\(Map State\|Absolute upper-left [XY]\|Width\|Height\): */\1 /p' | tr '\n' ' ')"
  done
  return 0
}

# The limit of one wait in seconds: LIMIT on an idle machine, times the
# machine's load per processor it may use when that is higher.
limit() {
  local cpus load
  cpus="$(nproc)"
  load="$(cut -d' ' -f1 /proc/loadavg)"
  awk -v l="$load" -v c="$cpus" -v b="$LIMIT" 'BEGIN { f = l / c; if (f < 1) f = 1; printf "%d\n", b * f + 0.5 }'
}

# Fails the test when the program has ended by itself.
program_alive() {
  [ -z "$APP" ] && return 0
  kill -0 "$APP" 2>/dev/null && return 0
  local status=0
  wait "$APP" 2>/dev/null || status=$?
  APP=""
  fail "the program ended with status $status"
}

# wait_for DESCRIPTION COMMAND...: runs the command until it succeeds; a
# program that has ended fails the wait at once.
wait_for() {
  local what="$1"; shift
  local most
  most="$(limit)"
  local end=$((SECONDS + most))
  until "$@"; do
    program_alive
    [ "$SECONDS" -lt "$end" ] || fail "no $what within $most s"
    sleep 0.1
  done
}

# The shown window of the program with exactly this name (prints its id).
window_named() {
  local id
  id="$(xdotool search --all --onlyvisible --pid "$APP" --name "^$(printf '%s' "$1" | sed 's/[][]/\\&/g')\$" 2>/dev/null |
        head -n1)"
  [ -n "$id" ] && printf '%d\n' "$id"
}
named_window_is_shown() { window_named "$1" >/dev/null; }
named_window_is_gone() { ! window_named "$1" >/dev/null; }

transient_for() {  # the window a window is transient for, 0 when none
  local v
  v="$(xprop -id "$1" WM_TRANSIENT_FOR 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p')"
  printf '%d\n' "${v:-0}"
}

viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }

# The program's shown top-level windows from the front to the back.
stacking_front_to_back() {
  if [ -n "$WM" ]; then
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/, /\n/g' | tac
  else
    xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) .*/\1/p'
  fi | while read -r w; do
    if [ "$(xprop -id "$w" _NET_WM_PID 2>/dev/null | sed 's/.* = //')" = "$APP" ] && viewable "$w"; then
      printf '%d\n' "$w"
    fi
  done
}

active_window() {
  if [ -n "$WM" ]; then
    printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | sed 's/.*# \(0x[0-9a-f]*\).*/\1/')"
  else
    xdotool getwindowfocus 2>/dev/null || echo 0
  fi
}

has_keyboard() { [ "$(active_window)" = "$1" ]; }

# Answers the About box with OK (Enter) once it has the keyboard.
close_about_box() {
  wait_for "About box" named_window_is_shown "About Tarnoval"
  local about
  about="$(window_named "About Tarnoval")"
  wait_for "About box with the keyboard" has_keyboard "$about"
  xdotool key Return
  wait_for "About box closing" named_window_is_gone "About Tarnoval"
}

# Waits for the dialog of this title to have the keyboard, types the keys
# into it and waits for it to go.
answer_with_keyboard() {
  local title="$1" dialog
  shift
  wait_for "$title" named_window_is_shown "$title"
  dialog="$(window_named "$title")"
  wait_for "$title with the keyboard" has_keyboard "$dialog"
  xdotool key --delay 40 "$@"
  wait_for "$title closing" named_window_is_gone "$title"
}

# Whether window $1 is in front of the program's other windows, apart from
# those it owns itself (its key-help panel), and has the keyboard.
in_front_with_keyboard() {
  local front=""
  for w in $(stacking_front_to_back); do
    [ "$(transient_for "$w")" = "$1" ] && continue
    front="$w"
    break
  done
  [ "$front" = "$1" ] && [ "$(active_window)" = "$1" ]
}

# Gives a window the keyboard as a click on it would.
focus() {
  if [ -n "$WM" ]; then
    xdotool windowactivate --sync "$1"
  else
    xdotool windowfocus --sync "$1"
  fi
}

capture() { import -window "$1" "$2" 2>/dev/null; }

# Two captures in a row alike: the window has finished drawing.
settled() {
  capture "$1" "$WORK/a.png" && capture "$1" "$WORK/b.png" &&
    [ "$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)" = "0" ] &&
    mv "$WORK/b.png" "$2"
}
wait_settled() { wait_for "finished drawing of $3" settled "$1" "$2"; }

same_picture() {
  capture "$1" "$WORK/now.png" && [ "$(compare -metric AE "$2" "$WORK/now.png" null: 2>&1 || true)" = "0" ]
}
not_same_picture() {
  capture "$1" "$WORK/now.png" && [ "$(compare -metric AE "$2" "$WORK/now.png" null: 2>&1 || true)" != "0" ]
}

# The fraction of pixels not white in a column range of a capture, over the
# rows of the drawing area's plot (below the menu and toolbar, above the
# status bar).
ink() {  # file first-column columns
  local height
  height="$(convert "$1" -format '%h' info:)"
  convert "$1" -crop "$3x$((height - 100))+$2+70" +repage -fill black +opaque white -colorspace gray \
    -format '%[fx:1-mean]' info:
}

# The plot's right-hand side inside the window: its last columns are white,
# and the numbers and captions beyond the page's right edge show in the
# margin before them.
right_side_inside() {  # capture name
  local width margin
  width="$(convert "$1" -format '%w' info:)"
  margin=$((width * 20 / 21 + 1))
  awk -v v="$(ink "$1" $((width - 3)) 3)" 'BEGIN { exit !(v == 0) }' ||
    fail "$2: something is drawn up to the window's right edge (cut off)"
  awk -v v="$(ink "$1" "$margin" $((width - 3 - margin)))" 'BEGIN { exit !(v > 0) }' ||
    fail "$2: no right-hand axis numbers or caption beside the plot"
}

# File > Create Spread with the keys: the wizard's page (Multiple-Shot ASCII
# file, the third choice down from the first, the one-shot-a-file choice
# being greyed), the file dialog, the column dialog. The column and progress
# dialogs come up just after the file dialog has closed, while no window has
# the keyboard yet; when they go the keyboard is back with the main window:
# Alt+C opens the Calculate menu, whose first item's hint then fills the
# status bar.
ascii_spread_then_alt_c() {
  local main spread
  start_program
  APP=$!
  wait_for "main window" named_window_is_shown "$MAIN_TITLE"
  main="$(window_named "$MAIN_TITLE")"
  focus "$main"
  xdotool key alt+f c
  answer_with_keyboard "Create Spread Wizard: Select Data Import Format" Down Down Down Return
  wait_for "file dialog" named_window_is_shown "ASCII Traveltime Data File"
  wait_for "file dialog with the keyboard" has_keyboard "$(window_named "ASCII Traveltime Data File")"
  xdotool type --delay 20 "$WORK/times.asc"
  xdotool key Return
  answer_with_keyboard "ASCII File Columns" Return
  wait_for "the spread's main window" named_window_is_shown "$SPREAD_TITLE"
  spread="$(window_named "$SPREAD_TITLE")"
  wait_settled "$spread" "$WORK/spread.png" "the main window with the new spread"
  wait_for "the main window with the keyboard after the column dialog" has_keyboard "$spread"
  xdotool key alt+c
  wait_for "the Calculate menu after Alt+C (has the main window the keyboard?)" \
    not_same_picture "$spread" "$WORK/spread.png"
  xdotool key Escape
  stop "$APP"
  APP=""
}

# Starts the program on the example in the background (its process id in
# $!), with a home of its own in the scratch folder and the environment
# settings given (NAME=value ...); each run has a log of its own, the last
# one's in $LOG.
start_program() {
  mkdir -p "$WORK/home"
  RUNS=$((RUNS + 1))
  LOG="$WORK/program-$RUNS.log"
  echo "($MODE) $PROGRAM field_line.TVL $*" >"$LOG"
  (cd "$WORK" && HOME="$WORK/home" QT_QPA_PLATFORM=xcb exec env -u XDG_CONFIG_HOME "$@" "$PROGRAM" field_line.TVL \
    >>"$LOG" 2>&1) &
}

# Starts openbox (its process id in $WM) and waits for it to manage the
# screen; a window manager that ends fails the test at once.
# openbox names itself on the root window early in its start and only then
# takes the windows already there; a window mapped in between was left
# unmapped (its map request never served), so the test waits for the
# command openbox runs once its start is done.
start_window_manager() {
  RUNS=$((RUNS + 1))
  WM_READY="$WORK/openbox-$RUNS.ready"
  openbox --startup "touch $WM_READY" >"$WORK/openbox-$RUNS.log" 2>&1 &
  WM=$!
  wait_for "window manager" window_manager_up
}
window_manager_up() {
  kill -0 "$WM" 2>/dev/null || fail "the window manager ended"
  [ -e "$WM_READY" ] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# The frame of window $1 (what the window manager draws around it) begins on
# the screen: its title bar can be reached.
title_bar_on_screen() {
  local top y
  top="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = [0-9]*, [0-9]*, \([0-9]*\), .*/\1/p')"
  [ -n "$top" ] || return 1
  y="$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\).*/\1/p')"
  [ $((y - top)) -ge 0 ]
}
# The absolute upper-left corner of window $1 as "x y".
corner_of() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF } END { print x, y }'
}

run() {
  MODE="$1"
  [ "$MODE" = "window manager" ] && start_window_manager
  start_program
  APP=$!
  wait_for "main window" named_window_is_shown "$MAIN_TITLE"
  local main shot
  main="$(window_named "$MAIN_TITLE")"
  focus "$main"

  # A menu command takes the start's key-help panel away: Help > About, OK.
  xdotool key alt+h a
  close_about_box
  wait_settled "$main" "$WORK/main.png" "the main window"
  right_side_inside "$WORK/main.png" "main window"

  # Alt+R, then a command served after it (the About box again): the main
  # window shows what it showed. R alone would have drawn the rays.
  focus "$main"
  xdotool key alt+r
  xdotool key alt+h a
  close_about_box
  wait_for "main window as before Alt+R (did Alt+R run the R key's command?)" same_picture "$main" "$WORK/main.png"

  # Calculate > Estimate Layer Assignments chosen with the keys shows its
  # progress dialog and hides it at once; the keyboard stays with the main
  # window: R then draws the rays and R again takes them away. Whether the
  # window manager had mapped the dialog when it went varies from run to
  # run, so the road is taken a few times.
  focus "$main"
  for round in 1 2 3 4; do
    xdotool key alt+c Down Down Down Return
    wait_settled "$main" "$WORK/assigned.png" "the main window after Estimate Layer Assignments ($round)"
    xdotool key r
    wait_for "rays after R (round $round: has the main window the keyboard?)" not_same_picture "$main" "$WORK/assigned.png"
    xdotool key r
    wait_for "the rays gone after R again (round $round)" same_picture "$main" "$WORK/assigned.png"
  done

  # Edit > Pick Breaks: the shot-record window, owned by the main window, in
  # front with the keyboard.
  focus "$main"
  xdotool key alt+e b
  wait_for "shot-record window" named_window_is_shown "$SHOT_TITLE"
  shot="$(window_named "$SHOT_TITLE")"
  [ "$(transient_for "$shot")" = "$main" ] || fail "the shot-record window is not owned by the main window"
  wait_for "shot-record window in front with the keyboard" in_front_with_keyboard "$shot"
  wait_settled "$shot" "$WORK/shot.png" "the shot-record window"
  right_side_inside "$WORK/shot.png" "shot-record window"
  # A key typed now reaches it: N opens the next shot.
  xdotool key n
  wait_for "next shot after N" named_window_is_shown "$NEXT_TITLE"
  if [ -n "$WM" ]; then
    # Its title bar on the screen (a window placed before the window manager
    # had framed it went up by the frame: "Shot Window Y= -20"), and after
    # File > Cancel, Edit > Pick Breaks opens it again where it was.
    shot="$(window_named "$NEXT_TITLE")"
    wait_for "the shot-record window's title bar on the screen" title_bar_on_screen "$shot"
    local corner
    corner="$(corner_of "$shot")"
    xdotool key alt+f c
    wait_for "the shot-record window closing after File > Cancel" named_window_is_gone "$NEXT_TITLE"
    focus "$main"
    xdotool key alt+e b
    wait_for "shot-record window again" named_window_is_shown "$SHOT_TITLE"
    shot="$(window_named "$SHOT_TITLE")"
    wait_for "the shot-record window in front with the keyboard again" in_front_with_keyboard "$shot"
    [ "$(corner_of "$shot")" = "$corner" ] ||
      fail "the shot-record window opened again at $(corner_of "$shot"), not where it was closed ($corner)"
    xdotool key alt+f c
    wait_for "the shot-record window closing again" named_window_is_gone "$SHOT_TITLE"
  fi

  # Calculate > GRM Interpretation with "Wait for user confirmation" ticked
  # and "Display graphs of segments" cleared: a segment graph is shown only
  # because the run waits for the user, and Enter, then the keypad's Enter,
  # each confirm one and show the next. The layer assignments above made the
  # reciprocal times out of date: Calculate > Estimate Reciprocal Times first.
  focus "$main"
  xdotool key alt+c Down Down Down Down Return
  wait_settled "$main" "$WORK/before_grm.png" "the main window before the GRM run"
  wait_for "the main window with the keyboard after Estimate Reciprocal Times" has_keyboard "$main"
  xdotool key alt+c Up Return
  answer_with_keyboard "Velocity Analysis Options" Return
  # The parameters' fields in their order from the first, which has the
  # keyboard: six numbers, the velocity limit's box and value, the display
  # box (9th), its time, the wait box (11th).
  answer_with_keyboard "Automatic GRM Interpretation Parameters" \
    Tab Tab Tab Tab Tab Tab Tab Tab space Tab Tab space Return
  wait_for "a segment graph" not_same_picture "$main" "$WORK/before_grm.png"
  wait_settled "$main" "$WORK/segment1.png" "the first segment graph"
  xdotool key Return
  wait_for "the next segment graph after Enter" not_same_picture "$main" "$WORK/segment1.png"
  wait_settled "$main" "$WORK/segment2.png" "the second segment graph"
  xdotool key KP_Enter
  wait_for "the next segment graph after the keypad's Enter" not_same_picture "$main" "$WORK/segment2.png"

  stop "$APP"
  APP=""
  ascii_spread_then_alt_c
  stop "$WM"
  WM=""
  echo "passed ($MODE)"
}

# The program started on a display that refuses it (no server there yet)
# waits for the display and says so; the display comes up and so does the
# program. (Qt's xcb platform aborted a program that could not open its
# display: a program started while the server reset between two clients.)
run_late_display() {
  MODE="late display"
  # A number of this test's own (its process id), so that desktop tests run
  # side by side do not both pick the first free one and share its server.
  local n=$((200 + $$ % 800))
  while [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ]; do n=$((n + 1)); done
  start_program DISPLAY=":$n"
  APP=$!
  wait_for "word of the program waiting for its display" grep -q "waiting for the X display" "$LOG"
  Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$WORK/xvfb-late.log" 2>&1 &
  LATE=$!
  wait_for "main window on the display that came late" shown_on_display ":$n"
  stop "$APP"
  APP=""
  stop "$LATE"
  LATE=""
  echo "passed ($MODE)"
}
shown_on_display() {
  DISPLAY="$1" xdotool search --all --onlyvisible --pid "$APP" --name "^$(printf '%s' "$MAIN_TITLE" | sed 's/[][]/\\&/g')\$" \
    >/dev/null 2>&1
}

# Once more where the desktop writes 1,5 (LC_ALL=de_DE.UTF-8), under the
# window manager: the start shows no resource fault (no message box, nothing
# on stderr), and Edit > Shot Headers opens its editor, whose ranges have
# decimals (1.0E-9), which Escape closes.
run_decimal_comma() {
  MODE="decimal comma"
  if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
    echo "skipped ($MODE): the locale de_DE.UTF-8 is not generated (enable it in /etc/locale.gen, run locale-gen)"
    return 0
  fi
  start_window_manager
  start_program LC_ALL=de_DE.UTF-8
  APP=$!
  wait_for "main window" named_window_is_shown "$MAIN_TITLE"
  local main
  main="$(window_named "$MAIN_TITLE")"
  focus "$main"
  xdotool key alt+e h
  answer_with_keyboard "Shot Header Editor [2001]" Escape
  ! named_window_is_shown "Kestrane Library Message" || fail "a message box at the start"
  ! grep -q "Resource faults" "$LOG" || fail "resource faults"
  stop "$APP"
  APP=""
  stop "$WM"
  WM=""
  echo "passed ($MODE)"
}

run "window manager"
run "no window manager"
run_late_display
run_decimal_comma
