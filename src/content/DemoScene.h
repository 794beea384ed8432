#pragma once
// The stand-in scene `nubra` shows until the game exists: bevelled blocks drawn in code, one of them
// spinning and bobbing in a routine, world text, a fading panel and a button that plays a blip.
class Scene;

void BuildDemoScene(Scene& scene);
