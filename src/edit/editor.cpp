/*
 * Checks and runs the edits of a level and turns what they changed into history steps. Run ends an
 * open stroke, checks the command's ranges, and then either sets state that makes no step
 * (symmetry, selection, limit, clipboard) or applies the command through a StepRecorder, whose
 * change Finish pushes. A drawn stroke takes the same path spread over BeginStroke, Dab and
 * EndStroke, with its recorder kept in stroke_ between the calls. Steps carry the symmetry, limit,
 * selection or piece they ran with, because the editor's own may change afterwards.
 */
#include "edit/editor.h"

#include "edit/fill.h"
#include "edit/paste.h"

namespace brevane {

namespace {

using Check = Expected<void, std::string>;

Check Outside(const std::string& what, long long value, long long lowest, long long highest) {
    if (value >= lowest && value <= highest) {
        return {};
    }
    return Unexpected(what + " " + std::to_string(value) + " is outside " + std::to_string(lowest) + ".." +
                      std::to_string(highest));
}

// The first of checks that fails, in their order; done when none does.
Check FirstFault(std::initializer_list<Check> checks) {
    // The checks have all been evaluated by the time the list arrives, so none of them may rely on
    // an earlier one having passed.
    for (const Check& check : checks) {
        if (!check) {
            return check;
        }
    }
    return {};
}

Check CheckPoint(MapPoint point, int lowest, int highest) {
    return FirstFault({Outside("x", point.x, lowest, highest), Outside("z", point.z, lowest, highest)});
}

Check CheckBrush(const BrushStroke& b) {
    // The strength of smooth has its own top, 100; the other tools share kMostStrength.
    const int most = b.tool == BrushTool::smooth ? 100 : BrushStroke::kMostStrength;
    // The height is checked where it is used: by set, and by flatten over the whole map or with a
    // height given. A flatten by dabs may carry a negative height, because Run and Dab take its
    // target from FlattenTarget.
    const bool height = b.tool == BrushTool::set || (b.tool == BrushTool::flatten && (b.whole_map || b.height >= 0));
    if (Check sizes = FirstFault({Outside("radius", b.radius, 0, BrushStroke::kMostRadius),
                                  Outside("strength", b.strength, 0, most),
                                  height ? Outside("height", b.height, 0, 65535) : Check()});
        !sizes) {
        return sizes;
    }
    // A whole-map brush may list more dabs, as Run clears them before it applies the brush.
    if (!b.whole_map && b.dabs.size() > BrushStroke::kMostDabs) {
        return Unexpected("a stroke has at most " + std::to_string(BrushStroke::kMostDabs) + " dabs");
    }
    for (const MapPoint& dab : b.dabs) {
        if (Check place = CheckPoint(dab, 0, kLevelSide - 1); !place) {
            return place;
        }
    }
    return {};
}

Check CheckChange(const ObjectChange& c) {
    switch (c.what) {
        case ObjectChange::What::move_to:
            return CheckPoint(c.to, 0, 255);
        case ObjectChange::What::move_by:
            // Coordinates run from 0 to 255, so an offset of 255 either way reaches from one end
            // of the range to the other.
            return FirstFault({Outside("x offset", c.to.x, -255, 255), Outside("z offset", c.to.z, -255, 255)});
        case ObjectChange::What::owner:
            return Outside("owner", c.value, 0, 255);
        case ObjectChange::What::kind:
            return Outside("kind", c.value, 0, 255);
        case ObjectChange::What::model:
            return Outside("model", c.value, -128, 127);
        case ObjectChange::What::remove:
            break;
    }
    return {};
}

Check CheckBox(const CellBox& box) {
    return FirstFault({CheckPoint(box.from, 0, kLevelSide - 1), CheckPoint(box.to, 0, kLevelSide - 1)});
}

Check CheckSelecting(const Selecting& s) {
    if (s.by == Selecting::By::records && s.records.size() > kLevelRecordCount) {
        return Unexpected("a selection names at most " + std::to_string(kLevelRecordCount) + " records");
    }
    // The corners are checked whatever the selection goes by, so they must lie in 0..255 even when
    // it goes by owner or by records.
    if (Check corners = FirstFault({CheckPoint(s.from, 0, 255), CheckPoint(s.to, 0, 255)}); !corners) {
        return corners;
    }
    for (const std::uint16_t k : s.records) {
        if (k >= kLevelRecordCount) {
            return Outside("record", k, 0, kLevelRecordCount - 1);
        }
    }
    return s.by == Selecting::By::owner || s.by == Selecting::By::kind ? Outside("value", s.value, 0, 255) : Check();
}

Check CheckRegion(const Command& command) {
    if (const auto* copying = std::get_if<Copying>(&command)) {
        return CheckBox(copying->box);
    }
    if (const auto* p = std::get_if<Pasting>(&command)) {
        // A paste may start before the map's first column or row. At x = -(kLevelSide - 1) a piece
        // kLevelSide cells wide still covers column 0.
        return FirstFault(
            {CheckPoint(p->at, -(kLevelSide - 1), kLevelSide - 1), Outside("quarter turns", p->turn, 0, 3)});
    }
    if (const auto* f = std::get_if<Filling>(&command)) {
        return FirstFault({CheckPoint(f->at, 0, kLevelSide - 1), Outside("height", f->height, 0, 65535),
                           Outside("tolerance", f->tolerance, 0, 65535)});
    }
    if (const auto* limit = std::get_if<Limiting>(&command)) {
        // With none set the box is not looked at, so it may hold anything.
        return limit->none ? Check() : CheckBox(limit->box);
    }
    if (const auto* setting = std::get_if<ClipboardSetting>(&command)) {
        return setting->piece == nullptr ? Unexpected("no clipboard is given") : CheckPiece(*setting->piece);
    }
    return {};
}

}  // namespace

Expected<void, std::string> CheckCommand(const Command& command) {
    if (const auto* brush = std::get_if<BrushStroke>(&command)) {
        return CheckBrush(*brush);
    }
    if (const auto* p = std::get_if<Placement>(&command)) {
        return FirstFault(
            {Outside("model", p->model, -128, 127), Outside("owner", p->owner, 0, 255), CheckPoint(p->at, 0, 255)});
    }
    if (const auto* change = std::get_if<ObjectChange>(&command)) {
        return CheckChange(*change);
    }
    if (const auto* selecting = std::get_if<Selecting>(&command)) {
        return CheckSelecting(*selecting);
    }
    // Commands that CheckRegion does not know either, such as SymmetryChoice, pass without a
    // check.
    return CheckRegion(command);
}

Editor::Editor(LevelDocument document, History::Limits limits) : document_(std::move(document)), history_(limits) {}

Expected<void, std::string> Editor::Run(const Command& command) {
    // This comes before the check, so even a refused command ends the stroke. It must also come
    // before symmetry_ or limit_ is set below, because EndStroke records their current values as
    // the ones the stroke was drawn with.
    EndStroke();
    note_.clear();
    if (Check checked = CheckCommand(command); !checked) {
        return checked;
    }
    if (const auto* choice = std::get_if<SymmetryChoice>(&command)) {
        symmetry_ = choice->symmetry;
        return {};
    }
    if (const auto* selecting = std::get_if<Selecting>(&command)) {
        // The selection is worked out from the document as it is now; later edits do not work it
        // out again.
        selection_ = Select(*selecting, document_);
        return {};
    }
    if (const auto* limiting = std::get_if<Limiting>(&command)) {
        limit_ = *limiting;
        return {};
    }
    if (const auto* setting = std::get_if<ClipboardSetting>(&command)) {
        // A clipboard given whole has no box in this level, so a paste of it cannot set
        // copied_from.
        TakeClipboard(setting->piece, std::nullopt);
        return {};
    }
    if (const auto* copying = std::get_if<Copying>(&command)) {
        // A plain copy takes its whole box whatever the limit and makes no step, while RunCut
        // clips the box to the limit first.
        if (!copying->cut) {
            TakeClipboard(std::make_shared<const Piece>(CopyPiece(document_, copying->box)), copying->box);
            return {};
        }
        RunCut(*copying);
        return {};
    }
    if (const auto* pasting = std::get_if<Pasting>(&command)) {
        return RunPaste(*pasting);
    }
    StepRecorder recorder(document_);
    Step step;
    step.command = command;
    // brush points into step.command, so the dabs cleared and the height settled below are what
    // the history keeps, not the command as it was given.
    if (auto* brush = std::get_if<BrushStroke>(&step.command)) {
        step.limit = limit_;
        if (brush->whole_map) {
            brush->dabs.clear();
            ApplyWholeMap(*brush, limit_, recorder);
        } else {
            if (brush->tool == BrushTool::flatten) {
                // The target is settled once, before the first dab changes a height, so later dabs
                // do not aim at ground this stroke has already moved.
                brush->height = FlattenTarget(*brush, document_);
            }
            step.symmetry = symmetry_;
            // Each dab is given its index, counted from 0 just as Dab counts it, so a stroke run
            // at once passes the same numbers as one that was drawn.
            for (std::size_t i = 0; i < brush->dabs.size(); ++i) {
                ApplyDab(*brush, brush->dabs[i], static_cast<std::uint32_t>(i), brush->height, symmetry_, limit_,
                         recorder, scratch_);
            }
        }
        step.name = StepName(step.command, 0);
    } else if (const auto* fill = std::get_if<Filling>(&command)) {
        step.symmetry = symmetry_;
        step.limit = limit_;
        Fill(*fill, symmetry_, limit_, recorder);
        step.name = StepName(step.command, 0);
    } else if (const auto* placement = std::get_if<Placement>(&command)) {
        step.symmetry = symmetry_;
        const Expected<Selection, std::string> placed = Place(*placement, symmetry_, recorder);
        // A refused placement returns before Finish and so makes no step.
        if (!placed) {
            return Unexpected(placed.error());
        }
        step.name = StepName(step.command, placed->size());
    } else {
        // The step keeps its own copy of the selection, which a later Selecting replaces in the
        // editor.
        step.selection = selection_;
        ChangeObjects(std::get<ObjectChange>(command), selection_, recorder);
        step.name = StepName(step.command, selection_.size());
    }
    Finish(std::move(step), recorder);
    return {};
}

// Checks the brush's settings without its dabs, which Dab checks one at a time as they come.
Expected<void, std::string> Editor::BeginStroke(const BrushStroke& brush) {
    EndStroke();
    BrushStroke begun = brush;
    begun.whole_map = false;
    begun.dabs.clear();
    if (Check checked = CheckCommand(begun); !checked) {
        return checked;
    }
    // One recorder stays open from here to EndStroke, which is what makes the whole stroke a
    // single step.
    stroke_ = std::unique_ptr<Stroke>(new Stroke{std::move(begun), 0, StepRecorder(document_)});
    return {};
}

// A dab with no stroke begun, off the map or beyond kMostDabs is dropped without a word. It is not
// added to brush.dabs either, so the recorded stroke stays within what CheckBrush accepts.
void Editor::Dab(MapPoint centre) {
    if (stroke_ == nullptr || stroke_->brush.dabs.size() >= BrushStroke::kMostDabs || centre.x < 0 ||
        centre.x >= kLevelSide || centre.z < 0 || centre.z >= kLevelSide) {
        return;
    }
    BrushStroke& brush = stroke_->brush;
    brush.dabs.push_back(centre);
    // The first dab settles the target for the whole stroke. It must be read before ApplyDab
    // changes the ground under that dab.
    if (brush.dabs.size() == 1) {
        stroke_->target = brush.tool == BrushTool::flatten ? FlattenTarget(brush, document_) : brush.height;
    }
    ApplyDab(brush, centre, static_cast<std::uint32_t>(brush.dabs.size() - 1), stroke_->target, symmetry_, limit_,
             stroke_->recorder, scratch_);
}

void Editor::EndStroke() {
    if (stroke_ == nullptr) {
        return;
    }
    // Taking the stroke out first leaves stroke_ null on each way out, so a second call finds
    // nothing to end.
    std::unique_ptr<Stroke> stroke = std::move(stroke_);
    if (stroke->brush.dabs.empty()) {
        return;
    }
    Step step;
    // The recorded command gets the height the dabs really aimed at; for the other tools target is
    // already brush.height.
    if (stroke->brush.tool == BrushTool::flatten) {
        stroke->brush.height = stroke->target;
    }
    step.command = std::move(stroke->brush);
    step.symmetry = symmetry_;
    step.limit = limit_;
    step.name = StepName(step.command, 0);
    Finish(std::move(step), stroke->recorder);
}

void Editor::CancelStroke() {
    if (stroke_ == nullptr) {
        return;
    }
    const std::unique_ptr<Stroke> stroke = std::move(stroke_);
    // The recorded change is undone directly on the document, and history_ is not told of it. The
    // brevane:: is needed because Editor::Undo would otherwise hide the free function.
    brevane::Undo(stroke->recorder.Finish(), document_);
}

Expected<void, std::string> Editor::AddPiece(const std::string& name, Piece piece) {
    if (Check sound = CheckPiece(piece); !sound) {
        return sound;
    }
    // A piece under a name already in use replaces the old one; steps that pasted the old one
    // still share it.
    pieces_[name] = std::make_shared<const Piece>(std::move(piece));
    return {};
}

Expected<void, std::string> Editor::SetClipboard(Piece piece) {
    // Going through Run ends an open stroke, clears the note and has the piece checked.
    return Run(ClipboardSetting{std::make_shared<const Piece>(std::move(piece))});
}

void Editor::TakeClipboard(std::shared_ptr<const Piece> piece, std::optional<CellBox> box) {
    clipboard_ = std::move(piece);
    clipboard_box_ = box;
    // Each taking gets a new number, even when the piece equals the last one, so steps with the
    // same number used the same clipboard. The first is 1, as 0 stands for empty.
    ++clipboard_number_;
}

void Editor::RunCut(const Copying& cut) {
    CellBox clipped;
    // Returning here leaves the clipboard as it was and makes no step; the caller learns of it
    // from the note alone, as Run still reports success.
    if (!ClipToLimit(cut.box, limit_, clipped)) {
        note_ = "nothing is cut: the box lies outside the limit";
        return;
    }
    StepRecorder recorder(document_);
    Step step;
    step.command = cut;
    step.limit = limit_;
    // The copy must be taken before CutBox changes the cells. The step and the clipboard then
    // share this one piece.
    step.piece = std::make_shared<const Piece>(CopyPiece(document_, clipped));
    TakeClipboard(step.piece, clipped);
    // Read after TakeClipboard, which has just raised it, so the step names the clipboard that
    // this cut made.
    step.clipboard = clipboard_number_;
    CutBox(clipped, recorder);
    // The name tells the box that was really cut, while step.command keeps the box that was asked
    // for.
    step.name = StepName(Copying{clipped, true}, 0);
    Finish(std::move(step), recorder);
}

Expected<void, std::string> Editor::RunPaste(const Pasting& pasting) {
    std::shared_ptr<const Piece> piece = clipboard_;
    // A name that is not loaded is an error and does not fall back to the clipboard.
    if (!pasting.piece.empty()) {
        const auto named = pieces_.find(pasting.piece);
        piece = named != pieces_.end() ? named->second : nullptr;
        if (piece == nullptr) {
            return Unexpected("no piece named " + pasting.piece + " is loaded");
        }
    } else if (piece == nullptr) {
        return Unexpected("the clipboard is empty: copy or cut first");
    }
    StepRecorder recorder(document_);
    Step step;
    step.command = pasting;
    step.symmetry = symmetry_;
    step.limit = limit_;
    step.piece = piece;
    if (pasting.piece.empty()) {
        step.clipboard = clipboard_number_;
        // A copy of its box just before the paste gives this clipboard again
        // unless the level changed there since it was taken.
        if (clipboard_box_ && CopyPiece(document_, *clipboard_box_) == *piece) {
            step.copied_from = clipboard_box_;
        }
    }
    const Expected<PasteOutcome, std::string> outcome = Paste(*piece, pasting, symmetry_, limit_, recorder);
    // A refused paste makes no step, and the note stays empty, as Run cleared it.
    if (!outcome) {
        return Unexpected(outcome.error());
    }
    // Set before Finish, so a paste that changes nothing still says how much of it was clipped.
    note_ = ClippingNote(*outcome);
    step.name = StepName(step.command, outcome->placed, piece.get());
    Finish(std::move(step), recorder);
    return {};
}

void Editor::Finish(Step step, StepRecorder& recorder) {
    step.change = recorder.Finish();
    // An operation that left the document as it was adds nothing to the history, so an undo never
    // seems to do nothing because of it.
    if (step.change.Empty()) {
        return;
    }
    history_.Push(std::move(step));
}

bool Editor::Undo() {
    // The stroke becomes a step first, so an undo in the middle of a stroke that changed something
    // takes back that stroke.
    EndStroke();
    return history_.Undo(document_);
}

bool Editor::Redo() {
    EndStroke();
    return history_.Redo(document_);
}

bool Editor::JumpTo(std::size_t position) {
    // The stroke's step is in the history before position is used, so position counts it too.
    EndStroke();
    return history_.JumpTo(position, document_);
}

}  // namespace brevane
