/*
 * Keeps the dialog's choices as five section flags and two lists of per-match flags, which
 * Selection copies into the ReportSelection the report writer takes. Activate sizes the lists from
 * the matches grid; before it has run they are empty, and clicks on per-match boxes are ignored.
 * Section box n is stored at index n - 1.
 */
#include "files/ReportContent.h"

namespace harvel {

void ReportContentChoice::Activate(const GridRows& matchRows) {
    captions_.clear();
    for (std::size_t r = 1; r < matchRows.size(); ++r) {
        const auto& row = matchRows[r];
        // A row lacking either cell still gets a caption, so box indexes stay in step with the
        // grid rows.
        const std::string series = row.size() > 0 ? row[0] : std::string();
        const std::string model = row.size() > 1 ? row[1] : std::string();
        captions_.push_back(series + "  " + model);
    }
    matches_.boxes.assign(captions_.size(), true);
    details_.boxes.assign(captions_.size(), true);
    ClickExpander(kMatchesGroup);
    // Opens the details whichever group was open before: the click above has just collapsed them,
    // and this one toggles.
    ClickExpander(kDetailsGroup);
}

bool ReportContentChoice::SectionChecked(int box) const {
    return box >= 1 && box <= 5 && sections_[static_cast<std::size_t>(box - 1)];
}

void ReportContentChoice::SetSectionChecked(int box, bool checked) {
    if (box < 1 || box > 5) {
        return;
    }
    sections_[static_cast<std::size_t>(box - 1)] = checked;
    if (checked && (box == kMatchesGroup || box == kDetailsGroup)) {
        auto& boxes = State(static_cast<Group>(box)).boxes;
        // Reassigning at the same size checks each box without changing their number.
        boxes.assign(boxes.size(), true);
    }
}

bool ReportContentChoice::MatchChecked(Group group, int index) const {
    const auto& boxes = State(group).boxes;
    return index >= 0 && static_cast<std::size_t>(index) < boxes.size() &&
           boxes[static_cast<std::size_t>(index)];
}

void ReportContentChoice::SetMatchChecked(Group group, int index, bool checked) {
    auto& boxes = State(group).boxes;
    if (index < 0 || static_cast<std::size_t>(index) >= boxes.size()) {
        return;
    }
    boxes[static_cast<std::size_t>(index)] = checked;
    if (!checked) {
        // The group's value is its box number, so kMatchesGroup (4) clears index 3.
        sections_[static_cast<std::size_t>(group - 1)] = false;
    }
}

void ReportContentChoice::ClickExpander(Group group) {
    GroupState& own = State(group);
    GroupState& other = State(group == kMatchesGroup ? kDetailsGroup : kMatchesGroup);
    own.expanded = !own.expanded;
    other.expanded = false;
}

ReportSelection ReportContentChoice::Selection() const {
    ReportSelection selection;
    selection.inputs = sections_[0];
    selection.process = sections_[1];
    selection.results = sections_[2];
    selection.allMatches = sections_[3];
    selection.allDetails = sections_[4];
    selection.matches = matches_.boxes;
    selection.details = details_.boxes;
    return selection;
}

}  // namespace harvel
