#!/bin/bash
# Endurance: plays scripted sessions in the real window under AddressSanitizer for a long time
# -- deals, random moves (the legal ones are carried out, with their animation), menus, every
# dialog, the file browser with picture previews and backgrounds, SONGBAY with music playing
# and its window opened and closed -- then ends the game with Alt+X and reports:
#   errors   sanitizer reports, a game that ended on its own, leaks at exit
#   memory   resident memory at 1 minute and at the end, its highest in the first minute and after;
#            the bytes the program holds on its heap at 1 minute and at the end (through gdb)
# The first minute (longer if need be) plays every scene once. It fails on an error, or when
# memory after it rose more than 1 MiB above its highest.
#
# Usage: tools/soak.sh [MINUTES] [BUILD_DIR]    (default 30, build-robust)
# BUILD_DIR must be a TRESSELIN_SANITIZE=ON build with the game built (target tresselin).
# Needs Xvfb, xdotool, sox and lame (tools/deps.sh --test). Sound goes to ALSA's file plugin
# writing to /dev/null, so songs play (faster than real time) without a sound card.
# Work folder: $SOAK_DIR (default /tmp/tresselin_soak): the start folder, game.log (the
# game's output and sanitizer reports), rss.log (seconds, KiB every 10 s).
set -u
minutes=${1:-30}
root=$(cd "$(dirname "$0")/.." && pwd)
build=${2:-$root/build-robust}
case "$build" in /*) ;; *) build=$root/$build ;; esac
game=$build/game
work=${SOAK_DIR:-/tmp/tresselin_soak}
[ -x "$game/tresselin" ] || { echo "no game in $game: build target tresselin first" >&2; exit 2; }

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
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do [ -e "/tmp/.X$n-lock" ] && break; sleep 0.1; done
    if kill -0 "$xvfb" 2>/dev/null; then disp=":$n"; break; fi
done
[ -n "$disp" ] || { echo "no free X display" >&2; exit 2; }
export DISPLAY=$disp
trap 'kill "$xvfb" 2>/dev/null; [ -n "${pid:-}" ] && kill -9 "$pid" 2>/dev/null' EXIT

cd "$start"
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
    key F9; sleep 0.6                          # SONGBAY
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
        2) mv_to 380 196; xdotool mousedown 1; mv_to $((380 + $(rnd 180))) 196; xdotool mouseup 1 ;;
        *) rclick 388 $((228 + 16 * $(rnd 6))) ;;   # mark a song
    esac
    sleep 0.5
    [ $(rnd 8) = 0 ] && { click 250 206; sleep 0.3; }  # remove the marked (or all)
    click 590 59; sleep 0.3                    # close: the list is saved, the music plays on
    aside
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
next_sample=$(($(date +%s) + 10))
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
done
ended_alone=0
alive || ended_alone=1
final=$(rss)
heap_last=$(alive && heap)
echo "$(($(date +%s) - t0)) $final" >>"$work/rss.log"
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
echo "heap: ${heap_first:-?} bytes held after the first minute, ${heap_last:-?} at the end"
echo "errors: $errors sanitizer reports of ours; ended on its own: $ended_alone"
fail=0
[ "$errors" = 0 ] || { fail=1; grep -E -A30 'ERROR: |runtime error:' "$work/game.log" | head -80; }
[ $ended_alone = 0 ] || { fail=1; tail -30 "$work/game.log"; }
[ -n "$at_minute" ] && [ $((peak - first_peak)) -le 1024 ] ||
    { fail=1; echo "resident memory grew by more than 1 MiB after the first minute"; }
[ -z "$heap_first" ] || [ -z "$heap_last" ] || [ $((heap_last - heap_first)) -le 1048576 ] ||
    { fail=1; echo "the heap grew by more than 1 MiB after the first minute"; }
[ $fail = 0 ] && echo "soak: PASS" || echo "soak: FAIL"
exit $fail
