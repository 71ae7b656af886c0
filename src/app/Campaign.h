#pragma once
// Campaign (`fernclaw --headless --bot B --campaign N`): the bot plays from
// the saved progress the way a player does, in one world through the real
// scenes: the loading screen, the menu, the Dino Park, Play, the quest, the
// end panel's Home, and so on. Every press on a menu goes through a UI
// script's runner (the same routing and checks), so a menu fault stops the
// campaign with the script's message.
//
// Between quests it spends coins in the Dino Park by one policy:
//   1. the next locked dinosaur in the roster's order is unlocked as soon as
//      its coin price is at most the balance, and played from then on;
//   2. then the dinosaur played (the last one unlocked) is upgraded while
//      its upgrade price is at most half the balance;
//   3. its Play starts the next quest.
// It goes on until N quests are won or 3N were played, printing each quest's
// line as `--headless` does and one line per purchase:
//   bought unlock:<dinosaur> <price> coins=<balance after>
//   bought upgrade:<dinosaur> <price> coins=<balance after>
struct Options;

int RunCampaign(const Options& options);
