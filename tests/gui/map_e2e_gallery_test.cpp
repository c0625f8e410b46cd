// The adventure map of the synthetic data set as a player sees it, end to end: the data
// set's 36 x 36 map is loaded from its file and drawn at 640 x 480 on the dummy driver,
// the map view is centred on each hero and town in turn, a hero walks one tile, and the
// obelisk puzzle of the buried artifact is shown. The decoded pictures state which layer
// covers which; the screens are written under the gallery folder for a person to look at.
#include <algorithm>
#include <filesystem>
#include <list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../kingdom/puzzle_screen.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "direction.h"
#include "game.h"
#include "heroes.h"
#include "icn.h"
#include "image_file.h"
#include "interface_gamearea.h"
#include "kit_dataset.h"
#include "kit_files.h"
#include "kit_map_sheets.h"
#include "kit_map_view.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "players.h"
#include "puzzle.h"
#include "route.h"
#include "settings.h"
#include "world.h"

using namespace puzzle_test;

namespace {
    constexpr int32_t e2eMapSide = 36;
    constexpr int32_t e2ePuzzleSide = 448;
    // Blue sees everything but this band along the map's edges, so the fog draws its edges in view.
    constexpr int32_t e2eFogBand = 2;

    // What a decoded pixel shows, in the order the map view draws it. Objects sit both under and over the monsters.
    enum class E2eLayer
    {
        None,
        Ground,
        Object,
        Monster,
        Hero,
        Route,
        Fog
    };

    E2eLayer e2eLayerOf( const kit::SheetFrame & pixel )
    {
        if ( !pixel.found() ) {
            return E2eLayer::None;
        }
        const int sheet = pixel.sheet;
        if ( sheet == kit::mapTilSheet( kit::mapTilGround ) || sheet == kit::mapTilSheet( kit::mapTilStone ) ) {
            return E2eLayer::Ground;
        }
        if ( sheet == kit::mapTilSheet( kit::mapTilFog ) || sheet == ICN::CLOP32 ) {
            return E2eLayer::Fog;
        }
        if ( sheet == ICN::MINIMON ) {
            return E2eLayer::Monster;
        }
        if ( sheet == ICN::ROUTE ) {
            return E2eLayer::Route;
        }
        static const int heroSheets[] = { ICN::KNGT32,   ICN::BARB32,   ICN::SORC32,   ICN::WRLK32,   ICN::WZRD32,   ICN::NECR32,
                                          ICN::B_FLAG32, ICN::G_FLAG32, ICN::R_FLAG32, ICN::Y_FLAG32, ICN::O_FLAG32, ICN::P_FLAG32,
                                          ICN::B_BFLG32, ICN::G_BFLG32, ICN::R_BFLG32, ICN::Y_BFLG32, ICN::O_BFLG32, ICN::P_BFLG32,
                                          ICN::BOAT32,   ICN::BOATSHAD, ICN::FROTH,    ICN::SHADOW32 };
        if ( std::find( std::begin( heroSheets ), std::end( heroSheets ), sheet ) != std::end( heroSheets ) ) {
            return E2eLayer::Hero;
        }
        return E2eLayer::Object;
    }

    const char * e2eLayerName( const E2eLayer layer )
    {
        switch ( layer ) {
            case E2eLayer::None:
                return "nothing";
            case E2eLayer::Ground:
                return "ground";
            case E2eLayer::Object:
                return "object";
            case E2eLayer::Monster:
                return "monster";
            case E2eLayer::Hero:
                return "hero";
            case E2eLayer::Route:
                return "route";
            case E2eLayer::Fog:
                return "fog";
        }
        return "?";
    }

    class MapEndToEnd : public PuzzleDialog
    {
    protected:
        void SetUp() override
        {
            PuzzleDialog::SetUp();
            // The map's sheets of the data set, with the puzzle's own pieces (of the real picture's size), panels
            // and buttons.
            _sheets.replace( puzzleAndMapSheets( e2ePuzzleSide ) );
            kit::emptySpriteStore();
            std::filesystem::create_directories( NORVANE_GALLERY_DIR );

            Settings & conf = Settings::Get();
            _savedInfo = conf.CurrentFileInfo();
            Maps::FileInfo info;
            info.width = e2eMapSide;
            info.height = e2eMapSide;
            conf.SetCurrentFileInfo( info );

            Players & players = conf.GetPlayers();
            players.Init( Color::BLUE | Color::RED );
            Players::Get( Color::BLUE )->SetControl( CONTROL_HUMAN );
            players.setCurrentColor( Color::BLUE );

            // The map as the data set writes it, read from its file.
            ASSERT_TRUE( kit::makeDataset( _root.path() ) );
            ASSERT_TRUE( world.LoadMapMP2( _root.path() + "/maps/" + kit::datasetMapName ) );
            ASSERT_EQ( world.w(), e2eMapSide );
            for ( int32_t y = e2eFogBand; y < e2eMapSide - e2eFogBand; ++y ) {
                for ( int32_t x = e2eFogBand; x < e2eMapSide - e2eFogBand; ++x ) {
                    world.GetTiles( x, y ).ClearFog( Color::BLUE );
                }
            }

            for ( Heroes * mapHero : world.GetAllHeroes() ) {
                if ( mapHero != nullptr && mapHero->GetColor() == Color::BLUE &&
                     Maps::isValidAbsPoint( mapHero->GetCenter().x, mapHero->GetCenter().y ) ) {
                    _hero = mapHero;
                }
            }
            ASSERT_NE( _hero, nullptr );
            Players::Get( Color::BLUE )->GetFocus().Set( _hero );
            Game::MapsAnimationFrame() = 0;
            placeScreen();
        }

        void TearDown() override
        {
            world.GetUltimateArtifact().Reset();
            kit::clearMapViewScene();
            Settings::Get().SetCurrentFileInfo( _savedInfo );
            PuzzleDialog::TearDown();
        }

        static Interface::GameArea & area() { return Interface::Basic::Get().getGameArea(); }

        // The whole screen in a picture without a transform layer, filled with a colour no frame has.
        static norvane::Image draw( const int flags )
        {
            norvane::Image picture( display().width(), display().height() );
            picture._disableTransformLayer();
            picture.fill( 0 );
            area().Redraw( picture, flags );
            return picture;
        }

        static void save( const norvane::Image & picture, const std::string & name )
        {
            EXPECT_TRUE( norvane::Save( picture, std::string( NORVANE_GALLERY_DIR ) + "/" + name + ".png" ) );
        }

        // The layers seen in the map view's rectangle.
        static std::vector<E2eLayer> layersSeen( const kit::DecodedPicture & decoded )
        {
            std::vector<E2eLayer> seen;
            const norvane::Rect & roi = area().GetROI();
            for ( int32_t y = roi.y; y < roi.y + roi.height; ++y ) {
                for ( int32_t x = roi.x; x < roi.x + roi.width; ++x ) {
                    const E2eLayer layer = e2eLayerOf( decoded.at( x, y ) );
                    if ( std::find( seen.begin(), seen.end(), layer ) == seen.end() ) {
                        seen.push_back( layer );
                    }
                }
            }
            return seen;
        }

        // Adds the layers one at a time in the order the view draws them: each one only changes pixels to what it
        // draws itself. Then the pixels that a layer shows when drawn without the later ones are covered, in the whole
        // picture, by that layer or by a later one. Returns the whole picture.
        static norvane::Image checkLayerOrder()
        {
            struct Step
            {
                int flags;
                std::vector<E2eLayer> draws;
            };
            const Step steps[] = {
                { Interface::LAYER_BOTTOM, { E2eLayer::Object } },
                { Interface::LAYER_MONSTERS_BOATS, { E2eLayer::Monster, E2eLayer::Hero } },
                { Interface::LAYER_TOP, { E2eLayer::Object } },
                { Interface::LAYER_HEROES, { E2eLayer::Hero, E2eLayer::Object } },
                { Interface::LAYER_ROUTES, { E2eLayer::Route } },
                { Interface::LAYER_FOG, { E2eLayer::Fog } },
            };

            int flags = 0;
            norvane::Image previous = draw( flags );
            {
                const kit::DecodedPicture ground( previous );
                for ( const E2eLayer layer : layersSeen( ground ) ) {
                    EXPECT_TRUE( layer == E2eLayer::Ground || layer == E2eLayer::None ) << e2eLayerName( layer );
                }
            }
            for ( const Step & step : steps ) {
                flags |= step.flags;
                norvane::Image next = draw( flags );
                const kit::DecodedPicture decoded( next );
                uint32_t wrong = 0;
                for ( int32_t y = 0; y < next.height(); ++y ) {
                    for ( int32_t x = 0; x < next.width(); ++x ) {
                        const size_t offset = static_cast<size_t>( y * next.width() + x );
                        if ( next.image()[offset] == previous.image()[offset] ) {
                            continue;
                        }
                        const E2eLayer layer = e2eLayerOf( decoded.at( x, y ) );
                        if ( layer != E2eLayer::None && std::find( step.draws.begin(), step.draws.end(), layer ) == step.draws.end() ) {
                            ++wrong;
                            if ( wrong == 1 ) {
                                ADD_FAILURE() << "flags " << flags << ": pixel (" << x << ", " << y << ") became " << e2eLayerName( layer );
                            }
                        }
                    }
                }
                EXPECT_EQ( wrong, 0u ) << "flags " << flags;
                previous = std::move( next );
            }

            // Each layer alone (with what it needs to be drawn at all) against the whole picture.
            const kit::DecodedPicture whole( previous );
            struct Alone
            {
                int flags;
                E2eLayer layer;
                std::vector<E2eLayer> over;
            };
            const Alone alone[] = {
                { Interface::LAYER_MONSTERS_BOATS,
                  E2eLayer::Monster,
                  { E2eLayer::Monster, E2eLayer::Object, E2eLayer::Hero, E2eLayer::Route, E2eLayer::Fog } },
                { Interface::LAYER_BOTTOM | Interface::LAYER_HEROES,
                  E2eLayer::Hero,
                  { E2eLayer::Hero, E2eLayer::Object, E2eLayer::Route, E2eLayer::Fog } },
                { Interface::LAYER_BOTTOM | Interface::LAYER_HEROES | Interface::LAYER_ROUTES,
                  E2eLayer::Route,
                  { E2eLayer::Route, E2eLayer::Fog } },
                { Interface::LAYER_FOG, E2eLayer::Fog, { E2eLayer::Fog } },
            };
            for ( const Alone & part : alone ) {
                const kit::DecodedPicture decoded( draw( part.flags ) );
                uint32_t wrong = 0;
                for ( int32_t y = 0; y < decoded.height(); ++y ) {
                    for ( int32_t x = 0; x < decoded.width(); ++x ) {
                        if ( e2eLayerOf( decoded.at( x, y ) ) != part.layer ) {
                            continue;
                        }
                        const E2eLayer over = e2eLayerOf( whole.at( x, y ) );
                        if ( over != E2eLayer::None && std::find( part.over.begin(), part.over.end(), over ) == part.over.end() ) {
                            ++wrong;
                            if ( wrong == 1 ) {
                                ADD_FAILURE() << e2eLayerName( part.layer ) << " at (" << x << ", " << y << ") is under "
                                              << e2eLayerName( over );
                            }
                        }
                    }
                }
                EXPECT_EQ( wrong, 0u ) << e2eLayerName( part.layer );
            }
            return previous;
        }

        // Steps to the right of the hero's tile.
        void setRouteRight( const int steps ) const
        {
            std::list<Route::Step> path;
            int32_t from = _hero->GetIndex();
            for ( int i = 0; i < steps; ++i ) {
                path.emplace_back( from, Direction::RIGHT, 100 );
                from = path.back().GetIndex();
            }
            _hero->GetPath().setPath( path, from );
            _hero->GetPath().Show();
        }

        Heroes * _hero{ nullptr };

    private:
        kit::TempDir _root;
        Maps::FileInfo _savedInfo;
    };
} // namespace

TEST_F( MapEndToEnd, TheViewCentredOnEachHeroAndTownDrawsItsLayersInOrder )
{
    ASSERT_EQ( display().width(), 640 );
    ASSERT_EQ( display().height(), 480 );
    _hero->setDirection( Direction::RIGHT );
    _hero->IncreaseMovePoints( 1000 );
    setRouteRight( 3 );

    struct View
    {
        std::string name;
        norvane::Point centre;
    };
    std::vector<View> views;
    views.push_back( { "map_view_hero", _hero->GetCenter() } );
    for ( const auto & town : world.GetAllCastles() ) {
        views.push_back(
            { "map_view_town_" + std::to_string( town->GetCenter().x ) + "_" + std::to_string( town->GetCenter().y ), town->GetCenter() } );
    }
    // The hero and the data set map's four towns.
    ASSERT_EQ( views.size(), 5u );

    for ( const View & view : views ) {
        SCOPED_TRACE( view.name );
        area().SetCenter( view.centre );
        const norvane::Image picture = checkLayerOrder();
        const kit::DecodedPicture decoded( picture );
        save( picture, view.name );

        // The centred tile is in the middle of the view, and fog edges show where the band comes into view.
        const norvane::Point centre = area().GetRelativeTilePosition( view.centre );
        const norvane::Rect & roi = area().GetROI();
        EXPECT_TRUE( centre.x + 16 >= roi.x && centre.x + 16 < roi.x + roi.width ) << centre.x;
        EXPECT_TRUE( centre.y + 16 >= roi.y && centre.y + 16 < roi.y + roi.height ) << centre.y;
        const std::vector<E2eLayer> seen = layersSeen( decoded );
        const auto saw = [&seen]( const E2eLayer layer ) { return std::find( seen.begin(), seen.end(), layer ) != seen.end(); };
        EXPECT_TRUE( saw( E2eLayer::Ground ) );
        if ( view.name == "map_view_hero" ) {
            // The hero, the resources and monster beside it, its route and the fog band of the map's left edge.
            EXPECT_TRUE( saw( E2eLayer::Object ) );
            EXPECT_TRUE( saw( E2eLayer::Hero ) );
            EXPECT_TRUE( saw( E2eLayer::Monster ) );
            EXPECT_TRUE( saw( E2eLayer::Route ) );
            EXPECT_TRUE( saw( E2eLayer::Fog ) );
        }
    }
}

TEST_F( MapEndToEnd, AHeroWalksOneTileWithItsNeighboursRedrawnOverAndUnderIt )
{
    const int32_t index = _hero->GetIndex();
    const int32_t width = world.w();
    _hero->setDirection( Direction::RIGHT );
    _hero->SetModes( Heroes::MOVE_ENABLED );
    area().SetCenter( _hero->GetCenter() );
    const norvane::Point tile = area().GetRelativeTilePosition( _hero->GetCenter() );

    // The walking row facing right starts at 18; frames 0 and 1 have not moved yet, then 4 pixels a frame.
    for ( int32_t frame = 0; frame <= 8; ++frame ) {
        SCOPED_TRACE( "frame " + std::to_string( frame ) );
        _hero->SetSpriteIndex( 18 + frame );
        _hero->SetRedrawIndexes();
        const Heroes::RedrawIndex & redraw = _hero->GetRedrawIndex();
        EXPECT_EQ( redraw.overNext, index + 1 );
        EXPECT_EQ( redraw.overBelow, index + width );
        EXPECT_EQ( redraw.overNextBelow, index + width + 1 );
        EXPECT_EQ( redraw.underBelow, index + width );
        EXPECT_EQ( redraw.underNextBelow, index + width + 1 );

        const norvane::Image picture = draw( Interface::LAYER_ALL );
        const kit::DecodedPicture decoded( picture );
        // The upper sprite of the next tile stays whole over the hero and its flag; the resources below show.
        const norvane::Sprite upper = kit::mapSheetSprite( ICN::OBJNRSRC, 5 );
        EXPECT_EQ( decoded.count( ICN::OBJNRSRC, 5 ), static_cast<uint32_t>( upper.width() * upper.height() ) );
        EXPECT_GT( decoded.count( ICN::OBJNRSRC, 1 ), 0u );
        EXPECT_GT( decoded.count( ICN::OBJNRSRC, 3 ), 0u );

        // The hero's visible pixels lie inside its sprite's place, moved on by the step; the flag and the next
        // tile's upper sprite may hide any part of it once it steps over there.
        const uint32_t spriteFrame = static_cast<uint32_t>( 18 + frame );
        const norvane::Sprite sprite = kit::mapSheetSprite( ICN::KNGT32, spriteFrame );
        const int32_t shift = frame < 2 ? 0 : 4 * ( frame - 1 );
        // Heroes stand one pixel above their tile.
        const norvane::Rect place( tile.x + sprite.x() + shift, tile.y - 1 + sprite.y() + 32, sprite.width(), sprite.height() );
        if ( frame < 2 ) {
            EXPECT_GT( decoded.count( ICN::KNGT32, spriteFrame ), 0u );
        }
        if ( decoded.count( ICN::KNGT32, spriteFrame ) > 0 ) {
            const norvane::Rect bounds = decoded.bounds( ICN::KNGT32, spriteFrame );
            EXPECT_GE( bounds.x, place.x );
            EXPECT_GE( bounds.y, place.y );
            EXPECT_LE( bounds.x + bounds.width, place.x + place.width );
            EXPECT_LE( bounds.y + bounds.height, place.y + place.height );
        }
        if ( frame == 0 || frame == 4 || frame == 8 ) {
            save( picture, "map_walk_frame_" + std::to_string( frame ) );
        }
    }

    // Standing again (the turning row): nothing of the tile below the next one.
    _hero->SetSpriteIndex( 45 );
    _hero->SetRedrawIndexes();
    EXPECT_EQ( _hero->GetRedrawIndex().underNextBelow, -1 );
}

TEST_F( MapEndToEnd, ThePuzzleOfTheBuriedArtifactShowsThirtyPiecesAndClosesOnCancel )
{
    const Castle * town = world.GetAllCastles().begin()->get();
    const int32_t buried = town->GetIndex() + 2 * world.w() + 2;
    world.GetUltimateArtifact().Set( buried, Artifact( Artifact::UNKNOWN ) );
    const norvane::Image picture = world.GetUltimateArtifact().GetPuzzleMapSurface();
    ASSERT_EQ( picture.width(), e2ePuzzleSide );
    ASSERT_EQ( picture.height(), e2ePuzzleSide );
    // Something of the map is on it.
    const uint8_t * pixels = picture.image();
    const size_t size = static_cast<size_t>( picture.width() * picture.height() );
    EXPECT_NE( std::count( pixels, pixels + size, pixels[0] ), static_cast<std::ptrdiff_t>( size ) );
    save( picture, "map_puzzle_picture" );

    Puzzle puzzle;
    puzzle.Update( 5, 8 );
    ASSERT_EQ( puzzle.count(), 30u );
    PuzzleEvents events( puzzleScript( puzzleFadePolls, { kit::keyStroke( SDLK_ESCAPE ) } ), _now, slotDuration() );
    puzzle.ShowMapsDialog( picture );
    // The fade's frames, then the poll whose cancel key closed the dialog; nothing is left over.
    EXPECT_EQ( events.polls(), puzzleFadePolls + 1 );
    ASSERT_FALSE( events.frames().empty() );
    save( events.frames().back(), "map_puzzle_dialog" );
}
