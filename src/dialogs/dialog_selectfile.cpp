/*
 * Lists the saved games and returns the path of the one to load, or the path to save the current
 * game under; an empty string means that none was accepted. Loading and saving share
 * SelectFileListSimple, where isEditing turns the name field into an input. The answer has two
 * sources, the list's current row and the name in SaveNameEdit: redraw() copies a newly selected
 * row's name into the field, typing drops the selection, and acceptedPath() settles which of the
 * two counts. No game is loaded or written here, but a save can be deleted from the load list.
 */
#include "dialog_selectfile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "agg_image.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_message.h"
#include "game.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "icn.h"
#include "image.h"
#include "keys.h"
#include "localevent.h"
#include "logging.h"
#include "screen.h"
#include "settings.h"
#include "system.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_dialog.h"
#include "ui_scrollbar.h"
#include "ui_text.h"
#include "world.h"

namespace {
    constexpr int32_t chooserVisibleRows = 11;

    // Places inside the window, from its top-left corner.
    constexpr int32_t chooserTitleCentreX = 175;
    constexpr int32_t chooserTitleTop = 30;
    const norvane::Rect chooserNameField{ 42, 286, 260, 16 };
    const norvane::Rect chooserItemArea{ 40, 55, 265, 215 };
    const norvane::Rect chooserScrollTrack{ 328, 73, 12, 180 };
    const norvane::Point chooserScrollUp{ 327, 55 };
    const norvane::Point chooserScrollDown{ 327, 257 };
    const norvane::Point chooserOkPosition{ 34, 315 };
    const norvane::Point chooserCancelPosition{ 244, 315 };
    const norvane::Point chooserShadowOffset{ -16, 16 };

    // The name with its cursor mark stops growing this close to the field's right edge.
    constexpr int32_t chooserNameMargin = 9;

    // Row columns, from the item area's left edge.
    constexpr int32_t chooserRowNameOffset = 5;
    // The name column runs from 5 to 155 pixels and the date ends at 225; the hour ends and the
    // minutes begin at 245, so that the colons of the rows stand in one line.
    constexpr int32_t chooserRowNameWidth = 150;
    constexpr int32_t chooserRowDateRight = 225;
    constexpr int32_t chooserRowHourRight = 245;

    const char * const chooserCursorMark = "_";

    // The file name without its folder and without everything from its last dot.
    std::string saveNameWithoutExtension( const std::string & path )
    {
        // For "a.b.sav" this gives "a.b"; a name without a dot is kept whole, and one whose sole
        // dot comes first becomes empty.
        std::string name = System::GetBasename( path );
        const size_t dot = name.rfind( '.' );
        if ( dot != std::string::npos ) {
            name.resize( dot );
        }
        return name;
    }

    // The six characters std::isspace accepts in the "C" locale, tested without it: that function
    // must not be given the negative values that bytes from 0x80 up have where char is signed.
    bool isSaveNameBlank( const char c )
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }

    // Both slashes count. The typing code compares the counts before and after a key, so a name
    // that already holds a separator can still be edited.
    size_t saveNameSeparatorCount( const std::string & text )
    {
        return static_cast<size_t>( std::count_if( text.begin(), text.end(), []( const char c ) { return c == '/' || c == '\\'; } ) );
    }

    // A name that is empty or made of dots and blanks alone names no file of its own in the folder ("." and ".."
    // are folders, and blanks alone are not a name a player means).
    bool isUsableSaveName( const std::string & name )
    {
        return std::any_of( name.begin(), name.end(), []( const char c ) { return c != '.' && !isSaveNameBlank( c ); } );
    }

    // Whether the path names nothing any more; a file we cannot even ask about counts as still there.
    bool isSaveFileGone( const std::string & path )
    {
        std::error_code error;
        // Looks at a link itself, not at its target, so a link to a missing file still counts as
        // there. The overload with an error code reports a failure through the type instead of
        // throwing.
        const std::filesystem::file_status status = std::filesystem::symlink_status( path, error );
        if ( status.type() == std::filesystem::file_type::not_found ) {
            return true;
        }
        return false;
    }

    std::string formatSaveTime( const std::tm & time, const char * format )
    {
        char buffer[64] = {};
        // strftime returns 0 when the text does not fit into the 64 bytes, and the buffer's
        // contents are then unspecified; building the string from the returned length makes it
        // empty in that case.
        const size_t length = std::strftime( buffer, sizeof( buffer ), format, &time );
        return std::string( buffer, length );
    }

    // The cursor position a click at `mouseX` gives in the name drawn from `fieldX`.
    size_t saveNameCursorFromClick( const std::string & name, const int32_t fieldX, const int32_t mouseX )
    {
        if ( name.empty() || mouseX <= fieldX ) {
            return 0;
        }
        int32_t right = fieldX;
        // Adds up character widths until the right edge passes the click, and returns the index of
        // that character, so the cursor goes in front of it. With the field at 100 and widths 8
        // and 6, a click at 110 passes 108 and stops at 114: position 1. Beyond the last character
        // the cursor goes to the end.
        for ( size_t i = 0; i < name.size(); ++i ) {
            right += Text::getCharacterWidth( static_cast<uint8_t>( name[i] ), LegacyFont::NORMAL );
            if ( right > mouseX ) {
                return i;
            }
        }
        return name.size();
    }

    // The edit state of one run of the chooser.
    struct SaveNameEdit
    {
        std::string name;
        size_t cursor{ 0 };
        // The row name redraw() copied last. While it equals the current row's name, the copy is
        // not repeated, and the name and cursor stay as they are.
        std::string lastCopied;
        // Set by redraw() from the drawn width; while true, the field takes just backspace and
        // delete.
        bool isFull{ false };
    };
} // namespace

void Dialog::FileInfoListBox::RedrawItem( const Maps::FileInfo & info, const int32_t dstx, const int32_t dsty, const bool current )
{
    const std::tm time = System::GetTM( static_cast<std::time_t>( info.timestamp ) );
    // For the fifth of March at 14:07, in the "C" locale, the three parts are "Mar 05,", "14" and
    // ":07".
    const std::string date = formatSaveTime( time, "%b %d," );
    const std::string hour = formatSaveTime( time, "%H" );
    const std::string minutes = formatSaveTime( time, ":%M" );

    std::string name = System::GetBasename( info.file );
    if ( name.empty() ) {
        return;
    }
    const std::string extension = Game::GetSaveFileExtension();
    // Takes off the save extension alone, compared in lower case, so other endings stay visible.
    // The size check comes first because the start given to substr would wrap round for a shorter
    // name.
    if ( name.size() >= extension.size() && StringLower( name.substr( name.size() - extension.size() ) ) == extension ) {
        name.resize( name.size() - extension.size() );
    }

    norvane::Display & display = norvane::Display::instance();
    const int font = current ? LegacyFont::YELLOW_NORMAL : LegacyFont::NORMAL;

    const Text nameText( name, font );
    nameText.Blit( dstx + chooserRowNameOffset, dsty, chooserRowNameWidth, display );
    const Text dateText( date, font );
    dateText.Blit( dstx + chooserRowDateRight - dateText.w(), dsty, display );
    const Text hourText( hour, font );
    hourText.Blit( dstx + chooserRowHourRight - hourText.w(), dsty, display );
    const Text minutesText( minutes, font );
    minutesText.Blit( dstx + chooserRowHourRight, dsty, display );
}

void Dialog::FileInfoListBox::RedrawBackground( const norvane::Point & dst )
{
    norvane::Blit( norvane::AGG::GetICN( ICN::REQBKG, 0 ), norvane::Display::instance(), dst.x, dst.y );
}

void Dialog::FileInfoListBox::ActionListPressRight( Maps::FileInfo & info )
{
    const norvane::FontType yellow( norvane::FontSize::NORMAL, norvane::FontColor::YELLOW );
    const norvane::FontType white( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );

    std::string location = info.file;
    std::replace( location.begin(), location.end(), '\\', '/' );

    norvane::MultiFontText body;
    body.add( norvane::Text( "Map: ", yellow ) );
    body.add( norvane::Text( info.name, white ) );
    body.add( norvane::Text( "\n\nLocation: ", yellow ) );
    body.add( norvane::Text( location, white ) );

    norvane::showMessage( norvane::Text( saveNameWithoutExtension( info.file ), yellow ), body, Dialog::ZERO );
}

std::vector<Maps::FileInfo> Dialog::GetSortedMapsFileInfoList()
{
    const std::string folder = Game::GetSaveDir();
    ListFiles files;
    if ( !folder.empty() ) {
        files.ReadDir( folder, Game::GetSaveFileExtension(), false );
    }

    std::vector<Maps::FileInfo> list;
    list.reserve( files.size() );
    for ( const std::string & path : files ) {
        Maps::FileInfo info;
        // A file that ReadSAV refuses is left out, so the list may be shorter than the folder.
        if ( info.ReadSAV( path ) ) {
            list.push_back( std::move( info ) );
        }
    }
    std::sort( list.begin(), list.end(), Maps::FileInfo::FileSorting );
    return list;
}

bool Dialog::RedrawExtraInfo( const norvane::Point & dst, const std::string & header, const std::string & filename,
                              const norvane::Rect & field )
{
    norvane::Display & display = norvane::Display::instance();

    Text text( header, LegacyFont::NORMAL );
    text.Blit( dst.x + chooserTitleCentreX - text.w() / 2, dst.y + chooserTitleTop, display );

    if ( !filename.empty() ) {
        text.Set( filename, LegacyFont::NORMAL );
        text.Blit( field.x, field.y + 1, field.width, display );
    }

    // Full from 251 pixels of text in a field of 260, as 251 + 9 = 260. While editing, the cursor
    // mark keeps filename from being empty, so the width measured is the name's and not the
    // header's.
    return text.w() + chooserNameMargin >= field.width;
}

// Runs the window until a path is accepted or the player leaves. lastfile is matched against the
// full paths of the list, and its name is the first proposal; isEditing chooses between typing a
// name to save under and picking a file to load.
std::string Dialog::SelectFileListSimple( const std::string & header, const std::string & lastfile, const bool isEditing )
{
    const CursorRestorer cursorRestorer( true, 0x1000 );

    norvane::Display & display = norvane::Display::instance();
    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::REQBKG, 0 );
    const norvane::Point origin{ ( display.width() - background.width() ) / 2, ( display.height() - background.height() ) / 2 };

    const norvane::ImageRestorer restorer( display, origin.x + chooserShadowOffset.x, origin.y, background.width() - chooserShadowOffset.x,
                                           background.height() + chooserShadowOffset.y );
    norvane::Blit( norvane::AGG::GetICN( ICN::REQBKG, 1 ), display, origin.x + chooserShadowOffset.x, origin.y + chooserShadowOffset.y );

    const norvane::Rect field{ origin.x + chooserNameField.x, origin.y + chooserNameField.y, chooserNameField.width,
                               chooserNameField.height };

    norvane::Button buttonOk( origin.x + chooserOkPosition.x, origin.y + chooserOkPosition.y, ICN::REQUEST, 1, 2 );
    norvane::Button buttonCancel( origin.x + chooserCancelPosition.x, origin.y + chooserCancelPosition.y, ICN::REQUEST, 3, 4 );

    std::vector<Maps::FileInfo> saves = GetSortedMapsFileInfoList();

    const norvane::Sprite & sliderSprite = norvane::AGG::GetICN( ICN::ESCROLL, 3 );
    const norvane::Rect track{ origin.x + chooserScrollTrack.x, origin.y + chooserScrollTrack.y, chooserScrollTrack.width,
                               chooserScrollTrack.height };
    // A function because the slider's length depends on the number of saves and is worked out
    // again after a deletion.
    const auto makeSlider = [&sliderSprite, &track]( const size_t count ) {
        return norvane::generateScrollbarSlider( sliderSprite, false, track.height, chooserVisibleRows, static_cast<int32_t>( count ),
                                                 { 0, 0, sliderSprite.width(), 8 }, { 0, 7, sliderSprite.width(), 8 } );
    };

    FileInfoListBox listbox( origin );
    listbox.SetScrollButtonUp( ICN::REQUESTS, 5, 6, { origin.x + chooserScrollUp.x, origin.y + chooserScrollUp.y } );
    listbox.SetScrollButtonDn( ICN::REQUESTS, 7, 8, { origin.x + chooserScrollDown.x, origin.y + chooserScrollDown.y } );
    listbox.setScrollBarArea( track );
    listbox.setScrollBarImage( makeSlider( saves.size() ) );
    listbox.SetAreaMaxItems( chooserVisibleRows );
    listbox.SetAreaItems( { origin.x + chooserItemArea.x, origin.y + chooserItemArea.y, chooserItemArea.width, chooserItemArea.height } );
    norvane::Blit( background, display, origin.x, origin.y );
    listbox.SetListContent( saves );

    SaveNameEdit edit;
    if ( !lastfile.empty() ) {
        edit.name = saveNameWithoutExtension( lastfile );
        edit.cursor = edit.name.size();

        const auto found =
            std::find_if( saves.begin(), saves.end(), [&lastfile]( const Maps::FileInfo & info ) { return info.file == lastfile; } );
        if ( found != saves.end() ) {
            listbox.SetCurrent( static_cast<int32_t>( found - saves.begin() ) );
            listbox.SetCurrentVisible();
        }
        else {
            // No row may stay selected: redraw() would copy its name over the proposed one.
            listbox.Unselect();
            // For saving, an unlisted name is a new file and stays as the proposal; for loading,
            // it matches nothing in the list and is dropped.
            if ( !isEditing ) {
                edit.name.clear();
                edit.cursor = 0;
            }
        }
    }

    if ( !isEditing && saves.empty() ) {
        buttonOk.disable();
    }

    if ( edit.name.empty() && listbox.isSelected() ) {
        edit.name = saveNameWithoutExtension( listbox.GetCurrent().file );
        edit.cursor = edit.name.size();
    }

    listbox.Redraw();
    RedrawExtraInfo( origin, header, edit.name, field );
    buttonOk.draw( display );
    buttonCancel.draw( display );
    display.render();

    LocalEvent & le = LocalEvent::Get();
    // The loop below ends by its condition or by break, not by return, so CloseVirtualKeyboard()
    // is reached in each case.
    le.OpenVirtualKeyboard();

    // The path the player accepted: the current row's own file while the name is still the one copied from it (its
    // extension may be written in another case, or the row's name may differ from what a typed name would give),
    // else the typed name as a file of the save folder.
    const auto acceptedPath = [&listbox, &edit]() -> std::string {
        if ( listbox.isSelected() ) {
            const std::string & file = listbox.GetCurrent().file;
            if ( edit.name.empty() || edit.name == saveNameWithoutExtension( file ) ) {
                return file;
            }
        }
        if ( isUsableSaveName( edit.name ) ) {
            return System::ConcatePath( Game::GetSaveDir(), edit.name + Game::GetSaveFileExtension() );
        }
        return {};
    };

    const auto redraw = [&]() {
        // Goes first: its background would cover the title, the name and the buttons.
        listbox.Redraw();

        if ( listbox.isSelected() ) {
            const std::string name = saveNameWithoutExtension( listbox.GetCurrent().file );
            // A newly selected row gives the field its name, with the cursor at the end. The next
            // redraw of the same row finds the two equal and leaves the name and cursor alone.
            if ( name != edit.lastCopied ) {
                edit.lastCopied = name;
                edit.name = name;
                edit.cursor = name.size();
            }
            else if ( isEditing ) {
                edit.lastCopied.clear();
            }
        }
        else if ( isEditing ) {
            // With the row dropped by typing, the memory is emptied, so selecting the same row
            // again copies its name over the typed text once more.
            edit.lastCopied.clear();
        }

        if ( isEditing ) {
            edit.isFull = RedrawExtraInfo( origin, header, InsertString( edit.name, edit.cursor, chooserCursorMark ), field );
        }
        else {
            edit.isFull = RedrawExtraInfo( origin, header, edit.name, field );
        }

        buttonOk.draw( display );
        buttonCancel.draw( display );
        display.render();
    };

    std::string result;
    while ( result.empty() && le.HandleEvents( true, false ) ) {
        bool needRedraw = false;

        if ( buttonOk.isEnabled() && le.MousePressLeft( buttonOk.area() ) ) {
            buttonOk.drawOnPress( display );
        }
        else {
            buttonOk.drawOnRelease( display );
        }
        le.MousePressLeft( buttonCancel.area() ) ? buttonCancel.drawOnPress( display ) : buttonCancel.drawOnRelease( display );

        listbox.QueueEventProcessing();
        needRedraw = listbox.IsNeedRedraw();

        // The hotkey and an accepting click do not depend on the OK button being enabled;
        // acceptedPath() refuses an unusable name for them.
        if ( ( buttonOk.isEnabled() && le.MouseClickLeft( buttonOk.area() ) ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ||
             listbox.selectOk ) {
            // Cleared before the path is known, so that a refused accept is not tried again in the
            // next pass.
            listbox.selectOk = false;
            result = acceptedPath();
            if ( !result.empty() ) {
                // Skips the rest of this pass; the non-empty result ends the loop before another
                // event is handled.
                continue;
            }
        }
        else if ( le.MouseClickLeft( buttonCancel.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            break;
        }
        else if ( le.MouseClickLeft( field ) ) {
            if ( isEditing ) {
                edit.cursor = saveNameCursorFromClick( edit.name, field.x, le.GetMouseCursor().x );
                if ( !isUsableSaveName( edit.name ) ) {
                    buttonOk.disable();
                }
                needRedraw = true;
            }
        }
        else if ( isEditing && le.KeyPress( le.KeyValue() ) ) {
            // The accept and exit hotkeys were tested above, so their keys do not reach the name.
            const KeySym key = le.KeyValue();
            if ( !edit.isFull || key == KEY_BACKSPACE || key == KEY_DELETE ) {
                std::string typed = edit.name;
                const size_t cursor = InsertKeySym( typed, std::min( edit.cursor, typed.size() ), key, LocalEvent::KeyMod() );
                // The name is a file of the save folder, never a path: a key that would type a separator types
                // nothing.
                if ( saveNameSeparatorCount( typed ) <= saveNameSeparatorCount( edit.name ) ) {
                    edit.name = std::move( typed );
                    edit.cursor = cursor;
                }
                if ( isUsableSaveName( edit.name ) ) {
                    buttonOk.enable();
                }
                else {
                    buttonOk.disable();
                }
                // The typed name no longer belongs to a row; with the row still selected, redraw()
                // could write the row's name over it.
                listbox.Unselect();
                needRedraw = true;
            }
        }

        if ( le.MousePressRight( buttonCancel.area() ) ) {
            Dialog::Message( Translation::gettext( "Cancel" ), Translation::gettext( "Exit this menu without doing anything." ),
                             LegacyFont::NORMAL );
        }
        else if ( le.MousePressRight( buttonOk.area() ) ) {
            Dialog::Message( Translation::gettext( "OK" ),
                             isEditing ? Translation::gettext( "Click to save the current game." )
                                       : Translation::gettext( "Click to load a previously saved game." ),
                             LegacyFont::NORMAL );
        }

        // While editing, the same key works on the name, so deleting files is left to the load
        // window.
        if ( !isEditing && listbox.isSelected() && le.KeyPress( KEY_DELETE ) ) {
            const std::string path = listbox.GetCurrent().file;
            std::string message = Translation::gettext( "Are you sure you want to delete file:" );
            message.append( "\n \n" );
            message.append( System::GetBasename( path ) );
            if ( Dialog::Message( Translation::gettext( "Warning!" ), message, LegacyFont::NORMAL, Dialog::BUTTONS_YES_NO ) ==
                 Dialog::YES ) {
                // The row goes only with its file: a save that stays on the disk stays in the list.
                const int unlinked = System::Unlink( path );
                // Read at once, since the file check below may change errno.
                const int reason = errno;
                // The state of the disk decides, not the return value: a file that something else
                // removed first also leaves the list.
                if ( isSaveFileGone( path ) ) {
                    saves.erase( saves.begin() + listbox.getCurrentId() );
                    if ( saves.empty() ) {
                        // The name held the deleted game's; kept, the hotkey would still accept it.
                        edit.name.clear();
                        edit.cursor = 0;
                    }
                    if ( saves.empty() || edit.name.empty() ) {
                        buttonOk.disable();
                    }
                    // The slider and the list both depend on the changed vector: with 12 saves one
                    // was out of view, with 11 all fit.
                    listbox.setScrollBarImage( makeSlider( saves.size() ) );
                    listbox.SetListContent( saves );
                }
                else {
                    ERROR_LOG( "Cannot delete the saved game " << path << ": "
                                                               << ( unlinked != 0 ? std::strerror( reason ) : "it is still there" ) );
                }
            }
            needRedraw = true;
        }

        if ( needRedraw ) {
            redraw();
        }
    }

    le.CloseVirtualKeyboard();
    return result;
}

// Builds a path from the map's name and the day. "Dragon Isle! II" on day 7 is cut at the "!",
// blanks become underscores and the day gets four digits: "Dragon_Isle_0007" with the save
// extension, in the save folder.
std::string Dialog::ProposedSaveFilePath()
{
    std::string name = Settings::Get().CurrentFileInfo().name;
    if ( name.empty() ) {
        name = "newgame";
    }

    // Each byte as unsigned: bytes of 0x80 and above are letters of other alphabets, not punctuation.
    const auto punctuation =
        std::find_if( name.begin(), name.end(), []( const char c ) { return std::ispunct( static_cast<unsigned char>( c ) ) != 0; } );
    name.erase( punctuation, name.end() );
    std::replace_if( name.begin(), name.end(), isSaveNameBlank, '_' );

    std::string day = std::to_string( world.CountDay() );
    // Days up to 9999 are padded, so that names of one map sort by day; day 12345 keeps its five
    // digits.
    if ( day.size() < 4 ) {
        day.insert( 0, 4 - day.size(), '0' );
    }

    return System::ConcatePath( Game::GetSaveDir(), name ) + "_" + day + Game::GetSaveFileExtension();
}

std::string Dialog::SelectFileLoad()
{
    // If the last save is no longer listed, the window opens with no row selected and an empty
    // name.
    return SelectFileListSimple( Translation::gettext( "File to Load:" ), Game::GetLastSavename(), false );
}

std::string Dialog::Windows::SelectFileSave()
{
    // When the proposed path is already in the list, its row is selected at the start.
    return SelectFileListSimple( Translation::gettext( "File to Save:" ), ProposedSaveFilePath(), true );
}
