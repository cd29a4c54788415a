// SPDX-License-Identifier: MIT
// table/face.cpp -- the face that follows the pointer across the cell row.
#include "table/face.h"

#include "video/config.h"
#include "video/pointer.h"
#include "video/system.h"

#include <allegro.h>

int face_state = FACE_LEFT;
int face_background = 0;

namespace {

// One row per layout. The picture's cell row is tinted from the picture itself and its face
// box sits a few pixels off the felt one, so its band and limits differ by a pixel or three.
//                                band top, bottom  left  right  face x, y
constexpr FaceGeometry FELT_FULL = {50, 146, 356, 435, 380, 79};
constexpr FaceGeometry FELT_BARE = {23, 119, 292, 357, 309, 52};
constexpr FaceGeometry FELT_BARS = {50, 146, 292, 357, 309, 79};
constexpr FaceGeometry PICTURE_FULL = {49, 145, 359, 438, 382, 79};
constexpr FaceGeometry PICTURE_BARE = {22, 118, 294, 353, 308, 52};
constexpr FaceGeometry PICTURE_BARS = {49, 145, 294, 353, 308, 79};

void draw_face(int picture, const FaceGeometry &g)
{
    // The box is redrawn from the bare table, so the old face leaves nothing behind; the
    // pointer may rest on the box, so it comes off first and goes back on top after.
    blit(pointer_under, back_buffer, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    blit(table_image, back_buffer, g.x, g.y, g.x, g.y, FACE_AREA, FACE_AREA);
    masked_blit(data_bitmap(picture), back_buffer, 0, 0, g.x, g.y, FACE_AREA, FACE_AREA);
    blit(back_buffer, pointer_under, pointer_x, pointer_y, 0, 0, pointer_w, pointer_h);
    masked_blit(pointer_sprite, back_buffer, 0, 0, pointer_x, pointer_y, pointer_w, pointer_h);
    show_area(g.x, g.y, FACE_AREA, FACE_AREA);
}

}   // namespace

FaceGeometry face_geometry()
{
    if (face_background == 1) {
        if (fullscreen == 1)
            return PICTURE_FULL;
        return status_bar == 1 ? PICTURE_BARS : PICTURE_BARE;
    }
    if (fullscreen == 1)
        return FELT_FULL;
    return status_bar == 1 ? FELT_BARS : FELT_BARE;
}

void update_face()
{
    const FaceGeometry g = face_geometry();
    const int mx = mouse_pos_x, my = mouse_pos_y;
    if (my <= g.band_top || my >= g.band_bottom)
        return;
    if (mx < g.left_limit && face_state == FACE_RIGHT) {
        draw_face(FACE_LEFT_PICTURE, g);
        face_state = FACE_LEFT;
    } else if (mx > g.right_limit && face_state == FACE_LEFT) {
        draw_face(FACE_RIGHT_PICTURE, g);
        face_state = FACE_RIGHT;
    }
}
