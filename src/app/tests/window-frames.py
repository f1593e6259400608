#!/usr/bin/python3
"""The top-level windows of an X display as a person sees them: one line per
named window, with its name, its own area and its frame (x y width height
each), as the window manager draws it, or the window itself when none does."""
from Xlib import X, display, error

screen = display.Display()
root = screen.screen().root
NET_WM_NAME = screen.intern_atom("_NET_WM_NAME")


def name_of(window):
    try:
        prop = window.get_full_property(NET_WM_NAME, 0)
        if prop:
            return prop.value.decode("utf-8", "replace")
        name = window.get_wm_name()
        return name if isinstance(name, str) else ""
    except Exception:
        return ""


def named_windows(parent=root, top=None):
    """(name, window, the child of the root that holds it) for every viewable
    named window: that child is the frame a window manager put around it."""
    try:
        children = parent.query_tree().children
    except error.XError:
        return
    for child in children:
        # A window may go between the listing and the look at it: a menu
        # closing, a dialog ending. It is then no longer shown.
        try:
            if child.get_attributes().map_state != X.IsViewable:
                continue
        except error.XError:
            continue
        holder = top or child
        name = name_of(child)
        if name:
            yield name, child, holder
        else:
            yield from named_windows(child, holder)


def rectangle(window):
    geometry = window.get_geometry()
    origin = window.translate_coords(root, 0, 0)
    border = geometry.border_width
    return (-origin.x - border, -origin.y - border,
            geometry.width + 2 * border, geometry.height + 2 * border)


for name, window, holder in named_windows():
    try:
        own = rectangle(window)
        frame = rectangle(holder)
    except error.XError:
        continue
    print("%s|%d %d %d %d|%d %d %d %d" % ((name,) + own + frame))
screen.close()
