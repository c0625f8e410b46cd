/*
 * Builds the pictures that message boxes lay out and explains them when the right button is held.
 * Most element types measure themselves once from sprites and captions, then fetch the same
 * sprites again at each draw, so constructor and draw must agree on frames, fonts and branches. A
 * held right button leads from processEvents to showPopup with no buttons, which opens a new
 * message over the current one. The resource functions at the end turn funds into elements and
 * show them in one blocking call.
 */
#include "ui_dialog_element.h"

#include <algorithm>
#include <utility>

#include "agg_image.h"
#include "game_static.h"
#include "heroes.h"
#include "heroes_indicator.h"
#include "icn.h"
#include "localevent.h"
#include "luck_morale.h"
#include "resource.h"
#include "spell_formulas.h"

namespace {
    const norvane::FontType titleFont{ norvane::FontSize::NORMAL, norvane::FontColor::YELLOW };
    const norvane::FontType bodyFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };
    const norvane::FontType captionFont{ norvane::FontSize::SMALL, norvane::FontColor::WHITE };

    // The frame around an artifact's picture, and the picture's place in it.
    constexpr uint32_t artifactFrameIndex = 7;
    constexpr int32_t artifactInset = 6;

    // Other frames of these sheets are in use below: in EXPMRL 0 and 1 are luck and 2 and 3
    // morale, in PRIMSKIL 0 to 3 are the skill icons and 4 is the card they are drawn on.
    constexpr uint32_t experienceIndex = 4;
    constexpr uint32_t primarySkillCardIndex = 4;
    constexpr uint32_t secondarySkillCardIndex = 15;

    // A caption sits this far below its icon.
    constexpr int32_t captionGap = 2;

    // The icon above a one-line caption in the small white font: as wide as the wider of the two, and as tall as the
    // icon, the gap and one line of text, even for an empty caption.
    norvane::Size captionedIconSize( const norvane::Sprite & icon, const std::string & caption )
    {
        // The text is only measured here. An icon of 40 by 30 with a caption 64 wide and 11 high
        // gives 64 by 43: the larger width, and 30 + 2 + 11.
        const norvane::Text text( caption, captionFont );
        return { std::max( icon.width(), text.width() ), icon.height() + captionGap + text.height() };
    }

    // Expects the area that captionedIconSize gave for the same icon and caption, so that neither
    // shift is negative. With an area 64 wide, an icon of 40 starts 12 pixels in and a caption of
    // 64 starts at the offset itself.
    void drawCaptionedIcon( const norvane::Sprite & icon, const std::string & caption, const norvane::Size & area, norvane::Image & output,
                            const norvane::Point & offset )
    {
        const norvane::Text text( caption, captionFont );
        norvane::Blit( icon, output, offset.x + ( area.width - icon.width() ) / 2, offset.y );
        text.draw( offset.x + ( area.width - text.width() ) / 2, offset.y + icon.height() + captionGap, output );
    }

    // One line of text centred across a card, its top at the given distance from the card's top.
    void drawCentredLine( const std::string & line, const norvane::FontType font, const int32_t cardWidth, const int32_t top,
                          norvane::Image & output, const norvane::Point & offset )
    {
        // A line wider than the card gets a negative shift and sticks out on both sides: 120 on a
        // card of 100 starts at -10.
        const norvane::Text text( line, font );
        text.draw( offset.x + ( cardWidth - text.width() ) / 2, offset.y + top, output );
    }

    void drawCentredIcon( const norvane::Sprite & icon, const norvane::Sprite & card, norvane::Image & output,
                          const norvane::Point & offset )
    {
        norvane::Blit( icon, output, offset.x + ( card.width() - icon.width() ) / 2, offset.y + ( card.height() - icon.height() ) / 2 );
    }

    // The explanation of an element stays while the right button is held on it; it returns only on the release.
    void showPopupWhileRightPressed( const norvane::DialogElement & element, const norvane::Point & offset )
    {
        // The offset has to be the one the element was drawn at, since the area to press is
        // rebuilt from it and the fixed size.
        const norvane::Rect area{ offset, element.area() };
        if ( LocalEvent::Get().MousePressRight( area ) ) {
            element.showPopup( 0 );
        }
    }

    void showElementMessage( const std::string & title, const std::string & body, const int buttons,
                             const std::vector<const norvane::DialogElement *> & elements )
    {
        // Both texts are temporaries that live to the end of this statement, and so outlast the
        // blocking call. The code of the closing button is dropped.
        norvane::showMessage( norvane::Text( title, titleFont ), norvane::Text( body, bodyFont ), buttons, elements );
    }

    // Any value without a case, an unknown one included, takes frame 0, so the result stays within
    // the four icon frames and never reaches the card at 4.
    uint32_t primarySkillIconIndex( const int skillType )
    {
        switch ( skillType ) {
            case Skill::Primary::DEFENSE:
                return 1;
            case Skill::Primary::POWER:
                return 2;
            case Skill::Primary::KNOWLEDGE:
                return 3;
            default:
                return 0;
        }
    }

    // The null argument asks for the cost without a hero; a cost of 5 is written as the name
    // followed by [5]. Size and drawing both take their caption from here, which keeps them in
    // step.
    std::string spellCaption( const Spell & spell )
    {
        return std::string( spell.GetName() ) + " [" + std::to_string( spell.SpellPoint( nullptr ) ) + "]";
    }

    const norvane::Sprite & spellIcon( const Spell & spell )
    {
        return norvane::AGG::GetICN( ICN::SPELLS, spell.IndexSprite() );
    }
} // namespace

namespace norvane {
    CustomImageDialogElement::CustomImageDialogElement( const Image & image ) : _image( image )
    {
        _area = { _image.width(), _image.height() };
    }

    CustomImageDialogElement::CustomImageDialogElement( Image && image ) : _image( std::move( image ) )
    {
        // Measures the member, as the parameter has been moved from and its content can no longer
        // be relied on.
        _area = { _image.width(), _image.height() };
    }

    void CustomImageDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        Blit( _image, output, offset.x, offset.y );
    }

    ArtifactDialogElement::ArtifactDialogElement( const Artifact & artifact ) : _artifact( artifact )
    {
        const Sprite & frame = AGG::GetICN( ICN::RESOURCE, artifactFrameIndex );
        _area = { frame.width(), frame.height() };
    }

    void ArtifactDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        Blit( AGG::GetICN( ICN::RESOURCE, artifactFrameIndex ), output, offset.x, offset.y );
        Blit( AGG::GetICN( ICN::ARTIFACT, _artifact.IndexSprite64() ), output, offset.x + artifactInset, offset.y + artifactInset );
    }

    void ArtifactDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void ArtifactDialogElement::showPopup( const int buttons ) const
    {
        showElementMessage( _artifact.GetName(), _artifact.GetDescription(), buttons, { this } );
    }

    // The icon frame is looked up in the initializer list because the member is const. The area
    // belongs to the base class, so init sets it afterwards, when both the frame and the text are
    // in place.
    ResourceDialogElement::ResourceDialogElement( const int resourceType, const std::string & text )
        : _resourceType( resourceType ), _iconIndex( static_cast<int32_t>( Resource::getIconIcnIndex( resourceType ) ) ), _text( text )
    {
        init();
    }

    ResourceDialogElement::ResourceDialogElement( const int resourceType, std::string && text )
        : _resourceType( resourceType ), _iconIndex( static_cast<int32_t>( Resource::getIconIcnIndex( resourceType ) ) ),
          _text( std::move( text ) )
    {
        init();
    }

    void ResourceDialogElement::init()
    {
        _area = captionedIconSize( AGG::GetICN( ICN::RESOURCE, static_cast<uint32_t>( _iconIndex ) ), _text );
    }

    void ResourceDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        drawCaptionedIcon( AGG::GetICN( ICN::RESOURCE, static_cast<uint32_t>( _iconIndex ) ), _text, _area, output, offset );
    }

    void ResourceDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void ResourceDialogElement::showPopup( const int buttons ) const
    {
        // The title names the type, but the description is one text for all resources, and no
        // picture is passed.
        showElementMessage( Resource::String( _resourceType ), Resource::getDescription(), buttons, {} );
    }

    SpellDialogElement::SpellDialogElement( const Spell & spell, const HeroBase * hero ) : _spell( spell ), _hero( hero )
    {
        _area = captionedIconSize( spellIcon( _spell ), spellCaption( _spell ) );
    }

    void SpellDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        drawCaptionedIcon( spellIcon( _spell ), spellCaption( _spell ), _area, output, offset );
    }

    void SpellDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void SpellDialogElement::showPopup( const int buttons ) const
    {
        // The hero is used only here, so the explanation may depend on him while the icon, the
        // caption and the area do not.
        showElementMessage( _spell.GetName(), getSpellDescription( _spell, _hero ), buttons, { this } );
    }

    LuckDialogElement::LuckDialogElement( const bool good ) : _good( good )
    {
        const Sprite & symbol = AGG::GetICN( ICN::EXPMRL, _good ? 0 : 1 );
        _area = { symbol.width(), symbol.height() };
    }

    void LuckDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        Blit( AGG::GetICN( ICN::EXPMRL, _good ? 0 : 1 ), output, offset.x, offset.y );
    }

    void LuckDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void LuckDialogElement::showPopup( const int buttons ) const
    {
        // The flag stands for one step up or down, so the popup explains luck of 1 or -1, not the
        // actual luck of a hero.
        const int luck = _good ? 1 : -1;
        showElementMessage( LuckString( luck ), Luck::Description( luck ), buttons, { this } );
    }

    MoraleDialogElement::MoraleDialogElement( const bool good ) : _good( good )
    {
        const Sprite & symbol = AGG::GetICN( ICN::EXPMRL, _good ? 2 : 3 );
        _area = { symbol.width(), symbol.height() };
    }

    void MoraleDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        Blit( AGG::GetICN( ICN::EXPMRL, _good ? 2 : 3 ), output, offset.x, offset.y );
    }

    void MoraleDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void MoraleDialogElement::showPopup( const int buttons ) const
    {
        const int morale = _good ? 1 : -1;
        showElementMessage( MoraleString( morale ), Morale::Description( morale ), buttons, { this } );
    }

    ExperienceDialogElement::ExperienceDialogElement( const int32_t experience ) : _experience( experience )
    {
        const Sprite & symbol = AGG::GetICN( ICN::EXPMRL, experienceIndex );
        // captionedIconSize counts a line of text even for an empty caption, so zero takes its own
        // branch; otherwise an empty band would stay under the symbol.
        if ( _experience == 0 ) {
            _area = { symbol.width(), symbol.height() };
        }
        else {
            _area = captionedIconSize( symbol, std::to_string( _experience ) );
        }
    }

    void ExperienceDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        const Sprite & symbol = AGG::GetICN( ICN::EXPMRL, experienceIndex );
        // Must split on the same condition as the constructor, because the caption branch relies
        // on an area with room for the number.
        if ( _experience == 0 ) {
            Blit( symbol, output, offset.x, offset.y );
        }
        else {
            drawCaptionedIcon( symbol, std::to_string( _experience ), _area, output, offset );
        }
    }

    void ExperienceDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void ExperienceDialogElement::showPopup( const int buttons ) const
    {
        showElementMessage( getExperienceName(), getExperienceDescription(), buttons, { this } );
    }

    PrimarySkillDialogElement::PrimarySkillDialogElement( const int skillType, const std::string & text )
        : _skillType( skillType ), _text( text )
    {
        init();
    }

    PrimarySkillDialogElement::PrimarySkillDialogElement( const int skillType, std::string && text )
        : _skillType( skillType ), _text( std::move( text ) )
    {
        init();
    }

    void PrimarySkillDialogElement::init()
    {
        const Sprite & card = AGG::GetICN( ICN::PRIMSKIL, primarySkillCardIndex );
        _area = { card.width(), card.height() };
    }

    void PrimarySkillDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        const Sprite & card = AGG::GetICN( ICN::PRIMSKIL, primarySkillCardIndex );
        Blit( card, output, offset.x, offset.y );
        drawCentredIcon( AGG::GetICN( ICN::PRIMSKIL, primarySkillIconIndex( _skillType ) ), card, output, offset );
        drawCentredLine( Skill::Primary::String( _skillType ), captionFont, card.width(), 10, output, offset );
        // The tops 10 and 82 are fixed distances within the card, so they have to change with its
        // artwork. An empty text leaves the area as it is.
        if ( !_text.empty() ) {
            drawCentredLine( _text, bodyFont, card.width(), 82, output, offset );
        }
    }

    void PrimarySkillDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void PrimarySkillDialogElement::showPopup( const int buttons ) const
    {
        // The explanation shows the bare card, whatever text this element carries.
        const PrimarySkillDialogElement card( _skillType, std::string() );
        // The card is a local object passed by address, which holds because the message blocks
        // until it closes.
        showElementMessage( Skill::Primary::String( _skillType ), Skill::Primary::StringDescription( _skillType, nullptr ), buttons,
                            { &card } );
    }

    // The skill is copied but the hero is held by reference, as the level line, the name and the
    // description are worked out from him at each use.
    SecondarySkillDialogElement::SecondarySkillDialogElement( const Skill::Secondary & skill, const Heroes & hero )
        : _skill( skill ), _hero( hero )
    {
        const Sprite & card = AGG::GetICN( ICN::SECSKILL, secondarySkillCardIndex );
        _area = { card.width(), card.height() };
    }

    void SecondarySkillDialogElement::draw( Image & output, const PointBase2D<int32_t> & offset ) const
    {
        const Sprite & card = AGG::GetICN( ICN::SECSKILL, secondarySkillCardIndex );
        Blit( card, output, offset.x, offset.y );
        drawCentredIcon( AGG::GetICN( ICN::SECSKILL, static_cast<uint32_t>( _skill.GetIndexSprite1() ) ), card, output, offset );
        drawCentredLine( Skill::Secondary::String( _skill.Skill() ), captionFont, card.width(), 8, output, offset );
        drawCentredLine( Skill::Level::StringWithBonus( _hero, _skill ), captionFont, card.width(), 56, output, offset );
    }

    void SecondarySkillDialogElement::processEvents( const PointBase2D<int32_t> & offset ) const
    {
        showPopupWhileRightPressed( *this, offset );
    }

    void SecondarySkillDialogElement::showPopup( const int buttons ) const
    {
        showElementMessage( _skill.GetNameWithBonus( _hero ), _skill.GetDescription( _hero ), buttons, { this } );
    }

    std::vector<ResourceDialogElement> getResourceDialogElements( const Funds & funds )
    {
        // Elements can be copied but not assigned, so this list can grow at its end, while sorting
        // it or erasing from it would not compile. The order has to come from the loop.
        std::vector<ResourceDialogElement> elements;
        for ( const int resource :
              { Resource::WOOD, Resource::MERCURY, Resource::ORE, Resource::SULFUR, Resource::CRYSTAL, Resource::GEMS, Resource::GOLD } ) {
            const int32_t amount = funds.Get( resource );
            // Zero and negative amounts are left out: wood 5, ore 0 and gold -250 give a single
            // element with the caption 5. Without any gain the list comes back empty.
            if ( amount > 0 ) {
                elements.emplace_back( resource, std::to_string( amount ) );
            }
        }
        return elements;
    }

    int showResourceMessage( const TextBase & title, const TextBase & body, const int buttons, const Funds & funds )
    {
        // This list must stay alive and unchanged until showMessage returns, since the message
        // works through pointers into it. The pointers are taken in a second pass for the same
        // reason: a vector that is still growing may move its elements elsewhere.
        const std::vector<ResourceDialogElement> elements = getResourceDialogElements( funds );
        std::vector<const DialogElement *> pointers;
        pointers.reserve( elements.size() );
        for ( const ResourceDialogElement & element : elements ) {
            pointers.push_back( &element );
        }
        return showMessage( title, body, buttons, pointers );
    }
} // namespace norvane
