/*
 * Keeps the fixed table of artifacts and answers for an Artifact by using its id as the row
 * number: name, texts, bonus, level and worth. Levels depend on the edition of the current map, so
 * the settings must describe that map before artifacts are valued or drawn. Random draws share one
 * byte of marks per row, which outlives a game; ResetArtifactsForGame therefore has to run before
 * the first draw of a new one. Random map sprites go through the same draws, and the stream
 * operators save an artifact and check its id on loading.
 */
#include "artifact.h"

#include <array>
#include <vector>

#include "logging.h"
#include "maps_fileinfo.h"
#include "mp2.h"
#include "rand.h"
#include "serialize.h"
#include "settings.h"
#include "spell.h"
#include "tools.h"
#include "translations.h"

namespace {
    // One row of the table below. The row number is the artifact id, so the rows must stay in the
    // order of the ids: saved records hold that number, and map sprite numbers are turned into it
    // by arithmetic. The array size is written out, so a row too many does not compile, while a
    // row too few would leave a zeroed one with null texts at the end.
    struct ArtifactStats
    {
        // Translation keys.
        const char * name;
        // The level bits on any map; an expansion artifact gains expansionLevel on maps of its edition.
        uint8_t level;
        // Artifact::Level ORs this into level on expansion maps. It is non-zero in rows 86 to 102
        // and 0 in the others, whose level is therefore the same on both editions.
        uint8_t expansionLevel;
        // Artifact::Type returns this number unchanged. It has no say in how value is scaled;
        // ExtraValue goes by the id alone.
        uint8_t type;
        // The bonus amount before the gold artifacts' scaling (see Artifact::ExtraValue).
        uint8_t value;
        // Translation keys.
        const char * description;
        // Null where there is no story: rows 0 to 7, 81 to 85 and 103. It has to be tested before
        // it is translated.
        const char * discovery;
    };

    // A row: name, level, expansion level, bonus kind, bonus value, description, discovery story.
    // clang-format off
    constexpr std::array<ArtifactStats, 104> artifacts{ {
        // 0
        { "Ultimate Book of Knowledge", 8, 0, 3, 12,
          "The %{name} increases your knowledge by %{count}.",
          nullptr },
        // 1
        { "Ultimate Sword of Dominion", 8, 0, 3, 12,
          "The %{name} increases your attack skill by %{count}.",
          nullptr },
        // 2
        { "Ultimate Cloak of Protection", 8, 0, 3, 12,
          "The %{name} increases your defense skill by %{count}.",
          nullptr },
        // 3
        { "Ultimate Wand of Magic", 8, 0, 3, 12,
          "The %{name} increases your spell power by %{count}.",
          nullptr },
        // 4
        { "Ultimate Shield", 8, 0, 3, 6,
          "The %{name} increases your attack and defense skills by %{count} each.",
          nullptr },
        // 5
        { "Ultimate Staff", 8, 0, 3, 6,
          "The %{name} increases your spell power and knowledge by %{count} each.",
          nullptr },
        // 6
        { "Ultimate Crown", 8, 0, 3, 4,
          "The %{name} increases each of your basic skills by %{count} points.",
          nullptr },
        // 7
        { "Golden Goose", 8, 0, 2, 10,
          "The %{name} brings in an income of %{count} gold per day.",
          nullptr },
        // 8
        { "Arcane Necklace of Magic", 4, 0, 3, 4,
          "The %{name} increases your spell power by %{count}.",
          "A hermit living in a hollow tree trades you a necklace of tiny runestones for a day of honest work. As you fasten it, your thoughts grow sharp and bright." },
        // 9
        { "Caster's Bracelet of Magic", 2, 0, 3, 2,
          "The %{name} increases your spell power by %{count}.",
          "Tangled in the roots of a fallen oak you find a silver bracelet. Sparks dance over your fingers the moment you slip it on." },
        // 10
        { "Mage's Ring of Power", 2, 0, 3, 2,
          "The %{name} increases your spell power by %{count}.",
          "An apprentice mage, fleeing from his furious master, presses a ring into your hand and begs you to keep it far away from the tower." },
        // 11
        { "Witch's Broach of Magic", 4, 0, 3, 3,
          "The %{name} increases your spell power by %{count}.",
          "Among the ashes of a burnt cottage lies a blackened broach, untouched by the flames. You feel a faint hum of magic as you pin it to your cloak." },
        // 12
        { "Medal of Valor", 1, 0, 1, 1,
          "The %{name} increases your morale.",
          "You come upon a fallen soldier with a medal still pinned to his chest. You bury him with honor and keep the medal to remember his valor." },
        // 13
        { "Medal of Courage", 1, 0, 1, 1,
          "The %{name} increases your morale.",
          "A village elder awards you a medal for driving off the wolves that plagued his flock. Your troops cheer when they see it." },
        // 14
        { "Medal of Honor", 1, 0, 1, 1,
          "The %{name} increases your morale.",
          "Beside the road stands a small shrine to the heroes of an old war. A medal rests on its altar, and a voice on the wind bids you take it." },
        // 15
        { "Medal of Distinction", 1, 0, 1, 1,
          "The %{name} increases your morale.",
          "A retired general, too old to ride, gives you the medal he won in his last campaign and wishes you better fortune than his." },
        // 16
        { "Fizbin of Misfortune", 32, 0, 1, 2,
          "The %{name} greatly decreases your morale by %{count}.",
          "A grinning peddler sells you a strange trinket for a single copper. Too late you notice the dark aura around it and the sullen looks of your troops." },
        // 17
        { "Thunder Mace of Dominion", 1, 0, 3, 1,
          "The %{name} increases your attack skill by %{count}.",
          "Thunder rolls from a clear sky as you pull a heavy mace out of a cleft in the rock." },
        // 18
        { "Armored Gauntlets of Protection", 1, 0, 3, 1,
          "The %{name} increase your defense skill by %{count}.",
          "Hanging from the branch of a dead tree is a pair of steel gauntlets, polished and unrusted despite the rain." },
        // 19
        { "Defender Helm of Protection", 1, 0, 3, 1,
          "The %{name} increases your defense skill by %{count}.",
          "In the ruins of a watchtower you find a sturdy helm bearing the crest of a long-forgotten order of guardians." },
        // 20
        { "Giant Flail of Dominion", 1, 0, 3, 1,
          "The %{name} increases your attack skill by %{count}.",
          "You stumble over the chain of a giant flail half buried in the mud of an old battlefield. It takes two of your men to lift it." },
        // 21
        { "Ballista of Quickness", 4, 0, 0, 1,
          "The %{name} lets your catapult fire twice per combat round.",
          "A traveling engineer shows you an ingenious set of gears and pulleys for your siege engines, and leaves it with you in thanks for your protection." },
        // 22
        { "Stealth Shield of Protection", 2, 0, 3, 2,
          "The %{name} increases your defense skill by %{count}.",
          "Propped against a mossy boulder is a shield that seems to vanish into its surroundings. Only when you touch it do you see it clearly." },
        // 23
        { "Dragon Sword of Dominion", 4, 0, 3, 3,
          "The %{name} increases your attack skill by %{count}.",
          "Deep in a cave you find the bones of a dragon and, buried between its ribs, a sword that still glows with the heat of dragon fire." },
        // 24
        { "Power Axe of Dominion", 2, 0, 3, 2,
          "The %{name} increases your attack skill by %{count}.",
          "A woodsman's axe lies in a stump that no one could split. When you pull it free, the stump falls apart and the axe hums with power." },
        // 25
        { "Divine Breastplate of Protection", 4, 0, 3, 3,
          "The %{name} increases your defense skill by %{count}.",
          "A choir of voices sings as you approach an abandoned chapel. On its altar lies a shining breastplate, waiting for a worthy bearer." },
        // 26
        { "Minor Scroll of Knowledge", 2, 0, 3, 2,
          "The %{name} increases your knowledge by %{count}.",
          "A scholar on the road gives you a small scroll of lore in exchange for an escort to the next town." },
        // 27
        { "Major Scroll of Knowledge", 4, 0, 3, 3,
          "The %{name} increases your knowledge by %{count}.",
          "In the library of a ruined abbey you find a scroll sealed with wax. Its pages are filled with knowledge long thought lost." },
        // 28
        { "Superior Scroll of Knowledge", 4, 0, 3, 4,
          "The %{name} increases your knowledge by %{count}.",
          "A wise woman living by the river hands you a scroll written in a tongue you have never seen, yet every word becomes clear as you read it." },
        // 29
        { "Foremost Scroll of Knowledge", 4, 0, 3, 5,
          "The %{name} increases your knowledge by %{count}.",
          "At the top of a lonely tower sits an old sage, who hands you the finest scroll of his collection before he fades into thin air." },
        // 30
        { "Endless Sack of Gold", 4, 0, 2, 100,
          "The %{name} provides you with %{count} gold per day.",
          "Hidden under a pile of rags in a beggar's hut is a sack full of gold. No matter how much you take out of it, the sack stays full." },
        // 31
        { "Endless Bag of Gold", 4, 0, 2, 75,
          "The %{name} provides you with %{count} gold per day.",
          "A leprechaun caught in a bramble rewards you for freeing him with a small bag of gold that never empties." },
        // 32
        { "Endless Purse of Gold", 2, 0, 2, 50,
          "The %{name} provides you with %{count} gold per day.",
          "You find a purse lying in the road. You spend its coins at the next market, only to find it full again the next morning." },
        // 33
        { "Nomad Boots of Mobility", 4, 0, 3, 0,
          "The %{name} increase your movement on land.",
          "A band of nomads, grateful for the water you share with them, gives you a pair of boots that make the miles fly by." },
        // 34
        { "Traveler's Boots of Mobility", 4, 0, 3, 0,
          "The %{name} increase your movement on land.",
          "A weary pilgrim gives you his boots before he enters the monastery, saying he will not need them again. They feel light as feathers." },
        // 35
        { "Lucky Rabbit's Foot", 1, 0, 1, 1,
          "The %{name} increases your luck in combat.",
          "Your scouts catch a white rabbit that escapes every trap but yours. Its foot, they say, will bring you luck." },
        // 36
        { "Golden Horseshoe", 1, 0, 1, 1,
          "The %{name} increases your luck in combat.",
          "A horseshoe lies glinting in the grass of a meadow. It is made of pure gold and feels warm to the touch." },
        // 37
        { "Gambler's Lucky Coin", 1, 0, 1, 1,
          "The %{name} increases your luck in combat.",
          "A gambler who lost everything else stakes his lucky coin against you, and loses it too. It seems to have been waiting for you." },
        // 38
        { "Four-Leaf Clover", 1, 0, 1, 1,
          "The %{name} increases your luck in combat.",
          "In the middle of a patch of dead and dry vegetation, to your surprise you find a healthy green four-leaf clover." },
        // 39
        { "True Compass of Mobility", 4, 0, 3, 0,
          "The %{name} increases your movement on land and sea.",
          "A dying navigator presses a compass into your hands. Its needle points not north but wherever you wish to go." },
        // 40
        { "Sailor's Astrolabe of Mobility", 2, 0, 3, 0,
          "The %{name} increases your movement on sea.",
          "The tide has washed an astrolabe onto the beach. When you hold it up to the stars, the way across the sea becomes plain." },
        // 41
        { "Evil Eye", 2, 0, 0, 0,
          "The %{name} reduces the casting cost of curse spells by half.",
          "A witch curses you as you pass her hut, then drops dead in the middle of her spell. Among her belongings you find a glass eye that watches you." },
        // 42
        { "Enchanted Hourglass", 1, 0, 0, 2,
          "The %{name} extends the duration of all your spells by %{count} turns.",
          "An old clockmaker gives you an hourglass whose sand flows as slowly as you wish, and asks only that you never break it." },
        // 43
        { "Gold Watch", 2, 0, 0, 0,
          "The %{name} doubles the effectiveness of your hypnotize spells.",
          "You find a gold watch on the body of a court magician. Its ticking makes your head swim pleasantly." },
        // 44
        { "Skullcap", 2, 0, 0, 0,
          "The %{name} halves the casting cost of all mind influencing spells.",
          "A mad bard sells you a worn leather skullcap, swearing that whoever wears it can bend the minds of others." },
        // 45
        { "Ice Cloak", 1, 0, 0, 50,
          "The %{name} halves all damage your troops take from cold spells.",
          "Frozen in a block of ice at the mouth of a cave is a cloak of pale blue fur. When you thaw it out, the cold does not touch you." },
        // 46
        { "Fire Cloak", 1, 0, 0, 50,
          "The %{name} halves all damage your troops take from fire spells.",
          "A cloak of red silk lies in the middle of a burnt clearing, unscorched. The embers around it die when you pick it up." },
        // 47
        { "Lightning Helm", 1, 0, 0, 50,
          "The %{name} halves all damage your troops take from lightning spells.",
          "A bolt of lightning strikes the ground at your feet. When the smoke clears, a helm lies in the crater, crackling with sparks." },
        // 48
        { "Evercold Icicle", 2, 0, 0, 50,
          "The %{name} causes your cold spells to do %{count} percent more damage to enemy troops.",
          "In a cavern where the air never warms you break off an icicle that does not melt, however long you hold it." },
        // 49
        { "Everhot Lava Rock", 2, 0, 0, 50,
          "The %{name} causes your fire spells to do %{count} percent more damage to enemy troops.",
          "A stone glowing like a live coal sits by the roadside. It burns nothing but your enemies' hopes." },
        // 50
        { "Lightning Rod", 2, 0, 0, 50,
          "The %{name} causes your lightning spells to do %{count} percent more damage to enemy troops.",
          "On the roof of an abandoned mill stands an iron rod that draws the lightning to itself. You take it down and carry it with you." },
        // 51
        { "Snake-Ring", 1, 0, 0, 0,
          "The %{name} halves the casting cost of all your bless spells.",
          "A green snake bars your path, then bites its own tail and turns into a ring of green jade." },
        // 52
        { "Ankh", 2, 0, 0, 0,
          "The %{name} doubles the effectiveness of all your resurrect and animate spells.",
          "In the tomb of an ancient priest you find an ankh of gold still pulsing with the power over life and death." },
        // 53
        { "Book of Elements", 2, 0, 0, 0,
          "The %{name} doubles the effectiveness of all your summoning spells.",
          "A library burns in the distance. By the time you arrive only one book remains, its pages unharmed and humming with elemental power." },
        // 54
        { "Elemental Ring", 2, 0, 0, 0,
          "The %{name} halves the casting cost of all summoning spells.",
          "Four small stones of red, blue, brown and white lie in a circle in a clearing. As you gather them they fuse into a single ring." },
        // 55
        { "Holy Pendant", 1, 0, 0, 0,
          "The %{name} makes all your troops immune to curse spells.",
          "A monk on pilgrimage blesses you and your troops and hangs a holy pendant around your neck." },
        // 56
        { "Pendant of Free Will", 1, 0, 0, 0,
          "The %{name} makes all your troops immune to hypnotize spells.",
          "A slave you free from a band of brigands gives you the only thing he owns: a pendant that no master could ever take from him." },
        // 57
        { "Pendant of Life", 1, 0, 0, 0,
          "The %{name} makes all your troops immune to death spells.",
          "Beside a spring of clear water you find a pendant shaped like a beating heart." },
        // 58
        { "Serenity Pendant", 1, 0, 0, 0,
          "The %{name} makes all your troops immune to berserk spells.",
          "The still waters of a mountain lake give up a pendant of polished stone. Holding it calms even the angriest of your soldiers." },
        // 59
        { "Seeing-eye Pendant", 1, 0, 0, 0,
          "The %{name} makes all your troops immune to blindness spells.",
          "A blind fortune teller hands you a pendant in the shape of an open eye, saying she no longer needs it." },
        // 60
        { "Kinetic Pendant", 1, 0, 0, 0,
          "The %{name} makes all your troops immune to paralyze spells.",
          "A pendant hangs from a branch, turning and swaying though there is no wind. When you take it, your limbs feel quick and free." },
        // 61
        { "Pendant of Death", 1, 0, 0, 0,
          "The %{name} makes all your troops immune to holy spells.",
          "In a crypt whose dead never rose you find a black pendant clasped in the hands of a skeleton." },
        // 62
        { "Wand of Negation", 4, 0, 0, 0,
          "The %{name} protects your troops from the Dispel Magic spell.",
          "A fallen wizard's staff lies broken in two. Among the pieces you find a plain wand that makes every spell around it falter." },
        // 63
        { "Golden Bow", 1, 0, 0, 50,
          "The %{name} eliminates the %{count} percent penalty for your troops shooting past obstacles (e.g. castle walls).",
          "A master archer, too old to draw his bow, gives it to you after you best him in a contest of skill." },
        // 64
        { "Telescope", 1, 0, 4, 1,
          "The %{name} increases the amount of terrain your hero reveals when adventuring by %{count} extra square.",
          "An astronomer who watches the stars from a hilltop gives you a small telescope. Through it you see much farther than before." },
        // 65
        { "Statesman's Quill", 1, 0, 0, 10,
          "The %{name} reduces the cost of surrender to %{count} percent of the total cost of troops you have in your army.",
          "A retired diplomat gives you his quill. Letters written with it, he says, can talk any army into an honorable surrender." },
        // 66
        { "Wizard's Hat", 4, 0, 0, 10,
          "The %{name} increases the duration of your spells by %{count} turns.",
          "A traveling magician leaves his hat behind at an inn. When you try it on, your spells seem to last forever." },
        // 67
        { "Power Ring", 2, 0, 4, 2,
          "The %{name} returns %{count} extra spell points per day to your hero.",
          "In the ruins of a mage's tower you find a ring of dull iron that fills you with fresh strength every morning." },
        // 68
        { "Ammo Cart", 2, 0, 0, 0,
          "The %{name} provides endless ammunition for all your troops that shoot.",
          "A wagon full of arrows and bolts has lost its driver on the road. No matter how many your archers take, it stays full." },
        // 69
        { "Tax Lien", 32, 0, 2, 25,
          "The %{name} costs you %{count} gold pieces per day.",
          "A smiling tax collector hands you an official-looking paper as you pass the border. Only later do you read that it binds you to pay a fee every day." },
        // 70
        { "Hideous Mask", 32, 0, 0, 0,
          "The %{name} prevents all 'wandering' armies from joining your hero.",
          "In an abandoned theater you find a mask so hideous that your own troops shudder when you put it on. Wandering armies will want nothing to do with you now." },
        // 71
        { "Endless Pouch of Sulfur", 4, 0, 2, 1,
          "The %{name} provides %{count} unit of sulfur per day.",
          "A crack in a volcano's side gives off a yellow smoke. Beneath it lies a pouch that fills itself with sulfur." },
        // 72
        { "Endless Vial of Mercury", 4, 0, 2, 1,
          "The %{name} provides %{count} unit of mercury per day.",
          "An alchemist's laboratory lies in ruins, but one vial remains unbroken, and it is never empty of mercury." },
        // 73
        { "Endless Pouch of Gems", 4, 0, 2, 1,
          "The %{name} provides %{count} unit of gems per day.",
          "A gem merchant who was robbed on the road offers you a small pouch in thanks for your help. Each day a few gems appear in it." },
        // 74
        { "Endless Cord of Wood", 2, 0, 2, 1,
          "The %{name} provides %{count} unit of wood per day.",
          "A woodcutter's ghost hands you a cord of wood and vanishes. However much wood you take from it, the cord stays whole." },
        // 75
        { "Endless Cart of Ore", 2, 0, 2, 1,
          "The %{name} provides %{count} unit of ore per day.",
          "An old miner's cart stands at the end of a collapsed tunnel. Every day it is full of ore again." },
        // 76
        { "Endless Pouch of Crystal", 4, 0, 2, 1,
          "The %{name} provides %{count} unit of crystal per day.",
          "At the bottom of a well you find a pouch that shines with a crystal light. Every morning it holds new crystal." },
        // 77
        { "Spiked Helm", 2, 0, 3, 1,
          "The %{name} increases your attack and defense skills by %{count} each.",
          "You find a helm covered in iron spikes on the body of a barbarian chieftain. Your enemies will think twice before they strike you." },
        // 78
        { "Spiked Shield", 4, 0, 3, 2,
          "The %{name} increases your attack and defense skills by %{count} each.",
          "A knight defeated in a duel leaves his spiked shield behind, too ashamed to carry it any longer." },
        // 79
        { "White Pearl", 2, 0, 3, 1,
          "The %{name} increases your spell power and knowledge by %{count} each.",
          "A pearl diver offers you the finest white pearl he has ever brought up from the sea." },
        // 80
        { "Black Pearl", 4, 0, 3, 2,
          "The %{name} increases your spell power and knowledge by %{count} each.",
          "A black pearl rolls out of an oyster you open for your supper. You feel its dark power at once." },
        // 81
        { "Magic Book", 32, 0, 0, 0,
          "The %{name} enables you to cast spells.",
          nullptr },
        // 82
        { "Dummy 1", 0, 0, 0, 0,
          "The reserved artifact.",
          nullptr },
        // 83
        { "Dummy 2", 0, 0, 0, 0,
          "The reserved artifact.",
          nullptr },
        // 84
        { "Dummy 3", 0, 0, 0, 0,
          "The reserved artifact.",
          nullptr },
        // 85
        { "Dummy 4", 0, 0, 0, 0,
          "The reserved artifact.",
          nullptr },
        // 86
        { "Spell Scroll", 16, 32, 0, 0,
          "This %{name} gives your hero the ability to cast the %{spell} spell.",
          "You find a dusty scroll in an old chest. A spell is written on it, waiting to be cast." },
        // 87
        { "Arm of the Martyr", 16, 4, 3, 3,
          "The %{name} increases your spell power by %{count} but adds the undead morale penalty.",
          "Beside an ancient altar lies an arm of bone wrapped in gold. Power flows into you as you take it, but your troops grow uneasy." },
        // 88
        { "Breastplate of Anduran", 16, 32, 3, 5,
          "The %{name} increases your defense by %{count}.",
          "In the ruins of a castle you find a breastplate bearing the crest of Anduran, the great king of old." },
        // 89
        { "Broach of Shielding", 16, 32, 3, 50,
          "The %{name} provides %{count} percent protection from Armageddon and Elemental Storm, but decreases spell power by 2.",
          "A broach of dark glass lies in the dust of a ruined temple. It wards off the fury of the heavens, but your spells feel weaker with it." },
        // 90
        { "Battle Garb of Anduran", 16, 32, 0, 5,
          "The %{name} combines the powers of the three Anduran artifacts.  It provides maximum luck and morale for your troops and gives you the Town Portal spell.",
          "Out of pity for a poor peasant, you purchase a chest of old junk they are hawking for too much gold. Later, as you search through it, you find it contains the 3 pieces of the legendary battle garb of Anduran!" },
        // 91
        { "Crystal Ball", 16, 4, 0, 0,
          "The %{name} lets you get more specific information about monsters, enemy heroes, and castles nearby the hero who holds it.",
          "A seer's tent stands empty at the crossroads. On her table lies a crystal ball in which you see faraway lands and their lords." },
        // 92
        { "Heart of Fire", 16, 2, 0, 50,
          "The %{name} provides %{count} percent protection from fire, but doubles the damage taken from cold.",
          "In the heart of a burning forest lies a red gem that is hotter than the flames around it." },
        // 93
        { "Heart of Ice", 16, 2, 0, 50,
          "The %{name} provides %{count} percent protection from cold, but doubles the damage taken from fire.",
          "Frozen in the ice of a glacier is a gem as blue and cold as the winter sky." },
        // 94
        { "Helmet of Anduran", 16, 32, 3, 5,
          "The %{name} increases your spell power by %{count}.",
          "An old squire, the last of his line, gives you the helmet of Anduran that his family has guarded for generations." },
        // 95
        { "Holy Hammer", 16, 4, 3, 5,
          "The %{name} increases your attack skill by %{count}.",
          "A hammer that glows with a holy light lies on the anvil of an abandoned forge. It feels light in your hand and heavy on your enemies." },
        // 96
        { "Legendary Scepter", 16, 4, 3, 2,
          "The %{name} adds %{count} points to all attributes.",
          "In the throne room of a ruined palace lies a scepter that kings once fought over. Holding it makes you feel stronger in every way." },
        // 97
        { "Masthead", 16, 2, 1, 1,
          "The %{name} boosts your luck and morale by %{count} each in sea combat.",
          "The wreck of a great ship lies on the shore. You pry its carved masthead loose, and the sea seems to smile on you." },
        // 98
        { "Sphere of Negation", 16, 32, 0, 0,
          "The %{name} disables all spell casting, for both sides, in combat.",
          "A sphere of black glass sits on a pedestal in an empty tower. All magic around it falls silent." },
        // 99
        { "Staff of Wizardry", 16, 4, 3, 5,
          "The %{name} boosts your spell power by %{count}.",
          "An archmage's staff leans against a tree at the edge of a wizards' graveyard. You take it, and your spells grow stronger." },
        // 100
        { "Sword Breaker", 16, 4, 3, 4,
          "The %{name} increases your defense by %{count} and attack by 1.",
          "A mercenary sells you a strangely notched blade, saying that no sword has ever broken his guard while he carried it." },
        // 101
        { "Sword of Anduran", 16, 32, 3, 5,
          "The %{name} increases your attack skill by %{count}.",
          "Buried beneath a cairn of stones you find a sword bearing the crest of Anduran. Its blade is as sharp as the day it was forged." },
        // 102
        { "Spade of Necromancy", 16, 2, 4, 0,
          "The %{name} gives you increased necromancy skill.",
          "An old gravedigger gives you his spade before he dies, warning you that the dead will listen to whoever carries it." },
        // 103
        { "Unknown", 0, 0, 0, 0,
          "Unknown",
          nullptr },
    } };
    // clang-format on

    // The per-game marks of each row.
    enum : uint8_t
    {
        // Honoured by both passes of Artifact::Rand, so a row with this mark cannot be drawn until
        // the marks are reset.
        ARTIFACT_EXCLUDED = 0x01,
        // Set by Artifact::Rand on what it returns. It holds an artifact back only while some
        // other eligible one is still undrawn; the second pass ignores it.
        ARTIFACT_HANDED_OUT = 0x02
    };

    // The marks of every row, indexed by artifact id and sized from the table so that both grow
    // together. The unnamed namespace hides them, so other sources can change them only by drawing
    // artifacts or through the norvane functions below.
    std::array<uint8_t, artifacts.size()> & artifactMarks()
    {
        // Zeroed once and then kept for the whole run of the program. The marks of one game are
        // still here when the next one starts, unless ResetArtifactStats clears them.
        static std::array<uint8_t, artifacts.size()> marks{};
        return marks;
    }

    // The cast to unsigned lets one comparison cover both ends: -1 becomes 4294967295, which is
    // not below 104, and so yields the Unknown row. The reference points into the constant table
    // and stays valid for the whole run.
    const ArtifactStats & artifactStatsOf( const int id )
    {
        // Every Artifact holds a table id; the guard keeps a look-up inside the table whatever happens.
        return artifacts[static_cast<uint32_t>( id ) < artifacts.size() ? static_cast<size_t>( id ) : static_cast<size_t>( Artifact::UNKNOWN )];
    }

    // Goes by the id range, both ends included: 86 to 102. This holds only while the expansion ids
    // follow each other without a gap; an expansion artifact added outside the range would be
    // valued like an ordinary one on base maps.
    bool isExpansionArtifactId( const int id )
    {
        return id >= Artifact::SPELL_SCROLL && id <= Artifact::SPADE_OF_NECROMANCY;
    }

    // The worth class of one level bit of the ordinary and ultimate levels.
    int artifactWorthOfLevel( const int level )
    {
        // The tests run from the dearest class down, so a level with several of these bits is
        // worth its highest one.
        if ( level & Artifact::ART_ULTIMATE ) {
            // The scale jumps from 3 to 5; no class is worth 4.
            return 5;
        }
        if ( level & Artifact::ART_LEVEL_MAJOR ) {
            return 3;
        }
        if ( level & Artifact::ART_LEVEL_MINOR ) {
            return 2;
        }
        if ( level & Artifact::ART_LEVEL_TREASURE ) {
            return 1;
        }
        // A level without any of the four bits is worth nothing, for example the 0 of the reserved
        // rows 82 to 85.
        return 0;
    }

    // Lists the ids whose level shares at least one bit with levelBits and whose marks share none
    // with skippedMarks. The ids come out in ascending order, so the same marks and the same
    // random number lead to the same artifact.
    std::vector<int> randomArtifactCandidates( const int levelBits, const uint8_t skippedMarks )
    {
        std::vector<int> ids;
        // Stops short of UNKNOWN, so the row that stands for no artifact is never a candidate.
        for ( int id = 0; id < Artifact::UNKNOWN; ++id ) {
            // Asks Level() instead of reading the table byte, so that on expansion maps the
            // expansion bits count and those artifacts can join the ordinary classes. Reserved
            // rows have neither kind of bits, and 0 & levelBits keeps them out whatever is asked
            // for.
            if ( ( Artifact( id ).Level() & levelBits ) != 0 && ( artifactMarks()[static_cast<size_t>( id )] & skippedMarks ) == 0 ) {
                ids.push_back( id );
            }
        }
        // An empty list is a normal answer, and the caller must test for it before picking from
        // the list.
        return ids;
    }
} // namespace

// Equality here means that the artifact provides the spell, so one artifact can equal several
// spells: the Crystal Ball equals both IDENTIFY_HERO and VISIONS. Artifacts not listed equal no
// spell.
bool Artifact::operator==( const Spell & spell ) const
{
    switch ( _id ) {
        case SPELL_SCROLL:
            // Only for a scroll is the extra value read as a spell id, the one SetSpell stored.
            // The spells of the other two cases are fixed by the artifact itself, whatever their
            // extra value is.
            return _ext == spell.GetID();
        case BATTLE_GARB_OF_ANDURAN:
            // Has to agree with the table, where the description of row 90 promises the Town
            // Portal spell.
            return spell.GetID() == Spell::TOWN_PORTAL;
        case CRYSTAL_BALL:
            return spell.GetID() == Spell::IDENTIFY_HERO || spell.GetID() == Spell::VISIONS;
        default:
            return false;
    }
}

// The table holds translation keys, not finished text, so the name is looked up at each call. An
// id outside the table gets the name of the Unknown row.
const char * Artifact::GetName() const
{
    return Translation::gettext( artifactStatsOf( _id ).name );
}

int Artifact::Type() const
{
    return artifactStatsOf( _id ).type;
}

// The bonus as an amount without a sign: the Fizbin of Misfortune gives 2 and the Tax Lien 250,
// although both take something away. Code that applies the value has to know from the id whether
// to add or subtract.
uint32_t Artifact::ExtraValue() const
{
    // Widened to 32 bits before the scaling below, whose results do not fit in the table's byte.
    const uint32_t value = artifactStatsOf( _id ).value;
    switch ( _id ) {
        // The table keeps gold amounts in thousands or tens so that they fit in a byte.
        case GOLDEN_GOOSE:
            // The 10 of the table becomes 10000 gold.
            return value * 1000;
        case ENDLESS_SACK_OF_GOLD:
        case ENDLESS_BAG_OF_GOLD:
        case ENDLESS_PURSE_OF_GOLD:
        case TAX_LIEN:
            // The table's 100, 75 and 50 become 1000, 750 and 500 gold, and the Tax Lien's 25
            // becomes 250. A new artifact whose row is written in tens of gold must be added to
            // these cases, or it would yield a tenth of its amount.
            return value * 10;
        default:
            // The amounts that fit in a byte are stored as they are, such as the 1 unit of the
            // Endless Cord of Wood.
            return value;
    }
}

// The answer depends on the edition of the current map, so the same artifact can have different
// levels in two games. A level remembered from before a change of map may no longer hold.
int Artifact::Level() const
{
    const int level = artifactStatsOf( _id ).level;
    // The expansion bits are added to the table level and do not replace it. The Arm of the Martyr
    // has level 16 and expansion level 4: it answers 16 on a base map and 16 | 4 = 20 on an
    // expansion map.
    return Settings::Get().isCurrentMapBrannock() ? level | BrannockLevel() : level;
}

// The expansion bits alone, whatever map is loaded; Level() decides whether they count. The result
// is 0 for every artifact outside rows 86 to 102.
int Artifact::BrannockLevel() const
{
    return artifactStatsOf( _id ).expansionLevel;
}

// Yields 0, 1, 2, 3 or 5. Like Level(), it depends on the current map, so worths taken on maps of
// different editions cannot be compared.
int Artifact::getArtifactValue() const
{
    // Expansion artifacts are worth nothing on maps of the base edition, whatever their level there.
    if ( isExpansionArtifactId( _id ) && !Settings::Get().isCurrentMapBrannock() ) {
        return 0;
    }
    // Level() has merged in the expansion bits by now, so an expansion artifact gets the class
    // those bits give it. Ordinary artifacts have none and are worth the same on both editions.
    return artifactWorthOfLevel( Level() );
}

// The list goes by id because the level cannot tell these artifacts apart: the Arm of the Martyr
// and the Crystal Ball both have level 16 and expansion level 4, yet only the first is listed.
// What the listed ones share is a drawback named in their descriptions, such as lost morale, a
// daily cost or doubled damage. A new artifact of that sort has to be added here by hand.
bool Artifact::isAlchemistRemove() const
{
    switch ( _id ) {
        case FIZBIN_OF_MISFORTUNE:
        case TAX_LIEN:
        case HIDEOUS_MASK:
        case ARM_OF_THE_MARTYR:
        case BROACH_OF_SHIELDING:
        case HEART_OF_FIRE:
        case HEART_OF_ICE:
            return true;
        default:
            return false;
    }
}

// Random markers are resolved here, once, so that the stored value is the id of a concrete spell
// which operator== and GetDescription can use directly. The artifact's own id is not looked at: on
// anything but a scroll the call changes only the extra value, which those two methods do not read
// there.
void Artifact::SetSpell( const int spellId )
{
    // The coin is drawn first and always, so that the draws that follow stay in step
    // whatever the spell is.
    const bool adventure = Rand::Get( 1, 0 ) != 0;

    switch ( spellId ) {
        case Spell::RANDOM:
            // The level, 1 to 5, is the second draw. The coin was taken in a statement of its own,
            // which fixes the order of the two; as two arguments of one call their order would be
            // left to the compiler, and the same seed could give different spells.
            _ext = Spell::Rand( static_cast<int>( Rand::Get( 1, 5 ) ), adventure ).GetID();
            break;
        case Spell::RANDOM_1:
        case Spell::RANDOM_2:
        case Spell::RANDOM_3:
        case Spell::RANDOM_4:
        case Spell::RANDOM_5:
            // Turns the marker into a spell level: RANDOM_1 gives 1 and RANDOM_3 gives 3. This
            // needs the five constants to be consecutive and in rising order.
            _ext = Spell::Rand( spellId - Spell::RANDOM_1 + 1, adventure ).GetID();
            break;
        default:
            // Any other value is taken as the id of a definite spell and stored unchanged. The
            // coin drawn above goes unused in this case.
            _ext = spellId;
            break;
    }
}

// Builds a new string at each call from the translated template, with the placeholders filled in
// from the other getters.
std::string Artifact::GetDescription() const
{
    // Translation comes first and filling in second. The untouched table text is the translation
    // key; once a name or number had been put in, no translation would be found for it. It also
    // lets a translation put the placeholders in a different order.
    std::string description = Translation::gettext( artifactStatsOf( _id ).description );
    StringReplace( description, "%{name}", GetName() );

    if ( _id == SPELL_SCROLL ) {
        // The scroll's text names a spell and has no amount, so it is the one description that
        // takes %{spell} in place of %{count}.
        StringReplace( description, "%{spell}", Spell( _ext ).GetName() );
    }
    else {
        // Uses ExtraValue() and not the table byte, so that the Endless Sack of Gold reads 1000
        // and not 100. Texts without the placeholder, such as the Ankh's, have nothing to fill in.
        StringReplace( description, "%{count}", static_cast<int>( ExtraValue() ) );
    }
    return description;
}

// Returns null for artifacts without a story, among them the ultimate ones and the Magic Book, so
// a caller has to test the result before showing it.
const char * Artifact::getDiscoveryDescription( const Artifact & artifact )
{
    const char * story = artifactStatsOf( artifact._id ).discovery;
    // The test keeps a null pointer from being used as a translation key.
    return story != nullptr ? Translation::gettext( story ) : nullptr;
}

// Draws an artifact that has any of the given level bits, and marks it, so every successful call
// affects later ones. With three eligible artifacts the first three draws give each of them once,
// and repeats begin with the fourth. UNKNOWN comes back when no row qualifies, which callers must
// expect.
int Artifact::Rand( const int levelBits )
{
    // The first pass leaves out both the barred artifacts and those already drawn in this game.
    std::vector<int> ids = randomArtifactCandidates( levelBits, ARTIFACT_EXCLUDED | ARTIFACT_HANDED_OUT );
    if ( ids.empty() ) {
        // Everything eligible has been handed out once: repeats are allowed now.
        ids = randomArtifactCandidates( levelBits, ARTIFACT_EXCLUDED );
    }
    // Must come before the draw: on an empty list size() - 1 would wrap around to a huge number
    // and the index would lie far outside the list.
    if ( ids.empty() ) {
        return UNKNOWN;
    }

    // The upper bound is the last valid index. Although this method is itself called Rand, the
    // name in front of :: is looked up only among namespaces and types, so Rand::Get still reaches
    // the random generator.
    const int id = ids[Rand::Get( 0, static_cast<uint32_t>( ids.size() - 1 ) )];
    // On a repeat the bit is already set and stays so. Once a set of levels is used up, its draws
    // therefore keep repeating freely until the marks are reset; there is no second round without
    // repeats.
    artifactMarks()[static_cast<size_t>( id )] |= ARTIFACT_HANDED_OUT;
    return id;
}

// Converting a random sprite is a draw with lasting effect, so converting the same sprite twice
// can give two artifacts and marks both. Sprites that name an artifact neither consult the marks
// nor set them: an artifact placed that way can still be drawn elsewhere, and a barred one can
// still be placed.
Artifact Artifact::FromMP2IndexSprite( const uint32_t index )
{
    // An artifact object takes two sprites: the odd one names it.
    if ( index <= 161 ) {
        // Zero is handled apart because index - 1 would wrap around on the unsigned index.
        // Otherwise the sprites pair up: 1 and 2 give id 0, 3 gives id 1, and 161 gives 80, the
        // Black Pearl.
        return index == 0 ? Artifact( UNKNOWN ) : Artifact( static_cast<int>( ( index - 1 ) / 2 ) );
    }
    // Asks whether the expansion is supported, not whether the current map belongs to it. Without
    // support these numbers go on to the switch, match no case there and end as UNKNOWN.
    if ( index >= 172 && index <= 205 && Settings::Get().isBrannockSupported() ) {
        // The same arithmetic as for the ordinary sprites: 173 gives 172 / 2 = 86, the Spell
        // Scroll, and 205 gives 102, the Spade of Necromancy. The spell of a scroll is not chosen
        // here; SetSpell does that.
        return Artifact( static_cast<int>( ( index - 1 ) / 2 ) );
    }

    // The odd numbers listed here stand for a random artifact of a class and not for a table row.
    // Each case passes on Rand's UNKNOWN when nothing of its class is left to draw.
    switch ( index ) {
        case 163:
            return Artifact( Rand( ART_LEVEL_ALL_NORMAL ) );
        case 164:
            return Artifact( Rand( ART_ULTIMATE ) );
        case 167:
            return Artifact( Rand( ART_LEVEL_TREASURE ) );
        case 169:
            return Artifact( Rand( ART_LEVEL_MINOR ) );
        case 171:
            return Artifact( Rand( ART_LEVEL_MAJOR ) );
        default:
            return Artifact( UNKNOWN );
    }
}

// The id followed by the extra value is the saved format. The reader below takes two signed 32-bit
// numbers in this order, so both operators have to change together, and a change makes existing
// saves unreadable.
StreamBase & operator<<( StreamBase & stream, const Artifact & artifact )
{
    return stream << artifact._id << artifact._ext;
}

// Accepts a record only when it is complete and its id names a real table row; in the other cases
// the artifact is reset. What the artifact held before is lost either way.
StreamBase & operator>>( StreamBase & stream, Artifact & artifact )
{
    // Read into locals first, so that the artifact never holds an unchecked id or half of a
    // record.
    int32_t id = Artifact::UNKNOWN;
    int32_t ext = 0;
    stream >> id >> ext;

    // The fail bit is left set for the caller, who can tell a truncated save from an artifact that
    // is merely absent.
    if ( stream.fail() ) {
        // The zeros of a record cut short would name the first ultimate artifact.
        artifact.Reset();
        return stream;
    }
    // Read as unsigned, a negative id becomes a huge number, so this one test refuses both
    // negative ids and those past the table.
    if ( static_cast<uint32_t>( id ) >= Artifact::UNKNOWN ) {
        // UNKNOWN is what a saved empty place legitimately holds, so it is reset without a line in
        // the log.
        if ( id != Artifact::UNKNOWN ) {
            ERROR_LOG( "Artifact id " << id << " is outside the artifact table; it reads as no artifact." );
        }
        // Unlike a short record, a bad id does not fail the stream. Both numbers have been
        // consumed, so whatever follows is still read from the right position and loading can go
        // on.
        artifact.Reset();
        return stream;
    }

    artifact._id = id;
    artifact._ext = ext;
    return stream;
}

// The gold that stands in for an artifact, by the type of the object visited. Object types not
// listed give 0, which means no gold, so a new object that should pay must get a case of its own.
uint32_t GoldInsteadArtifact( const int objectType )
{
    switch ( objectType ) {
        case MP2::OBJ_SEA_CHEST:
            return 1500;
        case MP2::OBJ_SKELETON:
        case MP2::OBJ_TREASURE_CHEST:
        case MP2::OBJ_SHIPWRECK_SURVIVOR:
            return 1000;
        case MP2::OBJ_GRAVEYARD:
            return 2000;
        case MP2::OBJ_SHIPWRECK:
            return 5000;
        default:
            return 0;
    }
}

// Clears both marks of every row, the exclusions as well as the draws. Anything to be barred from
// a new game has to be excluded after this call.
void norvane::ResetArtifactStats()
{
    artifactMarks().fill( 0 );
}

// Keeps the artifact out of random draws until the next reset. An id outside the table, negative
// ones included, is ignored without a message; UNKNOWN passes the test but changes nothing, since
// draws never reach its row.
void norvane::ExcludeArtifactFromRandom( const int id )
{
    // The id may come straight from a map header.
    if ( static_cast<uint32_t>( id ) < artifactMarks().size() ) {
        // ORed in, so that an earlier handed-out mark survives.
        artifactMarks()[static_cast<size_t>( id )] |= ARTIFACT_EXCLUDED;
    }
}

// Prepares the marks for a new game on the given map. It belongs before the map's objects are
// turned into artifacts, because a random sprite converted earlier would have its mark wiped and
// could not respect the exclusion.
void norvane::ResetArtifactsForGame( const Maps::FileInfo & map )
{
    // Has to precede the exclusion below, which it would otherwise erase. It also drops what the
    // previous game left behind.
    ResetArtifactStats();
    // An exclusion is needed only when the goal is one particular artifact. When any ultimate
    // artifact wins, there is no single id to bar.
    if ( map.victoryConditionType == Maps::FileInfo::VICTORY_OBTAIN_ARTIFACT && !map.WinsFindUltimateArtifact() ) {
        // Barred from both passes of the draw, the target cannot turn up as a random find and
        // decide the game by chance. It can still be placed on the map by its own sprite.
        ExcludeArtifactFromRandom( map.WinsFindArtifactID() );
    }
}
