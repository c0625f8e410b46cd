// A hero's morale, luck, experience and spell points as small widgets of the hero
// screens: symbols or numbers in a fixed area, and an explanation box on a click or
// while the right button is held. Also the one-line names of a morale and a luck value
// ("Good Morale", "Irish Luck"), used as the boxes' titles here and by the dialog
// elements.
//
// Construct, SetPos, then Redraw: SetPos captures the display under the area, and the
// morale and luck indicators put that capture back before drawing, so redrawing them
// never stacks symbols. The owner asks an indicator to handle input only while the
// mouse is over its area. A null hero draws nothing.
//
// Draws onto the display, which must outlive the indicators. Main thread only.
#pragma once

#include <string>

#include "image.h"
#include "math_base.h"

class Heroes;

namespace norvane {
    // A value outside -3 to 3 is named "Unknown", as Morale::String and Luck::String name it.
    std::string MoraleString( int morale );
    std::string LuckString( int luck );
} // namespace norvane

class HeroesIndicator
{
public:
    explicit HeroesIndicator( const Heroes * hero );
    HeroesIndicator( const HeroesIndicator & ) = delete;
    HeroesIndicator & operator=( const HeroesIndicator & ) = delete;
    ~HeroesIndicator() = default;

    const norvane::Rect & GetArea() const { return _area; }
    // Replaces the hero; nothing is redrawn or recomposed.
    void SetHero( const Heroes * hero ) { _hero = hero; }
    void SetPos( const norvane::Point & pos );

    const std::string & description() const { return _description; }

protected:
    const Heroes * _hero;
    norvane::Rect _area;
    norvane::ImageRestorer _background;
    std::string _description;
};

class LuckIndicator final : public HeroesIndicator
{
public:
    explicit LuckIndicator( const Heroes * hero );

    void Redraw();
    static void QueueEventProcessing( const LuckIndicator & indicator );

    // The value drawn last.
    int luck() const { return _luck; }

private:
    int _luck{ 0 };
};

class MoraleIndicator final : public HeroesIndicator
{
public:
    explicit MoraleIndicator( const Heroes * hero );

    void Redraw();
    static void QueueEventProcessing( const MoraleIndicator & indicator );

    // The value drawn last.
    int morale() const { return _morale; }

private:
    int _morale{ 0 };
};

class ExperienceIndicator final : public HeroesIndicator
{
public:
    explicit ExperienceIndicator( const Heroes * hero );

    void Redraw() const;
    void QueueEventProcessing() const;
};

class SpellPointsIndicator final : public HeroesIndicator
{
public:
    explicit SpellPointsIndicator( const Heroes * hero );

    void Redraw() const;
    void QueueEventProcessing() const;
};
