/*
 * Tests the quick-info boxes that open on a right press over a map tile, a town or a hero: which
 * box is asked for, what text it holds, how much the viewer may know, where it lands and how it
 * looks. The text cases set up a tile on a small map and run it through the described tile, the
 * scouting level and the tile text, with no window involved. The drawing cases add a video session
 * and a synthetic data set, replay a scripted right press, and compare the frame the box showed
 * with expected sprites, texts and checksums. The world, the settings, the installed answerer and
 * the display are shared by the whole program, so fixtures set them before a test and put them
 * back or clear them afterwards. A case therefore has to change the map before it asks for a text,
 * and references to heroes or towns do not outlive a world reset.
 */
#include "dialog_quickinfo.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "captain.h"
#include "cursor.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "game.h"
#include "ground.h"
#include "heroes.h"
#include "icn.h"
#include "image.h"
#include "image_file.h"
#include "interface_basic.h"
#include "interface_gamearea.h"
#include "kingdom.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_hero.h"
#include "kit_icn_modified.h"
#include "kit_image.h"
#include "kit_map_sheets.h"
#include "kit_picture_checks.h"
#include "kit_quickinfo_sheets.h"
#include "kit_screen.h"
#include "kit_world.h"
#include "localevent.h"
#include "logging.h"
#include "maps.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "text.h"
#include "tools.h"
#include "translations.h"
#include "ui_text.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace quickinfo_test {
    namespace {
        // Tile indices in this file count row by row over this width, so changing it moves every
        // hand-placed object together with at().
        constexpr int32_t mapSide = 20;

        // Turns a column and a row into a tile index: at( 10, 10 ) is 10 * 20 + 10 = 210. It fits
        // only the 20 x 20 fixture map, not the 8 x 8 map of the answerer test, and it does no
        // range check.
        int32_t at( const int32_t x, const int32_t y )
        {
            return y * mapSide + x;
        }

        Maps::Tiles & tileAt( const int32_t index )
        {
            return world.GetTiles( index );
        }

        // Takes the wanted state as a value, so that case tables can hand over a bool and the
        // fixture can switch whole lists of options off.
        void setOption( const uint32_t option, const bool on )
        {
            on ? Settings::Get().ExtSetModes( option ) : Settings::Get().ExtResetModes( option );
        }

        // These two lines follow the object name after "\n \n", the blank line holding one space
        // that separates the parts of a tile text.
        const std::string visited = "(already visited)";
        const std::string notVisited = "(not visited)";

        // Expected names are taken from the object table itself, so a reworded name does not break
        // the cases; they check the parts put around the name.
        std::string objectName( const MP2::MapObjectType type )
        {
            return MP2::StringObject( type, 1 );
        }

        // A 20 x 20 grass map seen by Blue (the current player) and Red, and a Blue hero to focus on when a case wants one.
        class QuickInfoWorld : public testing::Test
        {
        protected:
            void SetUp() override
            {
                // The road and both sawmill tiles must be in the builder before
                // buildWithPassability() makes the map, while other objects are put on the
                // finished map by the cases.
                kit::WorldBuilder builder( mapSide, mapSide );
                builder.spriteByTileset( roadTile, static_cast<uint8_t>( kit::tilesetOf( ICN::ROAD ) | 0x02 ), 0, 700 );
                // A sawmill of two tiles: the side part and its entrance share the uid.
                builder.object( sawmillSide, MP2::OBJ_NON_ACTION_SAWMILL ).sprite( sawmillSide, ICN::OBJNMULT, 10, 801 );
                builder.object( sawmillEntrance, MP2::OBJ_SAWMILL ).sprite( sawmillEntrance, ICN::OBJNMULT, 11, 801 );
                builder.buildWithPassability();
                kit::setBlueHumanRedComputerPlayers();
                world.InitKingdoms();
                // Fog would turn every description into "Uncharted Territory", so the whole map is
                // uncovered for all colours. A case that needs fog brings it back by replacing a
                // tile.
                for ( int32_t i = 0; i < world.getSize(); ++i ) {
                    tileAt( i ).ClearFog( Color::ALL );
                }
                // QuickInfoTownLevel and QuickInfoHeroFullyKnown take no viewer, so Blue's view of
                // a town or hero has to come from this shared setting.
                Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );
                // The options belong to the whole program and change the texts, so each test
                // starts with them off whatever ran before. Some cases call SetUp() again in a
                // loop and rely on this to undo the option of the previous round.
                for ( const uint32_t option : { Settings::WORLD_SCOUTING_EXTENDED, Settings::WORLD_SHOW_TERRAIN_PENALTY,
                                                Settings::WORLD_EXT_OBJECTS_CAPTURED } ) {
                    setOption( option, false );
                }
                // A fixed seed makes the values drawn from this thread's device repeat from run to
                // run.
                Rand::CurrentThreadRandomDevice().seed( 5 );
            }

            void TearDown() override
            {
                // The list has one entry more than in SetUp(), because the town box test also
                // switches the guardians on.
                for ( const uint32_t option : { Settings::WORLD_SCOUTING_EXTENDED, Settings::WORLD_SHOW_TERRAIN_PENALTY,
                                                Settings::WORLD_EXT_OBJECTS_CAPTURED, Settings::CASTLE_ALLOW_GUARDIANS } ) {
                    setOption( option, false );
                }
                // The players and the world go last, so the next test does not meet heroes, towns
                // or visits of this one.
                Settings::Get().GetPlayers().clear();
                world.Reset();
            }

            // Places a hero and makes him a full member of a kingdom: colour, control, ten
            // peasants and a place in the kingdom's list. The kingdoms must exist already, so this
            // comes after SetUp(). The returned reference is good until the world is reset, and
            // loops that reset it have to add the hero anew.
            static kit::HeroStub & addHero( const int32_t index, const int id, const int color, const char * name )
            {
                // The cast holds because the kit's world is filled with stubs, whose public fields
                // let a case set skills and artifacts directly.
                auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( index, id ) );
                hero.name = name;
                hero.color = color;
                hero.SetColor( color );
                hero.control = color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI;
                hero.army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
                world.GetKingdom( color ).AddHeroes( &hero );
                return hero;
            }

            // Changes the object type and nothing else: owner records, kingdom visits and fog on
            // the same tile stay as earlier steps left them.
            static void put( const int32_t index, const MP2::MapObjectType type ) { tileAt( index ).SetObject( type ); }

            // Puts a fresh monster tile in place of the old one. The new tile is fogged, so it is
            // uncovered again unless the case passes false for seen.
            static void putMonster( const int32_t index, const int monster, const uint32_t count, const bool seen = true )
            {
                tileAt( index ) = kit::monsterTile( index, monster );
                if ( seen ) {
                    tileAt( index ).ClearFog( Color::ALL );
                }
                // The count is written after the tile was replaced; set earlier, it would be lost
                // with the old tile.
                tileAt( index ).MonsterSetCount( count );
            }

            // A mine of the resource owned by the colour, with guards when the count is not 0.
            static void putMine( const int32_t index, const int resource, const int owner, const uint32_t guards )
            {
                put( index, MP2::OBJ_MINES );
                tileAt( index ).QuantitySetResource( resource, 0 );
                // Capturing comes before the guards are set on the captured record. Calling this
                // twice for one tile simply moves the mine to the new owner, which the guarded
                // mine test uses to turn Blue's mine into Red's.
                world.CaptureObject( index, owner );
                world.GetCapturedObject( index ).GetTroop().Set( Monster( Monster::PEASANT ), guards );
            }

            // Builds a tile text by the same steps for all cases: find the tile that is really
            // described, rate the scouting for that tile, then ask for the text.
            static std::string textOf( const int32_t index, const Dialog::QuickInfoViewer & viewer )
            {
                const Maps::Tiles & tile = Dialog::QuickInfoDescribedTile( tileAt( index ) );
                // The last argument tells whether another tile stands in for the one pointed at.
                // The addresses can be compared because both references lead to tiles in the
                // world: for the sawmill, side tile 84 is described by tile 85 and the flag is
                // true, while plain grass describes itself and the flag is false.
                return Dialog::QuickInfoTileText( tile, viewer, Dialog::QuickInfoScoutingLevel( tile, viewer ), &tile != &tileAt( index ) );
            }

            // A viewer with no focused hero: scouting, artifacts, known spells and personal visits
            // have nobody to come from, so what is left is the kingdom's knowledge.
            static Dialog::QuickInfoViewer blueAlone() { return { Color::BLUE, nullptr }; }

            // Index 42, column 2 of row 2. The sawmill below takes 84 and 85, so its two parts lie
            // side by side, and the spots used by the cases keep clear of all three.
            static constexpr int32_t roadTile = 2 * mapSide + 2;
            static constexpr int32_t sawmillSide = 4 * mapSide + 4;
            static constexpr int32_t sawmillEntrance = 4 * mapSide + 5;
        };
    } // namespace

    namespace {
        // Sees the town and hero boxes with where they are to go.
        class PlacedBoxAnswerer : public Dialog::Answerer
        {
        public:
            // The log is kept by reference and belongs to the test, so it has to live longer than
            // the answerer. Writing there also lets the lines outlast the answerer when it is
            // replaced.
            explicit PlacedBoxAnswerer( std::vector<std::string> & log )
                : _log( log )
            {}

            void QuickInfo( const Castle & castle, const norvane::Rect & area, const norvane::Point & point ) override
            {
                // The kind of box leads the line, so a town sent to the hero overload would show
                // up in the log.
                _log.push_back( "town " + castle.GetName() + describe( area, point ) );
            }

            void QuickInfo( const HeroBase & hero, const norvane::Rect & area, const norvane::Point & point ) override
            {
                _log.push_back( "hero " + hero.GetName() + describe( area, point ) );
            }

        private:
            // Gives " 640x480 at 300,40" for an area of 640 x 480 and the point (300, 40). The
            // leading space parts it from the name, and the area's own position is left out.
            static std::string describe( const norvane::Rect & area, const norvane::Point & point )
            {
                return " " + std::to_string( area.width ) + "x" + std::to_string( area.height ) + " at " + std::to_string( point.x ) + ","
                       + std::to_string( point.y );
            }

            std::vector<std::string> & _log;
        };

        // An answerer written before the boxes took a place: it still hears of them.
        class PlainBoxAnswerer : public Dialog::Answerer
        {
        public:
            explicit PlainBoxAnswerer( std::vector<std::string> & log )
                : _log( log )
            {}

            // Overrides the form without a place, yet the test calls with an area and a point. The
            // line "town Hold" in the log therefore proves that the base class passes the placed
            // call on to this one.
            void QuickInfo( const Castle & castle ) override { _log.push_back( "town " + castle.GetName() ); }

            void QuickInfo( const HeroBase & hero ) override { _log.push_back( "hero " + hero.GetName() ); }

        private:
            std::vector<std::string> & _log;
        };
    } // namespace

    // Six calls go through the dialog layer under three answerers: one that takes the place, one
    // that does not, and none at all. The shared log shows which of them arrived and in which
    // order.
    TEST( QuickInfoAnswers, TheTownAndHeroBoxesReachTheAnswererWithTheirPlace )
    {
        kit::WorldBuilder( 8, 8 ).build();
        // The castle is handed to the world's list and then looked up by its centre, so the
        // reference points at the object the world owns.
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Hold", norvane::Point( 3, 3 ), BUILD_CASTLE ) );
        const Castle & town = *world.getCastle( { 3, 3 } );
        // On this map of width 8 the index 20 is column 4 of row 2.
        auto & hero = static_cast<kit::HeroStub &>( *kit::placeHero( 20, 1 ) );
        hero.name = "Ann";

        // Declared before the answerers that refer to it, and read after the last of them is gone.
        std::vector<std::string> log;
        Dialog::SetAnswerer( std::make_unique<PlacedBoxAnswerer>( log ) );
        Dialog::QuickInfo( town, { 0, 0, 640, 480 }, { 300, 40 } );
        // An empty area and point must come through unchanged, as "0x0 at 0,0", rather than being
        // dropped or filled in.
        Dialog::QuickInfo( hero, {}, {} );
        Dialog::SetAnswerer( std::make_unique<PlainBoxAnswerer>( log ) );
        Dialog::QuickInfo( town, { 0, 0, 640, 480 }, { 300, 40 } );
        Dialog::QuickInfo( hero, {}, {} );
        // Without an answerer nothing happens.
        Dialog::SetAnswerer( nullptr );
        Dialog::QuickInfo( town, {}, {} );
        Dialog::QuickInfo( hero, {}, {} );
        // Ends the life of the town and the hero; from here on the log alone is used.
        world.Reset();

        // Four lines for six calls: the two calls made without an answerer leave no trace.
        const std::vector<std::string> expected{ "town Hold 640x480 at 300,40", "hero Ann 0x0 at 0,0", "town Hold", "hero Ann" };
        EXPECT_EQ( log, expected );
    }

    // Checks the arithmetic of the box position alone, without a screen. The box is centred on the
    // middle of the tile under the mouse and then held between 16 and the view size plus 16.
    TEST( QuickInfoPlacement, CentresOnTheTileUnderTheMouseAndStaysInsideTheView )
    {
        struct Case
        {
            const char * name;
            norvane::Point mouse;
            norvane::Size box;
            norvane::Point expected;
        };
        // A view of 14 x 14 tiles of 32 pixels. It begins 16 pixels from the screen's edge, so it
        // ends at 448 + 16 = 464.
        const norvane::Size view{ 448, 448 };
        // The first row in full: (200 - 16) / 32 gives column 5, whose middle is 5 * 32 + 32 =
        // 192, and half of 146 is 73, so x is 119. For a mouse at 440 the column is 13 with its
        // middle at 448; 448 - 73 = 375 would leave the view, so x becomes 464 - 146 = 318. The
        // rows with boxes of 34 and 32 pixels sit on both sides of the lower limit: 32 - 17 = 15
        // is raised to 16, and 32 - 16 = 16 is kept.
        const Case cases[] = {
            { "the middle of the view", { 200, 150 }, { 146, 120 }, { 192 - 73, 160 - 60 } },
            { "the top left corner is pushed to 16", { 20, 20 }, { 146, 120 }, { 16, 16 } },
            { "a mouse left of the view counts as its first column", { 3, 3 }, { 30, 30 }, { 17, 17 } },
            { "15 becomes 16", { 40, 40 }, { 34, 34 }, { 16, 16 } },
            { "16 stays", { 40, 40 }, { 32, 32 }, { 16, 16 } },
            { "the bottom right corner keeps the box inside the view plus 16", { 460, 460 }, { 146, 120 }, { 448 + 16 - 146, 448 + 16 - 120 } },
            { "a tile near the right edge", { 440, 100 }, { 146, 120 }, { 448 + 16 - 146, 64 + 32 - 60 } },
        };
        for ( const Case & c : cases ) {
            const norvane::Point placed = Dialog::QuickInfoPlacement( c.mouse, c.box, view );
            // The coordinates are compared one by one, so a failure tells which axis is off and
            // names the case.
            EXPECT_EQ( placed.x, c.expected.x ) << c.name;
            EXPECT_EQ( placed.y, c.expected.y ) << c.name;
        }
    }

    // One table walks through the kinds of objects with no hero in focus. The cases run on one
    // world without a reset between them, so their order matters where two use the same object
    // type on the same tile.
    TEST_F( QuickInfoWorld, EachKindOfObjectIsDescribedByItsRow )
    {
        const Dialog::QuickInfoViewer viewer = blueAlone();
        struct Case
        {
            const char * name;
            // Prepares the map when the loop reaches the case and returns the tile to ask about,
            // which is not the common spot for the road and the sawmill.
            std::function<int32_t()> place;
            // Computed while the table is built, so before any place() has run.
            std::string expected;
        };
        const int32_t spot = at( 10, 10 );
        const std::string grass = Maps::Ground::String( Maps::Ground::GRASS );
        // Read while the spot is still bare. The event and beach cases reuse it, because they
        // change the object type on the tile and not its ground.
        const std::string digging = tileAt( spot ).GoodForUltimateArtifact() ? "(digging ok)" : "(no digging)";
        const Case cases[] = {
            { "empty grass", [&] { return spot; }, grass + "\n \n" + digging },
            { "an event is ground to the eye",
              [&] {
                  // An event must not give itself away: the text has to equal that of the empty
                  // grass, digging line included.
                  put( spot, MP2::OBJ_EVENT );
                  return spot;
              },
              grass + "\n \n" + digging },
            { "a road", [&] { return roadTile; }, "Road\n \n" + std::string( tileAt( roadTile ).GoodForUltimateArtifact() ? "(digging ok)" : "(no digging)" ) },
            { "a beach",
              [&] {
                  put( spot, MP2::OBJ_COAST );
                  return spot;
              },
              objectName( MP2::OBJ_COAST ) + "\n \n" + digging },
            { "an enemy mine shows no output",
              [&] {
                  // An unguarded enemy mine gives its name without the output; the guarded one in
                  // the mine test behaves differently.
                  putMine( spot, Resource::ORE, Color::RED, 0 );
                  return spot;
              },
              Maps::GetMinesName( Resource::ORE ) },
            { "an own gold mine adds its output",
              [&] {
                  // The same tile changes hands from Red to Blue, and the daily output appears for
                  // its owner.
                  putMine( spot, Resource::GOLD, Color::BLUE, 0 );
                  return spot;
              },
              std::string( Maps::GetMinesName( Resource::GOLD ) ) + " (+1000)" },
            { "an own sawmill adds its wood",
              [&] {
                  // Capture is recorded on the entrance, so that is the tile to return. The text
                  // asked through the side part is tested separately.
                  world.CaptureObject( sawmillEntrance, Color::BLUE );
                  return sawmillEntrance;
              },
              objectName( MP2::OBJ_SAWMILL ) + " (+2)" },
            { "an enemy alchemist lab",
              [&] {
                  put( spot, MP2::OBJ_ALCHEMIST_LAB );
                  // The spot still belongs to Blue from the gold mine case, so it has to be
                  // captured for Red or the lab would count as an own one.
                  world.CaptureObject( spot, Color::RED );
                  return spot;
              },
              objectName( MP2::OBJ_ALCHEMIST_LAB ) },
            { "a water wheel that cannot be captured tells whether it was visited",
              [&] {
                  // The option that makes such objects capturable is off after SetUp(), so the
                  // wheel falls back to the line about visits.
                  put( spot, MP2::OBJ_WATER_WHEEL );
                  return spot;
              },
              objectName( MP2::OBJ_WATER_WHEEL ) + "\n \n" + notVisited },
            { "an obelisk the kingdom visited",
              [&] {
                  put( spot, MP2::OBJ_OBELISK );
                  // Visits are kept by the kingdom under tile and type. Clearing the tile does not
                  // remove them, but another type on the same spot is not affected.
                  world.GetKingdom( Color::BLUE ).SetVisited( spot, MP2::OBJ_OBELISK );
                  return spot;
              },
              objectName( MP2::OBJ_OBELISK ) + "\n \n" + visited },
            { "Magellan's maps",
              [&] {
                  put( spot, MP2::OBJ_MAGELLANS_MAPS );
                  return spot;
              },
              objectName( MP2::OBJ_MAGELLANS_MAPS ) + "\n \n" + notVisited },
            { "an unvisited dwelling hides its creatures",
              [&] {
                  put( spot, MP2::OBJ_PEASANT_HUT );
                  // The count is stored although the text must not show it, which proves that it
                  // is hidden and not merely missing.
                  tileAt( spot ).MonsterSetCount( 25 );
                  return spot;
              },
              objectName( MP2::OBJ_PEASANT_HUT ) },
            { "a visited dwelling counts them exactly",
              [&] {
                  put( spot, MP2::OBJ_PEASANT_HUT );
                  tileAt( spot ).MonsterSetCount( 25 );
                  // This visit lasts for the rest of the table, so the unvisited hut has to come
                  // before this case.
                  world.GetKingdom( Color::BLUE ).SetVisited( spot, MP2::OBJ_PEASANT_HUT );
                  return spot;
              },
              objectName( MP2::OBJ_PEASANT_HUT ) + "\n(available: 25)" },
            { "a visited empty dwelling",
              [&] {
                  put( spot, MP2::OBJ_PEASANT_HUT );
                  // With no creatures left a visited dwelling says "(empty)" and not "(available:
                  // 0)".
                  tileAt( spot ).MonsterSetCount( 0 );
                  world.GetKingdom( Color::BLUE ).SetVisited( spot, MP2::OBJ_PEASANT_HUT );
                  return spot;
              },
              objectName( MP2::OBJ_PEASANT_HUT ) + "\n(empty)" },
            { "a monster by its size",
              [&] {
                  // Without a hero there is no scouting, so 30 peasants show as a size word. The
                  // tile is replaced here, and the cases after it work on the new one.
                  putMonster( spot, Monster::PEASANT, 30 );
                  return spot;
              },
              Army::TroopSizeString( Troop( Monster( Monster::PEASANT ), 30 ) ) },
            { "an unvisited shrine",
              [&] {
                  put( spot, MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE );
                  // The spell is set but must stay out of the text until the kingdom has visited
                  // the shrine.
                  tileAt( spot ).QuantitySetSpell( Spell::BLESS );
                  return spot;
              },
              objectName( MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE ) },
            { "a visited shrine names its spell",
              [&] {
                  put( spot, MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE );
                  tileAt( spot ).QuantitySetSpell( Spell::BLESS );
                  // The visit alone names the spell. With no hero in focus there is no line about
                  // having learned it.
                  world.GetKingdom( Color::BLUE ).SetVisited( spot, MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE );
                  return spot;
              },
              objectName( MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE ) + "\n(" + Spell( Spell::BLESS ).GetName() + ")" },
            { "an artifact without scouting",
              [&] {
                  put( spot, MP2::OBJ_ARTIFACT );
                  return spot;
              },
              objectName( MP2::OBJ_ARTIFACT ) },
            { "a visited witch's hut names its skill",
              [&] {
                  put( spot, MP2::OBJ_WITCHS_HUT );
                  tileAt( spot ).QuantitySetSkill( Skill::Secondary::LOGISTICS );
                  // The kingdom's visit reveals the skill; whether somebody already knows it can
                  // be told only with a hero in focus.
                  world.GetKingdom( Color::BLUE ).SetVisited( spot, MP2::OBJ_WITCHS_HUT );
                  return spot;
              },
              objectName( MP2::OBJ_WITCHS_HUT ) + "\n(" + Skill::Secondary::String( Skill::Secondary::LOGISTICS ) + ")" },
            { "a fountain without a focused hero",
              [&] {
                  // A visit to the fountain is a matter for the hero, so without one the text says
                  // neither visited nor not visited. The gazebo below follows the same rule.
                  put( spot, MP2::OBJ_FOUNTAIN );
                  return spot;
              },
              objectName( MP2::OBJ_FOUNTAIN ) },
            { "a gazebo without a focused hero",
              [&] {
                  put( spot, MP2::OBJ_GAZEBO );
                  return spot;
              },
              objectName( MP2::OBJ_GAZEBO ) },
            { "a barrier",
              [&] {
                  put( spot, MP2::OBJ_BARRIER );
                  // The number picks the colour name, and the expected text asks for the same
                  // number, 2.
                  tileAt( spot ).QuantitySetColor( 2 );
                  return spot;
              },
              std::string( norvane::getBarrierColorName( 2 ) ) + " Barrier" },
            { "a tent the kingdom visited",
              [&] {
                  put( spot, MP2::OBJ_TRAVELLERS_TENT );
                  tileAt( spot ).QuantitySetColor( 3 );
                  // Tents are remembered by colour and not by tile, so the call takes the same 3
                  // that was written to the tile.
                  world.GetKingdom( Color::BLUE ).SetVisitTravelersTent( 3 );
                  return spot;
              },
              std::string( norvane::getTentColorName( 3 ) ) + " Tent\n \n" + visited },
            { "a campfire without scouting",
              [&] {
                  put( spot, MP2::OBJ_CAMPFIRE );
                  return spot;
              },
              objectName( MP2::OBJ_CAMPFIRE ) },
            { "a resource without scouting",
              [&] {
                  put( spot, MP2::OBJ_RESOURCE );
                  // The amount of 7 must not appear, since there is no scouting to reveal it.
                  tileAt( spot ).QuantitySetResource( Resource::WOOD, 7 );
                  return spot;
              },
              Resource::String( Resource::WOOD ) },
            { "any other object by its name",
              [&] {
                  // Stands for the types without a rule of their own: the text is the bare name.
                  put( spot, MP2::OBJ_ORACLE );
                  return spot;
              },
              objectName( MP2::OBJ_ORACLE ) },
        };
        for ( const Case & c : cases ) {
            // Removes the previous object type so that a case starts from plain ground. Owners and
            // visits stay, as described at put().
            put( spot, MP2::OBJ_NONE );
            // The map has to be changed before the text is built, so the index is fetched in a
            // step of its own.
            const int32_t index = c.place();
            EXPECT_EQ( textOf( index, viewer ), c.expected ) << c.name;
        }
    }

    TEST_F( QuickInfoWorld, FogHidesEverythingAndSidePartsTellTheirEntrance )
    {
        const int32_t fogged = at( 12, 12 );
        putMonster( fogged, Monster::PEASANT, 3, false );
        // Makes sure the fog is really there; otherwise the text below would describe three
        // peasants and the failure would point at the wrong place.
        ASSERT_TRUE( tileAt( fogged ).isFog( Color::BLUE ) );
        EXPECT_EQ( textOf( fogged, blueAlone() ), "Uncharted Territory" );
        // Fog hides even what a Crystal Ball would show.
        kit::HeroStub & seer = addHero( at( 12, 14 ), 1, Color::BLUE, "Seer" );
        // The seer stands two rows below the monster, near enough for the ball, so the fog is the
        // sole reason for the unchanged text.
        seer.artifacts[Artifact::CRYSTAL_BALL] = 1;
        EXPECT_EQ( textOf( fogged, { Color::BLUE, &seer } ), "Uncharted Territory" );

        // The side part of the sawmill describes its entrance, which the player owns.
        world.CaptureObject( sawmillEntrance, Color::BLUE );
        EXPECT_EQ( Dialog::QuickInfoDescribedTile( tileAt( sawmillSide ) ).GetIndex(), sawmillEntrance );
        // The "(+2)" comes from the owner of the entrance; the side tile itself was never
        // captured.
        EXPECT_EQ( textOf( sawmillSide, blueAlone() ), objectName( MP2::OBJ_SAWMILL ) + " (+2)" );

        // A side part without an entrance around it is described by its own kind.
        const int32_t lost = at( 15, 15 );
        put( lost, MP2::OBJ_NON_ACTION_SAWMILL );
        // The same object must come back, not an equal copy, because textOf() compares addresses
        // to tell whether the description was moved.
        EXPECT_EQ( &Dialog::QuickInfoDescribedTile( tileAt( lost ) ), &tileAt( lost ) );
        EXPECT_EQ( textOf( lost, blueAlone() ), objectName( MP2::OBJ_NON_ACTION_SAWMILL ) );
    }

    // Ties the scouting level to the wording: level 3 can give an exact number, level 1 a range,
    // and level 0 the size word. The third row shows that Expert Scouting reaches level 3 yet
    // still gives a size word while the extended option is off.
    TEST_F( QuickInfoWorld, AMonsterIsCountedAsFarAsScoutingReaches )
    {
        // Column 2 of row 10. The largest distance is 9, so the monster stands at column 11 at
        // most and never slips into the next row.
        const int32_t heroTile = at( 2, 10 );
        // The size words are taken from real troops of the same counts, so the cases do not depend
        // on where one size ends and the next begins.
        const Troop one( Monster( Monster::PEASANT ), 1 );
        const Troop twenty( Monster( Monster::PEASANT ), 20 );
        struct Case
        {
            const char * name;
            uint32_t scouting;
            bool crystalBall;
            bool extended;
            // In tiles to the right of the hero. The pair 8 and 9 marks the edge of what Basic
            // Scouting sees: level 1 at 8 tiles and level 0 at 9.
            int32_t distance;
            uint32_t count;
            int level;
            // Empty: a count range ending in the plural name.
            std::string expected;
        };
        const Case cases[] = {
            { "a Crystal Ball tells one creature exactly, singular", 0, true, false, 5, 1, 3, "1 peasant" },
            { "a Crystal Ball tells twenty exactly", 0, true, false, 5, 20, 3, "20 peasants" },
            { "Expert Scouting without the option gives only the size", 3, false, false, 5, 20, 3, Army::TroopSizeString( twenty ) },
            { "Basic Scouting with the option within the visions distance", 1, false, true, 8, 20, 1, "" },
            { "Basic Scouting with the option beyond it", 1, false, true, 9, 20, 0, Army::TroopSizeString( twenty ) },
            { "no Scouting with the option", 0, false, true, 2, 1, 0, Army::TroopSizeString( one ) },
        };
        for ( const Case & c : cases ) {
            // Gives each case a new world, without the hero, monster and option of the one before.
            // The table survives this because it holds plain numbers and strings and no references
            // into the world.
            world.Reset();
            SetUp();
            kit::HeroStub & hero = addHero( heroTile, 1, Color::BLUE, "Scout" );
            hero.skillValues[Skill::Secondary::SCOUTING] = c.scouting;
            if ( c.crystalBall ) {
                hero.artifacts[Artifact::CRYSTAL_BALL] = 1;
            }
            // Comes after SetUp(), which has just switched this option off.
            setOption( Settings::WORLD_SCOUTING_EXTENDED, c.extended );
            const int32_t monster = heroTile + c.distance;
            putMonster( monster, Monster::PEASANT, c.count );
            const Dialog::QuickInfoViewer viewer{ Color::BLUE, &hero };

            // The level is checked apart from the text, so a failure tells whether the scouting or
            // the wording went wrong.
            EXPECT_EQ( Dialog::QuickInfoScoutingLevel( tileAt( monster ), viewer ), c.level ) << c.name;
            const std::string text = textOf( monster, viewer );
            if ( c.expected.empty() ) {
                // The numbers of a range are not fixed here: the text must start with a digit and
                // end in " peasants". That ending is 9 characters long, and the length is tested
                // first so that the subtraction cannot wrap below zero.
                EXPECT_TRUE( text.size() > 9 && text.compare( text.size() - 9, 9, " peasants" ) == 0 && text[0] >= '0' && text[0] <= '9' )
                    << c.name << ": " << text;
            }
            else {
                EXPECT_EQ( text, c.expected ) << c.name;
            }
        }
    }

    // This shrine differs from the lower ones in that scouting can reveal its spell too. Level 3
    // with the option is enough, level 2 with it or level 3 without it is not, and a visit works
    // with neither.
    TEST_F( QuickInfoWorld, AShrineOfTheThirdCircleNeedsAVisitOrExpertScoutingWithTheOption )
    {
        // The hero is two tiles from the shrine in the same row, so distance plays no part in the
        // outcomes.
        const int32_t heroTile = at( 5, 5 );
        const int32_t shrine = at( 7, 5 );
        const std::string name = objectName( MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE );
        const std::string spell = Spell( Spell::BLESS ).GetName();
        struct Case
        {
            const char * name;
            uint32_t scouting;
            bool extended;
            bool visited;
            bool knowsSpell;
            std::string expected;
        };
        const Case cases[] = {
            { "Expert Scouting with the option", 3, true, false, false, name + "\n(" + spell + ")" },
            { "Advanced Scouting with the option", 2, true, false, false, name },
            { "Expert Scouting without the option", 3, false, false, false, name },
            { "a visit", 0, false, true, false, name + "\n(" + spell + ")" },
            { "a visit by a hero who knows the spell", 0, false, true, true, name + "\n(" + spell + ")\n(already learned)" },
        };
        for ( const Case & c : cases ) {
            // Visits from one case would name the spell in the next, so the kingdoms are made anew
            // before each.
            world.Reset();
            SetUp();
            kit::HeroStub & hero = addHero( heroTile, 1, Color::BLUE, "Pilgrim" );
            hero.skillValues[Skill::Secondary::SCOUTING] = c.scouting;
            if ( c.knowsSpell ) {
                // The hero needs a spell book before a spell can be put into it.
                hero.SpellBookActivate();
                hero.AppendSpellToBook( Spell( Spell::BLESS ), true );
            }
            setOption( Settings::WORLD_SCOUTING_EXTENDED, c.extended );
            put( shrine, MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE );
            tileAt( shrine ).QuantitySetSpell( Spell::BLESS );
            if ( c.visited ) {
                // The visit belongs to the kingdom, while the knowledge of the spell belongs to
                // the focused hero. The last two cases separate the two: the same visit, with and
                // without "(already learned)".
                world.GetKingdom( Color::BLUE ).SetVisited( shrine, MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE );
            }
            EXPECT_EQ( textOf( shrine, { Color::BLUE, &hero } ), c.expected ) << c.name;
        }
    }

    // One mine changes hands and viewers while its guards stay at five, so each text differs by a
    // single cause. The abandoned mine at the end has its own naming rule.
    TEST_F( QuickInfoWorld, GuardedMinesAlwaysTellTheirOutputAndTheirGuardsAsFarAsSeen )
    {
        const int32_t mine = at( 9, 9 );
        const std::string goldMine = std::string( Maps::GetMinesName( Resource::GOLD ) ) + " (+1000)";
        const Troop guards( Monster( Monster::PEASANT ), 5 );

        // The owner knows his guards exactly, with no hero in focus.
        putMine( mine, Resource::GOLD, Color::BLUE, 5 );
        EXPECT_EQ( textOf( mine, blueAlone() ), goldMine + "\n \nguarded by 5 peasants" );

        putMine( mine, Resource::GOLD, Color::RED, 5 );
        // With guards the output is shown even for Red's mine, unlike the unguarded enemy mine in
        // the table of objects, but the guards are left out for a viewer who cannot see them.
        EXPECT_EQ( textOf( mine, blueAlone() ), goldMine );

        // Seen through a Crystal Ball with the extended option: the exact count.
        kit::HeroStub & seer = addHero( at( 9, 12 ), 1, Color::BLUE, "Seer" );
        seer.artifacts[Artifact::CRYSTAL_BALL] = 1;
        setOption( Settings::WORLD_SCOUTING_EXTENDED, true );
        EXPECT_EQ( textOf( mine, { Color::BLUE, &seer } ), goldMine + "\n \nguarded by 5 peasants" );
        // Off again, so that the abandoned mine is described without extended scouting.
        setOption( Settings::WORLD_SCOUTING_EXTENDED, false );

        // An abandoned mine always tells its guards, by size at level 0; its plain name shows for sprite 5 only.
        const int32_t abandoned = at( 14, 3 );
        put( abandoned, MP2::OBJ_ABANDONED_MINE );
        tileAt( abandoned ).QuantitySetResource( Resource::ORE, 0 );
        // The guards are set on the tile's record without a capture before it, so no colour owns
        // this mine.
        world.GetCapturedObject( abandoned ).GetTroop().Set( Monster( Monster::GHOST ), 8 );
        // In the middle of a sentence the size word is written in lower case, so the expected text
        // is lowered as well.
        const std::string sizeLine = "guarded by " + Translation::StringLower( Army::TroopSizeString( Troop( Monster( Monster::GHOST ), 8 ) ) );
        // The sprite index decides which name is due, so the expectation reads it from the tile
        // and holds for either outcome.
        const std::string expectedName =
            tileAt( abandoned ).GetObjectSpriteIndex() == 5 ? objectName( MP2::OBJ_ABANDONED_MINE ) : Maps::GetMinesName( Resource::ORE );
        EXPECT_EQ( textOf( abandoned, blueAlone() ), expectedName + "\n \n" + sizeLine );
    }

    TEST_F( QuickInfoWorld, TheTerrainPenaltyShowsForAFocusedHeroWithTheOption )
    {
        kit::HeroStub & hero = addHero( at( 1, 1 ), 1, Color::BLUE, "Walker" );
        const Dialog::QuickInfoViewer viewer{ Color::BLUE, &hero };
        // The text with the option off serves as the base: switching the option on may add a line
        // but must not change the rest.
        const std::string roadText = textOf( roadTile, viewer );
        EXPECT_EQ( roadText.find( "penalty" ), std::string::npos );

        setOption( Settings::WORLD_SHOW_TERRAIN_PENALTY, true );
        // Moving along the road costs 75, the number shown for this tile.
        EXPECT_EQ( textOf( roadTile, viewer ), roadText + "\npenalty: 75" );
        // The same option without a hero adds nothing.
        EXPECT_EQ( textOf( roadTile, blueAlone() ), roadText );

        const int32_t grass = at( 11, 11 );
        const int penalty = Maps::Ground::GetPenalty( tileAt( grass ), 0 );
        // A zero would make the comparison below say little, so the test stops here if the ground
        // has no penalty.
        ASSERT_NE( penalty, 0 );
        const std::string grassText = textOf( grass, viewer );
        // Cuts off everything up to the end of the digging line, whichever of its two wordings is
        // used, and compares the rest. If no further line followed, find() would give npos and
        // substr() would throw, which also fails the test.
        EXPECT_EQ( grassText.substr( grassText.find( '\n', grassText.find( "digging" ) ) ), "\npenalty: " + std::to_string( penalty ) );
    }

    // The counterpart of the cases without a hero: now the fountain and the gazebo answer whether
    // this hero has been there, and the hut tells whether he has its skill.
    TEST_F( QuickInfoWorld, VisitTextsFollowTheFocusedHero )
    {
        kit::HeroStub & hero = addHero( at( 1, 1 ), 1, Color::BLUE, "Visitor" );
        const Dialog::QuickInfoViewer viewer{ Color::BLUE, &hero };
        const int32_t fountain = at( 6, 6 );
        const int32_t gazebo = at( 8, 6 );
        const int32_t hut = at( 10, 6 );
        put( fountain, MP2::OBJ_FOUNTAIN );
        put( gazebo, MP2::OBJ_GAZEBO );
        put( hut, MP2::OBJ_WITCHS_HUT );
        tileAt( hut ).QuantitySetSkill( Skill::Secondary::LOGISTICS );
        // The hut must be visited by the kingdom first, or its skill would not be named and the
        // line about knowing it would have nothing to refer to.
        world.GetKingdom( Color::BLUE ).SetVisited( hut, MP2::OBJ_WITCHS_HUT );

        EXPECT_EQ( textOf( fountain, viewer ), objectName( MP2::OBJ_FOUNTAIN ) + "\n \n" + notVisited );
        EXPECT_EQ( textOf( gazebo, viewer ), objectName( MP2::OBJ_GAZEBO ) + "\n \n" + notVisited );

        // A visit of the hero himself, not of the kingdom, changes the gazebo's text.
        hero.SetVisited( gazebo );
        EXPECT_EQ( textOf( gazebo, viewer ), objectName( MP2::OBJ_GAZEBO ) + "\n \n" + visited );

        const std::string hutName = objectName( MP2::OBJ_WITCHS_HUT ) + "\n(" + Skill::Secondary::String( Skill::Secondary::LOGISTICS ) + ")";
        // The skill is given both in the stub's field and through LearnSkill(), so that the hero
        // counts as having it.
        hero.skillLevels[Skill::Secondary::LOGISTICS] = 1;
        hero.LearnSkill( Skill::Secondary( Skill::Secondary::LOGISTICS, 1 ) );
        EXPECT_EQ( textOf( hut, viewer ), hutName + "\n(already knows this skill)" );
    }

    // Follows what Blue may know of Red's town as his guilds grow, then what he may know of Red's
    // hero through an artifact or a kingdom mode.
    TEST_F( QuickInfoWorld, TownLevelAndHeroKnowledgeFollowFriendshipGuildsAndSpells )
    {
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::RED, "Redhold", norvane::Point( 15, 15 ), BUILD_CASTLE ) );
        const Castle & enemyTown = *world.getCastle( { 15, 15 } );
        EXPECT_EQ( Dialog::QuickInfoTownLevel( enemyTown ), 0 );
        // The fourth round is there for the limit: the levels run 1, 2, 3 and then stay at 3. The
        // towns stand at columns 3, 7, 11 and 15 of row 17, apart from each other and from Red's
        // town.
        for ( int i = 0; i < 4; ++i ) {
            world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Guild" + std::to_string( i ),
                                                                       norvane::Point( 3 + 4 * i, 17 ), BUILD_CASTLE | BUILD_THIEVESGUILD ) );
            // Being on the map does not make a town Blue's for this count; it is also entered in
            // his kingdom.
            world.GetKingdom( Color::BLUE ).AddCastle( world.getCastle( { 3 + 4 * i, 17 } ) );
            EXPECT_EQ( Dialog::QuickInfoTownLevel( enemyTown ), std::min( i + 1, 3 ) ) << i + 1 << " guilds";
        }
        EXPECT_EQ( Dialog::QuickInfoTownLevel( *world.getCastle( { 3, 17 } ) ), 3 );

        kit::HeroStub & enemy = addHero( at( 10, 2 ), 2, Color::RED, "Rival" );
        kit::HeroStub & own = addHero( at( 2, 2 ), 1, Color::BLUE, "Own" );
        // Asked before Blue has any means of knowing, so that the later answers can be traced to
        // the ball and to the mode.
        EXPECT_FALSE( Dialog::QuickInfoHeroFullyKnown( enemy ) );
        EXPECT_TRUE( Dialog::QuickInfoHeroFullyKnown( own ) );
        own.artifacts[Artifact::CRYSTAL_BALL] = 1;
        EXPECT_TRUE( Dialog::QuickInfoHeroFullyKnown( enemy ) );
        // Takes the ball away again, so the last check rests on the kingdom's mode alone.
        own.artifacts.clear();
        world.GetKingdom( Color::BLUE ).SetModes( Kingdom::IDENTIFYHERO );
        EXPECT_TRUE( Dialog::QuickInfoHeroFullyKnown( enemy ) );
    }

    namespace {
        // Taken when the program starts, before a test moves the working folder.
        const std::string quickInfoGalleryFolder = [] {
            const char * folder = std::getenv( "NORVANE_GALLERY_DIR" );
            // A variable that is set but empty counts as not set.
            if ( folder != nullptr && folder[0] != '\0' ) {
                return std::string( folder );
            }
            // An absolute path, so it still leads to the same place after a test has changed the
            // working folder.
            return ( std::filesystem::current_path() / "gallery" ).string();
        }();

        // The boxes drawn from the synthetic data set over a 640 x 480 screen whose map view is 448 x 448 at (16, 16).
        class QuickInfoBoxes : public QuickInfoWorld
        {
        protected:
            void SetUp() override
            {
                // Without video or data the drawing cases cannot run, so the setup ends here and
                // the test body is skipped.
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                QuickInfoWorld::SetUp();
                // The positions and checksums in the tests are meant for this size.
                display().resize( 640, 480 );
                Settings::Get().SetEvilInterface( false );
                // Pictures compared by checksum have to hold still, so cycling is paused until
                // TearDown().
                LocalEvent::Get().PauseCycling();
                // The view is remembered before it is changed, because the interface object is
                // shared with other tests.
                _mapView = basic().getGameArea().GetROI();
                basic().getGameArea().SetAreaPosition( 16, 16, 448, 448 );
                // The radar as a fresh adventure screen has it, whatever earlier tests left: the panels shown, the
                // radar's own picture not built yet (its logo stands in for it).
                _hideInterface = Settings::Get().ExtGameHideInterface();
                Settings::Get().SetHideInterface( false );
                _radarHidden = basic().GetRadar().isHidden();
                basic().GetRadar().SetHide( true );
            }

            void TearDown() override
            {
                // Switched off here as well, for the case that a box threw before hold() could do
                // it.
                Logging::setTextSupportMode( false );
                basic().GetRadar().SetHide( _radarHidden );
                Settings::Get().SetHideInterface( _hideInterface );
                basic().getGameArea().SetAreaPosition( _mapView.x, _mapView.y, _mapView.width, _mapView.height );
                LocalEvent::Get().ResumeCycling();
                QuickInfoWorld::TearDown();
                // The sprites came from the synthetic data set, so they must not stay loaded for
                // tests that use other data.
                kit::emptySpriteStore();
            }

            static norvane::Display & display() { return norvane::Display::instance(); }

            static Interface::Basic & basic() { return Interface::Basic::Get(); }

            // Opens a box as a right press at `mouse` does and lets it go two polls later. Checks that the screen (when
            // `sameScreen`) and the cursor are given back, and returns the screen as the box showed it.
            norvane::Image hold( const norvane::Point & mouse, const std::function<void()> & open, const bool sameScreen = true )
            {
                // A plain background makes any pixel the box fails to give back stand out.
                display().fill( 40 );
                const norvane::Image before( display() );
                // A known theme and a visible cursor are set, so that the checks at the end can
                // tell that the box restored both.
                Cursor::Get().SetThemes( 0x2000 );
                norvane::cursor().show( true );

                // Three polls: the press, one with nothing new during which the button stays down,
                // and the release. The mouse moves first so that the press happens at the right
                // place.
                kit::DialogEvents events( { { kit::mouseMotion( mouse.x, mouse.y ), kit::mouseDown( SDL_BUTTON_RIGHT, mouse.x, mouse.y ) },
                                            {},
                                            { kit::mouseUp( SDL_BUTTON_RIGHT, mouse.x, mouse.y ) } } );
                // The press the adventure screen saw before it opened the box.
                LocalEvent::Get().HandleEvents( false );

                // In this mode the box also writes its text to the error stream. The capture
                // surrounds open() alone, so _said holds nothing else of the test's own.
                Logging::setTextSupportMode( true );
                testing::internal::CaptureStderr();
                open();
                _said = testing::internal::GetCapturedStderr();
                Logging::setTextSupportMode( false );

                // The box must close on the release and not poll beyond the script.
                EXPECT_EQ( events.overrun(), 0U );
                EXPECT_EQ( Cursor::Get().Themes(), 0x2000 );
                EXPECT_TRUE( norvane::cursor().isVisible() );
                EXPECT_GE( events.cursorVisible().size(), 3U );
                // Entry 0 belongs to the poll before the box opened and entry 1 to the first one
                // inside it, where the cursor must be hidden. The size is tested first because the
                // check above does not stop the function.
                if ( events.cursorVisible().size() >= 2 ) {
                    EXPECT_FALSE( events.cursorVisible()[1] );
                }
                if ( sameScreen ) {
                    EXPECT_EQ( kit::imageLayer( display() ), kit::imageLayer( before ) );
                }
                // Frame 1 is the screen while the box was up. If the box never polled, an empty
                // picture comes back instead of reading past the end.
                return events.frames().size() >= 2 ? events.frames()[1] : norvane::Image();
            }

            static void gallery( const norvane::Image & picture, const std::string & name, const uint32_t checksum )
            {
                std::filesystem::create_directories( quickInfoGalleryFolder );
                const std::string path = quickInfoGalleryFolder + "/" + name + ".png";
                // Saved before the checksum is compared, so a mismatch leaves the new picture
                // behind and the message names its path.
                ASSERT_TRUE( norvane::Save( picture, path ) );
                const std::vector<uint8_t> pixels = kit::imageLayer( picture );
                EXPECT_EQ( norvane::calculateCRC32( pixels.data(), pixels.size() ), checksum ) << "see " << path;
            }

            // What the latest hold() caught from the error stream; the next call replaces it.
            std::string _said;

        private:
            // Members are built before SetUp() runs, so the roots and the video session are in
            // place when it first uses them.
            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            norvane::Rect _mapView;
            bool _hideInterface{ false };
            bool _radarHidden{ true };
        };
    } // namespace

    TEST_F( QuickInfoBoxes, TheTileBoxSitsOverTheTileInsideTheViewAndWritesItsTileInTextSupport )
    {
        // The tile to describe and the mouse position are independent here: the text comes from
        // column 4 of row 6, the place from the mouse.
        const int32_t tile = at( 4, 6 );
        const std::string text = textOf( tile, blueAlone() );

        // Near the top-left corner the box is pushed to (16, 16).
        const norvane::Image topLeft = hold( { 20, 20 }, [tile] { Dialog::Windows::QuickInfo( tileAt( tile ) ); } );
        const kit::DecodedPicture decoded( topLeft );
        // The first and last pixel of the box and the one just left of it fix its position and
        // size at the corner.
        EXPECT_TRUE( decoded.at( 16, 16 ).is( ICN::QWIKINFO, 0 ) );
        EXPECT_TRUE( decoded.at( 16 + kit::quickInfoTileBox.width - 1, 16 + kit::quickInfoTileBox.height - 1 ).is( ICN::QWIKINFO, 0 ) );
        EXPECT_FALSE( decoded.at( 15, 16 ).is( ICN::QWIKINFO, 0 ) );
        // Tiles are numbered from 1 in this text, so column 4 and row 6 read [5, 7].
        EXPECT_EQ( _said, "----------\n[5, 7]\n" + text + "\n----------\n" );
        gallery( topLeft, "quickinfo_tile", 3446231282U );

        // Near the bottom-right corner its right and bottom edges stay within the view plus 16 pixels.
        const norvane::Image bottomRight = hold( { 460, 460 }, [tile] { Dialog::Windows::QuickInfo( tileAt( tile ) ); } );
        // The last pixel inside the limit is 463; the one after it must no longer belong to the
        // box.
        const int32_t right = 448 + 16 - 1;
        const int32_t bottom = 448 + 16 - 1;
        EXPECT_TRUE( kit::DecodedPicture( bottomRight ).at( right, bottom ).is( ICN::QWIKINFO, 0 ) );
        EXPECT_FALSE( kit::DecodedPicture( bottomRight ).at( right + 1, bottom ).is( ICN::QWIKINFO, 0 ) );
    }

    TEST_F( QuickInfoBoxes, TheProgramAnswersTheRulesWithTheRealBoxes )
    {
        Dialog::SetAnswerer( std::make_unique<Dialog::ProgramAnswerer>() );
        const int32_t tile = at( 7, 3 );
        // Goes through the call the game rules use rather than straight to the window, so the
        // answerer in between has to open the box. The picture is not needed, just the text it
        // wrote.
        hold( { 200, 200 }, [tile] { Dialog::QuickInfo( tileAt( tile ) ); } );
        // Taken away before the check, so that later tests start without an answerer.
        Dialog::SetAnswerer( nullptr );
        EXPECT_EQ( _said, "----------\n[8, 4]\n" + textOf( tile, blueAlone() ) + "\n----------\n" );
    }

    // The same enemy town is shown four times while Blue gains a guild per round. Each level must
    // reveal as much as it should and leave the map view and the screen as they were.
    TEST_F( QuickInfoBoxes, TheTownBoxTellsDefendersByFriendshipAndGuilds )
    {
        const norvane::Point centre{ 10, 10 };
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::KNIGHT, Color::RED, "Redhold", centre, BUILD_CASTLE ) );
        Castle & town = *world.getCastle( centre );
        world.GetKingdom( Color::RED ).AddCastle( &town );
        // The garrison gives the box defenders whose numbers it can hide, estimate or tell.
        town.GetArmy().JoinTroop( Monster( Monster::PIKEMAN ), 20, true );
        // A guard hero stands on the tile above the entrance.
        setOption( Settings::CASTLE_ALLOW_GUARDIANS, true );
        kit::HeroStub & guard = addHero( at( 10, 9 ), 5, Color::RED, "Warden" );
        guard.castle = &town;
        guard.SetModes( Heroes::TOWN_GUARDIAN );
        // The pointer, the mode, the tile and the option together make the hero the guard. If one
        // were missing, the box would have no name to show at the higher levels.
        ASSERT_EQ( town.GetHeroes().second, &guard );

        // The box hangs from the given point by its top right corner: its right edge is at 300 and
        // its top at 40.
        const norvane::Point corner{ 300 - kit::quickInfoTownBox.width, 40 };
        const int32_t column = corner.x + 22;
        const auto centredTop = [column]( const std::string & text, const int32_t top ) {
            const Text line( text, static_cast<int>( LegacyFont::SMALL ) );
            return norvane::Point{ column + ( 192 - line.w() ) / 2, top };
        };
        // The frame of the kit is 22 pixels high: the line under it starts at 20 + 22 + 5.
        const int32_t lineTop = corner.y + 47;

        // Indexed by the number of guilds. The last two are equal because levels 2 and 3 draw the
        // same picture for this town.
        const uint32_t checksums[] = { 600388504U, 2413784159U, 3817440530U, 3817440530U };
        for ( int guilds = 0; guilds <= 3; ++guilds ) {
            if ( guilds > 0 ) {
                // Columns 6, 10 and 14 of row 17, clear of Red's town in the middle of the map.
                const norvane::Point place{ 2 + 4 * guilds, 17 };
                world.GetAllCastles().AddCastle(
                    std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Guild", place, BUILD_CASTLE | BUILD_THIEVESGUILD ) );
                world.GetKingdom( Color::BLUE ).AddCastle( world.getCastle( place ) );
            }
            ASSERT_EQ( Dialog::QuickInfoTownLevel( town ), guilds );
            // Showing a town must not scroll the map, so the centre is noted before and compared
            // after.
            const norvane::Point centreBefore = basic().getGameArea().getCurrentCenterInPixels();
            const norvane::Image shown = hold( { 100, 100 }, [&town] {
                const norvane::Display & screen = norvane::Display::instance();
                Dialog::Windows::QuickInfo( town, { 0, 0, screen.width(), screen.height() }, { 300, 40 } );
            } );
            EXPECT_EQ( basic().getGameArea().getCurrentCenterInPixels().x, centreBefore.x );
            EXPECT_EQ( basic().getGameArea().getCurrentCenterInPixels().y, centreBefore.y );

            const kit::DecodedPicture decoded( shown );
            EXPECT_TRUE( decoded.at( corner.x, corner.y ).is( ICN::QWIKTOWN, 0 ) ) << guilds;
            EXPECT_FALSE( decoded.framesOf( ICN::LOCATORS ).empty() ) << guilds;
            EXPECT_FALSE( decoded.framesOf( ICN::FLAG32 ).empty() ) << guilds;
            EXPECT_TRUE( kit::showsText( shown, "Redhold", static_cast<int>( LegacyFont::SMALL ), centredTop( "Redhold", corner.y + 9 ).x,
                                         corner.y + 9 ) )
                << guilds;
            // From level 2 on, the name of the guard hero takes the place of the heading
            // "Defenders:" on the same line.
            if ( guilds < 2 ) {
                const norvane::Point at = centredTop( "Defenders:", lineTop );
                EXPECT_TRUE( kit::showsText( shown, "Defenders:", static_cast<int>( LegacyFont::SMALL ), at.x, at.y ) ) << guilds;
            }
            else {
                const norvane::Point at = centredTop( "Warden", lineTop );
                EXPECT_TRUE( kit::showsText( shown, "Warden", static_cast<int>( LegacyFont::SMALL ), at.x, at.y ) ) << guilds;
            }
            // At level 0 the defenders themselves are not told, and "Unknown" stands 45 pixels
            // below the heading.
            if ( guilds == 0 ) {
                const norvane::Point at = centredTop( "Unknown", lineTop + 45 );
                EXPECT_TRUE( kit::showsText( shown, "Unknown", static_cast<int>( LegacyFont::SMALL ), at.x, at.y ) );
            }
            gallery( shown, "quickinfo_town_level" + std::to_string( guilds ), checksums[guilds] );
        }
    }

    // Opens the same box twice, before and after Blue gets the means to identify heroes, so that
    // the difference comes from that mode alone.
    TEST_F( QuickInfoBoxes, TheHeroBoxShowsEverythingOnlyToThoseWhoMayKnow )
    {
        kit::HeroStub & rival = addHero( at( 12, 4 ), 2, Color::RED, "Rival" );
        // Four different values, so a number found on a line cannot belong to a neighbouring one.
        rival.setPrimary( 3, 4, 5, 6 );
        rival.morale = 2;
        rival.luck = -1;
        const norvane::Point corner{ 400 - kit::quickInfoHeroBox.width, 60 };
        const auto open = [&rival] {
            // The cast picks the overload for any kind of hero, the one captains use as well.
            Dialog::Windows::QuickInfo( static_cast<const HeroBase &>( rival ), { 0, 0, 640, 480 }, { 400, 60 } );
        };

        const norvane::Image partial = hold( { 50, 50 }, open );
        const kit::DecodedPicture partialDecoded( partial );
        EXPECT_TRUE( partialDecoded.at( corner.x, corner.y ).is( ICN::QWIKHERO, 0 ) );
        // Morale and luck are part of what is kept back, while the flag may be seen by everybody.
        EXPECT_TRUE( partialDecoded.framesOf( ICN::MINILKMR ).empty() );
        EXPECT_FALSE( partialDecoded.framesOf( ICN::FLAG32 ).empty() );
        gallery( partial, "quickinfo_hero_partial", 78196640U );

        world.GetKingdom( Color::BLUE ).SetModes( Kingdom::IDENTIFYHERO );
        const norvane::Image full = hold( { 50, 50 }, open );
        const kit::DecodedPicture fullDecoded( full );
        // Two good morale marks and one bad luck mark.
        const std::vector<uint32_t> marks = fullDecoded.framesOf( ICN::MINILKMR );
        // Counts that the frame occurs in the list, not how many marks were drawn; the height
        // check below tells that there are two.
        EXPECT_EQ( std::count( marks.begin(), marks.end(), 4U ), 1 );
        EXPECT_EQ( std::count( marks.begin(), marks.end(), 0U ), 1 );
        // The two good morale marks stand one under the other (the statistics' labels cover part of the lower one);
        // the luck mark alone is 7 pixels lower than a stack's top.
        EXPECT_GT( fullDecoded.bounds( ICN::MINILKMR, 4 ).height, kit::quickInfoMoodMark.height );
        // A stack of two begins 23 pixels under the box's top, at 83, and a single mark at 30, so
        // 90.
        EXPECT_EQ( fullDecoded.bounds( ICN::MINILKMR, 4 ).y, corner.y + 23 );
        EXPECT_EQ( fullDecoded.bounds( ICN::MINILKMR, 0 ).y, corner.y + 30 );
        std::string title = "Rival (Level " + std::to_string( rival.GetLevel() ) + ")";
        const Text titleText( title, static_cast<int>( LegacyFont::SMALL ) );
        // The title is centred in 146 pixels that begin 28 from the left edge. Its width depends
        // on the text, so the start is worked out from the measured line.
        EXPECT_TRUE( kit::showsText( full, title, static_cast<int>( LegacyFont::SMALL ), corner.x + 28 + ( 146 - titleText.w() ) / 2,
                                     corner.y + 10 ) );
        const int32_t firstLine = corner.y + 23 + rival.GetPortrait( Heroes::PORT_SMALL ).height();
        EXPECT_TRUE( kit::showsText( full, "Attack:", static_cast<int>( LegacyFont::SMALL ), corner.x + 38, firstLine ) );
        EXPECT_TRUE( kit::showsText( full, "5", static_cast<int>( LegacyFont::SMALL ), corner.x + 113, firstLine + 24 ) );
        EXPECT_TRUE( kit::showsText( full, "Move Points:", static_cast<int>( LegacyFont::SMALL ), corner.x + 38, firstLine + 60 ) );
        gallery( full, "quickinfo_hero_full", 1224112642U );
    }

    // Uses Blue's own town, so nothing is hidden by lack of knowledge and the missing lines are
    // due to the captain himself.
    TEST_F( QuickInfoBoxes, ACaptainNeverShowsALevelOrMovePoints )
    {
        const norvane::Point centre{ 8, 8 };
        // The captain's building is part of the town from the start, so that it has a captain to
        // show.
        world.GetAllCastles().AddCastle( std::make_unique<Castle>( Race::SORCERESS, Color::BLUE, "Bluehold", centre,
                                                                   BUILD_CASTLE | BUILD_CAPTAIN ) );
        Castle & town = *world.getCastle( centre );
        world.GetKingdom( Color::BLUE ).AddCastle( &town );
        const Captain & captain = town.GetCaptain();
        const norvane::Point corner{ 400 - kit::quickInfoHeroBox.width, 60 };

        const norvane::Image shown = hold( { 50, 50 }, [&captain] { Dialog::Windows::QuickInfo( captain, { 0, 0, 640, 480 }, { 400, 60 } ); } );
        const Text name( captain.GetName(), static_cast<int>( LegacyFont::SMALL ) );
        // The title is the bare name, centred as for a hero but without the level in brackets.
        EXPECT_TRUE(
            kit::showsText( shown, captain.GetName(), static_cast<int>( LegacyFont::SMALL ), corner.x + 28 + ( 146 - name.w() ) / 2, corner.y + 10 ) );
        const int32_t firstLine = corner.y + 23 + captain.GetPortrait( Heroes::PORT_SMALL ).height();
        EXPECT_TRUE( kit::showsText( shown, "Spell Points:", static_cast<int>( LegacyFont::SMALL ), corner.x + 38, firstLine + 48 ) );
        // Looks where a hero has his sixth line. The fifth, 12 pixels higher, was just found, so
        // the statistics are there and simply end.
        EXPECT_FALSE( kit::showsText( shown, "Move Points:", static_cast<int>( LegacyFont::SMALL ), corner.x + 38, firstLine + 60 ) );
        gallery( shown, "quickinfo_captain", 3272277060U );
    }

    // Draws one box for each family of texts and compares it with its checksum, which covers the
    // layout of the lines as well as their words.
    TEST_F( QuickInfoBoxes, GalleryOfTheObjectFamilies )
    {
        const int32_t spot = at( 6, 6 );
        struct Family
        {
            const char * name;
            // Returns nothing, unlike in the table of texts, because all families share one tile.
            std::function<void()> place;
            uint32_t checksum;
        };
        // The fogged monster comes last on purpose of order: put() does not lift fog, so a family
        // after it would be drawn as uncharted.
        const Family families[] = {
            { "ground", [] {}, 2049854273U },
            { "mine",
              [spot] {
                  putMine( spot, Resource::GOLD, Color::BLUE, 12 );
              },
              2648992269U },
            { "dwelling",
              [spot] {
                  put( spot, MP2::OBJ_PEASANT_HUT );
                  tileAt( spot ).MonsterSetCount( 25 );
                  // The visit makes the box show the count, which gives the picture a second line.
                  world.GetKingdom( Color::BLUE ).SetVisited( spot, MP2::OBJ_PEASANT_HUT );
              },
              3488823187U },
            { "monster", [spot] { putMonster( spot, Monster::PEASANT, 30 ); }, 2816641786U },
            { "shrine",
              [spot] {
                  put( spot, MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE );
                  tileAt( spot ).QuantitySetSpell( Spell::BLESS );
                  world.GetKingdom( Color::BLUE ).SetVisited( spot, MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE );
              },
              3066128191U },
            { "visit",
              [spot] {
                  put( spot, MP2::OBJ_OBELISK );
              },
              2727425744U },
            { "resource",
              [spot] {
                  put( spot, MP2::OBJ_RESOURCE );
                  tileAt( spot ).QuantitySetResource( Resource::WOOD, 7 );
              },
              1795918357U },
            { "barrier",
              [spot] {
                  put( spot, MP2::OBJ_BARRIER );
                  tileAt( spot ).QuantitySetColor( 2 );
              },
              340123907U },
            { "fog",
              [spot] { putMonster( spot, Monster::PEASANT, 30, false ); },
              4183497792U },
        };
        for ( const Family & family : families ) {
            // Clears the object of the family before, so that each is drawn over plain ground.
            put( spot, MP2::OBJ_NONE );
            family.place();
            const norvane::Image shown = hold( { 200, 200 }, [spot] { Dialog::Windows::QuickInfo( tileAt( spot ) ); } );
            // The family's name becomes part of the file name, so it has to be unique and fit for
            // a path.
            gallery( shown, std::string( "quickinfo_tile_" ) + family.name, family.checksum );
        }
    }
} // namespace quickinfo_test
