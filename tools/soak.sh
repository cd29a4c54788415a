#!/bin/bash
# SPDX-License-Identifier: MIT
# Endurance: plays scripted sessions in the real window under AddressSanitizer for a long time
# -- deals, random moves (the legal ones are carried out, with their animation), menus, every
# dialog, the file browser with picture previews and backgrounds, SONGBAY with music playing
# and its window opened and closed -- then ends the game with Alt+X and reports:
#   errors   sanitizer reports, a game that ended on its own, leaks at exit
#   memory   resident memory at 1 minute and at the end, its highest in the first minute and after;
#            the bytes the program holds on its heap (the sanitizer's count, read through gdb)
#            at 1 minute, every 5 minutes and at the end
#   session  how many times SONGBAY's window was closed of the times it was opened
# The first minute (longer if need be) plays every scene once. It fails on an error, when
# resident memory after it rose more than 1 MiB above its highest, when the held heap rose more
# than 1 MiB above its first figure, or when SONGBAY stayed open after more than one in ten of
# its scenes (the session then no longer plays what it claims).
#
# Why the session checks itself: earlier long runs showed resident memory creeping up, about
# 4 MiB in 30 minutes, and the game's heap was the suspect. Those runs did not play the session:
# its slider drag pressed beside the volume thumb, which takes the window instead, so SONGBAY
# moved away, later clicks missed it, and the game sat with the window open and keys off while
# the music went round (with the sanitizer's quarantine on, then). With the drags below, which
# come back to their start, and no quarantine, the held heap reads the same at every sample (it
# moves only with the playlist's length) and resident memory stays within half a MiB.
#
# Usage: tools/soak.sh [MINUTES] [BUILD_DIR]    (default 30, build-robust)
# BUILD_DIR must be a TRESSELIN_SANITIZE=ON build with the game and its files built (targets
# tresselin and game_assets; the latter with ASAN_OPTIONS=detect_leaks=0).
# Needs Xvfb, xdotool, sox and lame (tools/deps.sh --test). Sound goes to ALSA's file plugin
# writing to /dev/null, so songs play (faster than real time) without a sound card.
# Work folder: $SOAK_DIR (default /tmp/tresselin_soak): the start folder, game.log (the
# game's output and sanitizer reports), rss.log (seconds, KiB every 10 s), heap.log (seconds,
# bytes held), end.png (the screen before Alt+X).
set -u
minutes=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-robust}
case "$build" in /*) ;; *) build=$root/$build ;; esac
game=$build/game
work=${SOAK_DIR:-/tmp/tresselin_soak}
if ! [ -x "$game/tresselin" ] || ! [ -f "$game/data.dat" ] || ! [ -f "$game/mplayer/mpdata.dat" ]; then
    echo "no game in $game: build targets tresselin and game_assets first" >&2
    exit 2
fi

rm -rf "$work"
mkdir -p "$work/start"
start=$work/start
cp -r "$game/bg" "$game/mplayer" "$start/"
cp "$game"/bg/*.jpg "$start/"            # pictures for the browser's picture mode
# Three songs of 20 s in the start folder, where the browser's music mode starts.
for f in 330 440 550; do
    sox -n -r 44100 -c 2 -b 16 "$work/s$f.wav" synth 20 sine $f vol 0.4 2>/dev/null
    lame --quiet -b 128 "$work/s$f.wav" "$start/song_$f.mp3"
    rm -f "$work/s$f.wav"
done
cat >"$start/config.txt" <<'EOF'
[tresselin]
fullscreen = 1
status_bar = 0
color = 32
mplayer = 1
background = 1
bg = blue_angle_swirl.jpg
custom_driver_name = 2

[tresselni]
custom_driver = 1
custom_w = 800
custom_h = 600

[settings]
ms_deal = 1
alrand_deal = 0
animation = 1
animation_speed = 40

[player]
volume = 128
pan = 128

[sound]
digi_card = ALSA
alsa_device = file:'/dev/null',raw
sound_freq = 44100
sound_bits = 16
sound_stereo = 1
EOF
# Leaks inside the sound and X libraries are theirs; our code is checked by the unit tests too.
cat >"$work/lsan.supp" <<'EOF'
leak:libasound
leak:libX11
EOF

# A private X display.
disp=""
for n in $(seq 150 199); do
    [ -e "/tmp/.X$n-lock" ] && continue
    # 880x660: the shipped settings open the window at the canvas's own size there.
    Xvfb ":$n" -screen 0 880x660x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -e "/tmp/.X$n-lock" ] && break; sleep 0.1; done
    if kill -0 "$xvfb" 2>/dev/null; then disp=":$n"; break; fi
done
[ -n "$disp" ] || { echo "no free X display" >&2; exit 2; }
export DISPLAY=$disp
trap 'kill "$xvfb" 2>/dev/null; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null' EXIT

cd "$start" || exit 2
xdotool mousemove 1000 750
# No quarantine, and the allocator's free pages handed back every second: resident memory then
# follows what the program holds (with a quarantine it creeps up by itself, about 5 MiB an hour,
# while the heap the program holds stays put). Short allocation stacks: the sanitizer keeps every
# distinct one for good, which would read as growth of the program's own.
asan=detect_leaks=1:quarantine_size_mb=0:thread_local_quarantine_size_kb=0
asan=$asan:allocator_release_to_os_interval_ms=1000:malloc_context_size=6
ASAN_OPTIONS=$asan \
LSAN_OPTIONS=suppressions=$work/lsan.supp:print_suppressions=0 \
UBSAN_OPTIONS=print_stacktrace=1 \
    "$game/tresselin" >"$work/game.log" 2>&1 &
pid=$!

# The window's place on the root (the game draws at +0+0 of its 800 x 600 window).
ox=0 oy=0
for _ in $(seq 100); do
    line=$(xwininfo -root -tree 2>/dev/null | grep -m1 ' 800x600+')
    if [ -n "$line" ]; then
        ox=$(echo "$line" | sed -n 's/.* 800x600+[-0-9]*+[-0-9]* *+\([-0-9]*\)+\([-0-9]*\).*/\1/p')
        oy=$(echo "$line" | sed -n 's/.* 800x600+[-0-9]*+[-0-9]* *+\([-0-9]*\)+\([-0-9]*\).*/\2/p')
        break
    fi
    sleep 0.1
done
[ -n "$line" ] || { echo "the game window never appeared"; cat "$work/game.log"; exit 1; }
sleep 1

alive() { kill -0 "$pid" 2>/dev/null; }
mv_to() { xdotool mousemove $((ox + $1)) $((oy + $2)); sleep 0.05; }
click() { mv_to "$1" "$2"; xdotool mousedown 1; sleep 0.08; xdotool mouseup 1; sleep 0.15; }
rclick() { mv_to "$1" "$2"; xdotool mousedown 3; sleep 0.3; xdotool mouseup 3; sleep 0.15; }
key() { xdotool keydown "$1"; sleep 0.06; xdotool keyup "$1"; sleep 0.12; }
alt_key() { xdotool keydown alt; key "$1"; xdotool keyup alt; sleep 0.1; }
rnd() { echo $((RANDOM % $1)); }
aside() { mv_to 20 300; }
# Press at (x, y), move by dx and back, release. Every drag in the game follows the pointer's
# moves, so whatever the press took (a thumb, the window) ends where it was: a window left
# elsewhere would put every later click beside its target for the rest of the session.
drag_back() {
    mv_to "$1" "$2"; xdotool mousedown 1; sleep 0.3
    mv_to $(($1 + $3)) "$2"; sleep 0.3
    mv_to "$1" "$2"; sleep 0.3; xdotool mouseup 1; sleep 0.15
}
# Every close of SONGBAY writes the playlist anew (a new file renamed over the old one).
playlist_stamp() { stat -c '%i %.9Y' "$start/mplayer/playlist.als" 2>/dev/null; }
player_scenes=0
player_closed=0

# Scenes. Screen places are the shipped 800 x 600 layout with the bars.
deal() {
    key F2; sleep 0.3
    click 357 327          # YES when a game was on the table (else a click on the table)
    aside; sleep 0.5
}
moves() {                  # random card, random target: the legal ones are played
    for _ in $(seq $((3 + $(rnd 10)))); do
        click $((115 + 80 * $(rnd 8))) $((165 + 18 * $(rnd 9)))
        case $(rnd 3) in
            0) click $((30 + 80 * $(rnd 4))) 100 ;;                 # a free cell
            1) click $((470 + 80 * $(rnd 4))) 100 ;;                # a home cell
            *) click $((115 + 80 * $(rnd 8))) $((200 + 18 * $(rnd 6))) ;;
        esac
        sleep 0.3
    done
    rclick $((115 + 80 * $(rnd 8))) 170                             # the right-button view
}
menus() {
    click 32 36; sleep 0.2; mv_to 120 58; mv_to 120 100; mv_to 120 150; key Escape
    alt_key h; key Down; key Down; key Escape
    alt_key g; key Right; key Right; key Escape
    aside
}
dialogs() {
    key F4; sleep 0.4; key Escape              # Statistics
    key F5; sleep 0.4                          # Options: animation off and on, generators
    click 346 326; click 346 326; click 346 293; click 346 267; key Escape
    key F1; sleep 0.4; key Escape              # Help
    for n in 1 2 3; do                         # Credits, About Tresselin, About Author
        alt_key h; for _ in $(seq $n); do key Down; done; key Return; sleep 0.4; key Escape
    done
    key F3; sleep 0.3; key $((1 + $(rnd 9))); key Escape           # Select Game, then no
    aside
}
pictures() {
    key F8; sleep 0.6                          # the browser, picture mode, in the start folder
    for _ in 1 2 3; do click 504 $((135 + 16 * $(rnd 4))); sleep 0.3; done
    if [ $(rnd 2) = 0 ]; then click 614 473; sleep 1; else key Escape; fi
    aside
}
added=0
player() {
    local before
    before=$(playlist_stamp)
    key F9; sleep 0.6                          # SONGBAY (its window at 200,50)
    if [ $added = 0 ] || [ $(rnd 2) = 0 ]; then
        added=1
        click 224 206; sleep 0.6               # add: the browser in music mode ...
        click 200 530; sleep 2                 # ... Select CWD adds the three songs
    fi
    click 292 204; sleep 0.5                   # play
    click 388 $((228 + 16 * $(rnd 3))); click 388 $((228 + 16 * $(rnd 3)))   # pick, play
    case $(rnd 4) in
        0) click 323 204 ;;                    # pause
        1) click 354 204; click 292 204 ;;     # stop, play
        2) case $(rnd 3) in                    # the volume or pan thumb (at 128), the window
               0) drag_back 470 196 $(($(rnd 160) - 80)) ;;
               1) drag_back 470 209 $(($(rnd 160) - 80)) ;;
               *) drag_back 400 60 $(($(rnd 300) - 150)) ;;
           esac ;;
        *) rclick 388 $((228 + 16 * $(rnd 6))) ;;   # mark a song
    esac
    sleep 0.5
    [ $(rnd 8) = 0 ] && { click 250 206; sleep 0.3; }  # remove the marked (or all)
    click 590 59; sleep 0.3                    # close: the list is saved, the music plays on
    aside
    player_scenes=$((player_scenes + 1))
    for _ in $(seq 30); do
        [ "$(playlist_stamp)" != "$before" ] && { player_closed=$((player_closed + 1)); break; }
        sleep 0.1
    done
}

rss() { awk '/VmRSS/ { print $2 }' "/proc/$pid/status" 2>/dev/null; }
# What the program holds on the heap, asked of the sanitizer through the debugger (the game
# stops for a moment); empty without gdb.
heap() {
    command -v gdb >/dev/null || return
    timeout 60 gdb -p "$pid" -batch \
        -ex 'print (unsigned long)__sanitizer_get_current_allocated_bytes()' 2>/dev/null |
        sed -n 's/^\$1 = \([0-9]*\).*/\1/p'
}
t0=$(date +%s)
end=$((t0 + minutes * 60))
next_sample=$t0
: >"$work/rss.log"
scenes=0
# The first minute plays every scene once, so what comes after meets nothing new.
for scene in deal moves menus dialogs pictures player player deal moves; do
    alive || break
    $scene
    scenes=$((scenes + 1))
    now=$(date +%s)
    echo "$((now - t0)) $(rss)" >>"$work/rss.log"
done
warm=$(($(date +%s) - t0))
[ $warm -ge 60 ] || { sleep $((60 - warm)); warm=60; }
heap_first=$(heap)
echo "$(($(date +%s) - t0)) $heap_first" >"$work/heap.log"
next_sample=$(($(date +%s) + 10))
next_heap=$(($(date +%s) + 300))
while alive && [ "$(date +%s)" -lt "$end" ]; do
    case $(rnd 7) in
        0) deal ;;
        1 | 2) moves ;;
        3) menus ;;
        4) dialogs ;;
        5) pictures ;;
        6) player ;;
    esac
    scenes=$((scenes + 1))
    now=$(date +%s)
    if [ "$now" -ge "$next_sample" ]; then
        echo "$((now - t0)) $(rss)" >>"$work/rss.log"
        next_sample=$((now + 10))
    fi
    if [ "$now" -ge "$next_heap" ]; then
        echo "$((now - t0)) $(heap)" >>"$work/heap.log"
        next_heap=$((now + 300))
    fi
done
ended_alone=0
alive || ended_alone=1
final=$(rss)
heap_last=$(alive && heap)
echo "$(($(date +%s) - t0)) $final" >>"$work/rss.log"
echo "$(($(date +%s) - t0)) $heap_last" >>"$work/heap.log"
command -v import >/dev/null && import -window root "$work/end.png" 2>/dev/null
if [ $ended_alone = 0 ]; then
    aside; key Escape; key Escape
    alt_key x; sleep 1
    alive && { click 357 327; }                # YES if it asks about a game on the table
    for _ in $(seq 100); do alive || break; sleep 0.2; done
    alive && { echo "the game did not end on Alt+X"; kill -9 "$pid"; }
fi
wait "$pid" 2>/dev/null
code=$?

at_minute=$(awk -v w=$warm '$1 >= w { print $2; exit }' "$work/rss.log")
first_peak=$(awk -v w=$warm '$1 < w && $2 > m { m = $2 } END { print m + 0 }' "$work/rss.log")
peak=$(awk -v w=$warm '$1 >= w && $2 > m { m = $2 } END { print m + 0 }' "$work/rss.log")
# Sanitizer reports, less the leaks whose every frame lies in a library already unloaded at
# exit (ALSA's plugins): nothing of ours can be in those.
errors=$(awk '
    /ERROR: AddressSanitizer|runtime error:/ { n++ }
    /^(Direct|Indirect) leak of/ { if (open) n += ours; open = 1; ours = 0; next }
    open && /^    #[1-9]/ && !/<unknown module>/ { ours = 1 }
    open && /^$/ { n += ours; open = 0 }
    END { if (open) n += ours; print n + 0 }' "$work/game.log")
echo "soak: $minutes min, $scenes scenes, exit code $code"
echo "memory: ${at_minute:-?} KiB after the first minute ($warm s: every scene once), $final KiB" \
     "at the end; highest $first_peak KiB in the first minute, $peak KiB after it"
heap_peak=$(awk 'NF == 2 && $2 > m { m = $2 } END { print m + 0 }' "$work/heap.log")
echo "heap: ${heap_first:-?} bytes held after the first minute, ${heap_last:-?} at the end," \
     "highest $heap_peak (every 5 min in heap.log)"
echo "session: SONGBAY closed $player_closed of $player_scenes times"
echo "errors: $errors sanitizer reports of ours; ended on its own: $ended_alone"
fail=0
[ "$errors" = 0 ] || { fail=1; grep -E -A30 'ERROR: |runtime error:' "$work/game.log" | head -80; }
[ $ended_alone = 0 ] || { fail=1; tail -30 "$work/game.log"; }
[ -n "$at_minute" ] && [ $((peak - first_peak)) -le 1024 ] ||
    { fail=1; echo "resident memory grew by more than 1 MiB after the first minute"; }
[ -z "$heap_first" ] || [ $((heap_peak - heap_first)) -le 1048576 ] ||
    { fail=1; echo "the heap grew by more than 1 MiB after the first minute"; }
[ $((player_closed * 10)) -ge $((player_scenes * 9)) ] ||
    { fail=1; echo "SONGBAY stayed open after its scene: the session went astray"; }
[ $fail = 0 ] && echo "soak: PASS" || echo "soak: FAIL"
exit $fail
