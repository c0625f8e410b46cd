/*
 * Keeps the high-score table, stores it as a compressed big-endian file and runs the screen that
 * shows it. Game::HighScores loads the table or fills it with the built-in rows, draws it, enters
 * the score of a game just won, and then polls input until the player leaves. New rows go in
 * through ScoreRegistry, which keeps the table sorted and no longer than rowCount. RedrawList does
 * the drawing and also moves the creature animation on, so the pace of redraws is the pace of the
 * animation.
 */
#include "game_highscores.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "agg_async.h"
#include "agg_image.h"
#include "audio.h"
#include "cursor.h"
#include "dialog.h"
#include "dialog_input.h"
#include "dialog_message.h"
#include "game.h"
#include "game_delays.h"
#include "game_hotkeys.h"
#include "game_io.h"
#include "game_over.h"
#include "icn.h"
#include "image.h"
#include "localevent.h"
#include "logging.h"
#include "monster_anim.h"
#include "screen.h"
#include "serialize.h"
#include "settings.h"
#include "system.h"
#include "tools.h"
#include "translations.h"
#include "ui_button.h"
#include "ui_text.h"
#include "ui_window.h"
#include "world.h"
#include "zzlib.h"

namespace {
    // Save writes this first, and Load refuses a file that opens with anything else.
    constexpr uint16_t highScoreMarker = 0xF1F3;
    const char * const highScoreFileName = "norvane.hgs";
    // The fewest bytes a row takes in the file: two empty names and three numbers.
    constexpr size_t smallestRowSize = 4 + 4 + 3 * 4;
    constexpr size_t nameLimit = 15;

    // The monsters from the weakest to the mightiest: the first 33 stand for four ratings each, the next 32 for three,
    // the last for everything from 228 on.
    constexpr std::array<uint8_t, 66> creaturesByMight{ 1,  12, 21, 39, 30, 58, 48, 13, 49, 2,  3,  40, 22, 50, 14, 24, 31,
                                                        4,  25, 23, 59, 5,  15, 51, 41, 52, 16, 32, 6,  26, 42, 7,  64, 27,
                                                        65, 60, 53, 66, 63, 43, 33, 8,  18, 44, 62, 55, 17, 34, 9,  19, 54,
                                                        45, 56, 28, 35, 10, 61, 11, 20, 46, 29, 57, 36, 37, 47, 38 };
    constexpr size_t creaturesOfFourRatings = 33;
    constexpr size_t creaturesOfThreeRatings = 32;

    // Our own champions for a fresh table: days and rating as every new table starts.
    struct BuiltInScore
    {
        const char * player;
        const char * land;
        uint32_t days;
        uint32_t rating;
    };

    constexpr std::array<BuiltInScore, HGSData::rowCount> builtInScores{ {
        { "Aldric Fenn", "Lakes of Emberfall", 70, 150 },
        { "Maren Holt", "The Salt Marches", 80, 140 },
        { "Tovan Reik", "Crown of Thistles", 90, 130 },
        { "Ysolde Varn", "Beyond the Greywater", 100, 120 },
        { "Corvin Ashe", "Hollow Kingdoms", 120, 110 },
        { "Brenna Quill", "The Last Ferry", 140, 100 },
        { "Osric Dunmore", "Amber Steppes", 160, 90 },
        { "Lira Castell", "Three Rivers", 180, 80 },
        { "Hadrian Vole", "Winter's Reach", 200, 70 },
        { "Nessa Thorn", "The Sunken Vale", 240, 60 },
    } };

    // The list's columns and rows, from the background's corner.
    constexpr int32_t rowStep = 40;
    // These tops are for the first row; each further row lies 40 lower, so the third row has its
    // text at 150 and its creature at 171.
    constexpr int32_t textTop = 70;
    constexpr int32_t playerX = 88;
    constexpr int32_t landX = 244;
    constexpr int32_t daysX = 403;
    constexpr int32_t ratingX = 484;
    constexpr int32_t creatureX = 554;
    constexpr int32_t creatureTop = 91;
    const norvane::Point headingOffset{ 50, 31 };

    constexpr int32_t buttonsTop = 315;
    constexpr int32_t campaignButtonX = 8;
    constexpr int32_t exitButtonFromRight = 36;

    // Sprite indices on the ICN::HISCORE sheet, so the numbers have to match the data set.
    enum : uint32_t
    {
        HISCORE_CAMPAIGN_RELEASED = 0,
        HISCORE_CAMPAIGN_PRESSED = 1,
        HISCORE_EXIT_RELEASED = 4,
        HISCORE_EXIT_PRESSED = 5,
        HISCORE_HEADING = 6
    };

    // The low six bits of the game result; one of them set is enough for a score to be entered.
    constexpr uint32_t anyVictory = 0x3F;

    // The list goes first because it paints the background, which would otherwise cover the
    // buttons. Each call also advances the creature animation by one step.
    void drawScreen( HGSData & table, const norvane::Point & corner, const norvane::Button & campaign, const norvane::Button & exit )
    {
        norvane::Display & display = norvane::Display::instance();
        table.RedrawList( corner.x, corner.y );
        campaign.draw( display );
        exit.draw( display );
    }
} // namespace

bool RatingSort( const hgs_t & first, const hgs_t & second )
{
    // The strict comparison is what the sort requires, and with a stable sort it leaves rows of
    // equal rating in their former order.
    return first.rating > second.rating;
}

// The order of the fields is the file format: operator>> has to read them in the same order, and
// smallestRowSize counts the same five fields.
StreamBase & operator<<( StreamBase & stream, const hgs_t & entry )
{
    return stream << entry.player << entry.land << entry.time << entry.days << entry.rating;
}

StreamBase & operator>>( StreamBase & stream, hgs_t & entry )
{
    return stream >> entry.player >> entry.land >> entry.time >> entry.days >> entry.rating;
}

// Unrolls creaturesByMight into one creature per rating, so that creatureOfRating is a plain
// lookup. Ratings 0 to 3 give creature 1, 4 to 7 give creature 12, 132 to 134 give creature 27,
// and 228 gives creature 38. The check against the array size stops the filling at its end.
HGSData::HGSData()
{
    size_t rating = 0;
    for ( size_t i = 0; i < creaturesByMight.size(); ++i ) {
        const size_t span = i < creaturesOfFourRatings ? 4 : ( i < creaturesOfFourRatings + creaturesOfThreeRatings ? 3 : 1 );
        for ( size_t step = 0; step < span && rating < _creatures.size(); ++step ) {
            _creatures[rating++] = creaturesByMight[i];
        }
    }
}

bool HGSData::Save( const std::string & path ) const
{
    ZStreamFile stream;
    stream.setbigendian( true );
    stream.put16( highScoreMarker );
    stream.put32( static_cast<uint32_t>( _entries.size() ) );
    for ( const hgs_t & entry : _entries ) {
        stream << entry;
    }
    // After a failed put the write is skipped, so an incomplete table does not replace the file on
    // disk.
    return !stream.fail() && stream.write( path, false );
}

namespace {
    // The table is written first when the high-score screen first shows it, with the built-in rows: until then a fresh
    // install has no file, which is no damage.
    // A name we cannot even ask about counts as there, so that its refusal is still told.
    bool isHighScoreFileAbsent( const std::string & path )
    {
        std::error_code error;
        // The link itself is asked about, not its target, so a dangling link counts as present. An
        // error other than a missing name does not yield not_found either.
        return std::filesystem::symlink_status( path, error ).type() == std::filesystem::file_type::not_found;
    }

    void refuseHighScoreFile( const std::string & path, const std::string & problem, Logging::ErrorLineCollector & blockSays )
    {
        std::string line = "The high-score file " + path + " is refused: " + problem;
        // Taken before the collector stops, and stopped before the line below is logged, so the
        // refusal is a single line with the reader's findings in brackets.
        const std::string found = blockSays.take();
        if ( !found.empty() ) {
            line += " (" + found + ")";
        }
        blockSays.stop();
        ERROR_LOG( line );
    }
} // namespace

// Returns false both for a missing file, silently, and for a refused one, with a log line. Rows
// already in the table are replaced only when the whole file has been read; a bad count or a file
// that breaks off empties the table.
bool HGSData::Load( const std::string & path )
{
    if ( isHighScoreFileAbsent( path ) ) {
        return false;
    }

    // One line per refused file, with what the block reader found in it.
    Logging::ErrorLineCollector blockSays;
    const auto refuse = [&path, &blockSays]( const std::string & problem ) {
        refuseHighScoreFile( path, problem, blockSays );
        return false;
    };

    ZStreamFile stream;
    if ( !stream.read( path, 0 ) || stream.size() == 0 ) {
        return refuse( "it cannot be read, or its compressed block is missing, cut short or damaged" );
    }
    // Must come before the first get and match the byte order that Save sets.
    stream.setbigendian( true );
    if ( stream.get16() != highScoreMarker || stream.fail() ) {
        return refuse( "it does not open with the high-score marker" );
    }

    // The count comes from the file, so it is checked before it sizes the vector: at 20 bytes a
    // row at least, ten rows need 200 bytes still unread. The product is taken in 64 bits, since
    // 300,000,000 rows would make 6,000,000,000, too much for 32.
    const uint32_t count = stream.get32();
    // A count that the rest of the file cannot hold is damage: nothing of it is kept.
    if ( stream.fail() || static_cast<uint64_t>( count ) * smallestRowSize > stream.sizeg() ) {
        _entries.clear();
        return refuse( "it counts " + std::to_string( count ) + " rows" );
    }

    std::vector<hgs_t> entries( count );
    for ( hgs_t & entry : entries ) {
        stream >> entry;
    }
    if ( stream.fail() ) {
        _entries.clear();
        return refuse( "it breaks off" );
    }
    // More than rowCount rows may arrive here; RedrawList draws only the first rowCount, and the
    // next ScoreRegistry cuts the rest.
    _entries = std::move( entries );
    return true;
}

void HGSData::ScoreRegistry( const std::string & player, const std::string & land, const uint32_t days, const uint32_t rating )
{
    hgs_t entry;
    entry.player = player;
    entry.land = land;
    entry.time = static_cast<uint32_t>( std::time( nullptr ) );
    entry.days = days;
    entry.rating = rating;

    // An entry that hgs_t's own comparison finds equal to a present one is dropped, and the table
    // stays as it was.
    if ( std::find( _entries.begin(), _entries.end(), entry ) != _entries.end() ) {
        return;
    }
    _entries.push_back( std::move( entry ) );
    // The new entry was appended, so the stable sort puts it behind older rows of the same rating.
    // In a full table whose lowest rating is 60, a new 60 lands last and is cut off below.
    std::stable_sort( _entries.begin(), _entries.end(), RatingSort );
    if ( _entries.size() > rowCount ) {
        _entries.resize( rowCount );
    }
}

// Adds to whatever rows are present and does not clear them. Each row is stamped with the current
// time, as ScoreRegistry does for a real game.
void HGSData::populateHighScoresStandard()
{
    for ( const BuiltInScore & score : builtInScores ) {
        ScoreRegistry( score.player, score.land, score.days, score.rating );
    }
}

int HGSData::creatureOfRating( const uint32_t rating ) const
{
    // The clamp keeps the index inside the array: ratings above the last one share its creature.
    return _creatures[std::min( rating, lastCreatureRating )];
}

void HGSData::RedrawList( const int32_t ox, const int32_t oy )
{
    ++_animationCounter;

    norvane::Display & display = norvane::Display::instance();
    norvane::Blit( norvane::AGG::GetICN( ICN::HSBKG, 0 ), display, ox, oy );
    const norvane::Sprite & heading = norvane::AGG::GetICN( ICN::HISCORE, HISCORE_HEADING );
    norvane::Blit( heading, display, ox + headingOffset.x, oy + headingOffset.y );

    // Sorted again here because rows that came from Load keep the order they had in the file.
    std::stable_sort( _entries.begin(), _entries.end(), RatingSort );

    const norvane::FontType font( norvane::FontSize::NORMAL, norvane::FontColor::WHITE );
    const std::array<uint8_t, 15> & idleSteps = norvane::getMonsterAnimationSequence();
    const size_t rows = std::min( _entries.size(), rowCount );
    for ( size_t i = 0; i < rows; ++i ) {
        const hgs_t & entry = _entries[i];
        const int32_t y = oy + rowStep * static_cast<int32_t>( i );
        norvane::Text( entry.player, font ).draw( ox + playerX, y + textTop, display );
        norvane::Text( entry.land, font ).draw( ox + landX, y + textTop, display );
        norvane::Text( std::to_string( entry.days ), font ).draw( ox + daysX, y + textTop, display );
        norvane::Text( std::to_string( entry.rating ), font ).draw( ox + ratingX, y + textTop, display );

        // Every row moves on its own beat: the days and the row's place shift the step.
        const uint32_t sprite = static_cast<uint32_t>( creatureOfRating( entry.rating ) - 1 );
        // With the corner at 0, 0 and the counter at 1, the first row with 70 days is at step 71 %
        // 15 = 11, and the second with 80 days at ( 1 + 80 + 40 ) % 15 = 1.
        const uint32_t step = ( _animationCounter + entry.days + static_cast<uint32_t>( ox ) + static_cast<uint32_t>( y ) ) % 15;
        // Two sprites make up one creature: its first frame, then the idle frame of this step
        // drawn over it.
        for ( const uint32_t frame : { 9 * sprite, 9 * sprite + 1 + idleSteps[step] } ) {
            const norvane::Sprite & creature = norvane::AGG::GetICN( ICN::MINIMON, frame );
            norvane::Blit( creature, display, ox + creatureX + creature.x(), y + creatureTop + creature.y() );
        }
    }
}

norvane::GameMode Game::HighScores()
{
    const CursorRestorer cursorRestorer( true, Cursor::POINTER );
    HGSData table;
    const std::string path = System::ConcatePath( Game::GetSaveDir(), highScoreFileName );

    Mixer::Stop( -1 );
    AGG::PlayMusic( 42, true, true );

    // A missing file and a refused one take the same way: the built-in rows are written to the
    // path, so a refused file is replaced.
    if ( !table.Load( path ) ) {
        table.populateHighScoresStandard();
        table.Save( path );
    }

    norvane::Display & display = norvane::Display::instance();
    const norvane::StandardWindow window( 640, 480, display );
    const norvane::Sprite & background = norvane::AGG::GetICN( ICN::HSBKG, 0 );
    const norvane::Point corner{ ( display.width() - background.width() ) / 2, ( display.height() - background.height() ) / 2 };

    norvane::Button campaign( corner.x + campaignButtonX, corner.y + buttonsTop, ICN::HISCORE, HISCORE_CAMPAIGN_RELEASED, HISCORE_CAMPAIGN_PRESSED );
    // The loop below has no left click for this button; it only shows its help text on a right
    // press.
    campaign.disable();
    norvane::Button exit( corner.x + background.width() - exitButtonFromRight, corner.y + buttonsTop, ICN::HISCORE, HISCORE_EXIT_RELEASED,
                          HISCORE_EXIT_PRESSED );

    // Drawn before the name is asked for, so that the table is already on the display when the box
    // opens.
    drawScreen( table, corner, campaign, exit );
    display.render();

    GameOver::Result & gameResult = GameOver::Result::Get();
    const int rating = Game::GetGameOverScores();
    if ( rating > 0 && ( gameResult.GetResult() & anyVictory ) != 0 ) {
        // Serves twice: as the text the box starts with, and as the name when the player leaves it
        // empty.
        const std::string unknownHero = Translation::gettext( "Unknown Hero" );
        std::string player = unknownHero;
        // Whatever button closes the box, the name in it counts.
        Dialog::InputString( Translation::gettext( "Your Name" ), player, std::string(), nameLimit );
        if ( player.empty() ) {
            player = unknownHero;
        }
        table.ScoreRegistry( player, Settings::Get().CurrentFileInfo().name, world.CountDay(), static_cast<uint32_t>( rating ) );
        // Saved at once, so the new row is on disk however the screen is left.
        table.Save( path );
        drawScreen( table, corner, campaign, exit );
        display.render();
        // The condition above reads this result, so resetting it keeps the same victory from being
        // entered again on the next visit.
        gameResult.ResetResult();
    }

    LocalEvent & le = LocalEvent::Get();
    // When HandleEvents returns false the loop ends as it does on exit, and the main menu follows.
    while ( le.HandleEvents( true, false ) ) {
        // At debug level 18 a key press shows the number of the key.
        if ( Settings::Get().Debug() == 18 && le.KeyPress( le.KeyValue() ) ) {
            std::string code = "%d";
            StringReplace( code, "%d", static_cast<int>( le.KeyValue() ) );
            Dialog::Message( "Key Press:", code, LegacyFont::NORMAL, Dialog::BUTTONS_OK );
        }

        le.MousePressLeft( exit.area() ) ? exit.drawOnPress( display ) : exit.drawOnRelease( display );

        if ( le.MouseClickLeft( exit.area() ) || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_EXIT )
             || Game::HotKeyPressEvent( Game::EVENT_DEFAULT_READY ) ) {
            break;
        }
        if ( le.MousePressRight( exit.area() ) ) {
            Dialog::Message( Translation::gettext( "Exit" ), Translation::gettext( "Exit this menu." ), LegacyFont::NORMAL, Dialog::BUTTONS_NONE );
        }
        else if ( le.MousePressRight( campaign.area() ) ) {
            Dialog::Message( Translation::gettext( "Campaign" ), Translation::gettext( "View High Scores for Campaigns." ), LegacyFont::NORMAL,
                             Dialog::BUTTONS_NONE );
        }

        // The slot lasts 250 ms after AnimateDelaysInitialize, so the 15 idle steps of a creature
        // come round in 3.75 seconds.
        if ( Game::validateAnimationDelay( Game::DELAY_MAP_ANIMATION ) ) {
            drawScreen( table, corner, campaign, exit );
            display.render();
        }
    }

    return norvane::GAME_MAIN_MENU;
}
