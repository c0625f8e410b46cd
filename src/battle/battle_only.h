// The battle-only mode: one battle without an adventure map. Its set-up screen shows
// two sides face to face, a hero of the human player on the left and on the right
// either a second hero or an army of monsters; the player picks the heroes from the
// world's hero pool, edits their skills, armies, artifacts and spells, chooses who
// plays the right side, and starts the battle, which the ordinary battle entry fights.
//
// Only does not own the heroes (the world's hero pool does) and changes them as the
// screen edits them. The screen's widgets exist only while ChangeSettings runs.
// Main thread only.
#pragma once

#include <memory>

#include "army.h"
#include "math_base.h"
#include "players.h"

class Heroes;
class MoraleIndicator;
class LuckIndicator;
class PrimarySkillsBar;
class SecondarySkillsBar;
class ArmyBar;
class ArtifactsBar;

namespace norvane {
    class Display;
}

namespace Battle {
    // The choice of who plays the right side: two boxes, the one of the current control ticked.
    struct ControlInfo
    {
        ControlInfo( const norvane::Point & humanCorner, const norvane::Point & aiCorner, int control );

        void Redraw() const;

        // CONTROL_HUMAN or CONTROL_AI.
        int result;
        const norvane::Rect rtLocal;
        const norvane::Rect rtAI;
    };

    class Only
    {
    public:
        // No heroes yet, the left player human, the right one the computer, an empty monster army.
        Only();
        Only( const Only & ) = delete;
        Only & operator=( const Only & ) = delete;
        ~Only();

        // The set-up screen; true when the player started the battle, false when it was left.
        bool ChangeSettings();

        // Players and kingdoms for the two sides, then the battle; nothing without a left hero.
        void StartBattle();

        // Rebuild one side's indicators and bars for its current hero; `origin` is the screen's inner corner.
        void UpdateHero1( const norvane::Point & origin );
        void UpdateHero2( const norvane::Point & origin );

        // The window's picture, the title, both portraits and the primary skills.
        void RedrawBaseInfo( const norvane::Point & origin ) const;

        const Heroes * hero1() const { return _hero1; }
        const Heroes * hero2() const { return _hero2; }
        const Player & player1() const { return _player1; }
        const Player & player2() const { return _player2; }
        const Army & monsters() const { return _monsters; }
        const ControlInfo * controlInfo() const { return _controlInfo.get(); }

    private:
        // Sets the left or right hero from the hero picker's answer: refused when it is the other side's hero.
        bool pickHero( bool right, const norvane::Point & origin );
        // The number dialog for a primary skill cell under a left click; true when a skill changed.
        bool editPrimarySkills( Heroes & hero, int32_t column, int32_t top );
        void updateHero( bool right, const norvane::Point & origin );
        void makeArmyBar( bool right, const norvane::Point & origin );
        void redrawAll( const norvane::Point & origin );
        void releaseWidgets();
        bool runSettings( norvane::Display & display );

        Heroes * _hero1{ nullptr };
        Heroes * _hero2{ nullptr };
        Player _player1;
        Player _player2;
        Army * _army1{ nullptr };
        Army * _army2{ nullptr };
        Army _monsters;

        std::unique_ptr<MoraleIndicator> _moraleIndicator1;
        std::unique_ptr<MoraleIndicator> _moraleIndicator2;
        std::unique_ptr<LuckIndicator> _luckIndicator1;
        std::unique_ptr<LuckIndicator> _luckIndicator2;
        std::unique_ptr<PrimarySkillsBar> _primarySkillsBar1;
        std::unique_ptr<PrimarySkillsBar> _primarySkillsBar2;
        std::unique_ptr<SecondarySkillsBar> _secondarySkillsBar1;
        std::unique_ptr<SecondarySkillsBar> _secondarySkillsBar2;
        std::unique_ptr<ArmyBar> _armyBar1;
        std::unique_ptr<ArmyBar> _armyBar2;
        std::unique_ptr<ArtifactsBar> _artifactsBar1;
        std::unique_ptr<ArtifactsBar> _artifactsBar2;
        std::unique_ptr<ControlInfo> _controlInfo;

        norvane::Rect _portraitArea1;
        norvane::Rect _portraitArea2;
    };
} // namespace Battle
