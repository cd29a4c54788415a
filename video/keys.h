// SPDX-License-Identifier: MIT
// video/keys.h -- the key codes readkey gives for the keys the game answers: scan code times
// 256 plus the character. Letters are the lower-case ones without Shift; Alt combinations
// carry no character. Tests type with these same values.
#pragma once

constexpr int K_F1 = 0x2F00, K_F2 = 0x3000, K_F3 = 0x3100, K_F4 = 0x3200, K_F5 = 0x3300;
constexpr int K_F8 = 0x3600, K_F9 = 0x3700, K_F11 = 0x3900;
constexpr int K_ALT_X = 0x1800, K_ALT_E = 0x0500, K_ALT_G = 0x0700, K_ALT_H = 0x0800;
constexpr int K_LEFT = 0x5200, K_RIGHT = 0x5300, K_UP = 0x5400, K_DOWN = 0x5500;
constexpr int K_ENTER = 0x430D, K_ESC = 0x3B1B, K_BACKSPACE = 0x3F08;
constexpr int K_N = 0x0E6E, K_SHIFT_N = 0x0E4E, K_S = 0x1373, K_T = 0x1474, K_O = 0x0F6F;
constexpr int K_X = 0x1878, K_R = 0x1272, K_H = 0x0868, K_C = 0x0363, K_A = 0x0161;
constexpr int K_B = 0x0262;
