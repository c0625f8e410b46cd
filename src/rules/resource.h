// The seven resources and the money type of the whole game.
//
// A resource is named by one bit, so that a set of resources is the OR of their ids.
// Funds holds one amount of each resource: treasuries, prices, incomes and rewards
// are all Funds, handled by value. Amounts are signed (a difference of two Funds may
// be negative) and every sum, difference and price-times-count product is worked out
// in 64 bits and held at the 32-bit limits, so that neither a treasury nor a price
// for a huge stack ever wraps round to the other sign.
//
// cost_t is the packed price of the static rule tables; it widens into Funds on use.
// Every function accepts any int as a resource id: one that is not a resource reads
// as 0, writes nothing and is named "Unknown".
#pragma once

#include <cstdint>
#include <string>

class StreamBase;

// The packed price of a static rule table: gold, then one byte for each other resource.
struct cost_t
{
    uint16_t gold;
    uint8_t wood;
    uint8_t mercury;
    uint8_t ore;
    uint8_t sulfur;
    uint8_t crystal;
    uint8_t gems;
};

// One amount of one resource, as a map tile reports it.
struct ResourceCount
{
    ResourceCount() = default;
    ResourceCount( const int32_t resourceType_, const int32_t count_ ) : resourceType( resourceType_ ), count( count_ ) {}

    int32_t resourceType{ 0 };
    int32_t count{ 0 };
};

namespace Resource {
    enum : int
    {
        UNKNOWN = 0,
        WOOD = 1,
        MERCURY = 2,
        ORE = 4,
        SULFUR = 8,
        CRYSTAL = 16,
        GEMS = 32,
        GOLD = 64
    };

    // The translated name; "Unknown", untranslated, for anything else.
    const char * String( int resource );
    // The translated help text of the resource dialog element.
    const char * getDescription();

    // The frame of the resource pile in "OBJNRSRC.ICN" (odd frames 1 to 13); 0 for
    // anything else. FromIndexSprite gives the resource of such a frame, 0 for any
    // other frame.
    uint32_t GetIndexSprite( int resource );
    int FromIndexSprite( uint32_t index );

    // The frame of the resource's icon in "RESOURCE.ICN" (0 to 6); anything else gets
    // the wood icon. getResourceTypeFromIconIndex gives the resource of an icon frame,
    // 0 above 6.
    uint32_t getIconIcnIndex( int resource );
    int getResourceTypeFromIconIndex( uint32_t index );

    // A resource with equal chance among the seven, or among the six others when gold is
    // not allowed; from the calling thread's ordinary generator.
    int Rand( bool withGold );
} // namespace Resource

class Funds
{
public:
    Funds() = default;
    // Ore comes first here, unlike the storage order below: Funds( 0, 10, 0, 0, 0, 0, 1000 )
    // is 10 wood and 1000 gold.
    Funds( int32_t ore_, int32_t wood_, int32_t mercury_, int32_t sulfur_, int32_t crystal_, int32_t gems_, int32_t gold_ );
    // Only that resource, set to the count (held at the 32-bit limit); nothing for an id
    // that is not a resource.
    Funds( int resource, uint32_t count );
    Funds( const cost_t & cost );
    Funds( const ResourceCount & resourceCount );

    Funds & operator=( const cost_t & cost );

    // The amount of a resource; null (GetPtr) or 0 (Get) for an id that is not one.
    int32_t * GetPtr( int resource );
    int32_t Get( int resource ) const;

    Funds operator+( const Funds & other ) const;
    Funds & operator+=( const Funds & other );
    Funds operator-( const Funds & other ) const;
    Funds & operator-=( const Funds & other );
    // A price times a count: every amount multiplied, held at the 32-bit limits.
    Funds operator*( uint32_t factor ) const;
    Funds & operator*=( uint32_t factor );

    // Every amount is at least the other's: whether a price can be paid.
    bool operator>=( const Funds & other ) const;

    // How many times the cost can be paid: at most the gold held divided by the gold
    // asked (or the gold held when no gold is asked), and at most the held amount of
    // each other resource the cost asks for divided by the amount asked.
    int32_t getLowestQuotient( const Funds & cost ) const;

    // The set of resources whose amount is not 0, and how many they are (negative
    // amounts count).
    int GetValidItems() const;
    uint32_t GetValidItemsCount() const;

    // Negative amounts become 0.
    Funds & Trim();
    Funds & Reset();

    // A diagnostic text in the constructor's order: "ore: 0, wood: 10, ...".
    std::string String() const;

    // Storage order: the order of the saved-game record.
    int32_t wood{ 0 };
    int32_t mercury{ 0 };
    int32_t ore{ 0 };
    int32_t sulfur{ 0 };
    int32_t crystal{ 0 };
    int32_t gems{ 0 };
    int32_t gold{ 0 };
};

// Saved-game record: the seven amounts as signed 32-bit integers in storage order.
StreamBase & operator<<( StreamBase & stream, const Funds & funds );
StreamBase & operator>>( StreamBase & stream, Funds & funds );
