/*
 * Runs the scripted actions of a map tile and moves them to and from a saved game. Each handler
 * refuses a null action, shows its text and returns whether the visit was let through or gave
 * something; the resource and artifact handlers also empty their action, so what gets saved
 * afterwards is the spent state. In a stream a list is a count followed by tagged records: the tag
 * picks the object to build, and the object's real class then picks the operator that fills it.
 * Each writer and its reader must name the same fields in the same order.
 */
#include "maps_actions.h"

#include "dialog.h"
#include "dialog_message.h"
#include "heroes.h"
#include "kingdom.h"
#include "logging.h"
#include "maps.h"
#include "serialize.h"
#include "ui_dialog.h"
#include "ui_dialog_element.h"
#include "ui_text.h"
#include "world.h"

namespace {
    // A tag, the type repeated in the record and the unique id: the least an action takes in a stream.
    constexpr size_t minimumActionRecordBytes = 12;

    const norvane::FontType actionGiftFont{ norvane::FontSize::NORMAL, norvane::FontColor::WHITE };

    // An empty message opens no dialog, so an action without text runs unnoticed by the player.
    void showActionText( const std::string & message )
    {
        if ( !message.empty() ) {
            Dialog::Message( "", message, LegacyFont::NORMAL, Dialog::BUTTONS_OK );
        }
    }

    std::unique_ptr<ActionSimple> makeActionOfTag( const int32_t tag )
    {
        // An unknown tag is not an error here: the plain action keeps that number as its type, so
        // the type check in the list reader still passes and the number survives another save.
        switch ( tag ) {
            case ActionSimple::ACTION_DEFAULT:
                return std::make_unique<ActionDefault>();
            case ActionSimple::ACTION_ACCESS:
                return std::make_unique<ActionAccess>();
            case ActionSimple::ACTION_MESSAGE:
                return std::make_unique<ActionMessage>();
            case ActionSimple::ACTION_RESOURCES:
                return std::make_unique<ActionResources>();
            case ActionSimple::ACTION_ARTIFACT:
                return std::make_unique<ActionArtifact>();
            default:
                return std::make_unique<ActionSimple>( tag );
        }
    }

    // The kind is told by the object itself, never by its stored type, so that a record comes back as the kind it
    // was written from.
    void writeActionOfItsKind( StreamBase & stream, const ActionSimple & action )
    {
        // The stream operators are overloads chosen by the static type, not virtual functions.
        // Without these casts every action would be written as a bare type and id, losing its
        // message and gifts. A new kind of action needs a branch here, one in the reader below and
        // a case in makeActionOfTag.
        if ( const auto * derived = dynamic_cast<const ActionDefault *>( &action ) ) {
            stream << *derived;
        }
        else if ( const auto * access = dynamic_cast<const ActionAccess *>( &action ) ) {
            stream << *access;
        }
        else if ( const auto * message = dynamic_cast<const ActionMessage *>( &action ) ) {
            stream << *message;
        }
        else if ( const auto * resources = dynamic_cast<const ActionResources *>( &action ) ) {
            stream << *resources;
        }
        else if ( const auto * artifact = dynamic_cast<const ActionArtifact *>( &action ) ) {
            stream << *artifact;
        }
        else {
            stream << action;
        }
    }

    void readActionOfItsKind( StreamBase & stream, ActionSimple & action )
    {
        // The object was just built from the tag, so its class decides how many bytes are taken.
        // The branches must match the writer's, or the next record would be read from the wrong
        // place.
        if ( auto * derived = dynamic_cast<ActionDefault *>( &action ) ) {
            stream >> *derived;
        }
        else if ( auto * access = dynamic_cast<ActionAccess *>( &action ) ) {
            stream >> *access;
        }
        else if ( auto * message = dynamic_cast<ActionMessage *>( &action ) ) {
            stream >> *message;
        }
        else if ( auto * resources = dynamic_cast<ActionResources *>( &action ) ) {
            stream >> *resources;
        }
        else if ( auto * artifact = dynamic_cast<ActionArtifact *>( &action ) ) {
            stream >> *artifact;
        }
        else {
            stream >> action;
        }
    }
} // namespace

bool ActionDefault::Action( const ActionDefault * action )
{
    if ( action == nullptr ) {
        return false;
    }
    showActionText( action->message );
    return action->enabled;
}

bool ActionAccess::Action( const ActionAccess * action, const int32_t index, Heroes & hero )
{
    // The index is checked before it is used to look up the tile.
    if ( action == nullptr || !Maps::isValidAbsIndex( index ) ) {
        return false;
    }

    // A kingdom that has been here once is turned away silently.
    if ( action->singleVisit && hero.isVisited( world.GetTiles( index ), Visit::GLOBAL ) ) {
        return false;
    }

    showActionText( action->message );

    // A computer hero turned away here leaves no visit behind, because the visit is recorded only
    // further down.
    if ( hero.isControlAI() && !action->allowComputer ) {
        return false;
    }

    if ( action->singleVisit ) {
        hero.SetVisited( index, Visit::GLOBAL );
    }

    // A single colour bit is tested against the mask: with colors 5, a hero of colour 4 passes (4
    // & 5 = 4) and one of colour 2 is refused.
    return ( hero.GetColor() & action->colors ) != 0;
}

bool ActionMessage::Action( const ActionMessage * action )
{
    if ( action == nullptr ) {
        return false;
    }
    showActionText( action->message );
    return true;
}

bool ActionResources::Action( ActionResources * action, Heroes & hero )
{
    // Resources already handed out end here, so a later visitor sees no message either.
    if ( action == nullptr || action->resources.GetValidItems() == 0 ) {
        return false;
    }

    // The resources go with the message, even an empty one: the picture of what was found is the point.
    norvane::showResourceMessage( norvane::Text( "", actionGiftFont ), norvane::Text( action->message, actionGiftFont ), Dialog::BUTTONS_OK,
                                  action->resources );
    // The funds must be added before the reset below, which clears the very object passed here.
    world.GetKingdom( hero.GetColor() ).AddFundsResource( action->resources );
    // Given once: the next visitor finds nothing.
    action->resources.Reset();
    return true;
}

bool ActionArtifact::Action( ActionArtifact * action, Heroes & hero )
{
    if ( action == nullptr || !action->artifact.isValid() ) {
        return false;
    }

    // Unlike resources, an artifact without a message is handed over with no dialog at all.
    if ( !action->message.empty() ) {
        // The dialog takes the picture by address, so it is a named local that lives until the
        // call returns.
        const norvane::ArtifactDialogElement picture( action->artifact );
        norvane::showMessage( norvane::Text( "", actionGiftFont ), norvane::Text( action->message, actionGiftFont ), Dialog::BUTTONS_OK,
                              { &picture } );
    }
    hero.PickupArtifact( action->artifact );
    // The unknown artifact marks the action as spent: the validity test at the top turns the next
    // visitor away.
    action->artifact = Artifact( Artifact::UNKNOWN );
    return true;
}

StreamBase & operator<<( StreamBase & stream, const ActionSimple & action )
{
    // These two fields open the record of every kind, since the derived operators call this one
    // first.
    return stream << action._type << action._uid;
}

StreamBase & operator>>( StreamBase & stream, ActionSimple & action )
{
    return stream >> action._type >> action._uid;
}

StreamBase & operator<<( StreamBase & stream, const ActionDefault & action )
{
    // The cast selects the base operator. Without it the call would resolve to this same function
    // and recurse without end.
    return stream << static_cast<const ActionSimple &>( action ) << action.enabled << action.message;
}

StreamBase & operator>>( StreamBase & stream, ActionDefault & action )
{
    return stream >> static_cast<ActionSimple &>( action ) >> action.enabled >> action.message;
}

StreamBase & operator<<( StreamBase & stream, const ActionAccess & action )
{
    return stream << static_cast<const ActionSimple &>( action ) << action.colors << action.allowComputer << action.singleVisit
                  << action.message;
}

StreamBase & operator>>( StreamBase & stream, ActionAccess & action )
{
    // Both flags sit between the colours and the message, as in the writer; swapping them would
    // still read without an error but exchange their meaning.
    return stream >> static_cast<ActionSimple &>( action ) >> action.colors >> action.allowComputer >> action.singleVisit >> action.message;
}

StreamBase & operator<<( StreamBase & stream, const ActionMessage & action )
{
    return stream << static_cast<const ActionSimple &>( action ) << action.message;
}

StreamBase & operator>>( StreamBase & stream, ActionMessage & action )
{
    return stream >> static_cast<ActionSimple &>( action ) >> action.message;
}

StreamBase & operator<<( StreamBase & stream, const ActionResources & action )
{
    return stream << static_cast<const ActionSimple &>( action ) << action.resources << action.message;
}

StreamBase & operator>>( StreamBase & stream, ActionResources & action )
{
    return stream >> static_cast<ActionSimple &>( action ) >> action.resources >> action.message;
}

StreamBase & operator<<( StreamBase & stream, const ActionArtifact & action )
{
    return stream << static_cast<const ActionSimple &>( action ) << action.artifact << action.message;
}

StreamBase & operator>>( StreamBase & stream, ActionArtifact & action )
{
    return stream >> static_cast<ActionSimple &>( action ) >> action.artifact >> action.message;
}

StreamBase & operator<<( StreamBase & stream, const ListActions & list )
{
    stream.put32( static_cast<uint32_t>( list.size() ) );
    for ( const std::unique_ptr<ActionSimple> & action : list ) {
        // The tag goes out ahead of the record because the reader must know which class to build
        // before it can read any field.
        stream << action->GetType();
        writeActionOfItsKind( stream, *action );
    }
    return stream;
}

StreamBase & operator>>( StreamBase & stream, ListActions & list )
{
    // Old actions are deleted before anything is read, so a failed read never leaves them mixed
    // with new ones.
    list.clear();

    const uint32_t count = stream.get32();
    if ( stream.fail() ) {
        return stream;
    }
    // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 100 bytes
    // left, 100 / 12 allows 8 actions, so a count of 9 is refused before the loop starts.
    if ( count > stream.sizeg() / minimumActionRecordBytes ) {
        ERROR_LOG( "A list of " << count << " tile actions does not fit in the " << stream.sizeg() << " bytes left." );
        stream.setfail( true );
        return stream;
    }

    for ( uint32_t i = 0; i < count; ++i ) {
        int32_t tag = 0;
        stream >> tag;
        std::unique_ptr<ActionSimple> action = makeActionOfTag( tag );
        readActionOfItsKind( stream, *action );
        // The action that ran past the data is dropped, while those read before it stay in the
        // list.
        if ( stream.fail() ) {
            return stream;
        }
        // The handlers are chosen by the stored type: one that names another kind than the record read would hand
        // this action to the wrong handler.
        if ( action->GetType() != tag ) {
            ERROR_LOG( "A tile action tagged " << tag << " has the type " << action->GetType() << "." );
            stream.setfail( true );
            return stream;
        }
        // Only a fully read and checked action gets here; the list takes over its ownership.
        list.push_back( std::move( action ) );
    }
    return stream;
}
