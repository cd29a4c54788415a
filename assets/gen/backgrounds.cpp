// SPDX-License-Identifier: MIT
// assets/gen/backgrounds.cpp -- table pictures for bg/. Each one is built only from functions
// that repeat exactly over the picture's width and height, so the tiles meet without seams.
#include "generators.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int TILE_W = 400, TILE_H = 300;   // two by two tiles cover the 800 x 600 table

uint32_t hash(int x, int y, uint32_t seed)
{
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

double lattice(int x, int y, int nx, int ny, uint32_t seed)
{
    x = ((x % nx) + nx) % nx;
    y = ((y % ny) + ny) % ny;
    return (hash(x, y, seed) & 0xffff) / 65535.0;
}

double fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// Value noise over the tile with nx x ny lattice cells; u, v in tile units (0..1 is one tile).
double noise(double u, double v, int nx, int ny, uint32_t seed)
{
    double x = u * nx, y = v * ny;
    int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    double fx = fade(x - ix), fy = fade(y - iy);
    double a = lattice(ix, iy, nx, ny, seed), b = lattice(ix + 1, iy, nx, ny, seed);
    double c = lattice(ix, iy + 1, nx, ny, seed), d = lattice(ix + 1, iy + 1, nx, ny, seed);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves that double the lattice each time, so every octave still repeats over the tile.
double fbm(double u, double v, int nx, int ny, int octaves, uint32_t seed)
{
    double sum = 0, amp = 0.5, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * noise(u, v, nx << o, ny << o, seed + o * 17u);
        norm += amp;
        amp *= 0.5;
    }
    return sum / norm;
}

Rgb ramp(const Rgb *stops, int n, double t)
{
    t = std::fmin(1.0, std::fmax(0.0, t)) * (n - 1);
    int i = static_cast<int>(std::floor(t));
    if (i >= n - 1)
        return stops[n - 1];
    return mix(stops[i], stops[i + 1], t - i);
}

template <class F> Image paint_tile(F colour_at)
{
    Image img(TILE_W, TILE_H);
    for (int y = 0; y < TILE_H; ++y)
        for (int x = 0; x < TILE_W; ++x)
            img.set(x, y,
                    colour_at(static_cast<double>(x) / TILE_W, static_cast<double>(y) / TILE_H));
    return img;
}

Image blue_angle_swirl()
{
    const Rgb stops[] = {rgb(6, 14, 48), rgb(16, 44, 120), rgb(36, 96, 190), rgb(110, 170, 240),
                         rgb(20, 60, 150)};
    return paint_tile([&](double u, double v) {
        // Warp the plane with noise, then run diagonal bands through it: the bands bend into swirls.
        double wu = u + 0.18 * (fbm(u, v, 3, 3, 3, 11) - 0.5),
               wv = v + 0.18 * (fbm(u, v, 3, 3, 3, 29) - 0.5);
        double swirl = fbm(wu, wv, 4, 3, 4, 5);
        double bands = std::sin(2 * M_PI * (2 * u + 1 * v) + 9.0 * swirl);
        double t = 0.5 + 0.35 * bands + 0.25 * (fbm(u, v, 8, 6, 3, 71) - 0.5);
        return ramp(stops, 5, t * 0.9);
    });
}

Image green_felt()
{
    return paint_tile([](double u, double v) {
        double cloud = fbm(u, v, 5, 4, 3, 3) - 0.5;
        double fibre = fbm(u, v, 100, 75, 2, 41) - 0.5;
        double k = 1.0 + 0.18 * cloud + 0.22 * fibre;
        return shade(rgb(20, 112, 48), k);
    });
}

Image dusk_marble()
{
    const Rgb stops[] = {rgb(40, 8, 30), rgb(90, 24, 60), rgb(150, 60, 90), rgb(230, 170, 170)};
    return paint_tile([&](double u, double v) {
        double turb = fbm(u, v, 4, 3, 5, 13);
        double vein = std::fabs(std::sin(2 * M_PI * (u + 2 * v) + 10.0 * turb));
        double t =
            0.15 + 0.55 * (1.0 - std::pow(vein, 0.35)) + 0.3 * (fbm(u, v, 6, 4, 3, 91) - 0.3);
        return ramp(stops, 4, t);
    });
}

Image golden_dunes()
{
    const Rgb stops[] = {rgb(110, 62, 20), rgb(170, 110, 45), rgb(220, 170, 90),
                         rgb(245, 215, 150)};
    return paint_tile([&](double u, double v) {
        double w = 0.12 * (fbm(u, v, 2, 2, 3, 7) - 0.5);
        double ridge =
            0.5 + 0.5 * std::sin(2 * M_PI * (5 * (v + w) + 1 * u) + 4.0 * fbm(u, v, 3, 3, 2, 23));
        double grain = fbm(u, v, 80, 60, 2, 57) - 0.5;
        return ramp(stops, 4, 0.15 + 0.6 * ridge * ridge + 0.25 * grain);
    });
}

}   // namespace

const Background BACKGROUNDS[] = {
    {"blue_angle_swirl.jpg", blue_angle_swirl},
    {"green_felt.jpg", green_felt},
    {"dusk_marble.jpg", dusk_marble},
    {"golden_dunes.jpg", golden_dunes},
};
const int BACKGROUND_COUNT = sizeof(BACKGROUNDS) / sizeof(BACKGROUNDS[0]);
