/*
 * Turns sound ids into archive entry names, spells into sound ids, and map objects into the
 * numbers of their looping sounds. Two constant tables are indexed directly by id, and
 * compile-time checks hold their rows to the order of the ids. For a map object the steps chain:
 * GetIndexLOOP00XXFromObject gives a loop index, GetLOOP00XX makes a sound id of it, and GetString
 * gives the name. Input that has no sound comes out as UNKNOWN or the text "UNKNOWN" instead of
 * failing. Nothing here changes at run time, so the functions may be called in any order.
 */
#include "m82.h"

#include <cstdint>
#include <iterator>

#include "identifier_table.h"
#include "spell.h"

namespace {
    // clang-format off
    constexpr IdentifierName m82map[] = {
        { M82::AELMATTK, "AELMATTK.82M" },
        { M82::AELMKILL, "AELMKILL.82M" },
        { M82::AELMMOVE, "AELMMOVE.82M" },
        { M82::AELMWNCE, "AELMWNCE.82M" },
        { M82::ANTIMAGK, "ANTIMAGK.82M" },
        { M82::ARCHATTK, "ARCHATTK.82M" },
        { M82::ARCHKILL, "ARCHKILL.82M" },
        { M82::ARCHMOVE, "ARCHMOVE.82M" },
        { M82::ARCHSHOT, "ARCHSHOT.82M" },
        { M82::ARCHWNCE, "ARCHWNCE.82M" },
        { M82::ARMGEDN, "ARMGEDN.82M" },
        { M82::BADLUCK, "BADLUCK.82M" },
        { M82::BADMRLE, "BADMRLE.82M" },
        { M82::BERZERK, "BERZERK.82M" },
        { M82::BLESS, "BLESS.82M" },
        { M82::BLIND, "BLIND.82M" },
        { M82::BLOODLUS, "BLOODLUS.82M" },
        { M82::BOARATTK, "BOARATTK.82M" },
        { M82::BOARKILL, "BOARKILL.82M" },
        { M82::BOARMOVE, "BOARMOVE.82M" },
        { M82::BOARWNCE, "BOARWNCE.82M" },
        { M82::BONEATTK, "BONEATTK.82M" },
        { M82::BONEKILL, "BONEKILL.82M" },
        { M82::BONEMOVE, "BONEMOVE.82M" },
        { M82::BONEWNCE, "BONEWNCE.82M" },
        { M82::BUILDTWN, "BUILDTWN.82M" },
        { M82::CATSND00, "CATSND00.82M" },
        { M82::CATSND02, "CATSND02.82M" },
        { M82::CAVLATTK, "CAVLATTK.82M" },
        { M82::CAVLKILL, "CAVLKILL.82M" },
        { M82::CAVLMOVE, "CAVLMOVE.82M" },
        { M82::CAVLWNCE, "CAVLWNCE.82M" },
        { M82::CHAINLTE, "CHAINLTE.82M" },
        { M82::CNTRATTK, "CNTRATTK.82M" },
        { M82::CNTRKILL, "CNTRKILL.82M" },
        { M82::CNTRMOVE, "CNTRMOVE.82M" },
        { M82::CNTRSHOT, "CNTRSHOT.82M" },
        { M82::CNTRWNCE, "CNTRWNCE.82M" },
        { M82::COLDRAY, "COLDRAY.82M" },
        { M82::COLDRING, "COLDRING.82M" },
        { M82::CURE, "CURE.82M" },
        { M82::CURSE, "CURSE.82M" },
        { M82::CYCLATTK, "CYCLATTK.82M" },
        { M82::CYCLKILL, "CYCLKILL.82M" },
        { M82::CYCLMOVE, "CYCLMOVE.82M" },
        { M82::CYCLWNCE, "CYCLWNCE.82M" },
        { M82::DIGSOUND, "DIGSOUND.82M" },
        { M82::DIPMAGK, "DIPMAGK.82M" },
        { M82::DISRUPTR, "DISRUPTR.82M" },
        { M82::DRAWBRG, "DRAWBRG.82M" },
        { M82::DRGNATTK, "DRGNATTK.82M" },
        { M82::DRGNKILL, "DRGNKILL.82M" },
        { M82::DRGNMOVE, "DRGNMOVE.82M" },
        { M82::DRGNSLAY, "DRGNSLAY.82M" },
        { M82::DRGNWNCE, "DRGNWNCE.82M" },
        { M82::DRUIATTK, "DRUIATTK.82M" },
        { M82::DRUIKILL, "DRUIKILL.82M" },
        { M82::DRUIMOVE, "DRUIMOVE.82M" },
        { M82::DRUISHOT, "DRUISHOT.82M" },
        { M82::DRUIWNCE, "DRUIWNCE.82M" },
        { M82::DWRFATTK, "DWRFATTK.82M" },
        { M82::DWRFKILL, "DWRFKILL.82M" },
        { M82::DWRFMOVE, "DWRFMOVE.82M" },
        { M82::DWRFWNCE, "DWRFWNCE.82M" },
        { M82::EELMATTK, "EELMATTK.82M" },
        { M82::EELMKILL, "EELMKILL.82M" },
        { M82::EELMMOVE, "EELMMOVE.82M" },
        { M82::EELMWNCE, "EELMWNCE.82M" },
        { M82::ELF_ATTK, "ELF_ATTK.82M" },
        { M82::ELF_KILL, "ELF_KILL.82M" },
        { M82::ELF_MOVE, "ELF_MOVE.82M" },
        { M82::ELF_SHOT, "ELF_SHOT.82M" },
        { M82::ELF_WNCE, "ELF_WNCE.82M" },
        { M82::ERTHQUAK, "ERTHQUAK.82M" },
        { M82::EXPERNCE, "EXPERNCE.82M" },
        { M82::FELMATTK, "FELMATTK.82M" },
        { M82::FELMKILL, "FELMKILL.82M" },
        { M82::FELMMOVE, "FELMMOVE.82M" },
        { M82::FELMWNCE, "FELMWNCE.82M" },
        { M82::FIREBALL, "FIREBALL.82M" },
        { M82::GARGATTK, "GARGATTK.82M" },
        { M82::GARGKILL, "GARGKILL.82M" },
        { M82::GARGMOVE, "GARGMOVE.82M" },
        { M82::GARGWNCE, "GARGWNCE.82M" },
        { M82::GBLNATTK, "GBLNATTK.82M" },
        { M82::GBLNKILL, "GBLNKILL.82M" },
        { M82::GBLNMOVE, "GBLNMOVE.82M" },
        { M82::GBLNWNCE, "GBLNWNCE.82M" },
        { M82::GENIATTK, "GENIATTK.82M" },
        { M82::GENIKILL, "GENIKILL.82M" },
        { M82::GENIMOVE, "GENIMOVE.82M" },
        { M82::GENIWNCE, "GENIWNCE.82M" },
        { M82::GHSTATTK, "GHSTATTK.82M" },
        { M82::GHSTKILL, "GHSTKILL.82M" },
        { M82::GHSTMOVE, "GHSTMOVE.82M" },
        { M82::GHSTWNCE, "GHSTWNCE.82M" },
        { M82::GOLMATTK, "GOLMATTK.82M" },
        { M82::GOLMKILL, "GOLMKILL.82M" },
        { M82::GOLMMOVE, "GOLMMOVE.82M" },
        { M82::GOLMWNCE, "GOLMWNCE.82M" },
        { M82::GOODLUCK, "GOODLUCK.82M" },
        { M82::GOODMRLE, "GOODMRLE.82M" },
        { M82::GRIFATTK, "GRIFATTK.82M" },
        { M82::GRIFKILL, "GRIFKILL.82M" },
        { M82::GRIFMOVE, "GRIFMOVE.82M" },
        { M82::GRIFWNCE, "GRIFWNCE.82M" },
        { M82::QXMINE, "QXMINE.82M" },
        { M82::HALFATTK, "HALFATTK.82M" },
        { M82::HALFKILL, "HALFKILL.82M" },
        { M82::HALFMOVE, "HALFMOVE.82M" },
        { M82::HALFSHOT, "HALFSHOT.82M" },
        { M82::HALFWNCE, "HALFWNCE.82M" },
        { M82::HASTE, "HASTE.82M" },
        { M82::HYDRATTK, "HYDRATTK.82M" },
        { M82::HYDRKILL, "HYDRKILL.82M" },
        { M82::HYDRMOVE, "HYDRMOVE.82M" },
        { M82::HYDRWNCE, "HYDRWNCE.82M" },
        { M82::HYPNOTIZ, "HYPNOTIZ.82M" },
        { M82::KEEPSHOT, "KEEPSHOT.82M" },
        { M82::KILLFADE, "KILLFADE.82M" },
        { M82::LICHATTK, "LICHATTK.82M" },
        { M82::LICHEXPL, "LICHEXPL.82M" },
        { M82::LICHKILL, "LICHKILL.82M" },
        { M82::LICHMOVE, "LICHMOVE.82M" },
        { M82::LICHSHOT, "LICHSHOT.82M" },
        { M82::LICHWNCE, "LICHWNCE.82M" },
        { M82::LIGHTBLT, "LIGHTBLT.82M" },
        { M82::LOOP0000, "LOOP0000.82M" },
        { M82::LOOP0001, "LOOP0001.82M" },
        { M82::LOOP0002, "LOOP0002.82M" },
        { M82::LOOP0003, "LOOP0003.82M" },
        { M82::LOOP0004, "LOOP0004.82M" },
        { M82::LOOP0005, "LOOP0005.82M" },
        { M82::LOOP0006, "LOOP0006.82M" },
        { M82::LOOP0007, "LOOP0007.82M" },
        { M82::LOOP0008, "LOOP0008.82M" },
        { M82::LOOP0009, "LOOP0009.82M" },
        { M82::LOOP0010, "LOOP0010.82M" },
        { M82::LOOP0011, "LOOP0011.82M" },
        { M82::LOOP0012, "LOOP0012.82M" },
        { M82::LOOP0013, "LOOP0013.82M" },
        { M82::LOOP0014, "LOOP0014.82M" },
        { M82::LOOP0015, "LOOP0015.82M" },
        { M82::LOOP0016, "LOOP0016.82M" },
        { M82::LOOP0017, "LOOP0017.82M" },
        { M82::LOOP0018, "LOOP0018.82M" },
        { M82::LOOP0019, "LOOP0019.82M" },
        { M82::LOOP0020, "LOOP0020.82M" },
        { M82::LOOP0021, "LOOP0021.82M" },
        { M82::LOOP0022, "LOOP0022.82M" },
        { M82::LOOP0023, "LOOP0023.82M" },
        { M82::LOOP0024, "LOOP0024.82M" },
        { M82::LOOP0025, "LOOP0025.82M" },
        { M82::LOOP0026, "LOOP0026.82M" },
        { M82::LOOP0027, "LOOP0027.82M" },
        { M82::MAGCAROW, "MAGCAROW.82M" },
        { M82::MAGEATTK, "MAGEATTK.82M" },
        { M82::MAGEKILL, "MAGEKILL.82M" },
        { M82::MAGEMOVE, "MAGEMOVE.82M" },
        { M82::MAGESHOT, "MAGESHOT.82M" },
        { M82::MAGEWNCE, "MAGEWNCE.82M" },
        { M82::MASSBLES, "MASSBLES.82M" },
        { M82::MASSCURE, "MASSCURE.82M" },
        { M82::MASSCURS, "MASSCURS.82M" },
        { M82::MASSHAST, "MASSHAST.82M" },
        { M82::MASSSHIE, "MASSSHIE.82M" },
        { M82::MASSSLOW, "MASSSLOW.82M" },
        { M82::MEDSATTK, "MEDSATTK.82M" },
        { M82::MEDSKILL, "MEDSKILL.82M" },
        { M82::MEDSMOVE, "MEDSMOVE.82M" },
        { M82::MEDSWNCE, "MEDSWNCE.82M" },
        { M82::METEOR_1, "METEOR~1.82M" },
        { M82::MINOATTK, "MINOATTK.82M" },
        { M82::MINOKILL, "MINOKILL.82M" },
        { M82::MINOMOVE, "MINOMOVE.82M" },
        { M82::MINOWNCE, "MINOWNCE.82M" },
        { M82::MIRRORIM, "MIRRORIM.82M" },
        { M82::MNRDEATH, "MNRDEATH.82M" },
        { M82::MUMYATTK, "MUMYATTK.82M" },
        { M82::MUMYKILL, "MUMYKILL.82M" },
        { M82::MUMYMOVE, "MUMYMOVE.82M" },
        { M82::MUMYWNCE, "MUMYWNCE.82M" },
        { M82::NMADATTK, "NMADATTK.82M" },
        { M82::NMADKILL, "NMADKILL.82M" },
        { M82::NMADMOVE, "NMADMOVE.82M" },
        { M82::NMADWNCE, "NMADWNCE.82M" },
        { M82::NWHEROLV, "NWHEROLV.82M" },
        { M82::OGREATTK, "OGREATTK.82M" },
        { M82::OGREKILL, "OGREKILL.82M" },
        { M82::OGREMOVE, "OGREMOVE.82M" },
        { M82::OGREWNCE, "OGREWNCE.82M" },
        { M82::ORC_ATTK, "ORC_ATTK.82M" },
        { M82::ORC_KILL, "ORC_KILL.82M" },
        { M82::ORC_MOVE, "ORC_MOVE.82M" },
        { M82::ORC_SHOT, "ORC_SHOT.82M" },
        { M82::ORC_WNCE, "ORC_WNCE.82M" },
        { M82::PARALIZE, "PARALIZE.82M" },
        { M82::PHOEATTK, "PHOEATTK.82M" },
        { M82::PHOEKILL, "PHOEKILL.82M" },
        { M82::PHOEMOVE, "PHOEMOVE.82M" },
        { M82::PHOEWNCE, "PHOEWNCE.82M" },
        { M82::PICKUP01, "PICKUP01.82M" },
        { M82::PICKUP02, "PICKUP02.82M" },
        { M82::PICKUP03, "PICKUP03.82M" },
        { M82::PICKUP04, "PICKUP04.82M" },
        { M82::PICKUP05, "PICKUP05.82M" },
        { M82::PICKUP06, "PICKUP06.82M" },
        { M82::PICKUP07, "PICKUP07.82M" },
        { M82::PIKEATTK, "PIKEATTK.82M" },
        { M82::PIKEKILL, "PIKEKILL.82M" },
        { M82::PIKEMOVE, "PIKEMOVE.82M" },
        { M82::PIKEWNCE, "PIKEWNCE.82M" },
        { M82::PLDNATTK, "PLDNATTK.82M" },
        { M82::PLDNKILL, "PLDNKILL.82M" },
        { M82::PLDNMOVE, "PLDNMOVE.82M" },
        { M82::PLDNWNCE, "PLDNWNCE.82M" },
        { M82::PREBATTL, "PREBATTL.82M" },
        { M82::PROTECT, "PROTECT.82M" },
        { M82::PSNTATTK, "PSNTATTK.82M" },
        { M82::PSNTKILL, "PSNTKILL.82M" },
        { M82::PSNTMOVE, "PSNTMOVE.82M" },
        { M82::PSNTWNCE, "PSNTWNCE.82M" },
        { M82::RESURECT, "RESURECT.82M" },
        { M82::RESURTRU, "RESURTRU.82M" },
        { M82::ROC_ATTK, "ROC_ATTK.82M" },
        { M82::ROC_KILL, "ROC_KILL.82M" },
        { M82::ROC_MOVE, "ROC_MOVE.82M" },
        { M82::ROC_WNCE, "ROC_WNCE.82M" },
        { M82::ROGUATTK, "ROGUATTK.82M" },
        { M82::ROGUKILL, "ROGUKILL.82M" },
        { M82::ROGUMOVE, "ROGUMOVE.82M" },
        { M82::ROGUWNCE, "ROGUWNCE.82M" },
        { M82::RSBRYFZL, "RSBRYFZL.82M" },
        { M82::SHIELD, "SHIELD.82M" },
        { M82::SKELATTK, "SKELATTK.82M" },
        { M82::SKELKILL, "SKELKILL.82M" },
        { M82::SKELMOVE, "SKELMOVE.82M" },
        { M82::SKELWNCE, "SKELWNCE.82M" },
        { M82::SLOW, "SLOW.82M" },
        { M82::SPRTATTK, "SPRTATTK.82M" },
        { M82::SPRTKILL, "SPRTKILL.82M" },
        { M82::SPRTMOVE, "SPRTMOVE.82M" },
        { M82::SPRTWNCE, "SPRTWNCE.82M" },
        { M82::STELSKIN, "STELSKIN.82M" },
        { M82::STONESKI, "STONESKI.82M" },
        { M82::STONSKIN, "STONSKIN.82M" },
        { M82::STORM, "STORM.82M" },
        { M82::SUMNELM, "SUMNELM.82M" },
        { M82::SWDMATTK, "SWDMATTK.82M" },
        { M82::SWDMKILL, "SWDMKILL.82M" },
        { M82::SWDMMOVE, "SWDMMOVE.82M" },
        { M82::SWDMWNCE, "SWDMWNCE.82M" },
        { M82::TELEIN, "TELEIN.82M" },
        { M82::TELPTIN, "TELPTIN.82M" },
        { M82::TELPTOUT, "TELPTOUT.82M" },
        { M82::TITNATTK, "TITNATTK.82M" },
        { M82::TITNKILL, "TITNKILL.82M" },
        { M82::TITNMOVE, "TITNMOVE.82M" },
        { M82::TITNSHOT, "TITNSHOT.82M" },
        { M82::TITNWNCE, "TITNWNCE.82M" },
        { M82::TREASURE, "TREASURE.82M" },
        { M82::TRLLATTK, "TRLLATTK.82M" },
        { M82::TRLLKILL, "TRLLKILL.82M" },
        { M82::TRLLMOVE, "TRLLMOVE.82M" },
        { M82::TRLLSHOT, "TRLLSHOT.82M" },
        { M82::TRLLWNCE, "TRLLWNCE.82M" },
        { M82::UNICATTK, "UNICATTK.82M" },
        { M82::UNICKILL, "UNICKILL.82M" },
        { M82::UNICMOVE, "UNICMOVE.82M" },
        { M82::UNICWNCE, "UNICWNCE.82M" },
        { M82::VAMPATTK, "VAMPATTK.82M" },
        { M82::VAMPEXT1, "VAMPEXT1.82M" },
        { M82::VAMPEXT2, "VAMPEXT2.82M" },
        { M82::VAMPKILL, "VAMPKILL.82M" },
        { M82::VAMPMOVE, "VAMPMOVE.82M" },
        { M82::VAMPWNCE, "VAMPWNCE.82M" },
        { M82::WELMATTK, "WELMATTK.82M" },
        { M82::WELMKILL, "WELMKILL.82M" },
        { M82::WELMMOVE, "WELMMOVE.82M" },
        { M82::WELMWNCE, "WELMWNCE.82M" },
        { M82::WOLFATTK, "WOLFATTK.82M" },
        { M82::WOLFKILL, "WOLFKILL.82M" },
        { M82::WOLFMOVE, "WOLFMOVE.82M" },
        { M82::WOLFWNCE, "WOLFWNCE.82M" },
        { M82::WSND00, "WSND00.82M" },
        { M82::WSND01, "WSND01.82M" },
        { M82::WSND02, "WSND02.82M" },
        { M82::WSND03, "WSND03.82M" },
        { M82::WSND04, "WSND04.82M" },
        { M82::WSND05, "WSND05.82M" },
        { M82::WSND06, "WSND06.82M" },
        { M82::WSND10, "WSND10.82M" },
        { M82::WSND11, "WSND11.82M" },
        { M82::WSND12, "WSND12.82M" },
        { M82::WSND13, "WSND13.82M" },
        { M82::WSND14, "WSND14.82M" },
        { M82::WSND15, "WSND15.82M" },
        { M82::WSND16, "WSND16.82M" },
        { M82::WSND20, "WSND20.82M" },
        { M82::WSND21, "WSND21.82M" },
        { M82::WSND22, "WSND22.82M" },
        { M82::WSND23, "WSND23.82M" },
        { M82::WSND24, "WSND24.82M" },
        { M82::WSND25, "WSND25.82M" },
        { M82::WSND26, "WSND26.82M" },
        { M82::ZOMBATTK, "ZOMBATTK.82M" },
        { M82::ZOMBKILL, "ZOMBKILL.82M" },
        { M82::ZOMBMOVE, "ZOMBMOVE.82M" },
        { M82::ZOMBWNCE, "ZOMBWNCE.82M" },
        { M82::UNKNOWN, "UNKNOWN" },
    };
    // clang-format on

    static_assert( std::size( m82map ) == 310 );
    // GetString indexes the table by id without looking at the id column, so a row out of place
    // would silently give another sound's name. The count above catches a missing or an extra row,
    // this check catches swapped ones. Together they also fix UNKNOWN, the last row, at 309. A new
    // sound therefore needs its enumerator and its row at the same position, and a new count.
    static_assert( rowsFollowIds( m82map ) );

    // One row of the spell table. The first field has to be called id, because rowsFollowIds reads
    // that member of whatever row type it is given.
    struct SpellSound
    {
        // The spell's id. It serves the order check below; FromSpell finds the row by position and
        // does not read it.
        int id;
        // The M82 id to play. Several spells may share one: DEATH_RIPPLE and DEATH_WAVE both have
        // MNRDEATH, and the four elemental summons all have SUMNELM.
        int sound;
    };

    // One row per spell id; spells that make no sound of their own have UNKNOWN.
    // clang-format off
    constexpr SpellSound spellSounds[] = {
        { Spell::NONE, M82::UNKNOWN },
        { Spell::FIREBALL, M82::FIREBALL },
        { Spell::FIREBLAST, M82::FIREBALL },
        { Spell::LIGHTNING_BOLT, M82::LIGHTBLT },
        { Spell::CHAIN_LIGHTNING, M82::CHAINLTE },
        { Spell::TELEPORT, M82::TELEIN },
        { Spell::CURE, M82::CURE },
        { Spell::MASS_CURE, M82::MASSCURE },
        { Spell::RESURRECT, M82::RESURECT },
        { Spell::RESURRECT_TRUE, M82::RESURTRU },
        { Spell::HASTE, M82::HASTE },
        { Spell::MASS_HASTE, M82::MASSHAST },
        { Spell::SLOW, M82::SLOW },
        { Spell::MASS_SLOW, M82::MASSSLOW },
        { Spell::BLIND, M82::BLIND },
        { Spell::BLESS, M82::BLESS },
        { Spell::MASS_BLESS, M82::MASSBLES },
        { Spell::STONESKIN, M82::STONSKIN },
        { Spell::STEELSKIN, M82::STELSKIN },
        { Spell::CURSE, M82::CURSE },
        { Spell::MASS_CURSE, M82::MASSCURS },
        { Spell::HOLY_WORD, M82::UNKNOWN },
        { Spell::HOLY_SHOUT, M82::UNKNOWN },
        { Spell::ANTI_MAGIC, M82::ANTIMAGK },
        { Spell::DISPEL_MAGIC, M82::DIPMAGK },
        { Spell::MASS_DISPEL, M82::DIPMAGK },
        { Spell::MAGIC_ARROW, M82::MAGCAROW },
        { Spell::BERSERKER, M82::BERZERK },
        { Spell::ARMAGEDDON, M82::ARMGEDN },
        { Spell::ELEMENTAL_STORM, M82::STORM },
        { Spell::METEOR_SHOWER, M82::METEOR_1 },
        { Spell::PARALYZE, M82::PARALIZE },
        { Spell::HYPNOTIZE, M82::HYPNOTIZ },
        { Spell::COLD_RAY, M82::COLDRAY },
        { Spell::COLD_RING, M82::COLDRING },
        { Spell::DISRUPTING_RAY, M82::DISRUPTR },
        { Spell::DEATH_RIPPLE, M82::MNRDEATH },
        { Spell::DEATH_WAVE, M82::MNRDEATH },
        { Spell::DRAGON_SLAYER, M82::DRGNSLAY },
        { Spell::BLOOD_LUST, M82::BLOODLUS },
        { Spell::ANIMATE_DEAD, M82::RESURECT },
        { Spell::MIRROR_IMAGE, M82::MIRRORIM },
        { Spell::SHIELD, M82::SHIELD },
        { Spell::MASS_SHIELD, M82::MASSSHIE },
        { Spell::SUMMON_EARTH_ELEMENTAL, M82::SUMNELM },
        { Spell::SUMMON_AIR_ELEMENTAL, M82::SUMNELM },
        { Spell::SUMMON_FIRE_ELEMENTAL, M82::SUMNELM },
        { Spell::SUMMON_WATER_ELEMENTAL, M82::SUMNELM },
        { Spell::EARTHQUAKE, M82::ERTHQUAK },
        { Spell::VIEW_MINES, M82::UNKNOWN },
        { Spell::VIEW_RESOURCES, M82::UNKNOWN },
        { Spell::VIEW_ARTIFACTS, M82::UNKNOWN },
        { Spell::VIEW_TOWNS, M82::UNKNOWN },
        { Spell::VIEW_HEROES, M82::UNKNOWN },
        { Spell::VIEW_ALL, M82::UNKNOWN },
        { Spell::IDENTIFY_HERO, M82::UNKNOWN },
        { Spell::SUMMON_BOAT, M82::UNKNOWN },
        { Spell::DIMENSION_DOOR, M82::UNKNOWN },
        { Spell::TOWN_GATE, M82::UNKNOWN },
        { Spell::TOWN_PORTAL, M82::UNKNOWN },
        { Spell::VISIONS, M82::UNKNOWN },
        { Spell::HAUNT, M82::QXMINE },
        { Spell::SET_EARTH_GUARDIAN, M82::UNKNOWN },
        { Spell::SET_AIR_GUARDIAN, M82::UNKNOWN },
        { Spell::SET_FIRE_GUARDIAN, M82::UNKNOWN },
        { Spell::SET_WATER_GUARDIAN, M82::UNKNOWN },
        { Spell::RANDOM, M82::UNKNOWN },
        { Spell::RANDOM_1, M82::UNKNOWN },
        { Spell::RANDOM_2, M82::UNKNOWN },
        { Spell::RANDOM_3, M82::UNKNOWN },
        { Spell::RANDOM_4, M82::UNKNOWN },
        { Spell::RANDOM_5, M82::UNKNOWN },
        { Spell::PETRIFICATION, M82::PARALIZE },
    };
    // clang-format on

    static_assert( std::size( spellSounds ) == 73 );
    // The rows run from NONE at 0 to PETRIFICATION at 72, without gaps. A spell without a sound
    // still needs its row with UNKNOWN: leaving it out would shift every later spell to its
    // neighbour's sound, and this check stops the build before that happens.
    static_assert( rowsFollowIds( spellSounds ) );

    // The loops LOOP0000 to LOOP0027. It is counted by hand and is not covered by the checks on
    // the tables, so it has to grow together with the LOOP rows. Its type is that of the index it
    // is compared with in GetLOOP00XX.
    constexpr unsigned long loopCount = 28;
} // namespace

// Never gives a null pointer. Each result points to a string literal, which lives as long as the
// program, so callers may keep it and must not free it.
const char * M82::GetString( const int m82 )
{
    // Row 309 is "UNKNOWN" itself; compared unsigned, negative ids fall out too.
    if ( static_cast<uint32_t>( m82 ) < std::size( m82map ) ) {
        // The name comes from the table and cannot be derived from the enumerator: METEOR_1 is
        // stored as "METEOR~1.82M", and UNKNOWN has no extension at all.
        return m82map[m82].name;
    }
    // Reached by ids of 310 and above and by negative ones: -1 becomes 4294967295 in the
    // comparison. The text equals that of the UNKNOWN row, so a caller cannot tell a bad id from
    // UNKNOWN.
    return "UNKNOWN";
}

// Looks the spell up by its position in spellSounds. UNKNOWN can mean a silent spell, Spell::NONE
// or a number that is no spell; callers that must tell these apart have to check the spell
// themselves.
int M82::FromSpell( const int spell )
{
    // One unsigned comparison covers both ends of the range: 72 is the last spell accepted, while
    // 73 and every negative number fall through.
    if ( static_cast<uint32_t>( spell ) < std::size( spellSounds ) ) {
        // The sound need not carry the spell's name: FIREBLAST gives FIREBALL, and ANIMATE_DEAD
        // gives RESURECT.
        return spellSounds[spell].sound;
    }
    // The same value that silent spells have in the table; GetString turns it into "UNKNOWN".
    return UNKNOWN;
}

// Takes a loop index, such as GetIndexLOOP00XXFromObject returns, and gives the sound id that
// GetString understands.
int M82::GetLOOP00XX( const unsigned long index )
{
    // The index is unsigned, so the upper bound is the only one to test; a negative number
    // converted on the way in becomes huge and is refused as well.
    if ( index < loopCount ) {
        // Adding works because the LOOP ids follow one another without a gap, which their
        // neighbouring rows in m82map and the order check guarantee: index 2 gives LOOP0002 and
        // index 27 gives LOOP0027. A loop id placed elsewhere in the enumeration could not be
        // reached this way. The cast cannot lose anything, as the index is below 28 here.
        return LOOP0000 + static_cast<int>( index );
    }
    // Index 28 is the first to end here, and so does the 255 that stands for an object without a
    // loop.
    return UNKNOWN;
}

// The result is a loop index, not a sound id, and has to go through GetLOOP00XX before GetString.
// Used directly as an id, the coast's 2 would name row 2 of m82map, "AELMMOVE.82M". The results
// are 0 to 27, or 255 for no loop, so none is negative and converting them to the unsigned
// parameter of GetLOOP00XX is harmless.
int M82::GetIndexLOOP00XXFromObject( const MP2::MapObjectType object )
{
    // The choice depends on the object type alone; the place of an object or its state cannot
    // change its loop. A type without a case falls to the default and stays silent without any
    // warning, so a new object with a sound needs a case here. Indices 7, 8, 14, 19, 20, 23 and 26
    // are valid for GetLOOP00XX but belong to no object in this list.
    switch ( object ) {
        case MP2::OBJ_COAST:
            return 2;
        case MP2::OBJ_TAR_PIT:
            return 21;
        case MP2::OBJ_VOLCANO:
            // The highest index in use and the last one that GetLOOP00XX accepts; lowering
            // loopCount would silence volcanoes first.
            return 27;
        case MP2::OBJ_WATER_LAKE:
            // Shared with the watering hole below.
            return 13;
        case MP2::OBJ_LAVA_POOL:
            return 5;
        case MP2::OBJ_ALCHEMIST_LAB:
            // The laboratory has a loop of its own, as the sawmill has, and does not use that of
            // the mines.
            return 6;
        case MP2::OBJ_BUOY:
            // Zero is a real index and gives LOOP0000. A test for an object without sound must
            // therefore compare with 255 and not with zero.
            return 0;
        case MP2::OBJ_DAEMON_CAVE:
            return 17;
        case MP2::OBJ_CAMPFIRE:
            return 10;
        case MP2::OBJ_FOUNTAIN:
            // Shared with the artesian spring below, so replacing this loop changes both.
            return 12;
        case MP2::OBJ_ARCHERS_HOUSE:
            // Archers' houses, dwarf cottages and peasant huts share loop 25. They are separate
            // cases, so one of them can be given another loop without touching the other two.
            return 25;
        case MP2::OBJ_DWARF_COTTAGE:
            return 25;
        case MP2::OBJ_PEASANT_HUT:
            return 25;
        case MP2::OBJ_WATER_WHEEL:
            return 9;
        case MP2::OBJ_MINES:
            // All mines sound alike, because the object type does not say what a mine yields.
            return 15;
        case MP2::OBJ_SAWMILL:
            return 16;
        case MP2::OBJ_ORACLE:
            return 3;
        case MP2::OBJ_SHRINE_OF_THE_FIRST_CIRCLE:
            // The shrines of all three circles return 18; the other two stand further down, so a
            // change for shrines has to be made in three places.
            return 18;
        case MP2::OBJ_SHIPWRECK:
            // Shared with the derelict ship near the end of the list.
            return 1;
        case MP2::OBJ_STONE_LITHS:
            return 4;
        case MP2::OBJ_WINDMILL:
            return 11;
        case MP2::OBJ_RUINS:
            return 24;
        case MP2::OBJ_TRADING_POST:
            return 22;
        case MP2::OBJ_SHRINE_OF_THE_SECOND_CIRCLE:
            return 18;
        case MP2::OBJ_SHRINE_OF_THE_THIRD_CIRCLE:
            return 18;
        case MP2::OBJ_ARTESIAN_SPRING:
            return 12;
        case MP2::OBJ_WATERING_HOLE:
            return 13;
        case MP2::OBJ_DERELICT_SHIP:
            return 1;
        default:
            // Any value from 28 up would do as the sign for no loop: GetLOOP00XX turns 255 into
            // UNKNOWN, and GetString turns that into "UNKNOWN". A caller can also compare with 255
            // to skip the lookup altogether.
            return 255;
    }
}
