/*
 * Builds pieces from grid offsets and recycles their cells. Awake has to run first, as it fills
 * the tables that Create and GetTypeFromString read. GetCube takes a cell from listCube or
 * instantiates one, and SetCube brings it back; whoever holds a cell in between must hand it in
 * just once, or two holders would share it.
 */
#include "core/Quelm_PattemCreater.h"

#include "core/Quelm_BrickCubeUnit.h"
#include "core/Quelm_MainObjControl.h"
#include "platform/Assert.h"
#include "presentation/Quelm_ColorControl.h"

void Quelm_PattemCreater::Awake() {
    listPattemsInfor = pattemDataSave->listPattemsInfor;
    for (const auto& entry : listPattemsInfor) {
        std::vector<Vec2> offsets;
        // Index 7 is column 2 of row 1, stored as R = 2 and C = 1.
        for (size_t j = 0; j < entry.grid.size(); ++j)
            if (entry.grid[j]) offsets.emplace_back((int32_t)(j % 5), (int32_t)(j / 5));
        bool added = dataInfor.emplace(entry.type, std::move(offsets)).second;
        NUBRA_ASSERT(added && "the piece catalogue lists a type twice");
        (void)added;
    }
}

std::vector<Quelm_BrickCubeUnit*> Quelm_PattemCreater::Create(Types thisType, float x, float y, float scale) {
    // A type without a catalogue entry makes at() throw.
    const std::vector<Vec2>& offsets = dataInfor.at(thisType);
    Quelm_ColorData colour = Quelm_MainObjControl::Instant()->colorControl->GetRandSpriteData();
    std::vector<Quelm_BrickCubeUnit*> out;
    out.reserve(offsets.size());
    for (const Vec2& o : offsets) {
        Quelm_BrickCubeUnit* cell = GetCube();
        out.push_back(cell);
        cell->thisType = thisType;
        cell->SetSprite(colour);
        cell->transform()->localScale = {scale, scale, scale};
        // At x = 2, y = 3 and scale 0.5, the offset R = 2, C = 1 lands on (3, 3.5); the index
        // fields below turn the pair back into row and column.
        cell->transform()->SetPosition({x + (float)o.R * scale, y + (float)o.C * scale, 0});
        cell->scale = scale;
        cell->indexRow = o.C;
        cell->indexCol = o.R;
        cell->SetShadowDropBlock(false);
    }
    return out;
}

std::vector<Quelm_BrickCubeUnit*> Quelm_PattemCreater::CreatePattem(Types thisType, float x, float y, float scale) {
    return Create(thisType, x, y, scale);
}

// A recycled cell keeps its last sprite and indexes, so the caller sets those it needs.
Quelm_BrickCubeUnit* Quelm_PattemCreater::CreateABlock(float x, float y, float scale) {
    Quelm_BrickCubeUnit* cell = GetCube();
    cell->transform()->localScale = {scale, scale, scale};
    cell->transform()->SetPosition({x, y, 0});
    return cell;
}

Quelm_BrickCubeUnit* Quelm_PattemCreater::GetCube() {
    Quelm_BrickCubeUnit* cell;
    if (!listCube.empty()) {
        cell = listCube.back();
        listCube.pop_back();
        cell->SetAlpha(1);
        cell->transform()->localEulerAngles = Vector3::zero();
    } else {
        GameObject* go = gameObject->scene->Instantiate(cubePrefab);
        cell = go->GetComponent<Quelm_BrickCubeUnit>();
    }
    cell->SetShadowDropBlock(false);
    return cell;
}

void Quelm_PattemCreater::SetCube(Quelm_BrickCubeUnit* cell) {
    listCube.push_back(cell);
    cell->transform()->SetPosition({0, ParkY, 0});
}

Types Quelm_PattemCreater::GetTypeFromString(const std::string& text) const {
    for (const auto& entry : listPattemsInfor)
        if (text == Quelm_PattemTableObj::TypeName(entry.type)) return entry.type;
    // Unknown text cannot be told apart from a real O0.
    return Types::O0;
}
