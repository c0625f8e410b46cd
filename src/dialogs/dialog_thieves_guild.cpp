/*
 * Builds the window that compares all kingdoms in play, opened either for a thieves' guild or for
 * an oracle. Functions that each read one number from a kingdom sit in a table of rows;
 * Rankings::Compute runs them over the colours and groups equal results, and the drawing code
 * turns each group into a cluster of flags under its place. The number of guilds the current
 * player owns decides which rows are filled in, while labels are drawn regardless. The upper rows
 * have one column per place, the lower ones one column per kingdom. All figures are taken once on
 * opening, and the window then only waits for a way to close it.
 */
#include "dialog_thieves_guild.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "agg_image.h"
#include "castle.h"
#include "color.h"
#include "cursor.h"
#include "dialog_frame.h"
#include "game.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "kingdom.h"
#include "localevent.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "text.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"
#include "world.h"

namespace {
    using guildKingdomValue = int ( * )( const Kingdom & kingdom );

    // Sums of several resources can pass the int range when each amount is near its limit.
    int guildHeldToInt( const int64_t value )
    {
        // Limiting comes before the cast because a plain cast would wrap: two amounts of
        // 2147483647 add up to 4294967294, which would come out as -2 instead of the largest int.
        return static_cast<int>( std::clamp<int64_t>( value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() ) );
    }

    int guildTownsOf( const Kingdom & kingdom )
    {
        return guildHeldToInt( kingdom.GetCountTown() );
    }

    int guildCastlesOf( const Kingdom & kingdom )
    {
        return guildHeldToInt( kingdom.GetCountCastle() );
    }

    int guildHeroesOf( const Kingdom & kingdom )
    {
        return guildHeldToInt( static_cast<int64_t>( kingdom.GetHeroes().size() ) );
    }

    int guildGoldOf( const Kingdom & kingdom )
    {
        return kingdom.GetFunds().gold;
    }

    int guildWoodOreOf( const Kingdom & kingdom )
    {
        const Funds & funds = kingdom.GetFunds();
        // The first operand is widened so that the addition itself is done in 64 bits; widening
        // the finished sum would be too late.
        return guildHeldToInt( int64_t{ funds.wood } + funds.ore );
    }

    int guildRareResourcesOf( const Kingdom & kingdom )
    {
        const Funds & funds = kingdom.GetFunds();
        // Additions run from left to right, so widening the first amount carries all of them into
        // 64 bits.
        return guildHeldToInt( int64_t{ funds.gems } + funds.crystal + funds.sulfur + funds.mercury );
    }

    int guildObelisksOf( const Kingdom & kingdom )
    {
        return guildHeldToInt( kingdom.CountVisitedObjects( MP2::OBJ_OBELISK ) );
    }

    int guildArtifactsOf( const Kingdom & kingdom )
    {
        return guildHeldToInt( kingdom.GetCountArtifacts() );
    }

    int guildArmyOf( const Kingdom & kingdom )
    {
        // The fraction is dropped here, so armies of 1500.2 and 1500.9 both count as 1500 and
        // share a place.
        return Rankings::strengthValue( kingdom.GetArmiesStrength() );
    }

    int guildIncomeOf( const Kingdom & kingdom )
    {
        // Every part of the income: towns, mines, artifacts and skills.
        return kingdom.GetIncome( 255 ).gold;
    }

    // Ties a row of the ranked part to the function that measures it. Compute and the single
    // Get...Info methods both take the function from here, so changing it in the table changes
    // both.
    struct guildRankedRow
    {
        // Kept as the untranslated key; it goes through gettext when the window is drawn.
        const char * label;
        // Measured from the top of the window and used for both the label and the flags of the
        // row.
        int32_t labelY;
        guildKingdomValue value;
        // Smallest guild count at which the flags appear; 0 means they are shown to a player
        // without any guild.
        uint32_t firstGuildCount;
    };

    // Indexed by Rankings::Row.
    const guildRankedRow guildRankedRows[Rankings::ROW_COUNT] = {
        { "Number of Towns:", 29, guildTownsOf, 0 },     { "Number of Castles:", 53, guildCastlesOf, 0 },
        { "Number of Heroes:", 77, guildHeroesOf, 0 },   { "Gold in Treasury:", 101, guildGoldOf, 2 },
        { "Wood & Ore:", 125, guildWoodOreOf, 2 },       { "Gems, Cr, Slf & Mer:", 149, guildRareResourcesOf, 3 },
        { "Obelisks Found:", 173, guildObelisksOf, 3 },  { "Artifacts:", 197, guildArtifactsOf, 4 },
        { "Total Army Strength:", 221, guildArmyOf, 4 }, { "Income:", 245, guildIncomeOf, 5 }
    };

    // A row of the lower part, whose columns stand for kingdoms instead of places. It has no value
    // function because each of these rows is drawn by its own code.
    struct guildKingdomRow
    {
        const char * label;
        int32_t labelY;
        uint32_t firstGuildCount;
    };

    // Indexes guildKingdomRows, so the order here and the order of that table must change
    // together.
    enum guildKingdomRowIndex : size_t
    {
        ROW_BEST_HERO,
        ROW_HERO_STATS,
        ROW_PERSONALITY,
        ROW_BEST_MONSTER,
        KINGDOM_ROW_COUNT
    };

    // The heights place the labels only; the contents of these rows get their own heights in
    // guildRunRankingsWindow.
    const guildKingdomRow guildKingdomRows[KINGDOM_ROW_COUNT] = {
        { "Best Hero:", 307, 0 }, { "Best Hero Stats:", 350, 2 }, { "Personality:", 392, 3 }, { "Best Monster:", 427, 4 }
    };

    // The length of this list also limits how many place headings are drawn.
    const char * const guildPlaceNames[] = { "1st", "2nd", "3rd", "4th", "5th", "6th" };

    // Column i is centred at 264 + 68 * i from the left edge of the window, so the sixth one is at
    // 604, still inside the width of 640.
    constexpr int32_t guildColumnStep = 68;
    constexpr int32_t guildFirstColumnX = 264;
    constexpr int32_t guildLabelRight = 207;
    constexpr int32_t guildColourNamesY = 278;

    // Leaves one entry per distinct value, not per kingdom. Values 3, 5 and 3 give two entries,
    // the one for 3 holding two colours, so the result can be shorter than the list of colours.
    // Earlier contents of the vector are dropped.
    void fillGuildRanking( std::vector<ValueColors> & result, const Colors & colors, const guildKingdomValue value )
    {
        result.clear();
        for ( const int color : colors ) {
            Rankings::UpdateValuesColors( result, value( world.GetKingdom( color ) ), color );
        }
        // Sorting waits until the grouping is finished. Each value occurs once by then, so no tie
        // between entries is left to settle.
        std::sort( result.begin(), result.end(), ValueColors::SortValueGreat );
    }

    // For entries made by GetBestHeroArmyInfo only: their value is a hero ID, not an amount.
    // Returns null for a kingdom without a hero, which the drawing functions must check.
    const Heroes * guildHeroOfEntry( const ValueColors & entry )
    {
        return entry.value == World::NO_HERO ? nullptr : world.GetHeroes( entry.value );
    }

    void drawGuildCentred( const Text & text, const int32_t centreX, const int32_t y, norvane::Image & output )
    {
        text.Blit( centreX - text.w() / 2, y, output );
    }

    void drawGuildRightAligned( const Text & text, const int32_t rightX, const int32_t y, norvane::Image & output )
    {
        text.Blit( rightX - text.w(), y, output );
    }

    // The position in the vector is the column, so an entry without a hero leaves a gap and the
    // later heroes stay under their own kingdoms. The x of the point is the centre of the first
    // column.
    void guildDrawHeroIcons( const std::vector<ValueColors> & heroes, const norvane::Point & point, const int32_t step,
                             norvane::Image & output )
    {
        const norvane::Sprite & frame = norvane::AGG::GetICN( ICN::LOCATORS, 22 );
        for ( size_t i = 0; i < heroes.size(); ++i ) {
            const Heroes * hero = guildHeroOfEntry( heroes[i] );
            if ( hero == nullptr ) {
                continue;
            }
            const int32_t centreX = point.x + step * static_cast<int32_t>( i );
            // The frame goes first, 4 pixels higher than the portrait, because the portrait is
            // drawn over it.
            norvane::Blit( frame, output, centreX - frame.width() / 2, point.y - 4 );
            const norvane::Image & portrait = hero->GetPortrait( 3 );
            if ( !portrait.empty() ) {
                norvane::Blit( portrait, output, centreX - portrait.width() / 2, point.y );
            }
        }
    }

    void guildDrawHeroStats( const std::vector<ValueColors> & heroes, const norvane::Point & point, const int32_t step,
                             norvane::Image & output )
    {
        for ( size_t i = 0; i < heroes.size(); ++i ) {
            const Heroes * hero = guildHeroOfEntry( heroes[i] );
            if ( hero == nullptr ) {
                continue;
            }
            // Each block is 50 pixels wide around the column centre: labels start at the left edge
            // and numbers end at the right. With a centre at 264 it spans 239 to 289, and the next
            // block starts at 307.
            const int32_t x = point.x + step * static_cast<int32_t>( i ) - 25;
            const std::pair<const char *, int> lines[] = { { "Att.", hero->GetAttack() },
                                                           { "Def.", hero->GetDefense() },
                                                           { "Power", hero->GetPower() },
                                                           { "Knowl", hero->GetKnowledge() } };
            int32_t y = point.y;
            for ( const auto & line : lines ) {
                Text( Translation::gettext( line.first ), LegacyFont::SMALL ).Blit( x, y, output );
                drawGuildRightAligned( Text( std::to_string( line.second ), LegacyFont::SMALL ), x + 50, y, output );
                y += 11;
            }
        }
    }

    void guildDrawPersonality( const Colors & colors, const norvane::Point & point, const int32_t step, norvane::Image & output )
    {
        for ( size_t i = 0; i < colors.size(); ++i ) {
            const Player * player = Players::Get( colors[i] );
            // A colour without a player keeps its column empty; the index still advances.
            if ( player == nullptr ) {
                continue;
            }
            const std::string text = player->isControlHuman() ? Translation::gettext( "Human" ) : player->GetPersonalityString();
            drawGuildCentred( Text( text, LegacyFont::SMALL ), point.x + step * static_cast<int32_t>( i ), point.y, output );
        }
    }

    void guildDrawBestMonsterIcons( const Colors & colors, const norvane::Point & point, const int32_t step, norvane::Image & output )
    {
        for ( size_t i = 0; i < colors.size(); ++i ) {
            const Monster monster = world.GetKingdom( colors[i] ).GetStrongestMonster();
            // A kingdom with no valid strongest monster gets an empty column.
            if ( !monster.isValid() ) {
                continue;
            }
            const norvane::Sprite & sprite = norvane::AGG::GetICN( ICN::MONS32, monster.GetSpriteIndex() );
            if ( !sprite.empty() ) {
                norvane::Blit( sprite, output, point.x + step * static_cast<int32_t>( i ) - sprite.width() / 2, point.y );
            }
        }
    }
} // namespace

// Lets other code ask for the threshold of a ranked row without seeing the table. ROW_COUNT and
// anything above it give 0 instead of reading past the end.
uint32_t Rankings::firstGuildCountOfRow( const Row row )
{
    return row < ROW_COUNT ? guildRankedRows[row].firstGuildCount : 0;
}

// For an oracle the result is above every threshold in both tables, the highest being 5, so all
// rows are filled in whatever the player owns.
uint32_t Rankings::guildCount( const bool oracle )
{
    if ( oracle ) {
        return 255;
    }
    // Counts the guilds of the player whose turn it is, not those of the kingdoms being compared.
    return world.GetKingdom( Settings::Get().GetPlayers().getCurrentColor() ).GetCountBuilding( BUILD_THIEVESGUILD );
}

int Rankings::strengthValue( const double strength )
{
    // NaN fails both comparisons below and would reach the cast, whose result is undefined for it.
    if ( std::isnan( strength ) ) {
        return 0;
    }
    // The limits are tested while the number is still a double, since casting a double outside the
    // int range is undefined too.
    if ( strength >= static_cast<double>( std::numeric_limits<int>::max() ) ) {
        return std::numeric_limits<int>::max();
    }
    if ( strength <= static_cast<double>( std::numeric_limits<int>::min() ) ) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>( strength );
}

// Adds one kingdom to a ranking. Colours are bits, so kingdoms with the same value are merged into
// one mask: value 7 for colour 1 and then for colour 4 leaves a single entry with colour 5. The
// vector is not sorted here.
void Rankings::UpdateValuesColors( std::vector<ValueColors> & result, const int value, const int color )
{
    const auto found = std::find_if( result.begin(), result.end(), [value]( const ValueColors & entry ) { return entry.value == value; } );
    if ( found == result.end() ) {
        result.emplace_back( value, color );
    }
    else {
        found->color |= color;
    }
}

// Like the other ranked Get...Info methods, replaces the contents of the vector with the grouped
// and sorted values of a single row.
void Rankings::GetTownsInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[TOWNS].value );
}

void Rankings::GetCastlesInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[CASTLES].value );
}

void Rankings::GetHeroesInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[HEROES].value );
}

void Rankings::GetGoldsInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[GOLD].value );
}

void Rankings::GetWoodOreInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[WOOD_ORE].value );
}

void Rankings::GetGemsCrSlfMerInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[GEMS_CRYSTAL_SULFUR_MERCURY].value );
}

void Rankings::GetObelisksInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[OBELISKS].value );
}

void Rankings::GetArtifactsInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[ARTIFACTS].value );
}

void Rankings::GetArmyInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[ARMY].value );
}

void Rankings::GetIncomesInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    fillGuildRanking( result, colors, guildRankedRows[INCOME].value );
}

// Unlike the rankings, this is neither grouped nor sorted: entry i belongs to colour i. Merging
// would collapse all kingdoms without a hero into one entry and shift the columns after it.
void Rankings::GetBestHeroArmyInfo( std::vector<ValueColors> & result, const Colors & colors )
{
    result.clear();
    for ( const int color : colors ) {
        const Heroes * hero = world.GetKingdom( color ).GetBestHero();
        result.emplace_back( hero != nullptr ? hero->GetID() : World::NO_HERO, color );
    }
}

// Works out every row whatever the guild count is; hiding rows is left to the window.
Rankings::Table Rankings::Compute( const Colors & colors )
{
    Table table;
    for ( size_t row = 0; row < ROW_COUNT; ++row ) {
        fillGuildRanking( table.rankings[row], colors, guildRankedRows[row].value );
    }
    GetBestHeroArmyInfo( table.bestHeroes, colors );
    return table;
}

// Draws entry i of a ranking around column i, with the flags of tied kingdoms side by side. Ties
// make the ranking shorter than the number of places, and the columns left over at the end stay
// blank.
void Dialog::DrawFlags( const std::vector<ValueColors> & ranking, const norvane::PointBase2D<int> & point, const int step,
                        const unsigned long count )
{
    norvane::Display & display = norvane::Display::instance();
    // The width of this one sprite spaces and centres the flags of all colours.
    const int32_t flagWidth = norvane::AGG::GetICN( ICN::TOWNWIND, 22 ).width();
    for ( unsigned long i = 0; i < count && i < ranking.size(); ++i ) {
        const Colors colors( ranking[i].color );
        const int32_t flagCount = static_cast<int32_t>( colors.size() );
        // Moves the start left by half the width of the group. With flags 12 pixels wide, three
        // tied kingdoms would start 18 - 3 = 15 pixels left of the column point.
        int32_t x = point.x + step * static_cast<int32_t>( i ) - flagWidth * flagCount / 2 + 3;
        for ( const int color : colors ) {
            norvane::Blit( norvane::AGG::GetICN( ICN::TOWNWIND, 22 + static_cast<uint32_t>( Color::GetIndex( color ) ) ), display, x,
                           point.y - 2 );
            x += flagWidth;
        }
    }
}

// Draws on the display without presenting it, as do the three functions after it; the caller
// renders when everything is in place.
void Dialog::DrawHeroIcons( const std::vector<ValueColors> & heroes, const norvane::PointBase2D<int> & point, const int step )
{
    guildDrawHeroIcons( heroes, point, step, norvane::Display::instance() );
}

void Dialog::DrawHeroStats( const std::vector<ValueColors> & heroes, const norvane::PointBase2D<int> & point, const int step )
{
    guildDrawHeroStats( heroes, point, step, norvane::Display::instance() );
}

void Dialog::DrawPersonality( const Colors & colors, const norvane::PointBase2D<int> & point, const int step )
{
    guildDrawPersonality( colors, point, step, norvane::Display::instance() );
}

void Dialog::DrawBestMonsterIcons( const Colors & colors, const norvane::PointBase2D<int> & point, const int step )
{
    guildDrawBestMonsterIcons( colors, point, step, norvane::Display::instance() );
}

namespace {
    // Draws everything once and then handles events until the window is closed. The frame is a
    // local object, so what was under the window comes back only when this function returns.
    void guildRunRankingsWindow( const bool oracle )
    {
        norvane::Display & display = norvane::Display::instance();
        const Dialog::FrameBorder frame( norvane::Size( 640, 480 ) );
        // Every position below is an offset from this corner.
        const norvane::Point cur( frame.GetArea().x, frame.GetArea().y );

        const Colors colors( Game::GetActualKingdomColors() );
        const uint32_t count = Rankings::guildCount( oracle );
        // A ranking never has more entries than there are colours, so this limit cuts nothing off.
        const unsigned long places = colors.size();

        norvane::Blit( norvane::AGG::GetICN( ICN::STONEBAK, 0 ), display, cur.x, cur.y );

        // Stops at the shorter of the two lists, so there are only as many headings as kingdoms
        // and the names are never read past their end.
        for ( size_t i = 0; i < colors.size() && i < std::size( guildPlaceNames ); ++i ) {
            drawGuildCentred( Text( Translation::gettext( guildPlaceNames[i] ), LegacyFont::NORMAL ),
                              cur.x + guildFirstColumnX + guildColumnStep * static_cast<int32_t>( i ), cur.y + 1, display );
        }

        norvane::Blit( norvane::AGG::GetICN( ICN::WELLXTRA, 2 ), display, cur.x, cur.y + 461 );
        drawGuildCentred(
            Text( Translation::gettext( oracle ? "Oracle: Player Rankings" : "Thieves' Guild: Player Rankings" ), LegacyFont::NORMAL ),
            cur.x + 290, cur.y + 463, display );

        norvane::Button buttonExit( cur.x + 578, cur.y + 461, ICN::WELLXTRA, 0, 1 );

        const Rankings::Table table = Rankings::Compute( colors );
        for ( size_t row = 0; row < Rankings::ROW_COUNT; ++row ) {
            const guildRankedRow & info = guildRankedRows[row];
            drawGuildRightAligned( Text( Translation::gettext( info.label ), LegacyFont::NORMAL ), cur.x + guildLabelRight,
                                   cur.y + info.labelY, display );
            // With one guild only towns, castles and heroes get flags; gold needs a second guild.
            // The label above is drawn either way, so the player sees what is still hidden.
            if ( count >= info.firstGuildCount ) {
                Dialog::DrawFlags( table.rankings[row], { cur.x + guildFirstColumnX, cur.y + info.labelY }, guildColumnStep, places );
            }
        }

        // From here down the columns follow the order of the colours, so a kingdom's column need
        // not match its place in the rows above.
        for ( size_t i = 0; i < colors.size(); ++i ) {
            drawGuildCentred( Text( Color::String( colors[i] ), LegacyFont::NORMAL ),
                              cur.x + guildFirstColumnX + guildColumnStep * static_cast<int32_t>( i ), cur.y + guildColourNamesY, display );
        }

        for ( const guildKingdomRow & row : guildKingdomRows ) {
            drawGuildRightAligned( Text( Translation::gettext( row.label ), LegacyFont::NORMAL ), cur.x + guildLabelRight,
                                   cur.y + row.labelY, display );
        }
        // The hero rows rely on bestHeroes having the same order as the colour names just drawn.
        if ( count >= guildKingdomRows[ROW_BEST_HERO].firstGuildCount ) {
            Dialog::DrawHeroIcons( table.bestHeroes, { cur.x + 265, cur.y + 305 }, guildColumnStep );
        }
        if ( count >= guildKingdomRows[ROW_HERO_STATS].firstGuildCount ) {
            Dialog::DrawHeroStats( table.bestHeroes, { cur.x + guildFirstColumnX, cur.y + 337 }, guildColumnStep );
        }
        if ( count >= guildKingdomRows[ROW_PERSONALITY].firstGuildCount ) {
            Dialog::DrawPersonality( colors, { cur.x + guildFirstColumnX, cur.y + 395 }, guildColumnStep );
        }
        if ( count >= guildKingdomRows[ROW_BEST_MONSTER].firstGuildCount ) {
            Dialog::DrawBestMonsterIcons( colors, { cur.x + guildFirstColumnX, cur.y + 418 }, guildColumnStep );
        }

        buttonExit.draw( display );
        display.render();

        LocalEvent & le = LocalEvent::Get();
        // Also ends when HandleEvents returns false, without any click or key.
        while ( le.HandleEvents( true, false ) ) {
            le.MousePressLeft( buttonExit.area() ) ? buttonExit.drawOnPress( display ) : buttonExit.drawOnRelease( display );
            if ( le.MouseClickLeft( buttonExit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT ) ||
                 Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
                break;
            }
        }
    }
} // namespace

void Dialog::Windows::ThievesGuild( const bool oracle )
{
    // Declared outside the window function, so the cursor is restored after the frame has gone and
    // the screen has been presented.
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    // The frame puts the screen back when the window's scope ends; the display is presented after that.
    guildRunRankingsWindow( oracle );
    norvane::Display::instance().render();
}
