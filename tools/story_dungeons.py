#!/usr/bin/env python3
"""Drafts the story dungeon sources of data/dungeons/ (dgNNNL.txt).

    story_dungeons.py DATA_DIR [--tune MKDATA BATTLE_SIM] [--only N]

Writes one source per story dungeon and difficulty from a layout chosen by the
dungeon's place in the story: its entrances, the corridors down to the queen's
room, preset traps and monsters, and a wave of invaders of the classes open at
that point. With --tune each wave is weakened step by step until the tests'
scripted defence wins it while the dungeon left alone is lost (both on seeds 1
and 2). The sources it writes are the data set's sources from then on, to be
edited by hand; run it again only to start a dungeon anew.
"""
import os
import subprocess
import sys
import tempfile

TYPES = {4: 'Fire', 6: 'Ice', 9: 'Fire', 11: 'Ice', 12: 'Fire', 14: 'Fire', 15: 'Ice', 17: 'Ice', 19: 'Fire',
         21: 'Ice', 22: 'Fire', 24: 'Ice', 25: 'Fire', 28: 'Ice', 30: 'Fire', 31: 'Ice'}
NAMES = ["Tutorial Dungeon", "Wall Death", "Torture Room", "Floor Spear", "Flame Dungeon", "Three Snakes",
         "Ice Dungeon", "Stone Dungeon", "Spring Dungeon", "Mine Room", "Infinite Zombie", "Sylphid",
         "Longunus Fire", "Magnet Stone", "Dragon Flame", "Treasure Happy", "Brave Hero", "Six Fang", "Heavy stone",
         "Morvane", "Labyrinth", "Nightmare", "Fenrir", "MAGATAMA", "Mirror", "OROCHI", "Noxharrow", "EXCALIBUR",
         "DRAGON-SLAYER", "Skarveth", "Odrel-RING", "Drossvel", "Dungeon King", "Happy Knight"]
THRESHOLDS = [
    (19200, 30762, 41350), (28272, 37884, 49192), (30200, 37426, 52110), (23970, 40790, 48100),
    (28852, 36755, 44979), (22700, 29440, 43560), (22000, 31920, 41000), (13638, 22983, 33205),
    (25100, 34350, 44900), (31400, 35850, 46480), (26500, 36341, 40000), (22096, 30000, 40000),
    (40800, 46849, 53894), (29092, 38135, 45764), (40160, 40543, 46988), (17494, 27476, 36770),
    (28500, 32204, 45688), (44500, 50500, 60200), (12160, 27619, 34697), (33960, 47600, 68782),
    (25540, 37912, 44724), (36800, 44600, 45400), (21300, 31000, 42510), (19500, 29300, 34100),
    (23800, 34800, 42860), (19900, 23700, 35100), (71000, 75600, 77641), (33390, 34780, 44910),
    (16900, 23200, 32640), (24570, 30100, 39550), (68700, 80000, 80500), (45100, 53010, 61500),
    (17200, 39500, 64700), (87360, 90400, 93200)]
# Class rewards of the story: (dungeon, difficulty) -> class opened by winning it.
CLASS_REWARDS = {(1, 1): 'Knight', (2, 0): 'Monk', (3, 2): 'Rogue', (5, 2): 'Priest', (8, 1): 'Wizard',
                 (8, 2): 'GreatMonk', (9, 2): 'Ninja', (10, 0): 'Witch', (10, 2): 'FireNinja', (11, 2): 'Valkyrie',
                 (12, 2): 'SwordMaster', (16, 0): 'BraveHero', (19, 2): 'SpirialKnight'}
LETTERS = 'ENH'
HEAVY = ('GreatMonk', 'Valkyrie', 'SwordMaster', 'BraveHero', 'SpirialKnight')
# --lean: waves without healing items, for dungeons the defence cannot hold otherwise.
LEAN = '--lean' in sys.argv


def open_classes(d, k):
    """The invader classes met at dungeon d, difficulty k: the Fighter, every class
    won before, and the one this very dungeon hands out."""
    out = ['Fighter']
    for (dd, kk), c in sorted(CLASS_REWARDS.items()):
        if dd < d or (dd == d and kk <= k):
            out.append(c)
    return out


def layout(d, k):
    """The map rows, the choke cell the defence aims at, and the queen's cell."""
    W, H = 56, 64
    g = [['#'] * W for _ in range(H)]

    def dig(x0, y0, x1, y1, ch='.'):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                g[y][x] = ch

    n_entr = 1 if d < 4 else 2 if d < 16 else 3
    cols = [12, 22, 17][:n_entr]
    west = 5 if d == 0 else 1 if d == 1 else 3 + (d % 3)
    for c in cols:
        for y in range(3):
            g[y][c] = 'E'
        dig(c, 3, c, 7)
    dig(west, 7, max(cols), 7)
    # The way down: a serpentine that grows longer through the story.
    turns = min(d // 4, 6)
    y = 7
    x = west
    depth = 11 if d < 2 else 8
    for t in range(turns):
        dig(x, y, x, y + depth // 2 + 1)
        y += depth // 2 + 1
        # Wider sweeps once the story has gone a third of its way.
        nx = (26 if d < 12 else 48) if x < 15 else west
        dig(x, y, nx, y)
        x = nx
    bottom = y + (9 if d == 1 else 3)
    dig(x, y, x, bottom)
    door = (x, bottom)
    # The queen's room below the door, and behind it the alcove where she
    # stands before the treasure: whoever wants the chest must beat her.
    rx0 = max(1, x - 4)
    top = bottom + 1
    dig(rx0, top, rx0 + 9, top + 2)
    dig(x, top + 3, x, top + 5)
    q = (x, top + 3)
    g[q[1]][q[0]] = 'Q'
    g[top + 5][x] = '$'
    if d == 7:
        g[top + 5][x + 1] = '$'
    return g, door, q, top


def monsters_and_traps(g, d, k, door, q, top):
    """Preset monsters and floor traps along the way, more later in the story."""
    traps = []
    marks = []
    path = [(x, y) for y in range(8, door[1]) for x in range(1, 55) if g[y][x] == '.']
    step = max(4, 14 - d // 3)
    kinds = ['z'] + (['s'] if d >= 3 else []) + (['b'] if d >= 6 else []) + (['e'] if d >= 12 else []) + \
            (['g'] if d >= 20 else [])
    floor_traps = ['x'] + (['^'] if d >= 3 else []) + (['o'] if d >= 9 else []) + (['~'] if d >= 14 else [])
    n_mon = min(1 + d // 8, 5)
    n_trap = min(d // 4 + (1 if d >= 2 else 0), 6)
    for i in range(n_trap):
        if 3 + i * step < len(path):
            x, y = path[3 + i * step]
            marks.append((x, y, floor_traps[i % len(floor_traps)]))
    for i in range(n_mon):
        # Monsters guard the queen's room.
        x = q[0] - 3 + (i % 4) * 2 + (1 if i % 4 >= 2 else 0)
        y = top + (i // 4) * 2
        if 1 <= x <= 54 and g[y][x] == '.':
            marks.append((x, y, kinds[i % len(kinds)]))
    for x, y, ch in marks:
        if g[y][x] == '.':
            g[y][x] = ch
    return traps


def wave(d, k, strength):
    classes = open_classes(d, k)
    count = max(2, min(40, 3 + d // 4 + k + strength // 2))
    level = max(1, min(30, 1 + d // 6 + k + strength))
    rows = []
    for i in range(min(count, 60)):
        # The heavy classes come as every fourth invader, the rest from the others.
        pool = classes if i % 4 == 3 else [c for c in classes if c not in HEAVY] or classes
        c = pool[(i * 7 + d) % len(pool)] if i else classes[-1] if len(classes) > 1 and (d, k) in CLASS_REWARDS else classes[0]
        lv = min(30, max(1, level - (1 if i % 3 == 0 else 0)))
        wait = 3 if i == 0 else 4 + (i * 5 + d) % 5
        potions = k // 2 if LEAN else min(30, k + d // 8)
        rows.append((c, lv, wait, potions))
    return rows


def source(d, k, strength, extra_zombies=0, time=None):
    g, door, q, top = layout(d, k)
    traps = monsters_and_traps(g, d, k, door, q, top)
    rows = [''.join(r) for r in g[:top + 7]]
    humans = wave(d, k, strength)
    if time is None:
        time = min(12000, 3000 + 300 * d + 600 * k + 22 * sum(h[2] for h in humans))
    zombies = min(30, 3 + d // 4 + extra_zombies)
    base = (k + 1) * 10000
    arrivals = 22 * sum(h[2] for h in humans)
    need = THRESHOLDS[d][k] - base - (time - arrivals) - 200 * zombies
    ghost = max(30, -(-need // 100) + 10 + 5 * k)
    ghost = min(500, ghost)
    # Where even 500 Ghost leave the best grade out of reach, the zombie stock
    # makes up the rest (the defence still calls only its own share).
    stock = zombies + max(0, -(-(need + 1000 - 100 * ghost) // 200))
    out = [f"# {NAMES[d]}, {['Easy', 'Normal', 'Hard'][k]}.",
           f"type {TYPES.get(d, 'Stone')}", f"ghost {ghost}", f"zombies {stock}", f"time {time}",
           "# The tests' scripted defence: the queen calls her zombies, then shoots up the corridor.",
           f"defence 1 point {door[0]} {max(4, door[1] - 6)}", "defence 1 key Z on",
           f"defence {2 + 10 * zombies} key Z off", f"defence {2 + 10 * zombies} right on"]
    out += ["map"] + [r.rstrip('#') or '#' for r in rows] + ["end"]
    out += traps
    out += ["# invaders: class level wait potions [item]"]
    out += [f"human {c} {lv} {w} {p}" for c, lv, w, p in humans]
    return '\n'.join(out) + '\n', door


def run(sim, dg, seed, orders):
    args = [sim, dg, '--seed', str(seed), '--hash-every', '0']
    if orders:
        args += ['--input', orders]
    out = subprocess.run(args, capture_output=True, text=True, check=True).stdout.split()
    return {kv.split('=')[0]: int(kv.split('=')[1]) for kv in out}


def main():
    data = sys.argv[1]
    tune = '--tune' in sys.argv
    only = int(sys.argv[sys.argv.index('--only') + 1]) if '--only' in sys.argv else None
    letters = sys.argv[sys.argv.index('--letters') + 1] if '--letters' in sys.argv else LETTERS
    mkdata = sim = None
    if tune:
        i = sys.argv.index('--tune')
        mkdata, sim = sys.argv[i + 1], sys.argv[i + 2]
    work = tempfile.mkdtemp()
    for d in range(34):
        if only is not None and d != only:
            continue
        floor = -12
        for k in range(3):
            if LETTERS[k] not in letters:
                continue
            name = f"dg{d + 1:03d}{LETTERS[k]}"
            path = os.path.join(data, 'dungeons', name + '.txt')
            # From the strongest wave down, the first that the defence wins
            # and that is lost left alone; the weakest when none is.
            # Never weaker than the difficulty below it: two steps less strength
            # still leave each invader its level and healing items of that one.
            tries = [(z, s, False) for z in (0, 3, 6, 10) for s in range(2 + 2 * k, floor - 1, -1)]
            # Last, the same wave with the time limit drawn in so that the
            # invaders withdraw soon after they would have won a dungeon left
            # alone: the defence has to hold out rather than beat them all.
            tries += [(z, floor, True) for z in (0, 3, 6, 10)]
            skip = None
            for extra, strength, hold in tries:
                if extra == skip and not hold:
                    continue
                text, _ = source(d, k, strength, extra)
                if tune and hold:
                    write_and_build(text, path, d, mkdata, work)
                    alone = [run(sim, os.path.join(work, 'x.DG'), s, None) for s in (1, 2)]
                    if not all(r['result'] in (1, 2) for r in alone):
                        continue
                    arrival = 22 * sum(int(l.split()[3]) for l in text.splitlines() if l.startswith('human '))
                    text, _ = source(d, k, strength, extra, max(arrival + 200, max(r['tick'] for r in alone) + 150))
                with open(path, 'w') as f:
                    f.write(text)
                if not tune:
                    break
                orders = os.path.join(work, 'orders.txt')
                with open(orders, 'w') as f:
                    f.write(''.join(l[len('defence '):] + '\n' for l in text.splitlines() if l.startswith('defence ')))
                write_and_build(text, path, d, mkdata, work)
                dg = os.path.join(work, 'x.DG')
                res = [run(sim, dg, s, None) for s in (1, 2)]
                if not all(r['result'] in (1, 2) for r in res):
                    print(name, extra, strength, hold, 'won alone', flush=True)
                    skip = extra
                    continue
                res += [run(sim, dg, s, orders) for s in (1, 2)]
                won = all(r['result'] in (3, 4) for r in res[2:])
                print(name, extra, strength, hold, 'ok' if won else 'lost', [(r['result'], r['tick']) for r in res],
                      flush=True)
                if won:
                    floor = strength - 2
                    break


def write_and_build(text, path, d, mkdata, work):
    with open(path, 'w') as f:
        f.write(text)
    one = subprocess.run([mkdata, '--one', path, str(d), os.path.join(work, 'x.DG')], capture_output=True, text=True)
    if one.returncode != 0:
        sys.exit(one.stderr)


if __name__ == '__main__':
    main()
