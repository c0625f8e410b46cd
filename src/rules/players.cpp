/*
 * Keeps the players of a game: builds them from a colour mask or a map's header, settles their
 * races and controls at the start, and writes and reads them through a stream. A Players object
 * owns the list, while one file-wide table, indexed by colour, holds raw pointers into it and
 * serves the static lookups by colour. Whatever replaces the list must therefore empty the table
 * first and fill it again afterwards. A new game runs Init and then SetStartGame; a stored one
 * goes through the stream reader, which swaps in its players only after each record has passed.
 * The mask of human colours is cached beside the table and worked out again after a reset.
 */
#include "players.h"

#include <algorithm>
#include <array>
#include <utility>

#include "ai.h"
#include "color.h"
#include "logging.h"
#include "maps_fileinfo.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "world.h"

namespace {
    // One slot per colour index; the seventh, for no colour, is never filled.
    std::array<Player *, 7> playersTable{};

    // 0 means "not worked out yet".
    int humanColors = 0;

    // Each callback is tested for null before use: a missing one makes the writer store index -1
    // and the reader leave the focus empty.
    FocusResolver focusResolver;

    // The cached human colours are derived from the players, so they go together with the
    // pointers. The focus resolver is left in place, as it does not depend on the list.
    void resetTables()
    {
        playersTable.fill( nullptr );
        humanColors = 0;
    }

    void playerFocusReset( Player * player )
    {
        if ( player != nullptr ) {
            player->GetFocus().Reset();
        }
    }

    // Only the exact open-seat value changes; a seat already settled as human or AI keeps its
    // control.
    void playerFixMultiControl( Player * player )
    {
        if ( player != nullptr && player->GetControl() == CONTROL_HUMAN_OR_AI ) {
            player->SetControl( CONTROL_AI );
        }
    }

    // A player still set to Race::RANDOM removes nothing, because that value is not among the
    // races SetStartGame puts in the list.
    void playerRemoveAlreadySelectedRaces( const Player * player, std::vector<int> & races )
    {
        if ( player != nullptr ) {
            races.erase( std::remove( races.begin(), races.end(), player->GetRace() ), races.end() );
        }
    }

    // Draws from the races still free and takes the drawn one out, so the next random player gets
    // a different one while any are left.
    void playerFixRandomRace( Player * player, std::vector<int> & races )
    {
        if ( player == nullptr || player->GetRace() != Race::RANDOM ) {
            return;
        }

        // With every race taken, random players may share one.
        if ( races.empty() ) {
            player->SetRace( Race::Rand() );
            return;
        }

        // The list is not empty here, which matters because size() - 1 would wrap to a huge bound
        // at zero. With five races left, the draw is over positions 0 to 4.
        const size_t pos = Rand::Get( 0, static_cast<uint32_t>( races.size() - 1 ) );
        player->SetRace( races[pos] );
        races.erase( races.begin() + static_cast<std::ptrdiff_t>( pos ) );
    }
} // namespace

StreamBase & operator<<( StreamBase & stream, const BitModes & modes )
{
    return stream << modes._modes;
}

StreamBase & operator>>( StreamBase & stream, BitModes & modes )
{
    return stream >> modes._modes;
}

ColorBase::ColorBase( const int color ) : _color( Color::FromInt( color ) ) {}

void ColorBase::SetColor( const int color )
{
    _color = Color::FromInt( color );
}

// True if the mask is exactly this colour or overlaps the friends of the player of this colour. A
// mask without any player colour is refused first, otherwise a colourless object would match an
// equally empty mask.
bool ColorBase::isFriends( const int colors ) const
{
    if ( ( colors & Color::ALL ) == 0 ) {
        return false;
    }
    return colors == _color || Players::isFriends( _color, colors );
}

StreamBase & operator<<( StreamBase & stream, const ColorBase & color )
{
    return stream << color._color;
}

// The value is stored as read, without passing Color::FromInt, so the reader of Players checks the
// colour of each record itself.
StreamBase & operator>>( StreamBase & stream, ColorBase & color )
{
    return stream >> color._color;
}

// Type and pointer change together, and a null hero gives NONE, so a focus of type HEROES has a
// hero behind it.
void Focus::Set( Heroes * hero )
{
    _type = ( hero != nullptr ) ? HEROES : NONE;
    _object = hero;
}

void Focus::Set( Castle * castle )
{
    _type = ( castle != nullptr ) ? CASTLE : NONE;
    _object = castle;
}

void Focus::Reset()
{
    _type = NONE;
    _object = nullptr;
}

void SetFocusResolver( const FocusResolver & resolver )
{
    focusResolver = resolver;
}

// Pointers mean nothing in a stored game, so the focus is written as its type and an index from
// the resolver, or -1 when there is nothing to look up.
StreamBase & operator<<( StreamBase & stream, const Focus & focus )
{
    int index = -1;
    if ( const Heroes * hero = focus.GetHeroes(); hero != nullptr && focusResolver.heroIndex != nullptr ) {
        index = focusResolver.heroIndex( *hero );
    }
    else if ( const Castle * castle = focus.GetCastle(); castle != nullptr && focusResolver.castleIndex != nullptr ) {
        index = focusResolver.castleIndex( *castle );
    }
    return stream << focus.GetType() << index;
}

// The index is turned back into a pointer at once, so the resolver must be set and able to find
// the heroes and towns before any player is read.
StreamBase & operator>>( StreamBase & stream, Focus & focus )
{
    int type = Focus::NONE;
    int index = -1;
    stream >> type >> index;

    // A focus whose hero or town is not on that tile (or an unknown type) selects nothing, so that a focus of a
    // kind never comes with a null pointer.
    focus.Reset();
    if ( type == Focus::HEROES && focusResolver.heroAt != nullptr ) {
        focus.Set( focusResolver.heroAt( index ) );
    }
    else if ( type == Focus::CASTLE && focusResolver.castleAt != nullptr ) {
        focus.Set( focusResolver.castleAt( index ) );
    }
    return stream;
}

// Takes a fresh id from the world; the friends mask starts with the player's own colour.
Player::Player( const int color ) : _color( color ), _friends( color ), _id( World::Get().GetUniq() ), _ai( std::make_shared<AI::Normal>() )
{}

// For a player about to be read from a stream: it draws no id from the world, since the record
// brings its own. The AI object must exist already, because the reader fills it in place.
Player::Player( Blank ) : _color( 0 ), _friends( 0 ), _id( 0 ), _ai( std::make_shared<AI::Normal>( AI::NONE ) ) {}

Player::~Player() = default;

std::string Player::GetName() const
{
    return _name.empty() ? GetDefaultName() : _name;
}

std::string Player::GetDefaultName() const
{
    return Color::String( _color );
}

// A name equal to the default is kept as an empty string, so GetName goes on deriving it from the
// colour.
void Player::SetName( const std::string & name )
{
    if ( name == GetDefaultName() ) {
        _name.clear();
    }
    else {
        _name = name;
    }
}

void Player::SetPlay( const bool play )
{
    if ( play ) {
        SetModes( PLAYER_IN_GAME );
    }
    else {
        ResetModes( PLAYER_IN_GAME );
    }
}

std::string Player::GetPersonalityString() const
{
    return _ai->GetPersonalityString();
}

// The field order is the stored format and must match the reader below. The cast to BitModes
// selects the base class operator; without it the call would come back to this one without end.
StreamBase & operator<<( StreamBase & stream, const Player & player )
{
    stream << static_cast<const BitModes &>( player ) << player._id << player._control << player._color << player._race << player._friends
           << player._name << player._focus;
    return AI::operator<<( stream, *player._ai );
}

StreamBase & operator>>( StreamBase & stream, Player & player )
{
    stream >> static_cast<BitModes &>( player ) >> player._id >> player._control >> player._color >> player._race >> player._friends >>
        player._name >> player._focus;
    return AI::operator>>( stream, *player._ai );
}

Players::~Players()
{
    clear();
}

void Players::clear()
{
    // The table points into the list: empty it first.
    resetTables();
    _players.clear();
    _current = 0;
}

void Players::Init( const int colors )
{
    clear();

    for ( const int color : Colors( colors ) ) {
        _players.push_back( std::make_unique<Player>( color ) );
        Set( Color::GetIndex( color ), _players.back().get() );
    }
}

// A header without kingdom colours leaves the current players untouched. Otherwise each colour
// starts as AI, and a colour open to humans gets the human bit added, which makes it an open seat
// until SetStartGame settles it.
void Players::Init( const Maps::FileInfo & info )
{
    if ( info.kingdomColors == 0 ) {
        return;
    }

    clear();

    const bool hotSeat = ( Settings::Get().GameType() & Settings::TYPE_HOTSEAT ) != 0;
    Player * firstHuman = nullptr;

    for ( const int color : Colors( info.kingdomColors ) ) {
        auto player = std::make_unique<Player>( color );
        player->SetRace( info.KingdomRace( color ) );
        player->SetControl( CONTROL_AI );
        player->SetFriends( color | info.unions[Color::GetIndex( color )] );

        if ( ( color & info.HumanOnlyColors() ) && hotSeat ) {
            player->SetControl( CONTROL_HUMAN );
        }
        else if ( color & info.AllowHumanColors() ) {
            player->SetControl( player->GetControl() | CONTROL_HUMAN );
        }

        if ( firstHuman == nullptr && ( player->GetControl() & CONTROL_HUMAN ) ) {
            firstHuman = player.get();
        }

        // The move leaves the local pointer null, so the table takes its pointer from the list.
        // The Player object itself stays where it is, also when the vector grows, which keeps both
        // the table entry and firstHuman valid.
        _players.push_back( std::move( player ) );
        Set( Color::GetIndex( color ), _players.back().get() );
    }

    // Outside hot seat the first open seat is the local player's.
    if ( firstHuman != nullptr ) {
        firstHuman->SetControl( CONTROL_HUMAN );
    }
}

// Stores the pointer without owning it; an index outside the seven slots is ignored.
void Players::Set( const int index, Player * player )
{
    if ( index >= 0 && static_cast<size_t>( index ) < playersTable.size() ) {
        playersTable[index] = player;
    }
}

// No range check here: it relies on Color::GetIndex giving 0 to 6. The slot for no colour is
// empty, so callers must expect null.
Player * Players::Get( const int color )
{
    return playersTable[Color::GetIndex( color )];
}

Player * Players::GetCurrent()
{
    return Get( _current );
}

const Player * Players::GetCurrent() const
{
    return Get( _current );
}

// One shared bit is enough: a friends mask of 5 against colours 6 has bit 4 in common and gives
// true.
bool Players::isFriends( const int color, const int colors )
{
    const Player * player = Get( color );
    return player != nullptr && ( player->GetFriends() & colors ) != 0;
}

// A colour without a player is silently skipped, here and in the two setters below; the getters
// after them return a neutral value instead.
void Players::SetPlayerRace( const int color, const int race )
{
    if ( Player * player = Get( color ); player != nullptr ) {
        player->SetRace( race );
    }
}

void Players::SetPlayerControl( const int color, const int control )
{
    if ( Player * player = Get( color ); player != nullptr ) {
        player->SetControl( control );
    }
}

void Players::SetPlayerInGame( const int color, const bool play )
{
    if ( Player * player = Get( color ); player != nullptr ) {
        player->SetPlay( play );
    }
}

int Players::GetPlayerFriends( const int color )
{
    const Player * player = Get( color );
    return player != nullptr ? player->GetFriends() : 0;
}

int Players::GetPlayerControl( const int color )
{
    const Player * player = Get( color );
    return player != nullptr ? player->GetControl() : CONTROL_NONE;
}

int Players::GetPlayerRace( const int color )
{
    const Player * player = Get( color );
    return player != nullptr ? player->GetRace() : Race::NONE;
}

bool Players::GetPlayerInGame( const int color )
{
    const Player * player = Get( color );
    return player != nullptr && player->isPlay();
}

// The value 0xFF takes players of every control. Strict wants the exact control, otherwise one
// common bit is enough: an open seat counts for CONTROL_HUMAN only when not strict.
int Players::GetColors( const int control, const bool strict ) const
{
    int colors = 0;
    for ( const auto & player : _players ) {
        const int playerControl = player->GetControl();
        if ( control == 0xFF || ( strict ? playerControl == control : ( playerControl & control ) != 0 ) ) {
            colors |= player->GetColor();
        }
    }
    return colors;
}

int Players::GetActualColors() const
{
    int colors = 0;
    for ( const auto & player : _players ) {
        if ( player->isPlay() ) {
            colors |= player->GetColor();
        }
    }
    return colors;
}

// The passes must stay separate. All chosen races leave the list before the first draw, so a
// random player standing ahead of a Knight cannot draw Knight: one of five races is left to it,
// not six.
void Players::SetStartGame()
{
    std::vector<int> races = { Race::KNIGHT, Race::BARBARIAN, Race::SORCERESS, Race::WARLOCK, Race::WIZARD, Race::NECROMANCER };

    for ( const auto & player : _players ) {
        player->SetPlay( true );
        playerFocusReset( player.get() );
    }

    // Races a player already has are not drawn for a random one.
    for ( const auto & player : _players ) {
        playerRemoveAlreadySelectedRaces( player.get(), races );
    }

    for ( const auto & player : _players ) {
        playerFixRandomRace( player.get(), races );
    }

    // Open seats that no human took.
    for ( const auto & player : _players ) {
        playerFixMultiControl( player.get() );
    }

    // Controls may have changed above, so the cached human colours are dropped and the next
    // HumanColors call counts the settled seats.
    _current = 0;
    humanColors = 0;
}

// Counts only seats that are exactly human. With no such seat the result is 0, which also means
// "not worked out", so it is computed again on each call.
int Players::HumanColors()
{
    if ( humanColors == 0 ) {
        humanColors = Settings::Get().GetPlayers().GetColors( CONTROL_HUMAN, true );
    }
    return humanColors;
}

// On a human's turn these are the friends of that player; on any other turn, the colours of all
// humans.
int Players::FriendColors()
{
    const Players & players = Settings::Get().GetPlayers();
    if ( ( players.getCurrentColor() & HumanColors() ) == 0 ) {
        return HumanColors();
    }

    const Player * player = players.GetCurrent();
    return player != nullptr ? player->GetFriends() : 0;
}

std::string Players::String() const
{
    std::string text = "Players: ";

    for ( const auto & player : _players ) {
        text += Color::String( player->GetColor() );
        text += "(";
        text += Race::String( player->GetRace() );
        text += ", ";

        switch ( player->GetControl() ) {
            case CONTROL_REMOTE:
                text += "remote";
                break;
            case CONTROL_HUMAN:
                text += "human";
                break;
            case CONTROL_AI:
                text += "ai, " + player->GetPersonalityString();
                break;
            case CONTROL_HUMAN_OR_AI:
                text += "ai|human, " + player->GetPersonalityString();
                break;
            default:
                text += "unknown";
                break;
        }

        text += "), ";
    }

    return text;
}

// The mask goes first because the reader takes the number of records from it.
StreamBase & operator<<( StreamBase & stream, const Players & players )
{
    stream << players.GetColors() << players._current;
    for ( const auto & player : players._players ) {
        stream << *player;
    }
    return stream;
}

StreamBase & operator>>( StreamBase & stream, Players & players )
{
    int colors = 0;
    int current = 0;
    stream >> colors >> current;

    // The writer puts the colours of its players into the mask, one player per colour.
    if ( ( colors & ~Color::ALL ) != 0 ) {
        ERROR_LOG( "Invalid colours of players: " << colors );
        stream.setfail( true );
        return stream;
    }

    // Read into a list of our own: a refused record leaves the players as they were.
    std::vector<std::unique_ptr<Player>> loaded;
    // Colours still owed a record. If the mask holds 1 and 4, a record of colour 1 leaves 4, and a
    // second record of colour 1 is then refused as a repeat.
    int remaining = colors;
    for ( int count = Color::Count( colors ); count > 0; --count ) {
        std::unique_ptr<Player> player( new Player( Player::Blank() ) );
        stream >> *player;
        if ( stream.fail() ) {
            ERROR_LOG( "Player record is cut short" );
            return stream;
        }

        const int color = player->GetColor();
        if ( Color::FromInt( color ) == Color::NONE || ( remaining & color ) == 0 ) {
            ERROR_LOG( "Invalid colour of a player: " << color );
            stream.setfail( true );
            return stream;
        }
        remaining &= ~color;

        loaded.push_back( std::move( player ) );
    }

    // Also a record without players is refused when what came before it was cut short.
    if ( stream.fail() ) {
        return stream;
    }

    // Clearing comes before filling, as it empties the table as well as the list. Moving the
    // vector does not move the players, so the pointers set below stay valid.
    players.clear();
    players._current = current;
    players._players = std::move( loaded );
    for ( const auto & player : players._players ) {
        Players::Set( Color::GetIndex( player->GetColor() ), player.get() );
    }

    return stream;
}
