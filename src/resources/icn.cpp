/*
 * Gives names to the sprite sheet ids and answers questions about single sheets: which sprite an
 * animation shows at a given tick, which sprites belong to a marked set, and which sheet fits a
 * hero, race or colour. The name table is indexed directly by id, so its row order must follow the
 * ICN enumeration, which is checked at compile time. The other functions are plain switches over
 * ids and keep no state. Sprite numbers in them are positions inside one sheet, so they hold only
 * for the sheet layout they were written for. The short AnimationFrame form reads one setting and
 * passes it to the full form.
 */
#include "icn.h"

#include <cstddef>
#include <initializer_list>
#include <iterator>

#include "color.h"
#include "identifier_table.h"
#include "race.h"
#include "settings.h"

namespace {
    // clang-format off
    constexpr IdentifierName icnmap[] = {
        { ICN::UNKNOWN, "UNKNOWN" },
        { ICN::ADVBORDE, "ADVBORDE.ICN" },
        { ICN::ADVBORD, "ADVBORD.ICN" },
        { ICN::ADVBTNS, "ADVBTNS.ICN" },
        { ICN::ADVEBTNS, "ADVEBTNS.ICN" },
        { ICN::ADVMCO, "ADVMCO.ICN" },
        { ICN::AELEM, "AELEM.ICN" },
        { ICN::APANBKGE, "APANBKGE.ICN" },
        { ICN::APANBKG, "APANBKG.ICN" },
        { ICN::APANELE, "APANELE.ICN" },
        { ICN::APANEL, "APANEL.ICN" },
        { ICN::ARCHER2, "ARCHER2.ICN" },
        { ICN::ARCHER, "ARCHER.ICN" },
        { ICN::ARCH_MSL, "ARCH_MSL.ICN" },
        { ICN::ART32, "ART32.ICN" },
        { ICN::ARTFX, "ARTFX.ICN" },
        { ICN::ARTIFACT, "ARTIFACT.ICN" },
        { ICN::BARB32, "BARB32.ICN" },
        { ICN::B_BFLG32, "B-BFLG32.ICN" },
        { ICN::BERZERK, "BERZERK.ICN" },
        { ICN::B_FLAG32, "B-FLAG32.ICN" },
        { ICN::BIGBAR, "BIGBAR.ICN" },
        { ICN::BLDGXTRA, "BLDGXTRA.ICN" },
        { ICN::BLESS, "BLESS.ICN" },
        { ICN::BLIND, "BLIND.ICN" },
        { ICN::BLUEFIRE, "BLUEFIRE.ICN" },
        { ICN::BOAR, "BOAR.ICN" },
        { ICN::BOAT32, "BOAT32.ICN" },
        { ICN::BOATSHAD, "BOATSHAD.ICN" },
        { ICN::BOATWIND, "BOATWIND.ICN" },
        { ICN::BOOK, "BOOK.ICN" },
        { ICN::BORDEDIT, "BORDEDIT.ICN" },
        { ICN::BOULDER, "BOULDER.ICN" },
        { ICN::BRCREST, "BRCREST.ICN" },
        { ICN::BROTHERS, "BROTHERS.ICN" },
        { ICN::BTNBAUD, "BTNBAUD.ICN" },
        { ICN::BTNCMPGN, "BTNCMPGN.ICN" },
        { ICN::BTNCOM, "BTNCOM.ICN" },
        { ICN::BTNDCCFG, "BTNDCCFG.ICN" },
        { ICN::BTNDC, "BTNDC.ICN" },
        { ICN::BTNEMAIN, "BTNEMAIN.ICN" },
        { ICN::BTNENEW, "BTNENEW.ICN" },
        { ICN::BTNESIZE, "BTNESIZE.ICN" },
        { ICN::BTNHOTST, "BTNHOTST.ICN" },
        { ICN::BTNMCFG, "BTNMCFG.ICN" },
        { ICN::BTNMODEM, "BTNMODEM.ICN" },
        { ICN::BTNMP, "BTNMP.ICN" },
        { ICN::BTNNET2, "BTNNET2.ICN" },
        { ICN::BTNNET, "BTNNET.ICN" },
        { ICN::BTNNEWGM, "BTNNEWGM.ICN" },
        { ICN::BTNSHNGL, "BTNSHNGL.ICN" },
        { ICN::BUILDING, "BUILDING.ICN" },
        { ICN::BUYBUILD, "BUYBUILD.ICN" },
        { ICN::BUYBUILE, "BUYBUILE.ICN" },
        { ICN::CAMPBKGE, "CAMPBKGE.ICN" },
        { ICN::CAMPBKGG, "CAMPBKGG.ICN" },
        { ICN::CAMPXTRE, "CAMPXTRE.ICN" },
        { ICN::CAMPXTRG, "CAMPXTRG.ICN" },
        { ICN::CAPTCOVR, "CAPTCOVR.ICN" },
        { ICN::CASLBAR, "CASLBAR.ICN" },
        { ICN::CASLWIND, "CASLWIND.ICN" },
        { ICN::CASLXTRA, "CASLXTRA.ICN" },
        { ICN::CASTBKGB, "CASTBKGB.ICN" },
        { ICN::CASTBKGK, "CASTBKGK.ICN" },
        { ICN::CASTBKGN, "CASTBKGN.ICN" },
        { ICN::CASTBKGS, "CASTBKGS.ICN" },
        { ICN::CASTBKGW, "CASTBKGW.ICN" },
        { ICN::CASTBKGZ, "CASTBKGZ.ICN" },
        { ICN::CASTLEB, "CASTLEB.ICN" },
        { ICN::CASTLEK, "CASTLEK.ICN" },
        { ICN::CASTLEN, "CASTLEN.ICN" },
        { ICN::CASTLES, "CASTLES.ICN" },
        { ICN::CASTLEW, "CASTLEW.ICN" },
        { ICN::CASTLEZ, "CASTLEZ.ICN" },
        { ICN::CATAPULT, "CATAPULT.ICN" },
        { ICN::CAVALRYB, "CAVALRYB.ICN" },
        { ICN::CAVALRYR, "CAVALRYR.ICN" },
        { ICN::CBKGBEAC, "CBKGBEAC.ICN" },
        { ICN::CBKGCRCK, "CBKGCRCK.ICN" },
        { ICN::CBKGDIMT, "CBKGDIMT.ICN" },
        { ICN::CBKGDITR, "CBKGDITR.ICN" },
        { ICN::CBKGDSRT, "CBKGDSRT.ICN" },
        { ICN::CBKGGRAV, "CBKGGRAV.ICN" },
        { ICN::CBKGGRMT, "CBKGGRMT.ICN" },
        { ICN::CBKGGRTR, "CBKGGRTR.ICN" },
        { ICN::CBKGLAVA, "CBKGLAVA.ICN" },
        { ICN::CBKGSNMT, "CBKGSNMT.ICN" },
        { ICN::CBKGSNTR, "CBKGSNTR.ICN" },
        { ICN::CBKGSWMP, "CBKGSWMP.ICN" },
        { ICN::CBKGWATR, "CBKGWATR.ICN" },
        { ICN::CELLWIN, "CELLWIN.ICN" },
        { ICN::CENTAUR, "CENTAUR.ICN" },
        { ICN::CFLGSMAL, "CFLGSMAL.ICN" },
        { ICN::CLOP32, "CLOP32.ICN" },
        { ICN::CLOUDLUK, "CLOUDLUK.ICN" },
        { ICN::CMBTCAPB, "CMBTCAPB.ICN" },
        { ICN::CMBTCAPK, "CMBTCAPK.ICN" },
        { ICN::CMBTCAPN, "CMBTCAPN.ICN" },
        { ICN::CMBTCAPS, "CMBTCAPS.ICN" },
        { ICN::CMBTCAPW, "CMBTCAPW.ICN" },
        { ICN::CMBTCAPZ, "CMBTCAPZ.ICN" },
        { ICN::CMBTFLE1, "CMBTFLE1.ICN" },
        { ICN::CMBTFLE2, "CMBTFLE2.ICN" },
        { ICN::CMBTFLE3, "CMBTFLE3.ICN" },
        { ICN::CMBTHROB, "CMBTHROB.ICN" },
        { ICN::CMBTHROK, "CMBTHROK.ICN" },
        { ICN::CMBTHRON, "CMBTHRON.ICN" },
        { ICN::CMBTHROS, "CMBTHROS.ICN" },
        { ICN::CMBTHROW, "CMBTHROW.ICN" },
        { ICN::CMBTHROZ, "CMBTHROZ.ICN" },
        { ICN::CMBTLOS1, "CMBTLOS1.ICN" },
        { ICN::CMBTLOS2, "CMBTLOS2.ICN" },
        { ICN::CMBTLOS3, "CMBTLOS3.ICN" },
        { ICN::CMBTMISC, "CMBTMISC.ICN" },
        { ICN::CMBTSURR, "CMBTSURR.ICN" },
        { ICN::CMSECO, "CMSECO.ICN" },
        { ICN::COBJ0000, "COBJ0000.ICN" },
        { ICN::COBJ0001, "COBJ0001.ICN" },
        { ICN::COBJ0002, "COBJ0002.ICN" },
        { ICN::COBJ0003, "COBJ0003.ICN" },
        { ICN::COBJ0004, "COBJ0004.ICN" },
        { ICN::COBJ0005, "COBJ0005.ICN" },
        { ICN::COBJ0006, "COBJ0006.ICN" },
        { ICN::COBJ0007, "COBJ0007.ICN" },
        { ICN::COBJ0008, "COBJ0008.ICN" },
        { ICN::COBJ0009, "COBJ0009.ICN" },
        { ICN::COBJ0010, "COBJ0010.ICN" },
        { ICN::COBJ0011, "COBJ0011.ICN" },
        { ICN::COBJ0012, "COBJ0012.ICN" },
        { ICN::COBJ0013, "COBJ0013.ICN" },
        { ICN::COBJ0014, "COBJ0014.ICN" },
        { ICN::COBJ0015, "COBJ0015.ICN" },
        { ICN::COBJ0016, "COBJ0016.ICN" },
        { ICN::COBJ0017, "COBJ0017.ICN" },
        { ICN::COBJ0018, "COBJ0018.ICN" },
        { ICN::COBJ0019, "COBJ0019.ICN" },
        { ICN::COBJ0020, "COBJ0020.ICN" },
        { ICN::COBJ0021, "COBJ0021.ICN" },
        { ICN::COBJ0022, "COBJ0022.ICN" },
        { ICN::COBJ0023, "COBJ0023.ICN" },
        { ICN::COBJ0024, "COBJ0024.ICN" },
        { ICN::COBJ0025, "COBJ0025.ICN" },
        { ICN::COBJ0026, "COBJ0026.ICN" },
        { ICN::COBJ0027, "COBJ0027.ICN" },
        { ICN::COBJ0028, "COBJ0028.ICN" },
        { ICN::COBJ0029, "COBJ0029.ICN" },
        { ICN::COBJ0030, "COBJ0030.ICN" },
        { ICN::COBJ0031, "COBJ0031.ICN" },
        { ICN::COLDRAY, "COLDRAY.ICN" },
        { ICN::COLDRING, "COLDRING.ICN" },
        { ICN::CONGRATS, "CONGRATS.ICN" },
        { ICN::COVR0001, "COVR0001.ICN" },
        { ICN::COVR0002, "COVR0002.ICN" },
        { ICN::COVR0003, "COVR0003.ICN" },
        { ICN::COVR0004, "COVR0004.ICN" },
        { ICN::COVR0005, "COVR0005.ICN" },
        { ICN::COVR0006, "COVR0006.ICN" },
        { ICN::COVR0007, "COVR0007.ICN" },
        { ICN::COVR0008, "COVR0008.ICN" },
        { ICN::COVR0009, "COVR0009.ICN" },
        { ICN::COVR0010, "COVR0010.ICN" },
        { ICN::COVR0011, "COVR0011.ICN" },
        { ICN::COVR0012, "COVR0012.ICN" },
        { ICN::COVR0013, "COVR0013.ICN" },
        { ICN::COVR0014, "COVR0014.ICN" },
        { ICN::COVR0015, "COVR0015.ICN" },
        { ICN::COVR0016, "COVR0016.ICN" },
        { ICN::COVR0017, "COVR0017.ICN" },
        { ICN::COVR0018, "COVR0018.ICN" },
        { ICN::COVR0019, "COVR0019.ICN" },
        { ICN::COVR0020, "COVR0020.ICN" },
        { ICN::COVR0021, "COVR0021.ICN" },
        { ICN::COVR0022, "COVR0022.ICN" },
        { ICN::COVR0023, "COVR0023.ICN" },
        { ICN::COVR0024, "COVR0024.ICN" },
        { ICN::CPANBKGE, "CPANBKGE.ICN" },
        { ICN::CPANBKG, "CPANBKG.ICN" },
        { ICN::CPANELE, "CPANELE.ICN" },
        { ICN::CPANEL, "CPANEL.ICN" },
        { ICN::CREST, "CREST.ICN" },
        { ICN::CSPANBKE, "CSPANBKE.ICN" },
        { ICN::CSPANBKG, "CSPANBKG.ICN" },
        { ICN::CSPANBTE, "CSPANBTE.ICN" },
        { ICN::CSPANBTN, "CSPANBTN.ICN" },
        { ICN::CSPANEL, "CSPANEL.ICN" },
        { ICN::CSTLBARB, "CSTLBARB.ICN" },
        { ICN::CSTLCAPB, "CSTLCAPB.ICN" },
        { ICN::CSTLCAPK, "CSTLCAPK.ICN" },
        { ICN::CSTLCAPN, "CSTLCAPN.ICN" },
        { ICN::CSTLCAPS, "CSTLCAPS.ICN" },
        { ICN::CSTLCAPW, "CSTLCAPW.ICN" },
        { ICN::CSTLCAPZ, "CSTLCAPZ.ICN" },
        { ICN::CSTLKNGT, "CSTLKNGT.ICN" },
        { ICN::CSTLNECR, "CSTLNECR.ICN" },
        { ICN::CSTLSORC, "CSTLSORC.ICN" },
        { ICN::CSTLWRLK, "CSTLWRLK.ICN" },
        { ICN::CSTLWZRD, "CSTLWZRD.ICN" },
        { ICN::CTRACK00, "CTRACK00.ICN" },
        { ICN::CTRACK01, "CTRACK01.ICN" },
        { ICN::CTRACK02, "CTRACK02.ICN" },
        { ICN::CTRACK03, "CTRACK03.ICN" },
        { ICN::CTRACK04, "CTRACK04.ICN" },
        { ICN::CTRACK05, "CTRACK05.ICN" },
        { ICN::CTRACK06, "CTRACK06.ICN" },
        { ICN::CURSE, "CURSE.ICN" },
        { ICN::CYCLOPS, "CYCLOPS.ICN" },
        { ICN::DISRRAY, "DISRRAY.ICN" },
        { ICN::DRAGBLAK, "DRAGBLAK.ICN" },
        { ICN::DRAGBONE, "DRAGBONE.ICN" },
        { ICN::DRAGGREE, "DRAGGREE.ICN" },
        { ICN::DRAGRED, "DRAGRED.ICN" },
        { ICN::DRAGSLAY, "DRAGSLAY.ICN" },
        { ICN::DROPLISL, "DROPLISL.ICN" },
        { ICN::DROPLIST, "DROPLIST.ICN" },
        { ICN::DRUID2, "DRUID2.ICN" },
        { ICN::DRUID, "DRUID.ICN" },
        { ICN::DRUIDMSL, "DRUIDMSL.ICN" },
        { ICN::DUMMY, "DUMMY.ICN" },
        { ICN::DWARF2, "DWARF2.ICN" },
        { ICN::DWARF, "DWARF.ICN" },
        { ICN::ECPANEL, "ECPANEL.ICN" },
        { ICN::EDITBTNS, "EDITBTNS.ICN" },
        { ICN::EDITOR, "EDITOR.ICN" },
        { ICN::EDITPANL, "EDITPANL.ICN" },
        { ICN::EELEM, "EELEM.ICN" },
        { ICN::ELECTRIC, "ELECTRIC.ICN" },
        { ICN::ELF2, "ELF2.ICN" },
        { ICN::ELF, "ELF.ICN" },
        { ICN::ELF__MSL, "ELF__MSL.ICN" },
        { ICN::ESCROLL, "ESCROLL.ICN" },
        { ICN::ESPANBKG, "ESPANBKG.ICN" },
        { ICN::ESPANBTN, "ESPANBTN.ICN" },
        { ICN::ESPANEL, "ESPANEL.ICN" },
        { ICN::EVIW_ALL, "EVIW_ALL.ICN" },
        { ICN::EVIWDDOR, "EVIWDDOR.ICN" },
        { ICN::EVIWHROS, "EVIWHROS.ICN" },
        { ICN::EVIWMINE, "EVIWMINE.ICN" },
        { ICN::EVIWPUZL, "EVIWPUZL.ICN" },
        { ICN::EVIWRSRC, "EVIWRSRC.ICN" },
        { ICN::EVIWRTFX, "EVIWRTFX.ICN" },
        { ICN::EVIWTWNS, "EVIWTWNS.ICN" },
        { ICN::EVIWWRLD, "EVIWWRLD.ICN" },
        { ICN::EXPMRL, "EXPMRL.ICN" },
        { ICN::EXTRAOVR, "EXTRAOVR.ICN" },
        { ICN::FELEM, "FELEM.ICN" },
        { ICN::FIREBAL2, "FIREBAL2.ICN" },
        { ICN::FIREBALL, "FIREBALL.ICN" },
        { ICN::FLAG32, "FLAG32.ICN" },
        { ICN::FONT, "FONT.ICN" },
        { ICN::FRNG0001, "FRNG0001.ICN" },
        { ICN::FRNG0002, "FRNG0002.ICN" },
        { ICN::FRNG0003, "FRNG0003.ICN" },
        { ICN::FRNG0004, "FRNG0004.ICN" },
        { ICN::FRNG0005, "FRNG0005.ICN" },
        { ICN::FRNG0006, "FRNG0006.ICN" },
        { ICN::FRNG0007, "FRNG0007.ICN" },
        { ICN::FRNG0008, "FRNG0008.ICN" },
        { ICN::FRNG0009, "FRNG0009.ICN" },
        { ICN::FRNG0010, "FRNG0010.ICN" },
        { ICN::FRNG0011, "FRNG0011.ICN" },
        { ICN::FRNG0012, "FRNG0012.ICN" },
        { ICN::FRNG0013, "FRNG0013.ICN" },
        { ICN::FROTH, "FROTH.ICN" },
        { ICN::GARGOYLE, "GARGOYLE.ICN" },
        { ICN::G_BFLG32, "G-BFLG32.ICN" },
        { ICN::GENIE, "GENIE.ICN" },
        { ICN::G_FLAG32, "G-FLAG32.ICN" },
        { ICN::GHOST, "GHOST.ICN" },
        { ICN::GOBLIN, "GOBLIN.ICN" },
        { ICN::GOLEM2, "GOLEM2.ICN" },
        { ICN::GOLEM, "GOLEM.ICN" },
        { ICN::GRIFFIN, "GRIFFIN.ICN" },
        { ICN::GROUND12, "GROUND12.ICN" },
        { ICN::GROUND4, "GROUND4.ICN" },
        { ICN::GROUND6, "GROUND6.ICN" },
        { ICN::HALFLING, "HALFLING.ICN" },
        { ICN::HALFLMSL, "HALFLMSL.ICN" },
        { ICN::HASTE, "HASTE.ICN" },
        { ICN::HEROBKG, "HEROBKG.ICN" },
        { ICN::HEROES, "HEROES.ICN" },
        { ICN::HEROEXTE, "HEROEXTE.ICN" },
        { ICN::HEROEXTG, "HEROEXTG.ICN" },
        { ICN::HEROFL00, "HEROFL00.ICN" },
        { ICN::HEROFL01, "HEROFL01.ICN" },
        { ICN::HEROFL02, "HEROFL02.ICN" },
        { ICN::HEROFL03, "HEROFL03.ICN" },
        { ICN::HEROFL04, "HEROFL04.ICN" },
        { ICN::HEROFL05, "HEROFL05.ICN" },
        { ICN::HEROFL06, "HEROFL06.ICN" },
        { ICN::HEROLOGE, "HEROLOGE.ICN" },
        { ICN::HEROLOGO, "HEROLOGO.ICN" },
        { ICN::HISCORE, "HISCORE.ICN" },
        { ICN::HOURGLAS, "HOURGLAS.ICN" },
        { ICN::HSBKG, "HSBKG.ICN" },
        { ICN::HSBTNS, "HSBTNS.ICN" },
        { ICN::HSICONS, "HSICONS.ICN" },
        { ICN::HYDRA, "HYDRA.ICN" },
        { ICN::HYPNOTIZ, "HYPNOTIZ.ICN" },
        { ICN::ICECLOUD, "ICECLOUD.ICN" },
        { ICN::KEEP, "KEEP.ICN" },
        { ICN::KNGT32, "KNGT32.ICN" },
        { ICN::LETTER12, "LETTER12.ICN" },
        { ICN::LETTER4, "LETTER4.ICN" },
        { ICN::LETTER6, "LETTER6.ICN" },
        { ICN::LGNDXTRA, "LGNDXTRA.ICN" },
        { ICN::LGNDXTRE, "LGNDXTRE.ICN" },
        { ICN::LICH2, "LICH2.ICN" },
        { ICN::LICHCLOD, "LICHCLOD.ICN" },
        { ICN::LICH, "LICH.ICN" },
        { ICN::LICH_MSL, "LICH_MSL.ICN" },
        { ICN::LISTBOX, "LISTBOX.ICN" },
        { ICN::LISTBOXS, "LISTBOXS.ICN" },
        { ICN::LOCATORE, "LOCATORE.ICN" },
        { ICN::LOCATORS, "LOCATORS.ICN" },
        { ICN::MAGE1, "MAGE1.ICN" },
        { ICN::MAGE2, "MAGE2.ICN" },
        { ICN::MAGEGLDB, "MAGEGLDB.ICN" },
        { ICN::MAGEGLDK, "MAGEGLDK.ICN" },
        { ICN::MAGEGLDN, "MAGEGLDN.ICN" },
        { ICN::MAGEGLDS, "MAGEGLDS.ICN" },
        { ICN::MAGEGLDW, "MAGEGLDW.ICN" },
        { ICN::MAGEGLDZ, "MAGEGLDZ.ICN" },
        { ICN::MAGIC01, "MAGIC01.ICN" },
        { ICN::MAGIC02, "MAGIC02.ICN" },
        { ICN::MAGIC03, "MAGIC03.ICN" },
        { ICN::MAGIC04, "MAGIC04.ICN" },
        { ICN::MAGIC06, "MAGIC06.ICN" },
        { ICN::MAGIC07, "MAGIC07.ICN" },
        { ICN::MAGIC08, "MAGIC08.ICN" },
        { ICN::MANA, "MANA.ICN" },
        { ICN::MEDUSA, "MEDUSA.ICN" },
        { ICN::METEOR, "METEOR.ICN" },
        { ICN::MINICAPT, "MINICAPT.ICN" },
        { ICN::MINIHERO, "MINIHERO.ICN" },
        { ICN::MINILKMR, "MINILKMR.ICN" },
        { ICN::MINIMON, "MINIMON.ICN" },
        { ICN::MINIPORT, "MINIPORT.ICN" },
        { ICN::MINISS, "MINISS.ICN" },
        { ICN::MINITOWN, "MINITOWN.ICN" },
        { ICN::MINOTAU2, "MINOTAU2.ICN" },
        { ICN::MINOTAUR, "MINOTAUR.ICN" },
        { ICN::MISC12, "MISC12.ICN" },
        { ICN::MISC4, "MISC4.ICN" },
        { ICN::MISC6, "MISC6.ICN" },
        { ICN::MOATPART, "MOATPART.ICN" },
        { ICN::MOATWHOL, "MOATWHOL.ICN" },
        { ICN::MOBILITY, "MOBILITY.ICN" },
        { ICN::MONH0000, "MONH0000.ICN" },
        { ICN::MONH0001, "MONH0001.ICN" },
        { ICN::MONH0002, "MONH0002.ICN" },
        { ICN::MONH0003, "MONH0003.ICN" },
        { ICN::MONH0004, "MONH0004.ICN" },
        { ICN::MONH0005, "MONH0005.ICN" },
        { ICN::MONH0006, "MONH0006.ICN" },
        { ICN::MONH0007, "MONH0007.ICN" },
        { ICN::MONH0008, "MONH0008.ICN" },
        { ICN::MONH0009, "MONH0009.ICN" },
        { ICN::MONH0010, "MONH0010.ICN" },
        { ICN::MONH0011, "MONH0011.ICN" },
        { ICN::MONH0012, "MONH0012.ICN" },
        { ICN::MONH0013, "MONH0013.ICN" },
        { ICN::MONH0014, "MONH0014.ICN" },
        { ICN::MONH0015, "MONH0015.ICN" },
        { ICN::MONH0016, "MONH0016.ICN" },
        { ICN::MONH0017, "MONH0017.ICN" },
        { ICN::MONH0018, "MONH0018.ICN" },
        { ICN::MONH0019, "MONH0019.ICN" },
        { ICN::MONH0020, "MONH0020.ICN" },
        { ICN::MONH0021, "MONH0021.ICN" },
        { ICN::MONH0022, "MONH0022.ICN" },
        { ICN::MONH0023, "MONH0023.ICN" },
        { ICN::MONH0024, "MONH0024.ICN" },
        { ICN::MONH0025, "MONH0025.ICN" },
        { ICN::MONH0026, "MONH0026.ICN" },
        { ICN::MONH0027, "MONH0027.ICN" },
        { ICN::MONH0028, "MONH0028.ICN" },
        { ICN::MONH0029, "MONH0029.ICN" },
        { ICN::MONH0030, "MONH0030.ICN" },
        { ICN::MONH0031, "MONH0031.ICN" },
        { ICN::MONH0032, "MONH0032.ICN" },
        { ICN::MONH0033, "MONH0033.ICN" },
        { ICN::MONH0034, "MONH0034.ICN" },
        { ICN::MONH0035, "MONH0035.ICN" },
        { ICN::MONH0036, "MONH0036.ICN" },
        { ICN::MONH0037, "MONH0037.ICN" },
        { ICN::MONH0038, "MONH0038.ICN" },
        { ICN::MONH0039, "MONH0039.ICN" },
        { ICN::MONH0040, "MONH0040.ICN" },
        { ICN::MONH0041, "MONH0041.ICN" },
        { ICN::MONH0042, "MONH0042.ICN" },
        { ICN::MONH0043, "MONH0043.ICN" },
        { ICN::MONH0044, "MONH0044.ICN" },
        { ICN::MONH0045, "MONH0045.ICN" },
        { ICN::MONH0046, "MONH0046.ICN" },
        { ICN::MONH0047, "MONH0047.ICN" },
        { ICN::MONH0048, "MONH0048.ICN" },
        { ICN::MONH0049, "MONH0049.ICN" },
        { ICN::MONH0050, "MONH0050.ICN" },
        { ICN::MONH0051, "MONH0051.ICN" },
        { ICN::MONH0052, "MONH0052.ICN" },
        { ICN::MONH0053, "MONH0053.ICN" },
        { ICN::MONH0054, "MONH0054.ICN" },
        { ICN::MONH0055, "MONH0055.ICN" },
        { ICN::MONH0056, "MONH0056.ICN" },
        { ICN::MONH0057, "MONH0057.ICN" },
        { ICN::MONH0058, "MONH0058.ICN" },
        { ICN::MONH0059, "MONH0059.ICN" },
        { ICN::MONH0060, "MONH0060.ICN" },
        { ICN::MONH0061, "MONH0061.ICN" },
        { ICN::MONH0062, "MONH0062.ICN" },
        { ICN::MONH0063, "MONH0063.ICN" },
        { ICN::MONH0064, "MONH0064.ICN" },
        { ICN::MONH0065, "MONH0065.ICN" },
        { ICN::MONS32, "MONS32.ICN" },
        { ICN::MORALEB, "MORALEB.ICN" },
        { ICN::MORALEG, "MORALEG.ICN" },
        { ICN::MTNCRCK, "MTNCRCK.ICN" },
        { ICN::MTNDIRT, "MTNDIRT.ICN" },
        { ICN::MTNDSRT, "MTNDSRT.ICN" },
        { ICN::MTNGRAS, "MTNGRAS.ICN" },
        { ICN::MTNLAVA, "MTNLAVA.ICN" },
        { ICN::MTNMULT, "MTNMULT.ICN" },
        { ICN::MTNSNOW, "MTNSNOW.ICN" },
        { ICN::MTNSWMP, "MTNSWMP.ICN" },
        { ICN::MUMMY2, "MUMMY2.ICN" },
        { ICN::MUMMYW, "MUMMYW.ICN" },
        { ICN::NECR32, "NECR32.ICN" },
        { ICN::NETBOX, "NETBOX.ICN" },
        { ICN::NGEXTRA, "NGEXTRA.ICN" },
        { ICN::NGHSBKG, "NGHSBKG.ICN" },
        { ICN::NGMPBKG, "NGMPBKG.ICN" },
        { ICN::NGSPBKG, "NGSPBKG.ICN" },
        { ICN::NOMAD, "NOMAD.ICN" },
        { ICN::O_BFLG32, "O-BFLG32.ICN" },
        { ICN::OBJNARTI, "OBJNARTI.ICN" },
        { ICN::OBJNCRCK, "OBJNCRCK.ICN" },
        { ICN::OBJNDIRT, "OBJNDIRT.ICN" },
        { ICN::OBJNDSRT, "OBJNDSRT.ICN" },
        { ICN::OBJNGRA2, "OBJNGRA2.ICN" },
        { ICN::OBJNGRAS, "OBJNGRAS.ICN" },
        { ICN::OBJNHAUN, "OBJNHAUN.ICN" },
        { ICN::OBJNLAV2, "OBJNLAV2.ICN" },
        { ICN::OBJNLAV3, "OBJNLAV3.ICN" },
        { ICN::OBJNLAVA, "OBJNLAVA.ICN" },
        { ICN::OBJNMUL2, "OBJNMUL2.ICN" },
        { ICN::OBJNMULT, "OBJNMULT.ICN" },
        { ICN::OBJNRSRC, "OBJNRSRC.ICN" },
        { ICN::OBJNSNOW, "OBJNSNOW.ICN" },
        { ICN::OBJNSWMP, "OBJNSWMP.ICN" },
        { ICN::OBJNTOWN, "OBJNTOWN.ICN" },
        { ICN::OBJNTWBA, "OBJNTWBA.ICN" },
        { ICN::OBJNTWRD, "OBJNTWRD.ICN" },
        { ICN::OBJNTWSH, "OBJNTWSH.ICN" },
        { ICN::OBJNWAT2, "OBJNWAT2.ICN" },
        { ICN::OBJNWATR, "OBJNWATR.ICN" },
        { ICN::OBJNXTRA, "OBJNXTRA.ICN" },
        { ICN::OBJPALET, "OBJPALET.ICN" },
        { ICN::O_FLAG32, "O-FLAG32.ICN" },
        { ICN::OGRE2, "OGRE2.ICN" },
        { ICN::OGRE, "OGRE.ICN" },
        { ICN::ORC2, "ORC2.ICN" },
        { ICN::ORC, "ORC.ICN" },
        { ICN::ORC__MSL, "ORC__MSL.ICN" },
        { ICN::OVERBACK, "OVERBACK.ICN" },
        { ICN::OVERLAY, "OVERLAY.ICN" },
        { ICN::OVERVIEW, "OVERVIEW.ICN" },
        { ICN::PALADIN2, "PALADIN2.ICN" },
        { ICN::PALADIN, "PALADIN.ICN" },
        { ICN::PARALYZE, "PARALYZE.ICN" },
        { ICN::P_BFLG32, "P-BFLG32.ICN" },
        { ICN::PEASANT, "PEASANT.ICN" },
        { ICN::P_FLAG32, "P-FLAG32.ICN" },
        { ICN::PHOENIX, "PHOENIX.ICN" },
        { ICN::PHYSICAL, "PHYSICAL.ICN" },
        { ICN::PIKEMAN2, "PIKEMAN2.ICN" },
        { ICN::PIKEMAN, "PIKEMAN.ICN" },
        { ICN::PORT0000, "PORT0000.ICN" },
        { ICN::PORT0001, "PORT0001.ICN" },
        { ICN::PORT0002, "PORT0002.ICN" },
        { ICN::PORT0003, "PORT0003.ICN" },
        { ICN::PORT0004, "PORT0004.ICN" },
        { ICN::PORT0005, "PORT0005.ICN" },
        { ICN::PORT0006, "PORT0006.ICN" },
        { ICN::PORT0007, "PORT0007.ICN" },
        { ICN::PORT0008, "PORT0008.ICN" },
        { ICN::PORT0009, "PORT0009.ICN" },
        { ICN::PORT0010, "PORT0010.ICN" },
        { ICN::PORT0011, "PORT0011.ICN" },
        { ICN::PORT0012, "PORT0012.ICN" },
        { ICN::PORT0013, "PORT0013.ICN" },
        { ICN::PORT0014, "PORT0014.ICN" },
        { ICN::PORT0015, "PORT0015.ICN" },
        { ICN::PORT0016, "PORT0016.ICN" },
        { ICN::PORT0017, "PORT0017.ICN" },
        { ICN::PORT0018, "PORT0018.ICN" },
        { ICN::PORT0019, "PORT0019.ICN" },
        { ICN::PORT0020, "PORT0020.ICN" },
        { ICN::PORT0021, "PORT0021.ICN" },
        { ICN::PORT0022, "PORT0022.ICN" },
        { ICN::PORT0023, "PORT0023.ICN" },
        { ICN::PORT0024, "PORT0024.ICN" },
        { ICN::PORT0025, "PORT0025.ICN" },
        { ICN::PORT0026, "PORT0026.ICN" },
        { ICN::PORT0027, "PORT0027.ICN" },
        { ICN::PORT0028, "PORT0028.ICN" },
        { ICN::PORT0029, "PORT0029.ICN" },
        { ICN::PORT0030, "PORT0030.ICN" },
        { ICN::PORT0031, "PORT0031.ICN" },
        { ICN::PORT0032, "PORT0032.ICN" },
        { ICN::PORT0033, "PORT0033.ICN" },
        { ICN::PORT0034, "PORT0034.ICN" },
        { ICN::PORT0035, "PORT0035.ICN" },
        { ICN::PORT0036, "PORT0036.ICN" },
        { ICN::PORT0037, "PORT0037.ICN" },
        { ICN::PORT0038, "PORT0038.ICN" },
        { ICN::PORT0039, "PORT0039.ICN" },
        { ICN::PORT0040, "PORT0040.ICN" },
        { ICN::PORT0041, "PORT0041.ICN" },
        { ICN::PORT0042, "PORT0042.ICN" },
        { ICN::PORT0043, "PORT0043.ICN" },
        { ICN::PORT0044, "PORT0044.ICN" },
        { ICN::PORT0045, "PORT0045.ICN" },
        { ICN::PORT0046, "PORT0046.ICN" },
        { ICN::PORT0047, "PORT0047.ICN" },
        { ICN::PORT0048, "PORT0048.ICN" },
        { ICN::PORT0049, "PORT0049.ICN" },
        { ICN::PORT0050, "PORT0050.ICN" },
        { ICN::PORT0051, "PORT0051.ICN" },
        { ICN::PORT0052, "PORT0052.ICN" },
        { ICN::PORT0053, "PORT0053.ICN" },
        { ICN::PORT0054, "PORT0054.ICN" },
        { ICN::PORT0055, "PORT0055.ICN" },
        { ICN::PORT0056, "PORT0056.ICN" },
        { ICN::PORT0057, "PORT0057.ICN" },
        { ICN::PORT0058, "PORT0058.ICN" },
        { ICN::PORT0059, "PORT0059.ICN" },
        { ICN::PORT0060, "PORT0060.ICN" },
        { ICN::PORT0061, "PORT0061.ICN" },
        { ICN::PORT0062, "PORT0062.ICN" },
        { ICN::PORT0063, "PORT0063.ICN" },
        { ICN::PORT0064, "PORT0064.ICN" },
        { ICN::PORT0065, "PORT0065.ICN" },
        { ICN::PORT0066, "PORT0066.ICN" },
        { ICN::PORT0067, "PORT0067.ICN" },
        { ICN::PORT0068, "PORT0068.ICN" },
        { ICN::PORT0069, "PORT0069.ICN" },
        { ICN::PORT0070, "PORT0070.ICN" },
        { ICN::PORT0090, "PORT0090.ICN" },
        { ICN::PORT0091, "PORT0091.ICN" },
        { ICN::PORT0092, "PORT0092.ICN" },
        { ICN::PORT0093, "PORT0093.ICN" },
        { ICN::PORT0094, "PORT0094.ICN" },
        { ICN::PORT0095, "PORT0095.ICN" },
        { ICN::PORTCFLG, "PORTCFLG.ICN" },
        { ICN::PORTMEDI, "PORTMEDI.ICN" },
        { ICN::PORTXTRA, "PORTXTRA.ICN" },
        { ICN::PRIMSKIL, "PRIMSKIL.ICN" },
        { ICN::PUZZLE, "PUZZLE.ICN" },
        { ICN::QWIKHERO, "QWIKHERO.ICN" },
        { ICN::QWIKINFO, "QWIKINFO.ICN" },
        { ICN::QWIKTOWN, "QWIKTOWN.ICN" },
        { ICN::RADAR, "RADAR.ICN" },
        { ICN::R_BFLG32, "R-BFLG32.ICN" },
        { ICN::RECR2BKG, "RECR2BKG.ICN" },
        { ICN::RECRBKG, "RECRBKG.ICN" },
        { ICN::RECRUIT, "RECRUIT.ICN" },
        { ICN::REDBACK, "REDBACK.ICN" },
        { ICN::REDDEATH, "REDDEATH.ICN" },
        { ICN::REDFIRE, "REDFIRE.ICN" },
        { ICN::REQBKG, "REQBKG.ICN" },
        { ICN::REQSBKG, "REQSBKG.ICN" },
        { ICN::REQUEST, "REQUEST.ICN" },
        { ICN::REQUESTS, "REQUESTS.ICN" },
        { ICN::RESOURCE, "RESOURCE.ICN" },
        { ICN::RESSMALL, "RESSMALL.ICN" },
        { ICN::R_FLAG32, "R-FLAG32.ICN" },
        { ICN::ROAD, "ROAD.ICN" },
        { ICN::ROC, "ROC.ICN" },
        { ICN::ROGUE, "ROGUE.ICN" },
        { ICN::ROUTE, "ROUTE.ICN" },
        { ICN::SCENIBKG, "SCENIBKG.ICN" },
        { ICN::SCROLL2, "SCROLL2.ICN" },
        { ICN::SCROLLCN, "SCROLLCN.ICN" },
        { ICN::SCROLLE, "SCROLLE.ICN" },
        { ICN::SCROLL, "SCROLL.ICN" },
        { ICN::SECSKILL, "SECSKILL.ICN" },
        { ICN::SHADOW32, "SHADOW32.ICN" },
        { ICN::SHIELD, "SHIELD.ICN" },
        { ICN::SHNGANIM, "SHNGANIM.ICN" },
        { ICN::SKELETON, "SKELETON.ICN" },
        { ICN::SMALCLOD, "SMALCLOD.ICN" },
        { ICN::SMALFONT, "SMALFONT.ICN" },
        { ICN::SMALLBAR, "SMALLBAR.ICN" },
        { ICN::SORC32, "SORC32.ICN" },
        { ICN::SPANBKGE, "SPANBKGE.ICN" },
        { ICN::SPANBKG, "SPANBKG.ICN" },
        { ICN::SPANBTNE, "SPANBTNE.ICN" },
        { ICN::SPANBTN, "SPANBTN.ICN" },
        { ICN::SPANEL, "SPANEL.ICN" },
        { ICN::SPARKS, "SPARKS.ICN" },
        { ICN::SPELCO, "SPELCO.ICN" },
        { ICN::SPELLINF, "SPELLINF.ICN" },
        { ICN::SPELLINL, "SPELLINL.ICN" },
        { ICN::SPELLS, "SPELLS.ICN" },
        { ICN::SPRITE, "SPRITE.ICN" },
        { ICN::STELSKIN, "STELSKIN.ICN" },
        { ICN::STONBACK, "STONBACK.ICN" },
        { ICN::STONBAKE, "STONBAKE.ICN" },
        { ICN::STONEBAK, "STONEBAK.ICN" },
        { ICN::STONEBK2, "STONEBK2.ICN" },
        { ICN::STONSKIN, "STONSKIN.ICN" },
        { ICN::STORM, "STORM.ICN" },
        { ICN::STREAM, "STREAM.ICN" },
        { ICN::STRIP, "STRIP.ICN" },
        { ICN::SUNMOONE, "SUNMOONE.ICN" },
        { ICN::SUNMOON, "SUNMOON.ICN" },
        { ICN::SURDRBKE, "SURDRBKE.ICN" },
        { ICN::SURDRBKG, "SURDRBKG.ICN" },
        { ICN::SURRENDE, "SURRENDE.ICN" },
        { ICN::SURRENDR, "SURRENDR.ICN" },
        { ICN::SWAPBTN, "SWAPBTN.ICN" },
        { ICN::SWAPWIN, "SWAPWIN.ICN" },
        { ICN::SWORDSM2, "SWORDSM2.ICN" },
        { ICN::SWORDSMN, "SWORDSMN.ICN" },
        { ICN::SYSTEME, "SYSTEME.ICN" },
        { ICN::SYSTEM, "SYSTEM.ICN" },
        { ICN::TAVWIN, "TAVWIN.ICN" },
        { ICN::TENT, "TENT.ICN" },
        { ICN::TERRAINS, "TERRAINS.ICN" },
        { ICN::TEXTBACK, "TEXTBACK.ICN" },
        { ICN::TEXTBAK2, "TEXTBAK2.ICN" },
        { ICN::TEXTBAR, "TEXTBAR.ICN" },
        { ICN::TITANBLA, "TITANBLA.ICN" },
        { ICN::TITANBLU, "TITANBLU.ICN" },
        { ICN::TITANMSL, "TITANMSL.ICN" },
        { ICN::TOWNBKG0, "TOWNBKG0.ICN" },
        { ICN::TOWNBKG1, "TOWNBKG1.ICN" },
        { ICN::TOWNBKG2, "TOWNBKG2.ICN" },
        { ICN::TOWNBKG3, "TOWNBKG3.ICN" },
        { ICN::TOWNBKG4, "TOWNBKG4.ICN" },
        { ICN::TOWNBKG5, "TOWNBKG5.ICN" },
        { ICN::TOWNFIX, "TOWNFIX.ICN" },
        { ICN::TOWNNAME, "TOWNNAME.ICN" },
        { ICN::TOWNWIND, "TOWNWIND.ICN" },
        { ICN::TRADPOSE, "TRADPOSE.ICN" },
        { ICN::TRADPOST, "TRADPOST.ICN" },
        { ICN::TREASURY, "TREASURY.ICN" },
        { ICN::TREDECI, "TREDECI.ICN" },
        { ICN::TREEVIL, "TREEVIL.ICN" },
        { ICN::TREFALL, "TREFALL.ICN" },
        { ICN::TREFIR, "TREFIR.ICN" },
        { ICN::TREJNGL, "TREJNGL.ICN" },
        { ICN::TRESNOW, "TRESNOW.ICN" },
        { ICN::TROLL2, "TROLL2.ICN" },
        { ICN::TROLL, "TROLL.ICN" },
        { ICN::TROLLMSL, "TROLLMSL.ICN" },
        { ICN::TWNBBOAT, "TWNBBOAT.ICN" },
        { ICN::TWNBCAPT, "TWNBCAPT.ICN" },
        { ICN::TWNBCSTL, "TWNBCSTL.ICN" },
        { ICN::TWNBDOCK, "TWNBDOCK.ICN" },
        { ICN::TWNBDW_0, "TWNBDW_0.ICN" },
        { ICN::TWNBDW_1, "TWNBDW_1.ICN" },
        { ICN::TWNBDW_2, "TWNBDW_2.ICN" },
        { ICN::TWNBDW_3, "TWNBDW_3.ICN" },
        { ICN::TWNBDW_4, "TWNBDW_4.ICN" },
        { ICN::TWNBDW_5, "TWNBDW_5.ICN" },
        { ICN::TWNBEXT0, "TWNBEXT0.ICN" },
        { ICN::TWNBEXT1, "TWNBEXT1.ICN" },
        { ICN::TWNBEXT2, "TWNBEXT2.ICN" },
        { ICN::TWNBEXT3, "TWNBEXT3.ICN" },
        { ICN::TWNBLTUR, "TWNBLTUR.ICN" },
        { ICN::TWNBMAGE, "TWNBMAGE.ICN" },
        { ICN::TWNBMARK, "TWNBMARK.ICN" },
        { ICN::TWNBMOAT, "TWNBMOAT.ICN" },
        { ICN::TWNBRTUR, "TWNBRTUR.ICN" },
        { ICN::TWNBSPEC, "TWNBSPEC.ICN" },
        { ICN::TWNBSTAT, "TWNBSTAT.ICN" },
        { ICN::TWNBTENT, "TWNBTENT.ICN" },
        { ICN::TWNBTHIE, "TWNBTHIE.ICN" },
        { ICN::TWNBTVRN, "TWNBTVRN.ICN" },
        { ICN::TWNBUP_1, "TWNBUP_1.ICN" },
        { ICN::TWNBUP_3, "TWNBUP_3.ICN" },
        { ICN::TWNBUP_4, "TWNBUP_4.ICN" },
        { ICN::TWNBWEL2, "TWNBWEL2.ICN" },
        { ICN::TWNBWELL, "TWNBWELL.ICN" },
        { ICN::TWNKBOAT, "TWNKBOAT.ICN" },
        { ICN::TWNKCAPT, "TWNKCAPT.ICN" },
        { ICN::TWNKCSTL, "TWNKCSTL.ICN" },
        { ICN::TWNKDOCK, "TWNKDOCK.ICN" },
        { ICN::TWNKDW_0, "TWNKDW_0.ICN" },
        { ICN::TWNKDW_1, "TWNKDW_1.ICN" },
        { ICN::TWNKDW_2, "TWNKDW_2.ICN" },
        { ICN::TWNKDW_3, "TWNKDW_3.ICN" },
        { ICN::TWNKDW_4, "TWNKDW_4.ICN" },
        { ICN::TWNKDW_5, "TWNKDW_5.ICN" },
        { ICN::TWNKEXT0, "TWNKEXT0.ICN" },
        { ICN::TWNKEXT1, "TWNKEXT1.ICN" },
        { ICN::TWNKEXT2, "TWNKEXT2.ICN" },
        { ICN::TWNKLTUR, "TWNKLTUR.ICN" },
        { ICN::TWNKMAGE, "TWNKMAGE.ICN" },
        { ICN::TWNKMARK, "TWNKMARK.ICN" },
        { ICN::TWNKMOAT, "TWNKMOAT.ICN" },
        { ICN::TWNKRTUR, "TWNKRTUR.ICN" },
        { ICN::TWNKSPEC, "TWNKSPEC.ICN" },
        { ICN::TWNKSTAT, "TWNKSTAT.ICN" },
        { ICN::TWNKTENT, "TWNKTENT.ICN" },
        { ICN::TWNKTHIE, "TWNKTHIE.ICN" },
        { ICN::TWNKTVRN, "TWNKTVRN.ICN" },
        { ICN::TWNKUP_1, "TWNKUP_1.ICN" },
        { ICN::TWNKUP_2, "TWNKUP_2.ICN" },
        { ICN::TWNKUP_3, "TWNKUP_3.ICN" },
        { ICN::TWNKUP_4, "TWNKUP_4.ICN" },
        { ICN::TWNKUP_5, "TWNKUP_5.ICN" },
        { ICN::TWNKWEL2, "TWNKWEL2.ICN" },
        { ICN::TWNKWELL, "TWNKWELL.ICN" },
        { ICN::TWNNBOAT, "TWNNBOAT.ICN" },
        { ICN::TWNNCAPT, "TWNNCAPT.ICN" },
        { ICN::TWNNCSTL, "TWNNCSTL.ICN" },
        { ICN::TWNNDOCK, "TWNNDOCK.ICN" },
        { ICN::TWNNDW_0, "TWNNDW_0.ICN" },
        { ICN::TWNNDW_1, "TWNNDW_1.ICN" },
        { ICN::TWNNDW_2, "TWNNDW_2.ICN" },
        { ICN::TWNNDW_3, "TWNNDW_3.ICN" },
        { ICN::TWNNDW_4, "TWNNDW_4.ICN" },
        { ICN::TWNNDW_5, "TWNNDW_5.ICN" },
        { ICN::TWNNEXT0, "TWNNEXT0.ICN" },
        { ICN::TWNNLTUR, "TWNNLTUR.ICN" },
        { ICN::TWNNMAGE, "TWNNMAGE.ICN" },
        { ICN::TWNNMARK, "TWNNMARK.ICN" },
        { ICN::TWNNMOAT, "TWNNMOAT.ICN" },
        { ICN::TWNNRTUR, "TWNNRTUR.ICN" },
        { ICN::TWNNSPEC, "TWNNSPEC.ICN" },
        { ICN::TWNNSTAT, "TWNNSTAT.ICN" },
        { ICN::TWNNTENT, "TWNNTENT.ICN" },
        { ICN::TWNNTHIE, "TWNNTHIE.ICN" },
        { ICN::TWNNTVRN, "TWNNTVRN.ICN" },
        { ICN::TWNNUP_1, "TWNNUP_1.ICN" },
        { ICN::TWNNUP_2, "TWNNUP_2.ICN" },
        { ICN::TWNNUP_3, "TWNNUP_3.ICN" },
        { ICN::TWNNUP_4, "TWNNUP_4.ICN" },
        { ICN::TWNNWEL2, "TWNNWEL2.ICN" },
        { ICN::TWNNWELL, "TWNNWELL.ICN" },
        { ICN::TWNSBOAT, "TWNSBOAT.ICN" },
        { ICN::TWNSCAPT, "TWNSCAPT.ICN" },
        { ICN::TWNSCSTL, "TWNSCSTL.ICN" },
        { ICN::TWNSDOCK, "TWNSDOCK.ICN" },
        { ICN::TWNSDW_0, "TWNSDW_0.ICN" },
        { ICN::TWNSDW_1, "TWNSDW_1.ICN" },
        { ICN::TWNSDW_2, "TWNSDW_2.ICN" },
        { ICN::TWNSDW_3, "TWNSDW_3.ICN" },
        { ICN::TWNSDW_4, "TWNSDW_4.ICN" },
        { ICN::TWNSDW_5, "TWNSDW_5.ICN" },
        { ICN::TWNSEXT0, "TWNSEXT0.ICN" },
        { ICN::TWNSEXT1, "TWNSEXT1.ICN" },
        { ICN::TWNSLTUR, "TWNSLTUR.ICN" },
        { ICN::TWNSMAGE, "TWNSMAGE.ICN" },
        { ICN::TWNSMARK, "TWNSMARK.ICN" },
        { ICN::TWNSMOAT, "TWNSMOAT.ICN" },
        { ICN::TWNSRTUR, "TWNSRTUR.ICN" },
        { ICN::TWNSSPEC, "TWNSSPEC.ICN" },
        { ICN::TWNSSTAT, "TWNSSTAT.ICN" },
        { ICN::TWNSTENT, "TWNSTENT.ICN" },
        { ICN::TWNSTHIE, "TWNSTHIE.ICN" },
        { ICN::TWNSTVRN, "TWNSTVRN.ICN" },
        { ICN::TWNSUP_1, "TWNSUP_1.ICN" },
        { ICN::TWNSUP_2, "TWNSUP_2.ICN" },
        { ICN::TWNSUP_3, "TWNSUP_3.ICN" },
        { ICN::TWNSWEL2, "TWNSWEL2.ICN" },
        { ICN::TWNSWELL, "TWNSWELL.ICN" },
        { ICN::TWNWBOAT, "TWNWBOAT.ICN" },
        { ICN::TWNWCAPT, "TWNWCAPT.ICN" },
        { ICN::TWNWCSTL, "TWNWCSTL.ICN" },
        { ICN::TWNWDOCK, "TWNWDOCK.ICN" },
        { ICN::TWNWDW_0, "TWNWDW_0.ICN" },
        { ICN::TWNWDW_1, "TWNWDW_1.ICN" },
        { ICN::TWNWDW_2, "TWNWDW_2.ICN" },
        { ICN::TWNWDW_3, "TWNWDW_3.ICN" },
        { ICN::TWNWDW_4, "TWNWDW_4.ICN" },
        { ICN::TWNWDW_5, "TWNWDW_5.ICN" },
        { ICN::TWNWEXT0, "TWNWEXT0.ICN" },
        { ICN::TWNWLTUR, "TWNWLTUR.ICN" },
        { ICN::TWNWMAGE, "TWNWMAGE.ICN" },
        { ICN::TWNWMARK, "TWNWMARK.ICN" },
        { ICN::TWNWMOAT, "TWNWMOAT.ICN" },
        { ICN::TWNWRTUR, "TWNWRTUR.ICN" },
        { ICN::TWNWSPEC, "TWNWSPEC.ICN" },
        { ICN::TWNWSTAT, "TWNWSTAT.ICN" },
        { ICN::TWNWTENT, "TWNWTENT.ICN" },
        { ICN::TWNWTHIE, "TWNWTHIE.ICN" },
        { ICN::TWNWTVRN, "TWNWTVRN.ICN" },
        { ICN::TWNWUP_3, "TWNWUP_3.ICN" },
        { ICN::TWNWUP5B, "TWNWUP5B.ICN" },
        { ICN::TWNWUP_5, "TWNWUP_5.ICN" },
        { ICN::TWNWWEL2, "TWNWWEL2.ICN" },
        { ICN::TWNWWELL, "TWNWWELL.ICN" },
        { ICN::TWNZBOAT, "TWNZBOAT.ICN" },
        { ICN::TWNZCAPT, "TWNZCAPT.ICN" },
        { ICN::TWNZCSTL, "TWNZCSTL.ICN" },
        { ICN::TWNZDOCK, "TWNZDOCK.ICN" },
        { ICN::TWNZDW_0, "TWNZDW_0.ICN" },
        { ICN::TWNZDW_1, "TWNZDW_1.ICN" },
        { ICN::TWNZDW_2, "TWNZDW_2.ICN" },
        { ICN::TWNZDW_3, "TWNZDW_3.ICN" },
        { ICN::TWNZDW_4, "TWNZDW_4.ICN" },
        { ICN::TWNZDW_5, "TWNZDW_5.ICN" },
        { ICN::TWNZEXT0, "TWNZEXT0.ICN" },
        { ICN::TWNZLTUR, "TWNZLTUR.ICN" },
        { ICN::TWNZMAGE, "TWNZMAGE.ICN" },
        { ICN::TWNZMARK, "TWNZMARK.ICN" },
        { ICN::TWNZMOAT, "TWNZMOAT.ICN" },
        { ICN::TWNZRTUR, "TWNZRTUR.ICN" },
        { ICN::TWNZSPEC, "TWNZSPEC.ICN" },
        { ICN::TWNZSTAT, "TWNZSTAT.ICN" },
        { ICN::TWNZTENT, "TWNZTENT.ICN" },
        { ICN::TWNZTHIE, "TWNZTHIE.ICN" },
        { ICN::TWNZTVRN, "TWNZTVRN.ICN" },
        { ICN::TWNZUP_2, "TWNZUP_2.ICN" },
        { ICN::TWNZUP_4, "TWNZUP_4.ICN" },
        { ICN::TWNZUP_5, "TWNZUP_5.ICN" },
        { ICN::TWNZWEL2, "TWNZWEL2.ICN" },
        { ICN::TWNZWELL, "TWNZWELL.ICN" },
        { ICN::UNICORN, "UNICORN.ICN" },
        { ICN::VAMPIRE2, "VAMPIRE2.ICN" },
        { ICN::VAMPIRE, "VAMPIRE.ICN" },
        { ICN::VGENBKGE, "VGENBKGE.ICN" },
        { ICN::VGENBKG, "VGENBKG.ICN" },
        { ICN::VIEW_ALL, "VIEW_ALL.ICN" },
        { ICN::VIEWARME, "VIEWARME.ICN" },
        { ICN::VIEWARMY, "VIEWARMY.ICN" },
        { ICN::VIEWARSM, "VIEWARSM.ICN" },
        { ICN::VIEWDDOR, "VIEWDDOR.ICN" },
        { ICN::VIEWGEN, "VIEWGEN.ICN" },
        { ICN::VIEWHROS, "VIEWHROS.ICN" },
        { ICN::VIEWMINE, "VIEWMINE.ICN" },
        { ICN::VIEWPUZL, "VIEWPUZL.ICN" },
        { ICN::VIEWRSRC, "VIEWRSRC.ICN" },
        { ICN::VIEWRTFX, "VIEWRTFX.ICN" },
        { ICN::VIEWTWNS, "VIEWTWNS.ICN" },
        { ICN::VIEWWRLD, "VIEWWRLD.ICN" },
        { ICN::VWFLAG12, "VWFLAG12.ICN" },
        { ICN::VWFLAG4, "VWFLAG4.ICN" },
        { ICN::VWFLAG6, "VWFLAG6.ICN" },
        { ICN::WELEM, "WELEM.ICN" },
        { ICN::WELLBKG, "WELLBKG.ICN" },
        { ICN::WELLXTRA, "WELLXTRA.ICN" },
        { ICN::WINCMBBE, "WINCMBBE.ICN" },
        { ICN::WINCMBTB, "WINCMBTB.ICN" },
        { ICN::WINCMBT, "WINCMBT.ICN" },
        { ICN::WINLOSEB, "WINLOSEB.ICN" },
        { ICN::WINLOSEE, "WINLOSEE.ICN" },
        { ICN::WINLOSE, "WINLOSE.ICN" },
        { ICN::WOLF, "WOLF.ICN" },
        { ICN::WRLK32, "WRLK32.ICN" },
        { ICN::WZRD32, "WZRD32.ICN" },
        { ICN::X_IVY, "X_IVY.ICN" },
        { ICN::X_LOADCM, "X_LOADCM.ICN" },
        { ICN::X_CMPBKG, "X_CMPBKG.ICN" },
        { ICN::X_CMPBTN, "X_CMPBTN.ICN" },
        { ICN::X_CMPEXT, "X_CMPEXT.ICN" },
        { ICN::X_TRACK1, "X_TRACK1.ICN" },
        { ICN::X_TRACK2, "X_TRACK2.ICN" },
        { ICN::X_TRACK3, "X_TRACK3.ICN" },
        { ICN::X_TRACK4, "X_TRACK4.ICN" },
        { ICN::X_LOC1, "X_LOC1.ICN" },
        { ICN::X_LOC2, "X_LOC2.ICN" },
        { ICN::X_LOC3, "X_LOC3.ICN" },
        { ICN::XPRIMARY, "XPRIMARY.ICN" },
        { ICN::Y_BFLG32, "Y-BFLG32.ICN" },
        { ICN::Y_FLAG32, "Y-FLAG32.ICN" },
        { ICN::YINYANG, "YINYANG.ICN" },
        { ICN::ZOMBIE2, "ZOMBIE2.ICN" },
        { ICN::ZOMBIE, "ZOMBIE.ICN" },
    };
    // clang-format on

    static_assert( std::size( icnmap ) == 872 );
    // GetString uses an id as the row index without looking at the id stored in the row, so a row
    // out of place would give a wrong name. A new sheet needs its row at the position of its id
    // and a new count in the assertion above.
    static_assert( rowsFollowIds( icnmap ) );

    // A linear search, which is enough for the short lists used here; the longest has 19 values.
    // An empty list gives false.
    constexpr bool isOneOf( const uint32_t value, const std::initializer_list<uint32_t> values )
    {
        for ( const uint32_t item : values ) {
            if ( item == value ) {
                return true;
            }
        }
        return false;
    }
} // namespace

// Id 0 gives "UNKNOWN" and the last row is id 871; from 872 on the answer is "CUSTOM". The result
// points into static data, so the caller must not free it.
const char * ICN::GetString( const int icn )
{
    // Compared unsigned, so that negative ids are named like the generated sheets.
    if ( static_cast<uint32_t>( icn ) < std::size( icnmap ) ) {
        // The signed index is fine here: a negative id has become a huge unsigned number in the
        // test and failed it, as -1 turns into 4294967295.
        return icnmap[icn].name;
    }
    return "CUSTOM";
}

// Computes the sprite to show from a running counter, without any stored state: the same arguments
// give the same sprite. `start` is the base sprite of an animated object and `tick` advances the
// loop by one frame per step. Sheets either loop over a fixed range and ignore `start`, or loop
// over the sprites that follow it, in many cases only for listed bases. The result 0 stands for no
// animation, but for a few sheets sprite 0 is also a regular frame, so a caller has to know the
// sheet to tell these apart.
uint32_t ICN::AnimationFrame( const int icn, const uint32_t start, const uint32_t tick, const bool flag, const bool brannockSupported )
{
    // The number after each % is the length of the loop in frames. It has to match the sprites the
    // sheet really holds, because nothing here checks the result against the sheet.
    switch ( icn ) {
        case BTNSHNGL:
            // The base sprite is itself part of the loop: a start of 8 gives 8, 9, 10, 11 and then
            // 8 again.
            return start + tick % 4;
        // The six captain sheets share one loop of ten frames.
        case CMBTCAPB:
        case CMBTCAPK:
        case CMBTCAPN:
        case CMBTCAPS:
        case CMBTCAPW:
        case CMBTCAPZ:
            // The added 1 keeps sprite 0 out of the loop: tick 9 gives sprite 10 and tick 10 is
            // back at sprite 1. Many cases below use the same form with another length.
            return tick % 10 + 1;
        case CMBTFLE1:
            // Runs through sprites 1 to 43; tick 43 starts over at 1.
            return tick % 43 + 1;
        case CMBTFLE2:
            // Runs through sprites 1 to 26, so this sheet must not share a case with its
            // neighbours, whose loops are 43 and 25 frames long.
            return tick % 26 + 1;
        case CMBTFLE3:
            // One frame shorter than the loop above: tick 25 is already back at sprite 1, where
            // CMBTFLE2 would show sprite 26.
            return tick % 25 + 1;
        // The hero sheets fall into three groups by loop length: 18, 19 and 16 frames.
        case CMBTHROB:
        case CMBTHROZ:
            // Tick 35 leaves 17 and so shows sprite 18, the last of the loop.
            return tick % 18 + 1;
        case CMBTHROK:
        case CMBTHRON:
            // Tick 18 shows sprite 19, and tick 19 shows sprite 1.
            return tick % 19 + 1;
        case CMBTHROS:
        case CMBTHROW:
            // Tick 31 leaves 15 and shows sprite 16; tick 32 shows sprite 1.
            return tick % 16 + 1;
        case CMBTLOS1:
            // The three sheets of this series differ in length, 30, 29 and 22 frames, so each has
            // its own case. Here tick 59 shows sprite 30.
            return tick % 30 + 1;
        case CMBTLOS2:
            // Tick 29 shows sprite 1, while the sheet above would show sprite 30 at the same tick.
            return tick % 29 + 1;
        case CMBTLOS3:
            // Tick 44 is twice the length and shows sprite 1.
            return tick % 22 + 1;
        case CMBTSURR:
        case WINCMBT:
            // Sprites 1 to 20 for both sheets; tick 45 leaves 5 and shows sprite 6.
            return tick % 20 + 1;
        // These are the seven sheets GetFlagIcnId can return, so a flag loops the same way
        // whatever its colour.
        case HEROFL00:
        case HEROFL01:
        case HEROFL02:
        case HEROFL03:
        case HEROFL04:
        case HEROFL05:
        case HEROFL06:
            // No 1 is added, so the loop is sprites 0 to 4 and the result 0 is a real frame here.
            return tick % 5;
        case MINIMON:
            // Loops over the six sprites after the base and leaves out the base itself: a start of
            // 7 gives 8 to 13. Any start is accepted, so the caller must pass a true base sprite.
            return start + 1 + tick % 6;
        case OBJNCRCK:
            // Each listed value is a base sprite followed by its ten frames: 80 is followed by 81
            // to 90, and 91 is the next base. Where the distance is larger than 11, as from 124 to
            // 137, the sprites between belong to no loop.
            if ( isOneOf( start, { 80, 91, 102, 113, 124, 137, 148, 159, 170, 190, 202 } ) ) {
                // Start 80 at tick 23 gives 80 + 1 + 3 = 84.
                return start + 1 + tick % 10;
            }
            // A sprite that is not a listed base does not move. This includes the frames
            // themselves: passing 81 gives 0, not the next frame.
            return 0;
        case OBJNDIRT:
            // Ten blocks of four sprites, a base and three frames, without gaps: 153 has the
            // frames 154 to 156 and the last base, 189, has 190 to 192.
            if ( isOneOf( start, { 153, 157, 161, 165, 169, 173, 177, 181, 185, 189 } ) ) {
                // Start 157 at tick 5 gives 157 + 1 + 2 = 160.
                return start + 1 + tick % 3;
            }
            return 0;
        case OBJNDSRT:
            // Two blocks of seven sprites side by side: 54 with the frames 55 to 60, then 61 with
            // 62 to 67.
            if ( isOneOf( start, { 54, 61 } ) ) {
                return start + 1 + tick % 6;
            }
            return 0;
        case OBJNGRA2:
            // The first ten bases have three frames each and fill sprites 23 to 62 without gaps.
            // The blocks with six frames start right after, at 63.
            if ( isOneOf( start, { 23, 27, 31, 35, 39, 43, 47, 51, 55, 59 } ) ) {
                return start + 1 + tick % 3;
            }
            // Two lists because the loop length differs; no base is in both, so the order of the
            // tests does not matter. The frames of 84 end at 90, and 91 and 92 lie outside any
            // block.
            if ( isOneOf( start, { 63, 70, 77, 84, 93, 100, 107, 114 } ) ) {
                // Start 114 at tick 11 gives 114 + 1 + 5 = 120, the last frame of the last block.
                return start + 1 + tick % 6;
            }
            return 0;
        case OBJNHAUN:
            // Ignores the base and loops over sprites 0 to 14; as with the flags, 0 is one of the
            // frames.
            return tick % 15;
        case OBJNLAV2:
            // Sprite 0 is a real base here, with the frames 1 to 6, so a start of 0 must not be
            // treated as "nothing to animate" before the call.
            if ( isOneOf( start, { 0, 7, 14, 21 } ) ) {
                return start + 1 + tick % 6;
            }
            // The longer blocks have ten frames: 33 has 34 to 43. Sprite 66 is skipped, since the
            // frames of 55 end at 65 and the next base is 67.
            if ( isOneOf( start, { 33, 44, 55, 67 } ) ) {
                return start + 1 + tick % 10;
            }
            // Reached, for instance, for the bases 28 to 32, which lie between the two kinds of
            // block.
            return 0;
        case OBJNLAV3:
            // Every multiple of 15 up to 225: sixteen blocks of one base and fourteen frames,
            // which fill sprites 0 to 239.
            if ( isOneOf( start, { 0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150, 165, 180, 195, 210, 225 } ) ) {
                // Start 225 at tick 13 gives 239, the highest sprite this sheet's loops reach.
                return start + 1 + tick % 14;
            }
            return 0;
        case OBJNLAVA:
            // Three blocks of ten sprites; the frames of 98 are 99 to 107.
            if ( isOneOf( start, { 78, 88, 98 } ) ) {
                return start + 1 + tick % 9;
            }
            return 0;
        case OBJNMUL2:
            // The listed blocks are scattered over the sheet, with unrelated sprites between some
            // of them: the frames of 27 end at 33 and the next base of this list is 83.
            if ( isOneOf( start, { 27, 83, 90, 98, 105, 129, 166, 173, 180 } ) ) {
                return start + 1 + tick % 6;
            }
            // Single bases with a length of their own are tested apart from the list.
            if ( start == 61 ) {
                // The same as start + 1 + tick % 9 with the base put in: sprites 62 to 70.
                return tick % 9 + 62;
            }
            if ( start == 190 ) {
                // The one place where `flag` counts. When it is set, sprites 191 to 196 are
                // looped, so tick 8 gives 193; when it is not, the still sprite 197 is shown at
                // every tick.
                return flag ? tick % 6 + 191 : 197;
            }
            return 0;
        case OBJNMULT:
            // Three blocks of ten: 5 has the frames 6 to 14, 15 has 16 to 24 and 25 has 26 to 34.
            if ( isOneOf( start, { 5, 15, 25 } ) ) {
                return start + 1 + tick % 9;
            }
            // Eight frames each: 36 has 37 to 44 and 45 has 46 to 53. With the nine-frame loop
            // above, the last step of 36 would show sprite 45, which is the next base.
            if ( isOneOf( start, { 36, 45 } ) ) {
                return start + 1 + tick % 8;
            }
            // Six frames each. The frames of 104 end at 110 and the next base is 124, so a start
            // between these gives 0.
            if ( isOneOf( start, { 90, 97, 104, 124, 131 } ) ) {
                // Start 131 at tick 6 is back at its first frame, 132.
                return start + 1 + tick % 6;
            }
            return 0;
        case OBJNSNOW:
            // Six frames each: 4 has 5 to 10, and 184 has 185 to 190. The lists are ordered by
            // loop length, not by sprite, so these bases lie on both sides of the ones below.
            if ( isOneOf( start, { 4, 151, 162, 169, 177, 184 } ) ) {
                return start + 1 + tick % 6;
            }
            // Ten blocks of four sprites without gaps, from base 96 to the last frame, 135.
            if ( isOneOf( start, { 96, 100, 104, 108, 112, 116, 120, 124, 128, 132 } ) ) {
                return start + 1 + tick % 3;
            }
            return 0;
        case OBJNSWMP:
            // Ten blocks with six frames, not evenly spaced: 14 has the frames 15 to 20, sprite 21
            // is skipped and 22 is the next base. The distance between bases therefore cannot be
            // used to compute them.
            if ( isOneOf( start, { 0, 7, 14, 22, 34, 43, 51, 58, 67, 74 } ) ) {
                return start + 1 + tick % 6;
            }
            return 0;
        case OBJNWAT2:
            // Base 3 has the frames 4 to 9 and base 12 has 13 to 18.
            if ( isOneOf( start, { 3, 12 } ) ) {
                return start + 1 + tick % 6;
            }
            return 0;
        case OBJNWATR:
            // Sprite 0 is a base with the longest run before the next one: its eleven frames are 1
            // to 11, and 12 begins the first block of the list below.
            if ( start == 0 ) {
                return tick % 11 + 1;
            }
            // Six frames each. The list jumps from 111 to 188 and from 195 to 226, because the
            // blocks with fifteen and three frames tested below lie in those stretches.
            if ( isOneOf( start, { 12, 19, 38, 45, 55, 62, 69, 76, 83, 90, 97, 104, 111, 188, 195, 226, 233, 241, 248 } ) ) {
                return start + 1 + tick % 6;
            }
            // Four blocks of sixteen sprites without gaps: 118 has the frames 119 to 133 and 166
            // has 167 to 181.
            if ( isOneOf( start, { 118, 134, 150, 166 } ) ) {
                // Start 134 at tick 17 gives 134 + 1 + 2 = 137.
                return start + 1 + tick % 15;
            }
            // Six blocks of four sprites; the frames of 222 end at 225, just before the six-frame
            // base 226.
            if ( isOneOf( start, { 202, 206, 210, 214, 218, 222 } ) ) {
                return start + 1 + tick % 3;
            }
            return 0;
        case SHNGANIM:
            // Sprites 1 to 39; tick 39 starts over at 1.
            return tick % 39 + 1;
        case TAVWIN:
            // The loop starts at sprite 2, so sprites 0 and 1 are never returned: tick 19 gives 21
            // and tick 20 gives 2.
            return tick % 20 + 2;
        // The boat sheets of all six town kinds have the same nine frames and can share one case.
        case TWNBBOAT:
        case TWNKBOAT:
        case TWNNBOAT:
        case TWNSBOAT:
        case TWNWBOAT:
        case TWNZBOAT:
            // Tick 8 shows sprite 9, and tick 9 shows sprite 1.
            return tick % 9 + 1;
        // Town sheets with a loop of five frames. The grouping is by length only, so the same
        // building can be in another group for another town: TWNKCSTL is here, TWNBCSTL is among
        // those with six frames. A town sheet named in no case at all falls to the default and
        // stays still.
        case TWNBCAPT:
        case TWNBDOCK:
        case TWNBDW_3:
        case TWNBDW_4:
        case TWNBDW_5:
        case TWNBEXT0:
        case TWNBEXT1:
        case TWNBMOAT:
        case TWNBUP_3:
        case TWNBUP_4:
        case TWNKCSTL:
        case TWNKDOCK:
        case TWNKDW_0:
        case TWNKEXT0:
        case TWNKLTUR:
        case TWNKRTUR:
        case TWNKTHIE:
        case TWNKTVRN:
        case TWNNCSTL:
        case TWNNDOCK:
        case TWNNDW_2:
        case TWNNEXT0:
        case TWNNUP_2:
        case TWNSCAPT:
        case TWNSCSTL:
        case TWNSDOCK:
        case TWNSDW_0:
        case TWNSDW_1:
        case TWNSEXT0:
        case TWNSEXT1:
        case TWNSTHIE:
        case TWNSTVRN:
        case TWNSUP_1:
        case TWNSWEL2:
        case TWNWCAPT:
        case TWNWCSTL:
        case TWNWDOCK:
        case TWNWEXT0:
        case TWNWMOAT:
        case TWNZCSTL:
        case TWNZDOCK:
        case TWNZDW_0:
        case TWNZDW_2:
        case TWNZEXT0:
        case TWNZTHIE:
        case TWNZUP_2:
            // Sprites 1 to 5, whatever the base; tick 7 leaves 2 and shows sprite 3.
            return tick % 5 + 1;
        // The town sheets with one frame more. Moving a sheet between this group and the one above
        // either drops its last frame or asks for a sprite beyond its loop.
        case TWNBCSTL:
        case TWNKDW_2:
        case TWNKUP_2:
        case TWNNDW_5:
        case TWNNWEL2:
        case TWNWDW_0:
        case TWNWWEL2:
        case TWNZTVRN:
            // Tick 5 shows sprite 6, and tick 6 shows sprite 1.
            return tick % 6 + 1;
        case TWNBMAGE:
            // This town sheet is animated for base 4 only, with the eight sprites 5 to 12; any
            // other base gives 0.
            if ( start == 4 ) {
                // Tick 10 leaves 2 and shows sprite 7.
                return tick % 8 + 5;
            }
            return 0;
        case TWNKDW_4:
        case TWNKUP_4:
            // Sprites 1 to 7 for both sheets.
            return tick % 7 + 1;
        case TWNNMAGE:
            // Unlike TWNBMAGE, every base is accepted, and the five sprites after it are looped: a
            // start of 6 gives 7 to 11.
            return start + 1 + tick % 5;
        case X_LOC1:
            // Tested before the bases, so without the support every sprite of this sheet stays
            // still.
            if ( !brannockSupported ) {
                return 0;
            }
            // Bases with eight frames each. Most follow each other at a distance of 9, such as 4
            // and 13; sprite 49 is left out between 40 and 50, and the frames of 59 end at 67,
            // well before 85.
            if ( isOneOf( start, { 4, 13, 22, 31, 40, 50, 59, 85, 94, 103 } ) ) {
                return start + 1 + tick % 8;
            }
            return 0;
        case X_LOC2:
            // The same condition as for X_LOC1; it is repeated in each of the three cases because
            // each returns on its own.
            if ( !brannockSupported ) {
                return 0;
            }
            // Eight frames each: 10 has 11 to 18. Sprites 46 and 101 are skipped, since the next
            // bases are 47 and 102.
            if ( isOneOf( start, { 10, 19, 28, 37, 47, 56, 65, 74, 83, 92, 102 } ) ) {
                // Start 102 at tick 15 gives 102 + 1 + 7 = 110.
                return start + 1 + tick % 8;
            }
            return 0;
        case X_LOC3:
            if ( !brannockSupported ) {
                return 0;
            }
            // Eight frames each, and 0 is a real base again, with the frames 1 to 8. Sprites 9, 19
            // and 29 to 31 belong to no loop.
            if ( isOneOf( start, { 0, 10, 20, 32, 41, 50 } ) ) {
                return start + 1 + tick % 8;
            }
            // Bases at a distance of 6 with only four frames each, so the last sprite of every
            // block is not shown by the loop: 60 has the frames 61 to 64, and 65 is left out.
            if ( isOneOf( start, { 60, 66, 72, 78, 84, 90, 96, 102 } ) ) {
                // Start 102 at tick 3 gives 106.
                return start + 1 + tick % 4;
            }
            return 0;
        default:
            // Any sheet not named above, including negative ids, has no animation.
            return 0;
    }
}

// Tells whether one sprite of a sheet belongs to the set listed for that sheet. It takes the
// sprite's own index, not the base of its animation, so frames computed by AnimationFrame have to
// be covered by the ranges one by one. Sheets without a case give false.
bool ICN::HighlyObjectSprite( const int icn, const uint32_t index )
{
    switch ( icn ) {
        case OBJNDIRT:
            // Covers the frames of base 153, then base 157 and its frames. Base 153 itself is not
            // in the range, so it gives false while its frames give true.
            return index >= 154 && index <= 160;
        case OBJNGRA2:
            // The same pattern as for OBJNDIRT: the frames of base 23, then base 27 with 28 to 30.
            return index >= 24 && index <= 30;
        case OBJNLAV2:
        case OBJNLAV3:
            // Every sprite of these two sheets belongs to the set, so the index is not looked at,
            // not even when it lies beyond the sheet.
            return true;
        case OBJNMUL2:
            // Single sprites with gaps between them: 38 and 40 are in the set, 39 is not.
            return isOneOf( index, { 35, 37, 38, 40, 41, 59, 82 } );
        case OBJNMULT:
            // 36 to 44 is an animated block with its base and all eight frames; 117 and 118 lie
            // outside the animated blocks.
            return ( index >= 36 && index <= 44 ) || index == 117 || index == 118;
        case OBJNSNOW:
            // The frames of base 96, then base 100 and its frames, plus the single sprite 161.
            // Base 96 is left out.
            return ( index >= 97 && index <= 103 ) || index == 161;
        case OBJNSWMP:
            // The six frames of base 34 are 35 to 40; 41 and 42 follow them and are no frames of
            // any loop.
            return index >= 35 && index <= 42;
        case OBJNTOWN:
            // Six runs whose positions repeat every 32 sprites. The first begins at 1, so sprite 0
            // gives false, while 32, 64, 96, 128 and 160 give true. Each run ends 5 after its
            // multiple of 32: 37 is in, 38 is out.
            return ( index >= 1 && index <= 5 ) || ( index >= 32 && index <= 37 ) || ( index >= 64 && index <= 69 ) ||
                   ( index >= 96 && index <= 101 ) || ( index >= 128 && index <= 133 ) || ( index >= 160 && index <= 165 );
        default:
            return false;
    }
}

// Maps a hero id to the sheet with the hero's portrait. UNKNOWN comes back for ids without one, so
// the result has to be checked before it is used as a sheet.
int ICN::PORTxxxx( const int hero )
{
    if ( hero >= 0 && hero <= 70 ) {
        // Works because the ids from PORT0000 to PORT0070 are consecutive: hero 70 gives PORT0070.
        // Inserting an id into that run would shift the portraits of the heroes after it.
        return PORT0000 + hero;
    }
    // Hero 71 has no portrait of its own (476 + 71 is "PORT0090.ICN") and shares
    // that of hero 59.
    if ( hero == 71 ) {
        return PORT0059;
    }
    // Negative ids and those from 72 on end here. PORT0090 to PORT0095 cannot be reached through
    // this function.
    return UNKNOWN;
}

// Picks the castle sheet of a race. The race has to be exactly one of the six values; anything
// else gives UNKNOWN, which is row 0 of the name table and not a sheet to draw.
int ICN::Get4Castle( const int race )
{
    switch ( race ) {
        case Race::KNIGHT:
            // The last letter names the town kind, and the town and captain sheets use the same
            // letters: K, B, S, W, Z and N. W is the Warlock and Z the Wizard, which are easily
            // swapped.
            return CASTLEK;
        case Race::BARBARIAN:
            return CASTLEB;
        case Race::SORCERESS:
            return CASTLES;
        case Race::WARLOCK:
            return CASTLEW;
        case Race::WIZARD:
            return CASTLEZ;
        case Race::NECROMANCER:
            return CASTLEN;
        default:
            return UNKNOWN;
    }
}

// The same selection for the building sheets, with the same fallback. These ids spell the race out
// in short form instead of ending in the town letter, so they cannot be derived from Get4Castle's
// result.
int ICN::Get4Building( const int race )
{
    switch ( race ) {
        case Race::KNIGHT:
            return CSTLKNGT;
        case Race::BARBARIAN:
            return CSTLBARB;
        case Race::SORCERESS:
            return CSTLSORC;
        case Race::WARLOCK:
            return CSTLWRLK;
        case Race::WIZARD:
            return CSTLWZRD;
        case Race::NECROMANCER:
            return CSTLNECR;
        default:
            return UNKNOWN;
    }
}

// The same selection for the captain sheets of the CSTLCAP series. The CMBTCAP sheets, which
// AnimationFrame loops, are a different series; the sheets returned here have no case there and so
// stay still.
int ICN::Get4Captain( const int race )
{
    switch ( race ) {
        case Race::KNIGHT:
            return CSTLCAPK;
        case Race::BARBARIAN:
            return CSTLCAPB;
        case Race::SORCERESS:
            return CSTLCAPS;
        case Race::WARLOCK:
            return CSTLCAPW;
        case Race::WIZARD:
            return CSTLCAPZ;
        case Race::NECROMANCER:
            return CSTLCAPN;
        default:
            return UNKNOWN;
    }
}

// Picks the flag sheet for a player colour. Unlike the race functions it does not return UNKNOWN,
// so the result can be passed on to AnimationFrame without a check.
int ICN::GetFlagIcnId( const int color )
{
    switch ( color ) {
        case Color::BLUE:
            // The sheets are numbered in the order blue, green, red, yellow, orange, purple. The
            // mapping is spelled out case by case, so it does not depend on the numeric values of
            // the colours.
            return HEROFL00;
        case Color::GREEN:
            return HEROFL01;
        case Color::RED:
            return HEROFL02;
        case Color::YELLOW:
            return HEROFL03;
        case Color::ORANGE:
            return HEROFL04;
        case Color::PURPLE:
            return HEROFL05;
        default:
            // Every value that is not exactly one of the six colours, such as no colour at all,
            // gets the seventh sheet.
            return HEROFL06;
    }
}

// Fills in the last argument from the settings on each call, so a changed setting takes effect at
// once. The full form above does not touch the settings, so code that has the answer already, or
// runs without settings, can call that one directly.
uint32_t ICN::AnimationFrame( const int icn, const uint32_t start, const uint32_t tick, const bool flag )
{
    return AnimationFrame( icn, start, tick, flag, Settings::Get().isBrannockSupported() );
}
