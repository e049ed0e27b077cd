/*
 * Keeps applied and undone steps together in one deque, with position_ as the border between them.
 * Undo and Redo run one step's change against the document and move the border by one, while Push
 * cuts off what lies past it and then trims the oldest steps to the limits. Script continues a
 * copy of journal_, and StepLines starts from the state journal_ leaves in force.
 */
#include "edit/history.h"

namespace brevane {

void History::Push(Step step) {
    while (steps_.size() > position_) {
        cost_ -= steps_.back().Cost();
        steps_.pop_back();
    }
    cost_ += step.Cost();
    steps_.push_back(std::move(step));
    ++pushed_;
    position_ = steps_.size();
    // No undone steps are left here, so the front is an applied step and position_ cannot pass
    // below 0. A single step that costs more than most_bytes is forgotten as well, which leaves
    // the history empty. Going oldest first keeps the journal in order.
    while (!steps_.empty() && (steps_.size() > limits_.most_steps || cost_ > limits_.most_bytes)) {
        if (limits_.journal) {
            journal_.Add(steps_.front());
        }
        cost_ -= steps_.front().Cost();
        steps_.pop_front();
        --position_;
        ++forgotten_;
    }
}

bool History::Undo(LevelDocument& document) {
    if (position_ == 0) {
        return false;
    }
    // The position moves before the change here and after it in Redo: from position 3, Undo
    // reverts steps_[2], and a Redo from 2 applies steps_[2] again.
    --position_;
    brevane::Undo(steps_[position_].change, document);
    return true;
}

bool History::Redo(LevelDocument& document) {
    if (position_ == steps_.size()) {
        return false;
    }
    brevane::Redo(steps_[position_].change, document);
    ++position_;
    return true;
}

bool History::JumpTo(std::size_t position, LevelDocument& document) {
    if (position > steps_.size()) {
        return false;
    }
    while (position_ > position) {
        Undo(document);
    }
    while (position_ < position) {
        Redo(document);
    }
    return true;
}

std::string History::Script() const {
    // A copy, so that the lines of steps that can still be undone do not enter the journal.
    ScriptWriter writer = journal_;
    for (std::size_t i = 0; i < position_; ++i) {
        writer.Add(steps_[i]);
    }
    return writer.Text();
}

std::string History::StepLines(std::size_t i) const {
    if (i >= steps_.size()) {
        return "";
    }
    // What the lines before step i leave in force: for each thing the step
    // writes, the last step before it that wrote it, else what the forgotten
    // steps left.
    const Step& step = steps_[i];
    Symmetry symmetry = journal_.InForce();
    const Selection* selection = &journal_.Selected();
    Limiting limit = journal_.Limit();
    std::uint64_t clipboard = journal_.Clipboard();
    bool symmetry_found = !WritesSymmetry(step);
    bool selection_found = !WritesSelection(step);
    bool limit_found = !WritesLimit(step);
    bool clipboard_found = !WritesClipboard(step);
    // Walks back from step i - 1 to 0, so the first writer met is the latest one. For i = 0 it
    // does not run and the journal's state stands.
    for (std::size_t j = i; j-- > 0 && !(symmetry_found && selection_found && limit_found && clipboard_found);) {
        const Step& before = steps_[j];
        if (!symmetry_found && WritesSymmetry(before)) {
            symmetry = before.symmetry;
            symmetry_found = true;
        }
        if (!selection_found && WritesSelection(before)) {
            selection = &before.selection;
            selection_found = true;
        }
        if (!limit_found && WritesLimit(before)) {
            limit = before.limit;
            limit_found = true;
        }
        if (!clipboard_found && WritesClipboard(before)) {
            clipboard = before.clipboard;
            clipboard_found = true;
        }
    }
    ScriptWriter writer(symmetry, *selection, limit, clipboard);
    writer.Add(step);
    return writer.Text();
}

}  // namespace brevane
