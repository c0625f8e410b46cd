// A kingdom's two heroes for hire. A slot names a hero of the world's pool by id (72:
// nobody) and remembers the day a beaten hero of the kingdom was put back into it, so
// that a hero that retreated or surrendered stays on offer to its former kingdom on
// that day and the next.
//
// Save record of one slot, in the stream's byte order: the hero id and the surrender
// day, both unsigned 32-bit; saves of format 9800 and older carry no day (it reads 0).
// An id above 72 reads as 72. Main thread only.
#pragma once

#include <cstdint>
#include <utility>

class Heroes;
class StreamBase;

class Recruit
{
public:
    static constexpr uint32_t NONE = 72;

    Recruit() = default;
    explicit Recruit( const Heroes & hero );
    Recruit( const Heroes & hero, uint32_t surrenderDay );

    uint32_t getID() const { return _id; }
    uint32_t getSurrenderDay() const { return _surrenderDay; }
    void setSurrenderDayTmp( const uint32_t day ) { _surrenderDay = day; }

private:
    // Stored as read; the reader brings anything above NONE down to NONE.
    uint32_t _id{ NONE };
    uint32_t _surrenderDay{ 0 };

    friend StreamBase & operator<<( StreamBase & stream, const Recruit & recruit );
    friend StreamBase & operator>>( StreamBase & stream, Recruit & recruit );
};

StreamBase & operator<<( StreamBase & stream, const Recruit & recruit );
StreamBase & operator>>( StreamBase & stream, Recruit & recruit );

class Recruits : public std::pair<Recruit, Recruit>
{
public:
    // Both slots to nobody, day 0.
    void Reset();

    int GetID1() const { return static_cast<int>( first.getID() ); }
    int GetID2() const { return static_cast<int>( second.getID() ); }
    // The world's hero of the slot; null for nobody or an id the world does not know.
    Heroes * GetHero1() const;
    Heroes * GetHero2() const;
    uint32_t getSurrenderDayOfHero1() const { return first.getSurrenderDay(); }
    uint32_t getSurrenderDayOfHero2() const { return second.getSurrenderDay(); }

    // A hero goes on offer (and is marked so) with day 0; null empties the slot.
    void SetHero1( Heroes * hero );
    void SetHero2( Heroes * hero );
    // Like SetHero2, but the slot's day becomes the given day in either case.
    void SetHero2Tmp( Heroes * hero, uint32_t day );

    // A beaten hero goes back on offer in the slot of the older surrender (slot 1 on a tie).
    void appendSurrenderedHero( Heroes & hero, uint32_t day );
};
