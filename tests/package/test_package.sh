#!/bin/sh
# SPDX-License-Identifier: MIT
# tests/package/test_package.sh SOURCE WORK -- the Debian package from build to play.
#
# Copies the tree under WORK (the checkout stays clean), builds the package there with
# dpkg-buildpackage as a Debian maintainer would, and holds it to what the archive asks: lintian
# without an error or a warning, a machine-readable copyright file, a changelog, the hardened
# build, a valid menu entry and AppStream metadata, hicolor icons. Then installs it with apt-get
# and plays it as an ordinary player would: the menu entry's command, under a private Xvfb,
# ended with Alt+X. Then checks where the game's files went, that a second start keeps the
# player's files and renews the links to the shipped ones, that a player without a home still
# gets a game, and that the manual page is sound. The package is removed again at the end.
# Installing system-wide needs root: exit 77 (skipped) otherwise.
set -u

src=$1
work=$2
user=tresselplayer
arch=
deb=
installed=0
created_user=0
xvfb=
game=
failures=0

fail() {
    echo "FAIL: $*"
    exit 1
}

# A check that lets the test go on, so one run reports every broken promise.
check() {
    what=$1
    shift
    if "$@"; then
        echo "ok: $what"
    else
        echo "FAIL: $what"
        failures=$((failures + 1))
    fi
}

cleanup() {
    if [ -n "$game" ] && [ -d "/proc/$game" ]; then
        kill -9 "$game" 2>/dev/null
        wait "$game" 2>/dev/null
    fi
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null
        wait "$xvfb" 2>/dev/null
    fi
    if [ "$installed" = 1 ]; then
        apt-get remove -y tresselin >"$work/remove.log" 2>&1
    fi
    if [ "$created_user" = 1 ]; then
        userdel -r "$user" 2>/dev/null
    fi
}

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: installs a package system-wide, which needs root"
    exit 77
fi
for tool in cmake dpkg-buildpackage dh lintian appstreamcli dpkg-deb apt-get Xvfb xdotool xwininfo \
            import identify od desktop-file-validate groff man setpriv useradd readelf; do
    command -v "$tool" >/dev/null || fail "$tool is missing (tools/deps.sh --test installs it)"
done
trap cleanup EXIT
trap 'exit 1' INT TERM
mkdir -p "$work"

# ---- build the package ----------------------------------------------------------------------

# A copy of the tree without build folders or version control, where the package build may
# leave what it likes. Its name is the one dpkg-source expects of a source tree.
tree=$work/src/tresselin-0.62a
rm -rf "$work/src"
mkdir -p "$tree"
tar -C "$src" --exclude=./.git --exclude='./build' --exclude='./build-*' --exclude='./obj-*' \
    -cf - . | tar -C "$tree" -xf - || fail "cannot copy the tree to $tree"
echo "building the package in $tree"
# The package's own unit tests belong to the tree's test run: the profile leaves them out here.
(cd "$tree" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b -Pnocheck) \
    >"$work/dpkg-buildpackage.log" 2>&1 ||
    fail "dpkg-buildpackage failed, see $work/dpkg-buildpackage.log"
arch=$(dpkg --print-architecture)
deb=$work/src/tresselin_0.62a_$arch.deb
changes=$work/src/tresselin_0.62a_${arch}.changes
[ -f "$deb" ] || fail "dpkg-buildpackage made no $deb: $(ls "$work/src")"

field() { dpkg-deb -f "$deb" "$1"; }
depends=$(field Depends)
has_dependency() { echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$1"; }
check "package name" [ "$(field Package)" = tresselin ]
check "version 0.62a" [ "$(field Version)" = 0.62a ]
check "architecture $arch" [ "$(field Architecture)" = "$arch" ]
check "section games" [ "$(field Section)" = games ]
check "maintainer at a reserved example address" \
    sh -c "dpkg-deb -f '$deb' Maintainer | grep -q '@example\\.org>\$'"
check "depends on the Allegro 4.4 runtime" has_dependency liballegro4.4
check "depends on the JPGalleg runtime" has_dependency libjpgalleg4.4
check "the description's lines are at most 80 characters" \
    sh -c "[ -z \"\$(dpkg-deb -f '$deb' Description | awk 'length > 80')\" ]"

# ---- what the archive asks of it ---------------------------------------------------------------

lintian --fail-on error,warning --display-level '>=warning' --tag-display-limit 0 "$changes" \
    >"$work/lintian.log" 2>&1
lintian_status=$?
check "lintian: no error, no warning ($(grep -E '^[EW]: ' "$work/lintian.log" | tr '\n' ' '))" \
    [ "$lintian_status" -eq 0 ]
# Overrides are only for the product's own spellings, each said with a reason.
overrides=$tree/debian/tresselin.lintian-overrides
check "lintian overrides only the product's own spellings" \
    sh -c "! grep -v -e '^#' -e '^\$' '$overrides' |
           grep -v -E '^spelling-error-in-binary (Hidding|UNSUCCESSFULL|immediatly) '"

# The program as built, before anything is installed.
unpacked=$work/unpacked
rm -rf "$unpacked"
dpkg-deb -x "$deb" "$unpacked" || fail "cannot unpack $deb"
built=$unpacked/usr/lib/games/tresselin/tresselin
readelf -h "$built" >"$work/elf-header.txt"
readelf -d "$built" >"$work/elf-dynamic.txt"
readelf -l -W "$built" >"$work/elf-segments.txt"
readelf --dyn-syms -W "$built" >"$work/elf-symbols.txt"
check "hardened: position-independent executable" \
    sh -c "grep -q 'Type: *DYN' '$work/elf-header.txt' && grep -q 'FLAGS_1.*PIE' '$work/elf-dynamic.txt'"
check "hardened: BIND_NOW" grep -q -E 'BIND_NOW|FLAGS_1.* NOW' "$work/elf-dynamic.txt"
check "hardened: RELRO" grep -q GNU_RELRO "$work/elf-segments.txt"
check "hardened: stack protector" grep -q ' __stack_chk_fail' "$work/elf-symbols.txt"
check "hardened: fortified functions" grep -q -E ' __[a-z0-9]+_chk@' "$work/elf-symbols.txt"


# ---- install it -----------------------------------------------------------------------------

if dpkg-query -W -f='${Status}' tresselin 2>/dev/null | grep -q "ok installed"; then
    apt-get remove -y tresselin >"$work/remove-old.log" 2>&1 || fail "cannot remove an old tresselin"
fi
installed=1
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=300 "$deb" \
    >"$work/install.log" 2>&1 || fail "apt-get install failed, see $work/install.log"

program=/usr/lib/games/tresselin/tresselin
shipped=/usr/share/games/tresselin
desktop=/usr/share/applications/tresselin.desktop
manual=/usr/share/man/man6/tresselin.6.gz
check "launcher /usr/games/tresselin" [ -x /usr/games/tresselin ]
check "program in /usr/lib/games/tresselin" [ -x "$program" ]
check "data.dat beside the program" [ -f /usr/lib/games/tresselin/data.dat ]
check "data.dat in the shared data" [ -f "$shipped/data.dat" ]
check "shipped config.txt" [ -f "$shipped/config.txt" ]
check "shipped player skin" [ -f "$shipped/mplayer/mpdata.dat" ]
pictures=$(cd "$shipped/bg" 2>/dev/null && ls -- *.jpg 2>/dev/null)
check "shipped pictures in bg/" [ -n "$pictures" ]
check "menu entry" [ -f "$desktop" ]
check "manual page in section 6, compressed" sh -c "gzip -t '$manual'"
for size in 16 24 32 48 64 128 256; do
    icon=/usr/share/icons/hicolor/${size}x$size/apps/tresselin.png
    check "icon ${size}x$size is a PNG of that size" \
        sh -c "[ \"\$(identify -format '%m %w %h' '$icon' 2>/dev/null)\" = 'PNG $size $size' ]"
done
doc=/usr/share/doc/tresselin
check "copyright file in the machine-readable format" \
    sh -c "head -n1 '$doc/copyright' | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'"
check "copyright file covers the DejaVu glyphs under their own licence" \
    grep -q '^License: bitstream-vera$' "$doc/copyright"
check "changelog.gz names this version" sh -c "zcat '$doc/changelog.gz' | head -n1 | grep -q '(0.62a)'"
# The package's own file: other packages on the machine may ship metadata too.
metainfo=$(dpkg -L tresselin 2>/dev/null | grep '^/usr/share/metainfo/.*\.metainfo\.xml$' | head -n1)
check "AppStream metadata in /usr/share/metainfo" [ -n "$metainfo" ]
check "appstreamcli validate --no-net accepts it" \
    sh -c "appstreamcli validate --no-net '$metainfo' >'$work/appstream.log' 2>&1"
check "AppStream metadata launches the menu entry" \
    grep -q '<launchable type="desktop-id">tresselin.desktop</launchable>' "$metainfo"

# Every library the program itself needs must come from a package the Depends line names. The
# file lists of merged-/usr systems name either /lib or /usr/lib, so both are asked.
owner_of() {
    [ -n "$1" ] || return 1
    for p in "$1" "$(readlink -f "$1")"; do
        for q in "$p" "/usr${p#/usr}" "${p#/usr}"; do
            o=$(dpkg -S "$q" 2>/dev/null | head -n1 | cut -d: -f1)
            if [ -n "$o" ]; then
                echo "$o"
                return 0
            fi
        done
    done
    return 1
}
loaded=$(ldd "$program")
for lib in $(readelf -d "$program" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
    # ldd names most libraries "lib => path"; the dynamic loader only by its own path.
    path=$(echo "$loaded" | awk -v lib="$lib" '
        $1 == lib && $2 == "=>" {print $3; exit}
        substr($1, 1, 1) == "/" && substr($1, length($1) - length(lib)) == "/" lib {print $1; exit}')
    owner=$(owner_of "$path") || {
        check "$lib is found and belongs to a package" false
        continue
    }
    check "Depends names $owner (for $lib)" has_dependency "$owner"
done

# ---- the manual page and the menu entry -------------------------------------------------------

check "manual page renders without warnings" \
    sh -c "zcat '$manual' | groff -man -Tutf8 -ww -z 2>&1 | grep -q . && exit 1 || exit 0"
check "man shows it" sh -c "man -l '$manual' >/dev/null 2>&1"
# One line a paragraph, so that phrases are found whole.
page=$(zcat "$manual" | groff -man -Tutf8 -rLL=2000n -P-cbu 2>/dev/null)
# shellcheck disable=SC2088,SC2016 # literal words to look for; the script's own arguments
for word in F1 F2 F3 F4 F5 F8 F9 Alt+X Alt+G Esc config.txt statistics.fyl playlist.als \
            mpdata.dat '~/.local/share/tresselin' fullscreen color mplayer background bg \
            custom_driver_name custom_w ms_deal alrand_deal animation_speed media_n volume pan \
            window_w maximised --help --version; do
    check "manual page names $word" sh -c 'printf "%s\n" "$1" | grep -qF -- "$2"' - "$page" "$word"
done
# The player and the browser, by the words on their controls, and the window's settings.
while IFS= read -r words; do
    check "manual page explains $words" sh -c 'printf "%s\n" "$1" | grep -qF -- "$2"' - "$page" "$words"
done <<'WORDS'
scale
F11
SONGBAY
right press on a song marks it
With none marked, removes the picked song.
With no song marked and none picked, clears the whole list.
volume and pan sliders
R:\
H:\
Select CWD
Select folder
WORDS
check "desktop-file-validate passes" sh -c "out=\$(desktop-file-validate '$desktop' 2>&1) && [ -z \"\$out\" ]"
check "menu entry in Game;CardGame;" grep -qx 'Categories=Game;CardGame;' "$desktop"
check "menu entry's icon" grep -qx 'Icon=tresselin' "$desktop"
check "menu entry names the window's class" grep -qx 'StartupWMClass=Tresselin' "$desktop"

# ---- a player --------------------------------------------------------------------------------

if ! id -u "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/sh "$user" || fail "cannot create the user $user"
    created_user=1
fi
uid=$(id -u "$user")
gid=$(id -g "$user")
home=$(getent passwd "$user" | cut -d: -f6)
folder=$home/.local/share/tresselin
rm -rf "$folder"   # a first start

# The player's environment: a login's PATH, their HOME (none while player_home is empty). What
# runs as the player dies with this script, however it ends (--pdeathsig).
player_home=$home
as_user() {
    setpriv --reuid="$uid" --regid="$gid" --init-groups --pdeathsig KILL \
        env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games ${player_home:+"HOME=$player_home"} \
        "USER=$user" "$@"
}

# Xvfb picks a free display itself and writes its number once it takes connections; it dies
# with this script too. At 880x660 the shipped settings open the window at the canvas's size.
rm -f "$work/display.txt"
setpriv --pdeathsig KILL Xvfb -displayfd 3 -screen 0 880x660x24 -nolisten tcp \
    3>"$work/display.txt" >"$work/xvfb.log" 2>&1 &
xvfb=$!
i=0
while [ ! -s "$work/display.txt" ] && [ -d "/proc/$xvfb" ] && [ $i -lt 300 ]; do
    sleep 0.1
    i=$((i + 1))
done
[ -s "$work/display.txt" ] || fail "Xvfb gave no display: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display.txt")"

# The command a desktop would run, its field codes (%f, %U, ...) dropped.
command_line=$(sed -n 's/^Exec=//p' "$desktop" | head -n1 | sed 's/ *%[A-Za-z]//g')
[ -n "$command_line" ] || fail "the menu entry has no Exec line"

running() {
    [ -d "/proc/$game" ] && [ "$(awk '{print $3}' "/proc/$game/stat" 2>/dev/null)" != Z ]
}

# "r g b" of the screen pixel at (x, y).
pixel() {
    import -window root -crop "1x1+$1+$2" -depth 8 rgb:- 2>/dev/null | od -An -tu1 |
        tr -s ' ' | sed 's/^ //; s/ $//'
}

# The game's own arrow has its hot spot at (x, y): black left edge, white inside.
arrow_at() {
    [ "$(pixel "$1" $(($2 + 2)))" = "0 0 0" ] && [ "$(pixel $(($1 + 1)) $(($2 + 5)))" = "255 255 255" ]
}

# Starts the game as the player with the extra environment given; true once its window is up
# and its loop draws the arrow where the pointer was put (the middle of the window), so the
# keys that follow meet a running loop. Its absolute position goes to win_x, win_y.
play() {
    log=$1
    shift
    # One simple command in the background, not the function: its parent is this script.
    setpriv --reuid="$uid" --regid="$gid" --init-groups --pdeathsig KILL \
        env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/games ${player_home:+"HOME=$player_home"} \
        "USER=$user" "DISPLAY=$DISPLAY" "$@" sh -c "cd / && exec $command_line" \
        >"$log" 2>&1 </dev/null &
    game=$!
    where=
    i=0
    while [ $i -lt 300 ]; do
        running || return 1
        where=$(xwininfo -root -tree 2>/dev/null |
                grep -Eo '800x600\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+' | head -n1)
        if [ -n "$where" ]; then
            where=${where##* +}
            win_x=${where%%+*}
            win_y=${where#*+}
            break
        fi
        sleep 0.1
        i=$((i + 1))
    done
    [ -n "$where" ] || return 1
    xdotool mousemove $((win_x + 400)) $((win_y + 300))
    while [ $i -lt 300 ]; do
        running || return 1
        arrow_at $((win_x + 400)) $((win_y + 300)) && return 0
        # A move made before the window listened to the mouse is lost: step aside and back.
        [ $((i % 5)) = 4 ] &&
            xdotool mousemove $((win_x + 401)) $((win_y + 300)) mousemove $((win_x + 400)) $((win_y + 300))
        sleep 0.1
        i=$((i + 1))
    done
    return 1
}

# Alt+X as a player types it, with the pointer over the window where play() left it (the
# keyboard focus follows the pointer); true when the game ended by itself with status 0.
quit_game() {
    xdotool keydown alt
    xdotool keydown x
    sleep 0.3
    xdotool keyup x
    xdotool keyup alt
    i=0
    while running && [ $i -lt 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    if running; then
        kill -9 "$game"
        wait "$game" 2>/dev/null
        game=
        return 1
    fi
    wait "$game"
    status=$?
    game=
    [ "$status" -eq 0 ]
}

system_sums() {
    for d in "$shipped" /usr/lib/games/tresselin; do
        find "$d" -printf '%p %y %m %u %s %l\n'
        find "$d" -type f -exec sha256sum {} +
    done | sort
}

# Files and folders the player owns that changed since the marker, outside the game folder
# and the folders leading to it. A desktop's sound server, where one is installed, keeps its
# own files for the player when the sound library first asks for it: they are not the game's.
stray_files() {
    for top in / /tmp /var/tmp /dev/shm "$home"; do
        find "$top" -xdev \( -path /proc -o -path /sys \) -prune -o \
             -user "$user" -newer "$work/marker" -print 2>/dev/null
    done | sort -u | grep -v -x -F -e "$home" -e "$home/.local" -e "$home/.local/share" |
        grep -v -e "^$folder\$" -e "^$folder/" |
        grep -v -x -e "$home/\.config" -e "$home/\.config/pulse.*" -e "/tmp/pulse-.*"
}

system_sums >"$work/system.before"

# First start: the player's folder is made.
touch "$work/marker"
sleep 1
if play "$work/first.log"; then
    echo "ok: first start shows the window"
    check "Alt+X ends the first run with status 0" quit_game
else
    check "first start shows the window (output: $(cat "$work/first.log"))" false
fi
check "first run did not fall back to the shipped folder" \
    sh -c "! grep -q 'cannot make a game folder' '$work/first.log'"
check "game folder made in ~/.local/share/tresselin" [ -d "$folder" ]
check "config.txt there is the player's own file" \
    sh -c "[ -f '$folder/config.txt' ] && [ ! -L '$folder/config.txt' ] && grep -q '^\[tresselin\]' '$folder/config.txt'"
check "bg/ is a real folder" sh -c "[ -d '$folder/bg' ] && [ ! -L '$folder/bg' ]"
for picture in $pictures; do
    check "bg/$picture links to the shipped picture" \
        sh -c "[ -L '$folder/bg/$picture' ] && [ \"\$(readlink -f '$folder/bg/$picture')\" = '$shipped/bg/$picture' ]"
done
check "mplayer/mpdata.dat links to the shipped skin" \
    sh -c "[ -d '$folder/mplayer' ] && [ \"\$(readlink -f '$folder/mplayer/mpdata.dat')\" = '$shipped/mplayer/mpdata.dat' ]"
check "statistics.fyl written in the player's folder" [ -s "$folder/statistics.fyl" ]
check "everything in the player's folder belongs to the player" \
    sh -c "[ -z \"\$(find '$folder' ! -user '$user')\" ]"
system_sums >"$work/system.after"
check "system folders unchanged by the first run" cmp -s "$work/system.before" "$work/system.after"
stray_files >"$work/stray.first"
check "the first run wrote nowhere else ($(tr '\n' ' ' <"$work/stray.first"))" \
    [ ! -s "$work/stray.first" ]

# Second start: the player's changes stay; links are renewed as after an upgrade that brought
# a picture (its link missing) and took one away (a link into the shipped folder gone stale).
first_picture=$(echo "$pictures" | head -n1)
second_picture=$(echo "$pictures" | sed -n 2p)
as_user sh -c "
    sed -i 's/^animation_speed *=.*/animation_speed = 77/' '$folder/config.txt' &&
    rm '$folder/bg/$first_picture' &&
    cp '$shipped/bg/$first_picture' '$folder/bg/mine.jpg' &&
    rm '$folder/bg/$second_picture' && cp '$folder/bg/mine.jpg' '$folder/bg/$second_picture' &&
    ln -s '$shipped/bg/taken_away.jpg' '$folder/bg/taken_away.jpg'" ||
    fail "cannot change the player's folder as the player"
touch "$work/marker"
sleep 1
if play "$work/second.log"; then
    echo "ok: second start shows the window"
    check "Alt+X ends the second run with status 0" quit_game
else
    check "second start shows the window (output: $(cat "$work/second.log"))" false
fi
check "the player's setting is kept" grep -qx 'animation_speed = 77' "$folder/config.txt"
check "a shipped picture without its link is linked again" \
    sh -c "[ \"\$(readlink -f '$folder/bg/$first_picture')\" = '$shipped/bg/$first_picture' ]"
check "the player's own picture is kept" \
    sh -c "[ -f '$folder/bg/mine.jpg' ] && [ ! -L '$folder/bg/mine.jpg' ]"
check "the player's file named like a shipped picture is kept" \
    sh -c "[ -f '$folder/bg/$second_picture' ] && [ ! -L '$folder/bg/$second_picture' ]"
check "the link to a picture no longer shipped is gone" \
    sh -c "[ ! -L '$folder/bg/taken_away.jpg' ]"
stray_files >"$work/stray.second"
check "the second run wrote nowhere else ($(tr '\n' ' ' <"$work/stray.second"))" \
    [ ! -s "$work/stray.second" ]

# A player without a home: the game starts from the shipped folder, says why, saves nothing
# and does not fail on the statistics it cannot write.
touch "$work/marker"
sleep 1
player_home=
if play "$work/homeless.log"; then
    echo "ok: a start without a home shows the window"
    check "Alt+X ends the run without a home with status 0" quit_game
else
    check "a start without a home shows the window (output: $(cat "$work/homeless.log"))" false
fi
check "without a home the player is told why nothing is saved" \
    grep -q 'cannot make a game folder' "$work/homeless.log"
system_sums >"$work/system.after"
check "system folders unchanged by the run without a home" \
    cmp -s "$work/system.before" "$work/system.after"
stray_files >"$work/stray.homeless"
check "the run without a home wrote nowhere ($(tr '\n' ' ' <"$work/stray.homeless"))" \
    [ ! -s "$work/stray.homeless" ]

# ---- remove it ------------------------------------------------------------------------------

removed=0
apt-get remove -y -o DPkg::Lock::Timeout=300 tresselin >"$work/remove.log" 2>&1 && removed=1
check "apt-get remove succeeds" [ "$removed" = 1 ]
installed=0
check "nothing of the game is left in the system folders" \
    sh -c "[ ! -e '$shipped' ] && [ ! -e /usr/lib/games/tresselin ] && [ ! -e /usr/games/tresselin ]"

echo "package: $failures failed"
[ "$failures" -eq 0 ]
