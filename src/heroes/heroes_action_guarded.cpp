// Visits of the sites that ask before they give and may cost the hero its life: the
// graveyards and wrecks guarded by undead, the pyramid and its spell, the daemon cave, the
// sphinx with its riddle, and the events the map's author placed on tiles. None of them
// keeps state of its own: the tile's quantities and the world's sphinx and event records
// hold what is left to take.
#include <cstdint>
#include <string>
#include <vector>

#include "agg_async.h"
#include "army.h"
#include "artifact.h"
#include "battle_loader.h"
#include "dialog.h"
#include "dialog_input.h"
#include "game.h"
#include "heroes.h"
#include "heroes_action.h"
#include "kingdom.h"
#include "m82.h"
#include "maps.h"
#include "maps_objects.h"
#include "maps_tiles.h"
#include "mp2.h"
#include "resource.h"
#include "skill.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"
#include "ui_dialog_element.h"
#include "world.h"

namespace {
    // Whatever the cave holds, its servants guard the same cache.
    constexpr uint32_t daemonServantsGold = 2500;
    // Paid when the hero fights the demon himself and wins, that is for variants 1, 2 and 3. The
    // servants' cache and the ransom do not use it. The dialog element takes a signed number,
    // hence the casts where it is shown.
    constexpr uint32_t daemonExperience = 1000;

    // The caption is the bare amount, without the "/ day" of a mine. Dialogs take pointers to
    // elements, so callers keep the returned value in a named local that lives until the dialog
    // closes.
    norvane::ResourceDialogElement guardedGoldElement( const uint32_t gold )
    {
        return { Resource::GOLD, std::to_string( gold ) };
    }

    // The kingdom is found through the hero's colour, so this has to run while the hero still
    // belongs to one, not after a defeat. An amount of 0 adds nothing, which lets callers skip the
    // check.
    void guardedGiveGold( const Heroes & hero, const uint32_t gold )
    {
        world.GetKingdom( hero.GetColor() ).AddFundsResource( Funds( Resource::GOLD, gold ) );
    }

    // A death without a fight (a refused or unpaid ransom, a wrong answer) ends the hero as
    // a lost battle would, with nothing gained by anybody.
    void guardedDieWithoutBattle( Heroes & hero )
    {
        // No battle is loaded, so the result is filled in by hand: army1, the hero's side, is
        // marked as lost. BattleLose then gets the same last arguments as after a lost fight for a
        // mine. Callers must not rely on the hero's kingdom afterwards.
        Battle::Result result;
        result.army1 = Battle::RESULT_LOSS;
        BattleLose( hero, result, true, 0 );
    }

    // Holds untranslated string literals, which live as long as the program, so the struct can be
    // copied freely. Each text goes through gettext only at the moment it is shown.
    struct PoorMoraleTexts
    {
        const char * question;
        const char * empty;
        const char * won;
    };

    // Picks the texts by site type. Any type without its own case gets the ship texts with the
    // Skeletons, so another kind of site sent through this visit needs a case here.
    PoorMoraleTexts poorMoraleTexts( const MP2::MapObjectType type )
    {
        switch ( type ) {
            case MP2::OBJ_GRAVEYARD:
                return { "You tentatively approach the burial ground of ancient warriors. Do you want to search the graves?",
                         "You spend several hours searching the graves and find nothing. Such a despicable act reduces your army's morale.",
                         "Upon defeating the Zombies you search the graves and find something!" };
            case MP2::OBJ_SHIPWRECK:
                return { "The rotting hulk of a great pirate ship creaks eerily as it is pushed against the rocks. Do you wish to search "
                         "the shipwreck?",
                         "You spend several hours sifting through the debris and find nothing. Such a despicable act reduces your army's "
                         "morale.",
                         "Upon defeating the Ghosts you sift through the debris and find something!" };
            default:
                return { "The rotting hulk of a great pirate ship creaks eerily as it is pushed against the rocks. Do you wish to search "
                         "the ship?",
                         "You spend several hours sifting through the debris and find nothing. Such a despicable act reduces your army's "
                         "morale.",
                         "Upon defeating the Skeletons you sift through the debris and find something!" };
        }
    }
} // namespace

// Asks first, then looks at what the tile holds. With neither gold nor artifact the visit ends in
// the morale message and no fight. Otherwise the guards must be beaten before anything is given,
// and the tile is emptied only after that. Refusing or failing to win returns before the reward
// and the reset.
void ActionToPoorMoraleObject( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );
    const PoorMoraleTexts texts = poorMoraleTexts( type );

    // Not const, because an artifact that cannot be carried replaces this amount further down.
    // Both values are taken before the fight and serve for the dialog as well as for the payment.
    uint32_t gold = tile.QuantityGold();
    const Artifact artifact = tile.QuantityArtifact();

    if ( !AskObjectQuestion( header, Translation::gettext( texts.question ) ) ) {
        return;
    }

    // A wreck that holds only an artifact has no gold of its own, yet is not plundered: the
    // site is empty only when neither is left.
    if ( gold == 0 && !artifact.isValid() ) {
        // The empty site is the one outcome that records the visit as LOCAL too; a successful
        // search records GLOBAL alone. Both are set before the message is shown.
        hero.SetVisited( tileIndex, Visit::LOCAL );
        hero.SetVisited( tileIndex, Visit::GLOBAL );
        AGG::PlaySound( M82::BADMRLE, false );
        const norvane::MoraleDialogElement badMorale( false );
        ShowObjectMessage( header, Translation::gettext( texts.empty ), { &badMorale } );
        return;
    }

    if ( !FightTileGuards( hero, tile, tileIndex ) ) {
        return;
    }

    const std::string wonText = Translation::gettext( texts.won );
    // Room in the bag is checked before the dialog is built, so the picture appears only for an
    // artifact the hero can take. With 1000 gold and an artifact that fits, both are shown and
    // both are given; with 0 gold the dialog shows the artifact alone.
    if ( artifact.isValid() && !hero.IsFullBagArtifacts() ) {
        const norvane::ArtifactDialogElement picture( artifact );
        const norvane::ResourceDialogElement coins = guardedGoldElement( gold );
        // The vector holds addresses of the two locals above, which therefore have to stay in
        // scope until ShowObjectMessage returns.
        std::vector<const norvane::DialogElement *> elements{ &picture };
        if ( gold > 0 ) {
            elements.push_back( &coins );
        }
        ShowObjectMessage( header, wonText, elements );
        hero.PickupArtifact( artifact );
    }
    else {
        if ( artifact.isValid() ) {
            // The artifact that does not fit is paid for, in place of the site's own gold.
            gold = GoldInsteadArtifact( type );
        }
        // Built after the possible replacement of the amount, so the dialog shows exactly what is
        // paid below. Moved above it, the picture would still carry the site's own gold.
        const norvane::ResourceDialogElement coins = guardedGoldElement( gold );
        ShowObjectMessage( header, wonText, { &coins } );
    }

    // Shared by both branches: it pays the site's gold, or the compensation for the artifact, or 0
    // for a site that held only an artifact the hero took.
    guardedGiveGold( hero, gold );
    // Emptying the tile comes last and only after a win. It sends the next visitor to the branch
    // for a plundered site, since no gold and no artifact remain to be read.
    tile.QuantityReset();
    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

// The spell on the tile tells whether the pyramid is still full. A won fight empties it even when
// the hero cannot learn the spell, so a visitor without a book or enough wisdom uses up the spell
// for everybody. Declining the search or failing to win leaves the tile as it was.
void ActionToPyramid( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );
    // A copy, so the name and the picture remain usable whatever later happens to the tile's
    // quantities.
    const Spell spell = tile.QuantitySpell();

    if ( !AskObjectQuestion(
             header, Translation::gettext( "You come upon the pyramid of a great and ancient king.\nYou are tempted to search it for "
                                           "treasure, but all the old stories warn of fearful curses and undead guardians.\nWill "
                                           "you search?" ) ) ) {
        return;
    }

    // Checked after the question, so the player learns that the pyramid is empty only by agreeing
    // to search it. No guards are fought in this case.
    if ( !spell.isValid() ) {
        AGG::PlaySound( M82::BADLUCK, false );
        const norvane::LuckDialogElement badLuck( false );
        ShowObjectMessage(
            header,
            Translation::gettext( "You come upon the pyramid of a great and ancient king.\nRoutine exploration reveals that the "
                                  "pyramid is completely empty." ),
            { &badLuck, &badLuck } );
        hero.SetVisited( tileIndex, Visit::LOCAL );
        hero.SetVisited( tileIndex, Visit::GLOBAL );
        return;
    }

    if ( !FightTileGuards( hero, tile, tileIndex ) ) {
        return;
    }

    std::string text = Translation::gettext(
        "Upon defeating the monsters, you decipher an ancient glyph on the wall, telling the secret of the spell - '" );
    text += spell.GetName();
    text += "'.";

    // The comparison is strict: Advanced wisdom is not enough, the level has to be above it. Both
    // conditions must hold, and the spell is added to the book only in this branch.
    if ( hero.HaveSpellBook() && hero.GetLevelSkill( Skill::Secondary::WISDOM ) > Skill::Level::ADVANCED ) {
        const norvane::SpellDialogElement picture( spell, &hero );
        ShowObjectMessage( header, text, { &picture } );
        hero.AppendSpellToBook( spell, false );
    }
    else {
        text += '\n';
        // At least one of the two conditions failed. If there is a book, the wisdom must be what
        // was lacking; a hero who lacks both is told only about the book.
        text += hero.HaveSpellBook()
                    ? Translation::gettext(
                          "Unfortunately, you do not have the wisdom to understand the spell, and you are unable to learn it." )
                    : Translation::gettext( "Unfortunately, you have no Magic Book to record the spell with." );
        ShowObjectMessage( header, text );
    }

    // The glyph is read once: whoever comes later finds the pyramid empty.
    tile.QuantityReset();
    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

// The tile's variant decides what the demon does: 0 is an empty cave, 1 gives experience, 2
// experience and gold, 3 an artifact and experience, and any other value is the ransom. The
// servants are fought for the same cache whatever the variant. Once the hero has entered a cave
// that is not empty, every path leads to the reset at the end.
void ActionToDaemonCave( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    Maps::Tiles & tile = world.GetTiles( tileIndex );
    const std::string header = MP2::StringObject( type, 1 );

    if ( !AskObjectQuestion(
             header, Translation::gettext( "The entrance to the cave is dark, and a foul, sulfurous smell issues from the cave mouth. "
                                           "Will you enter?" ) ) ) {
        return;
    }

    // Recorded before anything can end the hero: a freed hero belongs to no kingdom.
    hero.SetVisited( tileIndex, Visit::GLOBAL );

    // Not const: an artifact variant may turn into the gold one below. The branches test this
    // local copy, while the gold is read from the tile, so the two have to change together.
    uint8_t variant = tile.QuantityVariant();
    if ( variant == 0 ) {
        ShowObjectMessage( header, Translation::gettext( "Except for evidence of a terrible battle, the cave is empty." ) );
        return;
    }

    if ( variant == 3 && hero.IsFullBagArtifacts() ) {
        // An artifact that does not fit is paid like the gold variant, with that variant's
        // gold. The cave is emptied whatever follows, so its variant may change now.
        variant = 2;
        // Has to come before the gold is read, because the amount depends on the variant stored in
        // the tile. A full bag turns 3 into 2 in both places, and the hero then gets the
        // experience and gold of variant 2.
        tile.QuantitySetVariant( variant );
    }
    // Serves as the prize in variant 2 and as the price of the ransom. The servants' reward is a
    // constant and ignores it.
    const uint32_t gold = tile.QuantityGold();

    const bool servants = AskObjectQuestion(
        header, Translation::gettext(
                    "You find a powerful and grotesque Demon in the cave. \"Today,\" it rasps, \"you will fight and surely die. But I "
                    "will give you a choice of deaths. You may fight me, or you may fight my servants. Do you prefer to fight "
                    "my servants?\"" ) );

    // Only the servants are fought in a real battle; the demon's own outcome is fixed by the
    // variant. If the servants are not beaten there is no reward, and control goes on to the reset
    // of the tile.
    if ( servants ) {
        if ( FightTileGuards( hero, tile, tileIndex ) ) {
            std::string text = Translation::gettext( "Upon defeating the daemon's servants, you find a hidden cache with %{count} gold." );
            StringReplace( text, "%{count}", std::to_string( daemonServantsGold ) );
            const norvane::ResourceDialogElement coins = guardedGoldElement( daemonServantsGold );
            ShowObjectMessage( header, text, { &coins } );
            guardedGiveGold( hero, daemonServantsGold );
        }
    }
    else if ( variant == 1 ) {
        std::string text =
            Translation::gettext( "The Demon screams its challenge and attacks! After a short, desperate battle, you slay the monster and "
                                  "receive %{exp} experience points." );
        StringReplace( text, "%{exp}", std::to_string( daemonExperience ) );
        const norvane::ExperienceDialogElement experience( static_cast<int32_t>( daemonExperience ) );
        ShowObjectMessage( header, text, { &experience } );
        hero.IncreaseExperience( daemonExperience, false );
    }
    else if ( variant == 2 ) {
        std::string text =
            Translation::gettext( "The Demon screams its challenge and attacks! After a short, desperate battle, you slay the monster and "
                                  "receive %{exp} experience points and %{count} gold." );
        StringReplace( text, "%{exp}", std::to_string( daemonExperience ) );
        StringReplace( text, "%{count}", std::to_string( gold ) );
        const norvane::ExperienceDialogElement experience( static_cast<int32_t>( daemonExperience ) );
        const norvane::ResourceDialogElement coins = guardedGoldElement( gold );
        ShowObjectMessage( header, text, { &experience, &coins } );
        hero.IncreaseExperience( daemonExperience, false );
        guardedGiveGold( hero, gold );
    }
    else if ( variant == 3 ) {
        // Reached only with room in the bag, because a full one has already changed the variant to
        // 2.
        const Artifact artifact = tile.QuantityArtifact();
        if ( artifact.isValid() ) {
            std::string text =
                Translation::gettext( "The Demon screams its challenge and attacks! After a short, desperate battle, you slay the monster "
                                      "and find the %{art} in the back of the cave." );
            StringReplace( text, "%{art}", artifact.GetName() );
            const norvane::ExperienceDialogElement experience( static_cast<int32_t>( daemonExperience ) );
            const norvane::ArtifactDialogElement picture( artifact );
            ShowObjectMessage( header, text, { &experience, &picture } );
        }
        hero.PickupArtifact( artifact );
        hero.IncreaseExperience( daemonExperience, false );
    }
    else {
        // The demon's ransom: the hero's life for the cave's gold.
        const Funds price( Resource::GOLD, gold );
        // Fetched before the outcome is known, while the hero still has a colour that leads to his
        // kingdom.
        Kingdom & kingdom = world.GetKingdom( hero.GetColor() );
        // The offer is made only to a kingdom that can pay it in full. With a price of 2500 and
        // 2400 gold in the treasury there is no question, only the hero's death.
        if ( kingdom.AllowPayment( price ) ) {
            std::string text =
                Translation::gettext( "The Demon leaps upon you and has its claws at your throat before you can even draw your sword. "
                                      "\"Your life is mine,\" it says. \"I will sell it back to you for %{count} gold.\"" );
            StringReplace( text, "%{count}", std::to_string( gold ) );
            if ( AskObjectQuestion( header, text ) ) {
                // Gold is taken only on acceptance, and the check above has made sure that it is
                // there. A refusal costs the hero but leaves the treasury alone.
                kingdom.OddFundsResource( price );
            }
            else {
                guardedDieWithoutBattle( hero );
            }
        }
        else {
            std::string text =
                Translation::gettext( "Seeing that you do not have %{count} gold, the demon slashes you with its claws, and the last "
                                      "thing you see is a red haze." );
            StringReplace( text, "%{count}", std::to_string( gold ) );
            ShowObjectMessage( header, text );
            // After this call only the tile is touched, not the hero. That is why the visit was
            // recorded at the start of the method.
            guardedDieWithoutBattle( hero );
        }
    }

    // Whatever happened inside, also a lost fight or a death, the cave is empty from now on.
    tile.QuantityReset();
}

// The reward lies in the world's sphinx record, not in the tile. A silent sphinx or a declined
// challenge changes nothing, a wrong answer costs the hero, and a right one pays out and then
// quiets the sphinx.
void ActionToSphinx( Heroes & hero, const MP2::MapObjectType type, const int32_t tileIndex )
{
    const std::string header = MP2::StringObject( type, 1 );

    // Sphinxes are registered under the index of their tile; any other record there is no sphinx.
    MapSphinx * sphinx = asMapSphinx( world.GetMapObject( static_cast<uint32_t>( tileIndex ) ) );
    // The null test must stay first, since the second condition reads the record.
    if ( sphinx == nullptr || !sphinx->valid ) {
        ShowObjectMessage( header, Translation::gettext( "You come across a giant Sphinx. The Sphinx remains strangely quiet." ) );
        return;
    }

    if ( !AskObjectQuestion(
             header, Translation::gettext( "\"I have a riddle for you,\" the Sphinx says. \"Answer correctly, and you shall be rewarded. "
                                           "Answer incorrectly, and you shall be eaten. Do you accept the challenge?\"" ) ) ) {
        return;
    }

    std::string question = Translation::gettext( "The Sphinx asks you the following riddle:\n \n'%{riddle}'\n \nYour answer?" );
    // The riddle is inserted after the translation, so the lookup uses the fixed text with its
    // placeholder and the map's own words stay as written.
    StringReplace( question, "%{riddle}", sphinx->message );
    std::string answer;
    Dialog::InputString( question, answer, header, 0 );

    if ( !sphinx->AnswerCorrect( answer ) ) {
        ShowObjectMessage(
            header, Translation::gettext( "\"You guessed incorrectly,\" the Sphinx says, smiling. The Sphinx swipes at you with a paw, "
                                          "knocking you to the ground. Another blow makes the world go black, and you know no more." ) );
        // Neither the record nor the list of visits is changed here, so the riddle and its reward
        // remain for the next hero. The return keeps the dead hero away from the reward below.
        guardedDieWithoutBattle( hero );
        return;
    }

    const std::string text = Translation::gettext(
        "Looking somewhat disappointed, the Sphinx sighs. \"You've answered my riddle so here's your reward. Now begone.\"" );
    // Both parts of the reward are copied out of the record, so what is shown and paid does not
    // depend on when the sphinx is quieted.
    const Funds reward = sphinx->resources;
    const Artifact artifact = sphinx->artifact;
    const norvane::ArtifactDialogElement picture( artifact );

    // Resources and artifact share one dialog, with the artifact last. An artifact alone gets its
    // own dialog and a sound, and a sphinx with neither shows no reward message at all.
    if ( reward.GetValidItems() != 0 ) {
        const std::vector<norvane::ResourceDialogElement> resources = norvane::getResourceDialogElements( reward );
        std::vector<const norvane::DialogElement *> elements;
        for ( const norvane::ResourceDialogElement & element : resources ) {
            // Points into the vector above, which is const and therefore cannot move its elements
            // while the dialog uses them.
            elements.push_back( &element );
        }
        if ( artifact.isValid() ) {
            elements.push_back( &picture );
        }
        ShowObjectMessage( header, text, elements );
    }
    else if ( artifact.isValid() ) {
        AGG::PlaySound( M82::TREASURE, false );
        ShowObjectMessage( header, text, { &picture } );
    }

    // The handing out repeats the two tests separately, because a sphinx may hold an artifact,
    // resources, both or neither.
    if ( artifact.isValid() ) {
        hero.PickupArtifact( artifact );
    }
    if ( reward.GetValidItems() != 0 ) {
        world.GetKingdom( hero.GetColor() ).AddFundsResource( reward );
    }
    // Comes after the whole reward has been given and is reached only by a right answer.
    sphinx->SetQuiet();
    hero.SetVisited( tileIndex, Visit::GLOBAL );
}

// Events ask nothing: once the kingdom is allowed, the gifts are handed over and the message
// follows. The record must stay in the world until the end, since its resources, artifact and text
// are read from it directly.
void ActionToEvent( Heroes & hero, const int32_t tileIndex )
{
    // Only an event is an event: a sign or a sphinx at the same point gives nothing here.
    MapEvent * event = world.GetMapEvent( Maps::GetPoint( tileIndex ) );
    // An event not meant for this colour ends the visit before the hero is stopped, and stays in
    // place for others.
    if ( event == nullptr || !event->isAllow( hero.GetColor() ) ) {
        return;
    }

    hero.SetMove( false );

    const std::vector<norvane::ResourceDialogElement> resources = norvane::getResourceDialogElements( event->resources );
    std::vector<const norvane::DialogElement *> elements;
    for ( const norvane::ResourceDialogElement & element : resources ) {
        elements.push_back( &element );
    }
    if ( event->resources.GetValidItems() != 0 ) {
        world.GetKingdom( hero.GetColor() ).AddFundsResource( event->resources );
    }

    const norvane::ArtifactDialogElement picture( event->artifact );
    // The order of the conditions matters: the pickup is tried only for a valid artifact, and its
    // result decides whether the picture and the sounds follow. An artifact the hero could not
    // take is not shown as received.
    if ( event->artifact.isValid() && hero.PickupArtifact( event->artifact ) ) {
        elements.push_back( &picture );
        AGG::PlaySound( M82::TREASURE, false );
        Game::PlayPickupSound();
    }

    // The text is the map's own and is not looked up in the translations. It is shown even when
    // the event gives nothing.
    ShowObjectMessage( "", event->message, elements );

    // Must precede the removal below, after which the pointer may no longer be used. An event that
    // is not single-time keeps its record, with this colour marked as having visited.
    event->SetVisited( hero.GetColor() );
    if ( event->isSingleTimeEvent ) {
        // Nothing is put back on the tile when the hero walks on.
        hero.SetMapsObject( MP2::OBJ_NONE );
        world.RemoveMapObject( event );
    }
}
