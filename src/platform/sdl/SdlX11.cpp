/*
 * Tells whether a window manager runs by looking for its mark on the X root window; without X11
 * support built in, the answer is false.
 */
#include "platform/sdl/SdlX11.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_syswm.h>
#ifdef NUBRA_HAVE_X11
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

bool SdlX11WithoutWindowManager(SDL_Window* window) {
#if defined(NUBRA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL fails the query below unless the caller's version is filled in first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // EWMH managers announce themselves on the root window.
    Display* dpy = info.info.x11.display;
    // True means look up only: None shows that no client ever created the name.
    Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    int rc = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                                &after, &data);
    if (data) XFree(data);
    // A missing property still returns Success, with count 0.
    return rc != Success || count == 0;
#else
    (void)window;
    return false;
#endif
}
