/*
 * Fills, empties, looks up and streams the two hire slots. A slot keeps a hero's id and not a
 * pointer, so GetHero1 and GetHero2 ask the world on each call. The setters and
 * appendSurrenderedHero mark the hero as offered before storing the id.
 */
#include "recruits.h"

#include "game.h"
#include "heroes.h"
#include "serialize.h"
#include "world.h"

namespace {
    // Saves before this version keep no surrender day in a slot.
    constexpr uint16_t FIRST_VERSION_WITH_SURRENDER_DAY = 9801;

    void markOfferedForHire( Heroes & hero )
    {
        hero.SetModes( Heroes::OFFERED_FOR_HIRE );
    }

    Heroes * recruitHeroOfId( const uint32_t id )
    {
        // Ids 0 to 71 reach the world.
        return id < Recruit::NONE ? world.GetHeroes( static_cast<int>( id ) ) : nullptr;
    }
} // namespace

Recruit::Recruit( const Heroes & hero ) : Recruit( hero, 0 ) {}

// A negative id turns into a huge unsigned value, so -1 also ends up as NONE.
Recruit::Recruit( const Heroes & hero, const uint32_t surrenderDay )
    : _id( static_cast<uint32_t>( hero.GetID() ) <= NONE ? static_cast<uint32_t>( hero.GetID() ) : NONE ), _surrenderDay( surrenderDay )
{}

void Recruits::Reset()
{
    first = Recruit();
    second = Recruit();
}

Heroes * Recruits::GetHero1() const
{
    return recruitHeroOfId( first.getID() );
}

Heroes * Recruits::GetHero2() const
{
    return recruitHeroOfId( second.getID() );
}

void Recruits::SetHero1( Heroes * hero )
{
    if ( hero == nullptr ) {
        first = Recruit();
        return;
    }
    markOfferedForHire( *hero );
    first = Recruit( *hero );
}

void Recruits::SetHero2( Heroes * hero )
{
    if ( hero == nullptr ) {
        second = Recruit();
        return;
    }
    markOfferedForHire( *hero );
    second = Recruit( *hero );
}

void Recruits::SetHero2Tmp( Heroes * hero, const uint32_t day )
{
    SetHero2( hero );
    // Comes second because SetHero2 builds a new slot with day 0.
    second.setSurrenderDayTmp( day );
}

void Recruits::appendSurrenderedHero( Heroes & hero, const uint32_t day )
{
    markOfferedForHire( hero );
    // The slot whose hero went on offer earlier gives way.
    if ( second.getSurrenderDay() < first.getSurrenderDay() ) {
        // First day 5 and second day 3 put the hero here; 3 and 5, or 4 and 4, use the first slot.
        second = Recruit( hero, day );
    }
    else {
        first = Recruit( hero, day );
    }
}

StreamBase & operator<<( StreamBase & stream, const Recruit & recruit )
{
    return stream << recruit._id << recruit._surrenderDay;
}

StreamBase & operator>>( StreamBase & stream, Recruit & recruit )
{
    stream >> recruit._id;
    if ( recruit._id > Recruit::NONE ) {
        recruit._id = Recruit::NONE;
    }

    // Cleared first so that an older save leaves no earlier day in a reused slot.
    recruit._surrenderDay = 0;
    if ( Game::GetLoadVersion() >= FIRST_VERSION_WITH_SURRENDER_DAY ) {
        stream >> recruit._surrenderDay;
    }
    return stream;
}
