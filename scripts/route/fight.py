#!/usr/bin/env python3
"""Route finder for the giant bat's fight, from a climb plan that ends in the arena: jumps and
shots (the fight's own rhythm), and at every hit on the hero a step or jump aside a little
before it, kept when the hero then lasts longer or the bat loses more HP. The bat's choices
come from the stage's seed: give the one the whole run gives the tower (see finder.py).

  fight.py START_PLAN OUT --seed N
The stage ends on the "Well done" picture: cut the plan where the picture opens (the first
"modal" line of the log) and let the script wait for the stage end."""
import os, sys
sys.path.insert(0, os.path.dirname(__file__))
import finder

ARGS = sys.argv[1:]
finder.take_seed(ARGS)


def fight(n, fire=True):
    out, k = [], 0
    while n > 0:
        for seg in ((8, 'Z'), (3, 'Z+X'), (15, '-')):
            out.append(seg); n -= seg[0]
        k += 1
        if k % 4 == 3: out.append((2, 'Left')); n -= 2
        if k % 4 == 1: out.append((2, 'Right')); n -= 2
    return out


BOSS_ID = 1  # the bat is the tower's first placed character


def boss_hp(f):
    for c in f.get('charas') or []:
        if c.get('id') == BOSS_ID: return c['hp']
    return 0


def progress(frames, i):
    f = frames[min(i, len(frames) - 1)]
    return i + 200 * (16 - boss_hp(f))


def candidates(plan, spot, checked, enemy):
    out = []
    base = plan + fight(finder.TAIL)
    for back in (0, 4, 8, 12, 16, 20, 25, 30, 36, 42, 50, 60, 75, 90):
        k = spot - back
        if k < max(0, checked - 30): continue
        b = finder.cut(base, k)
        for d in ('Left', 'Right'):
            for n in (6, 12, 20, 30, 45):
                out.append(b + [(n, d)])
            for h in (24, 12):
                out.append(b + [(h, d + '+Z')])
        out.append(b + [(20, '-')])
        out.append(b + [(40, '-')])
    return out


finder.STUCK = False
finder.walk = fight
finder.hx = progress
finder.candidates = candidates
r = finder.plan_stage('data/stg4/SkyTower.stg4_000', ARGS[1], finder.read_plan(ARGS[0]))
print('DONE' if r else 'FAILED', 'runs', finder.runs)
