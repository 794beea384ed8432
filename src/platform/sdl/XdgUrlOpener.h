#pragma once
// Opens an address with the desktop's handler (xdg-open), started directly: no shell ever sees the
// address. Refuses what Application::IsOpenableUrl refuses.
#include <string>

bool OpenUrlWithXdgOpen(const std::string& url);
