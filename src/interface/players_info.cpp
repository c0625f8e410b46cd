/*
 * Lays out the setup's row of player columns, draws it and turns mouse input on it into changes of
 * seat, class and name. UpdateInfo builds the columns, which borrow Player pointers and hold the
 * screen areas that both drawing and hit tests read, so it must run before either and again
 * whenever the player list changes. QueueEventProcessing maps the cursor to a column and hands
 * over to the race, swap, selection or rename step. Those steps write to the players and their
 * controls but draw nothing, so a change shows at the next RedrawInfo. The hot-seat selection
 * lives between calls in _selectedPlayer.
 */
#include "players_info.h"

#include <array>
#include <string>

#include "agg_image.h"
#include "color.h"
#include "dialog.h"
#include "dialog_message.h"
#include "dialog_input.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "maps_fileinfo.h"
#include "players.h"
#include "race.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_text.h"

namespace {
    // Sprites of the setup's sheet.
    constexpr uint32_t colourOpenFirst = 3;
    // The colour's index is added to the first sprite of its group: index 2 held by a human gives
    // 9 + 2 = 11, or 35 with the shift for names.
    constexpr uint32_t colourHumanFirst = 9;
    constexpr uint32_t colourComputerOnlyFirst = 15;
    // The colour icons with room for a name under them follow the plain ones.
    constexpr uint32_t colourNamedShift = 24;
    constexpr uint32_t swapArrowSprite = 8;
    constexpr uint8_t selectionFrameColour = 214;
    constexpr int32_t nameAreaHeight = 10;
    // Counted from the bottom of the class icon, which leaves the arrow clear of the top of the
    // race name drawn 2 pixels under that icon.
    constexpr int32_t swapArrowDrop = 20;

    // One row per race: the picture for each state and the neighbours that stepping leads to. The
    // previous and next entries must mirror each other, or stepping forward and then back would
    // not return to the same race. Random closes the ring between Necromancer and Knight.
    struct RaceLook
    {
        int race;
        uint32_t bright;
        uint32_t dark;
        int previous;
        int next;
    };

    // Multi has one picture and no neighbours: it is never stepped.
    constexpr std::array<RaceLook, 8> raceLooks{ {
        { Race::KNIGHT, 51, 70, Race::RANDOM, Race::BARBARIAN },
        { Race::BARBARIAN, 52, 71, Race::KNIGHT, Race::SORCERESS },
        { Race::SORCERESS, 53, 72, Race::BARBARIAN, Race::WARLOCK },
        { Race::WARLOCK, 54, 73, Race::SORCERESS, Race::WIZARD },
        { Race::WIZARD, 55, 74, Race::WARLOCK, Race::NECROMANCER },
        { Race::NECROMANCER, 56, 75, Race::WIZARD, Race::RANDOM },
        { Race::MULTI, 76, 76, Race::MULTI, Race::MULTI },
        { Race::RANDOM, 58, 58, Race::NECROMANCER, Race::KNIGHT },
    } };

    // Answers null for a race without a row, so callers must check: steppedRace then keeps the
    // race, and RedrawInfo draws nothing more for that column.
    const RaceLook * raceLook( const int race )
    {
        for ( const RaceLook & look : raceLooks ) {
            if ( look.race == race ) {
                return &look;
            }
        }
        return nullptr;
    }

    // A race that is neither in the cycle nor Multi stays as it is.
    int steppedRace( const int race, const bool forward )
    {
        const RaceLook * look = raceLook( race );
        if ( look == nullptr ) {
            return race;
        }
        return forward ? look->next : look->previous;
    }

    // Does nothing when the scenario fixes the class of this colour; callers get no sign of it and
    // still count the input as handled.
    void stepRace( Player & player, const bool forward )
    {
        if ( Settings::Get().AllowChangeRace( player.GetColor() ) ) {
            player.SetRace( steppedRace( player.GetRace(), forward ) );
        }
    }

    uint32_t colourIconSprite( const Player & player, const bool named )
    {
        const int color = player.GetColor();
        const int index = Color::GetIndex( color );
        // A player always has one of the six colours; anything else takes the first colour's icons.
        const uint32_t c = index >= 0 && index < 6 ? static_cast<uint32_t>( index ) : 0;
        uint32_t sprite = colourOpenFirst + c;
        // The human test comes first, so a colour a person holds shows the human icon whatever the
        // map says about it. Colours matching neither test keep the open icon.
        if ( ( Settings::Get().GetPlayers().GetColors( CONTROL_HUMAN, true ) & color ) != 0 ) {
            sprite = colourHumanFirst + c;
        }
        else if ( ( Settings::Get().CurrentFileInfo().ComputerOnlyColors() & color ) != 0 ) {
            sprite = colourComputerOnlyFirst + c;
        }
        return named ? sprite + colourNamedShift : sprite;
    }

    const char * raceName( const int race )
    {
        // The full name does not fit under the icon.
        return race == Race::NECROMANCER ? Translation::gettext( "Necroman" ) : Race::String( race );
    }

    // The area to test is passed as a pointer to member, so one search serves the colour, class
    // and swap areas. Columns are tried from left to right and the first hit wins.
    Player * playerAt( const std::vector<Interface::PlayerInfo> & columns, const norvane::Point & point,
                       norvane::Rect Interface::PlayerInfo::*area )
    {
        for ( const Interface::PlayerInfo & column : columns ) {
            if ( ( column.*area ).contains( point ) ) {
                return column.player;
            }
        }
        return nullptr;
    }

    // Both strings are translated here, so callers pass the plain English text.
    void showHelpWhileHeld( const char * header, const char * body )
    {
        Dialog::Message( Translation::gettext( header ), Translation::gettext( body ), LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
    }
} // namespace

// Splits a strip six icons wide into count equal cells and centres an icon in each, giving the x
// offset from the anchor. With icons 62 wide and two players, the margin is 4 * 62 / 4 = 62 and
// the step 62 * 6 / 2 = 186, so the offsets are 62 and 248. Six players sit edge to edge with no
// margin. The formula expects at most six; an empty list answers 0 and avoids dividing by zero.
int Game::GetStep4Player( const int index, const int iconWidth, const int count )
{
    if ( count <= 0 ) {
        return 0;
    }
    return ( 6 - count ) * iconWidth / ( 2 * count ) + index * iconWidth * 6 / count;
}

Interface::PlayersInfo::PlayersInfo( const bool showName, const bool showRace, const bool showSwap )
    : _showName( showName )
    , _showRace( showRace )
    , _showSwap( showSwap )
{
    _columns.reserve( 6 );
}

void Interface::PlayersInfo::UpdateInfo( Players & players, const norvane::Point & opponentAnchor, const norvane::Point & classAnchor )
{
    // The plain open icon sets the size of every column, even when icons with names are drawn; the
    // selection frame in RedrawInfo takes the size of the icon really drawn.
    const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::NGEXTRA, colourOpenFirst );
    const int32_t w = icon.width();
    const int32_t h = icon.height();

    _columns.clear();
    const int count = static_cast<int>( players.getVector().size() );
    for ( int i = 0; i < count; ++i ) {
        const int offset = Game::GetStep4Player( i, w, count );
        PlayerInfo column;
        // Borrowed, not owned: the Player objects must outlive the columns.
        column.player = players.getVector()[static_cast<size_t>( i )].get();
        column.opponentRect = { opponentAnchor.x + offset, opponentAnchor.y, w, h };
        column.classRect = { classAnchor.x + offset, classAnchor.y, w, h };
        _columns.push_back( column );
    }

    const norvane::Sprite & arrow = norvane::AGG::GetICN( ICN::ADVMCO, swapArrowSprite );
    for ( size_t i = 0; i + 1 < _columns.size(); ++i ) {
        const norvane::Rect & race = _columns[i].classRect;
        const norvane::Rect & nextRace = _columns[i + 1].classRect;
        // The arrow is placed about the middle of the gap between two class icons. With two
        // players and icons 62 wide the gap is 248 - 62 - 62 = 124, so the arrow starts at 62 + 62
        // + 62 - 5 = 181 from the anchor. With six players the gap is 0 and the arrow straddles
        // the border, starting 5 pixels left of it.
        const int32_t gap = nextRace.x - race.x - race.width;
        _columns[i].swapRect = { race.x + race.width + gap / 2 - 5, race.y + race.height + swapArrowDrop, arrow.width(), arrow.height() };
    }
}

void Interface::PlayersInfo::RedrawInfo( const bool inGame ) const
{
    norvane::Display & display = norvane::Display::instance();
    const Settings & conf = Settings::Get();

    for ( size_t i = 0; i < _columns.size(); ++i ) {
        const PlayerInfo & column = _columns[i];
        const Player & player = *column.player;
        const norvane::Rect & opponent = column.opponentRect;

        const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::NGEXTRA, colourIconSprite( player, _showName ) );
        norvane::Blit( icon, display, opponent.x, opponent.y );

        if ( &player == _selectedPlayer ) {
            norvane::DrawRect( display, { opponent.x, opponent.y, icon.width(), icon.height() }, selectionFrameColour );
        }

        if ( _showName ) {
            const std::string name = player.GetName();
            // Two pixels stay free on each side. For an icon 62 wide the room is 58, and a fitted
            // width of 30 starts the name at 14 + 2 = 16 pixels from the icon's left edge.
            const int32_t room = icon.width() - 4;
            const int32_t fits = Text::getFitWidth( name, LegacyFont::SMALL, room );
            // A cut of 0 would draw the whole line: without room for anything the name is left out.
            if ( room > 0 ) {
                const Text text( name, LegacyFont::SMALL );
                text.Blit( opponent.x + ( room - fits ) / 2 + 2, opponent.y + opponent.height - 1, room, display );
            }
        }

        const RaceLook * look = raceLook( player.GetRace() );
        if ( look == nullptr ) {
            continue;
        }
        // The dark picture means two things: in a game, that the player is no longer playing; in
        // the setup, that the class can't be changed.
        const bool bright = inGame ? player.isPlay() : conf.AllowChangeRace( player.GetColor() );
        const norvane::Rect & race = column.classRect;
        norvane::Blit( norvane::AGG::GetICN( ICN::NGEXTRA, bright ? look->bright : look->dark ), display, race.x, race.y );

        if ( _showRace ) {
            const Text text( raceName( player.GetRace() ), LegacyFont::SMALL );
            text.Blit( race.x + ( race.width - text.w() ) / 2, race.y + race.height + 2, display );
        }

        // The last column has no right neighbour to swap with, so it gets no arrow.
        if ( _showSwap && i + 1 < _columns.size() ) {
            norvane::Blit( norvane::AGG::GetICN( ICN::ADVMCO, swapArrowSprite ), display, column.swapRect.x, column.swapRect.y );
        }
    }
}

Player * Interface::PlayersInfo::GetFromOpponentClick( const norvane::Point & point ) const
{
    return playerAt( _columns, point, &PlayerInfo::opponentRect );
}

// The strip directly below the colour icon isn't stored in the column, so it is worked out here
// from opponentRect and follows the layout by itself.
Player * Interface::PlayersInfo::GetFromOpponentNameClick( const norvane::Point & point ) const
{
    for ( const PlayerInfo & column : _columns ) {
        const norvane::Rect & icon = column.opponentRect;
        const norvane::Rect nameArea{ icon.x, icon.y + icon.height, icon.width, nameAreaHeight };
        if ( nameArea.contains( point ) ) {
            return column.player;
        }
    }
    return nullptr;
}

Player * Interface::PlayersInfo::GetFromClassClick( const norvane::Point & point ) const
{
    return playerAt( _columns, point, &PlayerInfo::classRect );
}

Player * Interface::PlayersInfo::GetFromOpponentChangeClick( const norvane::Point & point ) const
{
    // The last column's area is empty and holds no point.
    return playerAt( _columns, point, &PlayerInfo::swapRect );
}

// The neighbour in column order, without wrapping round: the last player, or one not in the
// columns, gives null.
Player * Interface::PlayersInfo::nextPlayer( const Player * player ) const
{
    for ( size_t i = 0; i + 1 < _columns.size(); ++i ) {
        if ( _columns[i].player == player ) {
            return _columns[i + 1].player;
        }
    }
    return nullptr;
}

// Exchanges what belongs to the people, while each Player keeps its colour. A refusal comes before
// the first write, so false means nothing has changed. True doesn't promise that the races were
// exchanged, since that depends on a further condition.
bool Interface::PlayersInfo::SwapPlayers( Player & first, Player & second ) const
{
    const Settings & conf = Settings::Get();
    const Maps::FileInfo & info = conf.CurrentFileInfo();
    const int color1 = first.GetColor();
    const int color2 = second.GetColor();

    if ( first.isControlAI() != second.isControlAI() ) {
        // A human may move only between seats that either side may take: otherwise a person would end up on a
        // computer-only colour, or the computer on one reserved for people.
        const int openToBoth = info.AllowHumanColors() & info.colorsAvailableForComp;
        // Both seats must pass, since each side moves into the other's. If people may take colours
        // 0b0111 and the computer 0b0110, openToBoth is 0b0110 and a swap involving 0b0001 is
        // refused.
        if ( ( openToBoth & color1 ) == 0 || ( openToBoth & color2 ) == 0 ) {
            return false;
        }
        // Exactly one of the two is under computer control here. The seat the person leaves
        // becomes open to either side, so a person can take it again later.
        if ( first.GetControl() == CONTROL_HUMAN ) {
            Players::SetPlayerControl( color1, CONTROL_HUMAN_OR_AI );
            Players::SetPlayerControl( color2, CONTROL_HUMAN );
        }
        else {
            Players::SetPlayerControl( color2, CONTROL_HUMAN_OR_AI );
            Players::SetPlayerControl( color1, CONTROL_HUMAN );
        }
    }

    const int race1 = first.GetRace();
    const int race2 = second.GetRace();
    // Both colours must allow a change, as a swap writes to both; otherwise each seat keeps its
    // race and the rest of the swap still goes ahead.
    if ( race1 != race2 && conf.AllowChangeRace( color1 ) && conf.AllowChangeRace( color2 ) ) {
        first.SetRace( race2 );
        second.SetRace( race1 );
    }

    // A custom name follows the person; a colour's own name stays with its colour.
    const std::string name1 = first.GetName();
    const std::string name2 = second.GetName();
    // Names and flags are all read before the first SetName, which would otherwise overwrite what
    // the second needs. If the first player is called Ann and the second has the default name, the
    // first falls back to its own default and the second becomes Ann.
    const bool custom1 = name1 != first.GetDefaultName();
    const bool custom2 = name2 != second.GetDefaultName();
    first.SetName( custom2 ? name2 : first.GetDefaultName() );
    second.SetName( custom1 ? name1 : second.GetDefaultName() );

    return true;
}

// Any point off the colour icons gets the class text, so the caller must first make sure that the
// point is on one of the two.
void Interface::PlayersInfo::showHelp( const norvane::Point & point ) const
{
    if ( GetFromOpponentClick( point ) != nullptr ) {
        showHelpWhileHeld( "Opponents", "Choose who plays each colour. Every colour always starts from its own place on the map, so "
                                        "swapping players moves them between starting positions. Some positions can only be "
                                        "played by the computer, and some only by a person." );
    }
    else {
        showHelpWhileHeld( "Class", "Choose the class of a player. Not every scenario lets a class be changed, and a scenario may "
                                    "still give a player towns or heroes of other alignments." );
    }
}

void Interface::PlayersInfo::clickColour( Player & player )
{
    const Settings & conf = Settings::Get();
    if ( ( conf.GameType() & Settings::TYPE_HOTSEAT ) != 0 ) {
        // In hot seat the first click picks a player, a second click on the same one drops the
        // choice, and a click on another swaps the two. A refused swap keeps the first choice, so
        // another partner can be tried at once.
        if ( _selectedPlayer == nullptr ) {
            _selectedPlayer = &player;
        }
        else if ( _selectedPlayer == &player ) {
            _selectedPlayer = nullptr;
        }
        else if ( SwapPlayers( player, *_selectedPlayer ) ) {
            _selectedPlayer = nullptr;
        }
        return;
    }

    const int color = player.GetColor();
    const int humans = conf.GetPlayers().GetColors( CONTROL_HUMAN, true );
    // Clicking a colour closed to people, or one a person already holds, changes nothing. This
    // also means that the set of humans released below can't contain the clicked colour.
    if ( ( conf.CurrentFileInfo().AllowHumanColors() & color ) == 0 || ( humans & color ) != 0 ) {
        return;
    }
    // Outside hot seat one person plays: whoever played before goes back to the computer.
    for ( const int other : Colors( humans ) ) {
        Players::SetPlayerControl( other, CONTROL_HUMAN_OR_AI );
    }
    Players::SetPlayerControl( color, CONTROL_HUMAN );
}

void Interface::PlayersInfo::renamePlayer( Player & player ) const
{
    std::string header = Translation::gettext( "%{color} player" );
    StringReplace( header, "%{color}", Color::String( player.GetColor() ) );

    std::string name;
    // Cancelling or confirming an empty text leaves the old name in place.
    if ( !Dialog::InputString( header, name, std::string(), nameLimit ) || name.empty() ) {
        return;
    }
    // The dialog keeps to the limit while typing; a longer text from any other source is cut the same way.
    if ( name.size() > nameLimit ) {
        name.resize( nameLimit );
    }
    player.SetName( name );
}

// Answers whether the input landed on something the panel handles, even if the rules then refused
// the change. Only the right button and the wheel are checked here: in any other case a cursor
// over an active area counts as a click, so the caller must call this only when there is input to
// handle.
bool Interface::PlayersInfo::QueueEventProcessing()
{
    LocalEvent & le = LocalEvent::Get();
    const norvane::Point & point = le.GetMouseCursor();

    if ( le.MousePressRight() ) {
        // Help covers the colour and class icons only; a right press on a name or an arrow is left
        // to the caller.
        if ( GetFromOpponentClick( point ) == nullptr && GetFromClassClick( point ) == nullptr ) {
            return false;
        }
        showHelp( point );
        return true;
    }

    if ( le.MouseWheelUp() || le.MouseWheelDn() ) {
        Player * player = GetFromClassClick( point );
        if ( player == nullptr ) {
            return false;
        }
        // Wheel down steps forward and wheel up back: from Knight, down gives Barbarian and up
        // gives Random.
        stepRace( *player, le.MouseWheelDn() );
        return true;
    }

    if ( Player * player = GetFromOpponentClick( point ) ) {
        clickColour( *player );
        return true;
    }
    // The name strip and the swap arrows react only when they are drawn, so clicks on those places
    // otherwise go unhandled.
    if ( _showName ) {
        if ( Player * player = GetFromOpponentNameClick( point ) ) {
            renamePlayer( *player );
            return true;
        }
    }
    if ( Player * player = GetFromClassClick( point ) ) {
        stepRace( *player, true );
        return true;
    }
    if ( _showSwap ) {
        if ( Player * player = GetFromOpponentChangeClick( point ) ) {
            // An arrow belongs to the column on its left and swaps that player with the next one.
            // The click counts as handled even when SwapPlayers refuses.
            if ( Player * next = nextPlayer( player ) ) {
                SwapPlayers( *player, *next );
            }
            return true;
        }
    }
    return false;
}
