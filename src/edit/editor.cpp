#include "edit/editor.h"

#include "edit/fill.h"
#include "edit/paste.h"

namespace brevane {

namespace {

std::string Outside(const std::string& what, long long value, long long lowest, long long highest) {
    if (value >= lowest && value <= highest) {
        return {};
    }
    return what + " " + std::to_string(value) + " is outside " + std::to_string(lowest) + ".." +
           std::to_string(highest);
}

std::string BrushProblem(const BrushStroke& b) {
    std::string problem = Outside("radius", b.radius, 0, BrushStroke::kMostRadius);
    const int most = b.tool == BrushTool::smooth ? 100 : BrushStroke::kMostStrength;
    problem = problem.empty() ? Outside("strength", b.strength, 0, most) : problem;
    if (b.tool == BrushTool::set || (b.tool == BrushTool::flatten && (b.whole_map || b.height >= 0))) {
        problem = problem.empty() ? Outside("height", b.height, 0, 65535) : problem;
    }
    if (!problem.empty()) {
        return problem;
    }
    if (!b.whole_map && b.dabs.size() > BrushStroke::kMostDabs) {
        return "a stroke has at most " + std::to_string(BrushStroke::kMostDabs) + " dabs";
    }
    for (const MapPoint& dab : b.dabs) {
        problem = Outside("x", dab.x, 0, kLevelSide - 1);
        problem = problem.empty() ? Outside("z", dab.z, 0, kLevelSide - 1) : problem;
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

std::string ChangeProblem(const ObjectChange& c) {
    switch (c.what) {
        case ObjectChange::What::move_to: {
            const std::string x = Outside("x", c.to.x, 0, 255);
            return x.empty() ? Outside("z", c.to.z, 0, 255) : x;
        }
        case ObjectChange::What::move_by: {
            const std::string x = Outside("x offset", c.to.x, -255, 255);
            return x.empty() ? Outside("z offset", c.to.z, -255, 255) : x;
        }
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

std::string BoxProblem(const CellBox& box) {
    for (const MapPoint& corner : {box.from, box.to}) {
        std::string problem = Outside("x", corner.x, 0, kLevelSide - 1);
        problem = problem.empty() ? Outside("z", corner.z, 0, kLevelSide - 1) : problem;
        if (!problem.empty()) {
            return problem;
        }
    }
    return {};
}

std::string RegionProblem(const Command& command) {
    if (const auto* copying = std::get_if<Copying>(&command)) {
        return BoxProblem(copying->box);
    }
    if (const auto* p = std::get_if<Pasting>(&command)) {
        std::string problem = Outside("x", p->at.x, -(kLevelSide - 1), kLevelSide - 1);
        problem = problem.empty() ? Outside("z", p->at.z, -(kLevelSide - 1), kLevelSide - 1) : problem;
        return problem.empty() ? Outside("quarter turns", p->turn, 0, 3) : problem;
    }
    if (const auto* f = std::get_if<Filling>(&command)) {
        std::string problem = Outside("x", f->at.x, 0, kLevelSide - 1);
        problem = problem.empty() ? Outside("z", f->at.z, 0, kLevelSide - 1) : problem;
        problem = problem.empty() ? Outside("height", f->height, 0, 65535) : problem;
        return problem.empty() ? Outside("tolerance", f->tolerance, 0, 65535) : problem;
    }
    if (const auto* limit = std::get_if<Limiting>(&command)) {
        return limit->none ? std::string() : BoxProblem(limit->box);
    }
    if (const auto* setting = std::get_if<ClipboardSetting>(&command)) {
        return setting->piece == nullptr ? "no clipboard is given" : PieceProblem(*setting->piece);
    }
    return {};
}

}  // namespace

std::string CommandProblem(const Command& command) {
    if (const auto* brush = std::get_if<BrushStroke>(&command)) {
        return BrushProblem(*brush);
    }
    if (const auto* p = std::get_if<Placement>(&command)) {
        std::string problem = Outside("model", p->model, -128, 127);
        problem = problem.empty() ? Outside("owner", p->owner, 0, 255) : problem;
        problem = problem.empty() ? Outside("x", p->at.x, 0, 255) : problem;
        return problem.empty() ? Outside("z", p->at.z, 0, 255) : problem;
    }
    if (const auto* change = std::get_if<ObjectChange>(&command)) {
        return ChangeProblem(*change);
    }
    if (const auto* s = std::get_if<Selecting>(&command)) {
        if (s->by == Selecting::By::records && s->records.size() > kLevelRecordCount) {
            return "a selection names at most " + std::to_string(kLevelRecordCount) + " records";
        }
        for (const MapPoint& corner : {s->from, s->to}) {
            std::string problem = Outside("x", corner.x, 0, 255);
            problem = problem.empty() ? Outside("z", corner.z, 0, 255) : problem;
            if (!problem.empty()) {
                return problem;
            }
        }
        for (const std::uint16_t k : s->records) {
            if (k >= kLevelRecordCount) {
                return Outside("record", k, 0, kLevelRecordCount - 1);
            }
        }
        return s->by == Selecting::By::owner || s->by == Selecting::By::kind ? Outside("value", s->value, 0, 255)
                                                                             : std::string();
    }
    return RegionProblem(command);
}

Editor::Editor(LevelDocument document, History::Limits limits) : document_(std::move(document)), history_(limits) {}

bool Editor::Run(const Command& command, std::string& problem) {
    EndStroke();
    note_.clear();
    problem = CommandProblem(command);
    if (!problem.empty()) {
        return false;
    }
    if (const auto* choice = std::get_if<SymmetryChoice>(&command)) {
        symmetry_ = choice->symmetry;
        return true;
    }
    if (const auto* selecting = std::get_if<Selecting>(&command)) {
        selection_ = Select(*selecting, document_);
        return true;
    }
    if (const auto* limiting = std::get_if<Limiting>(&command)) {
        limit_ = *limiting;
        return true;
    }
    if (const auto* setting = std::get_if<ClipboardSetting>(&command)) {
        TakeClipboard(setting->piece, std::nullopt);
        return true;
    }
    if (const auto* copying = std::get_if<Copying>(&command)) {
        if (!copying->cut) {
            TakeClipboard(std::make_shared<const Piece>(CopyPiece(document_, copying->box)), copying->box);
            return true;
        }
        return RunCut(*copying, problem);
    }
    if (const auto* pasting = std::get_if<Pasting>(&command)) {
        return RunPaste(*pasting, problem);
    }
    StepRecorder recorder(document_);
    Step step;
    step.command = command;
    if (auto* brush = std::get_if<BrushStroke>(&step.command)) {
        step.limit = limit_;
        if (brush->whole_map) {
            brush->dabs.clear();
            ApplyWholeMap(*brush, limit_, recorder);
        } else {
            if (brush->tool == BrushTool::flatten) {
                brush->height = FlattenTarget(*brush, document_);
            }
            step.symmetry = symmetry_;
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
        Selection placed;
        if (!Place(*placement, symmetry_, recorder, placed, problem)) {
            return false;
        }
        step.name = StepName(step.command, placed.size());
    } else {
        step.selection = selection_;
        ChangeObjects(std::get<ObjectChange>(command), selection_, recorder);
        step.name = StepName(step.command, selection_.size());
    }
    Finish(std::move(step), recorder);
    return true;
}

bool Editor::BeginStroke(const BrushStroke& brush, std::string& problem) {
    EndStroke();
    BrushStroke checked = brush;
    checked.whole_map = false;
    checked.dabs.clear();
    problem = CommandProblem(checked);
    if (!problem.empty()) {
        return false;
    }
    stroke_ = std::unique_ptr<Stroke>(new Stroke{std::move(checked), 0, StepRecorder(document_)});
    return true;
}

void Editor::Dab(MapPoint centre) {
    if (stroke_ == nullptr || stroke_->brush.dabs.size() >= BrushStroke::kMostDabs || centre.x < 0 ||
        centre.x >= kLevelSide || centre.z < 0 || centre.z >= kLevelSide) {
        return;
    }
    BrushStroke& brush = stroke_->brush;
    brush.dabs.push_back(centre);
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
    std::unique_ptr<Stroke> stroke = std::move(stroke_);
    if (stroke->brush.dabs.empty()) {
        return;
    }
    Step step;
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
    brevane::Undo(stroke->recorder.Finish(), document_);
}

bool Editor::AddPiece(const std::string& name, Piece piece, std::string& problem) {
    problem = PieceProblem(piece);
    if (!problem.empty()) {
        return false;
    }
    pieces_[name] = std::make_shared<const Piece>(std::move(piece));
    return true;
}

bool Editor::SetClipboard(Piece piece, std::string& problem) {
    return Run(ClipboardSetting{std::make_shared<const Piece>(std::move(piece))}, problem);
}

void Editor::TakeClipboard(std::shared_ptr<const Piece> piece, std::optional<CellBox> box) {
    clipboard_ = std::move(piece);
    clipboard_box_ = box;
    ++clipboard_number_;
}

bool Editor::RunCut(const Copying& cut, std::string& problem) {
    CellBox clipped;
    if (!ClipToLimit(cut.box, limit_, clipped)) {
        note_ = "nothing is cut: the box lies outside the limit";
        return true;
    }
    StepRecorder recorder(document_);
    Step step;
    step.command = cut;
    step.limit = limit_;
    step.piece = std::make_shared<const Piece>(CopyPiece(document_, clipped));
    TakeClipboard(step.piece, clipped);
    step.clipboard = clipboard_number_;
    CutBox(clipped, recorder);
    step.name = StepName(Copying{clipped, true}, 0);
    Finish(std::move(step), recorder);
    problem.clear();
    return true;
}

bool Editor::RunPaste(const Pasting& pasting, std::string& problem) {
    std::shared_ptr<const Piece> piece = clipboard_;
    if (!pasting.piece.empty()) {
        const auto named = pieces_.find(pasting.piece);
        piece = named != pieces_.end() ? named->second : nullptr;
        if (piece == nullptr) {
            problem = "no piece named " + pasting.piece + " is loaded";
            return false;
        }
    } else if (piece == nullptr) {
        problem = "the clipboard is empty: copy or cut first";
        return false;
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
    PasteOutcome outcome;
    if (!Paste(*piece, pasting, symmetry_, limit_, recorder, outcome, problem)) {
        return false;
    }
    note_ = ClippingNote(outcome);
    step.name = StepName(step.command, outcome.placed, piece.get());
    Finish(std::move(step), recorder);
    return true;
}

void Editor::Finish(Step step, StepRecorder& recorder) {
    step.change = recorder.Finish();
    if (step.change.Empty()) {
        return;
    }
    history_.Push(std::move(step));
}

bool Editor::Undo() {
    EndStroke();
    return history_.Undo(document_);
}

bool Editor::Redo() {
    EndStroke();
    return history_.Redo(document_);
}

bool Editor::JumpTo(std::size_t position) {
    EndStroke();
    return history_.JumpTo(position, document_);
}

}  // namespace brevane
