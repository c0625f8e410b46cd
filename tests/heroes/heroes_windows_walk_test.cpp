// The real windows' walk: on the kit's gallery map, with the program's own answerer
// installed, the scripted player's hero and its kingdom go through the game's modal
// windows as a player would, every window reading clicks at places taken from its
// layout and keys from the kit's event source, on the player's stepping clock. After
// each step the state it may change (what it returned, the treasury, the armies, the
// dated events, the texts the boxes echoed) is written as one row and compared with the
// committed table windows_walk.txt; the digest of the final world record is committed
// too.
//
// The town and hero screens are not drawn: in Blue's town the walk runs what a click on
// a building runs (the dialog asked, then the town's own rule), and the hero screen opened
// from an offer runs what its army bar runs for a click on a troop. Those screens' clicks
// have tests of their own; the windows are the subject here.
//
// With NORVANE_REGENERATE_GALLERY set (not empty) the test writes the table and the
// digest instead of comparing them; whoever changes a window regenerates and reviews the
// diff.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "castle.h"
#include "color.h"
#include "dialog.h"
#include "dialog_army_join.h"
#include "dialog_frame.h"
#include "dialog_game.h"
#include "dialog_program.h"
#include "dialog_quickinfo.h"
#include "game_hotkeys.h"
#include "heroes.h"
#include "icn.h"
#include "interface_basic.h"
#include "kingdom.h"
#include "kit_adventure_dialog_sheets.h"
#include "kit_adventure_script.h"
#include "kit_dataset.h"
#include "kit_dialogs.h"
#include "kit_events.h"
#include "kit_files.h"
#include "kit_hotkeys.h"
#include "kit_icn_modified.h"
#include "kit_market_sheets.h"
#include "kit_mp2_gallery.h"
#include "kit_recruit_sheets.h"
#include "kit_screen.h"
#include "kit_scripted_player.h"
#include "kit_walk_table.h"
#include "kit_world.h"
#include "localevent.h"
#include "maps.h"
#include "maps_fileinfo.h"
#include "maps_tiles.h"
#include "monster.h"
#include "mp2.h"
#include "players.h"
#include "players_info.h"
#include "puzzle.h"
#include "race.h"
#include "rand.h"
#include "resource.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "spell.h"
#include "text.h"
#include "troop.h"
#include "ui_text.h"
#include "world.h"

// Named, so that the unity build keeps these helpers apart from other tests' ones.
namespace windows_walk_test {
    namespace {
        using Script = std::vector<std::vector<SDL_Event>>;

        constexpr const char * windowsTablePath = NORVANE_TEST_DATA_DIR "/windows_walk.txt";
        constexpr const char * windowsDigestPath = NORVANE_TEST_DATA_DIR "/windows_walk_digest.txt";
        constexpr uint32_t windowsWalkSeed = 0x3D45A;

        // Blue's town of the walk: a Knight town by the sea in the gallery's free right-hand
        // columns, its shipyard row on the first sea row.
        constexpr int32_t townX = kit::gallerySide - 2;
        constexpr int32_t townY = kit::galleryFirstSeaRow - 2;

        std::string armyText( const Army & army )
        {
            std::string out;
            for ( size_t i = 0; i < army.Size(); ++i ) {
                const Troop * troop = army.GetTroop( i );
                if ( troop != nullptr && troop->isValid() ) {
                    out += ' ' + std::to_string( troop->GetCount() ) + ' ' + troop->GetName() + ';';
                }
            }
            return out;
        }

        const Script windowsEnter{ kit::keyStroke( SDLK_RETURN ) };

        Script windowsKey( const int32_t code )
        {
            return { kit::keyStroke( code ) };
        }

        // The guardian window's cells on the 640 x 480 display: the guard, and the hero's army below it.
        constexpr int32_t guardianX = ( 640 - 230 ) / 2;
        constexpr int32_t guardianY = ( 480 - 160 ) / 2;

        Script clickGuardCell()
        {
            return kit::leftClick( guardianX + 93 + 21, guardianY + 17 + 26 );
        }

        Script clickGuardianArmy( const int32_t slot )
        {
            return kit::leftClick( guardianX + 3 + slot * 45 + 21, guardianY + 73 + 21 );
        }

        // The recruit window as a town opens it: centred, 65 pixels higher. Max and Min share one button.
        constexpr int32_t recruitX = ( 640 - kit::recruitWindowWidth ) / 2;
        constexpr int32_t recruitY = ( 480 - kit::recruitWindowHeight ) / 2 - 65;

        Script clickRecruitMaxOrMin()
        {
            return kit::leftClick( recruitX + 229 + 5, recruitY + 156 + 5 );
        }

        // The right button pressed over the middle of the map view and let go at the next poll: a quick information box
        // lasts that long.
        Script rightHold()
        {
            return { { kit::mouseMotion( 320, 240 ), kit::mouseDown( SDL_BUTTON_RIGHT, 320, 240 ) },
                     { kit::mouseUp( SDL_BUTTON_RIGHT, 320, 240 ) } };
        }

        // The keys the walk's hotkey file binds to the choice events, which have no default key.
        constexpr int32_t walkLeftKey = SDLK_F6;
        constexpr int32_t walkRightKey = SDLK_F7;

        // The paid offer's marketplace button: left of the middle, level with the gold icon.
        norvane::Rect paidOfferMarketButton( const Troop & troop, const uint32_t join, const uint32_t gold )
        {
            const TextBox message( Dialog::ArmyJoinParts::paidOfferText( troop, join, gold ), LegacyFont::NORMAL, 244 );
            const Text rate( "(Rate: " +
                                 std::to_string( Dialog::ArmyJoinParts::joinRate( static_cast<uint32_t>( troop.Monster::GetCost().gold ),
                                                                                  join, gold ) ) +
                                 ")",
                             LegacyFont::NORMAL );
            const int32_t iconHeight = norvane::AGG::GetICN( ICN::RESOURCE, 6 ).height();
            norvane::Rect area;
            {
                const Dialog::FrameBox probe( message.h() + rate.h() + iconHeight + 70, true );
                area = probe.area;
            }
            const norvane::Sprite & button = norvane::AGG::GetICN( ICN::ADVBTNS, 4 );
            return { area.x + area.width / 2 - 96, area.y + 20 + message.h() + rate.h() + 40, button.width(), button.height() };
        }

        // The marketplace window: its frame, the cells of both grids, the Max label and the trade button.
        class MarketLayout
        {
        public:
            MarketLayout()
            {
                const Dialog::FrameBox probe( 297, true );
                _area = probe.area;
            }

            Script sell( const int resource ) const { return clickCell( 0, resource ); }
            Script buy( const int resource ) const { return clickCell( 136, resource ); }

            Script max() const
            {
                const int32_t width = Text( "Max", LegacyFont::YELLOW_SMALL ).w();
                return kit::leftClick( _area.x + ( _area.width - width ) / 2 - 5 + width / 2, _area.y + 80 + 4 );
            }

            // The gift button, left of the exit button at the bottom.
            Script gift() const
            {
                return kit::leftClick( _area.x + ( _area.width - kit::marketExitButtonWidth ) / 2 - 68 + 10,
                                       _area.y + _area.height - kit::marketExitButtonHeight + 10 );
            }

            Script trade() const
            {
                return kit::leftClick( _area.x + ( _area.width - kit::marketExitButtonWidth ) / 2 + 5, _area.y + 150 + 5 );
            }

        private:
            Script clickCell( const int32_t gridX, const int resource ) const
            {
                // The cells in icon order: wood, mercury, ore, sulfur, crystal, gems, gold.
                static const norvane::Point offsets[] = { { 0, 0 }, { 37, 0 }, { 74, 0 }, { 0, 37 }, { 37, 37 }, { 74, 37 }, { 37, 74 } };
                const norvane::Point & offset = offsets[Resource::getIconIcnIndex( resource )];
                return kit::leftClick( _area.x + gridX + offset.x + 5, _area.y + 190 + offset.y + 5 );
            }

            norvane::Rect _area;
        };

        Script clickCentre( const norvane::Rect & area )
        {
            return kit::leftClick( area.x + area.width / 2, area.y + area.height / 2 );
        }

        // The free offer's hero button: at the bottom of the message frame, centred.
        norvane::Rect freeOfferHeroButton( const Troop & troop )
        {
            const Text title( "Followers", LegacyFont::YELLOW_NORMAL );
            const TextBox body( Dialog::ArmyJoinParts::freeOfferText( troop ), LegacyFont::NORMAL, 244 );
            norvane::Rect area;
            {
                const Dialog::FrameBox probe( body.h() + 20 + 2 * title.h(), true );
                area = probe.area;
            }
            const norvane::Sprite & button = norvane::AGG::GetICN( ICN::ADVBTNS, 0 );
            return { area.x + area.width / 2 - button.width() / 2, area.y + area.height - 35, button.width(), button.height() };
        }

        // The hero screen as far as the walk uses it: a left click on the army's last troop opens its information
        // window, as the screen's army bar does, and a dismissal there takes the troop away. (Dismissing the hero
        // himself, which the offers forbid, is another button.)
        int heroScreenDismissingTheLastTroop( Heroes & shown, bool readOnly, bool /* fade */, bool /* disableDismiss */,
                                              bool /* disableSwitch */ )
        {
            Army & army = shown.GetArmy();
            Troop * last = army.GetTroop( army.Size() - 1 );
            if ( last == nullptr || !last->isValid() ) {
                return Dialog::CANCEL;
            }
            int flags = Dialog::ARMYINFO_FULL;
            if ( readOnly || army.SaveLastTroop() ) {
                flags |= Dialog::ARMYINFO_DISMISS_DISABLED;
            }
            if ( Dialog::ArmyInfo( *last, flags, false ) == Dialog::DISMISS && !readOnly ) {
                last->Reset();
            }
            return Dialog::CANCEL;
        }

        // The program's answers, with the skills each level-up offered kept for the table.
        class WalkAnswerer : public Dialog::ProgramAnswerer
        {
        public:
            explicit WalkAnswerer( std::string & offers ) : _offers( offers ) {}

            int LevelUpSelectSkill( const std::string & name, const std::string & primarySkill, const Skill::Secondary & first,
                                    const Skill::Secondary & second, Heroes & shown ) override
            {
                const int taken = Dialog::ProgramAnswerer::LevelUpSelectSkill( name, primarySkill, first, second, shown );
                _offers += primarySkill + ", " + first.GetName() + " or " + second.GetName() + ": took " + std::to_string( taken ) + "; ";
                return taken;
            }

        private:
            std::string & _offers;
        };

        class WindowsWalk : public testing::Test
        {
        protected:
            void SetUp() override
            {
                ASSERT_TRUE( _video.isReady() );
                ASSERT_TRUE( kit::openDatasetWithPalette( _roots.first() ) );
                norvane::Display::instance().resize( 640, 480 );
                Settings & conf = Settings::Get();
                _savedInfo = conf.CurrentFileInfo();
                _savedSpeed = conf.HeroesMoveSpeed();
                _savedEvil = conf.ExtGameEvilInterface();
                _savedGuardians = conf.ExtWorldAllowSetGuardian();
                _savedArenaAnySkill = conf.ExtHeroArenaCanChoiseAnySkills();
                conf.SetHeroesMoveSpeed( 10 );
                conf.SetEvilInterface( false );
                conf.ExtSetModes( Settings::WORLD_ALLOW_SET_GUARDIAN );
                Game::HotKeysDefaults();
                const std::string keys = _roots.work() + "/walk.key";
                ASSERT_TRUE( kit::writeHotKeyFile(
                    keys, { kit::hotKeyLine( "default left", walkLeftKey ), kit::hotKeyLine( "default right", walkRightKey ) } ) );
                Game::HotKeysLoad( keys );
                LocalEvent::Get().PauseCycling();
                loadGallery();
            }

            void TearDown() override
            {
                _player.reset();
                Settings & conf = Settings::Get();
                conf.SetCurrentFileInfo( _savedInfo );
                conf.SetHeroesMoveSpeed( _savedSpeed );
                conf.SetEvilInterface( _savedEvil );
                if ( !_savedGuardians ) {
                    conf.ExtResetModes( Settings::WORLD_ALLOW_SET_GUARDIAN );
                }
                if ( !_savedArenaAnySkill ) {
                    conf.ExtResetModes( Settings::HEROES_ARENA_ANY_SKILLS );
                }
                Game::HotKeysDefaults();
                Heroes::SetOpenDialogAnswerer( nullptr );
                // The focus would outlive the hero it points at.
                Interface::Basic::Get().SetFocus( static_cast<Heroes *>( nullptr ) );
                world.Reset();
                LocalEvent::Get().ResumeCycling();
                kit::emptySpriteStore();
            }

            // The gallery for a Blue human and a Red computer, stocked, with Blue's town added. The game is set up
            // twice so that whatever draws random numbers on its first use only has done so before the seed is set.
            void loadGallery()
            {
                Settings & conf = Settings::Get();
                Maps::FileInfo info;
                info.width = kit::gallerySide;
                info.height = kit::gallerySide;
                conf.SetCurrentFileInfo( info );
                for ( int pass = 0; pass < 2; ++pass ) {
                    Rand::CurrentThreadRandomDevice().seed( windowsWalkSeed );
                    const Heroes nobody;
                    for ( Kingdom & kingdom : world.GetKingdoms() ) {
                        kingdom.PuzzleMaps() = Puzzle();
                        kingdom.SetLastBattleWinHero( nobody );
                        kingdom.OddFundsResource( kingdom.GetFunds() );
                    }
                    // Blue plays against Red and Green, so that a gift has two kingdoms to go to.
                    Settings::Get().GetPlayers().Init( Color::BLUE | Color::RED | Color::GREEN );
                    for ( const int color : { Color::BLUE, Color::RED, Color::GREEN } ) {
                        Players::SetPlayerControl( color, color == Color::BLUE ? CONTROL_HUMAN : CONTROL_AI );
                        Players::SetPlayerInGame( color, true );
                    }
                    const std::vector<uint8_t> bytes = kit::mp2GalleryMap().bytes();
                    ASSERT_TRUE( world.LoadMapMP2( bytes.data(), bytes.size() ) );
                }
                kit::stockGallery();
                Heroes * hero = world.GetTiles( kit::galleryHeroIndex ).GetHeroes();
                ASSERT_NE( hero, nullptr );
                _heroId = hero->GetID();

                auto town = std::make_unique<Castle>( Race::KNIGHT, Color::BLUE, "Saltmarsh", norvane::Point( townX, townY ),
                                                      BUILD_CASTLE | BUILD_SHIPYARD | BUILD_MARKETPLACE | BUILD_THIEVESGUILD |
                                                          DWELLING_MONSTER1 | DWELLING_MONSTER2 | DWELLING_UPGRADE2 );
                _town = town.get();
                world.GetAllCastles().AddCastle( std::move( town ) );
                blue().AddCastle( _town );
                *_town->GetDwelling( DWELLING_MONSTER2 ) = 20;
                // Red's town and hero stand in the gallery's free right-hand columns, away from Blue's sight.
                auto redTown = std::make_unique<Castle>( Race::SORCERESS, Color::RED, "Emberfall", norvane::Point( townX, 4 ),
                                                         BUILD_CASTLE | DWELLING_MONSTER1 );
                _redTown = redTown.get();
                world.GetAllCastles().AddCastle( std::move( redTown ) );
                world.GetKingdom( Color::RED ).AddCastle( _redTown );
                _redTown->GetArmy().GetTroop( 0 )->Set( Monster( Monster::SPRITE ), 14 );
                // Green has a town only, so that it stays in play.
                auto greenTown =
                    std::make_unique<Castle>( Race::BARBARIAN, Color::GREEN, "Stonewatch", norvane::Point( townX, 16 ), BUILD_CASTLE );
                Castle * green = greenTown.get();
                world.GetAllCastles().AddCastle( std::move( greenTown ) );
                world.GetKingdom( Color::GREEN ).AddCastle( green );
                Heroes * redHero = world.GetFreemanHeroes( Race::WARLOCK, -1 );
                ASSERT_NE( redHero, nullptr );
                ASSERT_TRUE( redHero->Recruit( Color::RED, norvane::Point( townX, 10 ) ) );
                _redHeroId = redHero->GetID();
                Settings::Get().GetPlayers().setCurrentColor( Color::BLUE );

                Heroes::SetOpenDialogAnswerer( heroScreenDismissingTheLastTroop );
                _player = std::make_unique<kit::ScriptedPlayer>( std::make_unique<WalkAnswerer>( _levelUps ) );
            }

            static Kingdom & blue() { return world.GetKingdom( Color::BLUE ); }

            Heroes & hero() const { return *world.GetHeroes( _heroId ); }

            // Walks the hero onto the site from the tile it is visited from, which makes the visit.
            void visitSite( const std::string & name )
            {
                const kit::GallerySite & site = kit::gallerySite( name );
                Heroes & walker = hero();
                if ( walker.GetIndex() != site.approach ) {
                    walker.Move2Dest( site.approach );
                }
                walker.ResetAction();
                walker.IncreaseMovePoints( walker.GetMaxMovePoints() );
                ASSERT_TRUE( _player->setDestination( walker, site.index ) ) << name;
                _player->walk( walker, kit::WalkMode::fast );
            }

            // The row of a step: its own result, then what every step may change.
            std::string row( const std::string & result )
            {
                std::ostringstream out;
                out << "result: " << result << "\n";
                out << "shown: " << kit::walkTableEscaped( _player->takeShown() ) << "\n";
                const Funds & funds = blue().GetFunds();
                out << "treasury:";
                for ( const int resource : { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL,
                                             Resource::GEMS, Resource::GOLD } ) {
                    out << ' ' << Resource::String( resource ) << ' ' << funds.Get( resource );
                }
                out << "\nhero: level " << hero().GetLevel() << ", experience " << hero().GetExperience() << ", primary "
                    << hero().GetAttack() << '/' << hero().GetDefense() << '/' << hero().GetPower() << '/' << hero().GetKnowledge()
                    << ", skills " << hero().GetSecondarySkills().String() << "\nhero army:" << armyText( hero().GetArmy() )
                    << "\ntown army:" << armyText( _town->GetArmy() ) << "\ndated events:";
                for ( const EventDate & event : world.GetEventsDate() ) {
                    out << " day " << event.first << " colours " << event.colors << " computer " << event.computer << " \"" << event.title
                        << "\" \"" << kit::walkTableEscaped( event.message ) << "\" (" << event.resource.String() << ");";
                }
                out << "\n";
                // A window that outlived its script was closed by the end of input; fades and animations after a visit
                // poll too. The table shows where.
                out << "polls " << _player->polls() - _pollsBefore << ", after the script ran out " << _player->overrun() - _overrunBefore
                    << "\n";
                _overrunBefore = _player->overrun();
                _pollsBefore = _player->polls();
                EXPECT_EQ( kit::checkWorldInvariants(), std::vector<std::string>() );
                return out.str();
            }

            // The dwelling of the town's second level, as the town screen's click on it recruits.
            std::string recruitInTown( const Script & script )
            {
                Troop bought;
                bool recruited = false;
                _player->addPolls( script );
                _player->act( [this, &bought, &recruited] {
                    const uint32_t dwelling = DWELLING_MONSTER2;
                    bought = Dialog::RecruitMonster( Monster( _town->GetRace(), _town->GetActualDwelling( dwelling ) ),
                                                     _town->getMonstersInDwelling( dwelling ), true, -65 );
                    recruited = _town->RecruitMonster( bought, true );
                } );
                return std::to_string( bought.GetCount() ) + ' ' + ( bought.isValid() ? bought.GetName() : "none" ) + ", recruited " +
                       std::to_string( recruited ) + ", left in the dwelling " +
                       std::to_string( _town->getMonstersInDwelling( DWELLING_MONSTER2 ) );
            }

            // A right press on the map over the tile, as the adventure screen takes it; the tile box echoes its text.
            std::string quickInfoOver( const int32_t index )
            {
                const Maps::Tiles & tile = world.GetTiles( index );
                const std::string seen = "fog " + std::to_string( tile.isFog( Color::BLUE ) ) + ", scouting level " +
                                         std::to_string( Dialog::QuickInfoScoutingLevel( tile, Dialog::CurrentQuickInfoViewer() ) );
                _player->addPolls( rightHold() );
                _player->act( [index] { Interface::Basic::Get().MouseCursorAreaPressRight( index ); } );
                return seen;
            }

            // The town and hero boxes have no text to echo: the row tells what they were entitled to show.
            std::string quickInfoTown( const Castle & castle )
            {
                const std::string seen = castle.GetName() + " at level " + std::to_string( Dialog::QuickInfoTownLevel( castle ) );
                _player->addPolls( rightHold() );
                _player->act( [&castle] { Dialog::QuickInfo( castle, {}, {} ); } );
                return seen;
            }

            std::string quickInfoHero( const Heroes & shown )
            {
                const std::string seen = shown.GetName() + ( Dialog::QuickInfoHeroFullyKnown( shown ) ? " fully known" : " partly known" );
                _player->addPolls( rightHold() );
                _player->act( [&shown] { Dialog::QuickInfo( shown, {}, {} ); } );
                return seen;
            }

            kit::IsolatedRoots _roots;
            kit::VideoSession _video;
            std::unique_ptr<kit::ScriptedPlayer> _player;
            Castle * _town{ nullptr };
            Castle * _redTown{ nullptr };
            int _redHeroId{ 0 };
            int _heroId{ 0 };
            size_t _overrunBefore{ 0 };
            size_t _pollsBefore{ 0 };
            std::string _levelUps;

        private:
            Maps::FileInfo _savedInfo;
            int _savedSpeed{ 0 };
            bool _savedEvil{ false };
            bool _savedGuardians{ false };
            bool _savedArenaAnySkill{ false };
        };
    } // namespace

    TEST_F( WindowsWalk, EveryStepMatchesItsRow )
    {
        ASSERT_FALSE( HasFatalFailure() );
        std::ostringstream table;

        // A mine taken, then 1000 Peasants of the hero put onto its guard of 65000: the guard stops at 65535 and the
        // rest stays with the hero.
        {
            _player->addPolls( windowsEnter );
            visitSite( "Gold Mine" );
            table << "== Gold Mine taken\n"
                  << row( "owner " + std::to_string( world.GetCapturedObjects().GetColor( kit::gallerySite( "Gold Mine" ).index ) ) );

            world.GetCapturedObject( kit::gallerySite( "Gold Mine" ).index ).GetTroop().Set( Monster( Monster::PEASANT ), 65000 );
            Army & army = hero().GetArmy();
            army.GetTroop( 0 )->Set( Monster( Monster::PEASANT ), 1000 );
            _player->addPolls( clickGuardianArmy( 0 ) + clickGuardCell() + windowsEnter );
            visitSite( "Gold Mine" );
            const Troop & guard = world.GetCapturedObject( kit::gallerySite( "Gold Mine" ).index ).GetTroop();
            table << "== Gold Mine guard of 65000 Peasants and 1000 more\n"
                  << row( "guard " + std::to_string( guard.GetCount() ) + ' ' + guard.GetName() );
        }

        // Recruiting in the town. The window opens at the largest count it can pay for, showing Min: Min takes one;
        // Min then Max come back to the largest, where typed digits replace it digit by digit; the switch to the form
        // below and back and below again resets the count to that form's largest each time.
        table << "== Town recruits one by Min\n" << row( recruitInTown( clickRecruitMaxOrMin() + windowsEnter ) );
        table << "== Town recruits by Min, Max and typed digits\n"
              << row( recruitInTown( clickRecruitMaxOrMin() + clickRecruitMaxOrMin() + windowsKey( SDLK_BACKSPACE ) +
                                     windowsKey( SDLK_BACKSPACE ) + windowsKey( SDLK_1 ) + windowsKey( SDLK_2 ) + windowsEnter ) );
        table << "== Town recruits the form below\n"
              << row( recruitInTown( windowsKey( SDLK_DOWN ) + windowsKey( SDLK_LEFT ) + windowsKey( SDLK_RIGHT ) +
                                     windowsKey( SDLK_LEFT ) + windowsEnter ) );

        // A boat bought at the town's shipyard, the town screen's shipyard action.
        {
            int answer = 0;
            bool bought = false;
            _player->addPolls( windowsEnter );
            _player->act( [this, &answer, &bought] {
                answer = Dialog::BuyBoat( _town->AllowBuyBoat() );
                bought = answer == Dialog::OK && _town->BuyBoat();
            } );
            const Maps::Tiles & water = world.GetTiles( Maps::GetIndexFromAbsPoint( townX - 1, townY + 2 ) );
            table << "== Shipyard boat bought\n"
                  << row( "answer " + std::to_string( answer ) + ", bought " + std::to_string( bought ) + ", object left of the row " +
                          std::to_string( static_cast<int>( water.GetObject( true ) ) ) );
        }

        // A free offer to a hero with five stacks and none of the offered monster: YES waits until the hero screen
        // (its button in the offer) dismisses a troop through the troop's information window and its question.
        {
            const kit::GallerySite & site = kit::gallerySite( "Monster that joins for free" );
            Army & army = hero().GetArmy();
            const int monsters[] = { Monster::GOBLIN, Monster::ORC, Monster::WOLF, Monster::OGRE, Monster::CAVALRY };
            for ( size_t i = 0; i < 5; ++i ) {
                army.GetTroop( i )->Set( Monster( monsters[i] ), static_cast<uint32_t>( 3 + i ) );
            }
            const Troop offered = world.GetTiles( site.index ).QuantityTroop();
            _player->addPolls( windowsEnter + clickCentre( freeOfferHeroButton( offered ) ) + Script{ kit::hotKeyPress( 65 ) } +
                               windowsEnter + windowsEnter );
            visitSite( site.name );
            table << "== Free join with a full army\n"
                  << row( "offered " + std::to_string( offered.GetCount() ) + ' ' + offered.GetName() );
        }

        // A paid offer the treasury cannot meet: the offer's marketplace button opens the marketplace, where all the
        // wood is sold for gold, and YES, enabled by the gold, buys the creatures. The hero has the diplomacy that
        // makes such offers.
        {
            const kit::GallerySite & site = kit::gallerySite( "Monster that fights" );
            hero().LearnSkill( Skill::Secondary( Skill::Secondary::DIPLOMACY, Skill::Level::EXPERT ) );
            Maps::Tiles & tile = world.GetTiles( site.index );
            tile.MonsterSetJoinCondition( Maps::Tiles::JOIN_CONDITION_MONEY );
            // 100 gold and 50 wood: the wood at the one marketplace's rate makes up the price.
            blue().OddFundsResource( Funds( Resource::GOLD, static_cast<uint32_t>( blue().GetFunds().gold - 100 ) ) );
            blue().AddFundsResource( Funds( Resource::WOOD, static_cast<uint32_t>( 50 - blue().GetFunds().wood ) ) );
            hero().GetArmy().GetTroop( 3 )->Set( Monster( Monster::OGRE ), 30 );
            const Troop offered = tile.QuantityTroop();
            const uint32_t join = Army::GetJoinSolution( hero(), tile, offered ).joiningCount;
            const uint32_t price = static_cast<uint32_t>( offered.GetCost().gold );
            const MarketLayout market;
            _player->addPolls( windowsEnter + clickCentre( paidOfferMarketButton( offered, join, price ) ) + market.sell( Resource::WOOD ) +
                               market.buy( Resource::GOLD ) + market.max() + Script{ {} } + market.trade() + windowsKey( SDLK_ESCAPE ) +
                               windowsEnter );
            visitSite( site.name );
            table << "== Paid join short of gold\n"
                  << row( std::to_string( join ) + " of " + std::to_string( offered.GetCount() ) + ' ' + offered.GetName() +
                          " offered for " + std::to_string( price ) );
        }

        // Quick information: a tile under the fog; a monster without and then through a Crystal Ball; Red's town; Red's
        // hero before and after Identify Hero is cast.
        table << "== Quick information over fog\n" << row( quickInfoOver( kit::galleryIndex( townX, 20 ) ) );
        const kit::GallerySite & wolves = kit::gallerySite( "Monster that fights" );
        hero().Move2Dest( wolves.approach );
        table << "== Quick information over a monster\n" << row( quickInfoOver( wolves.index ) );
        ASSERT_TRUE( hero().PickupArtifact( Artifact( Artifact::CRYSTAL_BALL ) ) );
        table << "== Quick information over a monster through a Crystal Ball\n" << row( quickInfoOver( wolves.index ) );
        table << "== Quick information over Red's town\n" << row( quickInfoTown( *_redTown ) );
        const Heroes & redHero = *world.GetHeroes( _redHeroId );
        table << "== Quick information over Red's hero\n" << row( quickInfoHero( redHero ) );
        {
            hero().AppendSpellToBook( Spell( Spell::IDENTIFY_HERO ), true );
            hero().SetSpellPoints( 50 );
            _player->addPolls( windowsEnter );
            const bool cast = _player->cast( hero(), Spell( Spell::IDENTIFY_HERO ) );
            table << "== Identify Hero cast\n"
                  << row( "cast " + std::to_string( cast ) + ", spell points " + std::to_string( hero().GetSpellPoints() ) );
        }
        table << "== Quick information over Red's hero after Identify Hero\n" << row( quickInfoHero( redHero ) );

        // The chest taken as experience by Escape; the experience brings a level, where the key the hotkey file binds
        // to the right-hand choice takes the second skill offered.
        {
            _player->addPolls( windowsKey( SDLK_ESCAPE ) + windowsKey( walkRightKey ) );
            visitSite( "Treasure Chest with 1500 gold" );
            table << "== Chest taken as experience, then a level by the right-hand key\n" << row( "level-ups: " + _levelUps );
        }

        // The arena with knowledge among its choices: the right-hand key three times from attack reaches it.
        {
            Settings::Get().ExtSetModes( Settings::HEROES_ARENA_ANY_SKILLS );
            _player->addPolls( windowsKey( walkRightKey ) + windowsKey( walkRightKey ) + windowsKey( walkRightKey ) + windowsEnter );
            visitSite( "Arena" );
            table << "== Arena knowledge\n" << row( "knowledge " + std::to_string( hero().GetKnowledge() ) );
        }

        // The thieves' guild from the town's building, then from the oracle on the map.
        _player->addPolls( windowsEnter );
        _player->act( [] { Dialog::ThievesGuild( false ); } );
        table << "== Thieves' guild of the town\n" << row( "closed by Enter" );
        _player->addPolls( windowsEnter + windowsEnter );
        visitSite( "Oracle" );
        table << "== Thieves' guild of the oracle\n" << row( "closed by Enter" );

        // The adventure options with the hero in focus: to the puzzle, whose pieces fade in over the clock's polls before
        // it takes input, so the end of input closes it; to digging, on clear ground with the day's move points whole;
        // to the game information, which Enter closes.
        {
            Interface::Basic & adventure = Interface::Basic::Get();
            adventure.SetFocus( &hero() );
            const auto optionsButton = []( const int32_t dx, const int32_t dy, const bool cancel = false ) {
                const int32_t x = ( 640 - kit::adventureOptionsWidth - 16 ) / 2 + dx;
                const int32_t y = ( 480 - kit::adventureOptionsHeight + 16 ) / 2 + dy;
                return kit::leftClick( x + ( cancel ? kit::adventureOptionsCancelWidth : kit::adventureOptionsButtonWidth ) / 2,
                                       y + ( cancel ? kit::adventureOptionsCancelHeight : kit::adventureOptionsButtonHeight ) / 2 );
            };
            _player->addPolls( optionsButton( 195, 30 ) );
            _player->act( [&adventure] { adventure.EventAdventureDialog(); } );
            table << "== Adventure options to the puzzle\n" << row( "closed by the end of input" );

            hero().Move2Dest( kit::galleryIndex( townX, 20 ) );
            hero().ResetMovePoints();
            hero().IncreaseMovePoints( hero().GetMaxMovePoints() );
            _player->addPolls( optionsButton( 195, 107 ) + windowsEnter );
            _player->act( [&adventure] { adventure.EventAdventureDialog(); } );
            table << "== Adventure options to digging\n"
                  << row( "hero at " + std::to_string( hero().GetIndex() ) + ", move points " + std::to_string( hero().GetMovePoints() ) +
                          ", tile object " + std::to_string( static_cast<int>( world.GetTiles( hero().GetIndex() ).GetObject( false ) ) ) );

            _player->addPolls( optionsButton( 62, 107 ) + windowsEnter );
            _player->act( [&adventure] { adventure.EventAdventureDialog(); } );
            table << "== Adventure options to the game information\n" << row( "closed by Enter" );
        }

        // Gifts: the town's marketplace opens the gift window by its gift button, where both other kingdoms are chosen
        // and given 1000 gold each; the treasury pays 2000 at once, and each receives its 1000 on the next day.
        {
            blue().AddFundsResource( Funds( Resource::GOLD, 5000 ) );
            const MarketLayout market;
            const norvane::Rect giftArea{ ( 640 - 320 ) / 2, ( 480 - 234 ) / 2, 320, 234 };
            const norvane::Sprite & flag = norvane::AGG::GetICN( ICN::CELLWIN, 43 );
            const auto recipient = [&giftArea, &flag]( const int32_t i ) {
                return kit::leftClick( giftArea.x + 65 + Game::GetStep4Player( i, flag.width() + 15, 2 ) + flag.width() / 2,
                                       giftArea.y + 28 + flag.height() / 2 );
            };
            const norvane::Sprite & icon = norvane::AGG::GetICN( ICN::TRADPOST, 7 );
            const Script goldCell = kit::leftClick(
                giftArea.x + 25 + 40 * static_cast<int32_t>( Resource::getIconIcnIndex( Resource::GOLD ) ) + icon.width() / 2,
                giftArea.y + 150 + icon.height() / 2 );
            const norvane::Sprite & ok = norvane::AGG::GetICN( 891, 0 );
            const Script clickOk = kit::leftClick( giftArea.x + 10 + ok.width() / 2, giftArea.y + giftArea.height - 10 - ok.height() / 2 );
            const Script typed =
                Script{ {} } + windowsKey( SDLK_1 ) + windowsKey( SDLK_0 ) + windowsKey( SDLK_0 ) + windowsKey( SDLK_0 ) + windowsEnter;

            _player->addPolls( market.gift() + recipient( 0 ) + recipient( 1 ) + goldCell + typed + clickOk + windowsKey( SDLK_ESCAPE ) );
            _player->act( [] { Dialog::Marketplace( blue(), false ); } );
            const auto othersGold = [] {
                return "Red gold " + std::to_string( world.GetKingdom( Color::RED ).GetFunds().gold ) + ", Green gold " +
                       std::to_string( world.GetKingdom( Color::GREEN ).GetFunds().gold );
            };
            table << "== Gifts planned in the marketplace\n" << row( othersGold() );

            _player->act( [] { kit::ScriptedPlayer::endDay( Color::BLUE ); } );
            table << "== Gifts arrived the next day\n" << row( "day " + std::to_string( world.CountDay() ) + ", " + othersGold() );
        }

        std::ostringstream digest;
        digest << std::hex << std::setw( 16 ) << std::setfill( '0' ) << kit::walkDigestOf( kit::worldRecordBytes() ) << "\n";

        if ( kit::regeneratingWalkTables() ) {
            ASSERT_TRUE( kit::writeTextFile( windowsTablePath, table.str() ) );
            ASSERT_TRUE( kit::writeTextFile( windowsDigestPath, digest.str() ) );
            return;
        }
        const std::vector<uint8_t> expectedBytes = kit::readFile( windowsTablePath );
        const std::map<std::string, std::string> expected = kit::readWalkTable( std::string( expectedBytes.begin(), expectedBytes.end() ) );
        const std::map<std::string, std::string> walked = kit::readWalkTable( table.str() );
        ASSERT_FALSE( expected.empty() ) << windowsTablePath << " is missing: run with NORVANE_REGENERATE_GALLERY=1";
        for ( const auto & [name, text] : walked ) {
            const auto found = expected.find( name );
            if ( found == expected.end() ) {
                ADD_FAILURE() << "no row for " << name << " in " << windowsTablePath;
                continue;
            }
            EXPECT_EQ( text, found->second ) << name;
        }
        EXPECT_EQ( walked.size(), expected.size() ) << "rows of the table that the walk no longer reaches";
        const std::vector<uint8_t> digestBytes = kit::readFile( windowsDigestPath );
        EXPECT_EQ( digest.str(), std::string( digestBytes.begin(), digestBytes.end() ) ) << "the final world record differs";
    }
} // namespace windows_walk_test
