#pragma once

#include <cstddef>
#include <deque>
#include <string>

#include "edit/document.h"
#include "edit/script_writer.h"
#include "edit/step.h"

namespace brevane {

// The steps done to a document, to undo, redo and jump among. Steps
// 0..Position() - 1 are applied; those after them are undone and wait to be
// redone, until a new step takes their place.
class History {
public:
    // How much is kept. Past either limit the oldest steps are forgotten:
    // what they did stays in the document but can no longer be undone. Their
    // script lines are kept (when journal is set), so the script of the
    // history still starts from the level the history started from.
    struct Limits {
        std::size_t most_steps = 100000;
        std::size_t most_bytes = std::size_t{256} << 20;
        bool journal = true;
    };

    History() = default;
    explicit History(Limits limits) : limits_(limits) {}

    // Adds a step whose change is already in the document; the steps that
    // were undone are dropped.
    void Push(Step step);

    bool Undo(LevelDocument& document);
    bool Redo(LevelDocument& document);
    // Undoes or redoes until position steps are applied (0: none of those kept).
    bool JumpTo(std::size_t position, LevelDocument& document);

    std::size_t Size() const { return steps_.size(); }
    std::size_t Position() const { return position_; }
    const Step& At(std::size_t i) const { return steps_[i]; }
    std::size_t Forgotten() const { return forgotten_; }
    std::size_t Cost() const { return cost_; }

    // The script of the applied steps, forgotten ones first.
    std::string Script() const;
    // The lines step i adds to that script after the steps before it, applied
    // or not: the script of steps 0..n - 1 is the forgotten steps' lines, then
    // StepLines(0) to StepLines(n - 1). So a page can keep a long history a
    // step at a time instead of writing all of it again at every step.
    std::string StepLines(std::size_t i) const;
    // How many steps were ever pushed, dropped and forgotten ones included:
    // the steps pushed since an earlier look are the last ones.
    std::size_t Pushed() const { return pushed_; }

private:
    Limits limits_;
    std::deque<Step> steps_;
    std::size_t position_ = 0;
    std::size_t cost_ = 0;
    std::size_t forgotten_ = 0;
    std::size_t pushed_ = 0;
    ScriptWriter journal_;
};

}  // namespace brevane
