// The kingdom overview: one modal screen that lists every hero or every town of a
// kingdom four rows at a time, with the income and the treasury below. Rows are
// live: their bars move troops and artifacts, and a row opens the hero or the town
// screen and shows what changed when it closes.
//
// A row owns its bars and points to a hero or a town that the world owns; the
// lists own their rows. Everything here lives only while Kingdom::openOverviewDialog
// runs, and draws onto the display. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "army_bar.h"
#include "artifacts_bar.h"
#include "dwellings_bar.h"
#include "interface_list.h"
#include "kingdom.h"
#include "math_base.h"
#include "skill_bar.h"

class Castle;
class Funds;
class Heroes;

struct HeroRow
{
    HeroRow() = default;
    explicit HeroRow( Heroes * hero_ ) { Init( hero_ ); }

    // Builds the bars anew over the hero; null leaves an empty row.
    void Init( Heroes * hero_ );

    Heroes * hero{ nullptr };
    std::unique_ptr<ArmyBar> armyBar;
    std::unique_ptr<ArtifactsBar> artifactsBar;
    std::unique_ptr<SecondarySkillsBar> secondarySkillsBar;
    std::unique_ptr<PrimarySkillsBar> primarySkillsBar;
};

struct CstlRow
{
    CstlRow() = default;
    explicit CstlRow( Castle * castle_ ) { Init( castle_ ); }

    // Builds the bars anew from the town as it stands now; null leaves an empty row.
    void Init( Castle * castle_ );

    Castle * castle{ nullptr };
    std::unique_ptr<ArmyBar> armyBar;
    // Only while a guest stands in the town's entrance.
    std::unique_ptr<ArmyBar> heroArmyBar;
    std::unique_ptr<DwellingsBar> dwellingsBar;
};

class StatsHeroesList : public Interface::ListBox<HeroRow>
{
public:
    // `windowArea` is the whole overview window with its border, which quick information keeps clear.
    StatsHeroesList( const norvane::Rect & windowArea, const norvane::Point & origin, const KingdomHeroes & heroes );

    void SetContent( const KingdomHeroes & heroes );
    // True when the rows had to be built anew because the kingdom's heroes changed.
    bool Refresh( KingdomHeroes & heroes );

    const std::vector<HeroRow> & rows() const { return _content; }

    void RedrawItem( const HeroRow & row, int32_t x, int32_t y, bool current ) override;
    void RedrawBackground( const norvane::Point & point ) override;

    void ActionCurrentUp() override {}
    void ActionCurrentDn() override {}
    void ActionListDoubleClick( HeroRow & /* row */ ) override {}
    void ActionListSingleClick( HeroRow & /* row */ ) override {}
    void ActionListPressRight( HeroRow & /* row */ ) override {}

    void ActionListDoubleClick( HeroRow & row, const norvane::Point & cursor, int32_t x, int32_t y ) override;
    void ActionListSingleClick( HeroRow & row, const norvane::Point & cursor, int32_t x, int32_t y ) override;
    void ActionListPressRight( HeroRow & row, const norvane::Point & cursor, int32_t x, int32_t y ) override;
    bool ActionListCursor( HeroRow & row, const norvane::Point & cursor ) override;

private:
    std::vector<HeroRow> _content;
    norvane::Rect _windowArea;
    norvane::Point _origin;
};

class StatsCastlesList : public Interface::ListBox<CstlRow>
{
public:
    StatsCastlesList( const norvane::Rect & windowArea, const norvane::Point & origin, const KingdomCastles & castles );

    const std::vector<CstlRow> & rows() const { return _content; }

    void RedrawItem( const CstlRow & row, int32_t x, int32_t y, bool current ) override;
    void RedrawBackground( const norvane::Point & point ) override;

    void ActionCurrentUp() override {}
    void ActionCurrentDn() override {}
    void ActionListDoubleClick( CstlRow & /* row */ ) override {}
    void ActionListSingleClick( CstlRow & /* row */ ) override {}
    void ActionListPressRight( CstlRow & /* row */ ) override {}

    void ActionListDoubleClick( CstlRow & row, const norvane::Point & cursor, int32_t x, int32_t y ) override;
    void ActionListSingleClick( CstlRow & row, const norvane::Point & cursor, int32_t x, int32_t y ) override;
    void ActionListPressRight( CstlRow & row, const norvane::Point & cursor, int32_t x, int32_t y ) override;
    bool ActionListCursor( CstlRow & row, const norvane::Point & cursor ) override;

private:
    std::vector<CstlRow> _content;
    norvane::Rect _windowArea;
};

namespace KingdomOverview {
    // The rows a list shows at once.
    constexpr int32_t visibleRows = 4;

    // The top row a list of `rows` rows shows for a remembered index, whatever value the saved game held.
    int32_t restoredTopRow( int32_t remembered, int32_t rows );

    // One income cell: the colour's mines of the resource, then the extra daily amount in brackets when there is one.
    std::string CapturedExtInfoString( int resource, int color, const Funds & funds );

    // The mines and extra income line, and the treasury panel under it; `origin` is the screen's inner corner.
    void RedrawIncomeInfo( const norvane::Point & origin, const Kingdom & kingdom );
    void RedrawFundsInfo( const norvane::Point & origin, const Kingdom & kingdom );
} // namespace KingdomOverview
