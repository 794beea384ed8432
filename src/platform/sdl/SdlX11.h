#pragma once
// What SDL does not say about an X display. Kept apart: Xlib's names (Screen, Time) clash with the
// engine's.
struct SDL_Window;

// True on an X display with no window manager to carry out a full-screen request: SDL then believes
// the window took the screen's size while it keeps its own. False elsewhere (Wayland, no X support).
bool SdlX11WithoutWindowManager(SDL_Window* window);
