// SPDX-License-Identifier: MIT
// table/animation.h -- a card sliding from its place to its destination. Every single-card
// move is shown this way, inside the press that caused it; each frame runs the periodic update
// so the music keeps playing and the pointer keeps following the mouse.
#pragma once

constexpr int ANIMATION_OFF_STEP = 800;   // a step longer than the screen: one jump

// What the last slide cost; the benchmark and the tests read it.
struct SlideReport {
    int frames;          // frames drawn
    long long draw_us;   // time spent drawing and updating, without the pacing waits
    long long wait_us;   // time spent waiting so a frame lasts at least FRAME_MIN_MS
};
extern SlideReport last_slide;

// Slides the card of region to (x, y), updating the region's x and y on the way. The model
// (board, cells, regions) is changed by the caller afterwards.
void animate_card(int region, int x, int y);
