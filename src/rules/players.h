// Who plays a game: one Player per colour taking part, and the Players list of the
// current game with the colour whose turn it is. Three small bases shared by the
// game's things live here too: BitModes (a word of mode flags), Control (who
// controls a thing) and ColorBase (the colour that owns a thing).
//
// There is only one Players: the one inside the settings. It owns its players and
// keeps a process-wide player table (one slot per colour of color.h, the seventh
// slot for no colour always empty), so that any code finds the player of a colour
// without the settings, and a cache of the human colours. Both are emptied
// whenever the list is cleared, rebuilt or read.
//
// Saved-game records go through StreamBase in the stream's byte order. A Players
// record is refused whole (the stream's fail bit set, the players left as they
// were) when its colour mask or a player's colour is not what the writer produces.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Castle;
class Heroes;
class StreamBase;

namespace AI {
    class Base;
}

namespace Maps {
    class FileInfo;
}

class BitModes
{
public:
    uint32_t GetModes() const { return _modes; }
    // True when any of the flags is set.
    bool Modes( const uint32_t flags ) const { return ( _modes & flags ) != 0; }
    void SetModes( const uint32_t flags ) { _modes |= flags; }
    void ResetModes( const uint32_t flags ) { _modes &= ~flags; }

protected:
    uint32_t _modes{ 0 };

    friend StreamBase & operator<<( StreamBase & stream, const BitModes & modes );
    friend StreamBase & operator>>( StreamBase & stream, BitModes & modes );
};

// Control values are bit sets.
enum : int
{
    CONTROL_NONE = 0,
    CONTROL_HUMAN = 1,
    CONTROL_REMOTE = 2,
    CONTROL_AI = 4,
    // A seat open to a human that the computer takes when no human claims it; only before the game starts.
    CONTROL_HUMAN_OR_AI = CONTROL_HUMAN | CONTROL_AI
};

class Control
{
public:
    virtual int GetControl() const = 0;
    virtual ~Control() = default;

    bool isControlHuman() const { return ( GetControl() & CONTROL_HUMAN ) != 0; }
    bool isControlAI() const { return ( GetControl() & CONTROL_AI ) != 0; }
    bool isControlRemote() const { return ( GetControl() & CONTROL_REMOTE ) != 0; }
    bool isControlLocal() const { return !isControlRemote(); }
};

// The colour that owns a thing: a single colour bit or 0 when set through SetColor.
class ColorBase
{
public:
    explicit ColorBase( int color = 0 );

    // Anything but a single colour bit becomes 0.
    void SetColor( int color );

    // False for a mask without any of the six colours; true for the own colour; otherwise whether the player of
    // the own colour counts any of the given colours among its allies.
    bool isFriends( int colors ) const;

protected:
    int _color;

    friend StreamBase & operator<<( StreamBase & stream, const ColorBase & color );
    friend StreamBase & operator>>( StreamBase & stream, ColorBase & color );
};

// What a player has selected on the adventure screen. The hero or town belongs to the world.
class Focus
{
public:
    enum : int
    {
        NONE = 0,
        HEROES = 1,
        CASTLE = 2
    };

    int GetType() const { return _type; }
    // Null unless the focus is of that kind.
    Heroes * GetHeroes() const { return _type == HEROES ? static_cast<Heroes *>( _object ) : nullptr; }
    Castle * GetCastle() const { return _type == CASTLE ? static_cast<Castle *>( _object ) : nullptr; }

    // A null pointer leaves nothing selected.
    void Set( Heroes * hero );
    void Set( Castle * castle );
    void Reset();

private:
    int _type{ NONE };
    void * _object{ nullptr };
};

// How a focus finds its map place: the tile index of a hero or town when saved, and the hero or town on a tile
// when read. The program's start-up (Game::Init) registers the world's; while none are registered a focus saves the
// index -1 and reads back as nothing. Each member may be null.
struct FocusResolver
{
    int ( *heroIndex )( const Heroes & hero ) = nullptr;
    int ( *castleIndex )( const Castle & castle ) = nullptr;
    Heroes * ( *heroAt )( int index ) = nullptr;
    Castle * ( *castleAt )( int index ) = nullptr;
};

void SetFocusResolver( const FocusResolver & resolver );

// The focus record: its type and the tile index of the hero or town (-1 for nothing). A focus read back is
// resolved to what stands on that tile now, so the world is read before the players.
StreamBase & operator<<( StreamBase & stream, const Focus & focus );
StreamBase & operator>>( StreamBase & stream, Focus & focus );

class Players;

class Player : public Control, public BitModes
{
public:
    // Mode flags.
    enum : uint32_t
    {
        PLAYER_IN_GAME = 0x00002000
    };

    // Friends with itself only, no control, no race, a new id and a new opponent object.
    explicit Player( int color = 0 );
    Player( const Player & ) = delete;
    Player & operator=( const Player & ) = delete;
    ~Player() override;

    int GetControl() const override { return _control; }
    int GetColor() const { return _color; }
    int GetRace() const { return _race; }
    int GetFriends() const { return _friends; }
    uint32_t GetID() const { return _id; }

    // The stored name, or the colour's name when none is stored.
    std::string GetName() const;
    std::string GetDefaultName() const;

    void SetControl( const int control ) { _control = control; }
    void SetColor( const int color ) { _color = color; }
    void SetRace( const int race ) { _race = race; }
    void SetFriends( const int friends ) { _friends = friends; }

    // The colour's own name is not stored, so that it always shows in the current language.
    void SetName( const std::string & name );

    bool isPlay() const { return Modes( PLAYER_IN_GAME ); }
    void SetPlay( bool play );

    Focus & GetFocus() { return _focus; }
    const Focus & GetFocus() const { return _focus; }

    std::string GetPersonalityString() const;

private:
    int _control{ CONTROL_NONE };
    int _color;
    int _race{ 0 };
    int _friends;
    std::string _name;
    uint32_t _id;
    Focus _focus;
    std::shared_ptr<AI::Base> _ai;

    // A blank for a saved record to fill: it takes no id from the world's counter and
    // draws no personality, so that reading a game moves neither.
    struct Blank
    {};
    explicit Player( Blank );

    friend StreamBase & operator>>( StreamBase & stream, Players & players );
    friend StreamBase & operator<<( StreamBase & stream, const Player & player );
    friend StreamBase & operator>>( StreamBase & stream, Player & player );
};

// The player record: modes, id, control, colour, race, friends, name, focus and the opponent's personality.
StreamBase & operator<<( StreamBase & stream, const Player & player );
StreamBase & operator>>( StreamBase & stream, Player & player );

class Players
{
public:
    Players() = default;
    Players( const Players & ) = delete;
    Players & operator=( const Players & ) = delete;
    ~Players();

    // Deletes every player and empties the player table and the human colour cache.
    void clear();

    // One player with the defaults for every colour of the mask, in colour order.
    void Init( int colors );

    // The players of a map header; a header without colours changes nothing.
    void Init( const Maps::FileInfo & info );

    // Stores a player in a slot of the player table (not in the list).
    static void Set( int index, Player * player );
    // The player of a colour from the player table, or null.
    static Player * Get( int color );

    const std::vector<std::unique_ptr<Player>> & getVector() const { return _players; }

    int getCurrentColor() const { return _current; }
    // The turn loop sets the colour in turn, and -1 between turns.
    void setCurrentColor( const int color ) { _current = color; }

    Player * GetCurrent();
    const Player * GetCurrent() const;

    // Whether the player of the colour exists and counts any of the colours among its friends.
    static bool isFriends( int color, int colors );

    static void SetPlayerRace( int color, int race );
    static void SetPlayerControl( int color, int control );
    static void SetPlayerInGame( int color, bool play );

    // 0 (false) for a colour without a player.
    static int GetPlayerFriends( int color );
    static int GetPlayerControl( int color );
    static int GetPlayerRace( int color );
    static bool GetPlayerInGame( int color );

    // The colours of the players selected by control: every player for 255, with `strict` those of exactly that
    // control, otherwise those whose control shares a bit with it.
    int GetColors( int control = 0xFF, bool strict = false ) const;
    // The colours of the players still in the game.
    int GetActualColors() const;

    // Once, when the scenario begins: everybody plays, focus is reset, random races are drawn without repeating a
    // race that is taken while untaken ones remain, and open seats go to the computer.
    void SetStartGame();

    // The colours of the settings' players whose control is exactly human; worked out again while it is 0.
    static int HumanColors();
    // What the screen may show: the current player's friends when a human is in turn, otherwise the human colours.
    static int FriendColors();

    // A one-line description for logs.
    std::string String() const;

private:
    std::vector<std::unique_ptr<Player>> _players;
    int _current{ 0 };

    friend StreamBase & operator<<( StreamBase & stream, const Players & players );
    friend StreamBase & operator>>( StreamBase & stream, Players & players );
};

// The colours of all players, the current colour, then one player record per player. The count of records is the
// number of colours in the mask.
StreamBase & operator<<( StreamBase & stream, const Players & players );
StreamBase & operator>>( StreamBase & stream, Players & players );
