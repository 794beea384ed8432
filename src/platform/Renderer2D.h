#pragma once
// Builds the frame's draw list: world renderers sorted by sorting order then creation order, then the
// canvases by their sorting order, each in hierarchy order.
#include <cstdint>
#include <vector>

#include "platform/DrawList.h"

class Renderer;
class GameObject;
struct Affine2;

class Renderer2D {
public:
    void Add(Renderer* r) { renderers_.push_back(r); }
    void RemoveDestroyed();
    void Build(DrawList& out);

private:
    friend class GUI;
    void BuildUI(DrawList& out);
    void VisitUI(GameObject* go, const Affine2& parent, float alpha, DrawList& out, int canvasOrder);
    std::vector<Renderer*> renderers_;
    DrawItem& Next(DrawList& out, DrawItem::Kind kind);
    std::vector<uint64_t> keys_;
    size_t used_ = 0;
    bool uiPhase_ = false;
};
