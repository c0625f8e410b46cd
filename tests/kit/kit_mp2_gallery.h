// A 36 x 36 map file that holds one of every object a hero acts on when it visits, with
// the variants that behave differently: wandering monsters that join, scatter or fight,
// every dwelling, the genie lamp and the jail, the upgrade sites, signs, towers, maps,
// obelisks, the oracle, the hut and eyes of the magi, a barrier with its tent and one
// without, the alchemist's tower, the trading post, mines that are free, guarded,
// abandoned or another kingdom's, chests, piles and artifacts of every condition, the
// resource sites, every bonus object, graveyards, wrecks, the pyramid, a daemon cave of
// every variant, a single-visit and a multi-colour event and a sphinx. Blue is played by
// a human (a Wizard with an army of its own stands at the top left corner), Red by the
// computer and owns one mine.
//
// Sites stand every third tile, land ones in rows 1 to 28 and sea ones in row 31 (rows
// 30 and below are water from row 31 on). The tile right of a land site and the tile
// above a sea site are empty land: a hero visits from there.
//
// What a new map draws at random (chest gold, artifact conditions, shrine spells, cave
// variants, dwelling populations, join conditions, mine guards) is not in a map file:
// stockGallery writes the contents each site is meant to hold onto the loaded world,
// so that a visit gives the same result on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "kit_mp2.h"
#include "mp2.h"

namespace kit {
    constexpr const char * galleryMapName = "gallery.mp2";
    constexpr const char * galleryMapTitle = "Gallery";
    constexpr int32_t gallerySide = 36;
    constexpr int32_t galleryFirstSeaRow = 31;

    constexpr int32_t galleryIndex( const int32_t x, const int32_t y )
    {
        return y * gallerySide + x;
    }

    // The Blue hero's tile and the texts of the map's text objects.
    constexpr int32_t galleryHeroIndex = galleryIndex( 0, 0 );
    constexpr const char * gallerySignText = "All roads lead to the gallery.";
    constexpr const char * galleryBottleText = "Whoever reads this owes me a drink.";
    constexpr const char * galleryRiddle = "What has keys but opens no doors?";
    constexpr const char * galleryRiddleAnswer = "piano";

    struct GallerySite
    {
        // Unique, as a table row calls the site ("Treasure Chest with 1500 gold").
        std::string name;
        MP2::MapObjectType object;
        int32_t index;
        // Where a visiting hero stands.
        int32_t approach;
    };

    // Every site in the order of the gallery walk: a traveller's tent before its barrier,
    // the hut of the magi before its eyes.
    const std::vector<GallerySite> & gallerySites();
    // The site of that name; throws std::out_of_range for a name the gallery lacks.
    const GallerySite & gallerySite( const std::string & name );

    Mp2Map mp2GalleryMap();

    // Whether the site stands at sea (a hero visits it from a boat).
    bool gallerySiteAtSea( const GallerySite & site );
    // Writes the site's object as the gallery map holds it (code, sprite, record, capture
    // entry) onto a tile of another map, with the uid given. `captureSlot` is the map's next
    // free capture entry and moves on when one is taken; false, and nothing written, when a
    // capture entry is needed and none is left.
    bool mp2PlaceGallerySite( Mp2Map & map, const GallerySite & site, int32_t index, uint32_t uid, size_t & captureSlot );

    // Writes every site's contents onto the loaded world (see above). Call it once after
    // World::LoadMapMP2 of the gallery map.
    void stockGallery();
} // namespace kit
