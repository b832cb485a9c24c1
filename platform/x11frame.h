#pragma once
#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

// The window right under the root that holds w: the frame the window manager
// put it in, or w itself when nothing holds it. XCB_NONE when the tree could
// not be read (a window that has just gone: its error is the caller's).
inline xcb_window_t frameHolding(xcb_connection_t *c, xcb_window_t w)
{
    for (int depth = 0; depth < 16; ++depth) {
        xcb_generic_error_t *error = nullptr;
        auto *r = xcb_query_tree_reply(c, xcb_query_tree(c, w), &error);
        free(error);
        if (!r)
            return XCB_NONE;
        const xcb_window_t parent = r->parent, root = r->root;
        free(r);
        if (parent == root || parent == XCB_NONE)
            return w;
        w = parent;
    }
    return XCB_NONE;
}

} // namespace platform
