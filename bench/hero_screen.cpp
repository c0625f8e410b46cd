// The hero screen's frame: opening the screen draws everything on it (window, background,
// portrait, title, skill bars, indicators, formation icons, flag, army, artifacts, status
// panel and buttons) and closing it puts back what the window covered. One frame must stay
// within 2 ms and 1.5 times blitting the same sprites to the same places, with the copy of
// a whole screen as the physical floor beside them.
#include <cstdint>
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "agg_image.h"
#include "army.h"
#include "artifact.h"
#include "color.h"
#include "heroes.h"
#include "heroes_screen.h"
#include "icn.h"
#include "image_tool.h"
#include "kingdom.h"
#include "kit_bar_sheets.h"
#include "kit_dialogs.h"
#include "kit_element_sheets.h"
#include "kit_icn_modified.h"
#include "kit_map_sheets.h"
#include "kit_world.h"
#include "monster.h"
#include "players.h"
#include "screen.h"
#include "settings.h"
#include "skill.h"
#include "world.h"

namespace {
    constexpr int32_t heroBenchWidth = 640;
    constexpr int32_t heroBenchHeight = 480;
    constexpr size_t heroBenchScreenBytes = static_cast<size_t>( heroBenchWidth ) * heroBenchHeight;

    std::vector<kit::AggEntry> heroBenchEntries()
    {
        std::vector<kit::AggEntry> entries = kit::datasetDialogEntries();
        for ( const auto & list : { kit::datasetElementEntries(), kit::datasetBarEntries(), kit::datasetMapSheetEntries() } ) {
            entries.insert( entries.end(), list.begin(), list.end() );
        }
        return entries;
    }

    // A hero of Blue with two troops, two artifacts and two skills, on a small map.
    struct HeroScreenScene
    {
        HeroScreenScene() : sheets( heroBenchEntries() )
        {
            norvane::Display::instance().Image::resize( heroBenchWidth, heroBenchHeight );
            Players & players = Settings::Get().GetPlayers();
            players.Init( Color::BLUE | Color::RED );
            players.setCurrentColor( Color::BLUE );
            kit::WorldBuilder( 16, 16 ).build();
            hero = world.GetHeroes( 0 );
            hero->SetColor( Color::BLUE );
            world.GetKingdom( Color::BLUE ).AddHeroes( hero );
            world.GetKingdom( Color::BLUE ).AddHeroes( world.GetHeroes( 1 ) );
            Army & army = hero->GetArmy();
            army.Clean();
            army.JoinTroop( Monster( Monster::PEASANT ), 10, true );
            army.JoinTroop( Monster( Monster::ARCHER ), 5, true );
            hero->GetBagArtifacts()[1] = Artifact( Artifact::LUCKY_RABBITS_FOOT );
            hero->GetBagArtifacts()[2] = Artifact( Artifact::MEDAL_OF_VALOR );
            hero->GetSecondarySkills().AddSkill( Skill::Secondary( Skill::Secondary::LEADERSHIP, Skill::Level::BASIC ) );
            hero->GetSecondarySkills().AddSkill( Skill::Secondary( Skill::Secondary::LUCK, Skill::Level::ADVANCED ) );
            // Everything the screen draws is loaded once, as in the game after the first opening.
            const HeroScreen warmUp( *hero, false, false, false );
        }

        kit::SheetDataSet sheets;
        Heroes * hero{ nullptr };
    };

    HeroScreenScene & heroBenchScene()
    {
        static HeroScreenScene scene;
        return scene;
    }

    const norvane::Sprite & heroBenchSprite( const int icn, const uint32_t index )
    {
        return norvane::AGG::GetICN( icn, index );
    }
} // namespace

static void BM_HeroScreenFrame( benchmark::State & state )
{
    HeroScreenScene & scene = heroBenchScene();
    for ( auto _ : state ) {
        const HeroScreen screen( *scene.hero, false, false, false );
        benchmark::ClobberMemory();
    }
}

// The same sprites at the same places: background, overlay, four skill cells, morale and luck symbols, formation icons
// and cursor, experience and spell-points pictures, flag, five army cells with two monsters, eight secondary cells with
// two skills, status panel, fourteen artifact cells with two artifacts and the four buttons.
static void BM_HeroScreenFrameBaselineBlits( benchmark::State & state )
{
    heroBenchScene();
    norvane::Display & display = norvane::Display::instance();
    for ( auto _ : state ) {
        norvane::Blit( heroBenchSprite( ICN::HEROBKG, 0 ), display, 0, 0 );
        norvane::Blit( heroBenchSprite( ICN::HEROEXTG, 0 ), display, 0, 0 );
        for ( uint32_t skill = 0; skill < 4; ++skill ) {
            norvane::Blit( heroBenchSprite( ICN::PRIMSKIL, skill ), display, 156 + static_cast<int32_t>( skill ) * 66, 31 );
        }
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 4 ), display, 525, 39 );
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 2 ), display, 560, 39 );
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 2 ), display, 566, 39 );
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 9 ), display, 516, 63 );
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 10 ), display, 552, 63 );
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 11 ), display, 515, 62 );
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 1 ), display, 512, 86 );
        norvane::Blit( heroBenchSprite( ICN::HSICONS, 8 ), display, 550, 88 );
        norvane::Blit( heroBenchSprite( ICN::CREST, 0 ), display, 49, 130 );
        for ( int32_t cell = 0; cell < 5; ++cell ) {
            norvane::Blit( heroBenchSprite( ICN::STRIP, 2 ), display, 156 + cell * 88, 130 );
        }
        norvane::Blit( heroBenchSprite( ICN::MONS32, Monster::PEASANT - 1 ), display, 170, 150 );
        norvane::Blit( heroBenchSprite( ICN::MONS32, Monster::ARCHER - 1 ), display, 258, 150 );
        for ( int32_t cell = 0; cell < 8; ++cell ) {
            norvane::Blit( heroBenchSprite( ICN::SECSKILL, 0 ), display, 3 + cell * 49, 233 );
        }
        norvane::Blit( heroBenchSprite( ICN::SECSKILL, 6 ), display, 3, 233 );
        norvane::Blit( heroBenchSprite( ICN::SECSKILL, 9 ), display, 52, 233 );
        norvane::Blit( heroBenchSprite( ICN::HSBTNS, 8 ), display, 22, 460 );
        for ( int32_t cell = 0; cell < 14; ++cell ) {
            norvane::Blit( heroBenchSprite( ICN::ARTIFACT, 0 ), display, 51 + ( cell % 7 ) * 79, 308 + ( cell / 7 ) * 79 );
        }
        norvane::Blit( heroBenchSprite( ICN::ARTIFACT, Artifact::LUCKY_RABBITS_FOOT + 1 ), display, 130, 308 );
        norvane::Blit( heroBenchSprite( ICN::ARTIFACT, Artifact::MEDAL_OF_VALOR + 1 ), display, 209, 308 );
        norvane::Blit( heroBenchSprite( ICN::HSBTNS, 4 ), display, 0, 460 );
        norvane::Blit( heroBenchSprite( ICN::HSBTNS, 6 ), display, 618, 460 );
        norvane::Blit( heroBenchSprite( ICN::HSBTNS, 0 ), display, 4, 318 );
        norvane::Blit( heroBenchSprite( ICN::HSBTNS, 2 ), display, 603, 318 );
        benchmark::DoNotOptimize( display.image() );
        benchmark::ClobberMemory();
    }
}

static void BM_HeroScreenBaselineMemcpy( benchmark::State & state )
{
    const std::vector<uint8_t> source( heroBenchScreenBytes, 99 );
    std::vector<uint8_t> screen( heroBenchScreenBytes );
    for ( auto _ : state ) {
        std::memcpy( screen.data(), source.data(), screen.size() );
        benchmark::DoNotOptimize( source.data() );
        benchmark::DoNotOptimize( screen.data() );
        benchmark::ClobberMemory();
    }
}

BENCHMARK( BM_HeroScreenFrame )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_HeroScreenFrameBaselineBlits )->Unit( benchmark::kMicrosecond );
BENCHMARK( BM_HeroScreenBaselineMemcpy )->Unit( benchmark::kMicrosecond );
