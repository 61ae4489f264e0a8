#pragma once
// The choices of the report content dialog, without the dialog: the five
// section boxes, one box per match in the suggested-matches group and in the
// details group, the rules that tie the "all" boxes to the per-match boxes,
// and which of the two groups lists its per-match boxes. The window only
// shows this state and forwards clicks to it; where the groups lie and how
// far the dialog scrolls is the window's business.
//
// The section boxes and the expanded group carry over from one report to the
// next; the per-match boxes are built afresh, all checked, on every
// activation. At most one of the two groups is expanded at a time.

#include <array>
#include <string>
#include <vector>

#include "files/Report.h"

namespace harvel {

class ReportContentChoice {
public:
    // The two groups that hold per-match boxes, numbered as their "all" boxes.
    enum Group { kMatchesGroup = 4, kDetailsGroup = 5 };

    static constexpr const char* kExpandText = " +";
    static constexpr const char* kCollapseText = " - ";

    // The dialog's activation: one box per data row of the matches grid
    // (captions "<series>  <model>"), all checked; then the matches group's
    // expander is clicked and then the details group's, so the dialog opens
    // with the details listed.
    void Activate(const GridRows& matchRows);

    // The five section boxes, numbered 1 to 5 as in the dialog.
    bool SectionChecked(int box) const;
    // A click that leaves box `box` in state `checked`. Checking box 4 or 5
    // checks every per-match box of its group; unchecking changes nothing else.
    void SetSectionChecked(int box, bool checked);

    int MatchCount() const { return static_cast<int>(captions_.size()); }
    const std::string& MatchCaption(int index) const { return captions_[static_cast<std::size_t>(index)]; }
    bool MatchChecked(Group group, int index) const;
    // A click on a per-match box (index 0 for grid row 1). Unchecking one
    // unchecks the group's "all" box; checking changes nothing else.
    void SetMatchChecked(Group group, int index, bool checked);

    // The expander of a group: expands it (collapsing the other) or
    // collapses it.
    void ClickExpander(Group group);

    bool Expanded(Group group) const { return State(group).expanded; }
    // " - " while the group is expanded, " +" while it is collapsed.
    const char* ExpanderText(Group group) const { return Expanded(group) ? kCollapseText : kExpandText; }

    // The chosen content, for the report writer.
    ReportSelection Selection() const;

private:
    struct GroupState {
        bool expanded = false;
        std::vector<bool> boxes;
    };
    GroupState& State(Group group) { return group == kMatchesGroup ? matches_ : details_; }
    const GroupState& State(Group group) const { return group == kMatchesGroup ? matches_ : details_; }

    std::array<bool, 5> sections_{true, true, true, true, true};
    std::vector<std::string> captions_;
    GroupState matches_;
    GroupState details_;
};

}  // namespace harvel
