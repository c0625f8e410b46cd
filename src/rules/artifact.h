// An artifact a hero carries: an id into the artifact table. This is the least the
// spell rules need (the ids of the artifacts that cut spell costs); the artifact table
// itself, the extra value of scrolls and the artifact streams join it later.
#pragma once

class Artifact
{
public:
    enum type_t : int
    {
        EVIL_EYE = 41,
        SKULLCAP = 44,
        SNAKE_RING = 51,
        ELEMENTAL_RING = 54,
        // No artifact: the id of an empty slot.
        UNKNOWN = 103
    };

    constexpr Artifact( const int id ) : _id( id ) {}

    constexpr int GetID() const { return _id; }

    constexpr bool operator==( const Artifact & other ) const { return _id == other._id; }
    constexpr bool operator!=( const Artifact & other ) const { return _id != other._id; }

private:
    int _id;
};
