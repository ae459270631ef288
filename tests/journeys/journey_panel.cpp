// A desktop panel for the journeys' window managers that draw none of their
// own (openbox): a dock window along the top or the bottom edge of the
// screen that claims its strip through _NET_WM_STRUT_PARTIAL, as the panels
// of GNOME, XFCE, LXQt and MATE do, so that the window manager leaves it out
// of the work area. It prints its window id once it is mapped and stays
// until it is ended or its display goes away.
//
//   journey_panel top|bottom HEIGHT

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atom(xcb_connection_t* connection, const char* name)
{
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

void setCardinals(xcb_connection_t* connection, xcb_window_t window, const char* property, const uint32_t* values,
                  uint32_t count)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, property), XCB_ATOM_CARDINAL, 32,
                        count, values);
}

} // namespace

int main(int argc, char* argv[])
{
    const bool atTop = argc == 3 && std::strcmp(argv[1], "top") == 0;
    const bool atBottom = argc == 3 && std::strcmp(argv[1], "bottom") == 0;
    const int height = argc == 3 ? std::atoi(argv[2]) : 0;
    if ((!atTop && !atBottom) || height < 1 || height > 200) {
        std::fprintf(stderr, "usage: journey_panel top|bottom HEIGHT\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "journey_panel: no display\n");
        return 1;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint16_t width = screen->width_in_pixels;
    const int16_t y = atTop ? 0 : int16_t(screen->height_in_pixels - height);

    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t grey = 0x404850;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, y, width, uint16_t(height), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &grey);

    const xcb_atom_t dock = atom(connection, "_NET_WM_WINDOW_TYPE_DOCK");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &dock);
    // On every desktop, as a panel is.
    const uint32_t everyDesktop = 0xFFFFFFFF;
    setCardinals(connection, window, "_NET_WM_DESKTOP", &everyDesktop, 1);
    const char* const title = "journey panel";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        uint32_t(std::strlen(title)), title);
    // left, right, top, bottom; then the start and end of each strip along its edge.
    const uint32_t top = atTop ? uint32_t(height) : 0;
    const uint32_t bottom = atBottom ? uint32_t(height) : 0;
    const uint32_t last = uint32_t(width) - 1;
    const uint32_t strut[4] = {0, 0, top, bottom};
    const uint32_t partial[12] = {0, 0, top, bottom, 0, 0, 0, 0, 0, atTop ? last : 0, 0, atBottom ? last : 0};
    setCardinals(connection, window, "_NET_WM_STRUT", strut, 4);
    setCardinals(connection, window, "_NET_WM_STRUT_PARTIAL", partial, 12);
    // WM_NORMAL_HINTS: the place and size are the program's own (USPosition, USSize).
    uint32_t hints[18] = {};
    hints[0] = 1 | 2;
    hints[1] = 0;
    hints[2] = uint32_t(y);
    hints[3] = width;
    hints[4] = uint32_t(height);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32,
                        18, hints);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    std::printf("0x%x\n", unsigned(window));
    std::fflush(stdout);

    while (xcb_generic_event_t* event = xcb_wait_for_event(connection))
        std::free(event);
    xcb_disconnect(connection);
    return 0;
}
