// SPDX-License-Identifier: MIT
// player/skin.h -- where the pictures lie in the skin (mpdata.dat): the window background in
// the top 400 x 500, the control pictures below it. Every rectangle is copied by position, so
// this table and the skin generator (assets/gen/skin.cpp) must agree.
#pragma once

struct SkinRect {
    int x, y, w, h;
};

//                                  x    y    w    h
constexpr SkinRect SKIN_WINDOW     {  0,   0, 400, 500};
constexpr SkinRect SKIN_ADD        {  6, 505,  21,  19};
constexpr SkinRect SKIN_ADD_DOWN   {  6, 530,  21,  19};
constexpr SkinRect SKIN_REMOVE     { 32, 505,  21,  19};
constexpr SkinRect SKIN_REMOVE_DOWN{ 32, 530,  21,  19};
constexpr SkinRect SKIN_PLAY       { 60, 503,  25,  23};
constexpr SkinRect SKIN_PLAY_DOWN  { 60, 529,  25,  23};
constexpr SkinRect SKIN_PAUSE      { 91, 503,  25,  23};
constexpr SkinRect SKIN_PAUSE_DOWN { 91, 529,  25,  23};
constexpr SkinRect SKIN_STOP       {122, 503,  25,  23};
constexpr SkinRect SKIN_STOP_DOWN  {122, 529,  25,  23};
constexpr SkinRect SKIN_SEEK_THUMB {168, 503,  10,  16};
constexpr SkinRect SKIN_SLIDER     {154, 505,   7,  12};
constexpr SkinRect SKIN_SLIDER_MID {154, 524,   7,  12};   // the value is exactly 128
constexpr SkinRect SKIN_UP         {376, 170,  16,  16};   // part of the background
constexpr SkinRect SKIN_UP_DOWN    {184, 504,  16,  16};
constexpr SkinRect SKIN_DOWN       {376, 475,  16,  16};   // part of the background
constexpr SkinRect SKIN_DOWN_DOWN  {184, 525,  16,  16};
constexpr SkinRect SKIN_SEEK_STRIP {  7, 117, 386,  16};   // under the seek thumb
constexpr SkinRect SKIN_VOL_STRIP  {177, 140, 188,  12};
constexpr SkinRect SKIN_PAN_STRIP  {177, 153, 188,  12};
constexpr SkinRect SKIN_LIST_AREA  {  6, 169, 386, 324};   // the empty list
constexpr SkinRect SKIN_DETAILS    {140,  17, 249,  95};
constexpr SkinRect SKIN_TIME       { 10,  19, 123,  88};
// The skin must hold all of the above.
constexpr int SKIN_MIN_W = 400;
constexpr int SKIN_MIN_H = 552;
