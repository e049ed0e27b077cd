#include "world/level.h"

#include "data/byte_reader.h"
#include "data/data_file.h"
#include "data/palette.h"

namespace brevane {

std::string LevelProblem(std::size_t length) {
    if (length >= kLevelMinimumBytes) {
        return {};
    }
    return std::to_string(length) + " bytes, a level needs at least " + std::to_string(kLevelMinimumBytes);
}

Level::Level() : Level(kLevelPath) {}

Level::Level(const char* path) {
    InitOwnerColours();
    LoadFile(path);
}

Level::~Level() = default;

void Level::LoadFile(const char* path) {
    const DataFile file = ReadDataFile(path);
    if (file.status != DataFile::Status::ok || file.bytes.empty()) {
        return;
    }
    Parse(file.bytes.data(), file.bytes.size());
}

void Level::Parse(const std::uint8_t* image, std::size_t length) {
    if (image == nullptr || length < kLevelMinimumBytes) {
        return;
    }
    ByteReader reader(image, length);
    auto ground = std::make_unique<Landscape>();
    ground->Create(kLevelSide);
    for (int y = 0; y < kLevelSide; ++y) {
        for (int x = 0; x < kLevelSide; ++x) {
            ground->SetHeight(x, y, reader.U16());
        }
    }

    std::vector<std::unique_ptr<Object>> made;
    for (std::size_t k = 0; k < kLevelRecordCount; ++k) {
        reader.Seek(kLevelRecordsOffset + kLevelRecordBytes * k);
        const int model = reader.S8();
        const std::uint8_t kind = reader.U8();
        const std::uint8_t owner = reader.U8();
        reader.Skip(1);
        const std::uint8_t x = reader.U8();
        reader.Skip(1);
        const std::uint8_t z = reader.U8();

        std::unique_ptr<Object> object;
        if (kind == kKindUnit) {
            object = std::make_unique<Unit>(model);
        } else if (kind == kKindBuilding) {
            object = std::make_unique<Building>(model);
        } else {
            continue;  // no object, and no place in the list
        }
        object->owner = owner;
        object->location.x = x;
        object->location.z = z;
        ground->AddObject(object.get());
        made.push_back(std::move(object));
    }

    landscape = std::move(ground);
    madeObjects = std::move(made);
}

void Level::Update() {
    if (landscape != nullptr) {
        landscape->UpdateObjects();
    }
}

}  // namespace brevane
