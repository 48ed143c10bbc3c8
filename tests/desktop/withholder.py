#!/usr/bin/env python3
# A window manager that grants no map: it takes the screen (the root's substructure redirect, and
# _NET_SUPPORTING_WM_CHECK like any manager) and keeps every request it is sent, so a window stays
# unmapped as one can under a manager still starting. Runs until it is ended. Only libX11, through
# ctypes: nothing to install beyond what the display server's tools bring.
import ctypes
import ctypes.util
import sys

from ctypes import c_char_p, c_int, c_long, c_uint, c_ulong, c_void_p

xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
xlib.XOpenDisplay.restype = c_void_p
xlib.XOpenDisplay.argtypes = [c_char_p]
xlib.XDefaultRootWindow.restype = c_ulong
xlib.XDefaultRootWindow.argtypes = [c_void_p]
xlib.XSelectInput.argtypes = [c_void_p, c_ulong, c_long]
xlib.XCreateSimpleWindow.restype = c_ulong
xlib.XCreateSimpleWindow.argtypes = [c_void_p, c_ulong, c_int, c_int, c_uint, c_uint, c_uint, c_ulong, c_ulong]
xlib.XInternAtom.restype = c_ulong
xlib.XInternAtom.argtypes = [c_void_p, c_char_p, c_int]
xlib.XChangeProperty.argtypes = [c_void_p, c_ulong, c_ulong, c_ulong, c_int, c_int, c_void_p, c_int]
xlib.XSync.argtypes = [c_void_p, c_int]
xlib.XNextEvent.argtypes = [c_void_p, c_void_p]

SUBSTRUCTURE_REDIRECT = 1 << 20
XA_WINDOW = 33
PROP_MODE_REPLACE = 0

display = xlib.XOpenDisplay(None)
if not display:
    sys.exit("withholder: the display cannot be opened")
root = xlib.XDefaultRootWindow(display)
# A second manager on the screen makes this fail with BadAccess, which Xlib reports and exits on.
xlib.XSelectInput(display, root, SUBSTRUCTURE_REDIRECT)
check = xlib.XCreateSimpleWindow(display, root, -1, -1, 1, 1, 0, 0, 0)
mark = xlib.XInternAtom(display, b"_NET_SUPPORTING_WM_CHECK", 0)
value = (c_ulong * 1)(check)
for window in (check, root):
    xlib.XChangeProperty(display, window, mark, XA_WINDOW, 32, PROP_MODE_REPLACE, value, 1)
xlib.XSync(display, 0)

event = ctypes.create_string_buffer(192)  # an XEvent is 24 longs
while True:
    xlib.XNextEvent(display, event)
