// SPDX-License-Identifier: MIT
// player/remote.h -- SONGBAY on the desktop's session bus as a media player (MPRIS, bus name
// org.mpris.MediaPlayer2.tresselin), so the media keys and the sound menu control the music
// while the game is played.
//
// The bus's handlers only note what was asked; remote_serve, called by the main loop at its
// point in the pass, carries it out with the transport's operations and raises
// player_open_request for Raise, as F9 does. It then tells the desktop what changed.
//
// Owns: the remote's pending command and the state last told to the desktop.
#pragma once

constexpr const char *REMOTE_BUS_NAME = "org.mpris.MediaPlayer2.tresselin";
constexpr const char *REMOTE_OBJECT_PATH = "/org/mpris/MediaPlayer2";
// Track ids are object paths: this prefix, then the song's index in the list.
constexpr const char *REMOTE_TRACK_PREFIX = "/org/tresselin/Tresselin/Track/";
constexpr const char *REMOTE_NO_TRACK = "/org/mpris/MediaPlayer2/TrackList/NoTrack";

// What the desktop may ask of the player.
enum class RemoteCommand { NONE, PLAY, PAUSE, PLAY_PAUSE, STOP, NEXT, PREVIOUS, RAISE };

// Start-up, once the sound system decided whether SONGBAY is offered: connects and takes the
// name. Without a session bus, or without SONGBAY, the game runs as before; a missing bus is
// said in one console line. True when the desktop can reach the player.
bool remote_start();
// Every pass, before the loop serves the modal requests: answers what arrived on the bus, then
// sends PropertiesChanged when the playing state, the song or what may be asked changed.
void remote_serve();
// End of the run (and tests between cases): leaves the bus.
void remote_stop();

// Carries out one command as remote_serve does for a call from the bus (tests drive it too).
void remote_carry_out(RemoteCommand c);
// "Playing", "Paused" or "Stopped", as the desktop is told.
const char *remote_playback_status();
