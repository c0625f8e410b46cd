/*
 * Ties the resource ids to their names, sprite frames and Funds members through one constant
 * table, and does the money arithmetic. Lookups by id or frame scan that table, and the checks
 * that treat all seven amounts alike loop over it through member pointers. Sums, differences and
 * products instead pass through one helper that names each member, works in 64 bits and clamps the
 * result to 32. The binary operators copy the left side and reuse their compound forms, so the
 * clamping rule is kept in one place.
 */
#include "resource.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "rand.h"
#include "serialize.h"
#include "translations.h"

namespace {
    struct ResourceInfo
    {
        int id;
        const char * name;
        // Frame of the resource pile in "OBJNRSRC.ICN".
        uint32_t mapSprite;
        // Frame of the icon in "RESOURCE.ICN".
        uint32_t icon;
        // Pointer to the member of Funds that holds this resource, which lets loops over the table
        // reach the amount in any Funds object.
        int32_t Funds::*amount;
    };

    // One row per resource in the order of the id bits, which is also the storage order
    // of Funds, so that row i is the resource whose id is bit i.
    constexpr std::array<ResourceInfo, 7> resourceTable{ {
        { Resource::WOOD, "Wood", 1, 0, &Funds::wood },
        { Resource::MERCURY, "Mercury", 3, 1, &Funds::mercury },
        { Resource::ORE, "Ore", 5, 2, &Funds::ore },
        { Resource::SULFUR, "Sulfur", 7, 3, &Funds::sulfur },
        { Resource::CRYSTAL, "Crystal", 9, 4, &Funds::crystal },
        { Resource::GEMS, "Gems", 11, 5, &Funds::gems },
        { Resource::GOLD, "Gold", 13, 6, &Funds::gold },
    } };

    // The row of a resource id, or null for anything that is not exactly one resource bit.
    const ResourceInfo * findResource( const int resource )
    {
        // Ids are compared whole, so 0 and combined masks such as WOOD | GOLD (65) find no row.
        for ( const ResourceInfo & info : resourceTable ) {
            if ( info.id == resource ) {
                return &info;
            }
        }
        return nullptr;
    }

    // The value must already have been worked out in 64 bits; clamping cannot repair a 32-bit
    // overflow that has happened before the call.
    int32_t saturateToInt32( const int64_t value )
    {
        return static_cast<int32_t>(
            std::clamp<int64_t>( value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max() ) );
    }

    // Each amount by name rather than through the table, so that the seven independent
    // sums compile to straight-line code: prices are multiplied by the thousand when the
    // computer players weigh what to buy.
    template <typename Operation>
    Funds & combineAmounts( Funds & funds, const Funds & other, Operation operation )
    {
        // Each member is read from both sides before it is written and no later line reads it
        // again, so funds and other may be the same object, as in the multiplication below.
        funds.wood = saturateToInt32( operation( funds.wood, other.wood ) );
        funds.mercury = saturateToInt32( operation( funds.mercury, other.mercury ) );
        funds.ore = saturateToInt32( operation( funds.ore, other.ore ) );
        funds.sulfur = saturateToInt32( operation( funds.sulfur, other.sulfur ) );
        funds.crystal = saturateToInt32( operation( funds.crystal, other.crystal ) );
        funds.gems = saturateToInt32( operation( funds.gems, other.gems ) );
        funds.gold = saturateToInt32( operation( funds.gold, other.gold ) );
        return funds;
    }
} // namespace

const char * Resource::String( const int resource )
{
    const ResourceInfo * info = findResource( resource );
    // The table holds the English text and the translation is looked up on every call.
    return info != nullptr ? Translation::gettext( info->name ) : "Unknown";
}

const char * Resource::getDescription()
{
    return Translation::gettext(
        "There are seven resources in Valdrath, used to build and improves castles, purchase troops and recruit heroes. Gold is the "
        "most common, required for virtually everything. Wood and ore are used for most buildings. Gems, Mercury, Sulfur and "
        "Crystal are rare magical resources used for the most powerful creatures and buildings." );
}

uint32_t Resource::GetIndexSprite( const int resource )
{
    const ResourceInfo * info = findResource( resource );
    return info != nullptr ? info->mapSprite : 0;
}

int Resource::FromIndexSprite( const uint32_t index )
{
    // Frames must match exactly: 5 gives ORE, while 0 and the even frames match no row.
    for ( const ResourceInfo & info : resourceTable ) {
        if ( info.mapSprite == index ) {
            return info.id;
        }
    }
    return UNKNOWN;
}

uint32_t Resource::getIconIcnIndex( const int resource )
{
    const ResourceInfo * info = findResource( resource );
    // Frame 0 is also the wood icon, so the result does not tell a bad id from wood, and
    // converting it back gives WOOD.
    return info != nullptr ? info->icon : 0;
}

int Resource::getResourceTypeFromIconIndex( const uint32_t index )
{
    for ( const ResourceInfo & info : resourceTable ) {
        if ( info.icon == index ) {
            return info.id;
        }
    }
    return UNKNOWN;
}

int Resource::Rand( const bool withGold )
{
    // Gold is the last row, so a draw limited to 6 leaves it out. A draw of 3 picks row 2, which
    // is ORE; moving gold in the table would break this.
    const uint32_t drawn = ::Rand::Get( 1, withGold ? 7 : 6 );
    return resourceTable[drawn - 1].id;
}

// The parameters start with ore but the members start with wood; the initialisers pair them by
// name, in the order the members are declared.
Funds::Funds( const int32_t ore_, const int32_t wood_, const int32_t mercury_, const int32_t sulfur_, const int32_t crystal_,
              const int32_t gems_, const int32_t gold_ )
    : wood( wood_ ), mercury( mercury_ ), ore( ore_ ), sulfur( sulfur_ ), crystal( crystal_ ), gems( gems_ ), gold( gold_ )
{}

Funds::Funds( const int resource, const uint32_t count )
{
    // All members are already 0 from their default initialisers here, so an unknown id leaves
    // empty Funds. A count above 2147483647 is stored as 2147483647.
    int32_t * amount = GetPtr( resource );
    if ( amount != nullptr ) {
        *amount = saturateToInt32( count );
    }
}

Funds::Funds( const cost_t & cost )
    : wood( cost.wood ), mercury( cost.mercury ), ore( cost.ore ), sulfur( cost.sulfur ), crystal( cost.crystal ), gems( cost.gems ),
      gold( cost.gold )
{}

// The count is signed and stored as it is, so a negative one stays negative.
Funds::Funds( const ResourceCount & resourceCount )
{
    int32_t * amount = GetPtr( resourceCount.resourceType );
    if ( amount != nullptr ) {
        *amount = resourceCount.count;
    }
}

Funds & Funds::operator=( const cost_t & cost )
{
    // The right side is already a Funds, so this calls the implicit copy assignment and does not
    // recurse.
    return *this = Funds( cost );
}

// The pointer leads into this object, so it is valid only as long as the object lives, and writing
// through it bypasses the clamping of the operators.
int32_t * Funds::GetPtr( const int resource )
{
    const ResourceInfo * info = findResource( resource );
    return info != nullptr ? &( this->*info->amount ) : nullptr;
}

// By name rather than through the table: every price check of the town screens and the
// computer players reads seven amounts here.
int32_t Funds::Get( const int resource ) const
{
    switch ( resource ) {
        case Resource::WOOD:
            return wood;
        case Resource::MERCURY:
            return mercury;
        case Resource::ORE:
            return ore;
        case Resource::SULFUR:
            return sulfur;
        case Resource::CRYSTAL:
            return crystal;
        case Resource::GEMS:
            return gems;
        case Resource::GOLD:
            return gold;
        default:
            return 0;
    }
}

Funds Funds::operator+( const Funds & other ) const
{
    Funds sum( *this );
    return sum += other;
}

Funds & Funds::operator+=( const Funds & other )
{
    // The 64-bit parameters widen both amounts before they are added, so 2147483647 + 1 is
    // computed exactly and then held at 2147483647.
    return combineAmounts( *this, other, []( const int64_t a, const int64_t b ) { return a + b; } );
}

Funds Funds::operator-( const Funds & other ) const
{
    Funds difference( *this );
    return difference -= other;
}

Funds & Funds::operator-=( const Funds & other )
{
    return combineAmounts( *this, other, []( const int64_t a, const int64_t b ) { return a - b; } );
}

Funds Funds::operator*( const uint32_t factor ) const
{
    Funds product( *this );
    return product *= factor;
}

// For example, 1000 gold times 3000000 is 3000000000, which is stored as 2147483647.
Funds & Funds::operator*=( const uint32_t factor )
{
    // Both operands fit in 32 bits, so their product fits in 64.
    return combineAmounts( *this, *this, [factor]( const int64_t amount, const int64_t ) { return amount * factor; } );
}

// This is not a total order: with 5 wood against 5 ore, neither side is >= the other, so a false
// result does not mean that the other Funds is larger.
bool Funds::operator>=( const Funds & other ) const
{
    return std::all_of( resourceTable.begin(), resourceTable.end(),
                        [this, &other]( const ResourceInfo & info ) { return this->*info.amount >= other.*info.amount; } );
}

int32_t Funds::getLowestQuotient( const Funds & cost ) const
{
    // In 64 bits: the smallest amount divided by -1 does not fit in 32.
    int64_t quotient = gold;
    if ( cost.gold != 0 ) {
        // Whole division: 2500 gold at a price of 1000 starts the quotient at 2.
        quotient = static_cast<int64_t>( gold ) / cost.gold;
    }

    // Resources the cost does not ask for are skipped, which also avoids dividing by zero.
    // Continuing the example, 9 wood at a price of 5 lowers the quotient from 2 to 1. A negative
    // holding can make it negative: -7 / 5 gives -1.
    for ( const int32_t Funds::*amount : { &Funds::wood, &Funds::ore, &Funds::crystal, &Funds::gems, &Funds::mercury, &Funds::sulfur } ) {
        if ( cost.*amount > 0 ) {
            quotient = std::min<int64_t>( quotient, this->*amount / cost.*amount );
        }
    }
    return saturateToInt32( quotient );
}

int Funds::GetValidItems() const
{
    // Ids are single bits, so OR collects them without clashes: 5 wood and -10 gold give 1 | 64 =
    // 65.
    int result = 0;
    for ( const ResourceInfo & info : resourceTable ) {
        if ( this->*info.amount != 0 ) {
            result |= info.id;
        }
    }
    return result;
}

uint32_t Funds::GetValidItemsCount() const
{
    return static_cast<uint32_t>( std::count_if( resourceTable.begin(), resourceTable.end(),
                                                 [this]( const ResourceInfo & info ) { return this->*info.amount != 0; } ) );
}

Funds & Funds::Trim()
{
    for ( const ResourceInfo & info : resourceTable ) {
        // A reference, so that the clamped amount is written back into this object.
        int32_t & amount = this->*info.amount;
        amount = std::max( amount, 0 );
    }
    return *this;
}

Funds & Funds::Reset()
{
    return *this = Funds();
}

std::string Funds::String() const
{
    return "ore: " + std::to_string( ore ) + ", wood: " + std::to_string( wood ) + ", mercury: " + std::to_string( mercury ) +
           ", sulfur: " + std::to_string( sulfur ) + ", crystal: " + std::to_string( crystal ) + ", gems: " + std::to_string( gems ) +
           ", gold: " + std::to_string( gold );
}

// The order here must match the reading operator exactly, because the record carries no resource
// ids; changing either one alone would swap amounts on loading.
StreamBase & operator<<( StreamBase & stream, const Funds & funds )
{
    return stream << funds.wood << funds.mercury << funds.ore << funds.sulfur << funds.crystal << funds.gems << funds.gold;
}

StreamBase & operator>>( StreamBase & stream, Funds & funds )
{
    // Any seven numbers are a valid record: treasuries and differences may be negative.
    return stream >> funds.wood >> funds.mercury >> funds.ore >> funds.sulfur >> funds.crystal >> funds.gems >> funds.gold;
}
