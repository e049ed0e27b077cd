/*
 * Turns a level file into a landscape and its objects. The constructors set the owner colours
 * before parsing, so the palette has to be loaded first, and the bytes are parsed only when the
 * verdict says they loaded. The level owns the objects; the landscape lists the same ones as plain
 * pointers.
 */
#include "world/level.h"

#include "data/palette.h"

namespace brevane {

Level::Level() : Level(kLevelPath) {}

Level::Level(const char* path) {
    InitOwnerColours();
    LoadFile(path);
}

Level::Level(const LevelFileRead& read) : verdict(read.verdict) {
    InitOwnerColours();
    if (verdict.Loaded()) {
        Parse(read.bytes.data(), read.bytes.size());
    }
}

Level::~Level() = default;

void Level::LoadFile(const char* path) {
    LevelFileRead read = ReadLevelFile(path);
    verdict = std::move(read.verdict);
    if (verdict.Loaded()) {
        Parse(read.bytes.data(), read.bytes.size());
    }
}

void Level::Parse(const std::uint8_t* image, std::size_t length) {
    // Large (some 40 KB): on the heap rather than the stack.
    auto file = std::make_unique<LevelImage>();
    if (!ReadLevelImage(image, length, *file)) {
        return;
    }
    auto ground = std::make_unique<Landscape>();
    ground->Create(kLevelSide);
    for (int y = 0; y < kLevelSide; ++y) {
        for (int x = 0; x < kLevelSide; ++x) {
            ground->SetHeight(x, y, file->heights[static_cast<std::size_t>(x + y * kLevelSide)]);
        }
    }

    std::vector<std::unique_ptr<Object>> made;
    for (const LevelRecord& record : file->records) {
        std::unique_ptr<Object> object;
        if (record.kind == kKindUnit) {
            object = std::make_unique<Unit>(record.model);
        } else if (record.kind == kKindBuilding) {
            object = std::make_unique<Building>(record.model);
        } else {
            continue;  // no object, and no place in the list
        }
        object->owner = record.owner;
        // Two coordinate units span one cell: x 25 lies in column 12.
        object->location.x = record.x;
        object->location.z = record.z;
        ground->AddObject(object.get());
        // Moving the unique_ptr leaves the object where it is, so the pointer just listed in
        // ground stays valid.
        made.push_back(std::move(object));
    }

    // Handed over only once complete, so an exception while building leaves the previous level
    // intact. The old landscape goes before the objects its list points at.
    landscape = std::move(ground);
    madeObjects_ = std::move(made);
}

void Level::Update() {
    if (landscape != nullptr) {
        landscape->UpdateObjects();
    }
}

}  // namespace brevane
