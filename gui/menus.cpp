// SPDX-License-Identifier: MIT
// gui/menus.cpp -- drop-down menus: title looks, panels, item highlight, hover and press.
//
// A panel is drawn once into scratch_a at (0,0) and laid over the table; the table under it is
// kept in scratch_a at (SAVE_X, SAVE_Y) until the panel goes. Item repaints draw only the item's
// rectangle, so they do not depend on what else scratch_a holds by then.
#include "gui/menus.h"

#include "video/config.h"
#include "video/input.h"
#include "video/pointer.h"
#include "video/system.h"
#include "gui/modal.h"
#include "gui/frame.h"
#include "video/overlay.h"
#include "gui/regions.h"

#include <string_view>

int menu_open = 0;
int open_menu = -1;
int last_menu = -1;
int open_menu_code = 0;
int highlighted_slot = 0;
int undo_available = 0;

namespace {

constexpr int SAVE_X = 500;        // the table under the open panel, in scratch_a
constexpr int SAVE_Y = 0;
constexpr int ITEM_H = 20;
constexpr int TEXT_X = 20;         // item texts, panel-local
constexpr int HOVER_BAND = 50;     // titles take the hover look only above this row

// One drop-down item as the panel shows it, in panel-local coordinates.
struct ItemLook {
    int top;                 // item region top below the panel top
    int text_top;
    const char *label;       // shortcut label, null for none
    int ul_x1, ul_x2, ul_row;   // mnemonic underline
};

//                             top text label  underline x1 x2 row
const ItemLook GAME_ITEMS[] = {{3,   4,   "F2",  19, 30, 19},     // New Game
                               {22,  24,  "F3",  20, 28, 39},     // Select Game
                               {42,  44,  nullptr, 19, 30, 59},   // Restart Game
                               {69,  71,  "F4",  28, 33, 86},     // Statistics
                               {89,  91,  "F5",  20, 28, 106},    // Options
                               {116, 118, "F10", 20, 29, 133},    // Undo
                               {143, 145, nullptr, 29, 34, 160}}; // Exit
const ItemLook HELP_ITEMS[] = {{3,  4,  "F1",    19, 30, 19},     // Help
                               {29, 31, nullptr, 20, 29, 46},     // Credits
                               {49, 51, nullptr, 19, 29, 66},     // About Tresselin
                               {69, 71, nullptr, 30, 36, 86}};    // About Author
const ItemLook CHANGE_BACKGROUND = {3, 4, "F8", 19, 30, 19};
const ItemLook SONGBAY_FIRST = {3, 4, "F9", 20, 28, 19};
const ItemLook SONGBAY_SECOND = {22, 24, "F9", 20, 28, 39};

const int GAME_SEPARATORS[] = {64, 111, 138};
const int HELP_SEPARATORS[] = {24};

struct PanelLayout {
    int x, y, w, h;          // the panel region; the image is (w+1) x (h+1)
    int item_w;
    int label_x;
    int count;               // items
    int base_id;             // id of the first item
    const int *separators;
    int separator_count;
    int separator_x2;
};

PanelLayout panel_layout(int menu)
{
    const int top = menu_bar_y + 18;
    switch (menu) {
    case MENU_GAME:
        return {bars_on() ? 3 : 0, top, 170, 167, 158, 140, 7, ID_GAME_ITEMS,
                GAME_SEPARATORS, 3, 166};
    case MENU_HELP:
        return {45, top, 162, 93, 150, 132, 4, ID_HELP_ITEMS, HELP_SEPARATORS, 1, 158};
    default:
        return {88, top, 206, 20 * extras_count + 6, 196, 184, extras_count, ID_EXTRAS_ITEMS,
                nullptr, 0, 0};
    }
}

bool is_extras_text(const char *text, const char *want)
{
    return text && want && std::string_view(text) == want;
}

ItemLook item_look(int menu, int k)
{
    if (menu == MENU_GAME)
        return GAME_ITEMS[k];
    if (menu == MENU_HELP)
        return HELP_ITEMS[k];
    if (is_extras_text(menu_texts[MENU_EXTRAS][k + 1], "Change Background"))
        return CHANGE_BACKGROUND;
    return k == 0 ? SONGBAY_FIRST : SONGBAY_SECOND;
}

int item_enabled(int menu, int k)
{
    if (menu == MENU_GAME && k == REQ_RESTART)
        return restart_enabled == 1 ? 1 : 0;
    if (menu == MENU_GAME && k == REQ_UNDO)
        return undo_available == 1 ? 1 : 0;
    return 1;
}

int menu_of_item_id(int id)
{
    if (id < ID_HELP_ITEMS)
        return MENU_GAME;
    if (id < ID_EXTRAS_ITEMS)
        return MENU_HELP;
    return MENU_EXTRAS;
}

bool strictly_inside(const Region &r, int x, int y)
{
    return r.x < x && x < r.x + r.w && r.y < y && y < r.y + r.h;
}

// The menu bar on the screen can be older than the menu model: Options may add or remove the
// Extra's menu while its window is open, and the titles' regions are only rebuilt when the
// screen is next composed. A title counts only while its region really is that title.
bool valid_title(int index)
{
    return index >= 0 && index < menu_title_count() && index < region_count &&
           regions[index].kind == REGION_MENU && regions[index].id == menu_titles[index].id;
}

// Text, label and underline of item k of a menu, with the panel's origin at (ox, oy).
void draw_item_text(BITMAP *bmp, int ox, int oy, int menu, int k, int colour)
{
    const ItemLook look = item_look(menu, k);
    const PanelLayout layout = panel_layout(menu);
    const char *text = menu_texts[menu][k + 1];
    if (text)
        textout_ex(bmp, dialog_font(), text, ox + TEXT_X, oy + look.text_top, colour, -1);
    if (look.label)
        textout_ex(bmp, dialog_font(), look.label, ox + layout.label_x, oy + look.text_top, colour,
                   -1);
    hline(bmp, ox + look.ul_x1, oy + look.ul_row, ox + look.ul_x2, colour);
}

// The panel image in scratch_a at (0,0).
void draw_panel(int menu)
{
    const PanelLayout layout = panel_layout(menu);
    draw_frame(back_buffer, 0, 0, layout.w, layout.h, FRAME_PANEL, FRAME_IN_SCRATCH);
    for (int i = 0; i < layout.separator_count; i++) {
        const int row = layout.separators[i];
        hline(scratch_a, 3, row, layout.separator_x2, col_shadow);
        hline(scratch_a, 3, row + 1, layout.separator_x2, col_white);
    }
    for (int k = 0; k < layout.count; k++) {
        if (item_enabled(menu, k)) {
            draw_item_text(scratch_a, 0, 0, menu, k, ZERO);
        } else {
            // Embossed: a shadow copy, then a white one a pixel down and right.
            draw_item_text(scratch_a, 0, 0, menu, k, col_shadow);
            draw_item_text(scratch_a, 1, 1, menu, k, col_white);
        }
    }
}

// The panel region of a menu: the first region after the menu-bar titles with the title's id.
int find_panel(int menu)
{
    if (!valid_title(menu))
        return -1;
    const int id = regions[menu].id;
    for (int i = 3; i < region_count; i++)
        if (regions[i].kind == REGION_MENU && regions[i].id == id)
            return i;
    return -1;
}

// Takes a menu's panel and items out of both tables and puts the saved table back.
void take_panel_away(int menu)
{
    const int panel = find_panel(menu);
    if (panel < 0)
        return;
    const Region p = regions[panel];
    const int base = panel_layout(menu).base_id;
    for (int id = base; id < base + 7; id++)
        remove_region_by_id(id);
    remove_region_by_id(p.id);
    put_with_pointer(scratch_a, SAVE_X, SAVE_Y, p.x, p.y, p.w + 1, p.h + 1);
}

bool is_item_position(int p)
{
    return p >= 1 && p < hover_count && hover_list[p] >= 0 && hover_list[p] < region_count &&
           regions[hover_list[p]].kind == REGION_MENU_ITEM;
}

// Switches the open menu to title `index` as the pointer passes over it.
void switch_menu_to(int index)
{
    regions[index].pressed = 1;
    regions[index].enabled = 0;
    draw_title(open_menu, TITLE_CLOSED);
    regions[open_menu].enabled = 1;
    regions[open_menu].pressed = 0;
    draw_title(index, TITLE_OPEN);
    open_menu_code = index + 1;
    open_drop_down();
    last_menu = open_menu = index;
}

} // namespace

void draw_title(int index, int style)
{
    if (index < 0 || index >= region_count)
        return;
    const Region &r = regions[index];
    draw_frame(back_buffer, r.x, r.y, r.x + r.w, r.y + r.h, style);
    if (style == TITLE_CLOSED && valid_title(index)) {
        // The open look shifts the title down a row and the closed look shifts it back, but the
        // two shifts are one row apart in size: the row under the text (the descender of the "p"
        // in "Help") comes back from the row below it. Inking the title again puts it right; the
        // text is drawn transparent, so only its own pixels change.
        PointerGuard guard;
        textout_ex(back_buffer, dialog_font(), menu_texts[index][0],
                   menu_bar_x + menu_titles[index].text_dx, menu_bar_y, ZERO, -1);
    }
    show_area(r.x, r.y, r.w + 1, r.h + 1);
}

void open_drop_down()
{
    highlighted_slot = 0;
    if (last_menu >= 0)
        take_panel_away(last_menu);
    const int menu = open_menu_code - 1;
    open_menu_code = 0;
    if (!valid_title(menu))
        return;

    const PanelLayout layout = panel_layout(menu);
    const int panel = add_region(make_interface_region(REGION_MENU, regions[menu].id, layout.x,
                                                       layout.y, layout.w, layout.h, 0));
    if (panel < 0)
        return;
    add_hover_entry(panel);
    for (int k = 0; k < layout.count; k++) {
        const ItemLook look = item_look(menu, k);
        const int item = add_region(make_interface_region(
            REGION_MENU_ITEM, layout.base_id + k, layout.x + 6, layout.y + look.top, layout.item_w,
            ITEM_H, item_enabled(menu, k)));
        if (item >= 0)
            add_hover_entry(item);
    }

    save_without_pointer(scratch_a, SAVE_X, SAVE_Y, layout.x, layout.y, layout.w + 1, layout.h + 1);
    draw_panel(menu);
    put_with_pointer(scratch_a, 0, 0, layout.x, layout.y, layout.w + 1, layout.h + 1);
}

void draw_item(int background, int text_colour, int p)
{
    if (!is_item_position(p))
        return;
    const Region &r = regions[hover_list[p]];
    const int menu = menu_of_item_id(r.id);
    const PanelLayout layout = panel_layout(menu);
    const int lx = r.x - layout.x, ly = r.y - layout.y;
    rectfill(scratch_a, lx, ly, lx + r.w - 1, ly + r.h - 1, background);
    draw_item_text(scratch_a, 0, 0, menu, r.id - layout.base_id, text_colour);
    put_with_pointer(scratch_a, lx, ly, r.x, r.y, r.w, r.h);
}

void highlight_item(int p)
{
    if (highlighted_slot > 0 && highlighted_slot != p && is_item_position(highlighted_slot)) {
        regions[hover_list[highlighted_slot]].hover = 0;
        draw_item(col_face, ZERO, highlighted_slot);
    }
    draw_item(col_title, col_white, p);
    highlighted_slot = p;
}

void close_menu()
{
    if (valid_title(open_menu)) {
        draw_title(open_menu, TITLE_CLOSED);
        regions[open_menu].enabled = 1;
        regions[open_menu].pressed = 0;
        take_panel_away(open_menu);
    }
    menu_open = 0;
    hover_refresh = 1;   // the title under the pointer takes its hover look again next pass
    last_menu = -1;
    open_menu = -1;
    highlighted_slot = 0;
}

void open_menu_by_key(int index)
{
    if (!valid_title(index))
        return;
    // A title that only shows the hover look would keep it for good once open_menu moves on:
    // nothing else ever takes it away.
    if (menu_open == 0 && last_menu == -7 && valid_title(open_menu) && open_menu != index) {
        draw_title(open_menu, TITLE_FLAT);
        regions[open_menu].enabled = 1;
    }
    if (last_menu >= 0 && valid_title(last_menu)) {
        draw_title(last_menu, TITLE_CLOSED);
        regions[last_menu].enabled = 1;
        regions[last_menu].pressed = 0;
    }
    open_menu = index;
    draw_title(index, TITLE_OPEN);
    regions[index].pressed = 1;
    regions[index].enabled = 0;
    open_menu_code = index + 1;
    menu_open = 1;
    open_drop_down();
    last_menu = open_menu;

    const int panel = find_panel(index);
    const int first = panel >= 0 ? hover_position(panel) + 1 : 0;
    if (is_item_position(first)) {
        regions[hover_list[first]].hover = 1;
        highlight_item(first);
    }
}

void step_highlight(int direction)
{
    if (menu_open == 0 || highlighted_slot <= 0)
        return;
    int next = highlighted_slot + direction;
    if (!is_item_position(next))
        return;   // no wrap-around at either end
    if (open_menu == MENU_GAME && regions[hover_list[next]].enabled != 1) {
        next += direction;
        if (!is_item_position(next))
            return;
    }
    regions[hover_list[next]].hover = 1;
    highlight_item(next);
}

void request_item(int r)
{
    if (r < 0 || r >= region_count || regions[r].kind != REGION_MENU_ITEM)
        return;
    const int id = regions[r].id;
    const int menu = menu_of_item_id(id);
    const int column = id - panel_layout(menu).base_id;
    if (column < 0 || column >= MENU_SLOTS)
        return;
    menu_request[menu][column] = 1;
    dialog_pending = 1;
}

void menu_hover()
{
    const int x = pointer_x, y = pointer_y;
    if (valid_title(open_menu)) {
        const Region &t = regions[open_menu];
        const bool left_title = x < t.x || x > t.x + t.w || y < t.y || y > t.y + t.h;
        if (left_title && menu_open == 0) {
            draw_title(open_menu, TITLE_FLAT);
            regions[open_menu].enabled = 1;
            open_menu = -1;
        } else if (left_title) {
            const int panel = find_panel(open_menu);
            if (panel >= 0 && strictly_inside(regions[panel], x, y)) {
                for (int p = hover_position(panel) + 1; is_item_position(p); p++) {
                    Region &item = regions[hover_list[p]];
                    if (strictly_inside(item, x, y) && item.hover == 0 && item.enabled == 1) {
                        item.hover = 1;
                        highlight_item(p);
                        break;
                    }
                }
            }
            for (int i = 0; i < menu_title_count(); i++)
                if (i != open_menu && valid_title(i) && strictly_inside(regions[i], x, y)) {
                    switch_menu_to(i);
                    break;
                }
        }
    }
    if (y < HOVER_BAND && open_menu < 0 && keys_enabled == 1) {
        for (int p = 1; p < hover_count; p++) {
            const int r = hover_list[p];
            if (r >= 0 && r < region_count && regions[r].enabled == 1 &&
                strictly_inside(regions[r], x, y)) {
                draw_title(r, TITLE_HOVER);
                last_menu = -7;
                regions[r].enabled = 0;
                open_menu = r;
                break;
            }
        }
    }
}

void menu_press()
{
    const int mx = mouse_pos_x, my = mouse_pos_y;
    if (valid_title(open_menu) && menu_open == 0) {
        draw_title(open_menu, TITLE_OPEN);
        regions[open_menu].pressed = 1;
        open_menu_code = regions[open_menu].id - ID_GAME_MENU + 1;
        menu_open = 1;
        open_drop_down();
        last_menu = open_menu;
    }
    if (!valid_title(open_menu) || menu_open == 0)
        return;

    const Region &title = regions[open_menu];
    const bool on_title = strictly_inside(title, mx, my);
    bool on_listed = false;
    for (int p = 3; p < hover_count && !on_listed; p++) {
        const int r = hover_list[p];
        if (r < 0 || r >= region_count)
            continue;
        on_listed = (regions[r].id == title.id && on_title) || strictly_inside(regions[r], mx, my);
    }
    if (!on_listed) {
        close_menu();   // empty table: the menu goes without a command
        return;
    }
    // Only an item the hover pass has highlighted can be chosen; a disabled item never is.
    for (int p = highlighted_slot; p <= highlighted_slot + 6; p++) {
        if (!is_item_position(p))
            continue;
        const Region &item = regions[hover_list[p]];
        if (item.hover == 1 && strictly_inside(item, mx, my)) {
            request_item(hover_list[p]);
            close_menu();
            return;
        }
    }
}
