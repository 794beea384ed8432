#pragma once
// The piece factory: turns a shape type into a laid-out list of cells, and keeps the pool through which
// every block cell of the game is recycled (idle cells wait at the parking point (0, -100)).
#include <map>
#include <string>
#include <vector>

#include "core/Quelm_PattemTableObj.h"
#include "core/Vec2.h"
#include "platform/Object.h"
#include "platform/Scene.h"

class Quelm_BrickCubeUnit;

class Quelm_PattemCreater : public Component {
public:
    Prefab cubePrefab;                          // scene: makes one block cell
    std::vector<Quelm_BrickCubeUnit*> listCube;  // the pool, last in first out
    Quelm_PattemTableObj* pattemDataSave = nullptr;  // scene: the catalogue asset
    std::vector<Quelm_PattemTableObj::PattemInfor> listPattemsInfor;
    // Each type's offsets in grid order; here R is the column offset and C the row offset.
    std::map<Types, std::vector<Vec2>> dataInfor;

    static constexpr float ParkY = -100;

    void Awake() override;

    // The piece of thisType with its grid cell (0, 0) at (x, y) and cells of size scale, one new colour.
    std::vector<Quelm_BrickCubeUnit*> Create(Types thisType, float x, float y, float scale);
    std::vector<Quelm_BrickCubeUnit*> CreatePattem(Types thisType, float x, float y, float scale);
    Quelm_BrickCubeUnit* CreateABlock(float x, float y, float scale);
    Quelm_BrickCubeUnit* GetCube();
    void SetCube(Quelm_BrickCubeUnit* cell);
    Types GetTypeFromString(const std::string& text) const;
};
