// Scripted actions attached to a map tile: each runs when a hero visits the tile, before
// the object's own action, and may show a message, hand over resources or an artifact,
// or let only some colours (or no computer player) through. The world keeps one list per
// tile index; nothing in a map file makes them, they come only from saved games.
//
// A list owns its actions: clearing or destroying it deletes them. The Action functions
// take the action by pointer because a list may hold any kind; a missing action refuses.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "artifact.h"
#include "resource.h"

class Heroes;
class StreamBase;

class ActionSimple
{
public:
    // The stored type of an action; any other value reads back as a plain ActionSimple.
    enum : int32_t
    {
        ACTION_UNKNOWN = 0,
        ACTION_DEFAULT = 1,
        ACTION_ACCESS = 2,
        ACTION_MESSAGE = 3,
        ACTION_RESOURCES = 4,
        ACTION_ARTIFACT = 5
    };

    explicit ActionSimple( const int32_t type = ACTION_UNKNOWN ) : _type( type ) {}
    ActionSimple( const ActionSimple & ) = default;
    ActionSimple & operator=( const ActionSimple & ) = default;
    virtual ~ActionSimple() = default;

    int32_t GetType() const { return _type; }
    uint32_t GetUID() const { return _uid; }
    void SetUID( const uint32_t uid ) { _uid = uid; }

protected:
    uint32_t _uid{ 0 };
    int32_t _type;

    friend StreamBase & operator<<( StreamBase & stream, const ActionSimple & action );
    friend StreamBase & operator>>( StreamBase & stream, ActionSimple & action );
};

// Shows its message; the tile's object action goes ahead only when it is enabled.
class ActionDefault : public ActionSimple
{
public:
    ActionDefault() : ActionSimple( ACTION_DEFAULT ) {}

    // Shows the message when there is one; returns enabled, false for a missing action.
    static bool Action( const ActionDefault * action );

    bool enabled{ true };
    std::string message;
};

// Lets the heroes of some colours through, optionally once per kingdom and never a computer player's.
class ActionAccess : public ActionSimple
{
public:
    ActionAccess() : ActionSimple( ACTION_ACCESS ) {}

    // Whether the hero may go on to the object at the map index. A second visit of a single-visit tile by the same
    // kingdom is refused without a message; otherwise the message shows before the colour is judged.
    static bool Action( const ActionAccess * action, const int32_t index, Heroes & hero );

    // A mask of colour bits; all six by default.
    int32_t colors{ 63 };
    bool allowComputer{ true };
    bool singleVisit{ false };
    std::string message;
};

class ActionMessage : public ActionSimple
{
public:
    ActionMessage() : ActionSimple( ACTION_MESSAGE ) {}

    // Shows the message when there is one; true, false for a missing action.
    static bool Action( const ActionMessage * action );

    std::string message;
};

// Resources handed to the first kingdom whose hero comes by.
class ActionResources : public ActionSimple
{
public:
    ActionResources() : ActionSimple( ACTION_RESOURCES ) {}

    // Gives the resources to the hero's kingdom and empties them; false when there is nothing to give.
    static bool Action( ActionResources * action, Heroes & hero );

    Funds resources;
    std::string message;
};

// An artifact handed to the first hero who comes by.
class ActionArtifact : public ActionSimple
{
public:
    ActionArtifact() : ActionSimple( ACTION_ARTIFACT ) {}

    // The hero picks the artifact up (a message shows first when there is one) and the action is left empty; false
    // when it holds no artifact.
    static bool Action( ActionArtifact * action, Heroes & hero );

    Artifact artifact{ Artifact::UNKNOWN };
    std::string message;
};

// The actions of one tile in the order they run; the list owns them.
class ListActions
{
public:
    using Items = std::list<std::unique_ptr<ActionSimple>>;

    ListActions() = default;
    ListActions( ListActions && ) noexcept = default;
    ListActions & operator=( ListActions && ) noexcept = default;
    ListActions( const ListActions & ) = delete;
    ListActions & operator=( const ListActions & ) = delete;
    ~ListActions() = default;

    void push_back( std::unique_ptr<ActionSimple> action ) { _actions.push_back( std::move( action ) ); }
    void clear() { _actions.clear(); }
    size_t size() const { return _actions.size(); }
    bool empty() const { return _actions.empty(); }

    Items::const_iterator begin() const { return _actions.begin(); }
    Items::const_iterator end() const { return _actions.end(); }
    Items::iterator begin() { return _actions.begin(); }
    Items::iterator end() { return _actions.end(); }

private:
    Items _actions;
};

// The tile action lists of a map by tile index, in increasing index order.
using MapActions = std::map<int32_t, ListActions>;

// Each record starts with the action's type, then its unique id. A list is its count, then for each action a type
// tag followed by the action's own record, so the type appears twice in a row; the tag alone picks the kind read.
// A list whose count cannot fit in the bytes left reads as empty; a read stops at the first action that runs past
// the data. Both set the fail bit.
StreamBase & operator<<( StreamBase & stream, const ActionSimple & action );
StreamBase & operator>>( StreamBase & stream, ActionSimple & action );
StreamBase & operator<<( StreamBase & stream, const ActionDefault & action );
StreamBase & operator>>( StreamBase & stream, ActionDefault & action );
StreamBase & operator<<( StreamBase & stream, const ActionAccess & action );
StreamBase & operator>>( StreamBase & stream, ActionAccess & action );
StreamBase & operator<<( StreamBase & stream, const ActionMessage & action );
StreamBase & operator>>( StreamBase & stream, ActionMessage & action );
StreamBase & operator<<( StreamBase & stream, const ActionResources & action );
StreamBase & operator>>( StreamBase & stream, ActionResources & action );
StreamBase & operator<<( StreamBase & stream, const ActionArtifact & action );
StreamBase & operator>>( StreamBase & stream, ActionArtifact & action );
StreamBase & operator<<( StreamBase & stream, const ListActions & list );
StreamBase & operator>>( StreamBase & stream, ListActions & list );
