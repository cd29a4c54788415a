// SPDX-License-Identifier: MIT
// gui/regions.cpp -- the region table and the hover list.
//
// Both tables are plain fixed arrays so that handlers can keep indices into them across
// passes. Nothing here ever grows past a capacity: a full table refuses the append and says
// so, and the caller goes on without that region (a menu item that cannot be clicked is
// better than a record written over whatever lies after the array).
#include "gui/regions.h"

Region regions[MAX_REGIONS];
int region_count = 0;
int hover_list[MAX_HOVER];
int hover_count = 1;
int close_region = 0;

int add_region(const Region &r)
{
    if (region_count < 0 || region_count >= MAX_REGIONS)
        return -1;
    regions[region_count] = r;
    return region_count++;
}

bool add_hover_entry(int region)
{
    // Position 0 is never used, so a list that somehow lost it starts again at 1.
    if (hover_count < 1)
        hover_count = 1;
    if (hover_count >= MAX_HOVER)
        return false;
    hover_list[hover_count++] = region;
    return true;
}

int hover_position(int r)
{
    for (int i = 1; i < hover_count && i < MAX_HOVER; i++)
        if (hover_list[i] == r)
            return i;
    return 0;
}

void remove_hover_entry(int r)
{
    const int pos = hover_position(r);
    if (pos <= 0)
        return;
    for (int i = pos; i < hover_count - 1; i++)
        hover_list[i] = hover_list[i + 1];
    hover_count--;
}

void remove_region(int r)
{
    if (r < 0 || r >= region_count)
        return;
    for (int i = r; i < region_count - 1; i++)
        regions[i] = regions[i + 1];
    region_count--;

    remove_hover_entry(r);
    // Entries past the removed record now sit one index lower; renumber them so they keep
    // naming the same regions.
    for (int i = 1; i < hover_count; i++)
        if (hover_list[i] > r)
            hover_list[i]--;
    if (close_region > r)
        close_region--;
}

void remove_listed_region(int r)
{
    if (hover_position(r) > 0)
        remove_region(r);
}

void remove_region_by_id(int id)
{
    // The menu titles before the close box share their ids with the drop-down panels; starting
    // at the close box means a panel's id can never take its title away.
    const int start = hover_position(close_region);
    if (start == 0)
        return;
    for (int i = start; i < hover_count; i++) {
        const int r = hover_list[i];
        if (r >= 0 && r < region_count && regions[r].id == id) {
            remove_region(r);
            return;
        }
    }
}

void clear_regions()
{
    region_count = 0;
    hover_count = 1;
    hover_list[0] = 0;
}

Region make_interface_region(int kind, int id, int x, int y, int w, int h, int enabled)
{
    Region r{};
    r.kind = kind;
    r.code = INTERFACE_CODE;
    r.id = id;
    r.x = x;
    r.y = y;
    r.w = w;
    r.h = h;
    r.hit_top = y;
    r.enabled = enabled;
    return r;
}
