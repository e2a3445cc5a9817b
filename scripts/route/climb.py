#!/usr/bin/env python3
"""Route finder for a climb: from ledge to ledge, the platforms of the stage's source map
taken from the bottom up, then the arena floor. For each ledge it tries walks, jumps and
drifts toward it and keeps the first that lands the hero on it without losing HP.

  climb.py OUT [START_PLAN] [--seed N]   (the Sky Tower; see finder.py for BUILD and JOBS)"""
import json, os, sys
sys.path.insert(0, os.path.dirname(__file__))
import finder
from finder import text, total, POOL, JOBS

STAGE = 'data/stg4/SkyTower.stg4_000'
ARGS = sys.argv[1:]
finder.take_seed(ARGS)
src = json.load(open(os.path.join(finder.ROOT, 'game', 'default', 'stg4', 'SkyTower.stg4_000.json')))
rows = src['record']['$layers']['rows']


def ystand(r): return 296 + 32 * r
def xcol(c): return 328.5 + 32 * c


def ledges():
    out = []
    for r in range(len(rows) - 2, 9, -1):
        c = 1
        while c < 19:
            if rows[r][c] in 'cw':
                c0 = c
                while c < 19 and rows[r][c] in 'cw': c += 1
                out.append((r, c0, c - 1))
            c += 1
    out.append((9, 3, 8))  # the arena floor, right of the hole
    return out


def run(plan):
    return finder.run(STAGE, plan)


def rest(): return [(2, 'X'), (14, '-'), (2, 'X'), (14, '-')]


def walkdir(d, n):
    out = []
    while n > 0:
        k = min(3, n); out.append((k, d)); n -= k
    return out


def cands(plan, hx, target):
    r, c0, c1 = target
    cx = xcol((c0 + c1) / 2)
    d = 'Right' if cx > hx else 'Left'
    o = 'Left' if d == 'Right' else 'Right'
    out = []
    for w in range(0, 61, 3):
        for h in (24, 16, 10):
            for a in (0, 10, 20):
                c = walkdir(d, w) + [(h, d + '+Z')] + ([(a, d)] if a else []) + rest()
                out.append(plan + c)
    for w in range(3, 31, 3):
        for h in (24, 16):
            for a in (0, 10, 20, 30):
                out.append(plan + walkdir(o, w) + [(h, d + '+Z')] + ([(a, d)] if a else []) + rest())
    for h in (24, 16):
        out.append(plan + [(h, 'Z')] + rest())
    return out


def landed(frames, target, hp0):
    if not frames: return False, 0
    f = frames[-1]
    h = f.get('hero')
    if not h or f['state'] != 2: return False, 0
    for g in frames:
        if g['state'] != 2 and g['state'] != 3: return False, 0
        if any(l.startswith('Dead') for l in g.get('log') or []): return False, 0
    ok = h['air'] == 0 and abs(h['y'] - ystand(target[0])) < 4
    if target[0] == 9 and any(g.get('modal', 0) > 0 for g in frames): ok = True
    return ok, h['hp']


def evaluate(plan, target, hp0):
    fr = run(plan)
    n = total(plan)
    fr = fr[:n]
    ok, hp = landed(fr, target, hp0)
    return ok, hp


def main():
    out = ARGS[0]
    plan = finder.read_plan(ARGS[1]) if len(ARGS) > 1 else []
    for target in ledges():
        fr = run(plan + [(1, '-')])[:max(total(plan), 1)]
        h = fr[-1]['hero']
        hp0 = h['hp']
        if h['air'] == 0 and h['y'] < ystand(target[0]) + 4:
            continue
        cs = cands(plan, h['x'], target)
        best = None
        for b in range(0, len(cs), JOBS):
            part = cs[b:b + JOBS]
            res = list(POOL.map(lambda t: evaluate(t, target, hp0), part))
            for j, (ok, hp) in enumerate(res):
                if ok and (best is None or hp > best[1]): best = (part[j], hp)
            if best and best[1] >= hp0: break
            if best and b > 120: break
        if not best:
            print('no way to ledge', target, 'from', h['x'], h['y']); open(out, 'w').write(text(plan)); return
        plan = best[0]
        print('ledge', target, 'plan', total(plan), 'hp', best[1], 'runs', finder.runs, flush=True)
        open(out, 'w').write(text(plan))
    print('DONE arena', total(plan))


main()
