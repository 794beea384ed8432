#pragma once
// Immediate-mode labels: a component that registers itself draws through GUI::Label from its OnGUI,
// called once per built draw list, after the canvases (so over everything). Screen pixels, origin
// top-left, y down (as the backend sees them).
#include <string>
#include <vector>

#include "platform/DrawList.h"
#include "platform/Math.h"

class Component;
class Renderer2D;

struct GUIStyle {
    int fontSize = 14;  // pixels
    TextAlign alignment = TextAlign::UpperLeft;
    Color textColor{1, 1, 1, 1};
    bool bold = false;
};

class GUIClient {
public:
    virtual ~GUIClient() = default;
    virtual void OnGUI() = 0;
};

class GUI {
public:
    static void Label(Rect screenRect, const std::string& text, const GUIStyle& style);
    // A client draws while registered and its component is active and enabled; pairs Add/Remove.
    static void Add(GUIClient* c, Component* owner);
    static void Remove(GUIClient* c);
    // Runs every client's OnGUI, its labels appended by builder to out (the draw list builder calls this).
    static void Draw(DrawList& out, Renderer2D& builder);
    static size_t clientCount() { return s_clients.size(); }
    static void ResetStatics() { s_clients.clear(); }

private:
    struct Entry { GUIClient* client; Component* owner; };
    static inline std::vector<Entry> s_clients;
    static inline DrawList* s_out = nullptr;
    static inline Renderer2D* s_builder = nullptr;
};
