#!/bin/sh
# SPDX-License-Identifier: MIT
# tresselin -- starts the installed game in the player's own game folder.
#
# The game reads and writes config.txt, statistics.fyl, bg/ and mplayer/ in the folder it is
# started from, and the shipped folder beside the program is read-only. So every player gets a
# folder of their own, $XDG_DATA_HOME/tresselin (~/.local/share/tresselin by default):
#   config.txt          a copy of the shipped settings on first start, the player's from then on
#   bg/                 links to the shipped pictures, renewed at every start so that pictures an
#                       upgrade brings appear; pictures the player adds are real files and stay
#   mplayer/mpdata.dat  a link to the shipped player skin; the playlist is written beside it
# Statistics, settings, pictures and the playlist thus belong to the player and outlive upgrades.
# Arguments are handed to the game unchanged.

set -u

# Every path follows the launcher's own place, so the package works under any prefix.
self=$(readlink -f "$0")
prefix=$(dirname "$(dirname "$self")")
shipped=$prefix/share/games/tresselin
program=$prefix/lib/games/tresselin/tresselin

# Asking for the usage or the version makes no folder.
case ${1:-} in
    --help|-h|--version) exec "$program" "$@" ;;
esac

# The XDG default applies when XDG_DATA_HOME is unset or not absolute (a relative one is invalid).
user_folder() {
    case ${XDG_DATA_HOME:-} in
        /*) printf '%s/tresselin\n' "$XDG_DATA_HOME" ;;
        *) [ -n "${HOME:-}" ] && printf '%s/.local/share/tresselin\n' "$HOME" ;;
    esac
}

# Makes or refreshes the player's folder; fails when it cannot be written.
prepare() {
    dir=$1
    mkdir -p "$dir/bg" "$dir/mplayer" 2>/dev/null || return 1
    [ -w "$dir" ] && [ -w "$dir/bg" ] && [ -w "$dir/mplayer" ] || return 1
    if [ ! -e "$dir/config.txt" ] && [ ! -L "$dir/config.txt" ]; then
        # Through a temporary file of a name nobody can foresee, made afresh (mktemp never
        # follows a link): a half-copied file would be taken for the player's settings, and a
        # fixed name could be a link planted to another file.
        new=$(mktemp "$dir/.copy-config.txt-XXXXXX") || return 1
        if ! { cp "$shipped/config.txt" "$new" && chmod 644 "$new" &&
               mv -f "$new" "$dir/config.txt"; }; then
            rm -f "$new"
            return 1
        fi
    fi
    for picture in "$shipped"/bg/*; do
        [ -f "$picture" ] || continue
        link=$dir/bg/${picture##*/}
        # A real file of that name is the player's own picture: it wins over the shipped one.
        if [ -L "$link" ] || [ ! -e "$link" ]; then
            [ "$(readlink "$link")" = "$picture" ] && continue
            ln -sfn "$picture" "$link" || return 1
        fi
    done
    # A picture an upgrade took away would otherwise linger as a broken entry in the browser.
    for link in "$dir"/bg/*; do
        if [ -L "$link" ] && [ ! -e "$link" ]; then
            case $(readlink "$link") in
                "$shipped"/*) rm -f "$link" ;;
            esac
        fi
    done
    skin=$dir/mplayer/mpdata.dat
    if [ -L "$skin" ] || [ ! -e "$skin" ]; then
        [ "$(readlink "$skin")" = "$shipped/mplayer/mpdata.dat" ] ||
            ln -sfn "$shipped/mplayer/mpdata.dat" "$skin" || return 1
    fi
    return 0
}

# The game locks its folder itself for its whole run, and a second start there says so and
# ends. The folder is only refreshed under the same lock: while a game plays in it, it is left
# as it is, and the game started below answers for itself. The folder is opened for reading
# only, so the lock makes no file and follows no link someone put there. The lock is let go
# before the game starts, which takes its own.
prepare_locked() {
    mkdir -p "$1" 2>/dev/null || return 1
    command -v flock >/dev/null 2>&1 || { prepare "$1"; return; }
    {
        if flock -n 9; then prepare "$1"; fi
    } 9<"$1"
}

folder=$(user_folder) || folder=
if [ -n "$folder" ] && prepare_locked "$folder"; then
    start=$folder
else
    echo "tresselin: cannot make a game folder of your own" \
         "(${folder:-neither XDG_DATA_HOME nor HOME is set}); playing from the shipped folder" \
         "$shipped, where statistics, settings and the playlist cannot be saved." >&2
    start=$shipped
fi
cd "$start" || exit 1
exec "$program" "$@"
