// SPDX-License-Identifier: MIT
// player/remote.h -- SONGBAY on the desktop's session bus as a media player (MPRIS, bus name
// org.mpris.MediaPlayer2.tresselin), so the media keys and the sound menu control the music
// while the game is played.
//
// The bus's handlers only note what was asked; remote_serve, called by the main loop at its
// point in the pass, carries it out with the transport's operations and raises
// player_open_request for Raise, as F9 does. It then tells the desktop what changed.
//
// The song is described by its tags (player/stream/tags.h), read once when it becomes the loaded
// one; its cover goes to the cover cache (covers.h) for the desktop to show.
//
// Owns: the remote's pending command and the state last told to the desktop.
#pragma once

constexpr const char *REMOTE_BUS_NAME = "org.mpris.MediaPlayer2.tresselin";
constexpr const char *REMOTE_OBJECT_PATH = "/org/mpris/MediaPlayer2";
// Track ids are object paths: this prefix, then the song's index in the list.
constexpr const char *REMOTE_TRACK_PREFIX = "/org/tresselin/Tresselin/Track/";
constexpr const char *REMOTE_NO_TRACK = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// What the desktop may ask of the player.
// SEEK, SET_POSITION and SET_VOLUME carry the arguments their call noted.
enum class RemoteCommand {
    NONE, PLAY, PAUSE, PLAY_PAUSE, STOP, NEXT, PREVIOUS, RAISE, SEEK, SET_POSITION, SET_VOLUME
};

// Start-up, once the sound system decided whether SONGBAY is offered: connects and takes the
// name. Without a session bus, or without SONGBAY, the game runs as before; a missing bus is
// said in one console line. True when the desktop can reach the player.
bool remote_start();
// Every pass, before the loop serves the modal requests: answers what arrived on the bus, then
// sends PropertiesChanged when the playing state, the song, the volume or what may be asked
// changed, and Seeked after a seek, whether the desktop or the window's thumb made it.
void remote_serve();
// End of the run (and tests between cases): leaves the bus.
void remote_stop();

// Carries out one command as remote_serve does for a call from the bus (tests drive it too).
void remote_carry_out(RemoteCommand c);
// Seek: offset_us from where the song is; before its start means its start, past its end means
// the next song. Nothing while no song is loaded.
void remote_seek(long long offset_us);
// SetPosition: to at_us in the song named track_id. Ignored when that is not the loaded song
// (a desktop that has not caught up with a song change) or at_us lies outside it.
void remote_set_position(const char *track_id, long long at_us);
// Volume: 0.0 .. 1.0 over SONGBAY's 0..255, out-of-range values clamped; the window's volume
// thumb follows. NaN is refused before it gets here (the call gets an error).
void remote_set_volume(double volume);
// "Playing", "Paused" or "Stopped", as the desktop is told.
const char *remote_playback_status();
