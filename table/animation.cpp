// SPDX-License-Identifier: MIT
// table/animation.cpp -- the slide: one card-sized area redrawn per frame, never the scene.
#include "table/animation.h"

#include "game/board.h"
#include "gui/regions.h"
#include "table/board_view.h"
#include "table/render.h"
#include "video/config.h"
#include "video/input.h"
#include "video/overlay.h"
#include "video/pointer.h"
#include "video/system.h"

#include <allegro.h>
#include <chrono>
#include <cstdlib>
#include <thread>

SlideReport last_slide = {0, 0, 0};

namespace {

using Clock = std::chrono::steady_clock;

long long micros(Clock::duration d)
{
    return std::chrono::duration_cast<std::chrono::microseconds>(d).count();
}

struct Bitmaps {
    BITMAP *sprite = nullptr;   // the card's picture
    BITMAP *under = nullptr;    // what the card covers at its current place
    ~Bitmaps()
    {
        if (sprite)
            destroy_bitmap(sprite);
        if (under)
            destroy_bitmap(under);
    }
};

// One frame: the card leaves (ox, oy) and appears at (x, y), with the pointer kept on top.
void draw_frame_step(const Bitmaps &b, int ox, int oy, int x, int y)
{
    {
        PointerGuard guard;
        blit(b.under, back_buffer, 0, 0, ox, oy, CARD_W, CARD_H);
        blit(back_buffer, b.under, x, y, 0, 0, CARD_W, CARD_H);
        masked_blit(b.sprite, back_buffer, 0, 0, x, y, CARD_W, CARD_H);
    }
    const int left = x < ox ? x : ox;
    const int top = y < oy ? y : oy;
    show_area(left, top, abs(x - ox) + CARD_W, abs(y - oy) + CARD_H);
}

int sign(int v) { return v < 0 ? -1 : 1; }

}   // namespace

void animate_card(int region, int tx, int ty)
{
    last_slide = {0, 0, 0};
    if (region < 0 || region >= region_count)
        return;
    const int x0 = regions[region].x;
    const int y0 = regions[region].y;
    if (x0 == tx && y0 == ty)
        return;

    Bitmaps b;
    b.sprite = create_bitmap(CARD_W, CARD_H);
    b.under = create_bitmap(CARD_W, CARD_H);
    if (!b.sprite || !b.under) {
        // No memory for the slide: the card jumps; the caller redraws nothing else, so at
        // least the region ends where the model says.
        regions[region].x = tx;
        regions[region].y = ty;
        return;
    }
    blit(card_picture(regions[region].code), b.sprite, 0, 0, 0, 0, CARD_W, CARD_H);
    blit(table_image, b.under, x0, y0, 0, 0, CARD_W, CARD_H);
    // The card above shows its strip again once this one has left.
    if (regions[region].exposed == 1 && find_card_above(region) && card_above >= 0)
        masked_blit(card_picture(regions[card_above].code), b.under, 0, 0, 0, -ROW_STRIP, CARD_W,
                    CARD_H);

    const float m = tx != x0 ? static_cast<float>(ty - y0) / static_cast<float>(tx - x0) : 0.0f;
    const float bcept = static_cast<float>(ty) - m * static_cast<float>(tx);
    int s = animation == 1 ? animation_speed : ANIMATION_OFF_STEP;
    if (s < 1)
        s = 1;   // a hand-edited speed of 0 would never arrive
    if (s > ANIMATION_OFF_STEP)
        s = ANIMATION_OFF_STEP;   // longer steps are one jump anyway, and cannot overflow
    // A move without horizontal distance slides vertically; the table never makes one.
    const bool along_y = tx == x0 || abs(tx - x0) < abs(ty - y0);
    const int dir = along_y ? sign(ty - y0) : sign(tx - x0);

    int x = x0, y = y0;
    while (x != tx || y != ty) {
        const Clock::time_point start = Clock::now();
        periodic_update();
        const int ox = x, oy = y;
        if (along_y) {
            y += dir * s;
            if (abs(ty - y) < s || sign(ty - y) != dir) {
                x = tx;
                y = ty;
            } else {
                x = tx == x0 ? tx : static_cast<int>((static_cast<float>(y) - bcept) / m);
            }
        } else {
            x += dir * s;
            if (abs(tx - x) < s || sign(tx - x) != dir) {
                x = tx;
                y = ty;
            } else {
                y = static_cast<int>(m * static_cast<float>(x) + bcept);
            }
        }
        draw_frame_step(b, ox, oy, x, y);
        regions[region].x = x;
        regions[region].y = y;
        last_slide.frames++;

        const Clock::time_point drawn = Clock::now();
        last_slide.draw_us += micros(drawn - start);
        std::this_thread::sleep_until(start + std::chrono::milliseconds(FRAME_MIN_MS));
        last_slide.wait_us += micros(Clock::now() - drawn);
    }
}
