// The six campaigns' tables: every scenario's map file, title, briefing, successors,
// videos and the campaign's own victory and loss conditions. The start bonuses and the
// awards are tables of their own, matched to these scenarios by id.
#include <utility>
#include <vector>

#include "campaign_data.h"

namespace {
    using Campaign::ScenarioData;
    using Campaign::ScenarioInfoId;
} // namespace

// Builds the Duvizu table anew at each call and hands it over by value. The successor lists form a
// graph: 0 leads to 1, 1 to 2 or 3, 2 to 3, 3 to 4 or 10, 4 to 5, 5 to 6 or 7, both of these to 8,
// and 8 to 9. Scenario 10 leaves for another campaign. Staying inside, a player meets eight
// scenarios at least (0, 1, 3, 4, 5, 6, 8, 9) and nine when 2 is taken too.
Campaign::CampaignData Campaign::getDuvizuCampaignData()
{
    // The same constant goes into every scenario's own id and into setCampaignID below, so the two
    // cannot drift apart. Only a successor in another campaign names its campaign explicitly.
    const int campaignId = DUVIZU_CAMPAIGN;
    std::vector<ScenarioData> scenarios;
    // Eleven entries follow, numbered 0 to 10, so the vector never has to grow and move scenarios
    // already built. Raise the count with each added entry; a stale one costs a reallocation, not
    // correctness.
    scenarios.reserve( 11 );
    // Arguments are the id, successors, map file, title, briefing, videos before the start, videos
    // after the win, then the optional victory and loss conditions, which default to none.
    // emplace_back cannot deduce a type from bare braces, so the vectors are spelled out. Entries
    // are appended in number order, which keeps a scenario's index equal to its number. In a video
    // pair the sound comes first, since the picture after it loops until that sound ends.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 0 }, std::vector<ScenarioInfoId>{ { campaignId, 1 } }, "CAMPG01.QXC", "Force of Arms",
        "Your claim to the throne must be won by force. Raise an army, take the towns around you and defeat every enemy on this map.",
        Campaign::VideoSequence{ { "GOOD01V.SMK", Video::SOUND_ONLY }, { "GOOD01.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    // A fork with a shortcut: 3 can follow at once, or after 2, because 2 leads to 3 as well. The
    // closing videos hang on this scenario and so come before either choice.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 1 }, std::vector<ScenarioInfoId>{ { campaignId, 2 }, { campaignId, 3 } }, "CAMPG02.QXC", "Annexation",
        "The neighbouring lands must come under your banner. Capture the enemy's towns and defeat their heroes to win the scenario.",
        Campaign::VideoSequence{ { "GOOD02W.SMK", Video::SOUND_ONLY }, { "GOOD02.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "GOOD03QW.SMK", Video::SOUND_ONLY }, { "GOOD03.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // The loss condition is the last parameter, so VICTORY_NONE has to be written out to reach it.
    // emptyPlayback keeps the place of the start videos in the same way; the constructor takes it
    // by const reference and the scenario holds a list of its own.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 2 }, std::vector<ScenarioInfoId>{ { campaignId, 3 } }, "CAMPG03.QXC",
                            "Save the Dwarves",
                            "The dwarves are besieged and call for help. Defeat the attackers, but guard the dwarf towns: if every one of "
                            "them falls, the scenario is lost.",
                            Campaign::emptyPlayback,
                            Campaign::VideoSequence{ { "GOOD04W.SMK", Video::SOUND_ONLY }, { "GOOD04.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
                            Campaign::VICTORY_NONE, Campaign::LOSE_ALL_DWARF_TOWNS );
    // The fork where the campaign can be left: 4 continues the war, 10 is the betrayal. Since 10
    // stands at the end of the table, a successor cannot be worked out by adding one to the
    // number.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 3 }, std::vector<ScenarioInfoId>{ { campaignId, 4 }, { campaignId, 10 } }, "CAMPG04.QXC",
        "Carator Mines",
        "The Carator Mines fill the enemy's war chest. Seize the region and drive out every opponent to cut off their gold.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "GOOD05V.SMK", Video::SOUND_ONLY }, { "GOOD05.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Its closing picture, GOOD06.SMK, also ends the Vivedadad scenario 11, with a different sound
    // file. Both of them lead to scenario 5 of this campaign, so the two routes arrive with the
    // same picture.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 4 }, std::vector<ScenarioInfoId>{ { campaignId, 5 } }, "CAMPG05.QXC", "Turning Point",
        "The war hangs in the balance. Hold your ground, strike back at the enemy's strongholds and defeat every opponent on the map.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "GOOD06AV.SMK", Video::SOUND_ONLY }, { "GOOD06.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // 6 and 7 are true alternatives: each leads to 8 and neither to the other, so one playthrough
    // sees just one of them. Players who crossed over from the Vivedadad campaign join here,
    // without having played 0 to 4.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 5 }, std::vector<ScenarioInfoId>{ { campaignId, 6 }, { campaignId, 7 } }, "CAMPG06.QXC", "Defender",
        "An enemy host marches on your lands. Defend your towns and defeat the invaders; victory brings new heroes to your service.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "GOOD07QW.SMK", Video::SOUND_ONLY }, { "GOOD07.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Nothing in this entry carries the army that the briefing promises; it is text only. Awards
    // are matched by id, so giving this scenario another number would part it from its award.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 6 }, std::vector<ScenarioInfoId>{ { campaignId, 8 } }, "CAMPG07.QXC", "The Gauntlet",
        "Fight your way through the enemy's lines. The army your best hero leads when you win will travel with you to the final battle.",
        Campaign::emptyPlayback, Campaign::emptyPlayback );
    // The only scenario of this table with a victory condition of its own. It is the eighth
    // argument, right after the two video lists; the loss condition after it stays at its default,
    // LOSS_NONE.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 7 }, std::vector<ScenarioInfoId>{ { campaignId, 8 } }, "CAMPG08.QXC", "The Crown",
                            "The Ultimate Crown lies buried somewhere on this map. Find it and claim it before your enemies do: it will "
                            "serve you in the battles to come.",
                            Campaign::emptyPlayback, Campaign::emptyPlayback, Campaign::OBTAIN_ULTIMATE_CROWN );
    // The branches through 6 and 7 meet here. Neither has closing videos, so the pair is attached
    // to this scenario's start and is the same whichever of them was won.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 8 }, std::vector<ScenarioInfoId>{ { campaignId, 9 } }, "CAMPG09.QXC", "Corlagon's Defense",
        "Corlagon's forces stand between you and victory. Break his defense and defeat him; once he falls, the enemy is weakened for good.",
        Campaign::VideoSequence{ { "GOOD09W.SMK", Video::SOUND_ONLY }, { "GOOD09.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    // The empty successor list makes this the end of the campaign: nothing follows it, though
    // scenario 10 still comes after it in the table.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 9 }, std::vector<ScenarioInfoId>{}, "CAMPG10.QXC", "Final Justice",
        "The last battle of the war. Defeat every remaining enemy and take the throne to bring the Duvizu campaign to its end.",
        Campaign::VideoSequence{ { "GOOD10W.SMK", Video::SOUND_ONLY }, { "GOOD10.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "LIBRARYW.SMK", Video::SOUND_ONLY }, { "LIBRARY.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // The successor belongs to another campaign, which is why a successor is a full id and not
    // just a number. Winning here leads to Vivedadad scenario 5, past that campaign's 0 to 4. The
    // closing picture is the one that ends Vivedadad scenario 4, the regular way to the same
    // place.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 10 }, std::vector<ScenarioInfoId>{ { VIVEDADAD_CAMPAIGN, 5 } }, "CAMPG05B.QXC", "Betrayal",
        "You have turned against your former allies. Prove your new loyalty by defeating them; victory carries you into the Vivedadad "
        "campaign.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "EVIL06BW.SMK", Video::SOUND_ONLY }, { "EVIL06.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );

    CampaignData campaign;
    campaign.setCampaignID( campaignId );
    // ScenarioData has no copy constructor, so the vector cannot be copied and has to be moved.
    // Treat the local as spent after this line.
    campaign.setCampaignScenarios( std::move( scenarios ) );
    return campaign;
}

// Builds the Vivedadad table in the same way. 0 leads to 1, 1 to 2 or 3, and each of those to 4 or
// 11; 4 leads to 5, 5 to 6 or 7, 6 to 7, 7 to 8 or 9, and both to 10. Scenario 11 leaves for the
// Duvizu campaign. The two crossings never form a loop: each lands on a scenario 5, from which
// neither campaign's betrayal can be reached again.
Campaign::CampaignData Campaign::getVivedadadCampaignData()
{
    const int campaignId = VIVEDADAD_CAMPAIGN;
    std::vector<ScenarioData> scenarios;
    // Twelve entries, 0 to 11: the eleven of the campaign's own war and the betrayal at the end.
    scenarios.reserve( 12 );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 0 }, std::vector<ScenarioInfoId>{ { campaignId, 1 } }, "CAMPE01.QXC", "First Blood",
        "The war begins. Raise your first army, take the nearby towns and defeat every enemy to show the land who rules it now.",
        Campaign::VideoSequence{ { "EVIL01V.SMK", Video::SOUND_ONLY }, { "EVIL01.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    // Unlike the first fork of the Duvizu table, this one offers no detour: 2 and 3 both go on to
    // 4 or 11 and never to each other, so choosing one gives up the other.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 1 }, std::vector<ScenarioInfoId>{ { campaignId, 2 }, { campaignId, 3 } }, "CAMPE02.QXC",
        "Barbarian Wars",
        "The barbarian warlords refuse to bow to you. Crush their armies and capture their towns to bring their lands under your rule.",
        Campaign::VideoSequence{ { "EVIL02W.SMK", Video::SOUND_ONLY }, { "EVIL02.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "EVIL03QW.SMK", Video::SOUND_ONLY }, { "EVIL03.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Four videos make two sound and picture pairs, and their order matters. The first sound
    // belongs to this scenario alone, the second, SBETRAYV.SMK, comes just before the choice
    // between 4 and 11. The picture is listed twice because each sound needs its own looping
    // entry.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 2 }, std::vector<ScenarioInfoId>{ { campaignId, 4 }, { campaignId, 11 } }, "CAMPE03.QXC",
        "Necromancers",
        "The necromancers of the region must be brought to heel. Defeat them, and heroes of their guild will serve you from then on.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "EVIL05AV.SMK", Video::SOUND_ONLY },
                                 { "EVIL05.SMK", Video::LOOP_UNTIL_SOUND_ENDS },
                                 { "SBETRAYV.SMK", Video::SOUND_ONLY },
                                 { "EVIL05.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Matches scenario 2 in its successors and its videos, except for the first sound file. A
    // change to the choice between 4 and 11 has to be made in both entries, or the options would
    // depend on the branch taken.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 3 }, std::vector<ScenarioInfoId>{ { campaignId, 4 }, { campaignId, 11 } },
                            "CAMPE04.QXC", "Slay the Dwarves",
                            "The dwarves stand against you. Destroy their strongholds: victory wins you new allies, and the dwarves will "
                            "flee from your heroes.",
                            Campaign::emptyPlayback,
                            Campaign::VideoSequence{ { "EVIL05BV.SMK", Video::SOUND_ONLY },
                                                     { "EVIL05.SMK", Video::LOOP_UNTIL_SOUND_ENDS },
                                                     { "SBETRAYV.SMK", Video::SOUND_ONLY },
                                                     { "EVIL05.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Its only successor, 5, is also where the Duvizu betrayal arrives. The two closing sequences
    // share the picture and differ in the sound.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 4 }, std::vector<ScenarioInfoId>{ { campaignId, 5 } }, "CAMPE05.QXC", "Turning Point",
        "The war hangs in the balance. Drive back the enemy's advance and defeat every opponent to turn the tide in your favour.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "EVIL06AW.SMK", Video::SOUND_ONLY }, { "EVIL06.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // 6 is an optional step here, since it leads on to 7, which can also be chosen directly. This
    // is the entry point for players who come from the Duvizu campaign.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 5 }, std::vector<ScenarioInfoId>{ { campaignId, 6 }, { campaignId, 7 } }, "CAMPE06.QXC", "Rebellion",
        "Your own lands rise in rebellion. Crush the rebels, retake every town and leave no enemy standing on the map.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "EVIL07W.SMK", Video::SOUND_ONLY }, { "EVIL07.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // The closing list holds a single video played once, so no separate sound entry goes before
    // it. The condition covers the early win described in the briefing; the doubled guards appear
    // in this entry only as text.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 6 }, std::vector<ScenarioInfoId>{ { campaignId, 7 } }, "CAMPE07.QXC", "Dragon Master",
        "Capture the dragon city and the dragons are yours: taking it wins the scenario at once, but its guards are twice as strong as "
        "usual.",
        Campaign::emptyPlayback, Campaign::VideoSequence{ { "EVIL08.SMK", Video::PLAY_ONCE } }, Campaign::CAPTURE_DRAGON_CITY );
    // The last fork: 8 and 9 both lead to 10 and not to each other, so a player gets either the
    // crown scenario or the army scenario before the final battle.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 7 }, std::vector<ScenarioInfoId>{ { campaignId, 8 }, { campaignId, 9 } }, "CAMPE08.QXC",
        "Country Lords",
        "The country lords defy your claim. Defeat them and take their towns to secure the heartland before the final struggle.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "EVIL09W.SMK", Video::SOUND_ONLY }, { "EVIL09.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Takes the same victory condition as Duvizu scenario 7, but under number 8. Records matched
    // by id must use this campaign's number and not the one from the other table.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 8 }, std::vector<ScenarioInfoId>{ { campaignId, 10 } }, "CAMPE09.QXC", "The Crown",
                            "Somewhere on this map the Ultimate Crown lies buried. Dig it up before your enemies do and it will serve you "
                            "to the end of the war.",
                            Campaign::emptyPlayback, Campaign::emptyPlayback, Campaign::OBTAIN_ULTIMATE_CROWN );
    // The alternative to 8. It adds no condition, so only the map's own rules decide it, and it
    // has no videos on either side.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 9 }, std::vector<ScenarioInfoId>{ { campaignId, 10 } }, "CAMPE10.QXC",
                            "Greater Glory",
                            "Win glory on the field. The army your best hero leads when you win will travel with you to the final battle.",
                            Campaign::emptyPlayback, Campaign::emptyPlayback );
    // Ends the campaign with an empty successor list. The briefing before it has a sound and
    // picture pair, while the ending is one video played once.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 10 }, std::vector<ScenarioInfoId>{}, "CAMPE11.QXC", "Apocalypse",
                            "The final battle. Defeat every last enemy and take the throne to bring the Vivedadad campaign to its end.",
                            Campaign::VideoSequence{ { "EVIL11W.SMK", Video::SOUND_ONLY }, { "EVIL10.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
                            Campaign::VideoSequence{ { "PRISON.SMK", Video::PLAY_ONCE } } );
    // The mirror of Duvizu scenario 10: winning leads to Duvizu scenario 5, past that campaign's 0
    // to 4. It can be reached only from 2 and 3, so once 4 is chosen the way across is closed.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 11 }, std::vector<ScenarioInfoId>{ { DUVIZU_CAMPAIGN, 5 } }, "CAMPE05B.QXC", "Betrayal",
        "You have turned against your former allies. Defeat them to prove your new loyalty; victory carries you into the Duvizu campaign.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "GOOD06BV.SMK", Video::SOUND_ONLY }, { "GOOD06.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );

    CampaignData campaign;
    campaign.setCampaignID( campaignId );
    campaign.setCampaignScenarios( std::move( scenarios ) );
    return campaign;
}

// Builds the Brannock table. 0 leads to 1, and from there two branches of unequal length reach 5:
// 2 and then 4, or 3 alone. 5 leads to 6 or 7, and 6 to 7. The shortest playthrough has five
// scenarios (0, 1, 3, 5, 7), the longest seven (0, 1, 2, 4, 5, 6, 7).
Campaign::CampaignData Campaign::getBrannockCampaignData()
{
    const int campaignId = BRANNOCK_CAMPAIGN;
    std::vector<ScenarioData> scenarios;
    // Eight entries, 0 to 7, though no single playthrough visits them all: 3 excludes 2 and 4.
    scenarios.reserve( 8 );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 0 }, std::vector<ScenarioInfoId>{ { campaignId, 1 } }, "CAMP1_01.KXC", "Uprising",
        "The people rise against a corrupt rule. Lead the uprising, capture the towns around you and defeat all who stand in your way.",
        Campaign::VideoSequence{ { "MIXBRN1.SMK", Video::SOUND_ONLY }, { "BRN1.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    // The choice also decides how many scenarios lie before 5: two by way of 2, one by way of 3.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 1 }, std::vector<ScenarioInfoId>{ { campaignId, 2 }, { campaignId, 3 } }, "CAMP1_02.KXC",
        "Island of Chaos",
        "Chaos reigns on the island. Restore order by defeating every enemy; a piece of an ancient artifact awaits the victor.",
        Campaign::VideoSequence{ { "MIXBRN2.SMK", Video::SOUND_ONLY }, { "BRN2.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "MIXBRN3.SMK", Video::SOUND_ONLY }, { "BRN3.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 2 }, std::vector<ScenarioInfoId>{ { campaignId, 4 } }, "CAMP1_03.KXC", "Arrow's Flight",
        "Strike swiftly across the land. Defeat your enemies to win the friendship of the elves and a steady flow of extra resources.",
        Campaign::emptyPlayback, Campaign::emptyPlayback );
    // Goes straight to 5. Scenario 4 belongs to the other branch and is never seen from here.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 3 }, std::vector<ScenarioInfoId>{ { campaignId, 5 } }, "CAMP1_04.KXC", "The Abyss",
                            "The path leads down into the abyss. Overcome what dwells there and defeat every opponent to press on.",
                            Campaign::emptyPlayback, Campaign::emptyPlayback );
    // Reached from 2 alone. Its video pair is attached to its own start, so players on the branch
    // through 3 do not meet it.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 4 }, std::vector<ScenarioInfoId>{ { campaignId, 5 } }, "CAMP1_05.KXC", "The Giant's Pass",
        "The Giant's Pass is the only way forward. Take it from the armies that guard it and defeat every enemy to open the road ahead.",
        Campaign::VideoSequence{ { "MIXBRN4.SMK", Video::SOUND_ONLY }, { "BRN4.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    // The branches from 3 and 4 join here, so the start videos suit both. The closing ones come
    // before the choice between 6 and 7.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 5 }, std::vector<ScenarioInfoId>{ { campaignId, 6 }, { campaignId, 7 } }, "CAMP1_06.KXC",
        "Aurora Borealis",
        "Under the northern lights another piece of the ancient artifact waits. Defeat every enemy on the map to claim it.",
        Campaign::VideoSequence{ { "MIXBRN5.SMK", Video::SOUND_ONLY }, { "BRN5.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "MIXBRN6.SMK", Video::SOUND_ONLY }, { "BRN6.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // An optional scenario: 5 offers 7 directly as well. A player who skips it misses its closing
    // videos too.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 6 }, std::vector<ScenarioInfoId>{ { campaignId, 7 } }, "CAMP1_07.KXC", "Betrayal's End",
        "Face the one who betrayed you. Defeat him and his allies to end the betrayal and take the last piece of the artifact.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "MIXBRN7.SMK", Video::SOUND_ONLY }, { "BRN7.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 7 }, std::vector<ScenarioInfoId>{}, "CAMP1_08.KXC", "Corruption's Heart",
        "Strike at the heart of the corruption. Defeat every remaining enemy to free the land and end The Brannock campaign.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "MIXBRN8.SMK", Video::SOUND_ONLY }, { "BRN8.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );

    CampaignData campaign;
    campaign.setCampaignID( campaignId );
    campaign.setCampaignScenarios( std::move( scenarios ) );
    return campaign;
}

// Builds the Vovadazarur table, two forks that each close again at once: 0, 1, then 2 or 3, then
// 4, then 5 or 6, then 7. That gives four possible routes, and each is six scenarios long.
Campaign::CampaignData Campaign::getVovadazarurCampaignData()
{
    const int campaignId = VOVADAZARUR_CAMPAIGN;
    std::vector<ScenarioData> scenarios;
    scenarios.reserve( 8 );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 0 }, std::vector<ScenarioInfoId>{ { campaignId, 1 } }, "CAMP2_01.KXC", "Conquer and Unify",
        "The scattered clans must be united. Conquer the towns of the region and defeat every rival to unify the land under your rule.",
        Campaign::VideoSequence{ { "MIXDES9.SMK", Video::SOUND_ONLY }, { "DES9.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 1 }, std::vector<ScenarioInfoId>{ { campaignId, 2 }, { campaignId, 3 } }, "CAMP2_02.KXC",
        "Border Towns", "The border towns are the key to the south. Capture them and defeat their defenders to secure your frontier.",
        Campaign::VideoSequence{ { "MIXDES10.SMK", Video::SOUND_ONLY }, { "DES10.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "MIXDES11.SMK", Video::SOUND_ONLY }, { "DES11.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Alternative to 3. The two share their successor and have no videos, so the story goes on
    // with the start videos of 4 whichever was won.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 2 }, std::vector<ScenarioInfoId>{ { campaignId, 4 } }, "CAMP2_03.KXC",
                            "The Wayward Son",
                            "A wayward son has strayed to the enemy. Win this scenario and he will return to serve you as a hero for hire.",
                            Campaign::emptyPlayback, Campaign::emptyPlayback );
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 3 }, std::vector<ScenarioInfoId>{ { campaignId, 4 } }, "CAMP2_04.KXC",
                            "Crazy Uncle Ivan",
                            "Uncle Ivan has raised an army of his own. Defeat him and he will join your cause as a hero you can hire.",
                            Campaign::emptyPlayback, Campaign::emptyPlayback );
    // Closes the first fork and opens the second. With no closing videos here, the choice between
    // 5 and 6 follows the win directly.
    scenarios.emplace_back( ScenarioInfoId{ campaignId, 4 }, std::vector<ScenarioInfoId>{ { campaignId, 5 }, { campaignId, 6 } },
                            "CAMP2_05.KXC", "The Southern War",
                            "War breaks out in the south. Defeat the southern armies and take their towns to carry the fight onward.",
                            Campaign::VideoSequence{ { "MIXDES12.SMK", Video::SOUND_ONLY }, { "DES12.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
                            Campaign::emptyPlayback );
    // Only this side of the second fork has videos. They are attached to its start, so they depend
    // on the choice made after 4; scenario 6 begins without any.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 5 }, std::vector<ScenarioInfoId>{ { campaignId, 7 } }, "CAMP2_06.KXC", "Ivory Gates",
        "The Ivory Gates guard a great treasure. Break through, defeat every enemy, and the artifact behind them is yours.",
        Campaign::VideoSequence{ { "MIXDES13.SMK", Video::SOUND_ONLY }, { "DES13.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 6 }, std::vector<ScenarioInfoId>{ { campaignId, 7 } }, "CAMP2_07.KXC", "The Elven Lands",
        "Enter the elven lands. Defeat the enemies who hold them and the elves will be your allies for the rest of the campaign.",
        Campaign::emptyPlayback, Campaign::emptyPlayback );
    // Both routes of the second fork end here. It has videos before and after, and the empty
    // successor list closes the campaign.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 7 }, std::vector<ScenarioInfoId>{}, "CAMP2_08.KXC", "The Epic Battle",
        "The epic battle has come. Gather every force you have and defeat all remaining enemies to end the Vovadazarur campaign.",
        Campaign::VideoSequence{ { "MIXDES14.SMK", Video::SOUND_ONLY }, { "DES14.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "MIXDES15.SMK", Video::SOUND_ONLY }, { "DES15.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );

    CampaignData campaign;
    campaign.setCampaignID( campaignId );
    campaign.setCampaignScenarios( std::move( scenarios ) );
    return campaign;
}

// Builds the Doraro'v Erav table, the same shape as the opening of the Duvizu one: 0 leads to 1, 1
// to 2 or 3, and 2 to 3. A playthrough has three or four scenarios, depending on whether 2 is
// taken.
Campaign::CampaignData Campaign::getDoraroVEravCampaignData()
{
    const int campaignId = DORARO_V_ERAV_CAMPAIGN;
    std::vector<ScenarioData> scenarios;
    scenarios.reserve( 4 );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 0 }, std::vector<ScenarioInfoId>{ { campaignId, 1 } }, "CAMP3_01.KXC", "The Shrouded Isles",
        "Mist hides your enemies among the shrouded isles. Sail from island to island and defeat every opponent to gain a foothold.",
        Campaign::VideoSequence{ { "MIXWIZ16.SMK", Video::SOUND_ONLY }, { "WIZ16.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 1 }, std::vector<ScenarioInfoId>{ { campaignId, 2 }, { campaignId, 3 } }, "CAMP3_02.KXC",
        "The Eternal Scrolls",
        "The Eternal Scrolls hold lost magic. Defeat the enemies who guard them and a new spell will be yours to keep.",
        Campaign::VideoSequence{ { "MIXWIZ17.SMK", Video::SOUND_ONLY }, { "WIZ17.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "MIXWIZ18.SMK", Video::SOUND_ONLY }, { "WIZ18.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // Optional, since 3 can be chosen straight after 1. It is the only entry in the six tables
    // that uses this victory condition, so a playthrough that skips it never meets the condition.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 2 }, std::vector<ScenarioInfoId>{ { campaignId, 3 } }, "CAMP3_03.KXC", "Power's End",
        "The Sphere of Negation lies buried somewhere on this map. Find it before your enemies do; once you win, it travels on with you.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "MIXWIZ19.SMK", Video::SOUND_ONLY }, { "WIZ19.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::OBTAIN_SPHERE_NEGATION );
    // The end for both routes. It has no start videos, so a player who comes directly from 1 has
    // last seen the closing videos of 1, and one who comes from 2 those of 2.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 3 }, std::vector<ScenarioInfoId>{}, "CAMP3_04.KXC", "Fount of Wizardry",
        "The Fount of Wizardry lies ahead. Defeat every enemy that guards it to end the Doraro'v Erav campaign.", Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "MIXWIZ20.SMK", Video::SOUND_ONLY }, { "WIZ20.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );

    CampaignData campaign;
    campaign.setCampaignID( campaignId );
    campaign.setCampaignScenarios( std::move( scenarios ) );
    return campaign;
}

// Builds the Virodu Rado table: 0 leads to 1, and 1 to 2 or 3, neither of which has a successor.
// It is the only one of the six with two endings, so the last scenario played may be 2 as well as
// 3, and a playthrough always has three of the four.
Campaign::CampaignData Campaign::getViroduRadoCampaignData()
{
    const int campaignId = VIRODU_RADO_CAMPAIGN;
    std::vector<ScenarioData> scenarios;
    scenarios.reserve( 4 );
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 0 }, std::vector<ScenarioInfoId>{ { campaignId, 1 } }, "CAMP4_01.KXC", "Stranded",
        "Shipwrecked on a strange shore with few troops, you must build an army from nothing and defeat every enemy on the map.",
        Campaign::VideoSequence{ { "MIXVOY21.SMK", Video::SOUND_ONLY }, { "VOY21.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::emptyPlayback );
    // The final choice of the campaign. What is picked after this win decides the ending, as no
    // later scenario brings the branches together.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 1 }, std::vector<ScenarioInfoId>{ { campaignId, 2 }, { campaignId, 3 } }, "CAMP4_02.KXC",
        "Pirate Isles", "Pirates rule these isles. Defeat them and take their harbour towns; then choose which of two paths to follow.",
        Campaign::VideoSequence{ { "MIXVOY22.SMK", Video::SOUND_ONLY }, { "VOY22.SMK", Video::LOOP_UNTIL_SOUND_ENDS } },
        Campaign::VideoSequence{ { "MIXVOY23.SMK", Video::SOUND_ONLY }, { "VOY23.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // A full ending although its number is not the highest in the table. The empty successor list
    // marks an end, not the position.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 2 }, std::vector<ScenarioInfoId>{}, "CAMP4_03.KXC", "King and Country",
        "Stay loyal to the king. Defeat his enemies and take their towns to end the Virodu Rado campaign in his service.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "MIXVOY24.SMK", Video::SOUND_ONLY }, { "VOY24.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );
    // The other ending, with closing videos of its own. A successor added to one of the two
    // endings leaves the other as it is.
    scenarios.emplace_back(
        ScenarioInfoId{ campaignId, 3 }, std::vector<ScenarioInfoId>{}, "CAMP4_04.KXC", "Blood is Thicker",
        "Side with your own blood against the king. Defeat his armies and take his towns to end the Virodu Rado campaign.",
        Campaign::emptyPlayback,
        Campaign::VideoSequence{ { "MIXVOY25.SMK", Video::SOUND_ONLY }, { "VOY25.SMK", Video::LOOP_UNTIL_SOUND_ENDS } } );

    CampaignData campaign;
    campaign.setCampaignID( campaignId );
    campaign.setCampaignScenarios( std::move( scenarios ) );
    return campaign;
}
