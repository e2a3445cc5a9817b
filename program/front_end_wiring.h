#pragma once
// The front-end scenes as the scene manager's kinds 0 title, 1 world map, 2 world-map menu,
// 3 challenge select and 5 option scene.
void InstallFrontEndScenes();
