/*
 * Shows one building of a town as a tile and runs the dialog that offers to buy it. The
 * constructor settles which building the tile stands for, then its status, then its description;
 * drawing, the status bar and the mouse handling read those stored values, so a tile has to be
 * made anew to follow a change in the town. SetPos() comes before drawing and mouse handling,
 * because the area starts at 0, 0. A left click goes through QueueEventProcessing() to
 * DialogBuyBuilding(), which asks the castle for the status again before it offers OK. A true
 * result only reports the player's consent: the building and the payment are left to the caller.
 */
#include "building_info.h"

#include <array>
#include <string>
#include <vector>

#include "agg_image.h"
#include "building_tables.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game_hotkeys.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "monster.h"
#include "pal.h"
#include "payment.h"
#include "profit.h"
#include "race.h"
#include "resource_box.h"
#include "screen.h"
#include "settings.h"
#include "statusbar.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_button_group.h"
#include "ui_text.h"

namespace {
    // Every text of the buy dialog is broken to the width of the message frame.
    constexpr uint32_t buyDialogTextWidth = 244;

    // The dwellings, their upgrades and the sixth dwelling's second upgrade.
    constexpr uint32_t tileDwellingBits = DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_MONSTER3 | DWELLING_MONSTER4 |
                                          DWELLING_MONSTER5 | DWELLING_MONSTER6 | DWELLING_UPGRADE2 | DWELLING_UPGRADE3 |
                                          DWELLING_UPGRADE4 | DWELLING_UPGRADE5 | DWELLING_UPGRADE6 | DWELLING_UPGRADE7;

    // True for exactly one dwelling bit. Zero and a mask of several dwellings are refused, since
    // the description is written for one dwelling and one monster.
    bool isTileDwellingBit( const uint32_t building )
    {
        return building != 0 && ( building & ( building - 1 ) ) == 0 && ( building & tileDwellingBits ) != 0;
    }

    // Marks of the build status stand by their right and bottom edges.
    void drawMarkByCorner( const norvane::Sprite & sprite, const int32_t right, const int32_t bottom, norvane::Image & output )
    {
        // The mark's size is subtracted from the edges, so marks of different sizes line up at the
        // same corner: a mark 20 wide with its right edge at 79 starts at 59.
        norvane::Blit( sprite, output, right - sprite.width(), bottom - sprite.height() );
    }

    // A disabled building is shown greyed and darkened, as one table.
    const std::vector<uint8_t> & tileDisabledPalette()
    {
        // A function-local static is built on the first call and kept, so the reference returned
        // stays valid and the palettes are combined only once.
        static const std::vector<uint8_t> palette =
            PAL::CombinePalettes( PAL::GetPalette( PAL::PaletteType::GRAY ), PAL::GetPalette( PAL::PaletteType::DARKENING ) );
        return palette;
    }

    std::string tileBuildingName( const uint32_t building, const int race )
    {
        // The castle's name can be null for a race that lacks the building, and a std::string must
        // not be made from null.
        return norvane::textOrEmpty( Castle::GetStringBuilding( building, race ) );
    }

    // Where the owner's flag stands on the built captain's quarters, by race.
    norvane::Point captainFlagOffset( const int race )
    {
        switch ( race ) {
            case Race::KNIGHT:
            case Race::SORCERESS:
                return { 36, 10 };
            case Race::BARBARIAN:
            case Race::WIZARD:
                return { 35, 9 };
            case Race::WARLOCK:
                return { 34, 10 };
            case Race::NECROMANCER:
                return { 35, 10 };
            default:
                return { 0, 0 };
        }
    }

    // The captain's quarters have a sheet of their own, with frame 1 for the built picture and
    // frame 0 for the others. Only the position of the area is used here, and the edges of the
    // marks are fixed offsets from it.
    void redrawCaptainTile( const Castle & castle, const norvane::Rect & area, const int buildStatus )
    {
        norvane::Display & display = norvane::Display::instance();
        const int race = castle.GetRace();
        const int sheet = ICN::Get4Captain( race );
        const int32_t x = area.x;
        const int32_t y = area.y;

        if ( buildStatus == Castle::BUILDING_ALREADY_BUILT ) {
            norvane::Blit( norvane::AGG::GetICN( sheet, 1 ), display, x, y );
            const norvane::Point flag = captainFlagOffset( race );
            // The flag is drawn after the quarters, or they would cover it. For a knight's town
            // with the tile at 100, 50 it goes to 136, 60.
            norvane::Blit( norvane::AGG::GetICN( ICN::GetFlagIcnId( castle.GetColor() ), 0 ), display, x + flag.x, y + flag.y );
        }
        else {
            norvane::Blit( norvane::AGG::GetICN( sheet, 0 ), display, x, y );
        }

        // A building that can be bought carries no mark. Frame 11 stands for built and 13 for
        // missing funds; every other status, an unavailable building included, shares frame 12.
        switch ( buildStatus ) {
            case Castle::BUILDING_ALLOWED:
                break;
            case Castle::BUILDING_ALREADY_BUILT:
                drawMarkByCorner( norvane::AGG::GetICN( ICN::TOWNWIND, 11 ), x + 79, y + 77, display );
                break;
            case Castle::BUILDING_NO_FUNDS:
                drawMarkByCorner( norvane::AGG::GetICN( ICN::TOWNWIND, 13 ), x + 80, y + 76, display );
                break;
            default:
                drawMarkByCorner( norvane::AGG::GetICN( ICN::TOWNWIND, 12 ), x + 80, y + 77, display );
                break;
        }
    }
    // The frame of each building bit's picture in the race's construction sheet, from the lowest bit up.
    // clang-format off
    constexpr std::array<uint32_t, 32> buildingSpriteFrames{ {
        1,  // thieves' guild
        2,  // tavern
        3,  // shipyard
        4,  // well
        7,  // statue
        8,  // left turret
        9,  // right turret
        10, // marketplace
        11, // growth building
        12, // moat
        13, // special building
        6,  // castle
        15, // captain's quarters
        2,  // shrine, in the tavern's place
        0, 0, 0, 0, 0, // guild levels 1 to 5
        0,  // tent
        19, 20, 21, 22, 23, 24, // dwellings 1 to 6
        25, 26, 27, 28, 29, // upgrades 2 to 6
        30  // second upgrade 6
    } };
    // clang-format on
} // namespace

// The members take their values in a fixed order: `_building` is final before the castle is asked
// for its status, and both are set before the description, which is worked out from them.
BuildingInfo::BuildingInfo( const Castle & castle, const building_t building )
    : _castle( castle ), _building( building ), _area( 0, 0, 135, 70 ), _buildStatus( Castle::BUILDING_ALLOWED )
{
    const int race = castle.GetRace();

    // A built building offers the next step of its chain.
    if ( castle.isBuild( building ) ) {
        // From here on the tile is about the next step, so the status, texts and price are those
        // of that step and not of the building passed in.
        _building = static_cast<building_t>( castle.GetUpgradeBuilding( building ) );
    }
    // The Necromancer has no tavern: its place holds the shrine, which only the expansion's maps know.
    if ( _building == BUILD_TAVERN && race == Race::NECROMANCER ) {
        _building = Settings::Get().isCurrentMapBrannock() ? BUILD_SHRINE : BUILD_NOTHING;
    }

    // Asked only after both replacements above; asked earlier, it would give the status of a
    // building that the tile does not show.
    _buildStatus = castle.CheckBuyBuilding( _building );

    // The reason takes the place of the usual description. GetConditionDescription() can be called
    // during construction because it reads only the castle, the building and the status, which are
    // already set.
    if ( _buildStatus == Castle::BUILDING_UNAVAILABLE ) {
        _description = GetConditionDescription();
    }
    else if ( IsDwelling() ) {
        _description = Translation::gettext( "The %{building} produces %{monster}." );
        StringReplace( _description, "%{building}", tileBuildingName( _building, race ) );
        // The monster is looked up from the race and the dwelling bit, and put in lower case
        // because its name stands inside a sentence.
        StringReplace( _description, "%{monster}", Translation::StringLower( Monster( race, _building ).GetMultiName() ) );
    }
    else {
        _description = norvane::textOrEmpty( Castle::GetDescriptionBuilding( _building, race ) );
    }

    // Fills in the number that the text leaves open: creature growth for the two well buildings,
    // and gold income, which can depend on the race, for the statue, special building and castle.
    switch ( _building ) {
        case BUILD_WEL2:
            StringReplace( _description, "%{count}", static_cast<int>( Castle::GetGrownWel2() ) );
            break;
        case BUILD_WELL:
            StringReplace( _description, "%{count}", static_cast<int>( Castle::GetGrownWell() ) );
            break;
        case BUILD_STATUE:
        case BUILD_SPEC:
        case BUILD_CASTLE:
            StringReplace( _description, "%{count}", ProfitConditions::FromBuilding( _building, race ).gold );
            break;
        default:
            break;
    }

    // The captain's quarters show the captain in the town's colours, a picture of its own size.
    if ( building == BUILD_CAPTAIN ) {
        // Frame 1, the built picture, sets the size even while the tile draws frame 0, so the
        // mouse area does not depend on the status.
        const norvane::Sprite & captain = norvane::AGG::GetICN( ICN::Get4Captain( race ), 1 );
        _area.width = captain.width();
        _area.height = captain.height();
    }
}

void BuildingInfo::SetPos( const int32_t x, const int32_t y )
{
    // Only the corner moves; the width and height stay as the constructor set them.
    _area.x = x;
    _area.y = y;
}

bool BuildingInfo::IsDwelling() const
{
    return isTileDwellingBit( _building );
}

const char * BuildingInfo::GetName() const
{
    return Castle::GetStringBuilding( _building, _castle.GetRace() );
}

std::string BuildingInfo::GetConditionDescription() const
{
    // Holds the untranslated pattern for the statuses whose text names the building; the others
    // return straight from the switch.
    const char * pattern = nullptr;
    switch ( _buildStatus ) {
        case Castle::BUILDING_NOT_TODAY:
        case Castle::BUILDING_NEEDS_CASTLE:
            // Both statuses must keep a text in GetBuildConditionDescription(), since the null it
            // gives for other statuses cannot become a std::string.
            return GetBuildConditionDescription( _buildStatus );
        case Castle::BUILDING_ALLOWED:
            pattern = "Build %{name}.";
            break;
        case Castle::BUILDING_ALREADY_BUILT:
            pattern = "%{name} is already built.";
            break;
        case Castle::BUILDING_UNAVAILABLE:
            // The shipyard is the only building with a reason of its own here, its distance from
            // water; all others get the general text.
            if ( _building != BUILD_SHIPYARD ) {
                return Translation::gettext( "disable build." );
            }
            pattern = "Cannot build %{name} because castle is too far from water.";
            break;
        case Castle::BUILDING_REQUIRES:
            pattern = "Cannot build %{name}.";
            break;
        case Castle::BUILDING_NO_FUNDS:
            pattern = "Cannot afford %{name}.";
            break;
        default:
            // An empty text means there is nothing to say; SetStatusMessage() and the dialog both
            // test for it.
            return {};
    }

    // The pattern is translated before the name goes in, because the translation is looked up by
    // the fixed text. "Build %{name}." could not be found once it read "Build Tavern.".
    std::string text = Translation::gettext( pattern );
    StringReplace( text, "%{name}", tileBuildingName( _building, _castle.GetRace() ) );
    return text;
}

void BuildingInfo::Redraw() const
{
    // The quarters have a picture of another size and no name strip, so none of the offsets below
    // fit them.
    if ( _building == BUILD_CAPTAIN ) {
        redrawCaptainTile( _castle, _area, _buildStatus );
        return;
    }

    norvane::Display & display = norvane::Display::instance();
    const int32_t x = _area.x;
    const int32_t y = _area.y;

    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::BLDGXTRA, 0 );
    const int32_t width = background.width();
    norvane::Blit( background, display, x, y );
    if ( _buildStatus == Castle::BUILDING_UNAVAILABLE ) {
        // The background's own name strip, greyed out.
        norvane::ApplyPalette( background, 6, 59, display, x + 6, y + 59, 125, 12, tileDisabledPalette() );
    }

    // An empty place shows only its cover picture; returning here keeps a building picture, mark
    // and name from being drawn over it.
    if ( _building == BUILD_NOTHING ) {
        norvane::Blit( norvane::AGG::GetICN( ICN::CASLXTRA, 0 ), display, x, y );
        return;
    }

    norvane::Blit( norvane::AGG::GetICN( ICN::Get4Building( _castle.GetRace() ), GetIndexBuildingSprite( _building ) ), display, x + 1,
                   y + 1 );

    // The marks are placed from the background's right edge: with a background 135 wide, the built
    // mark ends at x + 130 and the missing funds mark at x + 131.
    switch ( _buildStatus ) {
        case Castle::BUILDING_ALLOWED:
            break;
        case Castle::BUILDING_ALREADY_BUILT:
            drawMarkByCorner( norvane::AGG::GetICN( ICN::TOWNWIND, 11 ), x + width - 5, y + 56, display );
            break;
        case Castle::BUILDING_UNAVAILABLE: {
            const norvane::Sprite & mark = norvane::AGG::GetICN( ICN::TOWNWIND, 12 );
            // The mark is drawn through the disabled palette rather than by drawMarkByCorner(), so
            // that it is greyed like the name strip; its corner is worked out in the same way.
            norvane::ApplyPalette( mark, 0, 0, display, x + width - 4 - mark.width(), y + 56 - mark.height(), mark.width(), mark.height(),
                                   tileDisabledPalette() );
            break;
        }
        case Castle::BUILDING_NO_FUNDS:
            drawMarkByCorner( norvane::AGG::GetICN( ICN::TOWNWIND, 13 ), x + width - 4, y + 55, display );
            break;
        default:
            drawMarkByCorner( norvane::AGG::GetICN( ICN::TOWNWIND, 12 ), x + width - 4, y + 56, display );
            break;
    }

    // Built and disabled buildings keep the background's own strip under the name.
    if ( _buildStatus != Castle::BUILDING_ALREADY_BUILT && _buildStatus != Castle::BUILDING_UNAVAILABLE ) {
        // The strip takes frame 1 when the building can be bought and frame 2 when something
        // stands in the way. It must be drawn before the name, which lies on top of it.
        norvane::Blit( norvane::AGG::GetICN( ICN::CASLXTRA, _buildStatus == Castle::BUILDING_ALLOWED ? 1 : 2 ), display, x, y + 58 );
    }

    const Text name( tileBuildingName( _building, _castle.GetRace() ), LegacyFont::SMALL );
    // Centres the name on x + 68, about the middle of a tile 135 wide; a name 40 wide starts at x
    // + 48.
    name.Blit( x + 68 - name.w() / 2, y + 59, display );
}

void BuildingInfo::SetStatusMessage( StatusBar & bar ) const
{
    // These tiles have nothing to tell, so the bar keeps its present message.
    if ( _building == BUILD_NOTHING || _buildStatus == Castle::BUILDING_NO_UPGRADE || _buildStatus == Castle::BUILDING_NONE ) {
        return;
    }
    const std::string text = GetConditionDescription();
    // A status without a text leaves the bar as it was.
    if ( !text.empty() ) {
        bar.ShowMessage( text );
    }
}

bool BuildingInfo::QueueEventProcessing( norvane::ButtonBase & exitButton ) const
{
    LocalEvent & le = LocalEvent::Get();
    if ( le.MouseClickLeft( _area ) ) {
        // Missing funds still open the dialog, so the player can read the price and requirements
        // there. Any other status ignores the left click.
        if ( _buildStatus != Castle::BUILDING_ALLOWED && _buildStatus != Castle::BUILDING_NO_FUNDS ) {
            return false;
        }
        // A named local, so it lasts until the dialog has closed and its answer has been taken.
        const norvane::ButtonRestorer exitRestorer( exitButton, norvane::Display::instance() );
        return DialogBuyBuilding( true );
    }
    if ( le.MousePressRight( _area ) ) {
        // The information version opens for any status. Its result is dropped because without
        // buttons it cannot be confirmed.
        DialogBuyBuilding( false );
    }
    return false;
}

bool BuildingInfo::DialogBuyBuilding( const bool buttons ) const
{
    if ( _building == BUILD_NOTHING ) {
        return false;
    }

    const int race = _castle.GetRace();
    const int buttonSheet = Settings::Get().ExtGameEvilInterface() ? ICN::SYSTEME : ICN::SYSTEM;
    const CursorRestorer cursorRestorer( buttons, 0x1000 );

    std::string message = _description;
    // For an unavailable building the description already is the status text, and the comparison
    // keeps it from appearing twice.
    if ( _buildStatus != Castle::BUILDING_ALLOWED ) {
        const std::string status = GetConditionDescription();
        if ( !status.empty() && status != message ) {
            message += "\n \n";
            message += status;
        }
    }
    TextBox messageBox( message, LegacyFont::NORMAL, buyDialogTextWidth );

    std::string requirements;
    const uint32_t required = _castle.GetBuildingRequirement( _building );
    // Walks through all 32 bits from the lowest up. Shifting the top bit out of the unsigned value
    // leaves 0, which ends the loop.
    for ( uint32_t bit = 1; bit != 0; bit <<= 1 ) {
        if ( ( required & bit ) != 0 ) {
            requirements += tileBuildingName( bit, race );
            requirements += '\n';
        }
    }
    if ( !requirements.empty() ) {
        // The last newline would add an empty line to the box and to the height of the dialog. The
        // check comes first because pop_back() must not be called on an empty string.
        requirements.pop_back();
    }
    const Text requiresLabel( Translation::gettext( "Requires:" ), LegacyFont::NORMAL );
    TextBox requirementsBox( requirements, LegacyFont::NORMAL, buyDialogTextWidth );

    Resource::BoxSprite price( PaymentConditions::BuyBuilding( race, _building ), static_cast<int32_t>( buyDialogTextWidth ) );

    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::BLDGXTRA, 0 );
    const int32_t backgroundHeight = background.height();
    // The 30 is the gap of 20 above the message and 10 below it. With a background 70 high, a
    // message of 40 and a price of 50 the sum is 190; the price is then drawn 140 down and ends
    // exactly at 190. Any change to the offsets used for drawing has to be made here too.
    int32_t contentHeight = backgroundHeight + messageBox.h() + 30 + price.GetArea().height;
    if ( !requirements.empty() ) {
        contentHeight += requiresLabel.h() + requirementsBox.h() + 10;
    }

    norvane::Display & display = norvane::Display::instance();
    // The frame needs the full height when it is made, which is why every text and the price are
    // measured before anything is drawn.
    const Dialog::FrameBox frame( contentHeight, buttons );
    const norvane::Rect & area = frame.area;

    // The background starts 10 below the top, and the picture and name keep the tile's own offsets
    // from it: 10 + 1 gives 11 and 10 + 59 gives 69.
    norvane::Blit( background, display, area.x + ( area.width - background.width() ) / 2, area.y + 10 );
    const norvane::Sprite & picture = norvane::AGG::GetICN( ICN::Get4Building( race ), GetIndexBuildingSprite( _building ) );
    norvane::Blit( picture, display, area.x + ( area.width - picture.width() ) / 2, area.y + 11 );
    const Text name( tileBuildingName( _building, race ), LegacyFont::SMALL );
    name.Blit( area.x + ( area.width - name.w() ) / 2, area.y + 69, display );

    messageBox.Blit( area.x, area.y + backgroundHeight + 20, display );
    // From here y is the top of the next block; the requirements, when there are some, push the
    // price down by their height and 10 more.
    int32_t y = area.y + backgroundHeight + 20 + messageBox.h() + 10;
    if ( !requirements.empty() ) {
        requiresLabel.Blit( area.x + ( area.width - requiresLabel.w() ) / 2, y, display );
        requirementsBox.Blit( area.x, y + requiresLabel.h(), display );
        y += requiresLabel.h() + requirementsBox.h() + 10;
    }
    price.SetPos( area.x, y );
    price.Redraw();

    // Made after the frame, the buttons go before it puts the screen back.
    const norvane::Sprite & okSprite = norvane::AGG::GetICN( buttonSheet, 1 );
    const norvane::Sprite & cancelSprite = norvane::AGG::GetICN( buttonSheet, 3 );
    norvane::Button buttonOk( area.x, area.y + area.height - okSprite.height(), buttonSheet, 1, 2 );
    norvane::Button buttonCancel( area.x + area.width - cancelSprite.width(), area.y + area.height - cancelSprite.height(), buttonSheet, 3,
                                  4 );
    if ( buttons ) {
        // Asked again: the town may have changed since the tile was made.
        if ( _castle.CheckBuyBuilding( _building ) != Castle::BUILDING_ALLOWED ) {
            buttonOk.disable();
        }
        // Drawn after the status check, so that a disabled OK already looks disabled when the
        // dialog first appears.
        buttonOk.draw( display );
        buttonCancel.draw( display );
    }
    display.render();

    LocalEvent & le = LocalEvent::Get();
    // When HandleEvents() returns false the loop ends without a confirmation, and the function
    // returns false.
    while ( le.HandleEvents( true, false ) ) {
        if ( !buttons ) {
            // The information version has nothing to confirm: it lasts while the right button is held.
            if ( !le.MousePressRight() || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
                break;
            }
            // Skips the button handling below, as the buttons exist in this version but were never
            // drawn.
            continue;
        }

        if ( buttonOk.isEnabled() ) {
            le.MousePressLeft( buttonOk.area() ) ? buttonOk.drawOnPress( display ) : buttonOk.drawOnRelease( display );
        }
        le.MousePressLeft( buttonCancel.area() ) ? buttonCancel.drawOnPress( display ) : buttonCancel.drawOnRelease( display );

        // The enabled check covers the hotkey as well as the mouse, so a building that cannot be
        // bought is not confirmed from the keyboard.
        if ( buttonOk.isEnabled() && ( le.MouseClickLeft( buttonOk.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) ) {
            return true;
        }
        if ( le.MouseClickLeft( buttonCancel.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ) {
            break;
        }
    }
    return false;
}

// Needs no building, as neither text names one. Callers have to expect null for every status other
// than these two.
const char * GetBuildConditionDescription( const int status )
{
    switch ( status ) {
        case Castle::BUILDING_NEEDS_CASTLE:
            return Translation::gettext( "For this action it is necessary to build a castle first." );
        case Castle::BUILDING_NOT_TODAY:
            return Translation::gettext( "Cannot build. You have already built here today." );
        default:
            return nullptr;
    }
}

uint32_t GetIndexBuildingSprite( const uint32_t building )
{
    // Guild levels, the tent, a mask of several buildings and no building at all have no picture of their own.
    if ( building == 0 || ( building & ( building - 1 ) ) != 0 ) {
        // Zero has to leave here, because the loop below would never reach 1 for it. Frame 0 is
        // also what the table holds for bits without a picture.
        return 0;
    }
    uint32_t bitIndex = 0;
    // Building 8 takes three shifts to become 1, so entry 3 is read and gives frame 4, the well. A
    // single bit lies at position 31 at most, which stays inside the 32 entries.
    while ( ( building >> bitIndex ) != 1 ) {
        ++bitIndex;
    }
    return buildingSpriteFrames[bitIndex];
}
