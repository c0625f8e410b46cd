// The nine kinds of dialog element that composite messages lay out: any ready-made
// picture, an artifact in its frame, a resource icon with a caption, a spell icon
// with its name and base cost, the luck and morale symbols, the experience symbol
// with an amount, and the primary and secondary skill cards. Each is a small value,
// immutable once built, whose area is fixed at construction from the sprites that
// make it. Holding the right button on an element shown in a message with buttons
// opens its explanation over the message; screens also call showPopup directly
// (OK on a left click, no buttons while the right button is held).
//
// Sprites come from the store at every draw. Elements draw only into the image
// given and never present the display. The secondary skill element refers to its
// hero and the spell element may point to one; neither owns it, and the hero must
// outlive the element. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "artifact.h"
#include "image.h"
#include "skill.h"
#include "spell.h"
#include "ui_dialog.h"

class Funds;
class HeroBase;
class Heroes;

namespace norvane {
    class CustomImageDialogElement : public DialogElement
    {
    public:
        explicit CustomImageDialogElement( const Image & image );
        explicit CustomImageDialogElement( Image && image );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;

        // A picture explains nothing: neither reacts.
        void processEvents( const PointBase2D<int32_t> & /* offset */ ) const override {}

        void showPopup( const int /* buttons */ ) const override {}

    private:
        const Image _image;
    };

    class ArtifactDialogElement : public DialogElement
    {
    public:
        explicit ArtifactDialogElement( const Artifact & artifact );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        const Artifact _artifact;
    };

    class ResourceDialogElement : public DialogElement
    {
    public:
        // The type is a resource bit; the text is the caption under the icon.
        ResourceDialogElement( int resourceType, const std::string & text );
        ResourceDialogElement( int resourceType, std::string && text );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        void init();

        const int32_t _resourceType;
        const int32_t _iconIndex;
        const std::string _text;
    };

    class SpellDialogElement : public DialogElement
    {
    public:
        // The caption always shows the base cost; the hero, which may be null, only enters the explanation.
        SpellDialogElement( const Spell & spell, const HeroBase * hero );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        const Spell _spell;
        const HeroBase * _hero;
    };

    class LuckDialogElement : public DialogElement
    {
    public:
        explicit LuckDialogElement( bool good );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        const bool _good;
    };

    class MoraleDialogElement : public DialogElement
    {
    public:
        explicit MoraleDialogElement( bool good );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        const bool _good;
    };

    class ExperienceDialogElement : public DialogElement
    {
    public:
        // 0 shows the bare symbol; any other amount, negative ones too, is written under it.
        explicit ExperienceDialogElement( int32_t experience );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        const int32_t _experience;
    };

    class PrimarySkillDialogElement : public DialogElement
    {
    public:
        // The type is a primary skill id; the text, which may be empty, goes at the bottom of the card.
        PrimarySkillDialogElement( int skillType, const std::string & text );
        PrimarySkillDialogElement( int skillType, std::string && text );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        void init();

        const int32_t _skillType;
        const std::string _text;
    };

    class SecondarySkillDialogElement : public DialogElement
    {
    public:
        SecondarySkillDialogElement( const Skill::Secondary & skill, const Heroes & hero );

        void draw( Image & output, const PointBase2D<int32_t> & offset ) const override;
        void processEvents( const PointBase2D<int32_t> & offset ) const override;
        void showPopup( int buttons ) const override;

    private:
        const Skill::Secondary _skill;
        const Heroes & _hero;
    };

    // One element per resource with a positive amount, in the order wood, mercury, ore, sulfur, crystal, gems, gold,
    // each captioned with its amount.
    std::vector<ResourceDialogElement> getResourceDialogElements( const Funds & funds );

    // A composite message with the elements of the funds under its text; returns what showMessage returns.
    int showResourceMessage( const TextBase & title, const TextBase & body, int buttons, const Funds & funds );
} // namespace norvane
