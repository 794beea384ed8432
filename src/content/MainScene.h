#pragma once
// The main scene: camera, board, tray, drag controller, shadow view, pools, score display, screens and
// audio, with the scene values of their fields.
class Scene;

void BuildMainScene(Scene& scene);
// Registers BuildMainScene under the name "MainScene" (idempotent).
void RegisterMainScene();
