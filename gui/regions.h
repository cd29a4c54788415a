// SPDX-License-Identifier: MIT
// gui/regions.h -- everything on screen that reacts to the mouse. Menus and dialogs append at
// the tail and remove from the tail, so the region table and the hover list grow and shrink
// together; cards sit between the menu-bar regions and whatever is opened on top.
#pragma once

constexpr int MAX_REGIONS = 250;
constexpr int MAX_HOVER = 100;

// Region kinds, the one list of them. 3 names two sorts of record that no search confuses: a
// menu title or panel (code INTERFACE_CODE) and a card that went home (a card code), which stays
// in the table and takes part in nothing any more.
constexpr int CARD_KIND = 1;
constexpr int EMPTY_CASCADE_KIND = 2;
constexpr int REGION_MENU = 3;
constexpr int HOME_CARD_KIND = REGION_MENU;
constexpr int REGION_SCREEN_CLOSE = 4;
constexpr int REGION_MENU_ITEM = 5;
constexpr int REGION_WINDOW = 11;
constexpr int REGION_CLOSE_BOX = -1;
constexpr int REGION_BUTTON = 21;
constexpr int REGION_SCROLL_ARROW = 22;
constexpr int REGION_THUMB = 24;
constexpr int REGION_FILE_ROW = 31;
constexpr int REGION_FOLDER_ROW = 32;

constexpr int INTERFACE_CODE = 61;   // code of every interface region

// Thirteen signed 32-bit fields in this order; stored layouts and tests rely on it.
struct Region {
    int kind;
    int code;      // card code, 98 for an empty-cascade placeholder, 61 for interface regions
    int exposed;   // 1 for the bottom card of a cascade
    int id;        // identity or command number
    int w, h;
    int x, y;
    int hit_top;   // top edge for the game's hit tests
    int pressed;   // held since the press; a menu title: its menu is open
    int aux;       // spare, 0 from the makers
    int hover;     // a drop-down item is highlighted
    int enabled;   // interface: 1 normal, 0 not; cards: 2
};
static_assert(sizeof(Region) == 13 * 4, "Region is thirteen 32-bit fields");

extern Region regions[MAX_REGIONS];
extern int region_count;            // records in use
extern int hover_list[MAX_HOVER];   // region indices at positions 1 .. hover_count - 1
extern int hover_count;             // one more than the number of entries
extern int close_region;            // index of the screen's close box region

// An interface region (code 61, not pressed, aux 0) with the hit top at its own top.
Region make_interface_region(int kind, int id, int x, int y, int w, int h, int enabled);
// Appends r at region_count; returns its index, or -1 (nothing written) when the table is full.
int add_region(const Region &r);
// Appends a region index to the hover list; false (nothing written) when the list is full.
bool add_hover_entry(int region);
// Takes region r out of the hover list but keeps its record (a covered card stays on the
// table, it just cannot be acted on); nothing happens when r is not listed.
void remove_hover_entry(int r);
void remove_region(int r);
void remove_listed_region(int r);
void remove_region_by_id(int id);
// Position of region r in hover_list, 0 when it is not listed.
int hover_position(int r);
// Empties both tables (the hover list keeps its empty position 0).
void clear_regions();
