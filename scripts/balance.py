#!/usr/bin/env python3
"""The difficulty of the quests as the bots meet it: each quest is played
from a fresh save (default stats, no upgrades, the quest number set) with
--bot person, --bot human and --bot expert, once per seed. Prints one table
row per quest and bot (win rate, mean time to win, mean damage taken, bites
and how many of them came from out of sight) and draws them against the
quest number. With --campaign it also plays a campaign from a fresh save to
49 wins with the person bot once per seed (through the menu, buying by the
README's policy) and draws its win rate per quest, its coins over the
minutes of play with what was bought when, and when each dinosaur was
unlocked. Run through scripts/balance, which builds the game."""
import argparse
import concurrent.futures
import re
import statistics
import subprocess
import sys
import tempfile
from pathlib import Path

LINE = re.compile(r"quest (\d+) (\w+) (won|lost) .*gold=(\d+) .* time=([0-9.]+)s damage=(\d+).* bites=(\d+) unseen=(\d+)")
BOUGHT = re.compile(r"bought (\w+):(\S+) (\d+) coins=(\d+)")
BOTS = ("person", "human", "expert")
CAMPAIGN_WINS = 49


def play(fernclaw, quest, bot, seed):
    with tempfile.TemporaryDirectory(prefix="fernclaw-balance-") as data:
        subprocess.run([fernclaw, "prefs", "set", "QuestId", str(quest), "--int", "--data-dir", data],
                       check=True, capture_output=True)
        r = subprocess.run([fernclaw, "--headless", "--bot", bot, "--seed", str(seed), "--data-dir", data],
                           capture_output=True, text=True)
    m = LINE.search(r.stdout)
    if r.returncode != 0 or not m:
        sys.exit("quest %d (%s bot, seed %d) did not play: %s" % (quest, bot, seed, (r.stderr or r.stdout).strip()))
    return (quest, bot, m.group(2), m.group(3) == "won", float(m.group(5)), int(m.group(6)), int(m.group(7)),
            int(m.group(8)))


def campaign(fernclaw, seed):
    """One campaign from a fresh save: its quest lines and purchases in order."""
    with tempfile.TemporaryDirectory(prefix="fernclaw-campaign-") as data:
        r = subprocess.run([fernclaw, "--headless", "--bot", "person", "--campaign", str(CAMPAIGN_WINS), "--seed",
                            str(seed), "--data-dir", data, "--ads", "off"], capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit("the campaign of seed %d stopped: %s" % (seed, (r.stderr or r.stdout).strip()))
    events = []
    for line in r.stdout.splitlines():
        if m := LINE.search(line):
            events.append(("quest", int(m.group(1)), m.group(3) == "won", float(m.group(5)), int(m.group(4))))
        elif m := BOUGHT.match(line):
            events.append(("bought", m.group(1), m.group(2), int(m.group(3)), int(m.group(4))))
    return seed, events


def main():
    ap = argparse.ArgumentParser(prog="scripts/balance")
    ap.add_argument("--quests", type=int, default=49, help="play quests 0 to N-1 (default 49)")
    ap.add_argument("--seeds", type=int, default=3, help="seeds per quest and bot (default 3)")
    ap.add_argument("--plot", type=Path, default=Path(__file__).resolve().parent.parent / "docs" / "balance.png")
    ap.add_argument("--fernclaw", required=True)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--campaign", action="store_true", help="also play a campaign to 49 wins per seed")
    a = ap.parse_args()
    if not 1 <= a.quests <= 49 or a.seeds < 1:
        sys.exit("scripts/balance: --quests takes 1 to 49 and --seeds at least 1")
    runs = [(q, b, s) for q in range(a.quests) for b in BOTS for s in range(1, a.seeds + 1)]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=a.jobs) as pool:
        campaigns = pool.map(lambda s: campaign(a.fernclaw, s), range(1, a.seeds + 1)) if a.campaign else []
        for q, b, kind, won, t, dmg, bites, unseen in pool.map(lambda r: play(a.fernclaw, *r), runs):
            results.setdefault((q, b), []).append((kind, won, t, dmg, bites, unseen))
        campaigns = list(campaigns)

    def row(q, b):
        rs = results[(q, b)]
        wins = [r for r in rs if r[1]]
        rate = len(wins) / len(rs)
        time = statistics.mean(r[2] for r in wins) if wins else float("nan")
        dmg = statistics.mean(r[3] for r in rs)
        return rs[0][0], rate, time, dmg, sum(r[4] for r in rs), sum(r[5] for r in rs)

    print("quest  kind    " + "".join("  %s: win  time(s)  damage  bites unseen" % b for b in BOTS))
    table = {}
    for q in range(a.quests):
        table[q] = tuple(row(q, b) for b in BOTS)
        print("%5d  %-8s" % (q, table[q][0][0]) + "".join(
            "  %*.0f%%  %7.1f  %6.1f  %5d  %5d" % (len(b) + 5, 100 * r[1], r[2], r[3], r[4], r[5])
            for b, r in zip(BOTS, table[q])))
    for i, b in enumerate(BOTS):
        for lo, hi in ((0, 4), (0, 14), (15, 39), (40, 48)):
            qs = [q for q in range(lo, min(hi, a.quests - 1) + 1)]
            if qs:
                bites = sum(table[q][i][4] for q in qs)
                unseen = sum(table[q][i][5] for q in qs)
                print("%s bot, quests %d-%d: %.0f%% won, %d bites, %d unseen (%.0f%%)" % (
                    b, lo, hi, 100 * statistics.mean(table[q][i][1] for q in qs), bites, unseen,
                    100 * unseen / bites if bites else 0))
    for seed, events in campaigns:
        quests = [e for e in events if e[0] == "quest"]
        bought = [e for e in events if e[0] == "bought"]
        attempts, most = {}, 0
        for e in quests:
            attempts[e[1]] = attempts.get(e[1], 0) + 1
            if e[2]:
                most = max(most, attempts.pop(e[1]))
        print("campaign, seed %d: %d won in %d played, at most %d attempts for a win, %d purchases, %.0f minutes" % (
            seed, sum(1 for e in quests if e[2]), len(quests), max([most] + list(attempts.values())), len(bought),
            sum(e[3] for e in quests) / 60))
        for e in bought:
            print("  bought %s:%s %d coins=%d" % e[1:])

    import matplotlib
    matplotlib.use("Agg")
    import matplotlib.pyplot as plt
    qs = list(range(a.quests))
    rows = 6 if campaigns else 3
    fig = plt.figure(figsize=(10, 3 * rows))
    ax = [fig.add_subplot(rows, 1, 1)]
    ax += [fig.add_subplot(rows, 1, i, sharex=ax[0]) for i in (2, 3)]
    for i, (b, style) in enumerate(zip(BOTS, ("^-", "o-", "s--"))):
        ax[0].plot(qs, [100 * table[q][i][1] for q in qs], style, label=b + " bot")
        ax[1].plot(qs, [table[q][i][2] for q in qs], style, label=b + " bot")
        ax[2].plot(qs, [table[q][i][3] for q in qs], style, label=b + " bot")
    ax[0].set_ylabel("win rate (%)")
    ax[0].set_ylim(-5, 105)
    ax[0].set_title("Each quest from a fresh save, default stats (%d seed%s each)" % (a.seeds, "" if a.seeds == 1 else "s"))
    ax[1].set_ylabel("time to win (s)")
    ax[2].set_ylabel("damage taken")
    ax[2].set_xlabel("quest")
    if campaigns:
        cw = fig.add_subplot(rows, 1, 4)
        coins = fig.add_subplot(rows, 1, 5)
        unlocks = fig.add_subplot(rows, 1, 6)
        tries, wins = {}, {}
        for seed, events in campaigns:
            minutes, balance, xs, ys = 0.0, 0, [0.0], [0]
            for e in events:
                if e[0] == "quest":
                    tries[e[1]] = tries.get(e[1], 0) + 1
                    wins[e[1]] = wins.get(e[1], 0) + (1 if e[2] else 0)
                    minutes += e[3] / 60
                    balance += e[4]
                    xs.append(minutes)
                    ys.append(balance)
                else:
                    balance = e[4]
                    xs.append(minutes)
                    ys.append(balance)
                    coins.plot([minutes], [balance], "v" if e[1] == "unlock" else ".", color="C%d" % seed,
                               markersize=9 if e[1] == "unlock" else 6)
                    if e[1] == "unlock":
                        unlocks.plot([minutes], [e[2]], "o", color="C%d" % seed)
            # Past six seeds a legend would cover the plot: the lines stay unnamed.
            coins.plot(xs, ys, "-", color="C%d" % seed, label="seed %d" % seed if len(campaigns) <= 6 else None,
                       linewidth=1)
        cq = sorted(tries)
        cw.bar(cq, [100 * wins[q] / tries[q] for q in cq])
        cw.set_ylabel("campaign win rate (%)")
        cw.set_xlabel("quest")
        cw.set_ylim(0, 105)
        cw.set_title("Campaign from a fresh save to %d wins, person bot, buying by the README's policy" % CAMPAIGN_WINS)
        coins.set_ylabel("coins")
        coins.set_xlabel("minutes of play (v: an unlock, dot: an upgrade)")
        unlocks.set_ylabel("dinosaur unlocked")
        unlocks.set_xlabel("minutes of play")
        ax += [cw, coins, unlocks]
    for x in ax:
        x.grid(alpha=0.3)
        if x.get_legend_handles_labels()[0]:
            x.legend()
    fig.tight_layout()
    a.plot.parent.mkdir(parents=True, exist_ok=True)
    fig.savefig(a.plot, dpi=80)
    print("plot: %s" % a.plot)


if __name__ == "__main__":
    main()
