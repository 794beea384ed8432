/*
 * Hands its object to the scene's DontDestroyOnLoad as it wakes.
 */
#include "presentation/KeepCamvas.h"

#include "platform/Scene.h"

void KeepCamvas::Awake() { gameObject->scene->DontDestroyOnLoad(gameObject); }
