/*
 * Keeps a list of registered clients and, during Draw, calls each active one's OnGUI. Draw
 * publishes the list and builder through statics, which Label reads to append its text.
 */
#include "platform/GUI.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/Renderer2D.h"

void GUI::Add(GUIClient* c, Component* owner) {
    for (const Entry& e : s_clients)
        if (e.client == c) return;
    s_clients.push_back({c, owner});
}

void GUI::Remove(GUIClient* c) {
    s_clients.erase(std::remove_if(s_clients.begin(), s_clients.end(), [c](const Entry& e) { return e.client == c; }),
                    s_clients.end());
}

void GUI::Label(Rect r, const std::string& text, const GUIStyle& style) {
    if (!s_out || !s_builder || text.empty()) return;  // only inside OnGUI
    // The item may be a reused one, so every text field is set below, rotation included.
    DrawItem& it = s_builder->Next(*s_out, DrawItem::Kind::Text);
    it.layer = 200000;
    DrawText& dt = it.text;
    dt.text = text;
    dt.pixelSize = (float)style.fontSize;
    dt.color = style.textColor;
    dt.bold = style.bold;
    dt.align = style.alignment;
    dt.box = r;
    dt.rotation = 0;
}

void GUI::Draw(DrawList& out, Renderer2D& builder) {
    s_out = &out;
    s_builder = &builder;
    // A client may remove itself while drawing: index, hold no reference across the call.
    for (size_t i = 0; i < s_clients.size(); ++i) {
        // A copy, because OnGUI may change s_clients and invalidate a reference.
        Entry e = s_clients[i];
        if (e.owner && !e.owner->isActiveAndEnabled()) continue;
        e.client->OnGUI();
    }
    // Cleared so that a later Label outside Draw does nothing.
    s_out = nullptr;
    s_builder = nullptr;
}
