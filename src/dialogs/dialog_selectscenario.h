// The scenario chooser of a new game: the usable maps in a scrollable list with
// small icons per row (players, size, edition, victory and loss condition), five
// size filters, the details of the selected map and an Okay button. Holding the
// right mouse button over any part shows what it means.
//
// The chooser changes no setting: it reads the current map of the settings only to
// select that map on opening, and remembers the last size filter for the rest of
// the program run.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"
#include "interface_list.h"
#include "maps_fileinfo.h"
#include "math_base.h"

// The list of the chooser. Rows and details are drawn relative to the dialog's origin (the background's top-left
// corner); the constructor places the rows, the scroll buttons and the scrollbar there. The content is the caller's
// and must outlive the list or be replaced first.
class ScenarioListBox : public Interface::ListBox<Maps::FileInfo>
{
public:
    explicit ScenarioListBox( const norvane::Point & origin );

    // A new list, shown from its first map, which is selected; the slider is made for its length.
    void setMaps( std::vector<Maps::FileInfo> & maps );

    // Whether the player clicked the row that was already selected.
    bool isSelectOk() const { return _selectOk; }

    void RedrawItem( const Maps::FileInfo & info, int32_t dstx, int32_t dsty, bool current ) override;
    void RedrawBackground( const norvane::Point & origin ) override;

    void ActionCurrentUp() override {}
    void ActionCurrentDn() override {}
    void ActionListDoubleClick( Maps::FileInfo & /* info */ ) override { _selectOk = true; }
    void ActionListSingleClick( Maps::FileInfo & /* info */ ) override {}
    void ActionListPressRight( Maps::FileInfo & /* info */ ) override {}

private:
    // The size icon of a row for a map that is not one of the four square standard sizes.
    norvane::Image _otherSizeIcon;
    bool _selectOk{ false };
};

namespace Dialog {
    // Runs the chooser over the caller's list. Null at once, drawing nothing, for an empty list, and null when the
    // player cancels; otherwise a pointer into `maps`: the first map whose file is the chosen one's.
    const Maps::FileInfo * SelectScenario( const std::vector<Maps::FileInfo> & maps );
} // namespace Dialog
