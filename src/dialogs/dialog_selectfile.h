// The saved-game chooser: one modal window that lists the saved games of the current
// game type (files of the save folder with the type's extension, in any letter case,
// whose header reads) and returns the full path of one file, or an empty string when
// the player cancels. Its save face lets the player type a file name and proposes one
// made from the map's name and the day; its load face picks an existing game and can
// delete saved games.
//
// A result is always empty or a file directly inside the save folder: the name field
// never takes a path separator, and a name of dots or blanks alone is not accepted.
//
// Main thread only.
#pragma once

#include <string>
#include <vector>

#include "interface_list.h"
#include "maps_fileinfo.h"
#include "math_base.h"

namespace Dialog {
    // The rows of the chooser: a saved game's name, its date and its time of day, and its details while the right
    // button is held on it. A click on the row that is already current sets selectOk.
    class FileInfoListBox : public Interface::ListBox<Maps::FileInfo>
    {
    public:
        using Interface::ListBox<Maps::FileInfo>::ListBox;

        void RedrawItem( const Maps::FileInfo & info, int32_t dstx, int32_t dsty, bool current ) override;
        void RedrawBackground( const norvane::Point & dst ) override;

        // The arrow keys only move the selection; the window reacts to the key itself.
        void ActionCurrentUp() override {}
        void ActionCurrentDn() override {}

        void ActionListDoubleClick( Maps::FileInfo & /* info */ ) override { selectOk = true; }
        void ActionListSingleClick( Maps::FileInfo & /* info */ ) override {}
        void ActionListPressRight( Maps::FileInfo & info ) override;

        bool selectOk{ false };
    };

    // The headers of the saved games of the current game type, sorted by file path without regard to case; files
    // whose header does not read are left out.
    std::vector<Maps::FileInfo> GetSortedMapsFileInfoList();

    // Draws the title centred on origin x + 175 at origin y + 30 and, when not empty, the text at the field's corner
    // (one pixel lower) cut to the field's width. True when the last text drawn, 9 pixels wider, fills the field.
    bool RedrawExtraInfo( const norvane::Point & dst, const std::string & header, const std::string & filename,
                          const norvane::Rect & field );

    // Runs the chooser: the save face with `isEditing`, else the load face. `lastfile` is the path of the game to show
    // first (its row is current when listed). The chosen full path, or empty.
    std::string SelectFileListSimple( const std::string & header, const std::string & lastfile, bool isEditing );

    // The file proposed for saving the current game: the map's name cut before its first punctuation character with
    // its blanks made "_", then "_", the day with at least four digits, and the game type's extension, in the save
    // folder. An unnamed map is "newgame".
    std::string ProposedSaveFilePath();

    // The load face, starting at the game last saved or loaded.
    std::string SelectFileLoad();

    namespace Windows {
        // The save face with the proposed file; the program's answerer opens it for Dialog::SelectFileSave.
        std::string SelectFileSave();
    } // namespace Windows
} // namespace Dialog
