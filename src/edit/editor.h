#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "data/expected.h"
#include "edit/brush.h"
#include "edit/command.h"
#include "edit/document.h"
#include "edit/history.h"
#include "edit/objects.h"

namespace brevane {

// Editing one level: the document, the symmetry, the selection, the limit
// and the clipboard in force, the pieces it was given by name, and the
// history. Every edit of the page and of a script goes through Run,
// or, for a stroke drawn dab by dab, BeginStroke, Dab and EndStroke. An
// operation that changes nothing makes no step.
class Editor {
public:
    explicit Editor(LevelDocument document, History::Limits limits = {});
    // A stroke in progress refers to the document in place.
    Editor(const Editor&) = delete;
    Editor& operator=(const Editor&) = delete;

    const LevelDocument& Document() const { return document_; }
    const History& GetHistory() const { return history_; }
    Symmetry CurrentSymmetry() const { return symmetry_; }
    const Selection& CurrentSelection() const { return selection_; }
    const Limiting& CurrentLimit() const { return limit_; }
    // Null while nothing was copied, cut or given.
    const Piece* Clipboard() const { return clipboard_.get(); }

    // Runs one command. Done, or, with nothing changed, why not: a command
    // outside its ranges, a placement or paste with no room, or a paste of an
    // empty clipboard or of a piece not given.
    Expected<void, std::string> Run(const Command& command);
    // What the last Run has to say besides (how much of a paste fell outside
    // the map, a cut outside the limit); empty when nothing.
    const std::string& Note() const { return note_; }

    // A piece that `paste NAME at ...` pastes: the tool's piece files, the
    // page's. Done, or why not: a piece CheckPiece refuses.
    Expected<void, std::string> AddPiece(const std::string& name, Piece piece);
    // The clipboard given whole (a piece copied in another level); as a
    // script's clipboard line does.
    Expected<void, std::string> SetClipboard(Piece piece);

    // A stroke made while it is drawn: each Dab changes the document at
    // once, and EndStroke makes the whole stroke one step. brush.dabs is not
    // read. A Run, Undo, Redo or JumpTo ends a stroke first.
    Expected<void, std::string> BeginStroke(const BrushStroke& brush);
    void Dab(MapPoint centre);
    void EndStroke();
    // Puts back every height the stroke in progress changed and makes no
    // step, so that the steps that wait to be redone stay (Escape in the page).
    void CancelStroke();
    bool InStroke() const { return stroke_ != nullptr; }

    bool Undo();
    bool Redo();
    bool JumpTo(std::size_t position);

    // The applied steps as a script that replays them on the level the history began with.
    std::string Script() const { return history_.Script(); }

private:
    void Finish(Step step, StepRecorder& recorder);
    void TakeClipboard(std::shared_ptr<const Piece> piece, std::optional<CellBox> box);
    void RunCut(const Copying& cut);
    Expected<void, std::string> RunPaste(const Pasting& pasting);

    LevelDocument document_;
    History history_;
    Symmetry symmetry_ = Symmetry::none;
    Selection selection_;
    Limiting limit_;
    std::shared_ptr<const Piece> clipboard_;
    std::uint64_t clipboard_number_ = 0;    // 0 while empty
    std::optional<CellBox> clipboard_box_;  // where a copy or cut took it from
    std::map<std::string, std::shared_ptr<const Piece>> pieces_;
    std::string note_;
    DabScratch scratch_;
    struct Stroke {
        BrushStroke brush;
        int target = 0;
        StepRecorder recorder;
    };
    std::unique_ptr<Stroke> stroke_;
};

// Done when command can run; else why not, in words that name the value at
// fault ("radius 70 is outside 0..64").
Expected<void, std::string> CheckCommand(const Command& command);

}  // namespace brevane
