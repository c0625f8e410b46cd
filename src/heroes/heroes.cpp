/*
 * Builds the heroes, takes them into a kingdom, lets them go again and answers lookups over the
 * list of them. AllHeroes::Init() fills that list in id order, which VecHeroes::Get() uses as its
 * fast path. GetFreeman() picks a hero of colour 0, Recruit() gives a hero its colour, place, tile
 * and kingdom, and SetFreeman() takes these away. Mode flags carry state between the calls:
 * SetFreeman() can leave KEEP_MOVE_POINTS for Recruit(), and GetFreeman() filters its candidates
 * by two others.
 */
#include "heroes.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "ai.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "direction.h"
#include "kingdom.h"
#include "logging.h"
#include "maps_tiles.h"
#include "monster.h"
#include "race.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "translations.h"
#include "world.h"

namespace {
    // The default names of the ids, through the translation catalogue.
    constexpr std::array<const char *, Heroes::UNKNOWN + 1> heroDefaultNames = {
        // Knights
        "Aldmar", "Berrin", "Calvenor", "Dessaly", "Edwyth", "Fenmarch", "Garowen", "Hollis", "Ismera",
        // Barbarians
        "Brugath", "Krosska", "Thurnok", "Vahlga", "Drokkar", "Hruna", "Skarvik", "Tollgar", "Urzha",
        // Sorceresses
        "Ilvarra", "Syleth", "Mirevane", "Caelith", "Wrenna", "Pellandra", "Fiorell", "Talvessa", "Amberlis",
        // Warlocks
        "Morvaunt", "Zekhar", "Dravisk", "Obrath", "Velkuun", "Xandrel", "Kethrax", "Soruun", "Grimvald",
        // Wizards
        "Quillon", "Besmarin", "Orrisel", "Thalomew", "Ennick", "Sarvander", "Pellimor", "Corymbas", "Idrasso",
        // Necromancers
        "Mortessa", "Vexhollow", "Sablecrane", "Ghulvane", "Cadavrin", "Nethis", "Ossira", "Grevaul", "Duskwane",
        // Campaign heroes: Wizard, Knight, Sorceress, Warlock, Knight, Necromancer
        "Albrecan", "Rodmere", "Lisvanne", "Harkoth", "Willerand", "Vorsquill",
        // Expansion heroes: Wizard, Warlock, Necromancer, Barbarian, Knight, Knight, Warlock, Knight, Wizard,
        // Sorceress, Barbarian
        "Emberton", "Quarvex", "Sepulka", "Hargrum", "Ivomar", "Ledrian", "Nyxhelm", "Sorrel", "Tambrin", "Veriel", "Korthak",
        // The developer's test hero and no hero
        "Debug Hero", "Unknown"
    };

    // The races of ids 54 to 70.
    constexpr std::array<int, 17> heroLateRaces = { Race::WIZARD,      Race::KNIGHT,   Race::SORCERESS, Race::WARLOCK,     Race::KNIGHT,
                                                    Race::NECROMANCER, Race::WIZARD,   Race::WARLOCK,   Race::NECROMANCER, Race::BARBARIAN,
                                                    Race::KNIGHT,      Race::KNIGHT,   Race::WARLOCK,   Race::KNIGHT,      Race::WIZARD,
                                                    Race::SORCERESS,   Race::BARBARIAN };

    constexpr int heroStandardCount = 54;
    constexpr int heroesPerRace = 9;

    // The first 54 ids run in blocks of nine, one block per race bit: id 20 gives 20 / 9 = 2 and
    // so 1 << 2 = 4, the third block. Later ids follow no such pattern and are looked up: id 62
    // reads entry 62 - 54 = 8, a Necromancer. Moving an id between blocks changes its race.
    int heroRaceOfId( const int heroId )
    {
        if ( heroId < heroStandardCount ) {
            return 1 << ( heroId / heroesPerRace );
        }
        if ( heroId < Heroes::DEBUG_HERO ) {
            return heroLateRaces[static_cast<size_t>( heroId - heroStandardCount )];
        }
        return heroId == Heroes::DEBUG_HERO ? Race::WARLOCK : Race::KNIGHT;
    }

    // The first id of a race's range, or -1 for anything but one race bit.
    int heroFirstIdOfRace( const int race )
    {
        // Race bit 8 matches at i = 3 and gives 3 * 9 = 27, the first Warlock id. Zero and
        // combined bits match no step.
        for ( int i = 0; i < 6; ++i ) {
            if ( race == ( 1 << i ) ) {
                return i * heroesPerRace;
            }
        }
        return -1;
    }
} // namespace

Heroes::Heroes() : _army( this ), _path( *this ) {}

// Sets up a level one hero from its id and race. The spell and move points are filled last, once
// the army, skills and artifacts are in place.
Heroes::Heroes( const int heroId, const int race )
    : HeroBase( HeroBase::HEROES, race ), _experience( GetStartingXp() ), _secSkills( race ), _army( this ), _id( heroId ),
      _portrait( heroId ), _race( race ), _path( *this )
{
    _name = GetName( heroId );
    _army.Reset( true );

    // Replaces the army and the skills just derived from the race, so both are emptied before the
    // fixed set is added.
    if ( heroId == DEBUG_HERO ) {
        _army.Clean();
        _army.JoinTroop( Monster( Monster::BLACK_DRAGON ), 2, false );
        _army.JoinTroop( Monster( Monster::RED_DRAGON ), 3, false );

        _secSkills = Skill::SecSkills();
        _secSkills.AddSkill( Skill::Secondary( Skill::Secondary::PATHFINDING, Skill::Level::ADVANCED ) );
        _secSkills.AddSkill( Skill::Secondary( Skill::Secondary::LOGISTICS, Skill::Level::ADVANCED ) );
        _secSkills.AddSkill( Skill::Secondary( Skill::Secondary::SCOUTING, Skill::Level::BASIC ) );
        _secSkills.AddSkill( Skill::Secondary( Skill::Secondary::MYSTICISM, Skill::Level::BASIC ) );

        for ( const int artifact :
              { Artifact::STEALTH_SHIELD_OF_PROTECTION, Artifact::DRAGON_SWORD_OF_DOMINION, Artifact::NOMAD_BOOTS_OF_MOBILITY,
                Artifact::TRAVELERS_BOOTS_OF_MOBILITY, Artifact::TRUE_COMPASS_OF_MOBILITY } ) {
            PickupArtifact( Artifact( artifact ) );
        }

        _experience = 777;
        _magicPoints = 120;
        for ( int spell = 1; spell <= 71; ++spell ) {
            AppendSpellToBook( Spell( spell ), true );
        }
    }

    // Points that are already set are kept, such as the 120 given to the debug hero above.
    if ( _magicPoints == 0 ) {
        _magicPoints = GetMaxSpellPoints();
    }
    _movePoints = GetMaxMovePoints();
}

// Builds the hero as usual, then raises it one level at a time: level 5 takes the experience of
// GetExperienceFromLevel( 4 ) and calls LevelUp() four times. Level 1 runs no step of the loop but
// still replaces the starting experience.
Heroes::Heroes( const int heroId, const int race, const int level ) : Heroes( heroId, race )
{
    _experience = GetExperienceFromLevel( level - 1 );
    for ( int i = 1; i < level; ++i ) {
        LevelUp( false, true );
    }
}

int Heroes::GetControl() const
{
    return Players::GetPlayerControl( _color );
}

// Colour 0 alone is not enough: a hero held in jail can have no colour either and must not be
// handed out for hire.
bool Heroes::isFreeman() const
{
    return isValid() && _color == 0 && !Modes( IN_JAIL );
}

// A direction of 0 is ignored, so the hero goes on facing the way it did.
void Heroes::setDirection( const int direction )
{
    if ( direction != 0 ) {
        _direction = direction;
    }
}

uint32_t Heroes::GetCountArtifacts() const
{
    return _bagArtifacts.CountArtifacts();
}

bool Heroes::HasUltimateArtifact() const
{
    return _bagArtifacts.ContainUltimateArtifact();
}

bool Heroes::IsFullBagArtifacts() const
{
    return _bagArtifacts.isFull();
}

// Ids outside the table share its last entry, so a bad id yields the name for no hero instead of
// reading past the end.
std::string Heroes::GetName( const int heroId )
{
    const int id = ( heroId < 0 || heroId > UNKNOWN ) ? UNKNOWN : heroId;
    return Translation::gettext( heroDefaultNames[static_cast<size_t>( id )] );
}

// Builds a readable dump with one label and value per line. The patrol distance, the visits and
// the closing block for computer-controlled heroes appear only when they apply, so the number of
// lines varies.
std::string Heroes::String() const
{
    std::ostringstream os;
    os << "name            : " << _name << std::endl
       << "race            : " << Race::String( _race ) << std::endl
       << "color           : " << Color::String( _color ) << std::endl
       << "experience      : " << _experience << std::endl
       << "level           : " << GetLevel() << std::endl
       << "magic point     : " << GetSpellPoints() << std::endl
       << "position x      : " << GetCenter().x << std::endl
       << "position y      : " << GetCenter().y << std::endl
       << "move point      : " << _movePoints << std::endl
       << "max magic point : " << GetMaxSpellPoints() << std::endl
       << "max move point  : " << GetMaxMovePoints() << std::endl
       << "direction       : " << _direction << std::endl
       << "index sprite    : " << _spriteIndex << std::endl
       << "in castle       : " << ( inCastle() != nullptr ? "true" : "false" ) << std::endl
       << "save object     : " << MP2::StringObject( GetMapsObject(), 1 ) << std::endl
       << "flags           : " << ( Modes( SHIPMASTER ) ? "SHIPMASTER," : "" ) << ( Modes( PATROL ) ? "PATROL" : "" ) << std::endl;
    if ( Modes( PATROL ) ) {
        os << "patrol square   : " << _patrolDistance << std::endl;
    }
    if ( !_visitedObjects.empty() ) {
        os << "visit objects   : ";
        for ( const IndexObject & visit : _visitedObjects ) {
            os << MP2::StringObject( static_cast<MP2::MapObjectType>( visit.object ), 1 ) << "(" << visit.index << "), ";
        }
        os << std::endl;
    }
    if ( isControlAI() ) {
        os << "skills          : " << _secSkills.String() << std::endl
           << "artifacts       : " << _bagArtifacts.String() << std::endl
           << "spell book      : " << ( HaveSpellBook() ? _spellBook.String() : "disabled" ) << std::endl
           << "army dump       : " << _army.String() << std::endl;
    }
    return os.str();
}

// Every check comes before the first change, so a false result leaves the hero, the tile and the
// kingdom as they were. A hero that already has a colour is refused, and must go through
// SetFreeman() first.
bool Heroes::Recruit( const int color, const norvane::Point & center )
{
    if ( _color != 0 ) {
        return false;
    }
    if ( !Maps::isValidAbsPoint( center.x, center.y ) ) {
        return false;
    }
    Kingdom & kingdom = world.GetKingdom( color );
    if ( !kingdom.AllowRecruitHero( false, 0 ) ) {
        return false;
    }

    ResetModes( OFFERED_FOR_HIRE | IN_JAIL );
    SetColor( color );
    _killerColor = 0;
    SetCenter( center );
    setDirection( Direction::RIGHT );

    // SetFreeman() sets this flag for a hero that fled or surrendered when the matching setting is
    // on; such a hero starts with the move points it had left.
    if ( !Modes( KEEP_MOVE_POINTS ) ) {
        _movePoints = GetMaxMovePoints();
    }
    MovePointsScaleFixed();

    // An army that is still valid is kept, which lets a hero that surrendered come back with its
    // troops.
    if ( !_army.isValid() ) {
        _army.Reset( false );
    }

    world.GetTiles( GetIndex() ).SetHeroes( this );

    kingdom.AddHeroes( this );
    // The hired hero may have been on offer in a slot: refill it.
    kingdom.GetRecruits();
    return true;
}

// Places the hero on the town's centre through the other overload. The teaching and the visit
// follow only on success, and GetIndex() is then the town's own tile.
bool Heroes::Recruit( const Castle & castle )
{
    if ( !Recruit( castle.GetColor(), castle.GetCenter() ) ) {
        return false;
    }
    // The town's guild teaches the new hero what it offers, within the hero's own wisdom.
    castle.MageGuildEducateHero( *this );
    SetVisited( GetIndex() );
    return true;
}

// Undoes a recruitment. The order matters: the kingdom and the tile are released while the hero
// still knows its colour and index, and the flags are set after the old ones are wiped. A second
// call on a free hero returns at once, so it is not put on offer twice.
void Heroes::SetFreeman( const int reason )
{
    if ( isFreeman() ) {
        return;
    }

    // Only a surrender keeps the troops; a retreat or any other reason gives the hero a fresh
    // army.
    if ( ( reason & FREEMAN_SURRENDER ) == 0 ) {
        _army.Reset( true );
    }

    // Saved because SetColor( 0 ) below erases it, and the kingdom is needed again at the end.
    const int formerColor = _color;
    if ( formerColor != 0 ) {
        world.GetKingdom( formerColor ).RemoveHeroes( this );
    }

    // Only a tile that shows this hero gives it up: a town's guardian stands above the
    // entrance without marking the tile, and that tile belongs to the town.
    const int32_t index = GetIndex();
    if ( Maps::isValidAbsIndex( index ) ) {
        Maps::Tiles & tile = world.GetTiles( index );
        if ( tile.GetObject( true ) == MP2::OBJ_HEROES && tile.GetHeroes() == this ) {
            tile.SetHeroes( nullptr );
        }
    }

    SetColor( 0 );
    SetIndex( -1 );

    // Drops every flag at once, including guardian, patrol and jail marks, so ACTED and
    // KEEP_MOVE_POINTS have to be set after this line.
    _modes = 0;
    _movePointsScale = -1;
    _path.Reset();
    SetMove( false );
    SetModes( ACTED );

    if ( ( reason & ( FREEMAN_RETREAT | FREEMAN_SURRENDER ) ) != 0 ) {
        if ( Settings::Get().ExtHeroRememberPointsForRetreating() ) {
            SetModes( KEEP_MOVE_POINTS );
        }
        // A hero that fled or bought its freedom stays on offer to the kingdom it served.
        if ( formerColor != 0 ) {
            world.GetKingdom( formerColor ).appendSurrenderedHero( *this );
        }
    }
}

// Returns null for ids outside the range, and so never hands out a placeholder, whose id is
// UNKNOWN.
Heroes * VecHeroes::Get( const int id ) const
{
    if ( id < 0 || id >= Heroes::UNKNOWN ) {
        return nullptr;
    }
    // The pool keeps every hero at the position of its id.
    if ( static_cast<size_t>( id ) < size() ) {
        // The id is compared as well as the position, because a slot can hold a placeholder and
        // other lists need not follow the id order. Without the expansion, Get( 65 ) meets a
        // placeholder here, scans the list and returns null.
        Heroes * hero = ( *this )[static_cast<size_t>( id )];
        if ( hero != nullptr && hero->GetID() == id ) {
            return hero;
        }
    }
    for ( Heroes * hero : *this ) {
        if ( hero != nullptr && hero->GetID() == id ) {
            return hero;
        }
    }
    return nullptr;
}

Heroes * VecHeroes::Get( const norvane::Point & point ) const
{
    for ( Heroes * hero : *this ) {
        if ( hero != nullptr && hero->isPosition( point ) ) {
            return hero;
        }
    }
    return nullptr;
}

// This list owns its heroes, so each one is deleted before the pointers are dropped. Pointers to
// them kept elsewhere are invalid afterwards.
void AllHeroes::clear()
{
    for ( Heroes * hero : *this ) {
        delete hero;
    }
    VecHeroes::clear();
}

// Heroes are added strictly in id order, and an id that is not in play still gets a placeholder.
// Leaving one out would shift every later hero away from the position of its id.
void AllHeroes::Init()
{
    clear();

    for ( int id = 0; id < heroStandardCount; ++id ) {
        add( new Heroes( id, heroRaceOfId( id ) ) );
    }
    // The campaign heroes start at level 5.
    for ( int id = heroStandardCount; id < 60; ++id ) {
        add( new Heroes( id, heroRaceOfId( id ), 5 ) );
    }

    const bool expansion = Settings::Get().isCurrentMapBrannock();
    for ( int id = 60; id < Heroes::DEBUG_HERO; ++id ) {
        add( expansion ? new Heroes( id, heroRaceOfId( id ), 5 ) : new Heroes( Heroes::UNKNOWN, Race::KNIGHT ) );
    }

    add( IS_DEBUG( DBG_DEVEL, 2 ) ? new Heroes( Heroes::DEBUG_HERO, Race::WARLOCK ) : new Heroes( Heroes::UNKNOWN, Race::KNIGHT ) );
    add( new Heroes( Heroes::UNKNOWN, Race::KNIGHT ) );
}

// Guest and guardian differ by both flag and place: for a town centred on (10, 7) the guest stands
// on (10, 7) without the flag, the guardian on (10, 6) with it.
Heroes * AllHeroes::GetGuest( const Castle & castle ) const
{
    for ( Heroes * hero : *this ) {
        if ( hero != nullptr && hero->isPosition( castle.GetCenter() ) && !hero->Modes( Heroes::TOWN_GUARDIAN ) ) {
            return hero;
        }
    }
    return nullptr;
}

// With the guardian setting off the answer is null, even if a flagged hero stands above the town.
Heroes * AllHeroes::GetGuard( const Castle & castle ) const
{
    if ( !Settings::Get().ExtCastleAllowGuardians() ) {
        return nullptr;
    }
    const norvane::Point above( castle.GetCenter().x, castle.GetCenter().y - 1 );
    for ( Heroes * hero : *this ) {
        if ( hero != nullptr && hero->Modes( Heroes::TOWN_GUARDIAN ) && hero->isPosition( above ) ) {
            return hero;
        }
    }
    return nullptr;
}

// Picks a random free hero among ids 0 to 53, so campaign and expansion heroes never come from
// here. A single race bit narrows the search to its nine ids, for example 18 to 26 for bit 4; any
// other value searches all 54. The result is null when nobody is left.
Heroes * AllHeroes::GetFreeman( const int race, const int heroIDToIgnore ) const
{
    const auto collect = [this, heroIDToIgnore]( const int first, const int last, const bool allowCustomised ) {
        std::vector<Heroes *> candidates;
        for ( int id = first; id <= last; ++id ) {
            Heroes * hero = Get( id );
            if ( id == heroIDToIgnore || hero == nullptr || !hero->isFreeman() ) {
                continue;
            }
            if ( !allowCustomised && hero->Modes( Heroes::MAP_CUSTOMISED ) ) {
                continue;
            }
            candidates.push_back( hero );
        }
        return candidates;
    };

    const int firstOfRace = heroFirstIdOfRace( race );
    std::vector<Heroes *> candidates =
        firstOfRace >= 0 ? collect( firstOfRace, firstOfRace + heroesPerRace - 1, false ) : collect( 0, heroStandardCount - 1, false );
    // When the wanted race has nobody, any race will do and customised heroes are let in too. A
    // request with race 0 gets no second try, so it can return null while customised heroes are
    // still free.
    if ( race != 0 && candidates.empty() ) {
        candidates = collect( 0, heroStandardCount - 1, true );
    }
    if ( candidates.empty() ) {
        return nullptr;
    }

    // Heroes not yet on offer go first, so that the same one is not offered twice while others
    // remain. If all are on offer, the full list is used.
    std::vector<Heroes *> preferred;
    std::copy_if( candidates.begin(), candidates.end(), std::back_inserter( preferred ),
                  []( const Heroes * hero ) { return !hero->Modes( Heroes::OFFERED_FOR_HIRE ); } );
    const std::vector<Heroes *> & from = preferred.empty() ? candidates : preferred;
    // The list cannot be empty here, so size() - 1 does not wrap around.
    return from[Rand::Get( static_cast<uint32_t>( from.size() - 1 ), 0 )];
}

// The index alone would not do, since the flag tells a prisoner from another hero on the same
// tile.
Heroes * AllHeroes::FromJail( const int32_t index ) const
{
    for ( Heroes * hero : *this ) {
        if ( hero != nullptr && hero->Modes( Heroes::IN_JAIL ) && hero->GetIndex() == index ) {
            return hero;
        }
    }
    return nullptr;
}

// The argument is a mask, so several colours can be scouted in one call. A hero of colour 0
// matches no mask and is skipped.
void AllHeroes::Scoute( const int colors ) const
{
    for ( const Heroes * hero : *this ) {
        if ( hero != nullptr && ( hero->GetColor() & colors ) != 0 ) {
            hero->Scoute( hero->GetIndex() );
        }
    }
}
