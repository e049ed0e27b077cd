#pragma once

#include <map>
#include <string>
#include <utility>

#include "edit/editor.h"
#include "test_util.h"

namespace brevane::test {

// The document of a level file written by the test.
LevelDocument Document(const Bytes& file);
// A level file of the least length whose every height is height, no objects.
Bytes FlatLevel(unsigned height);

BrushStroke Dab(BrushTool tool, int x, int z, int radius, int strength, Falloff falloff = Falloff::constant);
BrushStroke WholeMap(BrushTool tool, int strength);

// Selections and object changes, with every field given.
Selecting SelectBy(Selecting::By by, int value = 0);
Selecting SelectRecords(std::vector<std::uint16_t> records);
Selecting SelectBox(MapPoint from, MapPoint to);
ObjectChange Edit(ObjectChange::What what, int value = 0);
ObjectChange Move(ObjectChange::What what, int x, int z);

// Runs command, failing the test when the editor refuses it.
void MustRun(Editor& editor, const Command& command);
// Reads and runs a script, failing the test at the first fault.
void MustRunScript(Editor& editor, const std::string& script);

// The cells whose heights differ: (x, z) -> (height in a, height in b).
using CellChanges = std::map<std::pair<int, int>, std::pair<int, int>>;
CellChanges ChangedCells(const LevelDocument& a, const LevelDocument& b);

// Byte offsets in the level file, from its layout: cell (x, z) at
// 2 * (z * 128 + x), record k at 81987 + 55 * k.
constexpr std::size_t kRecordsAt = 81987;
constexpr std::size_t kRecordSize = 55;
inline std::size_t RecordByte(int k, int byte) { return kRecordsAt + kRecordSize * static_cast<std::size_t>(k) + byte; }

}  // namespace brevane::test
